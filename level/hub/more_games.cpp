// The more-games feed: fetched at each level start, it fills the two slots of
// the completion page and of the settings panel with a game's name and icon,
// and makes them open the game's link.
#include "level/hub/more_games.h"

#include <nlohmann/json.hpp>

#include "level/hub/global.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/picture_decode.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"
#include "platform/services/http.h"
#include "platform/services/online.h"

namespace er {
namespace {

using Json = nlohmann::json;

// A member that is missing or not a string reads as empty text, so one bad member does not cost an
// entry its others. The type test comes first because get on another type throws.
std::string text_member(const Json& o, const char* name) {
  auto it = o.find(name);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Image* image_at(GameObject& root, const std::string& path) {
  GameObject* o = root.find(path);
  return o ? o->get_component<Image>() : nullptr;
}

// Changes nothing unless both objects exist and carry an Image, so a level without one of the
// slots passes through quietly.
void copy_sprite(GameObject& root, const std::string& from, const std::string& to) {
  Image* a = image_at(root, from);
  Image* b = image_at(root, to);
  if (a && b) b->sprite = a->sprite;
}

// The button of a slot, added when the object has none (`add`). A level
// may go without the slots (noted in the log at `level`).
Button* slot_button(GameObject& root, const std::string& path, bool add, LogLevel level) {
  GameObject* o = root.find(path);
  Button* b = !o ? nullptr : add ? o->get_or_add_component<Button>() : o->get_component<Button>();
  if (!b) log_write(level, "More games: the level has no button \"" + path + "\"");
  return b;
}

// Any number but 1 gives "2"; the callers pass 1 or 2.
std::string slot(int game_num) { return game_num == 1 ? "1" : "2"; }

}  // namespace

// Text that is rejected or is not an object gives nullopt, while an object without a
// "latest_games" array gives an empty list. The caller logs the first as a load failure; the
// second gets as far as PopulateUI, which finds too few games.
std::optional<LatestGameList> parse_latest_games(std::string_view text) {
  Json j = parse_bounded<Json>(text);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  LatestGameList list;
  auto games = j.find("latest_games");
  if (games == j.end() || !games->is_array()) return list;
  for (const Json& g : *games) {
    // An element that is not an object still takes its place as an empty entry, so later games
    // keep their slots: [5, {"name": "A"}] gives two entries, with A second.
    if (!g.is_object()) {
      list.latest_games.emplace_back();
      continue;
    }
    list.latest_games.push_back({text_member(g, "name"), text_member(g, "icon"), text_member(g, "link")});
  }
  return list;
}

void Global::OpenGameLink(const std::string& url) { link_open(url); }

// The walkthrough button and the icon copies come before the first wait and need no network, so
// they are done even when the feed is off or fails.
Routine Global::more_games_routine() {
  GameObject& root = game_object();
  if (Button* walk = slot_button(root, "Settings/Walkthrough", false, LogLevel::Info)) {
    // The link is copied into the listener, so a later change of walkthrough_link does not reach
    // this button.
    walk->add_listener([this, link = walkthrough_link] { OpenGameLink(link); });  // the buttons die with the hub
  }
  // Until a download succeeds, the settings slots show the icons the completion page has;
  // LoadImage repeats the copy for its slot afterwards.
  copy_sprite(root, "AndroidComplete/Web1/Icon", "Settings/Game1/Game_icon");
  copy_sprite(root, "AndroidComplete/Web2/Icon", "Settings/Game2/Game_icon");

  auto* online = world().find_service<services::Online>();
  if (!online || !online->is_open() || online->settings().more_games_feed.empty()) {
    log_info("More games: no feed address is set");
    co_return;
  }
  const services::Settings& s = online->settings();
  jsonUrl = s.more_games_feed;
  auto answer = co_await online->http().get(jsonUrl, {s.more_games_max_bytes, s.more_games_timeout_seconds, 5});
  if (!answer.ok()) {
    log_error("Failed to load JSON: " + answer.error().message);
    co_return;
  }
  const auto& body = answer.value();
  // The view borrows the bytes held by `answer`, which lives in the coroutine until it ends; the
  // parsed list owns its strings.
  auto list = parse_latest_games(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  if (!list) {
    log_error("Failed to load JSON: the feed is not a JSON object");
    co_return;
  }
  PopulateUI(*list);
}

// With fewer than two games neither slot is touched, and entries after the second are ignored.
void Global::PopulateUI(const LatestGameList& latestgamelist) {
  const auto& games = latestgamelist.latest_games;
  if (games.size() < 2) {
    log_error("Not enough games in the list.");
    return;
  }
  GameObject& root = game_object();
  for (int n = 1; n <= 2; ++n) {
    const LatestGameData& g = games[static_cast<std::size_t>(n - 1)];
    const std::string web = "AndroidComplete/Web" + slot(n);
    if (GameObject* name = root.find(web + "/Name"))
      if (auto* t = name->get_component<Text>()) t->set_text(g.name);
    // Each icon loads in a routine of its own, so names and links are set without waiting for
    // pictures, and one failed icon does not stop the other.
    start_routine(LoadImage(g.icon, web + "/Icon", n));
    // The completion page must bring its own button, while the settings object is given one if it
    // has none. For n = 1 the paths are "AndroidComplete/Web1/Btn" and "Settings/Game1".
    for (auto [path, add] : {std::pair{web + "/Btn", false}, {"Settings/Game" + slot(n), true}})
      if (Button* b = slot_button(root, path, add, LogLevel::Warning))
        b->add_listener([this, link = g.link] { OpenGameLink(link); });
  }
}

// The strings are taken by value because the routine outlives the call: references to the caller's
// temporary paths would dangle after the first wait.
Routine Global::LoadImage(std::string url, std::string image, int game_num) {
  auto* online = world().find_service<services::Online>();
  if (!online) co_return;
  const services::Settings& s = online->settings();
  auto answer = co_await online->http().get(url, {s.more_games_max_bytes, s.more_games_timeout_seconds, 5});
  if (!answer.ok()) {
    log_error("Error loading image: " + url + " | Error: " + answer.error().message);
    co_return;
  }
  PixelImage pixels;
  std::string why;
  const std::string texture = "more_games_icon" + slot(game_num);
  // The upload is tried only after a successful decode. The pixel limit is needed beside the byte
  // limit because a small PNG can unpack into a very large picture.
  if (!decode_png(answer.value(), s.more_games_icon_max_pixels, pixels, why) ||
      !world().service<Renderer>().backend().upload_texture(texture, pixels)) {
    log_error("Failed to create texture from URL: " + url);
    if (!why.empty()) log_info("More games: " + why);
    co_return;
  }
  GameObject& root = game_object();
  // The sprite is set by texture name, so this comes after the upload. The loading object is
  // hidden only from here on; a failure above leaves it as it was.
  if (Image* img = image_at(root, image)) img->sprite = texture;
  const std::string web = "AndroidComplete/Web" + slot(game_num);
  if (GameObject* load = root.find(web + "/icon_load")) load->set_active(false);
  if (GameObject* icon = root.find(web + "/Icon")) icon->set_active(true);
  copy_sprite(root, web + "/Icon", "Settings/Game" + slot(game_num) + "/Game_icon");
}

}  // namespace er
