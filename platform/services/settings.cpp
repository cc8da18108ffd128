/*
 * Lays a JSON text over a set of default settings and returns the merged value. load_settings
 * reads the file and hands its bytes to parse_settings, which copies the defaults and then
 * overwrites the copy member by member. A Reader checks a member's type and range before it
 * writes, so a refused value does not reach the copy. Problems are logged rather than reported to
 * the caller, who gets a Settings either way.
 */
#include "platform/services/settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/services/http.h"

namespace er::services {

// parse_settings starts from this name when it reads "platform", so each one must match a name it
// compares with; otherwise a text without that member would log an error.
std::string_view platform_name(PlatformKind k) {
  switch (k) {
    case PlatformKind::Desktop: return "desktop";
    case PlatformKind::Android: return "android";
    case PlatformKind::Browser: return "browser";
  }
  return "desktop";
}

std::map<std::string, UpdateRule> Settings::default_leaderboards() {
  return {{"Player_Score", UpdateRule::Sum},    {"New_Players", UpdateRule::Latest},
          {"Player_Key", UpdateRule::Latest},   {"Player_Coin", UpdateRule::Latest},
          {"Last_Login", UpdateRule::Latest},   {"Total_Play", UpdateRule::Latest},
          {"DC_FreePlay", UpdateRule::Latest},  {"Ad_Leaderboard", UpdateRule::Latest},
          {"Spin_Ad_Leaderboard", UpdateRule::Latest}, {"Game1_Level01", UpdateRule::Best},
          {"Main_Leaderboard", UpdateRule::Best}};
}

namespace {

using Json = nlohmann::json;

// Holds references, so the JSON and the name must outlive it. Its reading methods leave `out`
// untouched when the member is absent or refused.
struct Reader {
  const Json& j;
  const std::string& where;
  void bad(const std::string& name, const std::string& what) const {
    log_error("services settings " + where + ": \"" + name + "\" " + what + "; the default is kept");
  }
  void number(const char* name, double& out, double lo, double hi) const {
    auto it = j.find(name);
    if (it == j.end()) return;
    // NaN makes both range comparisons false, so it takes the isfinite test to stop it. Both ends
    // of the range are allowed.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi)
      return bad(name, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = it->get<double>();
  }
  void integer(const char* name, std::int64_t& out, std::int64_t lo, std::int64_t hi) const {
    auto it = j.find(name);
    if (it == j.end()) return;
    // A number written as 3.0 is held as floating point and is refused. An unsigned value above
    // the signed 64-bit maximum turns negative in the conversion, which the callers' lower limit
    // of 1 rejects.
    if (!it->is_number_integer() || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > hi)
      return bad(name, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = it->get<std::int64_t>();
  }
  void text(const char* name, std::string& out, bool allow_empty = true) const {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_string() || (!allow_empty && it->get<std::string>().empty()) || it->get<std::string>().size() > 4096)
      return bad(name, "must be a text");
    out = it->get<std::string>();
  }
  void flag(const char* name, bool& out) const {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_boolean()) return bad(name, "must be true or false");
    out = it->get<bool>();
  }
};

bool rule_from(const std::string& s, UpdateRule& out) {
  if (s == "latest") out = UpdateRule::Latest;
  else if (s == "best") out = UpdateRule::Best;
  else if (s == "sum") out = UpdateRule::Sum;
  else return false;
  return true;
}

}  // namespace

Settings parse_settings(const std::string& text, const std::string& where, const Settings& defaults) {
  Settings s = defaults;
  Json j = parse_bounded<Json>(text);
  if (j.is_discarded() || !j.is_object()) {
    log_error("services settings " + where + " are not a JSON object; the defaults are used");
    return s;
  }
  Reader r{j, where};
  r.number("effect_latency_seconds", s.latency.effect, 0, 60);
  r.number("answer_latency_seconds", s.latency.answer, 0, 60);
  // Seeded with the default's name, so an absent or refused member passes through the comparisons
  // below and ends at the same platform. With Android as the default and the number 5 in the text,
  // the error is logged and Android stays.
  std::string platform(platform_name(s.platform));
  r.text("platform", platform);
  if (platform == "desktop") s.platform = PlatformKind::Desktop;
  else if (platform == "android") s.platform = PlatformKind::Android;
  else if (platform == "browser") s.platform = PlatformKind::Browser;
  else r.bad("platform", "must be \"desktop\", \"android\" or \"browser\"");
  r.text("app_version", s.app_version);
  r.flag("open_urls", s.open_urls);
  r.text("url_opener", s.url_opener, false);
  r.text("remote_config_file", s.remote_config_file, false);
  r.text("content_source", s.content_source);
  // The 64-bit operand is needed: 4 << 30 is 4294967296, beyond a 32-bit int.
  r.integer("max_download_bytes", s.max_download_bytes, 1, std::int64_t{4} << 30);
  r.number("download_timeout_seconds", s.download_timeout_seconds, 0.1, 3600);
  r.number("ad_video_seconds", s.ad_video_seconds, 0, 600);
  r.integer("max_value_bytes", s.max_value_bytes, 1, std::int64_t{16} << 20);
  // Read into a copy, since the text must pass the address test before it replaces the default. An
  // empty text passes too and leaves no feed.
  std::string feed = s.more_games_feed;
  r.text("more_games_feed", feed);
  if (feed.empty() || is_http_url(feed)) s.more_games_feed = feed;
  else r.bad("more_games_feed", "must be an http or https address");
  r.integer("more_games_max_bytes", s.more_games_max_bytes, 1, std::int64_t{16} << 20);
  r.integer("more_games_icon_max_pixels", s.more_games_icon_max_pixels, 1, std::int64_t{16} << 20);
  r.number("more_games_timeout_seconds", s.more_games_timeout_seconds, 0.1, 300);
  if (auto it = j.find("leaderboards"); it != j.end()) {
    if (!it->is_object() || it->size() > 1000) {
      r.bad("leaderboards", "must be an object of ids and rules");
    } else {
      // The given object replaces the default boards rather than adding to them, so an empty
      // object leaves no board at all.
      s.leaderboards.clear();
      for (auto& [id, rule] : it->items()) {
        UpdateRule u;
        if (!files::is_plain_name(id) || !rule.is_string() || !rule_from(rule.get<std::string>(), u))
          r.bad("leaderboards." + id, "must be a plain id with \"latest\", \"best\" or \"sum\"");
        else
          s.leaderboards[id] = u;
      }
    }
  }
  return s;
}

Settings load_settings(const std::filesystem::path& file, const Settings& defaults) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  // A missing file is a normal case and gives the defaults without a log line, unlike a failed
  // read.
  switch (files::read_all(file, bytes, error, 1 << 20)) {
    case files::ReadStatus::Missing: return defaults;
    case files::ReadStatus::Failed:
      log_error("services settings " + file.string() + " could not be read (" + error + "); the defaults are used");
      return defaults;
    case files::ReadStatus::Ok: break;
  }
  return parse_settings(std::string(bytes.begin(), bytes.end()), file.string(), defaults);
}

}  // namespace er::services
