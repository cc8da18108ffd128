#include "platform/motion/physics2d.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <functional>
#include <iterator>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/shape2d.h"

namespace er {
namespace {

ColliderLooks g_looks;

bool drawn_box(const GameObject& o, bool sprite_only, Rect& out) {
  return g_looks.drawn_box && g_looks.drawn_box(o, sprite_only, out);
}

const bool* raycast_target_of(const GameObject& o) {
  return g_looks.raycast_target ? g_looks.raycast_target(o) : nullptr;
}

bool ignores_rays(const bool* raycast_target) { return raycast_target && !*raycast_target; }
bool ignores_rays(const GameObject& o) { return ignores_rays(raycast_target_of(o)); }

bool identity(const Quat& q) { return q.x == 0 && q.y == 0 && q.z == 0; }

// The world point in the object's local space; rotation-free levels skip the
// quaternion work (the usual 2D case).
Vec3 to_local(const GameObject& o, Vec3 world) {
  const GameObject* chain[32];
  int n = 0;
  for (const GameObject* g = &o; g; g = g->parent()) {
    if (n == 32) return o.inverse_transform_point(world);
    chain[n++] = g;
  }
  Vec3 p = world;
  for (int i = n - 1; i >= 0; --i) {
    const GameObject* g = chain[i];
    p -= g->local_position();
    Quat q = g->local_rotation();
    if (!identity(q)) p = q.inverse().rotate(p);
    Vec3 s = g->local_scale();
    p = {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
  }
  return p;
}

// Whether two colliders' shapes share some area: a contact. Shapes that only
// touch (cells side by side, a piece laid exactly on them) share none beyond
// rounding, so the share must pass a small part of the smaller shape.
constexpr float kContactShare = 1e-4f;

bool shapes_meet(const Collider2D& a, const Collider2D& b) {
  Rect ra, rb;
  if (a.plain_box() && b.plain_box() && unturned_world_rect(a.game_object(), a.local_rect(), ra) &&
      unturned_world_rect(b.game_object(), b.local_rect(), rb)) {
    const float ow = std::min(ra.x + ra.w, rb.x + rb.w) - std::max(ra.x, rb.x);
    const float oh = std::min(ra.y + ra.h, rb.y + rb.h) - std::max(ra.y, rb.y);
    if (!(ow > 0 && oh > 0)) return false;
    return ow * oh > kContactShare * std::min(ra.w * ra.h, rb.w * rb.h);
  }
  static thread_local std::vector<Vec2> sa, sb;
  a.world_outline(sa);
  b.world_outline(sb);
  const float smaller = std::min(std::fabs(shape2d::signed_area(sa)), std::fabs(shape2d::signed_area(sb)));
  if (!(smaller > 0)) return false;
  return shape2d::shared_area(sa, sb) > kContactShare * smaller;
}

// Whether a scale of 0 in x or y anywhere up the chain flattens the object.
bool scaled_flat(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent()) {
    const Vec3 sc = g->local_scale();
    if (sc.x == 0 || sc.y == 0) return true;
  }
  return false;
}

// Sorting layer and order as drawn: the sprite's, else the enclosing canvas's.
// Layers compare by name first: names that match have one index, so the
// index is looked up only for two different layers.
const std::string kDefaultLayer = "Default";

struct SortKey {
  const std::string* layer = &kDefaultLayer;
  int order = 0;
  bool same_layer(const SortKey& o) const { return layer == o.layer || *layer == *o.layer; }
  bool operator==(const SortKey& o) const { return order == o.order && same_layer(o); }
  bool operator>(const SortKey& o) const {
    if (!same_layer(o)) return sorting_layer_index(*layer) > sorting_layer_index(*o.layer);
    return order > o.order;
  }
};

SortKey sort_key_of(const GameObject& o) {
  SortKey k;
  if (g_looks.sort_key && g_looks.sort_key(o, k.layer, k.order)) return k;
  return {};
}

int depth_of(const GameObject* o) {
  int d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}

int scene_index(const GameObject& o) {
  const auto& scenes = o.world().scenes();
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == o.scene()) return static_cast<int>(i);
  return -1;
}

// Which of two siblings (same parent, or both top-level in one scene) comes first.
bool sibling_before(const GameObject* a, const GameObject* b) { return a->sibling_index() < b->sibling_index(); }

// Rule 3 between two colliders of equal depth and sorting.
bool later_of_equals(const Collider2D& a, const Collider2D& b) {
  const GameObject& oa = a.game_object();
  const GameObject& ob = b.game_object();
  if (&oa == &ob) return a.enable_order() > b.enable_order();
  return Physics2D::later_in_draw_order(oa, ob);
}

// Rules 2 and 3: which of two colliders at one depth is in front, by their
// sorting keys, then as later_of_equals.
bool front_at_equal_depth(const Collider2D& a, const SortKey& ka, const Collider2D& b, const SortKey& kb) {
  if (!(ka == kb)) return ka > kb;
  return later_of_equals(a, b);
}

}  // namespace

// -------------------------------------------------------------- colliders

void Collider2D::describe(Describe<Collider2D>& d) {
  d.field("offset", &Collider2D::offset).field("is_trigger", &Collider2D::is_trigger);
}

Rect Collider2D::bounds() const { return world_rect(game_object(), local_rect()); }

const Rect& Collider2D::cached_bounds() {
  const Rect shape = local_rect();
  const std::uint64_t now = GameObject::transform_clock();
  // Nothing above it moved since the clock read bounds_clock_, so nothing did
  // up to now either: while no transform anywhere changes, no chain is walked.
  if (!bounds_valid_ || !(shape == bounds_shape_) ||
      (bounds_clock_ != now && game_object().moved_since(bounds_clock_))) {
    bounds_ = world_rect(game_object(), shape);
    bounds_shape_ = shape;
    bounds_valid_ = true;
  }
  bounds_clock_ = now;
  return bounds_;
}

PickBox Collider2D::hold_box() {
  const Rect& b = cached_bounds();
  // A hair wider than the box: a turned shape's exact test rounds its own way.
  const float m = 1e-5f * (std::fabs(b.x) + std::fabs(b.y) + b.w + b.h) + 1e-6f;
  return {b.x - m, b.y - m, b.x + b.w + m, b.y + b.h + m};
}

namespace {
bool in_box(const PickBox& b, Vec2 p) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }
}  // namespace

bool Collider2D::may_hold(Vec2 p) { return in_box(hold_box(), p); }

bool Collider2D::overlap_point(Vec2 world) const {
  Rect r = local_rect();
  // A shape without area (a collider scaled to 0, say) holds no point.
  if (!(r.w > 0 && r.h > 0) || scaled_flat(game_object())) return false;
  Rect w;
  const bool box = plain_box();
  if (box && unturned_world_rect(game_object(), r, w)) return w.contains(world);
  // The cast runs along z, so the point's depth does not matter for a flat shape.
  Vec3 l = to_local(game_object(), {world.x, world.y, 0});
  if (box) return r.contains(l.xy());
  std::vector<Vec2> outline;
  local_outline(outline);
  return shape2d::holds(outline, l.xy());
}

void Collider2D::local_outline(std::vector<Vec2>& out) const {
  const Rect r = local_rect();
  out = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

void Collider2D::world_outline(std::vector<Vec2>& out) const {
  local_outline(out);
  for (Vec2& p : out) p = game_object().transform_point({p.x, p.y, 0}).xy();
}

void set_collider_looks(const ColliderLooks& looks) { g_looks = looks; }

void Collider2D::on_enable() { world().service<Physics2D>().add(this); }
void Collider2D::on_disable() { world().service<Physics2D>().remove(this); }

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) { d.field("size", &BoxCollider2D::size).non_negative(); }

void BoxCollider2D::awake() {
  if (size.x > 0 && size.y > 0) return;
  Rect r;
  if (drawn_box(game_object(), false, r)) {
    size = {r.w, r.h};
    offset = offset.get() + r.center();
  } else {
    size = {1, 1};
  }
}

Rect BoxCollider2D::local_rect() const {
  return {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
}

void PolygonCollider2D::describe(Describe<PolygonCollider2D>& d) { d.field("points", &PolygonCollider2D::points); }

Rect PolygonCollider2D::local_rect() const {
  if (points.empty()) {
    Rect r;
    Vec2 s = drawn_box(game_object(), true, r) ? Vec2{r.w, r.h} : Vec2{1, 1};
    return {offset.x - s.x * 0.5f, offset.y - s.y * 0.5f, s.x, s.y};
  }
  float minx = INFINITY, miny = INFINITY, maxx = -INFINITY, maxy = -INFINITY;
  for (Vec2 p : points) {
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  return {minx + offset.x, miny + offset.y, maxx - minx, maxy - miny};
}

bool PolygonCollider2D::plain_box() const { return points.size() < 3 || points.size() > kMaxPoints; }

void PolygonCollider2D::local_outline(std::vector<Vec2>& out) const {
  if (plain_box()) {
    Collider2D::local_outline(out);
    return;
  }
  out.clear();
  for (Vec2 p : points) out.push_back(p + offset);
}

// ---------------------------------------------------------------- service

Physics2D::Physics2D(World& w) {
  w.add_phase_hook(Phase::Triggers, [this] { step_triggers(); });
  w.service<PointerEvents>();
}

void Physics2D::add(Collider2D* c) {
  if (c->slot_ >= 0) return;
  if (c->serial_ == 0) c->serial_ = ++next_serial_;
  c->enable_order_ = ++next_enable_;
  c->slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  ++members_;
}

void Physics2D::remove(Collider2D* c) {
  if (c->slot_ < 0) return;
  Collider2D* last = colliders_.back();
  colliders_[c->slot_] = last;
  last->slot_ = c->slot_;
  colliders_.pop_back();
  c->slot_ = -1;
  ++members_;
}

void Physics2D::on_component_destroyed(Component& c) {
  auto* col = dynamic_cast<Collider2D*>(&c);
  if (!col) return;
  remove(col);
  std::erase_if(contacts_, [&](const Contact& k) { return k.a == col || k.b == col; });
}

bool Physics2D::later_in_draw_order(const GameObject& a, const GameObject& b) {
  if (&a == &b) return false;
  const GameObject* x = &a;
  const GameObject* y = &b;
  int dx = depth_of(x), dy = depth_of(y);
  // A parent is drawn before its children.
  while (dx > dy) {
    x = x->parent();
    --dx;
    if (x == y) return true;
  }
  while (dy > dx) {
    y = y->parent();
    --dy;
    if (y == x) return false;
  }
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  if (!x->parent() && x->scene() != y->scene()) return scene_index(*x) > scene_index(*y);
  return sibling_before(y, x);
}

bool Physics2D::in_front(const Collider2D& a, const Collider2D& b) {
  const GameObject& oa = a.game_object();
  const GameObject& ob = b.game_object();
  float za = oa.position().z, zb = ob.position().z;
  if (za != zb) return za < zb;
  return front_at_equal_depth(a, sort_key_of(oa), b, sort_key_of(ob));
}

bool Physics2D::passes_filters(const Collider2D& c, unsigned layer_mask) const {
  if (!hit_triggers && c.is_trigger) return false;
  return layer_mask == ~0u || (layer_mask & layer_bit(c.game_object().layer()));
}

namespace {
// A cell coordinate: monotonic in v, so a point within a box falls in one of
// the cells the box was entered in.
int cell_of(float v, float origin, float scale, int cells) {
  const float f = (v - origin) * scale;
  if (!(f > 0)) return 0;  // also NaN
  return f >= static_cast<float>(cells) ? cells - 1 : static_cast<int>(f);
}

bool finite(const PickBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// Each collider's rank in draw order (rule 3): objects by their place (the
// scene of the top object, then the sibling places down to the object; a
// parent's place begins its children's and comes first), and of two
// colliders on one object the later enabled later. live: ranks that do not
// decide against each other, to be compared by walking the tree (objects of
// no loaded scene, and objects that share one place).
void draw_ranks(const std::vector<Collider2D*>& cs, std::vector<std::uint32_t>& rank, std::vector<char>& live) {
  const std::size_t n = cs.size();
  std::vector<int> places;
  std::vector<std::size_t> from(n + 1, 0);
  live.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = places.size();
    const GameObject* top = &cs[i]->game_object();
    for (const GameObject* g = top; g; g = g->parent()) {
      places.push_back(g->sibling_index());
      top = g;
    }
    const int scene = scene_index(*top);
    live[i] = scene < 0;
    places.push_back(scene);
    std::reverse(places.begin() + static_cast<std::ptrdiff_t>(at), places.end());
    from[i + 1] = places.size();
  }
  // -1, 0 or 1: a's places before, equal to or after b's, place by place,
  // a run that ends first coming first (the browser build's library has no
  // three-way lexicographical compare).
  auto place_order = [&](std::uint32_t a, std::uint32_t b) {
    std::size_t i = from[a], j = from[b];
    for (; i < from[a + 1] && j < from[b + 1]; ++i, ++j)
      if (places[i] != places[j]) return places[i] < places[j] ? -1 : 1;
    const bool a_left = i < from[a + 1], b_left = j < from[b + 1];
    return a_left == b_left ? 0 : (a_left ? 1 : -1);
  };
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (const auto c = place_order(a, b); c != 0) return c < 0;
    const GameObject* oa = &cs[a]->game_object();
    const GameObject* ob = &cs[b]->game_object();
    if (oa != ob) return std::less<const GameObject*>()(oa, ob);
    return cs[a]->enable_order() < cs[b]->enable_order();
  });
  rank.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    rank[order[k]] = static_cast<std::uint32_t>(k);
    if (k == 0) continue;
    const std::uint32_t a = order[k - 1], b = order[k];
    if (&cs[a]->game_object() != &cs[b]->game_object() && place_order(a, b) == 0) live[a] = live[b] = 1;
  }
}
}  // namespace

void Physics2D::build_pick_grid() const {
  const std::size_t n = colliders_.size();
  // What the exact test, the depth and the sorting of each collider come to
  // while this state holds.
  std::vector<std::uint32_t> rank;
  std::vector<char> live;
  draw_ranks(colliders_, rank, live);
  std::vector<PickItem> items(n);
  raycast_targets_.assign(n, nullptr);
  grid_layers_.clear();
  std::unordered_map<std::string, std::uint32_t> layer_ids;
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D& c = *colliders_[i];
    const GameObject& o = c.game_object();
    PickItem& it = items[i];
    it.box = c.hold_box();
    it.exact = {};
    it.z = o.position().z;
    const SortKey key = sort_key_of(o);
    it.order = key.order;
    const auto [id, fresh] = layer_ids.try_emplace(*key.layer, static_cast<std::uint32_t>(grid_layers_.size()));
    if (fresh) grid_layers_.push_back(*key.layer);
    it.layer = id->second;
    it.rank = rank[i];
    it.slot = static_cast<std::uint32_t>(i);
    raycast_targets_[i] = raycast_target_of(o);
    it.flags = static_cast<std::uint8_t>((raycast_targets_[i] ? PickItem::kRaycastFlag : 0) |
                                         (live[i] ? PickItem::kLivePlace : 0));
    it.test = PickItem::kShape;
    if (!c.shape_in_fields()) continue;
    const Rect r = c.local_rect();
    if (!(r.w > 0 && r.h > 0) || scaled_flat(o)) it.test = PickItem::kNone;
    else if (c.plain_box() && unturned_world_rect(o, r, it.exact)) it.test = PickItem::kBox;
  }
  always_.clear();
  cell_items_.clear();
  std::vector<PickItem> boxed;
  boxed.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!colliders_[i]->shape_in_fields() || !finite(items[i].box)) always_.push_back(items[i]);
    else boxed.push_back(items[i]);
  }
  // Cells about half the median box's side, over the span of the boxes, at
  // most a few per collider.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  std::vector<float> ws, hs;
  ws.reserve(boxed.size());
  hs.reserve(boxed.size());
  for (const PickItem& it : boxed) {
    x0 = std::min(x0, it.box.x0);
    y0 = std::min(y0, it.box.y0);
    x1 = std::max(x1, it.box.x1);
    y1 = std::max(y1, it.box.y1);
    ws.push_back(it.box.x1 - it.box.x0);
    hs.push_back(it.box.y1 - it.box.y0);
  }
  int cols = 1, rows = 1;
  if (!boxed.empty()) {
    auto median = [](std::vector<float>& v) {
      std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
      return v[v.size() / 2];
    };
    const float cw = median(ws) * 0.5f, ch = median(hs) * 0.5f;
    constexpr float kMaxSide = 1024;
    auto count = [&](float span, float cell) {
      const float k = cell > 0 ? std::ceil(span / cell) : kMaxSide;
      return k >= kMaxSide ? static_cast<int>(kMaxSide) : std::max(1, static_cast<int>(k));
    };
    cols = count(x1 - x0, cw);
    rows = count(y1 - y0, ch);
    const long long cap = 4 * static_cast<long long>(boxed.size()) + 64;
    while (static_cast<long long>(cols) * rows > cap) {
      if (cols >= rows) cols = (cols + 1) / 2;
      else rows = (rows + 1) / 2;
    }
  }
  grid_cols_ = cols;
  grid_rows_ = rows;
  grid_x0_ = boxed.empty() ? 0 : x0;
  grid_y0_ = boxed.empty() ? 0 : y0;
  grid_sx_ = x1 > x0 ? static_cast<float>(cols) / (x1 - x0) : 0;
  grid_sy_ = y1 > y0 ? static_cast<float>(rows) / (y1 - y0) : 0;
  // A box over a large part of the grid (a backdrop, say) is tested on
  // every pick rather than entered in every cell.
  const long long cells = static_cast<long long>(cols) * rows;
  const long long huge = std::max<long long>(64, cells / 4);
  struct Span {
    int c0, r0, c1, r1;
  };
  std::vector<Span> spans;
  spans.reserve(boxed.size());
  cell_start_.assign(static_cast<std::size_t>(cells) + 1, 0);
  std::vector<const PickItem*> kept;
  kept.reserve(boxed.size());
  for (const PickItem& it : boxed) {
    Span s{cell_of(it.box.x0, grid_x0_, grid_sx_, cols), cell_of(it.box.y0, grid_y0_, grid_sy_, rows),
           cell_of(it.box.x1, grid_x0_, grid_sx_, cols), cell_of(it.box.y1, grid_y0_, grid_sy_, rows)};
    if (static_cast<long long>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) > huge) {
      always_.push_back(it);
      continue;
    }
    kept.push_back(&it);
    spans.push_back(s);
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c) ++cell_start_[static_cast<std::size_t>(r) * cols + c + 1];
  }
  std::sort(always_.begin(), always_.end(), [](const PickItem& a, const PickItem& b) { return a.slot < b.slot; });
  for (std::size_t i = 1; i < cell_start_.size(); ++i) cell_start_[i] += cell_start_[i - 1];
  cell_items_.resize(cell_start_.back());
  // Filled in list order, so each cell's items stay in it.
  std::vector<std::uint32_t> fill(cell_start_.begin(), cell_start_.end() - 1);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const Span& s = spans[k];
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c) cell_items_[fill[static_cast<std::size_t>(r) * cols + c]++] = *kept[k];
  }
  grid_valid_ = true;
  grid_state_ = pick_state();
}

bool Physics2D::use_grid() const {
  const PickState now = pick_state();
  if (grid_valid_ && grid_state_ == now) return true;
  grid_valid_ = false;
  if (!last_pick_seen_ || !(last_pick_state_ == now)) {
    // Things move: test every box, as building the grid would.
    last_pick_state_ = now;
    last_pick_seen_ = true;
    return false;
  }
  build_pick_grid();
  return true;
}

const std::vector<std::uint32_t>& Physics2D::scan_candidates(Vec2 p) const {
  candidates_.clear();
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->may_hold(p)) candidates_.push_back(static_cast<std::uint32_t>(i));
  return candidates_;
}

template <class Fn>
void Physics2D::each_grid_hit(Vec2 p, unsigned layer_mask, Fn fn) const {
  const bool filtered = !hit_triggers || layer_mask != ~0u;
  auto visit = [&](const PickItem& it) {
    if (filtered && !passes_filters(*colliders_[it.slot], layer_mask)) return;
    if (it.test == PickItem::kNone) return;
    if (it.test == PickItem::kBox ? !it.exact.contains(p) : !colliders_[it.slot]->overlap_point(p)) return;
    fn(it);
  };
  const std::size_t cell = static_cast<std::size_t>(cell_of(p.y, grid_y0_, grid_sy_, grid_rows_)) * grid_cols_ +
                           cell_of(p.x, grid_x0_, grid_sx_, grid_cols_);
  const PickItem* k = cell_items_.data() + cell_start_[cell];
  const PickItem* const k_end = cell_items_.data() + cell_start_[cell + 1];
  const PickItem* a = always_.data();
  const PickItem* const a_end = a + always_.size();
  // The cell's items and the ones tested on every pick, merged in list order.
  for (; k != k_end; ++k) {
    for (; a != a_end && a->slot < k->slot; ++a)
      if (colliders_[a->slot]->may_hold(p)) visit(*a);
    if (in_box(k->box, p)) visit(*k);
  }
  for (; a != a_end; ++a)
    if (colliders_[a->slot]->may_hold(p)) visit(*a);
}

bool Physics2D::item_front_at_equal_depth(const PickItem& a, const PickItem& b) const {
  if (a.layer != b.layer) return sorting_layer_index(grid_layers_[a.layer]) > sorting_layer_index(grid_layers_[b.layer]);
  if (a.order != b.order) return a.order > b.order;
  if (a.flags & b.flags & PickItem::kLivePlace) return later_of_equals(*colliders_[a.slot], *colliders_[b.slot]);
  return a.rank > b.rank;
}

Collider2D* Physics2D::raycast_point(Vec2 p, unsigned layer_mask) const {
  // A candidate behind the best so far cannot win whatever its drawing says,
  // so the raycast-target check (and, without the grid, the sorting keys)
  // is looked up only for the ones that would come in front.
  if (use_grid()) {
    const PickItem* best = nullptr;
    each_grid_hit(p, layer_mask, [&](const PickItem& it) {
      if (best) {
        if (!(it.z <= best->z)) return;
        if (it.z == best->z && !item_front_at_equal_depth(it, *best)) return;
      }
      if ((it.flags & PickItem::kRaycastFlag) && !*raycast_targets_[it.slot]) return;
      best = &it;
    });
    return best ? colliders_[best->slot] : nullptr;
  }
  Collider2D* best = nullptr;
  float best_z = 0;
  SortKey best_key;
  bool best_keyed = false;
  for (std::uint32_t slot : scan_candidates(p)) {
    Collider2D* c = colliders_[slot];
    if (!passes_filters(*c, layer_mask) || !c->overlap_point(p)) continue;
    const GameObject& o = c->game_object();
    const float z = o.position().z;
    SortKey key;
    bool keyed = false;
    if (best) {
      if (!(z <= best_z)) continue;
      if (z == best_z) {
        if (!best_keyed) best_key = sort_key_of(best->game_object());
        best_keyed = true;
        key = sort_key_of(o);
        keyed = true;
        if (!front_at_equal_depth(*c, key, *best, best_key)) continue;
      }
    }
    if (ignores_rays(o)) continue;
    best = c;
    best_z = z;
    best_key = key;
    best_keyed = keyed;
  }
  return best;
}

std::vector<Collider2D*> Physics2D::raycast_point_all(Vec2 p, unsigned layer_mask) const {
  std::vector<Collider2D*> out;
  if (use_grid()) {
    std::vector<const PickItem*> hits;
    each_grid_hit(p, layer_mask, [&](const PickItem& it) {
      if (!(it.flags & PickItem::kRaycastFlag) || *raycast_targets_[it.slot]) hits.push_back(&it);
    });
    std::stable_sort(hits.begin(), hits.end(), [this](const PickItem* a, const PickItem* b) {
      if (a->z != b->z) return a->z < b->z;
      return item_front_at_equal_depth(*a, *b);
    });
    out.reserve(hits.size());
    for (const PickItem* h : hits) out.push_back(colliders_[h->slot]);
    return out;
  }
  struct Hit {
    Collider2D* c;
    float z;
    SortKey key;
  };
  std::vector<Hit> hits;
  for (std::uint32_t slot : scan_candidates(p)) {
    Collider2D* c = colliders_[slot];
    if (!passes_filters(*c, layer_mask) || !c->overlap_point(p)) continue;
    const GameObject& o = c->game_object();
    if (!ignores_rays(o)) hits.push_back({c, o.position().z, sort_key_of(o)});
  }
  // As in_front(), on the depths and keys looked up once.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.z != b.z) return a.z < b.z;
    return front_at_equal_depth(*a.c, a.key, *b.c, b.key);
  });
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.c);
  return out;
}

namespace {
template <class Fn>
void deliver(Collider2D* self, Collider2D* other, Fn fn) {
  if (self->destroyed() || other->destroyed()) return;
  std::vector<Component*> comps;
  for (auto& c : self->game_object().components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->destroyed() && !self->destroyed() && !other->destroyed()) fn(*c, *other);
}
}  // namespace

void Physics2D::step_triggers() {
  // This frame's contacts, in the buffer of the frame before last.
  std::vector<Contact>& now = next_contacts_;
  now.clear();
  triggers_.clear();
  for (Collider2D* c : colliders_)
    if (c->is_trigger) triggers_.push_back(c);
  if (triggers_.empty() && contacts_.empty()) return;
  if (!triggers_.empty()) {
    // Boxes of everything a trigger can touch, by coordinate, so that one
    // trigger's tests against them run as a plain loop.
    const std::size_t n = colliders_.size();
    for (auto* v : {&x0_, &y0_, &x1_, &y1_}) v->resize(n);
    for (std::size_t j = 0; j < n; ++j) {
      const Rect& r = colliders_[j]->cached_bounds();
      x0_[j] = r.x;
      y0_[j] = r.y;
      x1_[j] = r.x + r.w;
      y1_[j] = r.y + r.h;
    }
    // Padded to whole blocks with boxes that touch nothing.
    constexpr std::size_t kBlock = 16;
    const std::size_t padded = (n + kBlock - 1) / kBlock * kBlock;
    for (auto* v : {&x0_, &y0_}) v->resize(padded, INFINITY);
    for (auto* v : {&x1_, &y1_}) v->resize(padded, -INFINITY);
    const float* x0 = x0_.data();
    const float* y0 = y0_.data();
    const float* x1 = x1_.data();
    const float* y1 = y1_.data();
    for (Collider2D* t : triggers_) {
      const std::size_t i = static_cast<std::size_t>(t->slot_);
      const float tx0 = x0[i], ty0 = y0[i], tx1 = x1[i], ty1 = y1[i];
      auto touches = [&](std::size_t j) {
        return (tx0 <= x1[j]) & (x0[j] <= tx1) & (ty0 <= y1[j]) & (y0[j] <= ty1);
      };
      for (std::size_t b = 0; b < padded; b += kBlock) {
        // Most blocks touch nothing: a test without branches or stores first.
        int any = 0;
        for (std::size_t k = 0; k < kBlock; ++k) any |= touches(b + k);
        if (!any) continue;
        for (std::size_t j = b; j < b + kBlock; ++j) {
          if (!touches(j) || j == i) continue;
          Collider2D* o = colliders_[j];
          // A pair of triggers is found from both sides: keep one.
          if (o->is_trigger && o->serial() < t->serial()) continue;
          if (&o->game_object() == &t->game_object()) continue;
          if (!shapes_meet(*t, *o)) continue;
          now.push_back(t->serial() < o->serial() ? Contact{t, o} : Contact{o, t});
        }
      }
    }
  }
  auto order = [](const Contact& x, const Contact& y) {
    return x.a->serial() != y.a->serial() ? x.a->serial() < y.a->serial() : x.b->serial() < y.b->serial();
  };
  std::sort(now.begin(), now.end(), order);
  std::vector<Contact> ended, begun;
  std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(ended), order);
  std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(begun), order);
  contacts_.swap(now);
  now.clear();  // the old contacts: none kept to dangle
  // Handlers may destroy colliders; on_component_destroyed prunes contacts_,
  // and deliver() skips sides that are gone.
  for (const Contact& k : ended) {
    deliver(k.a, k.b, [](Component& c, Collider2D& o) { c.on_trigger_exit_2d(o); });
    deliver(k.b, k.a, [](Component& c, Collider2D& o) { c.on_trigger_exit_2d(o); });
  }
  for (const Contact& k : begun) {
    deliver(k.a, k.b, [](Component& c, Collider2D& o) { c.on_trigger_enter_2d(o); });
    deliver(k.b, k.a, [](Component& c, Collider2D& o) { c.on_trigger_enter_2d(o); });
  }
}

}  // namespace er
