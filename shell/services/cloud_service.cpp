/*
 * Signs the player in, loads and saves the player record, and fills the top-ten board. awake
 * starts a chain of service initialization, anonymous sign-in and cloud_save, which reads the
 * record and then starts the game. If the app manager links to a CloudService_Manager, start-up,
 * loading and saving are left to that component. Until a load has succeeded, record_loaded_ keeps
 * saves from overwriting the stored record. The board takes two passes: GetLeaderboard collects
 * ids and records, then Leaderboard_create draws them. The tasks are coroutines, so scene objects
 * are looked up again after a wait.
 */
#include "shell/services/cloud_service.h"

#include <charconv>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/files/json_record.h"
#include "platform/motion/tween.h"
#include "platform/services/auth.h"
#include "platform/services/cloud_functions.h"
#include "platform/services/device.h"
#include "platform/services/leaderboards.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/unicode_text.h"
#include "shell/services/cloud_service_manager.h"

namespace er {

using services::Task;
using services::Unit;
using services::Value;

namespace {

// Loading, saving and reading another player's record share this key; changing it would leave
// records already stored under the old one unread.
const char* const kRecordKey = "Player_Info";

// Plain text of at most `max` characters, control characters as spaces.
std::string plain_text(const std::string& text, std::size_t max) {
  // Cuts by code points, not bytes, so a multi-byte character is never split. Line breaks and tabs
  // count as control characters, so the result stays on one line.
  std::u32string s = shell::utf8_decode(text);
  if (s.size() > max) s.resize(max);
  for (char32_t& c : s)
    if (c < 0x20 || c == 0x7f) c = U' ';
  return shell::utf8_encode(s);
}

void set_plain_label(GameObject* label, const std::string& text) {
  if (auto* t = label ? label->get_component<Text>() : nullptr) {
    // With rich text off, tags inside a player's name appear as typed instead of changing how the
    // label looks.
    t->rich_text = false;
    t->text = plain_text(text, CloudService::kMaxShownChars);
  }
}

// A whole number from a JSON number or a text of digits.
bool whole_number(const Json& v, int& out) {
  if (v.is_number_integer()) {
    // Read wide and then tested, so 3000000000 is refused instead of being cut down to some other
    // int. A number such as 3.0 is not an integer in JSON terms and is refused too.
    const auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<int>(n);
    return true;
  }
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  // The text must be used up entirely: "12" is taken, "12a" and empty text are not. For "12a", out
  // already holds 12, so callers have to go by the returned value.
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc{} && p == s.data() + s.size();
}

std::string string_member(const Json& rec, const char* name) {
  auto it = rec.find(name);
  return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void CloudService::describe(Describe<CloudService>& d) {
  d.field("Other_Player_ID", &CloudService::Other_Player_ID)
      .field("Leaderboard_ID", &CloudService::Leaderboard_ID)
      .field("Error", &CloudService::Error)
      .field("play_games_store_link", &CloudService::play_games_store_link)
      .op("GetLeaderboard", &CloudService::op_get_leaderboard)
      .op("Leaderboard_create", &CloudService::op_leaderboard_create)
      .op("cloud_save", &CloudService::op_cloud_save)
      .op("login_completed", &CloudService::login_completed)
      .op("Save_Game_Cloud", &CloudService::op_save_game_cloud)
      .op("cloud_logins", &CloudService::cloud_logins)
      .op("link_logins", &CloudService::link_logins)
      .op("cloud_to_google_link_fun", &CloudService::cloud_to_google_link_fun)
      .op("Manual_LoginGooglePlayGames", &CloudService::Manual_LoginGooglePlayGames)
      .op("AddScore", &CloudService::AddScore)
      .op("GetPlayer_Rank_Name_Score", &CloudService::GetPlayer_Rank_Name_Score)
      .op("SwichAccount", &CloudService::SwichAccount)
      .op("LoginGooglePlayGames", &CloudService::LoginGooglePlayGames)
      .op("GetOtherPlayerData", &CloudService::op_other_player_data)
      .op("get_clod_data", &CloudService::op_get_clod_data);
}

// These wrappers start a task and drop its result, so the bound operation returns at once and a
// failure shows up in the log at most.
void CloudService::op_get_leaderboard() { GetLeaderboard(); }
void CloudService::op_leaderboard_create() { Leaderboard_create(); }
void CloudService::op_cloud_save() { cloud_save(); }
void CloudService::op_save_game_cloud() { Save_Game_Cloud(); }
void CloudService::op_other_player_data(const std::string& id) { GetOtherPlayerData(id); }
void CloudService::op_get_clod_data() { get_clod_data(); }

services::Online& CloudService::online() const { return world().service<services::Online>(); }
GameManager* CloudService::manager() const { return GameManager::of(game_object()); }

// A non-null result means that the other component is in charge of sign-in and the record. It is
// looked up on each call, not stored, and startup, cloud_save and Save_Game_Cloud ask it before
// doing anything with the services.
CloudService_Manager* CloudService::newer() const {
  GameManager* gm = manager();
  GameObject* o = gm ? gm->CloudService.get() : nullptr;
  return o ? o->get_component<CloudService_Manager>() : nullptr;
}

// Null if the manager, its profile object or the component on it is absent; callers must test.
Profile_Controller* CloudService::profile() const {
  GameManager* gm = manager();
  GameObject* o = gm ? gm->Profile_Controller.get() : nullptr;
  return o ? o->get_component<Profile_Controller>() : nullptr;
}

// Growth stops at kBoardRows rows, however many entries the page has. No entries still leave the
// base height.
float CloudService::board_height(std::size_t entries) {
  if (entries > static_cast<std::size_t>(kBoardRows)) return kBoardRowHeight * kBoardRows + kBoardBaseHeight;
  return kBoardRowHeight * static_cast<float>(entries) + kBoardBaseHeight;
}

// --------------------------------------------------------------- start-up

void CloudService::awake() { startup(); }

// Progress display only: without a manager or a loader image it does nothing, and the loading goes
// on regardless.
void CloudService::fill_loader(float to, float seconds) {
  GameManager* gm = manager();
  Image* img = gm && gm->Loader ? gm->Loader->get_component<Image>() : nullptr;
  if (!img) return;
  auto& tw = world().service<Tweens>();
  tw.kill(img);  // the newer fill replaces one still running
  tw.fill(img, to, seconds);
}

Task<Unit> CloudService::startup() {
  co_await services::owned_by(this);
  // Just a warning: without a manager newer() is null as well, so the sign-in is carried on here.
  if (!manager()) log_warning("CloudService: no app manager on the root of " + game_object().path());
  // Returns before the first service call, so this component neither signs in nor loads beside the
  // other one.
  if (newer()) {
    log_info("CloudService: sign-in and the player record are left to CloudService_Manager");
    co_return Unit{};
  }
  // Half the bar stands for initialization and sign-in; cloud_save fills the rest once the record
  // read has come back.
  fill_loader(0.5f, 1.0f);
  auto init_call = online().initialize();
  const auto init = co_await std::move(init_call);
  if (!init.ok()) {
    log_error("Unhandled error: " + init.error().describe());
    co_return init.error();
  }
  auto sign_in_call = online().auth().sign_in_anonymously();
  const auto sign_in = co_await std::move(sign_in_call);
  if (!sign_in.ok()) {
    log_error("Unhandled error: " + sign_in.error().describe());
    co_return sign_in.error();
  }
  log_info("PlayerID: " + online().auth().player_id());
  // Not awaited, so the result of this task tells about initialization and sign-in, not about the
  // load.
  cloud_save();
  co_return Unit{};
}

// Loads the record and starts the game, with four outcomes. Without a sign-in the game starts with
// no record loaded. A failed read stops here and the game is not started. A found record becomes
// the current one. If none is stored, one is made and saved.
Task<Unit> CloudService::cloud_save() {
  co_await services::owned_by(this);
  if (CloudService_Manager* m = newer()) {
    auto call = m->cloud_save();
    co_await std::move(call);
    co_return Unit{};
  }
  if (!online().auth().is_signed_in()) {
    // The state is set ahead of game_start on both paths: 2 here, 1 after a load.
    GameManager::cloud_profile_loaded = 2;
    if (GameManager* gm = manager()) gm->game_start();
    log_error("Not Authorized");
    co_return Unit{};
  }
  auto read_call = CloudService_Manager::read_record(online(), this, kRecordKey);
  const auto read = co_await std::move(read_call);
  fill_loader(1.0f, 0.5f);
  using Kind = CloudService_Manager::RecordRead::Kind;
  // A stored record that cannot be read is never replaced by the default one.
  if (!read.ok() || read.value().kind == Kind::StoreError) {
    log_error("CloudService: the player record could not be read; the load stops and saves stay refused");
    co_return Unit{};
  }
  // Has to come before Save_Game_Cloud below, which refuses to save while this is false.
  record_loaded_ = true;
  if (read.value().kind == Kind::Found) {
    GameManager::set_player_record(read.value().record);
  } else {
    // A record already in memory is kept and merely given the signed-in id; a default one is made
    // only if there is none.
    if (!GameManager::Player_Info) GameManager::Player_Info = records::Player_Data{};
    GameManager::Player_Info->Player_ID = online().auth().player_id();
    // Not awaited, so the game starts without waiting for the store to answer.
    Save_Game_Cloud();
  }
  log_info("Player_Info loaded: " + GameManager::Player_Info->Player_ID);
  log_info("My_Info" + GameManager::Player_Info->Player_Name);
  GameManager::cloud_profile_loaded = 1;
  if (GameManager* gm = manager()) gm->game_start();
  co_return Unit{};
}

Task<Unit> CloudService::Save_Game_Cloud() {
  co_await services::owned_by(this);
  if (CloudService_Manager* m = newer()) {
    auto call = m->Save_Game_Cloud();
    co_await std::move(call);
    co_return Unit{};
  }
  // Before a load, the record in memory may be a mere default, and saving it would replace the
  // player's real progress.
  if (!record_loaded_ || !GameManager::Player_Info) {
    log_error("CloudService: the player record is not saved before it has been loaded");
    co_return Unit{};
  }
  if (!online().auth().is_signed_in()) {
    log_error("Save Also Not Authorized");
    // On platforms other than Android a new anonymous sign-in is started and not awaited; this
    // save ends here either way.
    if (services::Device::platform() != services::PlatformKind::Android) SignInAnonymouslyAsync();
    co_return Unit{};
  }
  std::map<std::string, Value> items;
  // The record becomes JSON before the wait, so changes made while the save is under way are not
  // part of it.
  items[kRecordKey] = json_record::to_json(*GameManager::Player_Info);
  auto save_call = online().store().force_save(std::move(items));
  const auto saved = co_await std::move(save_call);
  if (!saved.ok()) {
    log_error("CloudService: saving the player record failed: " + saved.error().describe());
    co_return saved.error();
  }
  log_info("Profile Saved" + GameManager::Player_Info->Player_Name);
  co_return Unit{};
}

// ---------------------------------------------------------------- sign-in

Task<Unit> CloudService::SignInAnonymouslyAsync() {
  co_await services::owned_by(this);
  auto& auth = online().auth();
  // A known id without a stored token goes on only with a live session.
  if (!auth.session_token_exists() && !auth.player_id().empty() && auth.is_signed_in()) {
    log_info("Already_have cloud id:" + auth.player_id());
    // The live session is reused without a new sign-in, and the record is loaded straight away.
    cloud_save();
    co_return Unit{};
  }
  auto r_call = auth.sign_in_anonymously();
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error("CloudService: anonymous sign-in failed: " + r.error().describe());
    co_return r.error();
  }
  log_info("Sign in anonymously succeeded!");
  log_info("PlayerID: " + auth.player_id());
  cloud_save();
  co_return Unit{};
}

// The code is taken by value, so it lives in the coroutine itself; a reference could dangle once
// the caller has gone on.
Task<Unit> CloudService::SignInWithGooglePlayGamesAsync(std::string authCode) {
  co_await services::owned_by(this);
  auto r_call = online().auth().sign_in_with_play_games(std::move(authCode));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error("CloudService: Play Games sign-in failed: " + r.error().describe());
    co_return r.error();
  }
  log_info("SignIn is successful.");
  // The session may now belong to a different player id, so the record is read again.
  cloud_save();
  co_return Unit{};
}

// Attaches Play Games to the player now signed in. If that account already belongs to another
// player, it signs in as that player instead; any other error is returned to the caller.
Task<Unit> CloudService::LinkWithGooglePlayGamesAsync(std::string authCode) {
  co_await services::owned_by(this);
  auto& auth = online().auth();
  auto r_call = auth.link_with_play_games(std::move(authCode));
  const auto r = co_await std::move(r_call);
  if (r.ok()) {
    log_info("Link is successful.");
    log_info("PlayerID: " + auth.player_id());
    cloud_save();
    co_return Unit{};
  }
  const auto& e = r.error();
  // Kind and code are both compared, because the code is a plain number.
  if (e.kind == services::ErrorKind::Authentication &&
      e.code == static_cast<int>(services::AuthCode::AccountAlreadyLinked)) {
    log_error("This user is already linked with another account. Log in instead.");
    log_info("PlayerID: " + auth.player_id());
    // Uses the member Token, since authCode was moved into the link call above and no longer holds
    // the code.
    SignInWithGooglePlayGamesAsync(Token);
    co_return Unit{};
  }
  log_error("CloudService: Play Games link failed: " + e.describe());
  co_return e;
}

// Signs nobody in: it checks whether the Play Games app is installed and, if not, has the manager
// open the store link.
void CloudService::Manual_LoginGooglePlayGames() {
  if (online().device().is_package_installed(GooglePlayGamesPackageName)) {
    log_info("Google Play Games is installed on this device.");
    return;
  }
  if (GameManager* gm = manager()) gm->link_open(play_games_store_link);
  log_info("Google Play Games is not installed on this device.");
}

// ----------------------------------------------------------- other players

Task<Unit> CloudService::GetOtherPlayerData(std::string) {
  co_await services::owned_by(this);
  // The id comes from this input field, not from the argument, which is unnamed and unused.
  // Without a field the id is empty text.
  auto* field = Other_Player_ID ? Other_Player_ID->get_component<InputField>() : nullptr;
  auto answer_call =
      CloudService_Manager::player_info_answer(online(), this, field ? field->text : std::string(), kRecordKey);
  const auto answer = co_await std::move(answer_call);
  if (!answer.ok()) co_return answer.error();
  // The answer is only tested for being JSON; nothing of it is stored or shown.
  if (parse_bounded<Value>(answer.value()).is_discarded())
    co_return services::ServiceError{services::ErrorKind::Failed, 0, "the answer is not JSON"};
  co_return Unit{};
}

Task<Unit> CloudService::get_clod_data() {
  co_await services::owned_by(this);
  std::set<std::string> keys;
  keys.insert("Name");
  auto r_call = online().store().load(std::move(keys));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error("CloudService: reading \"Name\" failed: " + r.error().describe());
    co_return r.error();
  }
  const auto it = r.value().find("Name");
  // A missing key reads as empty text, and a value that is not a string as its JSON form, so the
  // number 5 reads as "5".
  const std::string value = it == r.value().end() ? std::string()
                            : it->second.is_string() ? it->second.get<std::string>()
                                                     : it->second.dump();
  // Limited to 200 characters and stripped of line breaks, so a stored value takes one log line.
  log_info("Done: " + plain_text(value, 200));
  co_return Unit{};
}

// ------------------------------------------------------- the top-ten board

Task<services::ScorePage> CloudService::board_page() {
  co_await services::owned_by(this);
  // Asked without options, so the service decides the page size; callers cope with fewer and with
  // more entries than kBoardRows.
  auto page_call = online().leaderboards().get_scores(Leaderboard_ID);
  const auto page = co_await std::move(page_call);
  if (!page.ok()) {
    log_error("CloudService: reading " + Leaderboard_ID + " failed: " + page.error().describe());
    co_return page.error();
  }
  // Tested after the wait, because what counts is whether the board exists now. The error makes
  // both callers stop before they touch any rows.
  if (!board_rows()) {
    log_error("CloudService: no profile page board (Profile_Controller.Leaderboard_Container)");
    co_return services::ServiceError{services::ErrorKind::Failed, 0, "no board"};
  }
  co_return page.value();
}

GameObject* CloudService::board_rows() const {
  Profile_Controller* pc = profile();
  return pc ? pc->Leaderboard_Container.get() : nullptr;
}

// First pass over the board: shows or hides the rows and stores each shown player's id and raw
// record. The records are fetched one at a time, each waiting for the one before it.
Task<Unit> CloudService::GetLeaderboard() {
  co_await services::owned_by(this);
  auto page_call = board_page();
  const auto page = co_await std::move(page_call);
  if (!page.ok()) co_return page.error();
  log_info(services::to_json(page.value()).dump());
  const auto& entries = page.value().results;
  for (int n = 1; n <= kBoardRows; ++n) {
    // The board may go while the answers come.
    GameObject* board = board_rows();
    GameObject* row = board ? board->find_child("Rank" + std::to_string(n)) : nullptr;
    // With 7 entries, row 8 and those after it are hidden and no record is asked for.
    if (static_cast<int>(entries.size()) < n) {
      show(row, false);
      continue;
    }
    const std::string id = entries[static_cast<std::size_t>(n - 1)].player_id;
    Top10_Player_ID[static_cast<std::size_t>(n)] = id;
    show(row, true);
    auto answer_call = CloudService_Manager::player_info_answer(online(), this, id, kRecordKey);
    const auto answer = co_await std::move(answer_call);
    if (!answer.ok()) {
      log_error("CloudService: the record of board row " + std::to_string(n) + " did not come: " +
                answer.error().describe());
      // One failed record ends the pass: the rows after it are not fetched, and the height and the
      // drawing below are not reached.
      co_return answer.error();
    }
    // Kept as raw text; Leaderboard_create parses it and deals with text that is not a JSON
    // object.
    leaderboard_player_info[static_cast<std::size_t>(n)] = answer.value();
    log_info("Response......" + std::to_string(n) + "..." + plain_text(answer.value(), 2000) + "/n");
  }
  // Looked up once more, since the last wait may have outlived the board seen in the loop. The
  // height goes on the parent of the rows' container.
  GameObject* board = board_rows();
  GameObject* frame = board ? board->parent() : nullptr;
  if (auto* rt = frame ? frame->get_component<RectTransform>() : nullptr) rt->height = board_height(entries.size());
  Leaderboard_create();
  co_return Unit{};
}

// Second pass: draws name, points and avatar from the stored ids and records. The page is read
// again for the names that stand in when a record has none.
Task<Unit> CloudService::Leaderboard_create() {
  co_await services::owned_by(this);
  auto page_call = board_page();
  const auto page = co_await std::move(page_call);
  if (!page.ok()) co_return page.error();
  // Both are fetched after the last wait in this method, so the pointers can be used through the
  // whole loop.
  Profile_Controller* pc = profile();
  GameObject* board = board_rows();
  if (!pc || !board) co_return services::ServiceError{services::ErrorKind::Failed, 0, "no board"};
  const auto& entries = page.value().results;
  for (int n = 1; n <= kBoardRows; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // A row without a stored id is left as it is; showing and hiding rows belongs to
    // GetLeaderboard.
    if (Top10_Player_ID[i].empty()) continue;
    GameObject* row = board->find_child("Rank" + std::to_string(n));
    if (!row) continue;
    // A record that is not a JSON object reads as an empty one.
    Json rec;
    std::string error;
    if (!parse_json(leaderboard_player_info[i], rec, error) || !rec.is_object()) {
      log_warning("CloudService: the record of board row " + std::to_string(n) + " is not a JSON object");
      rec = Json::object();
    }
    // The name in the record comes first. If nothing is left of it after filtering, the
    // leaderboard's name for the same position is filtered and used, and with no such entry the
    // label is blank.
    std::string name = Profile_Controller::Name_filter(string_member(rec, "Player_Name"));
    if (name.empty()) {
      name = n <= static_cast<int>(entries.size()) ? Profile_Controller::Name_filter(entries[i - 1].player_name)
                                                   : std::string();
      log_info("Name..222...." + name);
    }
    set_plain_label(row->find_child("Name"), name);
    auto points = rec.find("Player_Points");
    set_plain_label(row->find_child("Points"), points != rec.end() && points->is_number() ? points->dump() : "0");
    int pic_num = 0;
    auto pic = rec.find("Player_Pic_Num");
    GameObject* avatar = nullptr;
    // The number may be stored as a number or as text, so 4 and "4" both lead to
    // "Avatars/Image4/Pic".
    if (pic != rec.end() && whole_number(*pic, pic_num) && pc->profile_mc)
      avatar = pc->profile_mc->find("Avatars/Image" + std::to_string(pic_num) + "/Pic");
    Image* from = avatar ? avatar->get_component<Image>() : nullptr;
    Image* to = row->find_child("Pic") ? row->find_child("Pic")->get_component<Image>() : nullptr;
    // With no matching avatar the row keeps the picture it had.
    if (from && to) to->sprite = from->sprite;
  }
  GameObject* canvas = GameManager::Main_Canvas;
  GameObject* button = canvas ? canvas->find("Home/Leaderboard_btn") : nullptr;
  if (!button) log_warning("CloudService: no \"Home/Leaderboard_btn\" on the main canvas");
  // Reached only after the rows are drawn; the error returns above leave the button as it was.
  show(button, true);
  co_return Unit{};
}

}  // namespace er
