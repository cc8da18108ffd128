#pragma once
// A photo board's scene object: tiles b1..bN on a grid of 5 columns, 100
// units apart, each a 1 x 1 mask scaled by 100 with its own rest order and a
// "bg" child drawing the whole picture so that the tile shows its own part.
#include <string>

#include <nlohmann/json.hpp>

namespace er::test {

inline int photo_tile_order(int i) { return 21 + 3 * i; }

inline nlohmann::json photo_board_doc(const std::string& type, int rows, nlohmann::json fields,
                                      const std::string& picture = "photo", const std::string& mask = "photo_tile_mask") {
  using Json = nlohmann::json;
  fields["type"] = type;
  if (!fields.contains("swap_image")) fields["swap_image"] = picture;
  Json board = {{"name", "board"}, {"components", Json::array({fields})}, {"children", Json::array()}};
  for (int i = 1; i <= 5 * rows; ++i) {
    const int r = (i - 1) / 5, c = (i - 1) % 5;
    const float x = (c - 2) * 100.0f, y = ((rows - 1) / 2.0f - r) * 100.0f;
    const int b = photo_tile_order(i);
    Json bg = {{"name", "bg"},
               {"position", {-x / 100.0f, -y / 100.0f, 0}},
               {"components",
                {{{"type", "SpriteRenderer"}, {"size", {5, rows}}, {"sorting_order", b}, {"mask_interaction", "inside"}}}}};
    board["children"].push_back({{"name", "b" + std::to_string(i)},
                                 {"position", {x, y, 0}},
                                 {"scale", {100, 100, 1}},
                                 {"components",
                                  {{{"type", "SpriteMask"},
                                    {"sprite", mask},
                                    {"front_sorting_order", b},
                                    {"back_sorting_order", b - 1}}}},
                                 {"children", {bg}}});
  }
  return board;
}

}  // namespace er::test
