// Coins and keys: changes to the record, their count-ups and fly-ins, the
// labels, and the daily reward's buttons.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "level/hub/bridge.h"
#include "level/hub/count_up.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/motion/tween.h"
#include "shell/manager/coin_collect_effect.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {


namespace {

// A whole number in 32 bits and nothing else; false (logged) otherwise.
bool parse_amount(std::string_view text, int& out, const std::string& where) {
  // from_chars reads a leading minus but no plus sign and no leading space, and the check on `end`
  // makes it use up the whole text: "25" and "-3" pass, while "25 " and "2.5" stop early and fail.
  // On failure `out` keeps its old value.
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    log_error(where + ": \"" + std::string(text.substr(0, 32)) + "\" is not a whole number");
    return false;
  }
  out = v;
  return true;
}

}  // namespace

// ------------------------------------------------------------ the record

int GameManager::add_saturated(int a, int n) {
  // The sum is taken in 64 bits because a signed 32-bit overflow is undefined: 2147483647 + 1
  // stays at 2147483647 instead of wrapping to a negative balance.
  const std::int64_t sum = std::int64_t{a} + n;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(sum);
}

void GameManager::coin_add_fun(int n) { add_to_record(Counter::Coin, n); }
void GameManager::key_add_fun(int n) { add_to_record(Counter::Key, n); }

// Changes the record first and animates afterwards, so a count-up or fly-in that cannot run costs
// only the show. A negative `n` counts the label down without images; zero skips both and still
// saves and refreshes.
void GameManager::add_to_record(Counter which, int n) {
  if (!Player_Info) return log_error("GameManager: there is no player record to add to");
  int& value = which == Counter::Coin ? Player_Info->Player_Coin : Player_Info->Player_Key;
  const int before = value;
  value = add_saturated(value, n);
  if (n != 0) {
    if (n >= 1)
      if (auto* effect = CoinCollectEffect ? CoinCollectEffect->get_component<er::CoinCollectEffect>() : nullptr)
        effect->CountCoins(which == Counter::Coin ? "Coin" : "Key", n);
    // `before` was taken ahead of the change, so the label runs from the old value to the new one.
    // Near the 32-bit limits `value - before` can be smaller than `n`.
    if (game_object().active_in_hierarchy()) start_routine(count_up(which, before, value, n));
  }
  if (which == Counter::Coin) Global::main_coin_update();
  update_all_playerinfo_details();
}

// The record must already hold its new values here, as it is saved at once. The labels get their
// final text two seconds later, by the name that describe() registers.
void GameManager::update_all_playerinfo_details() {
  save_record_to_cloud();
  invoke("coin_cash_text_update", 2.0f);
}

// Takes the text from the record and not from a running count, so it also corrects labels that no
// count-up touched. Without a record the labels keep their text.
void GameManager::coin_cash_text_update() {
  if (!Player_Info) return;
  const std::string keys = std::to_string(Player_Info->Player_Key);
  const std::string coins = std::to_string(Player_Info->Player_Coin);
  bridge::set_text(Key_Text, keys);
  bridge::set_text(Coin_Text, coins);
  for (GameObject* label : All_Key_Texts) bridge::set_text(label, keys);
  for (GameObject* label : All_Coin_Texts) bridge::set_text(label, coins);
}

float GameManager::count_up_seconds(int n) { return er::count_up_seconds(n); }

// The first label active in the hierarchy wins and null entries are passed over. `index` gets its
// place in the list, or -1 when the fallback is returned, so callers can look the label up again
// later.
GameObject* GameManager::active_label(const std::vector<Ref<GameObject>>& labels, GameObject* fallback, int& index) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i] && labels[i]->active_in_hierarchy()) {
      index = static_cast<int>(i);
      return labels[i];
    }
  index = -1;
  return fallback;
}

// Which label counts is settled once, when the routine is made. If entry 2 of the list is active
// then, entry 2 is written to the end, even when another label becomes active meanwhile.
Routine GameManager::count_up(Counter which, int start, int end, int n) {
  const bool keys = which == Counter::Key;
  int index = -1;
  active_label(keys ? All_Key_Texts : All_Coin_Texts, nullptr, index);
  if (keys && index >= 0) log_info("hey...txt..index..." + std::to_string(index));
  // The label is read from the fields at each step, so one that goes away
  // meanwhile is not written.
  auto label = [this, keys, index]() -> GameObject* {
    const auto& list = keys ? All_Key_Texts : All_Coin_Texts;
    // -1 means that no listed label was active, so the main label counts. An index beyond a list
    // that has since become shorter gives null rather than a read past its end.
    if (index < 0) return keys ? Key_Text : Coin_Text;
    return static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
  };
  // Reads the live record at the time of the call, not the value from the start of the count;
  // nullopt tells that the record is gone.
  auto record = [keys]() -> std::optional<int> {
    if (!Player_Info) return std::nullopt;
    return keys ? Player_Info->Player_Key : Player_Info->Player_Coin;
  };
  std::function<void(std::int64_t)> each;
  if (keys) each = [](std::int64_t v) { log_info("key...avaluee.." + std::to_string(v)); };
  return er::count_up(world(), label, start, end, n, record, each);
}

// ------------------------------------------------------ the daily reward

void GameManager::daily_reward_collect(const std::string& values) {
  // "Coin,50" splits into the kind "Coin" and the amount "50". Without a comma the amount is
  // empty, which parse_amount refuses. "Key" is tested first, so a kind that contains both words
  // counts as a key.
  const std::size_t comma = values.find(',');
  const std::string kind = values.substr(0, comma);
  const std::string amount = comma == std::string::npos ? std::string() : values.substr(comma + 1);
  const bool key = kind.find("Key") != std::string::npos;
  if (!key && kind.find("Coin") == std::string::npos) return;
  // Each button pays once per showing: its "claim" child is the guard.
  GameObject* claim = Daily_Reward_Popup ? Daily_Reward_Popup->find(key ? "Key_btn/claim" : "Coin_btn/claim") : nullptr;
  if (!claim) return log_error("daily_reward_collect: the daily reward pop-up has no claim mark for " + kind);
  if (!claim->active_self()) return;
  int n = 0;
  // The amount is checked before the mark is hidden, so a malformed one does not use up the
  // reward.
  if (!parse_amount(amount, n, "daily_reward_collect")) return;
  show(claim, false);
  if (key) key_add_fun(n);
  else coin_add_fun(n);
}

// ------------------------------------------------------- the fly-in effect

void CoinCollectEffect::describe(Describe<CoinCollectEffect>& d) {
  // `pileOfCoins` and `counter` are not described: CountCoins sets them itself with each effect.
  d.field("Effect_prefab", &CoinCollectEffect::Effect_prefab)
      .field("coin_img", &CoinCollectEffect::coin_img)
      .field("cash_img", &CoinCollectEffect::cash_img)
      .field("coin_pos", &CoinCollectEffect::coin_pos)
      .field("cash_pos", &CoinCollectEffect::cash_pos)
      .field("coin_txt", &CoinCollectEffect::coin_txt)
      .field("cash_txt", &CoinCollectEffect::cash_txt)
      .field("init_radius", &CoinCollectEffect::init_radius);
}

// Makes a fresh container for each call, so effects that overlap do not share images. The fields
// `pileOfCoins` and `counter` refer to the latest one only.
void CoinCollectEffect::CountCoins(const std::string& type, int n) {
  GameManager* gm = GameManager::of(game_object());
  if (!gm || !gm->Canvas || !Effect_prefab) return log_error("CountCoins: no app manager, canvas or effect template");
  GameObject* pile = world().instantiate(*Effect_prefab, gm->Canvas);
  pile->set_local_scale({1, 1, 1});
  pile->set_active(true);
  pileOfCoins = pile;
  // The container is spent once its images have shrunk away.
  world().destroy(pile, kEffectSeconds);
  log_info("Type..." + type);
  if (n < 1) return;

  const bool coin = type == "Coin";
  int index = -1;
  // A visible label serves both as the place to fly to and as the counter that pulses; the default
  // objects step in when no listed label is active. A type other than "Coin" is treated as keys.
  GameObject* label = GameManager::active_label(coin ? gm->All_Coin_Texts : gm->All_Key_Texts, nullptr, index);
  GameObject* target = label ? label : (coin ? coin_pos.get() : cash_pos.get());
  counter = label ? label : (coin ? coin_txt.get() : cash_txt.get());
  if (label) log_info(std::to_string(index) + "..." + type + "..text...name" + label->name());
  if (!target) return log_error("CountCoins: no target for " + type);
  const Vec3 goal = target->position();
  const std::string& picture = coin ? coin_img : cash_img;
  Tweens& tw = world().service<Tweens>();
  // At least 1, so that the range below never has its low end above its high end. With 100 the
  // offsets run from -100 to 99.
  const int radius = std::max(init_radius, 1);
  // A gain of 3 flies 3 images, a gain of 50 flies 8.
  const int images = std::min(n, kMaxImages);
  for (int i = 0; i < images; ++i) {
    GameObject* img = pile->child(static_cast<std::size_t>(i));
    if (!img) {
      log_error("CountCoins: the effect template has " + std::to_string(i) + " images, not " + std::to_string(images));
      break;
    }
    // Each image starts 0.1 s after the one before it. The last of eight has d = 0.7 and ends its
    // shrinking at 0.7 + 1.5 + 1.0 = 3.2 s, which is kEffectSeconds; longer tweens or more images
    // need that constant raised too.
    const float d = 0.1f * static_cast<float>(i);
    if (auto* image = img->get_component<Image>()) {
      // The picture is set before the size, because natural_size() depends on the picture.
      image->sprite = picture;
      if (auto* rect = img->get_component<RectTransform>()) rect->set_size(image->natural_size());
    }
    img->set_local_euler_angles({0, 0, static_cast<float>(GameManager::random_range(0, 359))});
    const Vec3 at = img->position();
    img->set_local_position({at.x + static_cast<float>(GameManager::random_range(-radius, radius - 1)),
                             at.y + static_cast<float>(GameManager::random_range(-radius, radius - 1)), 0});
    // For each image the steps follow one another: it grows until d + 0.3, flies from d + 0.5 to d
    // + 1.3 while its random turn goes back to 0, and shrinks from d + 1.5.
    tw.scale(img, 1.0f, 0.3f).set_delay(d).set_ease(Ease::OutBack);
    tw.move(img, goal, 0.8f).set_delay(d + 0.5f).set_ease(Ease::InBack);
    tw.local_rotate_z(img, 0, 0.5f).set_delay(d + 0.5f).set_ease(Ease::Flash);
    tw.scale(img, 0.0f, 1.0f).set_delay(d + 1.5f).set_ease(Ease::OutBack);
    // The icon is taken to be the first child of the counter's parent. The pulse starts at 1.2 s,
    // just before the first image lands at 1.3 s, and its even number of yoyo legs ends at the
    // scale it began with.
    if (counter && counter->parent())
      if (GameObject* icon = counter->parent()->child(0))
        tw.scale(icon, 1.1f, 0.1f).set_delay(1.2f).set_loops(10, LoopType::Yoyo).set_ease(Ease::InOutSine);
  }
}

}  // namespace er
