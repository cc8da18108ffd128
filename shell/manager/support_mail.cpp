// The support mail link and the ad buttons' hooks of the app manager.
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/notice.h"

namespace er {
namespace {

constexpr const char* kSupportSubject = "Contacting Support";
constexpr const char* kSupportBody = "Hello,\n\nI need assistance with...";

// An address that goes into the link as it stands: one "@", nothing that
// would end or extend the address part of a mailto link.
bool usable_address(const std::string& a) {
  if (a.empty() || a.size() > 254 || a.find('@') == std::string::npos || a.find('@') != a.rfind('@')) return false;
  for (unsigned char c : a)
    if (c <= 0x20 || c >= 0x7F || c == '?' || c == '&' || c == '#' || c == '%' || c == ',' || c == '/' ||
        c == '\\' || c == '"' || c == '<' || c == '>')
      return false;
  return true;
}

}  // namespace

std::string GameManager::EscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string GameManager::support_mail_link() const {
  for (const std::string* a : {&support_email, &cc_email})
    if (!usable_address(*a)) {
      log_error("GameManager: the support address \"" + *a + "\" is not a mail address");
      return {};
    }
  return "mailto:" + support_email + "?cc=" + cc_email + "&subject=" + EscapeURL(kSupportSubject) +
         "&body=" + EscapeURL(kSupportBody);
}

void GameManager::OpenEmail() {
  const std::string link = support_mail_link();
  if (link.empty()) return;
  // Where no mail app opens, the player still learns where to write.
  if (world().service<services::Device>().open_url(link)) Notice::show(world(), "Opening your mail app...");
  else Notice::show(world(), "Write to " + support_email + " for help", 6);
}

void GameManager::mid_ad_fun() { log_info("Show_Ita_Aa"); }

void GameManager::play_RV_Ad() { log_info("RV_ad_playing..."); }

}  // namespace er
