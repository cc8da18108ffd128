#pragma once
// The profile page: the player's points, rank, coins, keys, silver coins,
// avatar and name wherever the main scene shows them, the avatar choice and
// the name entry, the key trades, and the pop-up with another player's
// profile from the top-ten board.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/motion/tween.h"

namespace er {

class GameManager;

class Profile_Controller : public Component {
  ER_COMPONENT(Profile_Controller, Component)
 public:
  static constexpr int kBoardRows = 10;
  static constexpr std::size_t kMaxNameUnits = 15;

  Ref<GameObject> profile_mc;                 // holds "Avatars/Image<n>/Pic"
  std::vector<Ref<GameObject>> profile_pics;  // images showing the avatar
  // Entry 0: the name input field; 1 and up: labels showing the name.
  std::vector<Ref<GameObject>> profile_names;
  std::vector<Ref<GameObject>> profile_points, profile_rank;
  std::vector<Ref<GameObject>> profile_diamond, profile_bulb, profile_thunder;  // keys, coins, silver coins
  Ref<GameObject> mc_otherplayer_info;
  Ref<GameObject> Leaderboard_Container;      // rows "Rank<n>", each with an image "Pic"

  // The top-ten board: per row 1..10 (0 unused) the player's id and stored
  // record (a JSON object), filled by whoever reads the board.
  static std::array<std::string, kBoardRows + 1> Top10_Player_ID;
  static std::array<std::string, kBoardRows + 1> leaderboard_player_info;
  static void set_program_start_values();

  static void describe(Describe<Profile_Controller>& d);

  void update_all_profile_data();
  void change_image(int clip_num);
  void change_name(const std::string& new_name);
  // Drops every character that is not a letter, digit, connector (as "_")
  // or "."; keeps at most 15 UTF-16 units.
  static std::string Name_filter(std::string_view name);
  void other_player_info_fun(int rank_num);
  void open_popup_fun(GameObject* mc);
  void close_fun(GameObject* mc);
  void trade_diamond(const std::string& input_val);
  void insufficient_alert();

  // "Rank-0<r>" for one digit, else "Rank-<r>".
  static std::string rank_text(long long r);
  // Pieces of a comma list that are not empty after trimming.
  static int list_count(std::string_view list);

  // A key trade: its price and goods; none when the text names no offer.
  struct Offer {
    int price = 0;
    int coins = 0;
    int silver = 0;
    bool combined = false;
  };
  enum class TradeParse { Offer, NotOffered, WrongInput };
  static TradeParse parse_trade(std::string_view input, Offer& out);

  int current_temp_rank = 1;

 private:
  GameManager* manager() const;
  GameObject* page_pic() const;  // this page's "Profile/Pic"
  void op_open_popup(const std::string& path);
  void op_close(const std::string& path);

  Tween alert_fade_;
  // Where the other player's "My_Info" sat before its first close.
  std::optional<Vec3> my_info_home_;
};

}  // namespace er
