/*
 * Small wrappers that let level code reach labels, images, tweens, input, vibration and audio
 * without handling the platform classes itself. The object helpers accept null and then do
 * nothing, or report an empty text or false; the world-wide ones fetch a service from the World
 * passed in.
 */
#include "level/hub/bridge.h"

#include "platform/motion/animation.h"
#include "platform/audio/audio.h"
#include "platform/draw/effects.h"
#include "platform/motion/input.h"
#include "platform/motion/tween.h"
#include "platform/draw/ui.h"

namespace er {
namespace bridge {

void set_text(GameObject* label, const std::string& text) {
  if (label)
    if (auto* t = label->get_component<Text>()) t->set_text(text);
}

std::string text_of(GameObject* label) {
  auto* t = label ? label->get_component<Text>() : nullptr;
  return t ? t->text : std::string();
}

void move_local_x(GameObject* o, float x, float seconds) {
  if (o) o->world().service<Tweens>().move_local_x(o, x, seconds);
}

void shake_position(GameObject* o, float seconds, Vec3 strength, int vibrato, float randomness) {
  if (o) o->world().service<Tweens>().shake_position(o, seconds, strength, vibrato, randomness, true);
}

void fill_to(GameObject* image, float value, float seconds) {
  if (!image) return;
  if (auto* img = image->get_component<Image>()) {
    Tweens& tw = image->world().service<Tweens>();
    // An earlier fill still running would keep writing the same amount, so it is ended before the
    // new one starts.
    tw.kill(img);
    tw.fill(img, value, seconds);
  }
}

bool fill_amount(GameObject* image, float& out) {
  auto* img = image ? image->get_component<Image>() : nullptr;
  // Written only when an image is found, so the caller's value survives a false return.
  if (img) out = img->fill_amount;
  return img != nullptr;
}

void set_anchored_x(GameObject* o, float x) {
  if (!o) return;
  Vec3 p = o->local_position();
  // Only x changes: with x = 5, a local position of (10, 20, 0) becomes (5, 20, 0).
  o->set_local_position({x, p.y, p.z});
}

void play_animation(GameObject* o) {
  if (o)
    if (auto* a = o->get_component<Animation>()) a->play();
}

void stop_animation(GameObject* o) {
  if (o)
    if (auto* a = o->get_component<Animation>()) a->stop();
}

bool back_key_down(World& w) { return w.service<Input>().key_down(Key::Back); }

void vibrate(World& w) { w.service<Vibration>().vibrate(); }

bool audio_paused(World& w) { return w.service<Audio>().paused(); }

void set_audio_paused(World& w, bool paused) { w.service<Audio>().set_paused(paused); }

void play_one_shot(GameObject* o, const std::string& clip, float volume) {
  // A missing AudioSource is added on first use, and later clips on the object reuse it.
  if (o) o->get_or_add_component<AudioSource>()->play_one_shot(clip, volume);
}

}  // namespace bridge
}  // namespace er
