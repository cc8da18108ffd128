#pragma once
// The few calls the level makes into tweens, widgets, animation, input,
// audio and the device, gathered in one place.
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

namespace bridge {

// Text labels.
void set_text(GameObject* label, const std::string& text);
std::string text_of(GameObject* label);

// Tweens.
void move_local_x(GameObject* o, float x, float seconds);
void shake_position(GameObject* o, float seconds, Vec3 strength, int vibrato, float randomness);
// Fill amount of a UI image: animated to `value`, and read back.
void fill_to(GameObject* image, float value, float seconds);
bool fill_amount(GameObject* image, float& out);

// Widgets.
void set_anchored_x(GameObject* o, float x);

// Animation on an object: play its default clip from the start, or stop it.
void play_animation(GameObject* o);
void stop_animation(GameObject* o);

// Input and device.
bool back_key_down(World& w);
void vibrate(World& w);

// Audio.
bool audio_paused(World& w);
void set_audio_paused(World& w, bool paused);
// One-off clip on an object's own audio player, overlapping what it plays.
void play_one_shot(GameObject* o, const std::string& clip, float volume);

}  // namespace bridge
}  // namespace er
