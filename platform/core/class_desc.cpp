/*
 * Turns JSON values into component fields and finds a class's declared fields and operations along
 * its chain of bases. FieldDesc::read() checks a value against the field's flags and hands it to
 * the type's codec. A reference may name an object that does not exist yet, so its codec queues
 * the path with defer(), and resolve() fills it in later. Messages about objects wait in a similar
 * queue until flush_reports().
 */
#include "platform/core/class_desc.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace er {

std::string LoadContext::Where::text() const {
  // Only the component is tested, so set_where() must be given a field along with it.
  if (!component) return {};
  return component->game_object().path() + ": " + component->type_name() + "." + field->name;
}

std::string LoadContext::where() const { return where_.text(); }

void LoadContext::defer(std::string path, std::function<void(GameObject*)> assign) {
  // Takes a copy of where_, which will have moved on to other fields by the time resolve() logs a
  // problem.
  pending_.push_back({std::move(path), where_, std::move(assign)});
}

// The assign callbacks write through pointers to the fields, so the components and their lists
// must stay in place until this has run. An unknown path still calls assign, with null, which
// clears the reference.
void LoadContext::resolve() {
  for (auto& p : pending_) {
    GameObject* o = scene_ ? scene_->find(p.path) : nullptr;
    if (!o)
      log_error("scene " + (scene_ ? scene_->name() : std::string("?")) + ": " + p.where.text() +
                ": no object at path \"" + p.path + "\"");
    p.assign(o);
  }
  pending_.clear();
}

// Keeps the object's address, so the object must live until flush_reports() builds its path.
void LoadContext::report(const GameObject& o, std::string what) { reports_.push_back({&o, std::move(what)}); }

void LoadContext::flush_reports() {
  const std::string scene = "scene " + (scene_ ? scene_->name() : std::string("?")) + ": ";
  for (const Report& r : reports_) log_error(scene + r.object->path() + ": " + r.what);
  reports_.clear();
}

// Unsigned values are compared as unsigned, because one above the signed 64-bit maximum would turn
// negative if read as signed. A negative hi is ruled out before its cast, which would make it huge
// and let everything pass. A number written as 3.0 is no integer and is refused. Use out only on
// true.
bool json_integer(const Json& j, long long lo, long long hi, long long& out) {
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<long long>(u);
    return out >= lo;
  }
  if (!j.is_number_integer()) return false;
  const std::int64_t v = j.get<std::int64_t>();
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

bool json_double(const Json& j, double& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}

bool json_float(const Json& j, float& out) {
  double d;
  // The range is tested before the cast: 1e39 is a finite double but beyond a float's maximum of
  // about 3.4e38, and converting it would be undefined.
  if (!json_double(j, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

namespace {
// Reads between min and max numbers. Entries past the array's end keep the caller's defaults,
// which is how a missing z becomes 0 and a missing alpha 1. A failure may leave out partly
// written, so callers fill a local array and assign the field only on success.
bool floats(const Json& j, float* out, std::size_t min, std::size_t max, std::size_t& n) {
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  n = j.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!json_float(j[i], out[i])) return false;
  return true;
}

// Looks at a number or at an array's direct elements; nested arrays are not searched.
bool has_negative(const Json& j) {
  if (j.is_number()) return j.get<double>() < 0;
  if (j.is_array())
    for (const Json& e : j)
      if (e.is_number() && e.get<double>() < 0) return true;
  return false;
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
  // Takes two digits at a time, three pairs for 7 characters and four for 9. "#ff8000" gives 1,
  // 128 / 255 (about 0.502) and 0, with alpha left at 1.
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
  float f[4];
  std::size_t n;
  if (!floats(j, f, 4, 4, n)) return false;
  v = {f[0], f[1], f[2], f[3]};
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

bool ref_json_empty(const Json& j) { return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty()); }

bool FieldCodec<Ref<GameObject>>::load(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
  if (ref_json_empty(j)) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  // The field is written only when the references are resolved, so its address must not change
  // before then.
  Ref<GameObject>* slot = &v;
  ctx.defer(j.get<std::string>(), [slot](GameObject* o) { *slot = o; });
  return true;
}

void FieldCodec<Ref<GameObject>>::copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneContext& c) {
  // A target inside the copied tree is replaced by its copy; one outside it stays the same object.
  d = c.map(s.get());
}

Json FieldCodec<Ref<GameObject>>::save(const Ref<GameObject>& v) { return v ? Json(v->path()) : Json(nullptr); }

Json component_ref_json(const Component* c) { return c ? Json(c->game_object().path()) : Json(nullptr); }

bool FieldDesc::read(Component& c, const Json& j, LoadContext& ctx) const {
  if (non_negative && has_negative(j)) return false;
  long long order;
  // Only whole numbers outside the range are clamped; others, fractions included, go on to the
  // codec, which may refuse them.
  if (sorting_order && j.is_number_integer() && !json_integer(j, kMinSortingOrder, kMaxSortingOrder, order)) {
    // 40000 becomes 32767 and -40000 becomes -32768. The unsigned test comes first, as a huge
    // unsigned value read as signed could look negative.
    const bool above = j.is_number_unsigned() || j.get<std::int64_t>() > 0;
    const Json clamped = above ? kMaxSortingOrder : kMinSortingOrder;
    ctx.report(c.game_object(), c.type_name() + "." + name + ": the sorting order " + j.dump() + " is outside " +
                                    std::to_string(kMinSortingOrder) + ".." + std::to_string(kMaxSortingOrder) +
                                    "; it is taken as " + clamped.dump());
    return load(c, clamped, ctx);
  }
  // The JSON library throws on a type mismatch; here that counts as a bad value like any other.
  try {
    return load(c, j, ctx);
  } catch (const std::exception&) {
    return false;
  }
}

bool op_int_arg(const Component& c, const std::string& op, const std::string& arg, int& out) {
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number. The int limits are tested too: 99999999999 fits a long long but not an int.
  errno = 0;
  const long long v = std::strtoll(arg.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) {
    log_error(c.type_name() + " on " + c.game_object().path() + ": " + op + ": argument \"" + arg +
              "\" is out of range");
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool op_float_arg(const Component& c, const std::string& op, const std::string& arg, float& out) {
  const float v = std::strtof(arg.c_str(), nullptr);
  // An overflow such as "1e50" comes back as infinity, so this one test catches it along with the
  // texts "inf" and "nan".
  if (!std::isfinite(v)) {
    log_error(c.type_name() + " on " + c.game_object().path() + ": " + op + ": argument \"" + arg +
              "\" is out of range");
    return false;
  }
  out = v;
  return true;
}

// Searches from this class towards its bases, so a derived class's field hides a base's field of
// the same name.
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

// A name declared in both a base and a derived class is listed twice, while find_field() gives
// only the derived one.
std::vector<const FieldDesc*> ClassDesc::all_fields() const {
  std::vector<const FieldDesc*> out;
  if (base) out = base->all_fields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

// Compares addresses, not names, so each class must have a single description, as the static in
// ER_COMPONENT ensures.
bool ClassDesc::is_a(const ClassDesc& other) const {
  for (const ClassDesc* d = this; d; d = d->base)
    if (d == &other) return true;
  return false;
}

}  // namespace er
