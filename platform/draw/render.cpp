#include "platform/draw/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/motion/camera.h"
#include "platform/draw/fonts.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/draw/picture_clock.h"
#include "platform/draw/pictures.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"

namespace er {

Color PixelImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// ---------------------------------------------------------------- text layout

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<TextLine> layout_text(RenderBackend& b, const Text& label, float px_per_unit, float max_width) {
  std::string font = resolve_font(label.font);
  std::vector<TextSpan> spans;
  if (label.rich_text) spans = parse_rich_text(label.text, label.draw_color(), label.bold, label.font_size);
  else spans.push_back({label.text, label.draw_color(), label.bold, label.font_size});

  std::vector<TextLine> lines(1);
  auto style_of = [&](const TextSpan& sp) {
    return TextStyle{font, std::max(1, static_cast<int>(std::lround(static_cast<float>(sp.size) * px_per_unit))), sp.bold};
  };
  auto push = [&](const TextSpan& sp, const TextStyle& st, std::string tok) {
    TextLine& line = lines.back();
    Vec2 m = b.measure_text(st, tok);
    if (max_width > 0 && line.width + m.x > max_width && line.width > 0) {
      if (tok.empty() || is_space(tok[0])) return;  // a space where the line breaks is dropped
      lines.emplace_back();
    }
    TextLine& cur = lines.back();
    if (!cur.runs.empty() && cur.runs.back().style == st && cur.runs.back().color == sp.color) {
      TextRun& r = cur.runs.back();
      r.text += tok;
      r.width = b.measure_text(st, r.text).x;
      cur.width = r.x + r.width;
    } else {
      cur.runs.push_back({st, sp.color, tok, cur.width, m.x, b.line_height(st)});
      cur.width += m.x;
    }
    cur.height = std::max(cur.height, b.line_height(st));
  };
  for (const TextSpan& sp : spans) {
    TextStyle st = style_of(sp);
    lines.back().height = std::max(lines.back().height, b.line_height(st));
    std::size_t i = 0;
    const std::string& s = sp.text;
    while (i < s.size()) {
      if (s[i] == '\n') {
        lines.emplace_back();
        lines.back().height = b.line_height(st);
        ++i;
        continue;
      }
      std::size_t j = i;
      bool space = is_space(s[i]);
      while (j < s.size() && s[j] != '\n' && is_space(s[j]) == space) ++j;
      push(sp, st, s.substr(i, j - i));
      i = j;
    }
  }
  for (auto& l : lines) {
    // Trailing spaces do not count for alignment.
    while (!l.runs.empty()) {
      TextRun& r = l.runs.back();
      std::size_t end = r.text.find_last_not_of(" \t");
      if (end == std::string::npos) {
        l.runs.pop_back();
        continue;
      }
      if (end + 1 < r.text.size()) {
        r.text.resize(end + 1);
        r.width = b.measure_text(r.style, r.text).x;
      }
      break;
    }
    l.width = l.runs.empty() ? 0 : l.runs.back().x + l.runs.back().width;
    l.height *= label.line_spacing;
  }
  return lines;
}

void RenderBackend::draw_quad(const Quad& q) {
  static thread_local Mesh m;
  m.texture = *q.texture;
  Vertex c[4];
  for (int i = 0; i < 4; ++i) c[i] = {q.corners[i].x, q.corners[i].y, q.uv[i].x, q.uv[i].y, q.color};
  m.vertices.assign({c[0], c[1], c[2], c[0], c[2], c[3]});
  m.indices.clear();
  draw_mesh(m);
}

// ---------------------------------------------------------------- other kinds

namespace {

struct DrawerEntry {
  const ClassDesc* cls;
  DrawSorting sorting;
  DrawFn draw;
};
struct MaskEntry {
  const ClassDesc* cls;
  std::function<Rect(const Component&)> rect;
  MaskShows shows;
};
std::vector<DrawerEntry>& drawers() {
  static std::vector<DrawerEntry> d;
  return d;
}
std::vector<MaskEntry>& mask_kinds() {
  static std::vector<MaskEntry> m;
  return m;
}
// Advances with every registration of a drawer or a mask kind.
unsigned registry_changes = 0;
unsigned registry_version() { return registry_changes; }

}  // namespace

void register_drawer(const ClassDesc& cls, DrawSorting sorting, DrawFn draw) {
  ++registry_changes;
  for (auto& d : drawers())
    if (d.cls == &cls) {
      d = {&cls, std::move(sorting), std::move(draw)};
      return;
    }
  drawers().push_back({&cls, std::move(sorting), std::move(draw)});
}

void register_mask_kind(const ClassDesc& cls, std::function<Rect(const Component&)> world_rect, MaskShows shows) {
  ++registry_changes;
  for (auto& m : mask_kinds())
    if (m.cls == &cls) {
      m.rect = std::move(world_rect);
      m.shows = std::move(shows);
      return;
    }
  mask_kinds().push_back({&cls, std::move(world_rect), std::move(shows)});
}

void DrawContext::polyline(const std::vector<Vec3>& points, float start_width, float end_width, Color start, Color end,
                           bool loop, const std::string& texture) {
  std::vector<Vec3> pts = points;
  if (loop && pts.size() > 2) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  std::vector<float> along(pts.size(), 0);
  for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + distance(pts[i - 1], pts[i]);
  float total = along.back() > 0 ? along.back() : 1;
  Mesh m;
  m.texture = texture;
  float ppu = pixels_per_unit();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 a = to_pixels(pts[i]), b = to_pixels(pts[i + 1]);
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0) continue;
    Vec2 n{-d.y / len, d.x / len};
    float ta = along[i] / total, tb = along[i + 1] / total;
    float wa = lerp(start_width, end_width, ta) * ppu * 0.5f, wb = lerp(start_width, end_width, tb) * ppu * 0.5f;
    Color ca = lerp(start, end, ta), cb = lerp(start, end, tb);
    // A texture is stretched over each segment, from its start (u 0) to its
    // end (u 1), and across its width; a segment to the right shows it upright.
    Vertex q[4] = {{a.x + n.x * wa, a.y + n.y * wa, 0, 1, ca}, {a.x - n.x * wa, a.y - n.y * wa, 0, 0, ca},
                   {b.x - n.x * wb, b.y - n.y * wb, 1, 0, cb}, {b.x + n.x * wb, b.y + n.y * wb, 1, 1, cb}};
    for (int k : {0, 1, 2, 0, 2, 3}) m.vertices.push_back(q[k]);
    // Round-ish joints: a square at each inner point covers the gap between
    // segments (with the texture's last column).
    if (i + 2 < pts.size()) {
      Vertex j[4] = {{b.x - wb, b.y - wb, 1, 0, cb}, {b.x - wb, b.y + wb, 1, 1, cb}, {b.x + wb, b.y + wb, 1, 1, cb},
                     {b.x + wb, b.y - wb, 1, 0, cb}};
      for (int k : {0, 1, 2, 0, 2, 3}) m.vertices.push_back(j[k]);
    }
  }
  if (!m.vertices.empty()) draw_mesh(m);
}

void DrawContext::quad(Vec3 centre, Vec2 size, float degrees, const std::string& texture, Color color) {
  Quat r = Quat::from_euler({0, 0, degrees});
  Vec3 c[4] = {{-size.x * 0.5f, -size.y * 0.5f}, {-size.x * 0.5f, size.y * 0.5f}, {size.x * 0.5f, size.y * 0.5f},
               {size.x * 0.5f, -size.y * 0.5f}};
  const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  Mesh m;
  m.texture = texture;
  for (int k : {0, 1, 2, 0, 2, 3}) {
    Vec2 p = to_pixels(centre + r.rotate(c[k]));
    m.vertices.push_back({p.x, p.y, uv[k][0], uv[k][1], color});
  }
  draw_mesh(m);
}

// ---------------------------------------------------------------- renderer

namespace {

// Far past any target (or not a number), a pixel coordinate is pinned to a
// band around it, so that the box's whole pixels and their sums fit an int.
float pinned_pixel(float v) {
  constexpr float kLimit = 1 << 24;
  return v >= -kLimit ? std::min(v, kLimit) : -kLimit;
}

ClipRect screen_box(const Vec2 p[4]) {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  x0 = pinned_pixel(x0), x1 = pinned_pixel(x1), y0 = pinned_pixel(y0), y1 = pinned_pixel(y1);
  // Pinned values fit an int: floor and ceil by the cast (no library call).
  auto floor_int = [](float v) {
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
  };
  auto ceil_int = [](float v) {
    const int i = static_cast<int>(v);
    return v > static_cast<float>(i) ? i + 1 : i;
  };
  ClipRect c;
  c.x = floor_int(x0);
  c.y = floor_int(y0);
  c.w = ceil_int(x1) - c.x;
  c.h = ceil_int(y1) - c.y;
  c.on = true;
  return c;
}

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
  if (!a.on) return b;
  if (!b.on) return a;
  ClipRect c;
  c.on = true;
  c.x = std::max(a.x, b.x);
  c.y = std::max(a.y, b.y);
  c.w = std::max(0, std::min(a.x + a.w, b.x + b.w) - c.x);
  c.h = std::max(0, std::min(a.y + a.h, b.y + b.h) - c.y);
  return c;
}

template <class Px>
void project_rect(const GameObject& o, const Rect& r, const Px& px, Vec2 out[4]) {
  out[0] = px(o.transform_point({r.x, r.y, 0}));
  out[1] = px(o.transform_point({r.x, r.y + r.h, 0}));
  out[2] = px(o.transform_point({r.x + r.w, r.y + r.h, 0}));
  out[3] = px(o.transform_point({r.x + r.w, r.y, 0}));
}

// The corner of project_rect's four at a unit-square point, or -1.
int corner_index(Vec2 t) {
  if (t.x == 0) return t.y == 0 ? 0 : t.y == 1 ? 1 : -1;
  if (t.x == 1) return t.y == 1 ? 2 : t.y == 0 ? 3 : -1;
  return -1;
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The filled part of a unit square as triangles (corner points 0..1, y up).
void fill_triangles(FillMethod m, float amount, int origin, bool clockwise, std::vector<Vec2>& tris) {
  tris.clear();
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  auto quad = [&](float x0, float y0, float x1, float y1) {
    tris.insert(tris.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
  };
  switch (m) {
    case FillMethod::None:
      quad(0, 0, 1, 1);
      return;
    case FillMethod::Horizontal:
      if (origin == 1) quad(1 - amount, 0, 1, 1);
      else quad(0, 0, amount, 1);
      return;
    case FillMethod::Vertical:
      if (origin == 1) quad(0, 1 - amount, 1, 1);
      else quad(0, 0, 1, amount);
      return;
    case FillMethod::Radial: {
      if (amount >= 1) {
        quad(0, 0, 1, 1);
        return;
      }
      static const float starts[4] = {90, 0, 270, 180};
      float a0 = starts[std::clamp(origin, 0, 3)];
      float dir = clockwise ? -1.0f : 1.0f;
      float sweep = amount * 360.0f;
      std::vector<float> offs{0};
      for (float c : {45.0f, 135.0f, 225.0f, 315.0f})
        if (c < sweep) offs.push_back(c);
      offs.push_back(sweep);
      auto edge = [&](float off) {
        float a = (a0 + dir * off) * 3.14159265f / 180.0f;
        float dx = std::cos(a), dy = std::sin(a);
        float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vec2{0.5f + dx * t, 0.5f + dy * t};
      };
      for (std::size_t i = 0; i + 1 < offs.size(); ++i) {
        tris.push_back({0.5f, 0.5f});
        tris.push_back(edge(offs[i]));
        tris.push_back(edge(offs[i + 1]));
      }
      return;
    }
  }
}

}  // namespace

struct Renderer::Item {
  // What `c` is, found once per component type.
  enum class Kind : unsigned char { Sprite, Image, RawImage, Text, OtherGraphic, ScrollView, Drawer, Other };
  const Component* c;
  ClipRect clip;
  int drawer = -1;    // index into drawers(), for other kinds
  int prepared = -1;  // index into the list's prepared pictures (sprites)
  Kind kind = Kind::Drawer;
  bool masked = false;  // a sprite that meets masks
};

// A whole picture ready to hand over, with what its placeholder needs when
// the picture is missing.
struct Renderer::Prepared {
  Quad quad;
  const std::string* missing = nullptr;  // the missing picture's name
  float alpha = 1;
};

// One camera's list: items in tree order, what they sort by (sorting layer,
// then order as one number, z, then tree order), and the sprites' pictures.
struct Renderer::DrawList {
  struct Key {
    std::uint64_t layer_order;
    float z;
    int item;
    bool operator==(const Key&) const = default;
  };
  std::vector<Item> items;
  std::vector<Key> keys, last_keys, sorted;  // this pass's in tree order, the last sort's, sorted
  std::vector<Prepared> prepared;
  std::vector<MaskArea> masks;
  void add(int layer, int order, float z, const Item& it) {
    const auto biased = [](int v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; };
    keys.push_back({(std::uint64_t{biased(layer)} << 32) | biased(order), z, static_cast<int>(items.size())});
    items.push_back(it);
  }
};

// What the renderer keeps between and within passes: draw lists to reuse,
// picture sizes (valid while the picture clock stands), sorting layer
// indices of this pass and what each component type draws as.
struct Renderer::Memo {
  // By camera: a camera's list of the last frame sorts as this one when
  // the keys are the same. A few cameras at most; any number still works.
  std::unordered_map<const Camera*, std::unique_ptr<DrawList>> lists;
  struct Size {
    bool asked = false, found = false;
    int w = 0, h = 0;
  };
  // Picture sizes by picture name id, kept while the pictures, the content
  // folder and the backend stay the same (checked as each pass begins).
  std::vector<Size> sizes;
  struct SizesKey {
    std::uint64_t pictures = 0;
    unsigned content = 0;
    const RenderBackend* backend = nullptr;
    bool operator==(const SizesKey&) const = default;
  } sizes_key;
  void check_sizes(const RenderBackend* backend) {
    const SizesKey now{picture_clock(), content_root_generation(), backend};
    if (now == sizes_key) return;
    sizes.clear();
    sizes_key = now;
  }
  std::vector<std::pair<std::string, int>> layers;
  // The canvas of the graphics collected last, with its sorting layer's
  // index and its depth: the same for every graphic under it in a pass.
  std::uint64_t pass = 0;
  struct CanvasKey {
    const Canvas* canvas = nullptr;
    std::uint64_t pass = 0;
    int layer = 0;
    float z = 0;
  } canvas_key;
  const CanvasKey& canvas_key_of(const Canvas& cv) {
    if (canvas_key.canvas != &cv || canvas_key.pass != pass)
      canvas_key = {&cv, pass, layer_index(cv.sorting_layer), cv.game_object().position().z};
    return canvas_key;
  }
  struct KindInfo {
    Item::Kind kind = Item::Kind::Other;
    bool canvas = false;
    bool rect = false;  // a RectTransform
    int drawer = -1;
    std::vector<std::size_t> masks;  // into mask_kinds()
  };
  std::unordered_map<const std::type_info*, KindInfo> kinds;
  unsigned kinds_registry = 0;
  // The kinds looked up last, by type (a level has a few dozen types).
  std::array<std::pair<const std::type_info*, const KindInfo*>, 64> recent{};

  // Laid-out text by label, kept while what the layout depends on stays
  // the same; a label not drawn in a frame is dropped at its end.
  struct Layout {
    std::string text;
    // The font the label asks for and what it resolved to, kept while the
    // clock stands; the lines are always laid out in the resolved font.
    std::string asked_font, resolved_font;
    std::uint64_t font_clock = 0;
    Color color;
    bool rich = false, bold = false;
    int size = 0;
    float spacing = 0, ppu = 0, max_width = 0;
    std::vector<TextLine> lines;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const Text*, Layout> layouts;
  std::uint64_t frame = 0;

  const std::vector<TextLine>& layout(RenderBackend& b, const Text& t, float ppu, float max_width) {
    Layout& l = layouts[&t];
    l.frame = frame;
    const std::uint64_t font_clock = font_choice_clock();
    if (l.font_clock != font_clock || l.asked_font != t.font) {
      l.font_clock = font_clock;
      l.asked_font = t.font;
      std::string font = resolve_font(t.font);
      if (font != l.resolved_font) l.lines.clear();  // laid out in another font
      l.resolved_font = std::move(font);
    }
    const Color color = t.draw_color();
    if (!l.lines.empty() && l.text == t.text && l.color == color && l.rich == t.rich_text &&
        l.bold == t.bold && l.size == t.font_size && l.spacing == t.line_spacing && l.ppu == ppu &&
        l.max_width == max_width)
      return l.lines;
    l.lines = layout_text(b, t, ppu, max_width);
    l.text = t.text;
    l.color = color;
    l.rich = t.rich_text;
    l.bold = t.bold;
    l.size = t.font_size;
    l.spacing = t.line_spacing;
    l.ppu = ppu;
    l.max_width = max_width;
    return l.lines;
  }

  int layer_index(const std::string& name) {
    for (const auto& [n, i] : layers)
      if (n == name) return i;
    layers.emplace_back(name, sorting_layer_index(name));
    return layers.back().second;
  }
  // Once a pass, before kind_of: types registered since forget what was found.
  void check_registry() {
    if (kinds_registry == registry_version()) return;
    kinds.clear();
    recent.fill({});
    kinds_registry = registry_version();
  }
  // The object's RectTransform found by the kept kinds, not a cast per
  // component; ui_local_rect gives the fallback where it has none.
  const RectTransform* rect_of(const GameObject& o) {
    for (auto& cp : o.components())
      if (!cp->destroyed() && kind_of(*cp).rect) return static_cast<const RectTransform*>(cp.get());
    return nullptr;
  }
  Rect local_rect(const GameObject& o, Vec2 fallback) {
    const RectTransform* rt = rect_of(o);
    return rt ? rt->local_rect() : ui_local_rect(o, fallback);
  }
  // Called for every component a pass visits: the type's slot, else the type looked up.
  const KindInfo& kind_of(const Component& c) {
    const std::type_info* type = &typeid(c);
    auto& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.first == type) return *slot.second;
    return look_up_kind(c, type, slot);
  }
  [[gnu::noinline]] const KindInfo& look_up_kind(const Component& c, const std::type_info* type,
                                                 std::pair<const std::type_info*, const KindInfo*>& slot) {
    auto [it, added] = kinds.try_emplace(type);
    slot = {type, &it->second};
    if (!added) return it->second;
    KindInfo& k = it->second;
    using K = Item::Kind;
    k.canvas = dynamic_cast<const Canvas*>(&c) != nullptr;
    k.rect = dynamic_cast<const RectTransform*>(&c) != nullptr;
    if (dynamic_cast<const SpriteRenderer*>(&c)) k.kind = K::Sprite;
    else if (dynamic_cast<const Image*>(&c)) k.kind = K::Image;
    else if (dynamic_cast<const RawImage*>(&c)) k.kind = K::RawImage;
    else if (dynamic_cast<const Text*>(&c)) k.kind = K::Text;
    else if (dynamic_cast<const Graphic*>(&c)) k.kind = K::OtherGraphic;
    else if (dynamic_cast<const ScrollView*>(&c)) k.kind = K::ScrollView;
    if (k.kind != K::Other) return k;
    const ClassDesc& cls = c.own_class_desc();
    for (std::size_t m = 0; m < mask_kinds().size(); ++m)
      if (cls.is_a(*mask_kinds()[m].cls)) k.masks.push_back(m);
    for (std::size_t d = 0; d < drawers().size(); ++d)
      if (cls.is_a(*drawers()[d].cls)) {
        k.kind = K::Drawer;
        k.drawer = static_cast<int>(d);
        break;
      }
    return k;
  }
};

Renderer::Renderer(World& w)
    : world_(w),
      backend_(std::make_unique<NullRenderBackend>(w.screen_width(), w.screen_height())),
      memo_(std::make_unique<Memo>()) {
  w.add_phase_hook(Phase::Render, [this] {
    if (enabled_) render_frame();
  });
  w.add_phase_hook(Phase::EndOfFrame, [this] { end_of_frame(); });
}

Renderer::~Renderer() = default;

void Renderer::set_backend(std::unique_ptr<RenderBackend> b) {
  backend_ = b ? std::move(b) : std::make_unique<NullRenderBackend>(world_.screen_width(), world_.screen_height());
  memo_->layouts.clear();  // measured by the backend before
}

void Renderer::render_frame() {
  current_ = {};
  ++memo_->frame;
  // Hooks of the drawing may enable or disable cameras: a copy.
  std::vector<Camera*> cams = Camera::all_live(world_);
  // Screen-space canvases follow the main camera.
  if (Camera* main = Camera::main())
    for (Canvas* cv : Canvas::all_live(world_))
      if (cv->screen_space) cv->fit_to_camera(*main);
  for (Camera* c : cams) {
    if (c->target_texture.empty()) continue;
    int w = c->target_width > 0 ? c->target_width : world_.screen_width();
    int h = c->target_height > 0 ? c->target_height : world_.screen_height();
    render_camera(*c, c->target_texture, w, h, true);
  }
  int sw = 0, sh = 0;
  backend_->screen_size(sw, sh);
  render_screen_cameras("", sw, sh);
  stats_ = current_;
  std::erase_if(memo_->layouts, [&](const auto& kv) { return kv.second.frame != memo_->frame; });
}

void Renderer::render_screen_cameras(const std::string& target, int w, int h) {
  std::vector<Camera*> cams;
  for (Camera* c : Camera::all_live(world_))
    if (c->target_texture.empty()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  bool first = true;
  for (Camera* c : cams) {
    render_camera(*c, target, w, h, first);
    first = false;
  }
  if (first) backend_->begin_target(target, w, h, Color::black());
}

void Renderer::capture_sizes(std::vector<CaptureSize> sizes, std::function<void(const std::vector<std::string>&)> done) {
  size_captures_.push_back({std::move(sizes), std::move(done)});
}

bool Renderer::export_texture(const std::string& texture, const std::string& path) {
  PixelImage img;
  if (!backend_->read_pixels(texture, img) || !backend_->save_png(img, path)) {
    log_error("export: cannot write texture \"" + texture + "\" to " + path);
    return false;
  }
  return true;
}

bool Renderer::render_camera_to_texture(Camera& cam, const std::string& texture, int w, int h) {
  if (texture.empty() || w <= 0 || h <= 0) {
    log_error("render to texture: needs a texture name and a positive size");
    return false;
  }
  render_camera(cam, texture, w, h, true);
  return true;
}

void Renderer::render_camera(Camera& cam, const std::string& target, int w, int h, bool clear) {
  ++current_.cameras;
  View v;
  v.centre = cam.game_object().position();
  v.w = w;
  v.h = h;
  v.view_h = cam.orthographic_size * 2.0f;
  v.view_w = v.view_h * static_cast<float>(w) / static_cast<float>(std::max(1, h));
  Color bg = cam.background;
  if (!clear) bg.a = 0;
  else bg.a = 1;
  backend_->begin_target(target, w, h, bg);
  ++memo_->pass;
  memo_->layers.clear();
  memo_->check_registry();
  memo_->check_sizes(backend_.get());  // after begin_target, which may register the target anew
  // A drawer may render a camera meanwhile: each pass holds its list (a
  // camera drawn inside its own pass gets a new one).
  if (memo_->lists.size() > 16 && !memo_->lists.count(&cam)) memo_->lists.clear();
  std::unique_ptr<DrawList> list = std::move(memo_->lists[&cam]);
  if (!list) list = std::make_unique<DrawList>();
  list->items.clear();
  list->keys.clear();
  list->prepared.clear();
  list->masks.clear();
  for (auto& scene : world_.scenes())
    for (std::size_t i = 0; i < scene->root_count(); ++i)
      if (GameObject* r = scene->root(i); r && !r->destroyed()) collect(*r, cam, v, ClipRect{}, nullptr, *list);
  if (list->keys != list->last_keys) {
    list->sorted = list->keys;
    std::sort(list->sorted.begin(), list->sorted.end(), [](const DrawList::Key& a, const DrawList::Key& b) {
      if (a.layer_order != b.layer_order) return a.layer_order < b.layer_order;
      if (a.z != b.z) return a.z > b.z;
      return a.item < b.item;
    });
    list->last_keys.swap(list->keys);
  }
  ClipRect clip;
  backend_->set_clip(clip);
  auto use_clip = [&](const ClipRect& c) {
    if (c.on != clip.on || c.x != clip.x || c.y != clip.y || c.w != clip.w || c.h != clip.h) {
      clip = c;
      backend_->set_clip(clip);
    }
  };
  for (const DrawList::Key& k : list->sorted) {
    const Item& it = list->items[static_cast<std::size_t>(k.item)];
    if (it.masked) {
      for (const ClipRect& m : mask_clips(it, v, list->masks)) {
        use_clip(intersect(it.clip, m));
        draw_item(it, *list, v);
      }
      continue;
    }
    use_clip(it.clip);
    draw_item(it, *list, v);
  }
  if (clip.on) backend_->set_clip(ClipRect{});
  memo_->lists[&cam] = std::move(list);
}

void Renderer::collect(GameObject& o, const Camera& cam, const View& v, const ClipRect& clip, Canvas* above,
                       DrawList& list) {
  if (!o.active_self() || o.destroyed()) return;
  bool visible = cam.renders_layer(o.layer());
  ClipRect child_clip = clip;
  using K = Item::Kind;
  // The nearest canvas at or above this object, as Graphic::canvas finds it
  // (the first of this object's canvases, enabled or not), looked for here
  // when something needs it.
  bool canvas_known = false;
  Canvas* canvas = above;
  auto find_canvas = [&] {
    if (canvas_known) return canvas;
    canvas_known = true;
    for (auto& cp : o.components())
      if (!cp->destroyed() && memo_->kind_of(*cp).canvas) {
        canvas = static_cast<Canvas*>(cp.get());
        break;
      }
    return canvas;
  };
  for (auto& cp : o.components()) {
    Component* c = cp.get();
    if (c->destroyed() || !c->enabled()) continue;
    const Memo::KindInfo& kind = memo_->kind_of(*c);
    if (!visible && kind.kind != K::ScrollView) continue;
    switch (kind.kind) {
      case K::Sprite: {
        auto* sr = static_cast<SpriteRenderer*>(c);
        if (sr->sprite.empty()) break;
        // The picture is made ready here, in tree order, where the sprite's
        // object is at hand; the list is drawn in sorted order.
        const PictureName& tex = sr->drawn_picture.of(sr->sprite);
        Vec2 s = sr->local_size();
        Rect r{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
        int tw = 0, th = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (!sr->rect.empty() && texture_size(tex, tw, th)) {
          u0 = sr->rect.x / static_cast<float>(tw);
          u1 = (sr->rect.x + sr->rect.w) / static_cast<float>(tw);
          v0 = sr->rect.y / static_cast<float>(th);
          v1 = (sr->rect.y + sr->rect.h) / static_cast<float>(th);
        }
        if (sr->flip_x) std::swap(u0, u1);
        if (sr->flip_y) std::swap(v0, v1);
        Item it{c, clip, -1, static_cast<int>(list.prepared.size()), K::Sprite,
                sr->mask_interaction != MaskInteraction::None};
        list.prepared.push_back(prepare(o, sr->drawn_corners, tex, r, u0, v0, u1, v1, sr->color, v));
        // prepare() brought the kept corners, and the position with them, up to date.
        list.add(memo_->layer_index(sr->sorting_layer), sr->sorting_order, sr->drawn_corners.position().z, it);
        break;
      }
      case K::Image:
      case K::RawImage:
      case K::Text:
      case K::OtherGraphic: {
        static const std::string kNoCanvasLayer = "Default";
        const Item it{c, clip, -1, -1, kind.kind};
        if (Canvas* cv = find_canvas()) {
          const Memo::CanvasKey& key = memo_->canvas_key_of(*cv);
          list.add(key.layer, cv->sorting_order, key.z, it);
        } else {
          list.add(memo_->layer_index(kNoCanvasLayer), 0, o.position().z, it);
        }
        break;
      }
      case K::ScrollView: {
        Vec2 p[4];
        project_rect(o, memo_->local_rect(o, {100, 100}), [&](Vec3 w) { return v.to_pixels(w); }, p);
        child_clip = intersect(clip, screen_box(p));
        break;
      }
      case K::Drawer:
      case K::Other: {
        for (std::size_t m : kind.masks) {
          const MaskEntry& mk = mask_kinds()[m];
          Rect r = mk.rect(*c);
          Vec2 p[4] = {v.to_pixels({r.x, r.y, 0}), v.to_pixels({r.x, r.y + r.h, 0}), v.to_pixels({r.x + r.w, r.y + r.h, 0}),
                       v.to_pixels({r.x + r.w, r.y, 0})};
          list.masks.push_back({screen_box(p), c, mk.shows ? &mk.shows : nullptr});
        }
        if (kind.drawer >= 0) {
          auto [layer, order] = drawers()[static_cast<std::size_t>(kind.drawer)].sorting(*c);
          list.add(memo_->layer_index(layer), order, o.position().z, {c, clip, kind.drawer, -1, K::Drawer});
        }
        break;
      }
    }
  }
  if (o.child_count() > 0) find_canvas();
  // A hidden child is skipped here, without a call: most of a level's objects are hidden.
  for (std::size_t i = 0; i < o.child_count(); ++i) {
    GameObject& child = *o.child(i);
    if (child.active_self() && !child.destroyed()) collect(child, cam, v, child_clip, canvas, list);
  }
}

std::vector<ClipRect> Renderer::mask_clips(const Item& it, const View& v, const std::vector<MaskArea>& masks) const {
  auto* sr = static_cast<const SpriteRenderer*>(it.c);
  Rect b = sr->world_bounds();
  Vec2 p[4] = {v.to_pixels({b.x, b.y, 0}), v.to_pixels({b.x, b.y + b.h, 0}), v.to_pixels({b.x + b.w, b.y + b.h, 0}), v.to_pixels({b.x + b.w, b.y, 0})};
  ClipRect box = screen_box(p);
  // The mask that covers most of the sprite is the one it meets; among the
  // masks whose range holds the sprite's order, when there are any.
  bool ranged = false;
  for (const MaskArea& m : masks) ranged = ranged || (m.shows && (*m.shows)(*m.mask, sr->sorting_order));
  const ClipRect* best = nullptr;
  long best_area = 0;
  for (const MaskArea& ma : masks) {
    if (ranged && !(ma.shows && (*ma.shows)(*ma.mask, sr->sorting_order))) continue;
    const ClipRect& m = ma.clip;
    ClipRect o = intersect(box, m);
    long area = static_cast<long>(o.w) * o.h;
    if (area > best_area) {
      best_area = area;
      best = &m;
    }
  }
  if (sr->mask_interaction == MaskInteraction::VisibleInsideMask) {
    if (!best) return {};
    return {*best};
  }
  if (!best) return {ClipRect{}};
  // Outside: the bands of the target around the mask.
  const ClipRect& m = *best;
  std::vector<ClipRect> out;
  auto band = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) out.push_back({x, y, w, h, true});
  };
  band(0, 0, v.w, m.y);
  band(0, m.y + m.h, v.w, v.h - (m.y + m.h));
  band(0, m.y, m.x, m.h);
  band(m.x + m.w, m.y, v.w - (m.x + m.w), m.h);
  return out;
}

void Renderer::draw_missing_label(const std::string& name, const Vec2 px[4], float alpha) {
  ++current_.placeholders;
  ClipRect box = screen_box(px);
  if (box.w < 8 || box.h < 6 || name.empty()) return;
  TextStyle st{resolve_font(""), std::clamp(static_cast<int>(static_cast<float>(box.h) * 0.3f), 6, 32), false};
  Vec2 sz = backend_->measure_text(st, name);
  while (st.size > 6 && sz.x > static_cast<float>(box.w) * 0.92f) {
    st.size = std::max(6, static_cast<int>(static_cast<float>(st.size) * 0.85f));
    sz = backend_->measure_text(st, name);
  }
  backend_->draw_text(st, name, static_cast<float>(box.x) + (static_cast<float>(box.w) - sz.x) * 0.5f,
                      static_cast<float>(box.y) + (static_cast<float>(box.h) - sz.y) * 0.5f,
                      {0.12f, 0.12f, 0.12f, alpha});
  ++current_.texts;
}

bool Renderer::texture_size(const PictureName& tex, int& w, int& h) {
  if (memo_->sizes.size() <= tex.id) memo_->sizes.resize(tex.id + 1);
  Memo::Size& s = memo_->sizes[tex.id];
  if (!s.asked) {
    s.asked = true;
    s.found = backend_->texture_size(*tex.name, s.w, s.h);
  }
  if (s.found) {
    w = s.w;
    h = s.h;
  }
  return s.found;
}

Renderer::Prepared Renderer::prepare(const GameObject& o, WorldCorners& kept, const PictureName& tex, const Rect& r,
                                     float u0, float v0, float u1, float v1, Color color, const View& v) {
  Prepared out;
  const Vec3* world = kept.of(o, r);
  int tw = 0, th = 0;
  const bool missing = !tex.name->empty() && !texture_size(tex, tw, th);
  static const std::string* const flat = intern_picture_name({}).name;
  out.quad.texture = missing ? flat : tex.name;
  out.missing = missing ? tex.name : nullptr;
  out.alpha = color.a;
  out.quad.color = missing ? mul(placeholder_color(*tex.name), color) : color;
  for (int i = 0; i < 4; ++i) out.quad.corners[i] = v.to_pixels(world[i]);
  // The corners at (0, 0), (0, 1), (1, 1), (1, 0) of the unit square.
  out.quad.uv[0] = {u0, v1};
  out.quad.uv[1] = {u0, v0};
  out.quad.uv[2] = {u1, v0};
  out.quad.uv[3] = {u1, v1};
  return out;
}

void Renderer::draw_prepared(const Prepared& p) {
  backend_->draw_quad(p.quad);
  ++current_.meshes;
  if (p.missing) draw_missing_label(*p.missing, p.quad.corners, p.alpha);
}

void Renderer::draw_item(const Item& it, const DrawList& list, const View& v) {
  if (it.kind == Item::Kind::Sprite) {
    draw_prepared(list.prepared[static_cast<std::size_t>(it.prepared)]);
    return;
  }
  auto px = [&](Vec3 w) { return v.to_pixels(w); };
  const GameObject& o = it.c->game_object();
  // Textured or flat quad or fill over a local rect; placeholder when the picture is missing.
  auto draw_rect = [&](WorldCorners& kept, KeptPictureName& name, const std::string& tex_name, const Rect& r,
                       float u0, float v0, float u1, float v1, Color color, FillMethod fm, float amount, int origin,
                       bool cw) {
    const PictureName& tex = name.of(tex_name);
    const Prepared whole = prepare(o, kept, tex, r, u0, v0, u1, v1, color, v);
    if (fm == FillMethod::None) {
      if (!(std::clamp(amount, 0.0f, 1.0f) <= 0)) draw_prepared(whole);  // as fill_triangles
      return;
    }
    static thread_local std::vector<Vec2> tris;
    fill_triangles(fm, amount, origin, cw, tris);
    if (tris.empty()) return;
    Mesh& m = scratch_;
    m.texture = *whole.quad.texture;
    m.vertices.clear();
    m.indices.clear();
    const Color c = whole.quad.color;
    for (Vec2 t : tris) {
      // A rect's corners are projected once; fills add points between them.
      const int k = corner_index(t);
      Vec2 p = k >= 0 ? whole.quad.corners[k] : px(o.transform_point({r.x + t.x * r.w, r.y + t.y * r.h, 0}));
      m.vertices.push_back({p.x, p.y, u0 + t.x * (u1 - u0), v1 + t.y * (v0 - v1), c});
    }
    backend_->draw_mesh(m);
    ++current_.meshes;
    if (whole.missing) draw_missing_label(*whole.missing, whole.quad.corners, whole.alpha);
  };

  if (it.kind == Item::Kind::Image) {
    auto* img = static_cast<const Image*>(it.c);
    // The picture's own size only where no rect gives one (a catalogue lookup).
    const RectTransform* rt = memo_->rect_of(o);
    Rect r = rt ? rt->local_rect() : ui_local_rect(o, img->natural_size());
    draw_rect(img->drawn_corners, img->drawn_picture, img->sprite, r, 0, 0, 1, 1, img->draw_color(), img->fill_method,
              img->fill_amount, img->fill_origin, img->fill_clockwise);
  } else if (it.kind == Item::Kind::RawImage) {
    auto* raw = static_cast<const RawImage*>(it.c);
    Rect r = memo_->local_rect(o, {100, 100});
    const Rect& uv = raw->uv_rect;
    // uv_rect is y up from the bottom; textures run v down.
    draw_rect(raw->drawn_corners, raw->drawn_picture, raw->texture, r, uv.x, 1 - (uv.y + uv.h), uv.x + uv.w,
              1 - uv.y, raw->draw_color(), FillMethod::None, 1, 0, true);
  } else if (it.kind == Item::Kind::Text) {
    draw_label(*static_cast<const Text*>(it.c), v);
  } else if (it.drawer >= 0) {
    DrawContext ctx(*backend_, v);
    drawers()[static_cast<std::size_t>(it.drawer)].draw(*it.c, ctx);
    current_.meshes += ctx.meshes;
  }
}

void Renderer::draw_label(const Text& t, const View& v) {
  if (t.text.empty()) return;
  const GameObject& o = t.game_object();
  Rect r = memo_->local_rect(o, {160, 30});
  Vec2 c[4];
  const Vec3* world = t.drawn_corners.of(o, r);
  for (int i = 0; i < 4; ++i) c[i] = v.to_pixels(world[i]);
  float w_px = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
  float h_px = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
  // Stretched more one way than the other, the text takes the smaller
  // scale, so that it stays inside its rect.
  float ppu = r.h > 0 ? h_px / r.h : 1.0f;
  if (r.w > 0) ppu = std::min(ppu, w_px / r.w);
  if (ppu <= 0) return;
  const std::vector<TextLine>& lines = memo_->layout(*backend_, t, ppu, t.wrap ? w_px : 0);
  float total = 0;
  for (auto& l : lines) total += l.height;
  ClipRect box = screen_box(c);
  int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
  float y = static_cast<float>(box.y);
  if (row == 1) y += (h_px - total) * 0.5f;
  else if (row == 2) y += h_px - total;
  for (auto& l : lines) {
    float x = static_cast<float>(box.x);
    if (col == 1) x += (w_px - l.width) * 0.5f;
    else if (col == 2) x += w_px - l.width;
    for (auto& run : l.runs) {
      backend_->draw_text(run.style, run.text, x + run.x, y + (l.height - run.height * t.line_spacing), run.color);
      ++current_.texts;
    }
    y += l.height;
  }
}

void Renderer::capture_screenshot(std::string path, std::function<void(bool)> done) {
  captures_.push_back({std::move(path), std::move(done)});
}

void Renderer::end_of_frame() {
  if (!size_captures_.empty()) {
    auto caps = std::move(size_captures_);
    size_captures_.clear();
    for (auto& c : caps) {
      std::vector<std::string> names;
      for (const CaptureSize& s : c.sizes) {
        if (!s.active) continue;
        if (s.width <= 0 || s.height <= 0) {
          log_error("capture: size " + std::to_string(s.width) + " x " + std::to_string(s.height) + " skipped");
          continue;
        }
        names.push_back("capture_" + std::to_string(s.width) + "x" + std::to_string(s.height));
        render_screen_cameras(names.back(), s.width, s.height);
      }
      if (c.done) c.done(names);
    }
  }
  if (!captures_.empty()) {
    auto caps = std::move(captures_);
    captures_.clear();
    PixelImage img;
    bool ok = backend_->read_pixels("", img);
    if (!ok) log_error("screenshot: the " + std::string(backend_->name()) + " renderer has no pixels to capture");
    if (ok) {
      last_capture_ = img;
      backend_->upload_texture("screenshot", img);
    }
    for (auto& c : caps) {
      bool this_ok = ok;
      if (ok && !c.path.empty()) {
        this_ok = backend_->save_png(img, c.path);
        if (this_ok) log_info("screenshot saved: " + c.path);
        else log_error("screenshot: cannot write " + c.path);
      }
      if (c.done) c.done(this_ok);
    }
  }
  backend_->present();
}

}  // namespace er
