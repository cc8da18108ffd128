/*
 * Builds the records that the interop tests expect from the .NET program and also write
 * themselves, from plain defaults to extreme values. Each map key names a case and becomes part of
 * its file names, so keys and values must agree with the C# side. A flag marks the cases whose
 * bytes can't be compared.
 */
#pragma once
// The sample records of save_interop.cs, case by case, as our side reads them.
#include <map>
#include <string>
#include <variant>

#include "platform/files/save_records.h"

namespace er::interop {

struct Sample {
  save::AnyRecord record;
  bool has_null_string = false;  // .NET writes null where we read ""
};

// Turns on the flags at the given indexes without resizing, so each index must already lie inside
// the array; 314 is the last of hit_arr's 315.
inline void set(save::BoolArray& a, std::initializer_list<int> at) {
  for (int i : at) a[i] = 1;
}

inline std::map<std::string, Sample> samples() {
  using save::ListItem;
  std::map<std::string, Sample> cases;
  cases["level_default"] = {save::GlobalSaveData{}};

  save::GlobalSaveData f;
  set(f.hit_arr, {0, 1, 100, 314});
  set(f.obj_eff_arr1, {2});
  set(f.obj_arr, {3, 4});
  set(f.seen_arr, {5});
  set(f.code_arr, {6, 310});
  set(f.door_arr, {7});
  set(f.puzzle_arr, {8, 9, 10});
  set(f.book_arr, {0, 48});
  f.inv_arr = {3, 0, 12, 0, 7};
  // Characters of two and three UTF-8 bytes, used twice in the list below to cover a repeated
  // string.
  const std::string dialog = "Dialog_\u03a9_\u00e9\u65e5";
  f.story_viewed_arr = {0, 4, dialog, dialog, std::string(), std::string("Cut_scene1"), INT32_MIN};
  f.your_check_hints = "1,5,9,\u00fc";
  f.resume = true;
  f.Coin = 250;
  f.progress_count = 17;
  f.current_bg = 3;
  f.gameTime = 1234.5f;
  f.area_activated = true;
  cases["level_filled"] = {f};

  // Array lengths a level doesn't have, such as an empty hit_arr, make save::check refuse this
  // record, though it still encodes and decodes.
  save::GlobalSaveData o;
  o.hit_arr.clear();
  o.book_arr.assign(50, 0);
  o.book_arr[49] = 1;
  o.inv_arr.clear();
  // 300 default items in a row exceed what a one-byte count can hold; the lone one between 1 and 2
  // covers the shortest run.
  o.story_viewed_arr.assign(300, ListItem{});
  o.story_viewed_arr.insert(o.story_viewed_arr.end(), {1, ListItem{}, 2});
  o.Coin = -1;
  o.current_bg = INT32_MAX;
  o.gameTime = 0.1f;
  cases["level_odd"] = {o, true};

  cases["app_default"] = {save::GameManagerSaveData{}};

  save::GameManagerSaveData a;
  a.recent_games_arr = {1, std::string("2"), ListItem{}};
  a.complete_games_arr = {std::string("Level1")};
  a.resume = true;
  a.unlock_all_levels = true;
  a.Coins = 999;
  a.unlocked_game_cnt = 4;
  a.sound_val = 3;
  a.vfx_sound = 0;
  a.current_language = "ja";
  // The 400 entries make about 20 KB, past the 16383 bytes that a two-byte length prefix of 7-bit
  // groups can express.
  std::string text = "{\n    \"PlayerId\": \"\",\n    \"Games\": [";
  for (int i = 0; i < 400; i++)
    text += "\n        {\"Id\": \"Level" + std::to_string(i) + "\", \"Status\": \"locked \u2713\"},";
  text += "\n    ]\n}";
  a.global_server_json_str = text;
  cases["app_filled"] = {a};

  save::GameManagerSaveData n;
  n.current_language = "";
  cases["app_nulls"] = {n, true};
  return cases;
}

}  // namespace er::interop
