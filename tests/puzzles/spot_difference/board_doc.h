#pragma once
// A spot-the-difference board's scene object: spots b1..bN on the left
// picture and a1..aN on the right, 100 units apart, each 60 x 60 with its
// empty ring "circle"; the bursts "effect" and "effect1". `look`: "rings"
// (every spot shown), "hide_show" (the a spots hidden) or "toggle" (each b a
// picture with a hidden "glow", the a spots hidden, no rings).
#include <string>

#include <nlohmann/json.hpp>

namespace er::test {

inline nlohmann::json spot_board_doc(const std::string& type, int n, nlohmann::json fields,
                                     const std::string& look = "rings") {
  using Json = nlohmann::json;
  fields["type"] = type;
  fields["total_differences"] = n;
  Json board = {{"name", "board"}, {"components", Json::array({fields})}, {"children", Json::array()}};
  auto rect = [](int w, int h) { return Json{{"type", "RectTransform"}, {"width", w}, {"height", h}}; };
  for (char side : {'b', 'a'})
    for (int i = 1; i <= n; ++i) {
      const float x = (side == 'b' ? -350.0f : 150.0f) + ((i - 1) % 3) * 100.0f;
      const float y = 100.0f - ((i - 1) / 3) * 100.0f;
      Json s = {{"name", std::string(1, side) + std::to_string(i)},
                {"position", {x, y, 0}},
                {"components", Json::array({rect(60, 60)})},
                {"children", Json::array()}};
      if (look != "rings" && side == 'a') s["active"] = false;
      if (look == "toggle") {
        if (side == 'b') {
          s["components"].push_back({{"type", "SpriteRenderer"}, {"size", {60, 60}}, {"sorting_order", 30}});
          s["children"].push_back({{"name", "glow"}, {"active", false}});
        }
      } else {
        s["children"].push_back({{"name", "circle"},
                                 {"components",
                                  {rect(60, 60), {{"type", "Image"}, {"fill_method", "radial"}, {"fill_amount", 0}}}}});
      }
      board["children"].push_back(s);
    }
  for (const char* e : {"effect", "effect1"})
    board["children"].push_back(
        {{"name", e}, {"components", {{{"type", "ParticleSystem"}, {"play_on_awake", false}, {"looping", false}}}}});
  return board;
}

}  // namespace er::test
