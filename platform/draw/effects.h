#pragma once
// Stand-ins for effects that have no drawing of their own yet: they hold the
// state a renderer needs and record what the game asked of them.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

// A particle effect at its object's position.
class ParticleSystem : public Component {
  ER_COMPONENT(ParticleSystem, Component)
 public:
  bool play_on_awake = true;
  bool looping = true;
  float duration = 1;        // one cycle, seconds
  float start_lifetime = 1;  // seconds a particle lives
  float start_size = 1;
  float start_speed = 1;
  Color start_color = Color::white();
  std::string texture;
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  static void describe(Describe<ParticleSystem>& d);

  void play();
  // Stops emitting; live particles fade out over start_lifetime.
  void stop();
  // Stops and removes every particle at once.
  void clear();
  bool is_playing() const { return playing_; }
  // Emitting, or particles still alive.
  bool is_alive() const { return playing_ || fade_ > 0; }
  int play_count() const { return plays_; }
  int stop_count() const { return stops_; }
  float play_time() const { return time_; }
  // Seconds of fading left after a stop.
  float fade_left() const { return fade_; }

  void awake() override;
  void update() override;

 private:
  bool playing_ = false;
  float time_ = 0;
  float fade_ = 0;
  int plays_ = 0;
  int stops_ = 0;
};

// A polyline through its points, in world space (or the object's space).
class LineRenderer : public Component {
  ER_COMPONENT(LineRenderer, Component)
 public:
  std::vector<Vec3> positions;
  bool use_world_space = true;
  float start_width = 0.1f;
  float end_width = 0.1f;
  Color start_color = Color::white();
  Color end_color = Color::white();
  std::string texture;  // the material's main texture
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  static void describe(Describe<LineRenderer>& d);

  int position_count() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or cuts.
  void set_position_count(int n);
  // Out of range: logged, nothing changes.
  void set_position(int i, Vec3 p);
  Vec3 get_position(int i) const;
  void set_positions(std::vector<Vec3> ps) { positions = std::move(ps); }
  void set_texture(std::string name) { texture = std::move(name); ++texture_changes_; }
  int texture_changes() const { return texture_changes_; }

 private:
  int texture_changes_ = 0;
};

// Shows the sprites of its children whose sorting order lies in
// (back_sorting_order, front_sorting_order].
class SpriteMask : public Component {
  ER_COMPONENT(SpriteMask, Component)
 public:
  std::string sprite;
  bool custom_range = true;
  int front_sorting_order = 0;
  int back_sorting_order = 0;
  std::string front_sorting_layer = "Default";
  std::string back_sorting_layer = "Default";

  static void describe(Describe<SpriteMask>& d);
  bool shows(int sorting_order) const { return sorting_order > back_sorting_order && sorting_order <= front_sorting_order; }
};

// Device vibration, counted.
class Vibration : public Service {
 public:
  explicit Vibration(World&) {}
  void vibrate() { ++count_; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// Vibrates the device of the current world.
void vibrate();

}  // namespace er
