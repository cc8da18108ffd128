#pragma once
// Sprite renderer: a picture by name drawn at its object's transform.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/sorting.h"
#include "platform/draw/pictures.h"

namespace er {



// How a sprite meets sprite masks: drawn regardless, only inside a mask, or only outside.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

inline constexpr const char* kMaskInteractionNames[] = {"none", "inside", "outside"};
template <>
struct FieldCodec<MaskInteraction> : NamedEnumCodec<MaskInteraction, kMaskInteractionNames, false> {
  static constexpr const char* type_name = "mask interaction (none|inside|outside)";
};

class SpriteRenderer : public Component {
  ER_COMPONENT(SpriteRenderer, Component)
 public:
  std::string sprite;            // picture name (file under content/, without extension)
  Color color = Color::white();
  bool flip_x = false;
  bool flip_y = false;
  SortingLayerName sorting_layer{"Default"};
  SortingOrder sorting_order;
  Vec2 size{0, 0};               // world units before the object's scale; 0: from the picture
  float pixels_per_unit = 100.0f;
  // Part of the picture this sprite is cut from, in its pixels from the
  // top-left corner; empty: the whole picture.
  Rect rect{};
  MaskInteraction mask_interaction = MaskInteraction::None;

  static void describe(Describe<SpriteRenderer>& d);

  // Size in local units: `size` when set, else the pixels of `rect` or of the
  // picture over pixels_per_unit, else 1 x 1 for a picture not (yet) known.
  Vec2 local_size() const;
  // Axis-aligned world bounds (centre pivot).
  Rect world_bounds() const;
  // What the renderer covers: the same box.
  Rect draw_bounds() const { return world_bounds(); }

  // The renderer's: the world corners of the drawn rect, kept between frames.
  mutable WorldCorners drawn_corners;
  mutable KeptPictureName drawn_picture;
};

// Pixel size of a picture by name, when the picture catalogue knows it. The
// drawing layer sets the lookup; without one every picture is unknown.
using PictureSizeLookup = bool (*)(const std::string& name, int& w, int& h);
void set_picture_size_lookup(PictureSizeLookup fn);
bool picture_size(const std::string& name, int& w, int& h);

}  // namespace er
