#pragma once
// A grid slide board for the small puzzle level, built from a record: cells
// 60 apart from the top left, blocks with a Property on their start cells,
// the arrow set (riding with the selection on the slide board, beside the
// grid on the tilt boards), target markers, glows and the rotor picture.
#include <string>

#include "platform/core/class_desc.h"
#include "puzzles/grid_slide/grid_slide.h"

namespace er::test {

enum class BoardKind { Slide, Tilt, OneRow };

inline Json board_doc(const GridSlideData& d, BoardKind kind, Json fields = Json::object()) {
  const int rows = d.total_boxes / d.row_count;
  auto at = [&](int n) {
    const int r = (n - 1) / d.row_count, c = (n - 1) % d.row_count;
    return Json::array({-30 * (d.row_count - 1) + 60 * c, 30 * (rows - 1) - 60 * r});
  };
  auto box = [](int size) { return Json{{"type", "BoxCollider2D"}, {"size", Json::array({size, size})}}; };
  fields["type"] = d.name;
  Json kids = Json::array();
  for (int n = 1; n <= d.total_boxes; ++n) kids.push_back({{"name", "h" + std::to_string(n)}, {"position", at(n)}});
  const int blocks = static_cast<int>(d.b_pos_arr.size()) - 1;
  for (int k = 1; k <= blocks; ++k) {
    Json b = {{"name", "b" + std::to_string(k)},
              {"position", at(d.b_pos_arr[static_cast<std::size_t>(k)])},
              {"components", Json::array({Json{{"type", "Property"}}})}};
    if (kind == BoardKind::Slide) b["components"].push_back(box(44));
    if (kind == BoardKind::OneRow) b["children"] = Json::array({Json{{"name", "glow"}, {"active", false}}});
    kids.push_back(b);
    if (kind == BoardKind::Tilt) kids.push_back({{"name", "hint" + std::to_string(k)}, {"position", Json::array({0, 0})}});
  }
  const bool riding = kind == BoardKind::Slide;
  Json arrows = {{"name", "arrow_mc"}, {"active", !riding}, {"children", Json::array()}};
  if (!riding) arrows["position"] = Json::array({60 * d.row_count, 0});
  const int offset[5][2] = {{0, 0}, {-30, 0}, {30, 0}, {0, 30}, {0, -30}};
  for (int k = 1; k <= 4; ++k)
    arrows["children"].push_back({{"name", "btn" + std::to_string(k)},
                                  {"active", !riding},
                                  {"position", Json::array({offset[k][0] * (riding ? 1 : 2), offset[k][1] * (riding ? 1 : 2)})},
                                  {"components", Json::array({box(20)})}});
  kids.push_back(arrows);
  if (kind == BoardKind::OneRow) kids.push_back({{"name", "round"}});
  return {{"name", "board"}, {"components", Json::array({fields})}, {"children", kids}};
}

}  // namespace er::test
