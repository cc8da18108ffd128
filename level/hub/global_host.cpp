// The browser host page: the level's messages and the page's functions, and
// the operations the page calls by name.
#include <charconv>

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/services/host_page.h"

namespace er {
namespace {

// The page's operations and the kind of argument each takes.
enum class HostArg { None, Text, Int };
struct HostOp {
  std::string_view name;
  HostArg arg;
};
// The complete list of what the page may call. A name is passed on unchanged as the operation to
// run, so it must match the hub's named operation exactly.
constexpr HostOp kHostOps[] = {
    {"special_obj1_fun", HostArg::Text},   {"special_obj2_fun", HostArg::Text},
    {"android_Coin_update", HostArg::Int}, {"game_music_control", HostArg::Int},
    {"game_vfx_control", HostArg::Int},    {"game_pause_status", HostArg::Int},
    {"host_call", HostArg::Text},          {"testing_disable", HostArg::None},
};

// Accepts text that is an int from end to end. from_chars takes no plus sign, hence its removal:
// "+5" and "-3" pass, while "+", "12a", " 5" and 2147483648 (out of range for a 32-bit int) fail.
bool whole_int(std::string_view s) {
  int v = 0;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

services::HostPage& Global::host_page() const { return world().service<services::HostBridge>().page(); }

bool Global::in_browser_build() const { return package_build && run_platform == RunPlatform::Browser; }

// Outside the packaged browser build the message is dropped silently, so callers need no check of
// their own.
void Global::send_host_message(const std::string& kind, const std::string& value) {
  if (in_browser_build()) host_page().send_message_fun("Chapter_Game", kind, value);
}

void Global::gd_ads_calling() {
  log_info("gd...playing");
  host_page().gd_ad_fun();
}

bool Global::receive_host_call(std::string_view op, std::string_view arg) {
  const HostOp* known = nullptr;
  for (const HostOp& h : kHostOps)
    if (h.name == op) known = &h;
  const std::string what = "host page call " + std::string(op);
  if (!known) {
    log_error(what + ": no such operation");
    return false;
  }
  if (known->arg == HostArg::Int && !whole_int(arg)) {
    // The log quotes at most 64 bytes of the argument, as its length has not been checked for this
    // kind.
    log_error(what + ": \"" + std::string(arg.substr(0, 64)) + "\" is not a whole number");
    return false;
  }
  if (known->arg == HostArg::Text && arg.size() > kHostTextLimit) {
    log_error(what + ": the text is longer than " + std::to_string(kHostTextLimit) + " bytes");
    return false;
  }
  // An argument sent to an operation that takes none is discarded, not refused. The result is that
  // of the named call itself.
  return call(op, known->arg == HostArg::None ? std::string() : std::string(arg));
}

void Global::apply_special_list(const std::vector<Ref<GameObject>>& objects, const std::string& known) {
  for (GameObject* o : objects) {
    std::optional<int> n = o ? special_number(o->name()) : std::nullopt;
    if (!n) continue;
    // Commas around the number keep 7 from matching inside 17. The list needs them at both ends
    // too: ",3,17," hides objects 3 and 17 and shows the rest, and an empty list shows every
    // numbered object.
    std::string framed(1, ',');
    framed.append(std::to_string(*n)).push_back(',');
    o->set_active(known.find(framed) == std::string::npos);
  }
}

void Global::special_obj1_fun(const std::string& special_obj1_str) {
  log_info("Obj1..." + special_obj1_str);
  apply_special_list(Special_Obj1_arr, special_obj1_str);
}

void Global::special_obj2_fun(const std::string& special_obj2_str) {
  log_info("Obj2..." + special_obj2_str);
  apply_special_list(Special_Obj2_arr, special_obj2_str);
}

// Value 1 leaves only the effects on, 2 silences both and 3 turns both on. Any other value is
// stored in main_music_val but changes neither switches, icon nor sound.
void Global::game_music_control(int music_val) {
  main_music_val = music_val;
  int icon;
  switch (music_val) {
    case 1: icon = 1, bg_music = false, vfx_sound = true; break;
    case 2: icon = 2, bg_music = false, vfx_sound = false; break;
    case 3: icon = 0, bg_music = true, vfx_sound = true; break;
    default: return;
  }
  if (GameObject* sound = Menu_mc ? Menu_mc->find("1/Sound") : nullptr)
    for (std::size_t i = 0; i < sound->child_count(); ++i) show(sound->child(i), static_cast<int>(i) == icon);
  // Stopping first means value 3 starts the music afresh, not on top of a running copy.
  Stop_Sound("Bg_snd");
  if (music_val == 3) Play_Sound("Bg_snd");
}

// Values other than 0 and 1 leave the switch as it is.
void Global::game_vfx_control(int vfx_val) {
  if (vfx_val == 0) vfx_sound = false;
  else if (vfx_val == 1) vfx_sound = true;
}

// The page's value runs opposite to the flag: 0 pauses the audio and any other number resumes it.
void Global::game_pause_status(int pause_val) { bridge::set_audio_paused(world(), pause_val == 0); }

void Global::host_call(const std::string& domain) {
  log_info("domain_name" + domain);
  website_name = domain;
}

void Global::testing_disable() {
  show(game_object().find("Title/Test_Btn"), false);
  show(testing_mc, false);
  testing = false;
}

}  // namespace er
