/*
 * Turns one page of leaderboard scores into rows under a container object. A refresh hides the
 * rows from the fourth on, shows the loader and schedules Update_Leaderboard a second later; that
 * asks the service for the scores and hands a good answer to fill, which reuses, makes or hides
 * rows. awake brings the two size settings into range first, because the request, the loops and
 * the list height rely on them. The flag anim_end is false while fill runs, and refreshes are
 * refused during that time.
 */
#include "shell/pages/leaderboard_shower.h"

#include <cmath>
#include <cstdio>

#include "level/hub/bridge.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"

namespace er {

void Leaderboard_Shower::describe(Describe<Leaderboard_Shower>& d) {
  d.field("Leaderboard_ID", &Leaderboard_Shower::Leaderboard_ID)
      .field("Max_Limit", &Leaderboard_Shower::Max_Limit)
      .field("Leaderboard_Box_Height", &Leaderboard_Shower::Leaderboard_Box_Height)
      .field("Auto_Refresh", &Leaderboard_Shower::Auto_Refresh)
      .field("Leaderboard_Container", &Leaderboard_Shower::Leaderboard_Container)
      .field("Leaderboard_Loader", &Leaderboard_Shower::Leaderboard_Loader)
      .op("refresh_btn_fun", &Leaderboard_Shower::refresh_btn_fun)
      .op("refresh_fun", &Leaderboard_Shower::refresh_fun)
      .op("Update_Leaderboard", &Leaderboard_Shower::Update_Leaderboard);
}

void Leaderboard_Shower::awake() {
  // A limit out of range is replaced by the default, not clamped, so 0 becomes 25. The value
  // serves both as the page size asked of the service and as the last row number in the loops.
  if (Max_Limit < 1 || Max_Limit > services::Leaderboards::kMaxLimit) {
    log_error("Leaderboard_Shower: Max_Limit " + std::to_string(Max_Limit) + " is not 1 to " +
              std::to_string(services::Leaderboards::kMaxLimit) + "; " + std::to_string(kDefaultLimit) + " is used");
    Max_Limit = kDefaultLimit;
  }
  // A negative height would stack new rows upward and shrink the list, so it falls back to the
  // default, as does one above 10000.
  if (Leaderboard_Box_Height < 0 || Leaderboard_Box_Height > 10000) {
    log_error("Leaderboard_Shower: Leaderboard_Box_Height " + std::to_string(Leaderboard_Box_Height) +
              " is not 0 to 10000; " + std::to_string(kDefaultBoxHeight) + " is used");
    Leaderboard_Box_Height = kDefaultBoxHeight;
  }
}

void Leaderboard_Shower::on_enable() {
  if (Auto_Refresh) refresh_fun();
}

void Leaderboard_Shower::start() { refresh_fun(); }

void Leaderboard_Shower::refresh_btn_fun() {
  // refresh_fun tests the same flag after its log line; testing here too means a press during a
  // fill is not even logged.
  if (anim_end) refresh_fun();
}

void Leaderboard_Shower::set_list_height(float h) {
  if (RectTransform* rt = Leaderboard_Container ? Leaderboard_Container->get_component<RectTransform>() : nullptr)
    rt->height = h;
}

void Leaderboard_Shower::refresh_fun() {
  log_info("refreshing");
  if (!anim_end) return;
  GameObject* list = Leaderboard_Container;
  if (!list) return log_error("Leaderboard_Shower: no Leaderboard_Container");
  // Undoes any offset the list's parent has gathered, so the list is seen from its first row.
  if (GameObject* content = list->parent()) content->set_local_position({0, 0, 0});
  show(Leaderboard_Loader, true);
  // Ranks 1 to 3 stay visible during the wait. Rows are made in rising order, so the first missing
  // name ends the search.
  for (int n = 4; n <= Max_Limit; ++n) {
    GameObject* row = list->find_child("Rank" + std::to_string(n));
    if (!row) break;
    row->set_active(false);
  }
  // The name must match the operation registered in describe.
  invoke("Update_Leaderboard", 1.0f);
}

std::string Leaderboard_Shower::score_text(double score) {
  char buf[64];
  // 1500.0 gives "1500" and 12.5 gives "12.5"; from 1e15 on, the general format takes over, so
  // 2e15 gives "2e+15". fill compares this text with "0" to find the end of the list.
  if (std::isfinite(score) && std::floor(score) == score && std::fabs(score) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", score);
  else
    std::snprintf(buf, sizeof buf, "%.15g", score);
  return buf;
}

void Leaderboard_Shower::Update_Leaderboard() {
  services::PageOptions options;
  // Starting at the top entry is what lets fill pair result i - 1 with row i.
  options.offset = 0;
  options.limit = Max_Limit;
  world().service<services::Online>().leaderboards().get_scores(Leaderboard_ID, options).then(
      this, [this](const services::Result<services::ScorePage>& r) {
        if (!r.ok()) {
          // The rows keep what they showed; the next refresh tries again.
          log_warning("Leaderboard_Shower: the scores of \"" + Leaderboard_ID + "\" did not come: " + r.error().message);
          return;
        }
        fill(r.value());
      });
}

void Leaderboard_Shower::fill(const services::ScorePage& page) {
  show(Leaderboard_Loader, false);
  // Refreshes are refused from here on; both ways out of this method set the flag back to true.
  anim_end = false;
  log_info(services::to_json(page).dump());
  GameObject* list = Leaderboard_Container;
  if (!list) {
    anim_end = true;
    return log_error("Leaderboard_Shower: no Leaderboard_Container");
  }
  set_list_height(kListBaseHeight);
  // Stays empty until a player record exists; the test for that below keeps an entry without an id
  // from being shown as "You".
  const std::string own_id = GameManager::Player_Info ? GameManager::Player_Info->Player_ID : std::string();
  int filled = 0;
  for (int i = 1; i <= Max_Limit; ++i) {
    const std::string row_name = "Rank" + std::to_string(i);
    GameObject* row = list->find_child(row_name);
    // Rows beyond the results are hidden, not destroyed, and serve again when a later page is
    // longer.
    if (static_cast<int>(page.results.size()) < i) {
      if (!row) break;
      row->set_active(false);
      continue;
    }
    if (!row) {
      GameObject* tmpl = list->find_child("Rank0");
      if (!tmpl) {
        log_error("Leaderboard_Shower: no template row \"Rank0\" under " + list->path());
        break;
      }
      row = world().instantiate(*tmpl, list);
      if (!row) break;
      // The next fill looks the row up by this name and so reuses it instead of making another.
      row->set_name(row_name);
      row->set_local_scale({1, 1, 1});
      // A new row goes below the ones before it, the first where the template sits.
      Vec3 at = tmpl->local_position();
      // With a box height of 100, row 3 sits 200 below the template.
      at.y -= static_cast<float>(Leaderboard_Box_Height) * static_cast<float>(i - 1);
      row->set_local_position(at);
    }
    const services::LeaderboardEntry& e = page.results[static_cast<std::size_t>(i - 1)];
    show(row->find_child("Bg1"), i % 2 == 1);
    show(row->find_child("Bg2"), i % 2 == 0);
    log_info(std::to_string(i) + "..." + e.player_id + "..." + e.player_name);
    row->set_active(true);
    bridge::set_text(row->find_child("Num"), std::to_string(i));
    bridge::set_text(row->find_child("ID"), e.player_id);
    bridge::set_text(row->find_child("Name"),
                     !own_id.empty() && e.player_id == own_id ? std::string("You")
                                                              : GameManager::Name_filter(e.player_name));
    const std::string score = score_text(e.score);
    bridge::set_text(row->find_child("Score"), score);
    ++filled;
    // Three filled rows of height 100 make the list 3 * 100 + 200 = 500 high.
    set_list_height(static_cast<float>(Leaderboard_Box_Height) * static_cast<float>(filled) + kListBaseHeight);
    // A score of 0 ends the list; later rows keep what they showed.
    if (score == "0") break;
  }
  anim_end = true;
}

}  // namespace er
