/*
 * Cuts a board's picture into pieces by rewriting the board's JSON: no pixels are read, and a
 * piece is a child object whose sprite rectangle selects its part of the photo. find_scene_object
 * locates the board, board_settings reads the names and grid from its component, and slice_board
 * writes the children. Picture sizes must be filled in between the last two, since a cut refuses
 * sizes of 0. The pointers handed out point into the caller's document.
 */
#include "puzzles/swap_all_in_one/photo_slicer.h"

#include <utility>

namespace er::swap_all_in_one {

namespace {

const Json* board_component(const Json& board) {
  if (!board.is_object() || !board.contains("components") || !board["components"].is_array()) return nullptr;
  // value() throws on anything but an object, so is_object has to be tested first.
  for (const Json& c : board["components"])
    if (c.is_object() && c.value("type", "") == "Swap_All_in_One") return &c;
  return nullptr;
}
Json* board_component(Json& board) { return const_cast<Json*>(board_component(std::as_const(board))); }

Json* child_named(Json& list, const std::string& name) {
  if (!list.is_array()) return nullptr;
  for (Json& o : list)
    if (o.is_object() && o.value("name", "") == name) return &o;
  return nullptr;
}

}  // namespace

bool board_settings(const Json& board, SliceSettings& out) {
  const Json* found = board_component(board);
  if (!found) return false;
  const Json& c = *found;
  auto text = [&](const char* k) { return c.contains(k) && c[k].is_string() ? c[k].get<std::string>() : ""; };
  // A number such as 3.0 is no JSON integer and reads as 0, which slice_board takes as no grid.
  auto integer = [&](const char* k) { return c.contains(k) && c[k].is_number_integer() ? c[k].get<int>() : 0; };
  out.photo.name = text("Swap_Photo");
  out.shine.name = text("Shine_Photo");
  out.rows = integer("rows");
  out.columns = integer("columns");
  out.child_distance = c.contains("childDistance") && c["childDistance"].is_number() ? c["childDistance"].get<float>() : 0.1f;
  return true;
}

bool slice_board(Json& board, const SliceSettings& s, std::string& error) {
  if (s.photo.name.empty()) return true;
  const bool cut = s.rows > 0 && s.columns > 0;
  // Multiplied as long long, because two large int sizes could overflow before the comparison. 10
  // x 10 still passes.
  if (cut && static_cast<long long>(s.rows) * s.columns > kMaxSlices) {
    error = "a grid of " + std::to_string(s.rows) + " x " + std::to_string(s.columns) + " is above " +
            std::to_string(kMaxSlices) + " pieces";
    return false;
  }
  if (cut && (s.photo.width <= 0 || s.photo.height <= 0 || (!s.shine.name.empty() && (s.shine.width <= 0 || s.shine.height <= 0)))) {
    error = "a picture without pixels";
    return false;
  }
  if (s.pixels_per_unit <= 0) {
    error = "pixels per unit must be above 0";
    return false;
  }
  // The refusals all stand above this point, so a false return leaves the board untouched.
  Json kept = Json::array();
  if (board.contains("children") && board["children"].is_array())
    for (const Json& o : board["children"])
      if (o.is_object() && o.value("name", "") == "bg") kept.push_back(o);
  board["children"] = kept;
  // With a photo but no grid, the board ends up with its "bg" children alone.
  if (!cut) return true;

  const float u = s.pixels_per_unit;
  // Piece sizes stay fractional: 500 pixels in 3 columns give 166.67 each, so the strips together
  // cover the whole width.
  const float w = static_cast<float>(s.photo.width) / static_cast<float>(s.columns);
  const float h = static_cast<float>(s.photo.height) / static_cast<float>(s.rows);
  // Picture rows counted from the bottom, as the board's authors did, so the
  // top strip comes first; sprite rectangles here count from the top.
  for (int n = s.rows - 1; n >= 0; --n)
    for (int c = 0; c < s.columns; ++c) {
      // With 3 rows of 4, n = 2 is the top row and makes b1..b4, and n = 0 makes b9..b12.
      const int row_from_top = s.rows - 1 - n;
      std::string name = "b";
      name += std::to_string(c + s.columns * row_from_top + 1);
      // Pieces of 200 pixels at 100 per unit with a gap of 0.1 put column 2 at (2 + 0.1) * 2 =
      // 4.2. Lower rows get a negative y because y points up.
      Json piece = {{"name", name},
                    {"position", {(w / u + s.child_distance) * static_cast<float>(c),
                                  -(h / u + s.child_distance) * static_cast<float>(row_from_top), 0}},
                    {"components",
                     {{{"type", "SpriteRenderer"},
                       {"sprite", s.photo.name},
                       {"rect", {w * static_cast<float>(c), h * static_cast<float>(row_from_top), w, h}},
                       {"pixels_per_unit", u},
                       {"sorting_order", 0}}}}};
      if (!s.shine.name.empty()) {
        if (Json* comp = board_component(board)) (*comp)["move_effect"] = false;
        // The overlay is stretched to its piece on both axes apart: a shine 4 units wide over a
        // piece of 2 units gets an x scale of 0.5.
        const float sw = static_cast<float>(s.shine.width) / u, sh = static_cast<float>(s.shine.height) / u;
        piece["children"] = {{{"name", "shine"},
                              {"scale", {(w / u) / sw, (h / u) / sh, 1}},
                              {"components",
                               {{{"type", "SpriteRenderer"},
                                 {"sprite", s.shine.name},
                                 {"pixels_per_unit", u},
                                 {"sorting_order", 1}}}}}};
      }
      board["children"].push_back(piece);
    }
  return true;
}

Json* find_scene_object(Json& doc, const std::string& path) {
  if (!doc.is_object() || !doc.contains("objects")) return nullptr;
  Json* list = &doc["objects"];
  Json* found = nullptr;
  std::size_t from = 0;
  // "Root/child" looks up "Root", then "child" among its children, and returns at the part with no
  // slash after it. Where siblings share a name, the first one is followed.
  while (from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    found = child_named(*list, part);
    if (!found) return nullptr;
    if (slash == std::string::npos) return found;
    if (!found->contains("children")) return nullptr;
    list = &(*found)["children"];
    from = slash + 1;
  }
  return found;
}

}  // namespace er::swap_all_in_one
