/*
 * Implements the UI components: rects and canvases that place graphics in the world, rich text
 * parsing, calls stored in scene data, and the controls. The slider and the input field hold a
 * value, push it into the objects they point at and then tell their listeners. A button click and
 * the end of an edit run the stored calls before the functions added in code. Since such code may
 * change the control that runs it, the lists are copied first. One input field at a time has the
 * focus, process-wide.
 */
#include "platform/draw/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/motion/camera.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/draw/pictures.h"
#include "platform/core/live_list.h"
#include "platform/core/world.h"

namespace er {

// ---------------------------------------------------------------- rects

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("width", &RectTransform::width).non_negative()
      .field("height", &RectTransform::height).non_negative()
      .field("pivot", &RectTransform::pivot)
      .field("anchored_position", &RectTransform::anchored_);
}

void RectTransform::awake() {
  // A place read from scene data waits in anchored_ until awake; NaN in x means none is pending,
  // and then the object stays where it is.
  if (!std::isnan(anchored_.x)) set_anchored_position(anchored_);
  anchored_ = {NAN, NAN};
}

// Before awake, the place from scene data is still pending: it is read and
// replaced as if it were in place already.
Vec2 RectTransform::anchored_position() const {
  return std::isnan(anchored_.x) ? game_object().local_position().xy() : anchored_;
}

void RectTransform::set_anchored_position(Vec2 p) {
  // Drops the pending place first, otherwise awake would move the object back to the one from
  // scene data.
  anchored_ = {NAN, NAN};
  Vec3 l = game_object().local_position();
  game_object().set_local_position({p.x, p.y, l.z});
}

// The pivot sits at the object's origin: 200 x 100 with pivot (0.5, 0) spans x from -100 to 100
// and y from 0 to 100.
Rect RectTransform::local_rect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }

void RectTransform::world_corners(Vec3 out[4]) const {
  Rect r = local_rect();
  const GameObject& o = game_object();
  // Lower-left, upper-left, upper-right, lower-right, the same order as the corners of a Quad.
  out[0] = o.transform_point({r.x, r.y, 0});
  out[1] = o.transform_point({r.x, r.y + r.h, 0});
  out[2] = o.transform_point({r.x + r.w, r.y + r.h, 0});
  out[3] = o.transform_point({r.x + r.w, r.y, 0});
}

Rect ui_local_rect(const GameObject& o, Vec2 fallback) {
  if (auto* rt = o.get_component<RectTransform>()) return rt->local_rect();
  return {-fallback.x * 0.5f, -fallback.y * 0.5f, fallback.x, fallback.y};
}

// ---------------------------------------------------------------- canvas

void Canvas::describe(Describe<Canvas>& d) {
  d.field("sorting_layer", &Canvas::sorting_layer)
      .field("sorting_order", &Canvas::sorting_order).sorting_order()
      .field("screen_space", &Canvas::screen_space)
      .field("reference_height", &Canvas::reference_height).non_negative();
}

// The live list deals in plain pointers, so each add here relies on the matching remove in
// on_disable.
void Canvas::on_enable() { world().service<LiveList<Canvas>>().add(this); }
void Canvas::on_disable() { world().service<LiveList<Canvas>>().remove(this); }
const std::vector<Canvas*>& Canvas::all_live(World& world) { return LiveList<Canvas>::of(world); }

// Centres the canvas on the camera, keeping its own z, and scales it to the camera's view. A
// CanvasScaler wins over reference_height. With a reference height of 720 and an orthographic size
// of 5, one canvas unit becomes 10 / 720, about 0.0139 world units.
void Canvas::fit_to_camera(const Camera& cam) {
  const float view_height = cam.orthographic_size * 2.0f;
  float s = 0;
  if (auto* scaler = game_object().get_component<CanvasScaler>()) {
    const float h = static_cast<float>(cam.pixel_height());
    // The factor is pixels per canvas unit, and view_height / h is world units per pixel. A factor
    // of 1.5 on 1080 pixels showing 10 world units again gives about 0.0139.
    s = scaler->scale_factor(static_cast<float>(cam.pixel_width()), h) * (h > 0 ? view_height / h : 0);
  } else if (reference_height > 0) {
    s = view_height / reference_height;
  }
  // Written as a negated comparison so that NaN is caught too. The canvas then keeps its place and
  // scale, as it does with neither a scaler nor a reference height.
  if (!(s > 0) || !std::isfinite(s)) return;
  Vec3 c = cam.game_object().position();
  GameObject& o = game_object();
  o.set_position({c.x, c.y, o.position().z});
  // The local scale is divided by the parent's so that the canvas ends up at s in the world; an
  // axis where the parent's scale is 0 takes s itself rather than dividing by zero.
  Vec3 parent_scale = o.parent() ? o.parent()->lossy_scale() : Vec3::one();
  o.set_local_scale({parent_scale.x ? s / parent_scale.x : s, parent_scale.y ? s / parent_scale.y : s, 1});
}

void CanvasScaler::describe(Describe<CanvasScaler>& d) {
  d.field("reference_resolution", &CanvasScaler::reference_resolution)
      .field("match_width_or_height", &CanvasScaler::match_width_or_height);
}

float CanvasScaler::scale_factor(float w, float h) const {
  const Vec2 ref = reference_resolution;
  // fit_to_camera takes 0 as a sign to leave the canvas alone.
  if (!(w > 0 && h > 0 && ref.x > 0 && ref.y > 0)) return 0;
  // std::clamp lets NaN through, so a match that is not finite counts as 0, which follows the
  // width alone.
  const float m = std::clamp(std::isfinite(match_width_or_height) ? match_width_or_height : 0.0f, 0.0f, 1.0f);
  // Blending the logarithms makes twice as wide and half as high cancel out at a match of 0.5. For
  // a 1280 x 720 reference on 2560 x 720 pixels the logs are 1 and 0: match 0 gives 2, match 1
  // gives 1, and 0.5 gives about 1.41.
  const float log_w = std::log2(w / ref.x);
  const float log_h = std::log2(h / ref.y);
  return std::exp2(log_w + (log_h - log_w) * m);
}

// ---------------------------------------------------------------- graphics

void Graphic::describe(Describe<Graphic>& d) {
  d.field("color", &Graphic::color).field("raycast_target", &Graphic::raycast_target);
}

Canvas* Graphic::canvas() const { return game_object().get_component_in_parent<Canvas>(); }

void Image::describe(Describe<Image>& d) {
  d.field("sprite", &Image::sprite)
      .field("fill_method", &Image::fill_method)
      .field("fill_amount", &Image::fill_amount)
      .field("fill_origin", &Image::fill_origin)
      .field("fill_clockwise", &Image::fill_clockwise);
}

Vec2 Image::natural_size() const {
  int w = 0, h = 0;
  if (picture_catalog_size(sprite, w, h)) return {static_cast<float>(w), static_cast<float>(h)};
  return {100, 100};
}

void RawImage::describe(Describe<RawImage>& d) {
  d.field("texture", &RawImage::texture).field("uv_rect", &RawImage::uv_rect);
}

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text)
      .field("font", &Text::font)
      .field("font_size", &Text::font_size).non_negative()
      .field("bold", &Text::bold)
      .field("alignment", &Text::alignment)
      .field("rich_text", &Text::rich_text)
      .field("wrap", &Text::wrap)
      .field("line_spacing", &Text::line_spacing);
}

// ---------------------------------------------------------------- rich text

bool parse_color_name(std::string_view s, Color& out) {
  // Strips one pair of matching quotes, single or double. The size check keeps a lone quote from
  // being taken for both ends.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  if (!s.empty() && s[0] == '#') return parse_hex_color(s, out);
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {
      {"red", {1, 0, 0}},         {"green", {0, 0.5f, 0}},        {"blue", {0, 0, 1}},
      {"white", {1, 1, 1}},       {"black", {0, 0, 0}},           {"yellow", {1, 0.92f, 0.016f}},
      {"cyan", {0, 1, 1}},        {"aqua", {0, 1, 1}},            {"magenta", {1, 0, 1}},
      {"fuchsia", {1, 0, 1}},     {"grey", {0.5f, 0.5f, 0.5f}},   {"gray", {0.5f, 0.5f, 0.5f}},
      {"orange", {1, 0.65f, 0}},  {"purple", {0.5f, 0, 0.5f}},    {"brown", {0.65f, 0.16f, 0.16f}},
      {"lime", {0, 1, 0}},        {"maroon", {0.5f, 0, 0}},       {"navy", {0, 0, 0.5f}},
      {"olive", {0.5f, 0.5f, 0}}, {"silver", {0.75f, 0.75f, 0.75f}}, {"teal", {0, 0.5f, 0.5f}},
      {"darkblue", {0, 0, 0.63f}}, {"lightblue", {0.68f, 0.85f, 0.9f}},
  };
  // Names match exactly, in lower case: "Red" is unknown, and out then stays as it was.
  for (auto& n : names)
    if (s == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

// Walks the text once, gathering characters in cur and cutting a span where a tag may change the
// style. Colours and sizes nest as stacks whose bottom entry is the caller's and stays put, so a
// stray closing tag changes nothing. A style left open holds to the end of the text.
std::vector<TextSpan> parse_rich_text(std::string_view s, Color color, bool bold, int size) {
  std::vector<TextSpan> out;
  std::vector<Color> colors{color};
  std::vector<int> sizes{size};
  int bold_depth = 0;
  std::string cur;
  // Has to run before colors, sizes or bold_depth change, because the gathered text takes the
  // style in force at this moment.
  auto flush = [&] {
    if (cur.empty()) return;
    TextSpan sp{cur, colors.back(), bold || bold_depth > 0, sizes.back()};
    // Text in the same style as the span before is joined to it, so a tag that changes nothing
    // does not split a run.
    if (!out.empty() && out.back().color == sp.color && out.back().bold == sp.bold && out.back().size == sp.size)
      out.back().text += cur;
    else
      out.push_back(std::move(sp));
    cur.clear();
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        Color c;
        // Italic tags are taken out of the text but leave the style as it is.
        if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
          flush();
          if (tag == "b") ++bold_depth;
          else if (tag == "/b" && bold_depth > 0) --bold_depth;
        } else if (tag.substr(0, 6) == "color=" && parse_color_name(tag.substr(6), c)) {
          flush();
          colors.push_back(c);
        } else if (tag == "/color") {
          flush();
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.substr(0, 5) == "size=" && tag.size() > 5) {
          // strtol needs a terminated string, which a string_view does not promise.
          std::string num(tag.substr(5));
          char* end = nullptr;
          long n = std::strtol(num.c_str(), &end, 10);
          // The whole value must be a number from 1 to 999. With "20px" the parse stops at the p,
          // so the tag stays in the text as written.
          known = end && *end == '\0' && n > 0 && n < 1000;
          if (known) {
            flush();
            sizes.push_back(static_cast<int>(n));
          }
        } else if (tag == "/size") {
          flush();
          if (sizes.size() > 1) sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown tag gives up only its '<' as plain text, and the scan goes on right behind it. In
    // "1 < 2" followed by a bold tag, the first '<' pairs with the bold tag's '>' and is no tag,
    // yet the bold tag is still found afterwards.
    cur += s[i++];
  }
  flush();
  return out;
}

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  // Counts code points by skipping continuation bytes, those of the form 10xxxxxx: a two-byte
  // letter counts once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// ---------------------------------------------------------------- calls

bool FieldCodec<UiCall>::load(UiCall& v, const Json& j, LoadContext& ctx) {
  // Takes an array of target, op and an optional arg, or an object with those keys. Values go into
  // locals first, so a refused one leaves v untouched.
  std::string target, op, arg;
  if (j.is_array() && j.size() >= 2 && j.size() <= 3) {
    for (auto& e : j)
      if (!e.is_string()) return false;
    target = j[0].get<std::string>();
    op = j[1].get<std::string>();
    if (j.size() == 3) arg = j[2].get<std::string>();
  } else if (j.is_object()) {
    // A number is taken as its JSON text, so an arg of 5 becomes "5"; the array form accepts
    // strings only.
    auto str = [&](const char* k, std::string& out, bool required) {
      if (!j.contains(k)) return !required;
      if (j[k].is_string()) out = j[k].get<std::string>();
      else if (j[k].is_number()) out = j[k].dump();
      else return false;
      return true;
    };
    if (!str("target", target, true) || !str("op", op, true) || !str("arg", arg, false)) return false;
  } else {
    return false;
  }
  if (op.empty()) return false;
  v.op = op;
  v.arg = arg;
  v.target = nullptr;
  if (!target.empty()) {
    // The path is resolved later and the result written through this pointer, so v must stay at
    // the same address until the deferred references have been filled in.
    Ref<GameObject>* slot = &v.target;
    ctx.defer(target, [slot](GameObject* o) { *slot = o; });
  }
  return true;
}

void FieldCodec<UiCall>::copy(UiCall& d, const UiCall& s, const CloneContext& c) {
  d = s;
  // The plain assignment brought over the source's target; the clone context decides which object
  // the copy points at.
  d.target = c.map(s.target.get());
}

Json FieldCodec<UiCall>::save(const UiCall& v) {
  return Json{{"target", v.target ? Json(v.target->path()) : Json(nullptr)}, {"op", v.op}, {"arg", v.arg}};
}

// Hands the operation to the first live component of the target that has it and returns that
// call's result. The argument passed in is the one used, not c.arg, so callers choose between
// them; where only names the caller in the log.
bool run_ui_call(const UiCall& c, const std::string& arg, const std::string& where) {
  if (!c.target || c.target->destroyed()) {
    log_error(where + ": call \"" + c.op + "\" has no target object");
    return false;
  }
  for (auto& comp : c.target->components())
    if (!comp->destroyed() && comp->has_op(c.op)) return comp->call(c.op, arg);
  log_error(where + ": no component of " + c.target->path() + " has an operation \"" + c.op + "\"");
  return false;
}

// ---------------------------------------------------------------- button

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable)
      .field("on_click", &Button::on_click)
      .field("pressed_tint", &Button::pressed_tint)
      .field("disabled_tint", &Button::disabled_tint)
      .op("click", &Button::click_op);
}

void Button::click_op() { click(); }

// Runs the calls from scene data, then the calls added in code, then the functions. Because copies
// are walked, a listener removed by an earlier one still runs in this click, and one added waits
// for the next.
bool Button::click() {
  if (!interactable || !is_active_and_enabled()) return false;
  std::string where = "Button " + game_object().path();
  // Copies: a call may change the lists.
  auto calls = on_click;
  auto added = added_calls_;
  auto fns = added_fns_;
  for (auto& c : calls) run_ui_call(c, c.arg, where);
  for (auto& c : added) run_ui_call(c, c.arg, where);
  for (auto& f : fns)
    if (f) f();
  return true;
}

void Button::add_listener(GameObject* target, std::string op, std::string arg) {
  added_calls_.push_back({target, std::move(op), std::move(arg)});
}
void Button::add_listener(std::function<void()> fn) { added_fns_.push_back(std::move(fn)); }
// Only listeners added in code go; on_click from scene data stays.
void Button::remove_all_listeners() {
  added_calls_.clear();
  added_fns_.clear();
}

void Button::set_interactable(bool on) {
  interactable = on;
  // Ends a press in progress, so the pressed tint does not come back when the button is made
  // interactable again.
  if (!on) pressed_ = false;
  refresh_tint();
}

void Button::press(bool down) {
  pressed_ = down && interactable;
  refresh_tint();
}

void Button::on_pointer_down(const PointerEvent&) { press(true); }
void Button::on_pointer_up(const PointerEvent&) { press(false); }
namespace {
// Taps reach a control through the same picking as world objects: a control
// without a collider gets a box the size of its rect.
void ensure_tap_collider(GameObject& o) {
  if (!o.get_component<Collider2D>()) o.add_component<BoxCollider2D>();
}
}  // namespace

void Button::awake() { ensure_tap_collider(game_object()); }

void Slider::awake() {
  ensure_tap_collider(game_object());
  // Clamps the value from scene data and places the fill and handle, without telling listeners.
  set_value(value, false);
}

void InputField::awake() {
  ensure_tap_collider(game_object());
  // Applies the character limit to the text from scene data and brings the label and placeholder
  // in line with it.
  set_text(text);
}

void Button::on_disable() {
  pressed_ = false;
  refresh_tint();
}

void Button::refresh_tint() {
  // The tint is kept apart from the graphic's own color, which stays as set; disabled wins over
  // pressed.
  Graphic* g = get_component<Graphic>();
  if (!g) return;
  g->tint = !interactable ? disabled_tint : pressed_ ? pressed_tint : Color::white();
}

// ---------------------------------------------------------------- slider

void Slider::describe(Describe<Slider>& d) {
  d.field("value", &Slider::value)
      .field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("whole_numbers", &Slider::whole_numbers)
      .field("interactable", &Slider::interactable)
      .field("fill", &Slider::fill)
      .field("handle", &Slider::handle)
      .op("set_value", &Slider::set_value_op);
}

void Slider::set_value_op(float v) { set_value(v); }

float Slider::normalized_value() const {
  // An empty or reversed range gives 0, which also avoids dividing by zero.
  return max_value > min_value ? (value - min_value) / (max_value - min_value) : 0.0f;
}

void Slider::set_normalized_value(float n) { set_value(min_value + std::clamp(n, 0.0f, 1.0f) * (max_value - min_value)); }

void Slider::set_value(float v, bool notify) {
  // std::clamp needs its lower bound first, and the two fields may be set the wrong way round.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  if (whole_numbers) v = std::nearbyint(v);
  bool changed = v != value;
  value = v;
  // Runs even for an unchanged value, since the range may have changed, and before the listeners,
  // so that they find the fill and handle in place.
  refresh();
  if (changed && notify) {
    auto ls = listeners_;
    for (auto& f : ls) f(value);
  }
}

void Slider::set_from_world_point(Vec3 world) {
  if (!interactable) return;
  Rect r = ui_local_rect(game_object(), {160, 20});
  if (r.w <= 0) return;
  Vec3 l = game_object().inverse_transform_point(world);
  // On the fallback rect, 160 wide from x = -80, a local x of 40 gives (40 + 80) / 160 = 0.75.
  // Points beyond the ends are clamped by the callee.
  set_normalized_value((l.x - r.x) / r.w);
}

void Slider::refresh() {
  float n = normalized_value();
  if (fill)
    if (auto* img = fill->get_component<Image>()) {
      // An image with no fill method is switched to a horizontal one, so that the amount has a
      // direction to run along.
      if (img->fill_method == FillMethod::None) img->fill_method = FillMethod::Horizontal;
      img->fill_amount = n;
    }
  if (handle) {
    Rect r = ui_local_rect(game_object(), {160, 20});
    Vec3 p = handle->local_position();
    // The place is worked out in the slider's own units but set as a local position, so the handle
    // should be a direct child of the slider. Its y and z are kept.
    handle->set_local_position({r.x + n * r.w, p.y, p.z});
  }
}

// ---------------------------------------------------------------- input field

namespace {
InputField* g_focused = nullptr;
}

void InputField::describe(Describe<InputField>& d) {
  d.field("text", &InputField::text)
      .field("character_limit", &InputField::character_limit)
      .field("interactable", &InputField::interactable)
      .field("text_component", &InputField::text_component)
      .field("placeholder", &InputField::placeholder)
      .field("on_end_edit", &InputField::on_end_edit)
      .op("activate", &InputField::activate)
      .op("set_text", &InputField::set_text_op);
}

void InputField::set_text_op(const std::string& t) { set_text(t); }

InputField* InputField::focused_field() { return g_focused; }

void InputField::set_text(std::string t) {
  if (character_limit > 0 && utf8_length(t) > static_cast<std::size_t>(character_limit)) {
    // Stops at the first byte of the character after the limit, so no character is cut in half.
    // With a limit of 2, a one-byte, a two-byte and another one-byte letter break at i = 3,
    // keeping the first two.
    std::size_t n = 0, i = 0;
    for (; i < t.size(); ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && n++ == static_cast<std::size_t>(character_limit)) break;
    t.resize(i);
  }
  text = std::move(t);
  refresh();
}

void InputField::activate() {
  if (!interactable || !is_active_and_enabled()) return;
  // The field losing the focus ends its edit, listeners included, before this one takes over.
  if (g_focused && g_focused != this) g_focused->deactivate();
  g_focused = this;
}

void InputField::deactivate() {
  if (g_focused != this) return;
  // Cleared before end_edit, so its listeners find no focused field and a second deactivate from
  // one of them returns at once.
  g_focused = nullptr;
  end_edit();
}

void InputField::on_disable() {
  // Gives up the focus without ending the edit: neither on_end_edit nor the listeners run.
  if (g_focused == this) g_focused = nullptr;
}

void InputField::type(std::string_view utf8) {
  if (!interactable) return;
  // Typing appends at the end, as there is no caret. Line breaks are dropped, and set_text applies
  // the limit.
  std::string t = text;
  for (char c : utf8)
    if (c != '\n' && c != '\r') t += c;
  set_text(std::move(t));
}

void InputField::backspace() {
  if (!interactable || text.empty()) return;
  // Steps back over continuation bytes to the first byte of the last character, so that it goes as
  // a whole.
  std::size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.resize(i);
  refresh();
}

void InputField::end_edit() {
  std::string where = "InputField " + game_object().path();
  auto calls = on_end_edit;
  auto ls = listeners_;
  // Copied so that everyone hears the same text, even if an earlier call changes the field.
  std::string t = text;
  // A stored call with an argument of its own keeps it; one without gets the text.
  for (auto& c : calls) run_ui_call(c, c.arg.empty() ? t : c.arg, where);
  for (auto& f : ls) f(t);
}

void InputField::refresh() {
  if (text_component)
    if (auto* label = text_component->get_component<Text>()) label->text = text;
  if (placeholder) placeholder->set_active(text.empty());
}

// ---------------------------------------------------------------- scroll view

void ScrollView::describe(Describe<ScrollView>& d) {
  d.field("content", &ScrollView::content)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical);
}

void ScrollView::start() {
  // Opens at the left and top, unless the content has already been placed or scrolled.
  if (!placed_) set_normalized_position({0, 1});
}

Vec2 ScrollView::overflow() const {
  if (!content) return {0, 0};
  Rect view = ui_local_rect(game_object(), {100, 100});
  // Content without a RectTransform counts as large as the view and so has nothing to scroll.
  Rect c = ui_local_rect(*content, {view.w, view.h});
  return {std::max(0.0f, c.w - view.w), std::max(0.0f, c.h - view.h)};
}

Vec2 ScrollView::normalized_position() const {
  if (!content) return {0, 1};
  Vec2 ov = overflow();
  Vec3 p = content->local_position();
  // Content centred on the viewport at the middle of its range.
  float nx = ov.x > 0 ? 0.5f - p.x / ov.x : 0.0f;
  // With an overflow of 200, y = -100 gives 1 (the top), 0 gives 0.5 and 100 gives 0. Without
  // overflow the answer is the opening position, 1.
  float ny = ov.y > 0 ? 0.5f - p.y / ov.y : 1.0f;
  return {std::clamp(nx, 0.0f, 1.0f), std::clamp(ny, 0.0f, 1.0f)};
}

void ScrollView::set_normalized_position(Vec2 n) {
  if (!content) return;
  placed_ = true;
  Vec2 ov = overflow();
  Vec3 p = content->local_position();
  // Inverse of normalized_position. An axis that does not scroll is put back to 0 here, while
  // scroll_by leaves it alone.
  if (horizontal) p.x = ov.x * (0.5f - std::clamp(n.x, 0.0f, 1.0f));
  else p.x = 0;
  if (vertical) p.y = ov.y * (0.5f - std::clamp(n.y, 0.0f, 1.0f));
  else p.y = 0;
  content->set_local_position(p);
}

void ScrollView::scroll_by(Vec2 delta) {
  if (!content) return;
  placed_ = true;
  Vec2 ov = overflow();
  Vec3 p = content->local_position();
  // The content may move half the overflow either way from the centre, so without overflow it is
  // held at 0.
  if (horizontal) p.x = std::clamp(p.x + delta.x, -ov.x * 0.5f, ov.x * 0.5f);
  if (vertical) p.y = std::clamp(p.y + delta.y, -ov.y * 0.5f, ov.y * 0.5f);
  content->set_local_position(p);
}

}  // namespace er
