#pragma once
// The flying mini-game: a bird falls and flaps up on every tap (or space);
// pipe pairs scroll in from the right with a gap at a random height; a
// passed gap scores, an obstacle ends the run. A run that passed
// target_count gaps before it ends marks clue 8, saves it at once (so a stop
// before a later save cannot lose it) and shows the clue number.
// While it waits for a start the level's time stands still (time scale 0).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Text;
class SpriteRenderer;
class MeshRenderer;
class Player;

class Floppy_Bird_Game : public Component {
  ER_COMPONENT(Floppy_Bird_Game, Component)
 public:
  Ref<Player> player;
  Ref<Text> scoreText;
  Ref<Text> targetText;
  Ref<GameObject> playButton;
  Ref<GameObject> gameOver;
  int target_count = 2;
  int target_score = 0;
  static constexpr int floppy_bird_hint = 3215;

  // The one live controller, or nullptr.
  static Floppy_Bird_Game* instance();

  static void describe(Describe<Floppy_Bird_Game>& d);
  void awake() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;

  void Play();
  void GameOver();
  void IncreaseScore();
  void Reset();
  void Pause();

 private:
  void show(Ref<GameObject>& o, bool on);
};

class Player : public Component {
  ER_COMPONENT(Player, Component)
 public:
  std::vector<std::string> sprites;  // the flap animation's pictures
  float strength = 5;                // upward speed after a flap, units a second
  float gravity = -9.81f;
  float tilt = 5;                    // degrees of z turn per unit of vertical speed
  Vec3 direction{};
  int spriteIndex = 0;

  static void describe(Describe<Player>& d);
  void on_enable() override;
  void start() override;
  void update() override;
  void on_trigger_enter_2d(Collider2D& other) override;
  void AnimateSprite();
};

class Pipes : public Component {
  ER_COMPONENT(Pipes, Component)
 public:
  Ref<GameObject> top, bottom;
  float speed = 5;
  float gap = 3;
  float leftEdge = 0;

  static void describe(Describe<Pipes>& d);
  void start() override;
  void update() override;
};

class Spawner : public Component {
  ER_COMPONENT(Spawner, Component)
 public:
  Ref<GameObject> pipesTemplate;
  float spawnRate = 1;
  float minHeight = -1, maxHeight = 2;
  float verticalGap = 3;
  Ref<GameObject> container;

  static void describe(Describe<Spawner>& d);
  void on_enable() override;
  void on_disable() override;
  void Spawn();
};

class Parallax : public Component {
  ER_COMPONENT(Parallax, Component)
 public:
  float animationSpeed = 1;  // texture offset units a second

  static void describe(Describe<Parallax>& d);
  void awake() override;
  void update() override;

 private:
  Ref<MeshRenderer> mesh_;
};

// Registers the mini-game's components; safe to call more than once.
void register_flyer_components();

}  // namespace er
