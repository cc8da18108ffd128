#include "platform/core/class_desc.h"

#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace er {

void LoadContext::defer(std::string path, std::function<void(GameObject*)> assign) {
  pending_.push_back({std::move(path), where, std::move(assign)});
}

void LoadContext::resolve() {
  for (auto& p : pending_) {
    GameObject* o = scene_ ? scene_->find(p.path) : nullptr;
    if (!o) log_error("scene " + (scene_ ? scene_->name() : std::string("?")) + ": " + p.where +
                      ": no object at path \"" + p.path + "\"");
    p.assign(o);
  }
  pending_.clear();
}

namespace {
bool floats(const Json& j, float* out, std::size_t min, std::size_t max, std::size_t& n) {
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  n = j.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool parse_hex_color(std::string_view s, Color& out) {
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  float v[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldCodec<Vec2>::load(Vec2& v, const Json& j, LoadContext&) {
  float f[2];
  std::size_t n;
  if (!floats(j, f, 2, 2, n)) return false;
  v = {f[0], f[1]};
  return true;
}

bool FieldCodec<Rect>::load(Rect& v, const Json& j, LoadContext&) {
  if (!j.is_array() || j.size() != 4) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  return true;
}

bool FieldCodec<Vec3>::load(Vec3& v, const Json& j, LoadContext&) {
  float f[3] = {0, 0, 0};
  std::size_t n;
  if (!floats(j, f, 2, 3, n)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

bool FieldCodec<Color>::load(Color& v, const Json& j, LoadContext&) {
  if (j.is_string()) return parse_hex_color(j.get<std::string>(), v);
  float f[4] = {1, 1, 1, 1};
  std::size_t n;
  if (!floats(j, f, 3, 4, n)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

bool FieldCodec<GameObject*>::load(GameObject*& v, const Json& j, LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  GameObject** slot = &v;
  ctx.defer(j.get<std::string>(), [slot](GameObject* o) { *slot = o; });
  return true;
}

Json FieldCodec<GameObject*>::save(GameObject* const& v) { return v ? Json(v->path()) : Json(nullptr); }

Json component_ref_json(const Component* c) { return c ? Json(c->game_object().path()) : Json(nullptr); }

const FieldDesc* ClassDesc::find_field(std::string_view n) const {
  for (const ClassDesc* d = this; d; d = d->base)
    for (auto& f : d->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpDesc* ClassDesc::find_op(std::string_view n) const {
  for (const ClassDesc* d = this; d; d = d->base)
    for (auto& o : d->ops)
      if (o.name == n) return &o;
  return nullptr;
}

std::vector<const FieldDesc*> ClassDesc::all_fields() const {
  std::vector<const FieldDesc*> out;
  if (base) out = base->all_fields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

bool ClassDesc::is_a(const ClassDesc& other) const {
  for (const ClassDesc* d = this; d; d = d->base)
    if (d == &other) return true;
  return false;
}

}  // namespace er
