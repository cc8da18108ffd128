#pragma once
// The shell fixture with the online-services component in a small main scene.
#include <optional>
#include <string>

#include "platform/files/json_record.h"
#include "platform/services/cloud_store.h"
#include "platform/services/leaderboards.h"
#include "shell/services/cloud_service_manager.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {

class CloudTest : public ShellTest {
 protected:
  // Loads the scene without running a frame (fields can be set first).
  CloudService_Manager* load_cloud() {
    if (!h_->load(shell_fixture("cloud.json"))) return nullptr;
    GameObject* o = obj("Canvas/Cloud");
    return o ? o->get_component<CloudService_Manager>() : nullptr;
  }
  // Loads the scene and runs the start-up, the load and the app manager's
  // gate (with its own record save) and the delayed leaderboard update through.
  CloudService_Manager* loaded_cloud() {
    CloudService_Manager* cs = load_cloud();
    run_seconds(5.5f);
    EXPECT_TRUE(cs && cs->saved_key_loaded);
    log::clear();
    return cs;
  }
  std::optional<services::Value> stored(const std::string& key) {
    auto r = finish(online().store().load({key}));
    if (!r.ok() || !r.value().count(key)) return std::nullopt;
    return r.value().at(key);
  }
  void store(const std::string& key, services::Value v) {
    ASSERT_TRUE(finish(online().store().force_save({{key, std::move(v)}})).ok());
  }
  // Stores `text` as the value of `key` as it stands, past the store's checks.
  void store_text(const std::string& key, const std::string& text) {
    ASSERT_TRUE(online().db().run("INSERT OR REPLACE INTO store(player_id, key, value) VALUES(?1, ?2, ?3)",
                                  {online().auth().player_id(), key, text}).ok);
  }
  // The signed-in player's score on `board`.
  std::optional<double> score(const std::string& board) {
    services::PageOptions all;
    all.limit = 1000;
    auto r = finish(online().leaderboards().get_scores(board, all));
    if (!r.ok()) return std::nullopt;
    for (const auto& e : r.value().results)
      if (e.player_id == online().auth().player_id()) return e.score;
    return std::nullopt;
  }
  std::string issue() { return shown("Canvas/Issue_Report") ? text("Canvas/Issue_Report/Message") : ""; }
};

}  // namespace er::test
