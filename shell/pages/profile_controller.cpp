/*
 * Shows the player record on the profile page and lets the player change it. Avatar choice, name
 * entry and key trades write straight into GameManager::Player_Info, and update_all_profile_data
 * copies that record to the labels and asks the app manager to save it. The pop-up for another
 * player is built from the stored text of one board row instead, and the row number is kept so
 * that the close can move the card back to the same row. Opening and closing are half-second
 * tweens of position and scale, and running tweens are killed before new ones start.
 */
#include "shell/pages/profile_controller.h"

#include <algorithm>
#include <charconv>

#include "level/hub/bridge.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"
#include "shell/manager/unicode_text.h"

namespace er {

// Class-wide, so the contents outlive any one page object. An empty record text means that the row
// has nothing to show, and other_player_info_fun then leaves the pop-up alone.
std::array<std::string, Profile_Controller::kBoardRows + 1> Profile_Controller::Top10_Player_ID;
std::array<std::string, Profile_Controller::kBoardRows + 1> Profile_Controller::leaderboard_player_info;

void Profile_Controller::set_program_start_values() {
  Top10_Player_ID.fill(std::string());
  leaderboard_player_info.fill(std::string());
}

// "open_popup_fun" and "close_fun" are bound to the op_ methods, which take the object as a path
// in text, while callers in code pass the object itself.
void Profile_Controller::describe(Describe<Profile_Controller>& d) {
  d.field("profile_mc", &Profile_Controller::profile_mc)
      .field("profile_pics", &Profile_Controller::profile_pics)
      .field("profile_names", &Profile_Controller::profile_names)
      .field("profile_points", &Profile_Controller::profile_points)
      .field("profile_rank", &Profile_Controller::profile_rank)
      .field("profile_diamond", &Profile_Controller::profile_diamond)
      .field("profile_bulb", &Profile_Controller::profile_bulb)
      .field("profile_thunder", &Profile_Controller::profile_thunder)
      .field("mc_otherplayer_info", &Profile_Controller::mc_otherplayer_info)
      .field("Leaderboard_Container", &Profile_Controller::Leaderboard_Container)
      .op("update_all_profile_data", &Profile_Controller::update_all_profile_data)
      .op("change_image", &Profile_Controller::change_image)
      .op("change_name", &Profile_Controller::change_name)
      .op("other_player_info_fun", &Profile_Controller::other_player_info_fun)
      .op("open_popup_fun", &Profile_Controller::op_open_popup)
      .op("close_fun", &Profile_Controller::op_close)
      .op("trade_diamond", &Profile_Controller::trade_diamond)
      .op("insufficient_alert", &Profile_Controller::insufficient_alert);
}

GameManager* Profile_Controller::manager() const { return GameManager::of(game_object()); }

GameObject* Profile_Controller::page_pic() const { return game_object().find("Profile/Pic"); }

namespace {

// An index past the end gives null, because the label lists may be shorter than profile_names,
// whose size drives the refresh loop.
GameObject* at(const std::vector<Ref<GameObject>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

// No object, or one without an Image, reads as an empty sprite name, so callers need no test of
// their own.
std::string sprite_of(GameObject* o) {
  const Image* img = o ? o->get_component<Image>() : nullptr;
  return img ? img->sprite : std::string();
}

void set_sprite(GameObject* o, const std::string& sprite) {
  if (Image* img = o ? o->get_component<Image>() : nullptr) img->sprite = sprite;
}

Image* image_of(GameObject* o) { return o ? o->get_component<Image>() : nullptr; }

InputField* input_of(GameObject* o) { return o ? o->get_component<InputField>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- refresh

std::string Profile_Controller::rank_text(long long r) {
  // 7 gives "Rank-07" and 12 gives "Rank-12"; a negative number gets no zero.
  return (r >= 0 && r <= 9 ? "Rank-0" : "Rank-") + std::to_string(r);
}

// Redraws everything from the record and then saves it. A completed trade ends here too, so its
// new balances are shown and sent to the cloud in one go.
void Profile_Controller::update_all_profile_data() {
  if (!GameManager::Player_Info) return log_error("update_all_profile_data: no player record yet");
  const records::Player_Data& p = *GameManager::Player_Info;
  // Entry i of each list is refreshed in the same pass, and the number of passes is the size of
  // profile_names; a label beyond that count in another list is not touched.
  for (std::size_t i = 0; i < profile_names.size(); ++i) {
    log_info(std::to_string(p.Player_Points));
    if (GameObject* o = at(profile_points, i)) {
      bridge::set_text(o, std::to_string(p.Player_Points));
      log_info("update..points..." + std::to_string(p.Player_Points));
    }
    // The stored rank counts from 0 and the label from 1, so 0 shows as "Rank-01". Widening before
    // the addition keeps the sum from overflowing at the top of a narrower type.
    bridge::set_text(at(profile_rank, i), rank_text(static_cast<long long>(p.Player_Rank) + 1));
    bridge::set_text(at(profile_bulb, i), std::to_string(p.Player_Coin));
    bridge::set_text(at(profile_diamond, i), std::to_string(p.Player_Key));
    bridge::set_text(at(profile_thunder, i), std::to_string(p.Player_silverCoin));
  }
  change_image(p.Player_Pic_Num);
  // Empty text is not "Manual", so the input field is not read as a new name; the stored name is
  // filtered again and redrawn.
  change_name("");
  // The save comes last so that the stored record holds the name as change_name has just filtered
  // it.
  if (GameManager* gm = manager())
    gm->save_record_to_cloud();
  else
    log_error("update_all_profile_data: no app manager; the record is not saved");
}

// The avatar images under profile_mc serve as the catalogue: the chosen one's sprite is copied to
// each image in profile_pics. A number without an avatar returns early and changes neither the
// record nor the pictures.
void Profile_Controller::change_image(int clip_num) {
  GameObject* pic = profile_mc ? profile_mc->find("Avatars/Image" + std::to_string(clip_num) + "/Pic") : nullptr;
  if (!pic) return log_error("change_image: no avatar " + std::to_string(clip_num));
  // Without a record the pictures still change, but the choice is not remembered.
  if (GameManager::Player_Info) GameManager::Player_Info->Player_Pic_Num = clip_num;
  const std::string sprite = sprite_of(pic);
  for (const Ref<GameObject>& o : profile_pics) set_sprite(o, sprite);
}

void Profile_Controller::change_name(const std::string& new_name) {
  if (!GameManager::Player_Info) return log_error("change_name: no player record yet");
  // A reference into the record, so the assignments below change the player's stored name
  // directly.
  std::string& name = GameManager::Player_Info->Player_Name;
  InputField* field = input_of(at(profile_names, 0));
  if (new_name == "Manual" && field) {
    // A name that filters to nothing leaves the old one.
    if (Name_filter(field->text).empty())
      field->set_text(name);
    else
      name = field->text;
  }
  // Runs whether or not a name was typed, so raw text from the field and an older stored name both
  // end up filtered in the record.
  name = Name_filter(name);
  // If nothing is left of the name, the labels show the filtered cloud name, while the name in the
  // record stays empty.
  const std::string shown = name.empty() ? Name_filter(GameManager::my_cloud_name) : name;
  for (std::size_t i = 1; i < profile_names.size(); ++i) bridge::set_text(profile_names[i], shown);
  if (field) field->set_text(shown);
  log_info("New Name" + name);
}

// Works on whole code points but measures the limit in UTF-16 units. "Ann Lee!" becomes "AnnLee".
std::string Profile_Controller::Name_filter(std::string_view name) {
  std::u32string kept;
  std::size_t units = 0;
  for (char32_t c : shell::utf8_decode(name)) {
    if (!shell::is_word(c) && c != U'.' && c != U'_') continue;
    // Characters from 0x10000 up take two units. After 14 kept letters such a character would make
    // 16, over the limit of 15, so the name ends at 14 and nothing after it is considered.
    const std::size_t w = c >= 0x10000 ? 2 : 1;
    // A character of two units is not cut in half at the limit.
    if (units + w > kMaxNameUnits) break;
    kept.push_back(c);
    units += w;
  }
  return shell::utf8_encode(kept);
}

// ---------------------------------------------------- other player's pop-up

int Profile_Controller::list_count(std::string_view list) {
  int n = 0;
  std::size_t start = 0;
  // The test is <= so that the piece after a last comma gets its pass as well. "a, ,b," has four
  // pieces, of which the blank and the empty one are not counted, giving 2.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::u32string piece = shell::utf8_decode(list.substr(start, end - start));
    if (std::any_of(piece.begin(), piece.end(), [](char32_t c) { return !shell::is_space(c); })) ++n;
    start = end + 1;
  }
  return n;
}

// Checks the row number, the stored text, the JSON and the pop-up object in that order, and
// returns on the first failure before any part of the pop-up has changed.
void Profile_Controller::other_player_info_fun(int rank_num) {
  if (rank_num < 1 || rank_num > kBoardRows)
    return log_error("other_player_info_fun: no board row " + std::to_string(rank_num));
  const std::string& text = leaderboard_player_info[static_cast<std::size_t>(rank_num)];
  if (text.empty()) return log_warning("other_player_info_fun: no record for row " + std::to_string(rank_num));
  Json rec;
  std::string error;
  if (!parse_json(text, rec, error) || !rec.is_object())
    return log_error("other_player_info_fun: the record of row " + std::to_string(rank_num) +
                     " is not a JSON object: " + (error.empty() ? json_excerpt(rec) : error));
  GameObject* pop = mc_otherplayer_info;
  if (!pop) return log_error("other_player_info_fun: no mc_otherplayer_info");

  // A member that is absent or not a string reads as empty text, so an incomplete record still
  // opens the pop-up, with a blank name or counts of 0.
  auto member_text = [&](const char* name) {
    auto it = rec.find(name);
    return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // The pop-up's parts, directly below it or on its card "My_Info" (which
  // the close shrinks, so what it holds goes with it).
  GameObject* card = pop->find("My_Info");
  auto part = [&](const std::string& name) {
    GameObject* o = pop->find(name);
    return o || !card ? o : card->find(name);
  };
  auto points = rec.find("Player_Points");
  // The number is shown just as JSON writes it; a missing or non-numeric value shows as "0".
  const std::string points_text = points != rec.end() && points->is_number() ? points->dump() : "0";

  // The board row gives the rank here, without the leading zero that rank_text adds: row 3 shows
  // "Rank-3".
  bridge::set_text(part("Rank"), "Rank-" + std::to_string(rank_num));
  bridge::set_text(part("Points"), points_text);
  bridge::set_text(part("Player_Name"), Name_filter(member_text("Player_Name")));
  const int a = list_count(member_text("Player_Achivements"));
  const int m = list_count(member_text("Player_Medals"));
  const int total1 = GameManager::total_spcl_obj1, total2 = GameManager::total_spcl_obj2;
  // A total of 0 (or less) from the remote configuration shows no share.
  auto share = [](int n, int total) { return total > 0 ? std::clamp(float(n) / float(total), 0.0f, 1.0f) : 0.0f; };
  // The text gives the true count even above the total, as in "14/12", while the bar below is held
  // at full. With 3 of 12 the bar stands at 0.25.
  bridge::set_text(part("Achievements/Keys Collected/status_txt"), std::to_string(a) + "/" + std::to_string(total1));
  bridge::set_text(part("Achievements/Locks Collected/status_txt"), std::to_string(m) + "/" + std::to_string(total2));
  if (Image* img = image_of(part("Achievements/Keys Collected/loader"))) img->fill_amount = share(a, total1);
  if (Image* img = image_of(part("Achievements/Locks Collected/loader"))) img->fill_amount = share(m, total2);
  // The picture is copied from the board row, not looked up from the record, so the pop-up matches
  // what the row shows now.
  GameObject* row_pic =
      Leaderboard_Container ? Leaderboard_Container->find("Rank" + std::to_string(rank_num) + "/Pic") : nullptr;
  set_sprite(part("Pic"), sprite_of(row_pic));

  // A pop-up closed before comes back at full size where it was.
  if (card && my_info_home_) {
    // A close still running would go on moving and shrinking the card after it has been put back,
    // so its tweens end first.
    world().service<Tweens>().kill(card);
    card->set_local_position(*my_info_home_);
    card->set_local_scale({1, 1, 1});
  }
  // close_fun uses this number to find the row picture the card shrinks onto.
  current_temp_rank = rank_num;
  show(pop, true);
}

// ------------------------------------------------------------- animations

void Profile_Controller::open_popup_fun(GameObject* mc) {
  // Objects with another name are ignored; the other player's pop-up is opened by
  // other_player_info_fun.
  if (!mc || mc->name() != "Profile_mc") return;
  GameObject* from = page_pic();
  if (!from) return log_error("open_popup_fun: no \"Profile/Pic\" under " + game_object().path());
  auto& tw = world().service<Tweens>();
  // Ends a close that may still be running, which would otherwise pull against the start values
  // set below.
  tw.kill(mc);
  mc->set_active(true);
  mc->set_local_scale({0, 0, 0});
  // Begins at size 0 on the page's picture and grows while it moves to the origin, so the panel
  // seems to unfold from the picture.
  mc->set_position(from->position());
  tw.move(mc, {0, 0, 0}, 0.5f);
  tw.scale(mc, 1.0f, 0.5f);
}

// The object's name picks what shrinks and where to. For "OtherProfile_mc" it is the card
// "My_Info", onto the picture of the row last opened; for "Profile_mc" it is the whole panel, onto
// the page's picture. Other names do nothing. The object is not deactivated here; what shrinks
// ends at scale 0.
void Profile_Controller::close_fun(GameObject* mc) {
  if (!mc) return;
  auto& tw = world().service<Tweens>();
  if (mc->name() == "OtherProfile_mc") {
    GameObject* info = mc->find("My_Info");
    GameObject* to = Leaderboard_Container
                         ? Leaderboard_Container->find("Rank" + std::to_string(current_temp_rank) + "/Pic")
                         : nullptr;
    if (!info || !to) return log_error("close_fun: no \"My_Info\" or board row to close onto");
    // Must be read before the move starts, and just once: on a later close the card could be in
    // flight or resting on a row, and that spot would become its home.
    if (!my_info_home_) my_info_home_ = info->local_position();
    tw.kill(info);
    tw.move(info, to->position(), 0.5f);
    tw.scale(info, 0.0f, 0.5f);
  } else if (mc->name() == "Profile_mc") {
    GameObject* to = page_pic();
    if (!to) return log_error("close_fun: no \"Profile/Pic\" under " + game_object().path());
    tw.kill(mc);
    tw.move(mc, to->position(), 0.5f);
    tw.scale(mc, 0.0f, 0.5f);
  }
}

// A path that leads to no object ends the call here.
void Profile_Controller::op_open_popup(const std::string& path) {
  if (GameObject* o = shell::object_arg(*this, path, "open_popup_fun")) open_popup_fun(o);
}

void Profile_Controller::op_close(const std::string& path) {
  if (GameObject* o = shell::object_arg(*this, path, "close_fun")) close_fun(o);
}

// ------------------------------------------------------------------ trade

Profile_Controller::TradeParse Profile_Controller::parse_trade(std::string_view input, Offer& out) {
  // Both words anywhere in the text select the combined offer, whatever else it holds: 3000 keys
  // for 15 coins and 15 silver coins.
  const bool bulb = input.find("bulb") != std::string_view::npos;
  const bool thunder = input.find("thunder") != std::string_view::npos;
  if (bulb && thunder) {
    out = {3000, 15, 15, true};
    return TradeParse::Offer;
  }
  // Text with neither word is kept apart from an amount not on offer: trade_diamond logs the first
  // and shows the player an alert for the second.
  if (!bulb && !thunder) return TradeParse::WrongInput;
  const std::string_view word = bulb ? "bulb" : "thunder";
  // What follows the word is the amount, so "bulb12" leaves "12"; text before the word is ignored.
  const std::string_view digits = input.substr(input.find(word) + word.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest has to be one number without a sign. "bulb" alone, "bulb5x" and a value too
  // large for int are not offers.
  if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || digits.front() == '-')
    return TradeParse::NotOffered;
  // The tables run in parallel, amount i with price i. "thunder5" matches index 1 and costs 1000
  // keys for 5 silver coins. A new amount needs an entry in all three and a higher loop bound.
  static constexpr int kAmounts[] = {1, 5, 12, 25};
  static constexpr int kBulbPrices[] = {100, 500, 1000, 2000};
  static constexpr int kThunderPrices[] = {200, 1000, 2000, 4000};
  for (int i = 0; i < 4; ++i) {
    if (kAmounts[i] != n) continue;
    out = bulb ? Offer{kBulbPrices[i], n, 0, false} : Offer{kThunderPrices[i], 0, n, false};
    return TradeParse::Offer;
  }
  return TradeParse::NotOffered;
}

void Profile_Controller::trade_diamond(const std::string& input_val) {
  if (!GameManager::Player_Info) return log_error("trade_diamond: no player record yet");
  records::Player_Data& p = *GameManager::Player_Info;
  Offer offer;
  switch (parse_trade(input_val, offer)) {
    case TradeParse::WrongInput: return log_error("Wrong input");
    // An amount that is not sold brings up the same alert as having too few keys.
    case TradeParse::NotOffered: return insufficient_alert();
    case TradeParse::Offer: break;
  }
  const int k = p.Player_Key;
  // Tested before anything is written, so a refused trade leaves the record as it was and the
  // subtraction below cannot go under zero.
  if (k < offer.price) return insufficient_alert();
  p.Player_Key = k - offer.price;
  // A good that the offer does not contain is 0, so both additions can run for each kind of trade.
  p.Player_Coin = GameManager::add_saturated(p.Player_Coin, offer.coins);
  p.Player_silverCoin = GameManager::add_saturated(p.Player_silverCoin, offer.silver);
  // The single trades log the key count from before the trade and have the manager run coin_init;
  // the combined one goes straight to the redraw.
  if (!offer.combined) {
    log_info("cash" + std::to_string(k));
    log_info("diamond_val" + std::to_string(-offer.price));
    if (GameManager* gm = manager()) gm->coin_init();
  }
  update_all_profile_data();
}

void Profile_Controller::insufficient_alert() {
  GameObject* canvas = GameManager::Main_Canvas;
  GameObject* alert = canvas ? canvas->find("Shop/Trade/Alert") : nullptr;
  if (!alert) return log_error("insufficient_alert: no \"Shop/Trade/Alert\" on the main canvas");
  alert->set_active(true);
  if (Text* t = alert->get_component<Text>()) {
    auto& tw = world().service<Tweens>();
    // Stops the fade of an earlier alert, so that two sequences do not drive the same alpha.
    alert_fade_.kill();
    // Starts transparent, then goes to 1, 0.5, 1 and back to 0 in steps of half a second, two
    // seconds in all.
    t->color.a = 0;
    Sequence s = tw.sequence(t);
    s.append(tw.fade(t, 1.0f, 0.5f))
        .append(tw.fade(t, 0.5f, 0.5f))
        .append(tw.fade(t, 1.0f, 0.5f))
        .append(tw.fade(t, 0.0f, 0.5f));
    // The sequence is kept after it has played; alert_fade_ holds it until the next alert kills
    // it.
    s.set_auto_kill(false);
    alert_fade_ = s;
  }
  log_info("insufficient_coin");
}

}  // namespace er
