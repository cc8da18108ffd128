#pragma once
// The swap board's photo slicer, an authoring step the game never runs: cuts
// the board's picture into rows x columns pieces b1..bN (b1 top left, then
// left to right, row after row down), each with an optional "shine" overlay,
// and puts them in place of the board object's children in a scene document.
//
// Pieces are laid out in the board's own units: piece (r, c) from the top
// left stands at ((w / u + childDistance) * c, -(h / u + childDistance) * r),
// w x h being one piece's pixels and u the picture's pixels per unit.
#include <string>

#include <nlohmann/json.hpp>

namespace er::swap_all_in_one {

using Json = nlohmann::json;

// A picture by name and its size in pixels.
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
};

struct SliceSettings {
  Picture photo;               // Swap_Photo; without a name nothing is cut
  Picture shine;               // Shine_Photo; without a name no overlays
  int rows = 0, columns = 0;
  float child_distance = 0.1f; // gap between neighbouring pieces
  float pixels_per_unit = 1;   // of both pictures
};

// The most pieces a cut may make (the board plays with no more).
constexpr int kMaxSlices = 100;

// The settings a board object's Swap_All_in_One component holds (picture
// sizes left 0); false when the object has no such component.
bool board_settings(const Json& board, SliceSettings& out);

// Replaces the children of `board` (but those named "bg") by the pieces, and
// turns the board's move_effect off when it gives them overlays. Nothing
// changes without a photo. False, with `error` and nothing changed, for a
// grid above kMaxSlices pieces or a picture without pixels.
bool slice_board(Json& board, const SliceSettings& s, std::string& error);

// The object at "Root/child/..." in a scene document, or nullptr.
Json* find_scene_object(Json& doc, const std::string& path);

}  // namespace er::swap_all_in_one
