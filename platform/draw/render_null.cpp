// The null drawing backend: records what it is asked to draw.
#include "platform/draw/pictures.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"

namespace er {

// Targets begun and textures uploaded on this backend win over the catalogue, so a render texture
// hides a picture of the same name.
bool NullRenderBackend::texture_size(const std::string& name, int& w, int& h) {
  auto it = uploaded_.find(name);
  if (it != uploaded_.end()) {
    w = it->second.first;
    h = it->second.second;
    return true;
  }
  return picture_catalog_size(name, w, h);
}

void NullRenderBackend::begin_target(const std::string& target, int w, int h, Color) {
  target_ = target;
  // Records cover one target: beginning another drops them, so a test has to read records() before
  // the next target begins.
  records_.clear();
  if (!target.empty()) {
    uploaded_[target] = {w, h};
    register_runtime_texture(target, w, h);
  }
}

void NullRenderBackend::draw_mesh(const Mesh& m) {
  Record& r = records_.emplace_back();
  // Record::texture is only a view, so it must point at the interned name; the mesh's own string
  // may change or go once the call returns.
  r.texture = *intern_picture_name(m.texture).name;
  if (!m.vertices.empty()) {
    r.color = m.vertices[0].color;
    r.x = m.vertices[0].x;
    r.y = m.vertices[0].y;
  }
}

void NullRenderBackend::draw_quad(const Quad& q) {
  Record& r = records_.emplace_back();
  r.texture = *q.texture;
  r.color = q.color;
  r.x = q.corners[0].x;
  r.y = q.corners[0].y;
}

Vec2 NullRenderBackend::measure_text(const TextStyle& st, std::string_view text) {
  // No font is read: each code point counts as 0.55 of the size, so 10 characters at size 20
  // measure 110 by 24.
  return {static_cast<float>(utf8_length(text)) * static_cast<float>(st.size) * 0.55f, line_height(st)};
}

void NullRenderBackend::draw_text(const TextStyle& st, std::string_view text, float x, float y, Color c) {
  Record& r = records_.emplace_back();
  r.text = true;
  r.string.assign(text);
  r.color = c;
  r.x = x;
  r.y = y;
  r.size = st.size;
  r.bold = st.bold;
}

bool NullRenderBackend::upload_texture(const std::string& name, const PixelImage& img) {
  uploaded_[name] = {img.width, img.height};
  register_runtime_texture(name, img.width, img.height);
  return true;
}

}  // namespace er
