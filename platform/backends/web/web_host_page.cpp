/*
 * Passes the host page's calls on to C functions of the page and gives their text answers back as
 * std::string. Those answers go through taken(), which ends the life of the page's buffer before
 * the call returns.
 */
#include "platform/backends/web/web_host_page.h"

#include <cstdlib>

extern "C" {
void er_page_sync_files();
// The page's answer, allocated with malloc (freed here), or null.
char* er_page_call(const char* function);
char* er_page_send_message(const char* type, const char* name, const char* value);
}

namespace er {

namespace {

// Copies the text before freeing it. Null becomes an empty string, so a caller cannot tell it from
// an empty answer.
std::string taken(char* text) {
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

}  // namespace

void WebHostPage::SyncFiles() { er_page_sync_files(); }
std::string WebHostPage::gd_ad_fun() { return taken(er_page_call("gd_ad_fun")); }
std::string WebHostPage::RV_ad_fun() { return taken(er_page_call("RV_ad_fun")); }
std::string WebHostPage::a4g_ad_fun() { return taken(er_page_call("a4g_ad_fun")); }
std::string WebHostPage::adinplay_ad_fun() { return taken(er_page_call("adinplay_ad_fun")); }
std::string WebHostPage::cpm_ad_fun() { return taken(er_page_call("cpm_ad_fun")); }
std::string WebHostPage::send_message_fun(const std::string& type, const std::string& name, const std::string& value) {
  return taken(er_page_send_message(type.c_str(), name.c_str(), value.c_str()));
}

}  // namespace er
