/*
 * Draws triangle meshes and text onto a WebGL 2 canvas or into named textures. create() makes the
 * context, the shader program and the shared buffers; begin_target() then picks where drawing goes
 * and sets the size and orientation that the shader and set_clip() depend on, so it comes before
 * them. Pictures, uploads and render targets share one map by name, so a finished target can be
 * drawn as a mesh's texture. Drawn strings have a cache of their own, stamped with the frame
 * number that present() advances.
 */
#include "platform/backends/web/web_render.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/log.h"
#include "platform/draw/fonts.h"
#include "platform/draw/picture_decode.h"
#include "platform/draw/pictures.h"

// The page's side (library_web.js): text through its 2D canvas, white
// glyphs tinted when drawn, and PNG files through the canvas's encoder.
extern "C" {
void er_text_measure(const char* font, int size, int bold, const char* text, float* width);
void er_text_pixels(const char* font, int size, int bold, const char* text, int w, int h, unsigned char* rgba);
int er_encode_png(const unsigned char* rgba, int w, int h, const char* path);
}

namespace er {

namespace {

// 67,108,864 pixels, or 256 MiB as RGBA. The limit is handed to decode_png only; pictures the page
// has already decoded do not pass through it.
constexpr std::int64_t kMaxPicturePixels = std::int64_t{8192} * 8192;

// Positions are in target pixels with y running down. With size 800 x 600, the point (400, 150)
// becomes (0, -0.5); a flip of -1 turns that into (0, 0.5), the upper half of the screen. The
// locations 0, 1 and 2 must match the attribute pointers set in create().
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 size;
uniform float flip;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 ndc = pos / size * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, ndc.y * flip, 0.0, 1.0);
  v_uv = uv;
  v_color = color;
})";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D tex;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag;
void main() { frag = texture(tex, v_uv) * v_color; })";

// A shader that does not compile is logged and still returned; create() then stops when the
// program fails to link.
unsigned compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    glGetShaderInfoLog(s, sizeof text, nullptr, text);
    log_error(std::string("WebGL shader: ") + text);
  }
  return s;
}

// The colour is left out of the key because it is applied at drawing time, so one cached texture
// serves a string in every colour. Whatever else changes the glyphs' pixels has to be part of the
// key.
std::string text_key(const TextStyle& st, std::string_view text) {
  return st.font + "|" + std::to_string(st.size) + (st.bold ? "|b|" : "|r|") + std::string(text);
}

}  // namespace

std::unique_ptr<WebGlRenderBackend> WebGlRenderBackend::create(const std::string& canvas, int w, int h) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = false;
  a.antialias = false;
  a.premultipliedAlpha = false;
  a.preserveDrawingBuffer = true;  // the screen is read back for screenshots
  a.enableExtensionsByDefault = false;  // none used; enabling them all is slow
  emscripten_set_canvas_element_size(canvas.c_str(), w, h);
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas.c_str(), &a);
  if (ctx <= 0) {
    log_error("no WebGL 2 on canvas " + canvas);
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::unique_ptr<WebGlRenderBackend> b(new WebGlRenderBackend());
  // Set before the program is built, so that when linking fails and null is returned, the
  // destructor destroys the context.
  b->context_ = static_cast<int>(ctx);
  GLuint p = glCreateProgram();
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; it goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &linked);
  if (!linked) {
    log_error("WebGL: the drawing program does not link");
    return nullptr;
  }
  b->program_ = p;
  glUseProgram(p);
  b->u_size_ = glGetUniformLocation(p, "size");
  b->u_flip_ = glGetUniformLocation(p, "flip");
  // glUniform1i acts on the program in use, so glUseProgram comes first. Texture unit 0 is set
  // once, and the draw methods bind their texture there.
  glUniform1i(glGetUniformLocation(p, "tex"), 0);
  glGenVertexArrays(1, &b->vao_);
  glBindVertexArray(b->vao_);
  glGenBuffers(1, &b->vbo_);
  glGenBuffers(1, &b->ibo_);
  // Each attribute pointer records the buffer bound to GL_ARRAY_BUFFER at that moment, and the
  // vertex array keeps the index buffer's binding. Both are therefore bound after the vertex array
  // and before the pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, b->vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  PixelImage white;
  // One white pixel stands in for a missing texture: the shader multiplies by it, so a mesh
  // without a texture shows its plain vertex colours.
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  b->white_ = b->make_texture(white).tex;
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in render textures: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75. With the colour's factors it would stay at 0.5 and the result
  // would be too transparent when drawn later.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return b;
}

WebGlRenderBackend::~WebGlRenderBackend() {
  // Textures are deleted while their context still exists.
  for (auto& [k, t] : textures_) free_texture(t);
  for (auto& [k, t] : text_cache_) free_texture(t);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// The minifying filter must be one without mipmaps, as only level 0 is filled; otherwise the
// texture would be incomplete and sample as black. An image with a size but no pixels passes null,
// which reserves zeroed storage: begin_target() makes its blank targets this way.
WebGlRenderBackend::Tex WebGlRenderBackend::make_texture(const PixelImage& img) {
  Tex t;
  glGenTextures(1, &t.tex);
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               img.rgba.empty() ? nullptr : img.rgba.data());
  t.w = img.width;
  t.h = img.height;
  return t;
}

// Resetting the entry to zero handles makes a second call harmless, and lets upload_texture() call
// this on an entry it has just created.
void WebGlRenderBackend::free_texture(Tex& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.tex) glDeleteTextures(1, &t.tex);
  t = {};
}

// Finds a texture by name, loading the picture on first use. A failure is stored as an entry with
// handle 0, so a bad picture is read and logged once, not on every draw. Render targets and
// uploads are found first and hide a picture of the same name. The pointer stays valid as names
// are added, since unordered_map does not move its elements.
WebGlRenderBackend::Tex* WebGlRenderBackend::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.tex ? &it->second : nullptr;
  Tex t;
  const std::string path = picture_path(name);
  int pw = 0, ph = 0;
  // The packaged content's pictures were decoded by the page as it loaded
  // them (every PNG kind, 16-bit ones too); other files by stb_image.
  if (char* rgba = path.empty() ? nullptr : emscripten_get_preloaded_image_data(path.c_str(), &pw, &ph)) {
    PixelImage img;
    img.width = pw;
    img.height = ph;
    img.rgba.assign(rgba, rgba + static_cast<std::size_t>(pw) * ph * 4);
    std::free(rgba);
    t = make_texture(img);
  } else if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PixelImage img;
    std::string error;
    if (decode_png(bytes, kMaxPicturePixels, img, error)) t = make_texture(img);
    else log_error("picture " + path + ": " + error);
  }
  auto& slot = textures_[name] = t;
  return slot.tex ? &slot : nullptr;
}

// May load the picture as a side effect. On false, w and h are left as they were.
bool WebGlRenderBackend::texture_size(const std::string& name, int& w, int& h) {
  Tex* t = texture(name);
  if (!t) return false;
  w = t->w;
  h = t->h;
  return true;
}

void WebGlRenderBackend::begin_target(const std::string& target, int w, int h, Color clear) {
  if (target.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The size passed in is replaced by the canvas's real drawing size.
    screen_size(w, h);
    to_texture_ = false;
  } else {
    Tex& t = textures_[target];
    // A picture or upload has no framebuffer and cannot be drawn into, and a target of another
    // size does not fit; both are dropped and made anew. A target of the same size is reused with
    // its pixels.
    if (t.tex && (!t.fbo || t.w != w || t.h != h)) free_texture(t);
    if (!t.tex) {
      PixelImage blank;
      blank.width = w;
      blank.height = h;
      t = make_texture(blank);
      glGenFramebuffers(1, &t.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log_error("render texture " + target + ": the framebuffer is incomplete");
        free_texture(t);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
      }
      register_runtime_texture(target, w, h);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    to_texture_ = true;
  }
  target_w_ = w;
  target_h_ = h;
  glViewport(0, 0, w, h);
  // The last clip must not carry over to the new target; it would also limit glClear below.
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  glUniform2f(u_size_, static_cast<float>(w), static_cast<float>(h));
  // Texture rows run from the top, like the targets' pixels; the screen's
  // rows run from the bottom.
  glUniform1f(u_flip_, to_texture_ ? 1.0f : -1.0f);
  // A clear colour with alpha 0 means no clearing: drawing continues over the pixels already
  // there.
  if (clear.a > 0) {
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

void WebGlRenderBackend::set_clip(const ClipRect& c) {
  if (!c.on) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // glScissor rejects negative sizes and would keep the previous rectangle. A size of 0 lets
  // nothing through.
  const int w = std::max(0, c.w), h = std::max(0, c.h);
  // The scissor's origin is the bottom row of the screen, while clips count from the top. With a
  // height of 600, a clip at y 100 that is 50 high starts at 600 - 100 - 50 = 450; in a texture it
  // stays at 100.
  glScissor(c.x, to_texture_ ? c.y : target_h_ - c.y - h, w, h);
}

void WebGlRenderBackend::draw_mesh(const Mesh& m) {
  if (m.vertices.empty()) return;
  GLuint tex = white_;
  if (!m.texture.empty()) {
    Tex* t = texture(m.texture);
    // A mesh whose picture cannot be loaded is skipped, not drawn in white.
    if (!t) return;
    tex = t->tex;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STREAM_DRAW);
  if (m.indices.empty()) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m.vertices.size()));
    return;
  }
  // Indices that are negative or beyond the last vertex are left out, so the draw never reads
  // outside the vertex buffer.
  std::vector<std::uint32_t> idx;
  idx.reserve(m.indices.size());
  for (int i : m.indices)
    if (i >= 0 && static_cast<std::size_t>(i) < m.vertices.size()) idx.push_back(static_cast<std::uint32_t>(i));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
               GL_STREAM_DRAW);
  // Rounds down to whole triangles: 8 indices draw 6.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size() / 3 * 3), GL_UNSIGNED_INT, nullptr);
}

Vec2 WebGlRenderBackend::measure_text(const TextStyle& st, std::string_view text) {
  float w = 0;
  // A string_view need not end in a zero, so the text is copied into a string before it goes to
  // the page.
  er_text_measure(resolve_font(st.font).c_str(), st.size, st.bold, std::string(text).c_str(), &w);
  return {std::ceil(w), line_height(st)};
}

// Size 20 gives 23.28, rounded up to 24.
float WebGlRenderBackend::line_height(const TextStyle& st) { return std::ceil(static_cast<float>(st.size) * 1.164f); }

void WebGlRenderBackend::draw_text(const TextStyle& st, std::string_view text, float x, float y, Color c) {
  if (text.empty()) return;
  std::string key = text_key(st, text);
  auto it = text_cache_.find(key);
  if (it == text_cache_.end()) {
    const Vec2 size = measure_text(st, text);
    PixelImage img;
    // One column more than the measured width: 37.2 is rounded up to 38 and the bitmap is 39 wide.
    // The minimum of 1 keeps the texture valid when nothing measurable is drawn.
    img.width = std::max(1, static_cast<int>(size.x) + 1);
    img.height = std::max(1, static_cast<int>(size.y));
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    er_text_pixels(resolve_font(st.font).c_str(), st.size, st.bold, std::string(text).c_str(), img.width, img.height,
                   img.rgba.data());
    it = text_cache_.emplace(std::move(key), make_texture(img)).first;
  }
  Tex& t = it->second;
  // Marks the entry as drawn in this frame, which keeps trim_text_cache() from dropping it.
  t.used = frame_;
  // Whole-pixel corners and a quad of exactly the texture's size put one texel on each pixel, so
  // linear filtering does not blur the glyphs.
  const float x0 = std::round(x), y0 = std::round(y), x1 = x0 + static_cast<float>(t.w), y1 = y0 + static_cast<float>(t.h);
  Mesh m;
  m.vertices = {{x0, y0, 0, 0, c}, {x1, y0, 1, 0, c}, {x1, y1, 1, 1, c},
                {x0, y0, 0, 0, c}, {x1, y1, 1, 1, c}, {x0, y1, 0, 1, c}};
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t.tex);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Only the screen and render targets can be read; a picture or upload has no framebuffer and gives
// false. On false, out is unchanged.
bool WebGlRenderBackend::read_pixels(const std::string& target, PixelImage& out) {
  int w = 0, h = 0;
  GLuint fbo = 0;
  if (target.empty()) {
    screen_size(w, h);
  } else {
    auto it = textures_.find(target);
    if (it == textures_.end() || !it->second.fbo) return false;
    fbo = it->second.fbo;
    w = it->second.w;
    h = it->second.h;
  }
  if (w <= 0 || h <= 0) return false;
  // The bound framebuffer is put back after reading, so a read in the middle of drawing does not
  // redirect later draws.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  if (target.empty()) {
    // The screen's rows come bottom first.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Swaps rows from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2 stays.
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row, img.rgba.begin() + (h - 1 - y) * row);
  }
  out = std::move(img);
  return true;
}

bool WebGlRenderBackend::upload_texture(const std::string& name, const PixelImage& img) {
  // WebGL would need width * height * 4 bytes, 16 for a 2 x 2 image, so a shorter buffer is
  // refused before the old texture is touched.
  if (img.empty() || img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4) return false;
  Tex& t = textures_[name];
  free_texture(t);
  t = make_texture(img);
  register_runtime_texture(name, img.width, img.height);
  return true;
}

bool WebGlRenderBackend::save_png(const PixelImage& img, const std::string& path) {
  if (img.empty()) return false;
  if (!er_encode_png(img.rgba.data(), img.width, img.height, path.c_str())) {
    log_error("picture " + path + " could not be written");
    return false;
  }
  return true;
}

void WebGlRenderBackend::screen_size(int& w, int& h) {
  emscripten_webgl_get_drawing_buffer_size(context_, &w, &h);
}

void WebGlRenderBackend::present() {
  // The browser shows the canvas once control returns to it, so there is no swap here. The count
  // moves on before trimming, which measures age against it.
  ++frame_;
  trim_text_cache();
}

// Below 512 entries nothing is dropped. From there on, strings not drawn for more than 120 frames
// go: one last used in frame 100 survives frame 220 and is freed in frame 221. Strings still in
// use stay, so 512 is no upper limit.
void WebGlRenderBackend::trim_text_cache() {
  if (text_cache_.size() < 512) return;
  for (auto it = text_cache_.begin(); it != text_cache_.end();) {
    if (frame_ - it->second.used > 120) {
      // Tex does not release its GL texture by itself, so this comes before the erase.
      free_texture(it->second);
      it = text_cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace er
