/*
 * Runs a tap-to-flap game with one registered controller. Play() clears the old pipes, restarts
 * time and enables the Player, whose trigger hits go back to the controller by tag, either as a
 * score or as the end of the run. Spawner clones a pipe pair on a timer, and each pair moves left
 * and removes itself beyond the screen edge. Between runs the controller holds the time scale at 0
 * and keeps the Player disabled, so motion based on delta_time depends on Play() having been
 * called.
 */
#include "puzzles/flyer/flyer.h"

#include <random>

#include "level/hub/global.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/draw/mesh.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

constexpr int kClueFlag = 8;
constexpr float kFlapPeriod = 0.15f;

Ref<Floppy_Bird_Game>& registered() {
  static Ref<Floppy_Bird_Game> r;
  return r;
}

// "Target - 07", "Target - 12".
std::string target_line(int n) { return std::string("Target - ") + (n <= 9 ? "0" : "") + std::to_string(n); }

void set_text(Ref<Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

Floppy_Bird_Game* Floppy_Bird_Game::instance() { return registered().get(); }

void Floppy_Bird_Game::describe(Describe<Floppy_Bird_Game>& d) {
  d.field("player", &Floppy_Bird_Game::player)
      .field("scoreText", &Floppy_Bird_Game::scoreText)
      .field("targetText", &Floppy_Bird_Game::targetText)
      .field("playButton", &Floppy_Bird_Game::playButton)
      .field("gameOver", &Floppy_Bird_Game::gameOver)
      .field("target_count", &Floppy_Bird_Game::target_count)
      .op("Play", &Floppy_Bird_Game::Play)
      .op("GameOver", &Floppy_Bird_Game::GameOver)
      .op("IncreaseScore", &Floppy_Bird_Game::IncreaseScore);
}

// A second controller removes itself.
void Floppy_Bird_Game::awake() {
  if (Floppy_Bird_Game* other = instance(); other && other != this) {
    world().destroy(&game_object());
    return;
  }
  registered() = this;
}

// Only the registered controller clears the entry; a duplicate on its way out must leave the live
// one in place.
void Floppy_Bird_Game::on_destroy() {
  if (instance() == this) registered() = nullptr;
}

void Floppy_Bird_Game::start() {
  // A duplicate that awake() has marked for removal must not pause the game of the registered
  // controller.
  if (instance() != this) return;
  Reset();
  Pause();
}

// The level's time runs again whenever the game is away.
void Floppy_Bird_Game::on_disable() {
  if (instance() == this) world().set_time_scale(1);
}

void Floppy_Bird_Game::show(Ref<GameObject>& o, bool on) {
  if (o) o->set_active(on);
}

void Floppy_Bird_Game::Reset() {
  target_score = 0;
  set_text(targetText, target_line(target_count));
}

void Floppy_Bird_Game::Pause() {
  world().set_time_scale(0);
  // Disabling the bird also makes it ignore trigger hits, and enabling it again in Play() puts it
  // back at its starting height.
  if (player) player->set_enabled(false);
}

void Floppy_Bird_Game::Play() {
  Reset();
  show(playButton, false);
  show(gameOver, false);
  world().set_time_scale(1);
  if (player) player->set_enabled(true);
  // Pairs left from the last run would otherwise still stand in the way of the new one.
  for (Pipes* p : world().find_all_components<Pipes>()) world().destroy(&p->game_object());
}

void Floppy_Bird_Game::IncreaseScore() {
  ++target_score;
  // With a target of 2 the line goes from "Target - 02" to "Target - 01" and then to "Target
  // Completed". Later gaps still raise target_score but leave the text as it is.
  const int remaining = target_count - target_score;
  set_text(targetText, remaining > 0 ? target_line(remaining) : "Target Completed");
}

// The clue once the target was reached, saved at once: a run ended before
// the level's next save would otherwise lose the clue for good, as no other
// step sets it.
void Floppy_Bird_Game::GameOver() {
  show(playButton, true);
  show(gameOver, true);
  // At least, not exactly, because a run goes on after the target is reached and may end with a
  // higher score.
  if (target_score >= target_count) {
    set_hub_flag(Global::seen_arr, kClueFlag, "seen_arr");
    set_text(scoreText, std::to_string(floppy_bird_hint));
    if (Global* g = Global::of(game_object())) g->SaveGame();
  }
  Pause();
}

void Player::describe(Describe<Player>& d) {
  d.field("sprites", &Player::sprites)
      .field("strength", &Player::strength)
      .field("gravity", &Player::gravity)
      .field("tilt", &Player::tilt)
      .op("AnimateSprite", &Player::AnimateSprite);
}

// At rest at height 0 whenever a run starts.
void Player::on_enable() {
  // Only the height is reset; x and z stay as placed in the scene. Clearing direction keeps the
  // falling speed of the last run out of the new one.
  Vec3 p = game_object().position();
  p.y = 0;
  game_object().set_position(p);
  direction = {};
}

void Player::start() { invoke_repeating("AnimateSprite", kFlapPeriod, kFlapPeriod); }

void Player::AnimateSprite() {
  if (sprites.empty()) return;
  // Wraps round: with 3 pictures the index goes 0, 1, 2, 0. The empty list is ruled out above, as
  // the remainder by 0 is undefined.
  spriteIndex = (spriteIndex + 1) % static_cast<int>(sprites.size());
  if (auto* sr = game_object().get_component<SpriteRenderer>()) sr->sprite = sprites[static_cast<std::size_t>(spriteIndex)];
}

void Player::update() {
  Input& in = world().service<Input>();
  const float dt = world().time().delta_time;
  // A flap replaces the speed and does not add to it, so it lifts the bird equally from a slow or
  // a fast fall. With strength 5 and gravity -9.81 the rise lasts about half a second.
  if (in.key_down(Key::Space) || in.pointer_down()) direction = {0, strength, 0};
  // The speed is updated before the position, so the move below already uses the new speed.
  direction.y += gravity * dt;
  GameObject& o = game_object();
  o.set_position(o.position() + direction * dt);
  const Vec3 e = o.euler_angles();
  // The turn follows the vertical speed: with tilt 5, a fall at 5 units a second gives -25
  // degrees.
  o.set_euler_angles({e.x, e.y, direction.y * tilt});
}

void Player::on_trigger_enter_2d(Collider2D& other) {
  Floppy_Bird_Game* game = Floppy_Bird_Game::instance();
  // GameOver() disables the bird, so a second hit after the end of the run neither ends it again
  // nor scores.
  if (!game || !enabled()) return;
  const std::string& tag = other.game_object().tag();
  if (tag == "Obstacle") game->GameOver();
  else if (tag == "Scoring") game->IncreaseScore();
}

void Pipes::describe(Describe<Pipes>& d) {
  d.field("top", &Pipes::top).field("bottom", &Pipes::bottom).field("speed", &Pipes::speed).field("gap", &Pipes::gap);
}

void Pipes::start() {
  Camera* cam = Camera::main();
  // World x of the screen's left side, less one unit so that the pair goes a little beyond it
  // before it is removed. Without a camera the edge is at -1.
  leftEdge = (cam ? cam->screen_to_world({0, 0, 0}).x : 0) - 1;
  // Each half moves by half the gap, on top of the distance it has in the template: a gap of 3
  // adds 1.5 upwards and 1.5 downwards.
  if (top) top->set_position(top->position() + Vec3{0, gap / 2, 0});
  if (bottom) bottom->set_position(bottom->position() - Vec3{0, gap / 2, 0});
}

void Pipes::update() {
  GameObject& o = game_object();
  o.set_position(o.position() - Vec3{speed * world().time().delta_time, 0, 0});
  if (o.position().x < leftEdge) world().destroy(&o);
}

void Spawner::describe(Describe<Spawner>& d) {
  d.field("pipesTemplate", &Spawner::pipesTemplate)
      .field("spawnRate", &Spawner::spawnRate)
      .field("minHeight", &Spawner::minHeight)
      .field("maxHeight", &Spawner::maxHeight)
      .field("verticalGap", &Spawner::verticalGap)
      .field("container", &Spawner::container)
      .op("Spawn", &Spawner::Spawn);
}

void Spawner::on_enable() {
  // spawnRate is the number of seconds between pairs, so a larger value means fewer pipes. The
  // first pair comes after one full interval, and a value of 0 or less starts no timer.
  if (spawnRate > 0) invoke_repeating("Spawn", spawnRate, spawnRate);
  else log_error(type_name() + ": spawnRate must be above 0");
}

// Without this, enabling the spawner again would add a second timer beside the first.
void Spawner::on_disable() { cancel_invoke("Spawn"); }

void Spawner::Spawn() {
  if (!pipesTemplate) return;
  GameObject* copy = world().instantiate(*pipesTemplate, container.get(), game_object().position());
  if (!copy) return;
  copy->set_rotation(Quat::identity());
  // The distribution needs a lower bound that is not above the upper one, so an equal or reversed
  // range falls back to minHeight.
  const float lift = maxHeight > minHeight
                         ? std::uniform_real_distribution<float>(minHeight, maxHeight)(tweens().rng())
                         : minHeight;
  copy->set_position(copy->position() + Vec3{0, lift, 0});
  // Set before the copy is activated, because Pipes::start() reads the gap once to move the halves
  // apart.
  if (auto* p = copy->get_component<Pipes>()) p->gap = verticalGap;
  copy->set_active(true);
}

void Parallax::describe(Describe<Parallax>& d) { d.field("animationSpeed", &Parallax::animationSpeed); }

void Parallax::awake() { mesh_ = game_object().get_component<MeshRenderer>(); }

void Parallax::update() {
  // The step is scaled by delta_time, so the background scrolls at the same rate whatever the
  // frame rate.
  if (mesh_) mesh_->scroll_texture({animationSpeed * world().time().delta_time, 0});
}

void register_flyer_components() {
  register_once([] {
    auto& r = component_registry();
    r.add<Floppy_Bird_Game>();
    r.add<Player>();
    r.add<Pipes>();
    r.add<Spawner>();
    r.add<Parallax>();
  });
}

}  // namespace er
