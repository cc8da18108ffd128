/*
 * Picks the data folder on first use and remembers it, so later environment changes have no effect
 * until the setting is emptied.
 */
#include "level/hub/data_folder.h"

#include <cstdlib>

namespace er {
namespace {

std::string& data_folder_setting() {
  static std::string folder;
  return folder;
}

std::string default_data_folder() {
  // A variable that is set but empty counts as unset, and the next choice is tried.
  if (const char* d = std::getenv("ER_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/escape_rooms";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/escape_rooms";
  return ".";
}

}  // namespace

std::string persistent_data_folder() {
  if (data_folder_setting().empty()) data_folder_setting() = default_data_folder();
  return data_folder_setting();
}

void set_persistent_data_folder(std::string folder) { data_folder_setting() = std::move(folder); }

}  // namespace er
