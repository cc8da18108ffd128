#pragma once
// UI widgets: rect sizes, canvases, images, raw images, text labels,
// buttons, sliders, input fields and scroll views. They live in world space
// below a Canvas (authored in the 1280 x 640 frame, one unit per pixel under
// a root scaled to world units) and are drawn by the cameras like sprites.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/draw/sprite.h"

namespace er {

class Camera;

// Size and placement of a UI element in its parent's units. The pivot is
// where the object's position sits inside the rect (0.5, 0.5: the centre).
class RectTransform : public Component {
  ER_COMPONENT(RectTransform, Component)
 public:
  float width = 100;
  float height = 100;
  Vec2 pivot{0.5f, 0.5f};

  static void describe(Describe<RectTransform>& d);
  void awake() override;

  Vec2 size() const { return {width, height}; }
  void set_size(Vec2 s) { width = s.x; height = s.y; }
  // Position relative to the parent's centre (the local position's x, y).
  Vec2 anchored_position() const;
  void set_anchored_position(Vec2 p);
  // The rect in local units around the pivot.
  Rect local_rect() const;
  // World corners: lower-left, upper-left, upper-right, lower-right.
  void world_corners(Vec3 out[4]) const;

 private:
  Vec2 anchored_{NAN, NAN};  // from scene data, applied at awake
};

// Local rect of an object: its RectTransform's, else `fallback` centred.
Rect ui_local_rect(const GameObject& o, Vec2 fallback);

// Root of a UI tree: its sorting and, for screen-space canvases, a fit to the
// main camera every frame (centred on it, the reference height filling the view).
class Canvas : public Component {
  ER_COMPONENT(Canvas, Component)
 public:
  SortingLayerName sorting_layer{"Default"};
  SortingOrder sorting_order;
  bool screen_space = false;
  float reference_height = 640;

  static void describe(Describe<Canvas>& d);
  void on_enable() override;
  void on_disable() override;
  // With a CanvasScaler on the object, the scaler decides; without one the
  // reference height fills the view.
  void fit_to_camera(const Camera& cam);
  // Every live canvas, in tree order.
  static const std::vector<Canvas*>& all_live(World& world);
};

// How a screen-space canvas on the same object meets screens of other
// shapes: its reference resolution fills the screen's width (match 0), its
// height (match 1), or a blend between the two on a log scale.
class CanvasScaler : public Component {
  ER_COMPONENT(CanvasScaler, Component)
 public:
  Vec2 reference_resolution{1280, 640};
  float match_width_or_height = 0;

  static void describe(Describe<CanvasScaler>& d);
  // Screen pixels per canvas unit on a screen of w x h pixels; 0 when the
  // screen or the reference resolution has no size.
  float scale_factor(float w, float h) const;
};

// Base of everything a canvas draws.
class Graphic : public Component {
  ER_COMPONENT(Graphic, Component)
 public:
  Color color = Color::white();
  bool raycast_target = true;  // false: taps go through this object (its colliders are not picked)
  // Transient tint of a control's state (pressed, disabled); multiplies `color`.
  Color tint = Color::white();

  static void describe(Describe<Graphic>& d);
  Color draw_color() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
  // Nearest canvas above (or on) this object; null outside any canvas.
  Canvas* canvas() const;

  // The renderer's: the world corners of the drawn rect, kept between frames.
  mutable WorldCorners drawn_corners;
  mutable KeptPictureName drawn_picture;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

inline constexpr const char* kFillMethodNames[] = {"none", "horizontal", "vertical", "radial"};
template <>
struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod, kFillMethodNames> {
  static constexpr const char* type_name = "fill method (none|horizontal|vertical|radial)";
};

// A picture stretched over the rect, optionally filled in part.
class Image : public Graphic {
  ER_COMPONENT(Image, Graphic)
 public:
  std::string sprite;              // picture name; empty: a flat rect of `color`
  FillMethod fill_method = FillMethod::None;
  float fill_amount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top,
  // 1 right, 2 bottom, 3 left (where the filled wedge starts).
  int fill_origin = 0;
  bool fill_clockwise = true;

  static void describe(Describe<Image>& d);
  // The rect size when there is no RectTransform: the picture's pixels, else 100 x 100.
  Vec2 natural_size() const;
};

// A texture by name (a picture or a render texture) with a UV rect.
class RawImage : public Graphic {
  ER_COMPONENT(RawImage, Graphic)
 public:
  std::string texture;
  Rect uv_rect{0, 0, 1, 1};
  static void describe(Describe<RawImage>& d);
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

inline constexpr const char* kTextAnchorNames[] = {"upper_left",   "upper_center", "upper_right",
                                                   "middle_left",  "middle_center", "middle_right",
                                                   "lower_left",   "lower_center", "lower_right"};
template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor, kTextAnchorNames> {
  static constexpr const char* type_name = "alignment (upper_left .. lower_right)";
};

// A text label: string, font, size and colour, alignment in its rect, and
// rich-text tags <color=name|#rrggbb[aa]>, <b>, <size=n> (and <i>, ignored).
class Text : public Graphic {
  ER_COMPONENT(Text, Graphic)
 public:
  std::string text;
  std::string font;                // "" : the current language's font
  int font_size = 14;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rich_text = true;
  bool wrap = true;
  float line_spacing = 1;

  Text() { color = {0.2f, 0.2f, 0.2f, 1}; }
  static void describe(Describe<Text>& d);
  void set_text(std::string t) { text = std::move(t); }
};

// One piece of styled text.
struct TextSpan {
  std::string text;
  Color color;
  bool bold = false;
  int size = 14;
  bool operator==(const TextSpan&) const = default;
};
// Splits rich text into spans; tags that are not understood stay as text.
std::vector<TextSpan> parse_rich_text(std::string_view s, Color color, bool bold, int size);
// Colour names of rich text ("red", "#ff0000", "#ff000080").
bool parse_color_name(std::string_view s, Color& out);

// A call a control makes: the named operation of the first component of
// `target` that has it, with a text argument.
struct UiCall {
  Ref<GameObject> target;
  std::string op;
  std::string arg;
};

// {"target": "Canvas/panel", "op": "show", "arg": "2"} or ["Canvas/panel", "show", "2"].
template <>
struct FieldCodec<UiCall> {
  static constexpr const char* type_name = "call {target, op, arg}";
  static bool load(UiCall& v, const Json& j, LoadContext& ctx);
  static void copy(UiCall& d, const UiCall& s, const CloneContext& c);
  static Json save(const UiCall& v);
};

// Runs one call; a missing target or operation is a logged error. `where` names the caller.
bool run_ui_call(const UiCall& c, const std::string& arg, const std::string& where);

// A tappable control. A tap (pointer click over its collider) or click()
// runs the scene's calls, then those added in code, in order.
class Button : public Component {
  ER_COMPONENT(Button, Component)
 public:
  bool interactable = true;
  std::vector<UiCall> on_click;     // from scene data
  Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
  Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

  static void describe(Describe<Button>& d);
  void awake() override;
  void on_enable() override { refresh_tint(); }
  void on_disable() override;
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;
  void on_pointer_click(const PointerEvent&) override { click(); }

  // Runs the calls when the button is live and interactable; returns whether it did.
  bool click();
  void add_listener(GameObject* target, std::string op, std::string arg = {});
  void add_listener(std::function<void()> fn);
  // Removes the calls added in code; the scene's calls stay.
  void remove_all_listeners();
  void set_interactable(bool on);
  void press(bool down);

 private:
  void refresh_tint();
  void click_op();
  std::vector<UiCall> added_calls_;
  std::vector<std::function<void()>> added_fns_;
  bool pressed_ = false;
};

// A value between min and max, shown by a fill image and a handle.
class Slider : public Component {
  ER_COMPONENT(Slider, Component)
 public:
  float value = 0;
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  bool interactable = true;
  Ref<GameObject> fill;    // an Image filled horizontally to the value
  Ref<GameObject> handle;  // moved along the slider's width

  static void describe(Describe<Slider>& d);
  void awake() override;

  float normalized_value() const;
  void set_normalized_value(float n);
  // Clamps (and rounds for whole numbers); listeners hear real changes when `notify`.
  void set_value(float v, bool notify = true);
  // Sets the value from a world point along the slider (for pointer drags).
  void set_from_world_point(Vec3 world);
  void add_listener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }

 private:
  void refresh();
  void set_value_op(float v);
  std::vector<std::function<void(float)>> listeners_;
};

// A one-line text entry with a character limit; ending the edit runs its calls.
class InputField : public Component {
  ER_COMPONENT(InputField, Component)
 public:
  std::string text;
  int character_limit = 0;         // 0: none
  bool interactable = true;
  Ref<GameObject> text_component;  // the Text showing the entry
  Ref<GameObject> placeholder;     // shown while the text is empty
  std::vector<UiCall> on_end_edit; // argument: the call's own, else the text

  static void describe(Describe<InputField>& d);
  void awake() override;
  void on_disable() override;
  void on_pointer_click(const PointerEvent&) override { activate(); }

  void set_text(std::string t);
  // Focus: typed text goes to the focused field.
  void activate();
  void deactivate();  // ends the edit when it was focused
  bool focused() const { return focused_field() == this; }
  static InputField* focused_field();
  // Appends typed UTF-8 text, up to the limit; backspace removes one character.
  void type(std::string_view utf8);
  void backspace();
  void end_edit();
  void add_end_edit_listener(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }
  void remove_all_listeners() { listeners_.clear(); }

 private:
  void refresh();
  void set_text_op(const std::string& t);
  std::vector<std::function<void(const std::string&)>> listeners_;
};

// A viewport (its own rect, which clips what is below it) over a content rect
// that moves. Normalised position: x 0 left .. 1 right, y 0 bottom .. 1 top;
// it starts at the top left unless it was placed before its first frame.
class ScrollView : public Component {
  ER_COMPONENT(ScrollView, Component)
 public:
  Ref<GameObject> content;
  bool horizontal = true;
  bool vertical = true;

  static void describe(Describe<ScrollView>& d);
  void start() override;

  Vec2 normalized_position() const;
  void set_normalized_position(Vec2 n);
  // Moves the content by a delta in local units, kept inside its range.
  void scroll_by(Vec2 delta);

 private:
  Vec2 overflow() const;
  bool placed_ = false;
};

// Number of UTF-8 code points.
std::size_t utf8_length(std::string_view s);

}  // namespace er
