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

  GameObject* Effect_prefab = nullptr;  // a container of at least kMaxImages child images
  std::string coin_img, cash_img;       // pictures of a coin and of a key
  GameObject* coin_pos = nullptr;       // default targets
  GameObject* cash_pos = nullptr;
  GameObject* coin_txt = nullptr;       // default counters
  GameObject* cash_txt = nullptr;
  int init_radius = 100;
  GameObject* pileOfCoins = nullptr;    // the container of the latest effect
  GameObject* counter = nullptr;        // the counter the latest effect flies to

  static void describe(Describe<CoinCollectEffect>& d);

  // `type` "Coin" or "Key"; `n` the amount.
  void CountCoins(const std::string& type, int n);
};

}  // namespace er
