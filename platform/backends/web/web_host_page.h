#pragma once
// The browser host page for real: each function goes to the page through the
// JS library (library_web.js); the save folder lives in the page's IndexedDB.
#include <string>

#include "platform/services/host_page.h"

namespace er {

class WebHostPage : public services::HostPage {
 public:
  void SyncFiles() override;
  std::string gd_ad_fun() override;
  std::string RV_ad_fun() override;
  std::string a4g_ad_fun() override;
  std::string adinplay_ad_fun() override;
  std::string cpm_ad_fun() override;
  std::string send_message_fun(const std::string& type, const std::string& name, const std::string& value) override;
};

}  // namespace er
