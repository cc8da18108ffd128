// The per-level save file: SaveGame, LoadGame, ResetData and the record.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>

#include "level/hub/data_folder.h"
#include "level/hub/global.h"
#include "level/hub/save_data.h"
#include "platform/files/atomic_file.h"
#include "platform/files/save_records.h"
#include "platform/files/save_writer.h"
#include "platform/services/host_page.h"
#include "platform/core/log.h"

namespace er {

std::string Global::save_path() const {
  return save::save_path(persistent_data_folder(), game_name, kDefaultGameName).string();
}

// The frame's thread only encodes; the world's writer puts the record on
// disk. The browser writes at once, then syncs its files.
void Global::SaveGame() {
  if (run_platform == RunPlatform::Browser) {
    flush_saves();
    if (save::save(save_path(), SaveData::from_statics().to_record())) host_page().SyncFiles();
    return;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = SaveData::from_statics().encode();
  } catch (const std::bad_alloc&) {
    log_error("cannot save " + files::shown_path(save_path()) + ": not enough memory");
    return;
  }
  world().service<files::SaveWriter>().write(save_path(), std::move(bytes));
}

void Global::flush_saves(World& world) {
  if (auto* writer = world.find_service<files::SaveWriter>()) writer->flush();
}

// A paused program may be ended without another word: every save is on disk
// before the pause returns.
void Global::on_application_pause(bool paused) {
  if (!paused) return;
  if (gameStatus == "game_start" && !level_end_begun) {
    log_info("paused: the level is saved at " + timer_text(gameTime));
    SaveGame();
  }
  flush_saves();
}

void Global::LoadGame() {
  flush_saves();
  std::error_code ec;
  if (!std::filesystem::exists(save_path(), ec)) {
    log_info("There is no save data!");
    return;
  }
  load_save_file();
}

bool Global::load_save_file() {
  flush_saves();
  const std::string path = save_path();
  save::GlobalSaveData record;
  if (save::load(path, record) != save::LoadResult::Loaded) return false;  // logged, kept aside
  std::string error;
  auto data = SaveData::from_record(record, error);  // save::load checked it
  if (!data) return false;
  data->sanitize(files::shown_path(path), {total_bg_count, total_progress_count});
  data->to_statics();
  return true;
}

void Global::ResetData() {
  flush_saves();  // else a save handed over before would bring the file back
  std::string path = save_path();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::filesystem::remove(path, ec);
  renew_progress();
  log_info("Data reset complete!");
}

// ------------------------------------------------------------------ record

Global::SaveData Global::SaveData::from_statics() {
  SaveData d;
  d.hit_arr = Global::hit_arr;
  d.obj_eff_arr1 = Global::obj_eff_arr1;
  d.obj_arr = Global::obj_arr;
  d.seen_arr = Global::seen_arr;
  d.code_arr = Global::code_arr;
  d.door_arr = Global::door_arr;
  d.puzzle_arr = Global::puzzle_arr;
  d.book_arr = Global::book_arr;
  d.inv_arr = Global::inv_arr;
  d.story_viewed_arr = Global::story_viewed_arr;
  d.your_check_hints = Global::your_check_hints;
  d.resume = Global::resume;
  d.Coin = Global::Coin;
  d.progress_count = Global::progress_count;
  d.current_bg = Global::current_bg;
  d.gameTime = Global::gameTime;
  d.area_activated = Global::area_activated;
  d.book_activated = Global::book_activated;
  return d;
}

void Global::SaveData::to_statics() const {
  Global::inv_arr = this->inv_arr;
  Global::hit_arr = this->hit_arr;
  Global::code_arr = this->code_arr;
  Global::door_arr = this->door_arr;
  Global::puzzle_arr = this->puzzle_arr;
  Global::book_arr = this->book_arr;
  Global::seen_arr = this->seen_arr;
  Global::obj_arr = this->obj_arr;
  Global::your_check_hints = this->your_check_hints;
  Global::resume = this->resume;
  Global::story_viewed_arr = this->story_viewed_arr;
  Global::Coin = this->Coin;
  Global::progress_count = this->progress_count;
  Global::current_bg = this->current_bg;
  Global::gameTime = this->gameTime;
  Global::area_activated = this->area_activated;
  Global::book_activated = this->book_activated;
  Global::obj_eff_arr1 = this->obj_eff_arr1;
}

void Global::SaveData::sanitize(const std::string& where, const Bounds& level) {
  auto bad = [&](const std::string& what) { log_error(where + ": " + what); };
  auto clamp = [&](int& value, int low, int high, const char* what) {
    if (value >= low && value <= high) return;
    const int fixed = value < low ? low : high;
    bad(std::string(what) + " " + std::to_string(value) + " is out of range (" + std::to_string(low) + " to " +
        std::to_string(high) + "); using " + std::to_string(fixed));
    value = fixed;
  };
  std::vector<int> items;
  for (int id : inv_arr) {
    if (id >= 0 && id < kFlagCount) items.push_back(id);
    else bad("inventory item " + std::to_string(id) + " is out of range; dropped");
  }
  // The strip builds a box per entry: five places and each item once at most.
  constexpr std::size_t kMaxInventory = 5 + kFlagCount;
  if (items.size() > kMaxInventory) {
    bad("inventory of " + std::to_string(items.size()) + " entries is too long; the first " +
        std::to_string(kMaxInventory) + " kept");
    items.resize(kMaxInventory);
  }
  inv_arr = std::move(items);
  clamp(current_bg, 1, std::max(1, level.rooms), "background");
  clamp(progress_count, 0, std::max(1, level.progress_steps), "progress count");
  clamp(Coin, 0, std::numeric_limits<int>::max(), "coin count");
  if (!(gameTime >= 0 && gameTime <= kMaxPlayTime)) {
    const float fixed = gameTime > kMaxPlayTime ? kMaxPlayTime : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(gameTime));
    bad(std::string("play time ") + text + " s is out of range (0 to " + std::to_string(static_cast<int>(kMaxPlayTime)) +
        "); using " + std::to_string(static_cast<int>(fixed)));
    gameTime = fixed;
  }
}

}  // namespace er
