#pragma once
// The fly-in effect of coins and keys: images scatter, fly to the counter
// and shrink away, and the counter's icon pulses.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er {

class CoinCollectEffect : public Component {
  ER_COMPONENT(CoinCollectEffect, Component)
 public:
  // At most this many images fly, whatever the amount.
  static constexpr int kMaxImages = 8;
  // Seconds after which an effect's images have all shrunk away.
  static constexpr float kEffectSeconds = 3.2f;

  Ref<GameObject> Effect_prefab;  // a container of at least kMaxImages child images
  std::string coin_img, cash_img;       // pictures of a coin and of a key
  Ref<GameObject> coin_pos;       // default targets
  Ref<GameObject> cash_pos;
  Ref<GameObject> coin_txt;       // default counters
  Ref<GameObject> cash_txt;
  int init_radius = 100;
  Ref<GameObject> pileOfCoins;    // the container of the latest effect
  Ref<GameObject> counter;        // the counter the latest effect flies to

  static void describe(Describe<CoinCollectEffect>& d);

  // `type` "Coin" or "Key"; `n` the amount.
  void CountCoins(const std::string& type, int n);
};

}  // namespace er
