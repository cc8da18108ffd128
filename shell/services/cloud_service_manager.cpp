/*
 * Signs the player in, loads the stored player record and level text, and later sends record
 * changes to the key-value store and scores to the leaderboards. Control starts in awake, which
 * runs startup; each sign-in route that succeeds ends in cloud_save, which fills GameManager's
 * static state, sets saved_key_loaded and schedules cloud_services_loaded to start the game. Until
 * that flag is set, Save_Game_Cloud and Result_Save_Game_Cloud refuse to write, so a record not
 * yet read is not replaced by defaults. Values passed to write wait in a queue per key, which pump
 * sends one at a time.
 */
#include "shell/services/cloud_service_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "level/hub/data_folder.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "platform/files/json_record.h"
#include "platform/files/levels_text.h"
#include "platform/services/auth.h"
#include "platform/services/cloud_functions.h"
#include "platform/services/device.h"
#include "platform/services/leaderboards.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"
#include "shell/manager/unicode_text.h"

// Every awaited call is made in a statement of its own before the wait:
// temporaries inside a co_await expression are not kept safely across the
// wait by this compiler.

namespace er {

using services::ErrorKind;
using services::ServiceError;
using services::Task;
using services::Unit;
using services::Value;

// Static, so it is shared by all instances and survives a scene change until
// set_program_start_values clears it. A Play Games sign-in sets it to "Google", and so does a link
// made with the stored Token; the link overload that takes a code leaves it alone.
std::string CloudService_Manager::LoginMethod;

namespace {

// Counted in decoded characters, not bytes, so cutting a text to this length cannot split a UTF-8
// sequence.
constexpr std::size_t kMaxShownChars = 200;
// Holds the whole player record as one JSON value; the same name is sent to the cloud function
// when another player's record is asked for.
const char* const kRecordKey = "Player_Info";
const char* const kLevelsKey = "Levels_Data";
// The board the results page adds to and the leaderboard page lists.
const char* const kScoreBoard = "Player_Score";

// Sorts store errors into refusals and the rest. A refusal becomes Rejected in pump and is often
// passed on as a normal return, while any other kind counts as a failure, the one outcome
// Save_Game_Cloud retries.
bool store_refusal(ErrorKind k) { return k == ErrorKind::Validation || k == ErrorKind::RateLimited || k == ErrorKind::Store; }

// Plain text of at most kMaxShownChars characters, control characters as spaces.
std::string plain_capped(const std::string& text) {
  // Control characters become spaces below so that a stored newline cannot split a log line or a
  // label.
  std::u32string s = shell::utf8_decode(text);
  if (s.size() > kMaxShownChars) s.resize(kMaxShownChars);
  for (char32_t& c : s)
    if (c < 0x20 || c == 0x7f) c = U' ';
  return shell::utf8_encode(s);
}

// For text that comes from a service: rich text is switched off so that any markup in it is shown
// as typed. set_label leaves that setting as it is.
void set_plain_text(GameObject* label, const std::string& text) {
  auto* t = label ? label->get_component<Text>() : nullptr;
  if (!t) return;
  t->rich_text = false;
  t->text = plain_capped(text);
}

// A null label, or one without a Text, is skipped, so callers can pass the result of find straight
// in.
void set_label(GameObject* label, const std::string& text) {
  if (auto* t = label ? label->get_component<Text>() : nullptr) t->text = text;
}

// Strings come back without quotes and other values as compact JSON, so a stored 7 and a stored
// "7" both give 7 and the type is lost. Invalid UTF-8 is replaced during the dump, which would
// otherwise throw.
std::string value_text(const Value& v) { return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, Value::error_handler_t::replace); }

// A one-key set (braced lists in a coroutine's wait trip the compiler).
std::set<std::string> one_key(const std::string& key) {
  std::set<std::string> s;
  s.insert(key);
  return s;
}

// Uses kind Failed, which store_refusal does not match, so these errors are never treated as a
// refusal by the store.
ServiceError failure(std::string message) { return {ErrorKind::Failed, 0, std::move(message)}; }

}  // namespace

void CloudService_Manager::set_program_start_values() { LoginMethod.clear(); }

// Operations are registered under string names. cloud_save passes two of the same strings,
// "cloud_services_loaded" and "Update_Basic_Leaderboard", to invoke, so a rename has to be made in
// both places.
void CloudService_Manager::describe(Describe<CloudService_Manager>& d) {
  d.field("Other_Player_ID", &CloudService_Manager::Other_Player_ID)
      .op("cloud_logins", &CloudService_Manager::cloud_logins)
      .op("link_logins", &CloudService_Manager::link_logins)
      .op("cloud_to_google_link_fun", &CloudService_Manager::cloud_to_google_link_fun)
      .op("login_completed", &CloudService_Manager::login_completed)
      .op("login_failed", &CloudService_Manager::login_failed)
      .op("LoginGooglePlayGames", &CloudService_Manager::LoginGooglePlayGames)
      .op("cloud_save", &CloudService_Manager::op_cloud_save)
      .op("cloud_services_loaded", &CloudService_Manager::cloud_services_loaded)
      .op("Save_Game_Cloud", &CloudService_Manager::op_save_game_cloud)
      .op("get_clod_data", &CloudService_Manager::op_get_clod_data)
      .op("Add_Player_Score", &CloudService_Manager::Add_Player_Score)
      .op("New_Player_Entry", &CloudService_Manager::New_Player_Entry)
      .op("Update_Basic_Leaderboard", &CloudService_Manager::Update_Basic_Leaderboard)
      .op("Update_Login_Leaderboard", &CloudService_Manager::Update_Login_Leaderboard)
      .op("Total_play_fun", &CloudService_Manager::Total_play_fun)
      .op("DC_FreePlay_fun", &CloudService_Manager::DC_FreePlay_fun)
      .op("Ad_Leaderboard_fun", &CloudService_Manager::Ad_Leaderboard_fun)
      .op("Spin_Leaderboard_fun", &CloudService_Manager::Spin_Leaderboard_fun)
      .op("GetScoresWithMetadata", &CloudService_Manager::GetScoresWithMetadata)
      .op("SetPlayerNameAsync", &CloudService_Manager::op_set_player_name)
      .op("GetOtherPlayerData", &CloudService_Manager::op_other_player_data);
}

// The op_ wrappers drop the returned task, so whoever triggers the operation sees no result; only
// what the coroutine logs or shows remains.
void CloudService_Manager::op_save_game_cloud() { Save_Game_Cloud(); }
void CloudService_Manager::op_cloud_save() { cloud_save(); }
void CloudService_Manager::op_set_player_name(const std::string& name) { SetPlayerNameAsync(name); }
void CloudService_Manager::op_other_player_data(const std::string& id) { GetOtherPlayerData(id); }

services::Online& CloudService_Manager::online() const { return world().service<services::Online>(); }
GameManager* CloudService_Manager::manager() const { return GameManager::of(game_object()); }

void CloudService_Manager::awake() {
  // Lowered before startup begins, so a save requested while the load is still under way is
  // refused.
  saved_key_loaded = false;
  startup();
}

// ------------------------------------------------------------------ loader

void CloudService_Manager::loader_step(int a, int b) {
  GameManager* gm = manager();
  GameObject* loader = gm ? gm->Loader : nullptr;
  if (!loader) return;
  // The label and the bar draw separate random numbers from the same step, so they need not show
  // the same value.
  set_label(loader->find("Load_txt"), std::to_string(GameManager::random_range(a, b - 1)) + "%");
  GameObject* bar = loader->find("loading_bar");
  if (auto* img = bar ? bar->get_component<Image>() : nullptr) {
    constexpr int kSteps = 1000;
    // Picks a point between a and b in thousandths of the step. With a = 40, b = 50 and a draw of
    // 250 it is 40 + 10 * 250 / 1000 = 42.5, which gives a fill of 0.425.
    const float at = static_cast<float>(a) + static_cast<float>(b - a) * static_cast<float>(GameManager::random_range(0, kSteps)) / kSteps;
    img->fill_amount = at / 100.0f;
  }
}

void CloudService_Manager::connection_message() {
  if (GameManager* gm = manager()) gm->internet_connection_error();
}

// Only Authentication and Request errors reach the player, each with its own prefix; other kinds
// are just logged. If the device is offline, the connection message replaces the error text, since
// the lost connection is the likelier cause.
void CloudService_Manager::report_sign_in_failure(const ServiceError& e, const char* auth_prefix,
                                                  const char* request_prefix) {
  if (e.kind != ErrorKind::Authentication && e.kind != ErrorKind::Request) {
    log_error("Sign-in failed: " + e.describe());
  } else if (online().device().reachable()) {
    set_user_error((e.kind == ErrorKind::Authentication ? auth_prefix : request_prefix) + e.message);
  } else {
    connection_message();
  }
}

void CloudService_Manager::set_user_error(const std::string& text) {
  if (GameManager* gm = manager()) set_plain_text(gm->user_error_info, text);
}

std::string CloudService_Manager::issue_message(int n, bool flag) {
  return "App Loading Issue..Please Restart Game." + std::to_string(n) + "." + (flag ? "True" : "False");
}

void CloudService_Manager::show_issue(int n, bool flag) {
  GameManager* gm = manager();
  GameObject* panel = gm && gm->Canvas ? gm->Canvas->find("Issue_Report") : nullptr;
  // Without the panel the same text goes to the log, so the issue number is not lost.
  if (!panel) {
    log_error("Issue_Report panel missing: " + issue_message(n, flag));
    return;
  }
  show(panel, true);
  set_label(panel->find("Message"), issue_message(n, flag));
}

// ---------------------------------------------------------------- sign-in

Task<Unit> CloudService_Manager::startup() {
  // Each coroutine in this component opens by naming its owner, before the first service call it
  // waits for.
  co_await services::owned_by(this);
  loader_step(1, 5);
  auto r_call = online().initialize();
  const auto r = co_await std::move(r_call);
  // A failed initialisation ends the chain here: no sign-in is tried, saved_key_loaded stays false
  // and the game start is not scheduled.
  if (!r.ok()) {
    log_error("Unhandled error: " + r.error().describe());
    co_return r.error();
  }
  login_init_fun();
  co_return Unit{};
}

// Android tries Play Games first and falls back to an anonymous sign-in; other platforms sign in
// anonymously at once.
void CloudService_Manager::login_init_fun() {
  if (services::Device::platform() == services::PlatformKind::Android)
    HandleGoogleLogin();
  else
    cloud_logins();
  loader_step(5, 10);
}

// With a Token already held, linking is tried straight away; otherwise a new server code is
// fetched first. Offline, only the connection message appears and no fallback sign-in is started.
void CloudService_Manager::HandleGoogleLogin() {
  if (!online().device().reachable()) return connection_message();
  if (!Token.empty()) {
    LinkWithGooglePlayGamesAsync();
    return;
  }
  play_games_sign_in();
}

// Needs two answers in turn, a successful authentication and then a non-empty server code. If
// either is missing, the player goes on anonymously through HandleSignInFailure.
Task<Unit> CloudService_Manager::play_games_sign_in() {
  co_await services::owned_by(this);
  auto& pg = online().play_games();
  auto status_call = pg.authenticate();
  const auto status = co_await std::move(status_call);
  if (!status.ok() || status.value() != services::PlayGamesStatus::Success) {
    HandleSignInFailure();
    co_return Unit{};
  }
  auto code_call = pg.request_server_side_access(true);
  const auto code = co_await std::move(code_call);
  if (!code.ok() || code.value().empty()) {
    HandleSignInFailure();
    co_return Unit{};
  }
  // Kept in the member because the overloads without an argument read the code from there.
  Token = code.value();
  SignInWithGooglePlayGamesAsync();
  co_return Unit{};
}

// The common fallback of the Play Games route. It also runs when the auth service turns the code
// down, so Error holds this one text whichever step failed.
void CloudService_Manager::HandleSignInFailure() {
  Error = "Failed to retrieve Google play games authorization code";
  cloud_logins();
}

void CloudService_Manager::cloud_logins() {
  log_info("Call SignInAnonymouslyAsync");
  SignInAnonymouslyAsync();
  loader_step(10, 20);
}

// With a live session no sign-in request is made and control goes straight to cloud_save, so
// calling this again while signed in simply reloads the stored data.
Task<Unit> CloudService_Manager::SignInAnonymouslyAsync() {
  co_await services::owned_by(this);
  auto& auth = online().auth();
  if (!online().device().reachable()) {
    connection_message();
    co_return Unit{};
  }
  // A known id without a stored token goes on only with a live session.
  if (!auth.session_token_exists() && !auth.player_id().empty() && auth.is_signed_in()) {
    log_info("Already_have cloud id:" + auth.player_id());
    cloud_save();
    co_return Unit{};
  }
  if (!online().device().reachable()) {
    connection_message();
    co_return Unit{};
  }
  if (!auth.is_signed_in()) {
    auto r_call = auth.sign_in_anonymously();
    const auto r = co_await std::move(r_call);
    if (!r.ok()) {
      // Empty prefixes: the service's message is shown to the player without a lead-in.
      report_sign_in_failure(r.error(), "", "");
      co_return Unit{};
    }
  }
  log_info("Sign in anonymously succeeded!");
  loader_step(20, 30);
  log_info("PlayerID: " + auth.player_id());
  cloud_save();
  co_return Unit{};
}

// The automatic variant: it uses the stored Token and drops quietly to an anonymous sign-in on
// failure. The overload taking a code reports the failure to the player instead and does not fall
// back.
Task<Unit> CloudService_Manager::SignInWithGooglePlayGamesAsync() {
  co_await services::owned_by(this);
  auto r_call = online().auth().sign_in_with_play_games(Token);
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    HandleSignInFailure();
    co_return Unit{};
  }
  LoginMethod = "Google";
  login_completed("Google");
  co_return Unit{};
}

// The code is taken by value so that the coroutine owns it across its waits; a reference to the
// caller's string could dangle by then.
Task<Unit> CloudService_Manager::SignInWithGooglePlayGamesAsync(std::string authCode) {
  co_await services::owned_by(this);
  if (!online().device().reachable()) {
    connection_message();
    co_return Unit{};
  }
  auto r_call = online().auth().sign_in_with_play_games(std::move(authCode));
  const auto r = co_await std::move(r_call);
  if (r.ok()) {
    log_info("SignIn is successful.");
    LoginMethod = "Google";
    login_completed("Google");
    co_return Unit{};
  }
  report_sign_in_failure(r.error(), "Login Failed1 - ", "Login Failed2 - ");
  co_return Unit{};
}

// First link in a chain of fallbacks: if linking fails for any reason, the same Token is used to
// sign in, and if that fails too, HandleSignInFailure signs in anonymously.
Task<Unit> CloudService_Manager::LinkWithGooglePlayGamesAsync() {
  co_await services::owned_by(this);
  auto r_call = online().auth().link_with_play_games(Token);
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    SignInWithGooglePlayGamesAsync();
    co_return Unit{};
  }
  LoginMethod = "Google";
  cloud_save();
  co_return Unit{};
}

// Unlike the overload without an argument, this one turns to signing in only when the account is
// already linked elsewhere. Other errors are logged and the current session stays as it is.
Task<Unit> CloudService_Manager::LinkWithGooglePlayGamesAsync(std::string authCode) {
  co_await services::owned_by(this);
  if (!online().device().reachable()) {
    connection_message();
    co_return Unit{};
  }
  auto r_call = online().auth().link_with_play_games(std::move(authCode));
  const auto r = co_await std::move(r_call);
  if (r.ok()) {
    log_info("Link is successful.");
    log_info("PlayerID: " + online().auth().player_id());
    cloud_save();
  } else if (r.error().kind == ErrorKind::Authentication &&
             r.error().code == static_cast<int>(services::AuthCode::AccountAlreadyLinked)) {
    log_error("This user is already linked with another account. Log in instead.");
    log_info("PlayerID: " + online().auth().player_id());
    // Signs in with the member Token, because authCode was moved into the link call and can no
    // longer be used.
    link_logins();
  } else {
    log_error("Link failed: " + r.error().describe());
  }
  co_return Unit{};
}

// The argument is ignored; whatever the login method, a finished login leads to loading the stored
// data.
void CloudService_Manager::login_completed(const std::string&) { cloud_save(); }

void CloudService_Manager::login_failed(const std::string&) { set_user_error("Sorry Login Failed"); }

void CloudService_Manager::link_logins() {
  if (online().device().reachable())
    SignInWithGooglePlayGamesAsync(Token);
  else
    connection_message();
}

void CloudService_Manager::cloud_to_google_link_fun() { LinkWithGooglePlayGamesAsync(Token); }

// Returns an empty string on other platforms, so callers must treat empty as no id.
std::string CloudService_Manager::GetAndroidDeviceId() {
  if (services::Device::platform() != services::PlatformKind::Android) return {};
  return online().device().android_id();
}

bool CloudService_Manager::IsPackageInstalled(const std::string& packageName) {
  return online().device().is_package_installed(packageName);
}

// ----------------------------------------------------------- store writes

Task<CloudService_Manager::WriteOutcome> CloudService_Manager::write(std::string key, std::function<Value()> value,
                                                                      std::string saved_text) {
  // Only the newest unsent value of a key is kept. If A is being sent when B and then C arrive, C
  // replaces B, B is never sent, and the callers of B and C both get the outcome of C's write.
  KeyWrites& w = writes_[key];
  services::TaskSource<WriteOutcome> source;
  w.next = std::move(value);
  w.next_text = std::move(saved_text);
  w.queued = true;
  w.waiting.push_back(source);
  // A running pump picks up the queued value by itself; starting a second one would put two writes
  // of the same key in flight, and the older could land last.
  if (!w.busy) pump(key);
  return source.task();
}

Task<Unit> CloudService_Manager::pump(std::string key) {
  co_await services::owned_by(this);
  // This reference is held across the wait below, so entries of writes_ must not be erased or
  // moved while a pump is busy.
  KeyWrites& w = writes_[key];
  w.busy = true;
  while (w.queued) {
    // Cleared before the wait, so that a write arriving during the send sets it again and causes
    // another round.
    w.queued = false;
    // These callers belong to the value about to be sent. Those who arrive during the wait collect
    // in the emptied list and are answered by the next round.
    auto callers = std::move(w.waiting);
    w.waiting.clear();
    const std::string text = w.next_text;
    std::map<std::string, Value> items;
    // The value function runs only now, so a save that builds its value from live state sends that
    // state as it is at this moment, not as it was when requested.
    items[key] = w.next();
    auto r_call = online().store().force_save(std::move(items));
    const auto r = co_await std::move(r_call);
    WriteOutcome outcome = WriteOutcome::Written;
    if (r.ok()) {
      log_info("Successfully saved " + key + ":" + text);
    } else {
      outcome = store_refusal(r.error().kind) ? WriteOutcome::Rejected : WriteOutcome::Failed;
      log_error("Saving " + key + " failed: " + r.error().describe());
    }
    // A caller that resumes here may write the same key again. busy is still true, so that value
    // is queued and the loop condition picks it up.
    for (const auto& c : callers) c.complete(outcome);
  }
  w.busy = false;
  co_return Unit{};
}

// Tries a 32-bit integer, then a finite float, then keeps the text; the whole text must match.
// "12" becomes the number 12, "1.5" becomes 1.5, "3000000000" is too large for the integer and
// becomes a float, while "12a", "nan" and the empty text stay strings.
Value CloudService_Manager::single_value(const std::string& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  std::int32_t i = 0;
  if (auto [p, ec] = std::from_chars(b, e, i); ec == std::errc() && p == e && !text.empty()) return i;
  float f = 0;
  if (auto [p, ec] = std::from_chars(b, e, f); ec == std::errc() && p == e && !text.empty() && std::isfinite(f))
    return f;
  return text;
}

// Stores a snapshot: the JSON is built now and copied into the function, unlike
// save_player_record, which reads the record when it is sent. A Rejected write still returns
// success here; only Failed becomes an error.
Task<Unit> CloudService_Manager::ForceSaveObjectData(std::string key, records::Player_Data value) {
  co_await services::owned_by(this);
  Value v = json_record::to_json(value);
  auto outcome_call = write(key, [v] { return v; }, "Player_Data");
  const auto outcome = co_await std::move(outcome_call);
  if (outcome.value() == WriteOutcome::Failed) co_return failure("saving " + key + " failed");
  co_return Unit{};
}

// The text may change type through single_value, so "0" is stored as the number 0. As in
// ForceSaveObjectData, a refusal by the store is not returned as an error.
Task<Unit> CloudService_Manager::ForceSaveSingleData(std::string key, std::string value) {
  co_await services::owned_by(this);
  Value v = single_value(value);
  auto outcome_call = write(key, [v] { return v; }, plain_capped(value));
  const auto outcome = co_await std::move(outcome_call);
  if (outcome.value() == WriteOutcome::Failed) co_return failure("saving " + key + " failed");
  co_return Unit{};
}

// Stores the text as a string whatever it looks like, so "5" stays "5" where ForceSaveSingleData
// would store a number. It is also stricter: both Rejected and Failed come back as an error.
Task<Unit> CloudService_Manager::Save_Single_Data(std::string key, std::string value) {
  co_await services::owned_by(this);
  Value v = value;
  auto outcome_call = write(key, [v] { return v; }, plain_capped(value));
  const auto outcome = co_await std::move(outcome_call);
  if (outcome.value() != WriteOutcome::Written) co_return ServiceError{ErrorKind::Store, 0, "saving " + key + " failed"};
  co_return Unit{};
}

void CloudService_Manager::Save_One_Data(const std::string& key, const std::string& value) { Save_Single_Data(key, value); }

// Stored as a JSON number, the form LoadValueByKeyAsync accepts when it reads the key back.
void CloudService_Manager::Save_One_Int_Data(const std::string& key, int value) {
  Value v = value;
  write(key, [v] { return v; }, std::to_string(value));
}

// Goes straight to the store and not through the queue of write, so it does not wait for a write
// of the same key. A refusal is logged and returned as success; other errors are passed on.
Task<Unit> CloudService_Manager::ForceDeleteSpecificData(std::string key) {
  co_await services::owned_by(this);
  auto r_call = online().store().force_delete(key);
  const auto r = co_await std::move(r_call);
  if (r.ok()) {
    log_info("Successfully deleted " + key);
  } else {
    log_error("Deleting " + key + " failed: " + r.error().describe());
    if (!store_refusal(r.error().kind)) co_return r.error();
  }
  co_return Unit{};
}

// ------------------------------------------------------------ store reads

Task<CloudService_Manager::RecordRead> CloudService_Manager::RetrieveSpecificData(std::string key) {
  return read_record(online(), this, std::move(key));
}

Task<CloudService_Manager::RecordRead> CloudService_Manager::read_record(services::Online& online,
                                                                         const Component* owner, std::string key) {
  co_await services::owned_by(owner);
  auto r_call = online.store().load(one_key(key));
  const auto r = co_await std::move(r_call);
  // Left at its default kind, this result means that the key is absent.
  RecordRead out;
  if (!r.ok()) {
    log_error("Reading " + key + " failed: " + r.error().describe());
    if (!store_refusal(r.error().kind)) co_return r.error();
    // A refusal by the store is a normal result with its own kind, while other errors end the task
    // with an error. cloud_save relies on this to check the key list before it decides that the
    // player is new.
    out.kind = RecordRead::Kind::StoreError;
    co_return out;
  }
  const auto it = r.value().find(key);
  if (it == r.value().end()) {
    log_info("There is no such key as " + key + "!");
    co_return out;
  }
  Value v = it->second;
  // The record may be stored as an object or as a string of JSON. A string that cannot be parsed
  // does not yield an object, so the check below turns it into a failure and not into an absent
  // record.
  if (v.is_string()) v = parse_bounded<Value>(v.get_ref<const std::string&>());
  std::string error;
  if (!v.is_object() || !json_record::read(v, out.record, error))
    co_return failure("the stored " + key + " is not a player record" + (error.empty() ? std::string() : ": " + error));
  out.kind = RecordRead::Kind::Found;
  co_return out;
}

Task<Unit> CloudService_Manager::RetrieveEverything() {
  co_await services::owned_by(this);
  auto r_call = online().store().load_all();
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error("Reading the store failed: " + r.error().describe());
    if (!store_refusal(r.error().kind)) co_return r.error();
    co_return Unit{};
  }
  log_info("Elements loaded!");
  for (const auto& [k, v] : r.value()) log_info("Key: " + k + ", Value: " + plain_capped(value_text(v)));
  co_return Unit{};
}

Task<std::string> CloudService_Manager::Load_Single_Data(std::string key) {
  co_await services::owned_by(this);
  auto r_call = online().store().load(one_key(key));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) co_return r.error();
  // Built only for the log line; the returned value is taken from the result itself.
  Value shown = Value::object();
  for (const auto& [k, v] : r.value()) shown[k] = v;
  log_info(key + "..." + plain_capped(shown.dump(-1, ' ', false, Value::error_handler_t::replace)));
  const auto it = r.value().find(key);
  if (it != r.value().end()) co_return value_text(it->second);
  // A missing key is created with an empty text, so the next load finds it. The caller gets an
  // empty string either way and cannot tell a new key from one stored empty.
  auto saved_call = Save_Single_Data(key, "");
  const auto saved = co_await std::move(saved_call);
  if (!saved.ok()) co_return saved.error();
  co_return std::string();
}

Task<int> CloudService_Manager::LoadValueByKeyAsync(std::string key) {
  co_await services::owned_by(this);
  auto r_call = online().store().load(one_key(key));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) co_return r.error();
  const auto it = r.value().find(key);
  if (it == r.value().end()) {
    // Seeds the key without waiting. single_value turns "0" into a number, so a later read passes
    // the integer check below.
    ForceSaveSingleData(key, "0");
    log_error("key" + key + "Not Found");
    co_return 0;
  }
  const Value& v = it->second;
  // Only whole numbers that fit 32 bits are returned. A stored 1.5, "7" or 3000000000 yields 0
  // with a log entry, and the stored value is left as it is.
  if (v.is_number_integer() && json_record::is_int32(v)) co_return v.get<int>();
  log_error("key" + key + "value Error");
  co_return 0;
}

// Changes one field of the record held in the store, not of GameManager::Player_Info, which stays
// untouched. The whole record is read, altered as JSON and written back, and nothing is written if
// no readable record is found.
Task<Unit> CloudService_Manager::Save_Game_Cloud_One(std::string fieldName, std::string newValue) {
  co_await services::owned_by(this);
  auto read_call = RetrieveSpecificData(kRecordKey);
  const auto read = co_await std::move(read_call);
  if (!read.ok()) co_return read.error();
  if (read.value().kind != RecordRead::Kind::Found) {
    log_error("Save_Game_Cloud_One: no stored " + std::string(kRecordKey) + " to change");
    co_return Unit{};
  }
  // As JSON the record can be searched by a field name given as text.
  Value record = json_record::to_json(read.value().record);
  const auto member = record.find(fieldName);
  // The record's texts and whole numbers are writable; its lists are not.
  if (member == record.end() || !(member->is_string() || member->is_number_integer())) {
    log_error("Property " + plain_capped(fieldName) + " not found or not writable.");
    co_return Unit{};
  }
  if (member->is_string()) {
    *member = newValue;
  } else {
    // The whole text must be a 32-bit integer: "12" is accepted, while "12.5", "+3", "3000000000"
    // and the empty text are logged and leave the record unchanged.
    std::int32_t n = 0;
    const char* end = newValue.data() + newValue.size();
    const auto [at, ec] = std::from_chars(newValue.data(), end, n);
    if (ec != std::errc{} || at != end || newValue.empty()) {
      log_error("Save_Game_Cloud_One: " + plain_capped(newValue) + " is not a whole number for " + fieldName);
      co_return Unit{};
    }
    *member = n;
  }
  records::Player_Data changed;
  std::string error;
  // Reading the altered JSON back into a record applies the record's own checks before anything is
  // sent.
  if (!json_record::read(record, changed, error)) co_return failure("Save_Game_Cloud_One: " + error);
  auto saved_call = ForceSaveObjectData(kRecordKey, std::move(changed));
  const auto saved = co_await std::move(saved_call);
  if (!saved.ok()) co_return saved.error();
  co_return Unit{};
}

// Reads the separate key "Name", not the Player_Name field of the record, and only logs it. An
// absent key is an error here.
Task<Unit> CloudService_Manager::get_clod_data() {
  co_await services::owned_by(this);
  auto r_call = online().store().load(one_key("Name"));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error("get_clod_data: " + r.error().describe());
    co_return r.error();
  }
  const auto it = r.value().find("Name");
  if (it == r.value().end()) {
    log_error("get_clod_data: there is no stored Name");
    co_return failure("no stored Name");
  }
  log_info("Done: " + plain_capped(value_text(it->second)));
  co_return Unit{};
}

void CloudService_Manager::op_get_clod_data() { get_clod_data(); }

// ----------------------------------------------------------- the load

Task<Unit> CloudService_Manager::cloud_save() {
  co_await services::owned_by(this);
  auto& auth = online().auth();
  auto& store = online().store();
  GameManager* gm = manager();
  loader_step(30, 40);
  // Every load lowers the flag first, also when the data was loaded before, so record saves are
  // refused until this run reaches its end.
  saved_key_loaded = false;
  if (!auth.is_signed_in()) {
    log_error("Not Authorized");
    log_info("New PlayerID: " + auth.player_id());
    if (gm) set_label(gm->Loader_Alert, "Not Authorized Reopen App");
    show_issue(1, saved_key_loaded);
    co_return Unit{};
  }
  log_info("trace..........1");
  loader_step(40, 50);
  log_info("trace..........2");

  auto read_call = RetrieveSpecificData(kRecordKey);
  const auto read = co_await std::move(read_call);
  // Leaves before anything is written. The flag stays false, so later saves cannot put a default
  // record over one that exists but could not be fetched.
  if (!read.ok()) {
    log_error("Loading the player record stopped: " + read.error().describe());
    co_return read.error();
  }
  auto listed_call = store.list_keys();
  auto listed = co_await std::move(listed_call);
  if (!listed.ok()) {
    log_error("Listing the stored keys failed: " + listed.error().describe());
    co_return listed.error();
  }
  keys = listed.value();
  log_info("trace..........3");
  // Reads the member keys on each call, so after the second listing below it answers from the
  // newer list.
  const auto has_key = [this](const std::string& k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };

  if (read.value().kind == RecordRead::Kind::Found) {
    log_info("trace..........4");
    records::Player_Data record = read.value().record;
    // A stored record without an id takes the id of the signed-in player, in memory only; the
    // store gets it with the next save.
    if (record.Player_ID.empty()) record.Player_ID = auth.player_id();
    if (record.Player_Name.empty()) log_info("Name not Set");
    GameManager::set_player_record(std::move(record));
  } else {
    // Not Found covers both an absent key and a refusal by the store. Listing the keys again,
    // after the read, tells them apart: a new record may be written only if the key is missing
    // from this fresh list.
    auto relisted = store.list_keys();
    listed = co_await relisted;
    if (!listed.ok()) {
      log_error("Listing the stored keys failed: " + listed.error().describe());
      co_return listed.error();
    }
    keys = listed.value();
    if (has_key(kRecordKey)) {
      // The stored record could not be read: keep it, and stop here.
      log_error("The stored player record could not be read; nothing is written");
      show_issue(1, saved_key_loaded);
      co_return Unit{};
    }
    // Stores the record already in memory if there is one, otherwise a default one. The wait
    // matters: a failure stops the load before the player is counted as new.
    auto saved_call = ForceSaveObjectData(kRecordKey, GameManager::Player_Info.value_or(records::Player_Data{}));
    const auto saved = co_await std::move(saved_call);
    if (!saved.ok()) {
      log_error("Saving the new player record failed: " + saved.error().describe());
      co_return saved.error();
    }
    New_Player_Entry();
  }
  // The name the leaderboards carry, shown while the player has typed none.
  GameManager::my_cloud_name = auth.player_name();
  // The points and rank the menus show from their first frame.
  auto standing_call = read_standing();
  // The result is not checked, so an unreachable leaderboard leaves the points and rank as they
  // are and does not hold up the load.
  co_await std::move(standing_call);
  loader_step(50, 60);

  if (has_key(kLevelsKey)) {
    auto levels_call = store.load(one_key(kLevelsKey));
    const auto levels = co_await std::move(levels_call);
    if (!levels.ok()) {
      log_error("Loading " + std::string(kLevelsKey) + " failed: " + levels.error().describe());
      co_return levels.error();
    }
    const auto it = levels.value().find(kLevelsKey);
    // Strings are passed on without quotes, as the level parser needs the bare text.
    if (it != levels.value().end()) take_cloud_levels_text(value_text(it->second));
  } else {
    // Creates the key for a new player without waiting for the write; the load goes on with
    // whatever level progress is held locally.
    ForceSaveSingleData(kLevelsKey, "");
  }
  loader_step(70, 80);
  log_info("trace..........11");
  loader_step(80, 85);
  // Set only after the record and the level text have been dealt with, and before the call that
  // starts the game is scheduled, so saves made by the running game are let through.
  saved_key_loaded = true;
  log_info("Save_Game_Cloud Loaded");
  invoke("cloud_services_loaded", 0.5f);
  invoke("Update_Basic_Leaderboard", 5.0f);
  log_info("trace..........12");
  co_return Unit{};
}

void CloudService_Manager::take_cloud_levels_text(const std::string& text) {
  std::string error;
  // Texts of up to 10 bytes are taken without parsing, which lets through the empty text that
  // cloud_save stores for a new player. Longer texts must parse before they replace the shared
  // string.
  if (text.size() <= 10 || parse_levels_data(text, error)) {
    GameManager::global_server_json_str = text;
    return;
  }
  // Good local progress is never given up for a cloud text that cannot be read.
  std::string write_error;
  // The unreadable text is put in a file of its own before it is passed over, so a later upload of
  // local progress does not destroy the only copy. If that fails too, it is logged and the local
  // progress is still used.
  if (!keep_levels_text_aside(persistent_data_folder(), text, write_error))
    log_error("Cannot keep the unreadable " + std::string(kLevelsKey) + ": " + write_error);
  log_error("The cloud " + std::string(kLevelsKey) + " cannot be read (" + error + "); it is kept in " +
            kLevelsDamagedFileName + " and the progress in the app save file is used");
}

void CloudService_Manager::cloud_services_loaded() {
  // Set before game_start, so code run from there already sees the profile as loaded.
  GameManager::cloud_profile_loaded = 1;
  if (GameManager* gm = manager()) gm->game_start();
}

// ----------------------------------------------------- player-record saves

Task<CloudService_Manager::WriteOutcome> CloudService_Manager::save_player_record() {
  // The function reads Player_Info at the moment of sending, so several saves requested during one
  // write merge into a single write of the latest record. Without a record a default one is sent.
  return write(kRecordKey, [] { return json_record::to_json(GameManager::Player_Info.value_or(records::Player_Data{})); },
               "Player_Data");
}

Task<Unit> CloudService_Manager::Save_Game_Cloud() {
  co_await services::owned_by(this);
  log_info("Save_Game_Cloud Calngggggg");
  if (!online().auth().is_signed_in()) {
    log_error("Save Not Authorized Playerinfo Saved");
    log_error("Save Not Authorized");
    show_issue(2, saved_key_loaded);
    co_return Unit{};
  }
  log_info(std::string("Save Authorized Playerinfo Saved...") + (saved_key_loaded ? "True" : "False"));
  // Signed in but not loaded: the record in memory may still be a default, and saving it would
  // overwrite the stored one.
  if (!saved_key_loaded) {
    show_issue(3, false);
    co_return Unit{};
  }
  auto outcome_call = save_player_record();
  const auto outcome = co_await std::move(outcome_call);
  // A refusal also ends up here and resets the counter, so data the store has turned down is not
  // sent again.
  if (outcome.value() != WriteOutcome::Failed) {
    log_info("Playerinfo Save Calling");
    retry_save_cnt = 0;
  } else if (++retry_save_cnt <= kMaxSaveRetries) {
    // With a limit of n, one save makes at most n + 1 attempts: the first and n retries. The
    // counter is a member that only a save which does not fail resets, so once the limit is
    // passed, further failing saves get no retries until one gets through.
    Save_Game_Cloud();
  }
  co_return Unit{};
}

// Has the same guards as Save_Game_Cloud but makes a single attempt and tells the caller how it
// went. Only Written gives true; a refusal counts as false here.
Task<bool> CloudService_Manager::Result_Save_Game_Cloud() {
  co_await services::owned_by(this);
  if (!online().auth().is_signed_in()) {
    log_error("Save Not Authorized");
    show_issue(2, saved_key_loaded);
    co_return false;
  }
  log_info(std::string("Save Authorized Playerinfo Saved...") + (saved_key_loaded ? "True" : "False"));
  if (!saved_key_loaded) {
    show_issue(3, false);
    co_return false;
  }
  auto outcome_call = save_player_record();
  const auto outcome = co_await std::move(outcome_call);
  co_return outcome.value() == WriteOutcome::Written;
}

// ------------------------------------------------------------ leaderboards

Task<Unit> CloudService_Manager::submit(std::string board, int value) {
  // The shared path for the boards below. It logs a failure itself, because most of its callers do
  // not wait for the result.
  co_await services::owned_by(this);
  auto r_call = online().leaderboards().add_score(board, static_cast<double>(value));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error("Score for " + board + " not submitted: " + r.error().describe());
    co_return r.error();
  }
  co_return Unit{};
}

void CloudService_Manager::Add_Player_Score() { add_player_score(); }

// Skips the entry if there is no record, the score is not finite or the rank is negative; rank 0
// is accepted.
void CloudService_Manager::take_standing(const services::LeaderboardEntry& entry) {
  if (!GameManager::Player_Info || !std::isfinite(entry.score) || entry.rank < 0) return;
  // Clamped before the cast, since converting a double outside the int range is undefined. 1234.6
  // becomes 1235 and 3000000000 becomes 2147483647.
  const double score = std::clamp(std::round(entry.score), -2147483648.0, 2147483647.0);
  GameManager::Player_Info->Player_Points = static_cast<int>(score);
  GameManager::Player_Info->Player_Rank = entry.rank;
}

// Reads one page of the largest allowed size and looks for the player's own id. A player who is
// not on that page keeps the points and rank already in the record.
Task<Unit> CloudService_Manager::read_standing() {
  co_await services::owned_by(this);
  services::PageOptions options;
  options.limit = services::Leaderboards::kMaxLimit;
  auto page_call = online().leaderboards().get_scores(kScoreBoard, options);
  const auto page = co_await std::move(page_call);
  if (!page.ok()) {
    log_warning(std::string("Reading ") + kScoreBoard + " failed: " + page.error().describe());
    co_return page.error();
  }
  const std::string me = online().auth().player_id();
  for (const services::LeaderboardEntry& e : page.value().results)
    if (e.player_id == me) take_standing(e);
  co_return Unit{};
}

// Sends GameManager::player_score and takes the standing from the entry the service returns, so no
// second read is needed.
Task<Unit> CloudService_Manager::add_player_score() {
  co_await services::owned_by(this);
  auto r_call = online().leaderboards().add_score(kScoreBoard, static_cast<double>(GameManager::player_score));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) {
    log_error(std::string("Score for ") + kScoreBoard + " not submitted: " + r.error().describe());
    co_return r.error();
  }
  take_standing(r.value());
  GameManager* gm = manager();
  // Comes after take_standing, so that the profile page redraws with the new points and rank.
  if (gm && gm->Profile_Controller) shell::call_on(gm->Profile_Controller, "update_all_profile_data", {}, "Add_Player_Score");
  co_return Unit{};
}

// Called once from cloud_save, after the first record of a new player has been stored. Like its
// neighbours it does not wait, and submit logs a failure.
void CloudService_Manager::New_Player_Entry() { submit("New_Players", 1); }
void CloudService_Manager::Total_play_fun(int value) { submit("Total_Play", value); }
void CloudService_Manager::DC_FreePlay_fun(int value) { submit("DC_FreePlay", value); }
void CloudService_Manager::Ad_Leaderboard_fun(int value) { submit("Ad_Leaderboard", value); }
void CloudService_Manager::Spin_Leaderboard_fun(int value) { submit("Spin_Ad_Leaderboard", value); }
void CloudService_Manager::Update_Basic_Leaderboard() { basic_leaderboard(); }

// Zero amounts are not sent. The two boards are sent in turn, and a failure on the first ends the
// routine before the second.
Task<Unit> CloudService_Manager::basic_leaderboard() {
  co_await services::owned_by(this);
  if (GameManager::Player_Info && GameManager::Player_Info->Player_Key != 0) {
    auto r_call = submit("Player_Key", GameManager::Player_Info->Player_Key);
    const auto r = co_await std::move(r_call);
    if (!r.ok()) co_return r.error();
  }
  // Player_Info is tested again because the record may have changed during the wait above.
  if (GameManager::Player_Info && GameManager::Player_Info->Player_Coin != 0) {
    auto r_call = submit("Player_Coin", GameManager::Player_Info->Player_Coin);
    const auto r = co_await std::move(r_call);
    if (!r.ok()) co_return r.error();
  }
  co_return Unit{};
}

void CloudService_Manager::Update_Login_Leaderboard() {
  const services::CivilTime t = online().device().clock().local_now();
  // Packs the date into one number that grows with time: month 3 and day 7 add 307 to the year
  // times 10000.
  submit("Last_Login", t.year * 10000 + t.month * 100 + t.day);
}

void CloudService_Manager::GetScoresWithMetadata() {
  services::PageOptions options;
  options.include_metadata = true;
  // Uses a callback with this component as owner where the other calls use a coroutine; the page
  // is only logged.
  online().leaderboards().get_scores("Game1_Level01", options).then(this, [](const services::Result<services::ScorePage>& r) {
    if (!r.ok()) return log_error("Reading Game1_Level01 failed: " + r.error().describe());
    log_info(services::to_json(r.value()).dump(-1, ' ', false, Value::error_handler_t::replace));
    log_info("Result" + std::to_string(r.value().total));
  });
}

Task<Unit> CloudService_Manager::Update_MyserverInfo() {
  co_await services::owned_by(this);
  auto read_call = RetrieveSpecificData(kRecordKey);
  const auto read = co_await std::move(read_call);
  if (!read.ok()) co_return read.error();
  // Replaces the record in memory with the stored one, so local changes not yet saved are lost. If
  // no record is found, the one in memory stays.
  if (read.value().kind == RecordRead::Kind::Found) GameManager::set_player_record(read.value().record);
  co_return Unit{};
}

Task<Unit> CloudService_Manager::SetPlayerNameAsync(std::string name) {
  co_await services::owned_by(this);
  // Without a session nothing is changed, yet the task still ends as a success.
  if (!online().auth().is_signed_in()) co_return Unit{};
  // Counts characters, not bytes: a two-letter name with one accented letter can take three bytes
  // and is still too short.
  if (shell::utf8_decode(name).size() < 3) {
    log_error("New name cannot be empty");
    co_return Unit{};
  }
  auto r_call = online().auth().update_player_name(std::move(name));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) co_return r.error();
  log_info("Name changed successfully!");
  co_return Unit{};
}

// ---------------------------------------------------------- other players

Task<std::string> CloudService_Manager::player_info_answer(services::Online& online, const Component* owner,
                                                           std::string playerId, std::string key) {
  co_await services::owned_by(owner);
  Value args = Value::object();
  args["keys"] = key;
  args["playerId"] = playerId;
  auto r_call = online.functions().call("Get_Player_Info", std::move(args));
  const auto r = co_await std::move(r_call);
  if (!r.ok()) co_return r.error();
  // The size is checked before the answer is handed on, so callers never parse more than
  // kMaxAnswerBytes.
  if (r.value().size() > kMaxAnswerBytes)
    co_return ServiceError{ErrorKind::Validation, 0, "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes"};
  co_return r.value();
}

Task<std::string> CloudService_Manager::GetOtherPlayerPhoto(std::string playerId) {
  return player_info_answer(online(), this, std::move(playerId), "Profile_Picture");
}

// Fetches the whole record of the other player and picks one field out of it. An absent field
// gives an empty string, while an answer that is not a JSON object is an error.
Task<std::string> CloudService_Manager::GetOtherPlayerInfo_value(std::string playerId, std::string type) {
  co_await services::owned_by(this);
  auto answer_call = player_info_answer(online(), this, std::move(playerId), kRecordKey);
  const auto answer = co_await std::move(answer_call);
  if (!answer.ok()) co_return answer.error();
  const Value v = parse_bounded<Value>(answer.value());
  if (!v.is_object()) co_return failure("the answer is not a JSON object");
  const auto it = v.find(type);
  if (it == v.end()) co_return std::string();
  co_return value_text(*it);
}

Task<Unit> CloudService_Manager::GetOtherPlayerData(std::string) {
  co_await services::owned_by(this);
  // The id comes from the input field, not from the argument. Without the field an empty id is
  // sent.
  auto* field = Other_Player_ID ? Other_Player_ID->get_component<InputField>() : nullptr;
  auto answer_call = player_info_answer(online(), this, field ? field->text : std::string(), kRecordKey);
  const auto answer = co_await std::move(answer_call);
  if (!answer.ok()) co_return answer.error();
  // The answer is only checked for being valid JSON and then dropped; the caller learns no more
  // than success or failure.
  if (parse_bounded<Value>(answer.value()).is_discarded()) co_return failure("the answer is not JSON");
  co_return Unit{};
}

}  // namespace er
