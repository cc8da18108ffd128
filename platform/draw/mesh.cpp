// Mesh renderers: their material, and how the renderer draws them.
#include "platform/draw/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/draw/render.h"

namespace er {

bool FieldCodec<Material>::load(Material& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    v = Material{j.get<std::string>()};
    return true;
  }
  if (!j.is_object()) return false;
  Material m;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "texture") {
      if (!it->is_string()) return false;
      m.texture = it->get<std::string>();
    } else if (it.key() == "color") {
      if (!FieldCodec<Color>::load(m.color, *it, ctx)) return false;
    } else if (it.key() == "offset") {
      if (!FieldCodec<Vec2>::load(m.texture_offset, *it, ctx)) return false;
    } else {
      return false;
    }
  }
  v = std::move(m);
  return true;
}

Json FieldCodec<Material>::save(const Material& v) {
  return Json{{"texture", v.texture},
              {"color", FieldCodec<Color>::save(v.color)},
              {"offset", FieldCodec<Vec2>::save(v.texture_offset)}};
}

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
  d.field("shape", &MeshRenderer::shape)
      .field("size", &MeshRenderer::size).non_negative()
      .field("material", &MeshRenderer::material)
      .field("sorting_layer", &MeshRenderer::sorting_layer)
      .field("sorting_order", &MeshRenderer::sorting_order).sorting_order();
}

namespace {

// The fractional part in [0, 1); anything not finite counts as 0.
float wrap01(float v) {
  if (!std::isfinite(v)) return 0;
  float f = v - std::floor(v);
  return f >= 1 ? 0 : f;
}

}  // namespace

void MeshRenderer::scroll_texture(Vec2 by) {
  material.texture_offset = {wrap01(material.texture_offset.x + by.x), wrap01(material.texture_offset.y + by.y)};
}

namespace {

// Where a repeating texture shifted by a fraction f splits one face axis:
// the parts [a, b] of the axis and the texture coordinates they run over.
struct Span {
  float a, b, from, to;
};
int spans(float f, Span out[2]) {
  if (f <= 0) {
    out[0] = {0, 1, 0, 1};
    return 1;
  }
  out[0] = {0, 1 - f, f, 1};
  out[1] = {1 - f, 1, 0, f};
  return 2;
}

// One face: its world corners at (s, t) = (0, 0), (1, 0), (1, 1), (0, 1),
// s along the texture's width, t up its height.
void draw_face(DrawContext& ctx, const Vec3 corner[4], const Material& mat, Color tint) {
  Vec2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = ctx.to_pixels(corner[k]);
  auto at = [&](float s, float t) {
    Vec2 bottom = p[0] + (p[1] - p[0]) * s, top = p[3] + (p[2] - p[3]) * s;
    return bottom + (top - bottom) * t;
  };
  Span us[2], vs[2];
  int nu = spans(wrap01(mat.texture_offset.x), us), nv = spans(wrap01(mat.texture_offset.y), vs);
  Mesh m;
  m.texture = mat.texture;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const Span &u = us[i], &v = vs[j];
      // Texture v runs down the picture; t runs up the face.
      Vertex q[4] = {{0, 0, u.from, 1 - v.from, tint}, {0, 0, u.to, 1 - v.from, tint},
                     {0, 0, u.to, 1 - v.to, tint}, {0, 0, u.from, 1 - v.to, tint}};
      const float st[4][2] = {{u.a, v.a}, {u.b, v.a}, {u.b, v.b}, {u.a, v.b}};
      for (int k = 0; k < 4; ++k) {
        Vec2 px = at(st[k][0], st[k][1]);
        q[k].x = px.x;
        q[k].y = px.y;
      }
      for (int k : {0, 1, 2, 0, 2, 3}) m.vertices.push_back(q[k]);
    }
  ctx.draw_mesh(m);
}

Color shaded(Color c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

void draw_mesh_renderer(const Component& c, DrawContext& ctx) {
  const auto& mr = static_cast<const MeshRenderer&>(c);
  const GameObject& o = mr.game_object();
  Vec3 h = mr.size * 0.5f;
  if (mr.shape == MeshShape::Quad) {
    Vec3 corner[4] = {o.transform_point({-h.x, -h.y, 0}), o.transform_point({h.x, -h.y, 0}),
                      o.transform_point({h.x, h.y, 0}), o.transform_point({-h.x, h.y, 0})};
    draw_face(ctx, corner, mr.material, mr.material.color);
    return;
  }
  // A box: the faces towards the camera (it looks along +z), lit from the
  // front so that turned sides show darker.
  struct Face {
    Vec3 n, s, t;
  };
  static const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  auto scaled = [&](Vec3 a) { return Vec3{a.x * h.x, a.y * h.y, a.z * h.z}; };
  Vec3 centre = o.transform_point({0, 0, 0});
  for (const Face& f : faces) {
    Vec3 n = o.transform_point(scaled(f.n)) - centre;
    float len = n.length();
    if (len <= 0 || n.z / len > -1e-4f) continue;
    Vec3 base = scaled(f.n), s = scaled(f.s), t = scaled(f.t);
    Vec3 corner[4] = {o.transform_point(base - s - t), o.transform_point(base + s - t), o.transform_point(base + s + t),
                      o.transform_point(base - s + t)};
    draw_face(ctx, corner, mr.material, shaded(mr.material.color, 0.55f + 0.45f * (-n.z / len)));
  }
}

}  // namespace

void register_mesh_drawing() {
  register_drawer(
      MeshRenderer::class_desc(),
      [](const Component& c) {
        auto& m = static_cast<const MeshRenderer&>(c);
        return std::make_pair(m.sorting_layer, m.sorting_order);
      },
      draw_mesh_renderer);
}

}  // namespace er
