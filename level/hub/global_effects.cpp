// The hub's effects: special objects, particle effects, inventory strip
// scrolling, the view backdrop screenshot and the record of finished hint targets.
#include <cmath>

#include "level/hub/conditions.h"
#include "level/hub/global.h"
#include "level/hub/level_effects.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/draw/effects.h"
#include "platform/draw/render.h"
#include "platform/motion/camera.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

// Plays the hub's visual feedback: the flight of a collected special object, particle bursts,
// strip scrolling and the captured view backdrop. Objects are named by path and looked up in the
// scene, and movement is handed to the shared tween service. Two flags guard running animations:
// mouse_enabled is off during a special object's flight and i_box_move during a strip step. A
// delayed named call turns each on again, so a path that clears a flag must also schedule that
// call.
constexpr std::size_t kSpecialNumberAt = 13;  // "special_obj1_" before the number
constexpr float kStripStepTime = 0.5f;
constexpr float kStripPause = 0.6f;
constexpr std::size_t kStripPage = 10;  // entries the strip shows without scrolling

float world_y(const GameObject* o) { return o->position().y; }

const LevelEffects* level_effects(const GameObject* custom) {
  return custom ? custom->get_component<LevelEffects>() : nullptr;
}

}  // namespace

GameObject* Global::level_object(const std::string& path, const char* what) const {
  Scene* s = game_object().scene();
  GameObject* o = s ? s->find(path) : nullptr;
  if (!o) log_error(std::string(what) + ": the level has no object \"" + path + "\"");
  return o;
}

// ------------------------------------------------------- special objects

std::optional<int> Global::special_number(const std::string& name) {
  // Thirteen characters are skipped, so the kind must be a single digit: "special_obj2_7" leaves
  // "7". A name of 13 characters or fewer gives no number.
  std::optional<int> n = name.size() > kSpecialNumberAt ? parse_int(name.substr(kSpecialNumberAt)) : std::nullopt;
  if (!n) log_error(name + ": a special object's name ends in its number after \"special_obj<kind>_\"");
  return n;
}

void Global::special_obj(const std::string& path) {
  GameObject* pressed = level_object(path, "special_obj");
  if (!pressed) return;
  // Input goes off only once the object is found, since spcl_obj_collected, which turns it on
  // again, is scheduled only on that path.
  mouse_enabled = false;
  pressed->set_active(false);
  const std::string& name = pressed->name();
  std::optional<int> n = special_number(name);

  GameObject& root = game_object();
  GameObject* icon = root.find("Special_obj/tween");
  GameObject* panel = root.find("Special_obj/panel");
  // Both kind icons are hidden first, so the one left from an earlier collection does not fly
  // along with this one.
  show(root.find("Special_obj/tween/1"), false);
  show(root.find("Special_obj/tween/2"), false);
  for (const char* kind : {"1", "2"}) {
    std::string tag = std::string("special_obj") + kind;
    if (name.find(tag) == std::string::npos) continue;
    show(root.find(std::string("Special_obj/tween/") + kind), true);
    // An unreadable number only drops the message to the host page; the flight and the return of
    // input go on.
    if (n) send_host_message(tag, std::to_string(*n));
    break;
  }

  if (!icon || !panel) {
    log_error("special_obj: the level has no \"Special_obj/tween\" or \"Special_obj/panel\"");
  } else {
    Tweens& tw = world().service<Tweens>();
    // A flight still under way gives way to this one.
    tw.kill(icon);
    // The panel is killed as well as the icon because both take part in the flight, and an old
    // slide would pull against the new one.
    tw.kill(panel);
    tw.move_local_x(panel, 190, 0.5f);
    tw.sequence(icon)
        .append(tw.scale(icon, 3.0f, 0.5f))
        .append(tw.scale(icon, 1.0f, 1.0f))
        .append(tw.move_local_x(icon, 40, 1.0f))
        .set_auto_kill(false);
    // The zero-length first move puts the icon on the pressed object. The steps then take 0.5 s to
    // the origin and 1.0 s to the panel, 1.5 s in all, before the panel slides back.
    tw.sequence(icon)
        .append(tw.move(icon, pressed->position(), 0))
        .append(tw.move(icon, {0, 0, 0}, 0.5f))
        .append(tw.move_local(icon, {230, 0, 0}, 1.0f))
        .append(tw.move_local_x(panel, 0, 1.0f))
        .set_auto_kill(false);
  }
  // At 1.6 s the icon has just arrived after its 1.5 s of moves. The call stands outside the
  // branch above so that input returns even in a level without the icon or panel.
  invoke("spcl_obj_collected", 1.6f);
}

void Global::spcl_obj_collected() {
  hint_viewer_fun("Special Object Collected");
  mouse_enabled = true;
}

// ----------------------------------------------------- particle effects

void Global::play_effect(GameObject* effect, const std::string& node) {
  GameObject* at = level_object(node, "effect");
  if (!effect || !at) return;
  if (auto* ps = effect->get_component<ParticleSystem>()) ps->play();
  effect->set_position(at->position());
}

void Global::obj_col_eff_fun(const std::string& node) {
  // The effect belongs to the LevelEffects component on Custom_Script; without one, play_effect
  // gets nullptr and plays nothing.
  const LevelEffects* e = level_effects(Custom_Script);
  play_effect(e ? e->collect_effect() : nullptr, node);
}

void Global::open_eff_fun(const std::string& node) {
  const LevelEffects* e = level_effects(Custom_Script);
  play_effect(e ? e->open_effect() : nullptr, node);
}

// ------------------------------------------------ inventory strip scrolling

void Global::down_arw_fun() {
  if (!i_box_move || inv_arr.size() <= kStripPage || !Boxes) return;
  GameObject* limit = game_object().find("inventory/i_btn/bot_limit");
  // More than five children are required because child 5 is read next.
  if (!limit || Boxes->child_count() <= 5) return;
  float bottom = world_y(limit);
  // Scrolling down raises the strip, so it stops once child 0 or child 5 stands above the lower
  // limit.
  if (world_y(Boxes->child(5)) > bottom || world_y(Boxes->child(0)) > bottom) return;
  // Blocks further presses until the step is over. The target is computed from the current
  // position, so a press in mid-step would leave the strip off its 95-unit grid. The 0.6 s pause
  // outlasts the 0.5 s move.
  i_box_move = false;
  world().service<Tweens>().move_local_y(Boxes, Boxes->local_position().y + kStripStep, kStripStepTime);
  invoke("i_box_move_enab_fun", kStripPause);
}

void Global::up_arw_fun() {
  if (!i_box_move || !Boxes || Boxes->child_count() == 0) return;
  GameObject* limit = game_object().find("inventory/i_btn/up_limit");
  if (!limit) return;
  GameObject* last = Boxes->child(Boxes->child_count() - 1);
  // Here the last child decides: once it is below the upper limit the strip goes no lower. At
  // equal height one more step is allowed.
  bool last_below = world_y(limit) > world_y(last);
  log_info(last_below ? "True" : "False");
  if (last_below) return;
  i_box_move = false;
  world().service<Tweens>().move_local_y(Boxes, Boxes->local_position().y - kStripStep, kStripStepTime);
  invoke("i_box_move_enab_fun", kStripPause);
}

void Global::i_box_move_enab_fun() { i_box_move = true; }

// ------------------------------------------------------ backdrop screenshot

void Global::CaptureAndApplyScreenshot() {
  if (!game_object().find_child("Bg" + std::to_string(current_bg))) return;
  if (!screenshotSpriteRenderer || screenshotSpriteRenderer->sprite.empty()) return;
  // The texture grows with the screen scale: at a factor of 1.5 on both axes it is 1920 by 960.
  int w = static_cast<int>(std::nearbyint(scaleFactorX * 1280.0f));
  int h = static_cast<int>(std::nearbyint(scaleFactorY * 640.0f));
  if (!SS_Camera) {
    log_error("No main camera found!");
    return;
  }
  int layer = layer_from_name(kScreenshotLayer);
  if (layer < 0) {
    log_error("Layer screenshot does not exist!");
    return;
  }
  if (w <= 0 || h <= 0) return;
  // The capture renders once into a texture of its own, which the backdrop then shows.
  unsigned mask = SS_Camera->culling_mask;
  SS_Camera->culling_mask = layer_bit(layer);
  world().service<Renderer>().render_camera_to_texture(*SS_Camera, kBackdropTexture, w, h);
  SS_Camera->culling_mask = mask;

  SpriteRenderer& sr = *screenshotSpriteRenderer;
  sr.sprite = kBackdropTexture;
  sr.rect = {};
  sr.size = {0, 0};
  sr.pixels_per_unit = 100;
  // Undoes the texture's scaling: at a factor of 1.5, 1920 pixels at 100 per unit are 19.2 units,
  // and times 66.67 they give 1280 again.
  sr.game_object().set_local_scale({100.0f / scaleFactorX, 100.0f / scaleFactorY, 1});
}

// ------------------------------------------------------------ hint record

void Global::hint_helper(const std::string& name) {
  // The comma comes before each name, so from an empty record "a" and "b" give ",a,b". Repeated
  // names are added again.
  your_check_hints += "," + name;
  log_info("your_check_hints[" + your_check_hints + "]");
}

}  // namespace er
