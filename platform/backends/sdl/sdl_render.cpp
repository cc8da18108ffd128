/*
 * Draws meshes, text and pictures through an SDL renderer, into a window or a memory surface, and
 * reads the result back as pixels. Pictures, uploads and render textures share one map keyed by
 * name, while fonts, rendered strings and pre-scaled copies have caches of their own. A frame goes
 * from begin_target, which sets target, viewport and clear, through the draw calls to present,
 * which advances the frame counter that ages the text and scaled caches. Tint sticks to an SDL
 * texture, so drawing code sets it again before each copy; the renderer's own blend mode is put
 * back to blending after a change.
 */
#include "platform/backends/sdl/sdl_render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/draw/fonts.h"
#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/draw/picture_decode.h"
#include "platform/draw/picture_clock.h"
#include "platform/draw/pictures.h"

namespace er {
namespace {

// Only a failure of SDL itself is fatal. Without SDL_ttf the backend still runs: ttf stays false,
// text sizes are estimated, no text is drawn, and the destructor skips TTF_Quit.
bool init_libs(bool& ttf) {
  if (SDL_WasInit(0) == 0 && SDL_Init(0) != 0) {
    log_error(std::string("SDL: ") + SDL_GetError());
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) log_error(std::string("SDL_ttf: ") + TTF_GetError());
  else ttf = true;
  return true;
}

// Whether every pixel of 32-bit pixels with an alpha mask is opaque.
bool opaque_pixels(const SDL_Surface* s) {
  // Comparing the masked bits with the mask itself tests for full alpha wherever the format keeps
  // its alpha byte.
  const Uint32 amask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    // Rows lie pitch bytes apart, which can be more than w * 4, so the step is made in bytes
    // before the cast.
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & amask) != amask) return false;
  }
  return true;
}

// Tells whether draw_mesh may copy the picture without blending. Paletted pictures have no alpha
// mask but can have transparent palette entries, so they are converted and checked pixel by pixel.
bool is_opaque(SDL_Surface* s) {
  if (!s->format->Amask && !s->format->palette) return true;
  // PNGs with alpha come as 32-bit pixels: read where they are.
  if (s->format->BytesPerPixel == 4 && s->format->Amask && !SDL_MUSTLOCK(s)) return opaque_pixels(s);
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // Answering false costs only speed: the picture is then blended.
  if (!c) return false;
  SDL_LockSurface(c);
  const bool opaque = opaque_pixels(c);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return opaque;
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.2 gives 255.
std::uint8_t byte(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Compares the two shapes by cross-multiplying, in 64 bits so that large sizes do not overflow.
// For 1920 x 1200 at 16:9, wide is 17280 and tall 19200, so the height shrinks to 1080 and y
// becomes 60.
FrameRect fit_frame(int w, int h, int aspect_w, int aspect_h) {
  // An aspect of 0 x 0 means no bars, so the whole output is the frame; negative sizes become 0.
  if (w <= 0 || h <= 0 || aspect_w <= 0 || aspect_h <= 0) return {0, 0, std::max(0, w), std::max(0, h)};
  FrameRect r{0, 0, w, h};
  const long long wide = static_cast<long long>(w) * aspect_h, tall = static_cast<long long>(h) * aspect_w;
  if (wide > tall) {
    // Adding half the divisor rounds to nearest: a height of 1000 at 16:9 gives 16004 / 9 = 1778.
    // At least one pixel is kept for extreme shapes.
    r.w = std::max(1, static_cast<int>((static_cast<long long>(h) * aspect_w + aspect_h / 2) / aspect_h));
    r.x = (w - r.w) / 2;
  } else if (wide < tall) {
    r.h = std::max(1, static_cast<int>((static_cast<long long>(w) * aspect_h + aspect_w / 2) / aspect_w));
    r.y = (h - r.h) / 2;
  }
  return r;
}

// The renderer draws straight into surface_, so the surface has to outlive it. Sizes below 1 are
// raised to 1.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::create_offscreen(int w, int h) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  if (!init_libs(b->ttf_)) return nullptr;
  b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  // renderer_ stays null when the surface could not be made, so the check below covers both
  // failures.
  if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
  if (!b->renderer_) {
    log_error(std::string("SDL offscreen renderer: ") + SDL_GetError());
    return nullptr;
  }
  b->software_ = true;
  SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
  return b;
}

// Tries an accelerated renderer with vsync first, then a software one. Each early return destroys
// the half-built backend, whose destructor releases just the members already set.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::create_window(const std::string& title, int w, int h, bool resizable) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  if (!init_libs(b->ttf_)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_error(std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
  b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!b->window_) {
    log_error(std::string("no display: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to its offscreen or dummy driver; a
  // window there is nothing anyone sees, unless that driver was asked for.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // The fallback driver is accepted only if the variable names that same driver: "dummy" asked for
  // and "dummy" found passes, an unset variable does not.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    log_error("no display: SDL found only its " + driver + " video driver");
    return nullptr;
  }
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                         SDL_RENDERER_TARGETTEXTURE);
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!b->renderer_) {
    log_error(std::string("SDL renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  // The flags are read back because the renderer obtained may differ from the one requested.
  // software_ later decides whether draw_mesh keeps pre-scaled copies; if the query fails, both
  // flags stay false.
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0) {
    b->software_ = info.flags & SDL_RENDERER_SOFTWARE;
    b->vsync_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
  }
  SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
  return b;
}

// Order matters: textures go before the renderer they belong to, the renderer before the surface
// or window it draws on, and fonts before TTF_Quit. Text entries need no null check because
// draw_text stores none without a texture.
SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [k, t] : text_cache_) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : scaled_cache_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : textures_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ttf_) TTF_Quit();
}

int SdlRenderBackend::refresh_rate() const {
  SDL_DisplayMode m;
  // SDL reports a rate of 0 when it does not know it; that and the offscreen case fall through to
  // 60.
  if (window_ && SDL_GetWindowDisplayMode(window_, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
  return 60;
}

// Scaled copies are made from the pictures and would show the old files, so they all go. Render
// textures stay, since their pixels were drawn and cannot be read from a file again. Pointers got
// from texture() earlier may dangle after this.
void SdlRenderBackend::reload_pictures() {
  for (auto& [k, t] : scaled_cache_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  scaled_cache_.clear();
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.target) {
      ++it;
      continue;
    }
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    it = textures_.erase(it);
  }
  pictures_changed();
}

// Finds a texture by name, loading its file on first use. Failures are stored too, as an entry
// with a null tex, so a missing picture is searched for and logged once rather than on every draw.
// The pointer returned leads into the map and holds until that entry is erased.
SdlRenderBackend::Tex* SdlRenderBackend::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.tex ? &it->second : nullptr;
  Tex t;
  std::string path = picture_path(name);
  if (!path.empty()) {
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
      // Checked while the pixels are still in memory, before the surface is freed.
      t.opaque = is_opaque(s);
      t.tex = SDL_CreateTextureFromSurface(renderer_, s);
      t.w = s->w;
      t.h = s->h;
      SDL_FreeSurface(s);
      if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    } else {
      log_error("picture " + path + ": " + IMG_GetError());
    }
  }
  auto& slot = textures_[name] = t;
  return slot.tex ? &slot : nullptr;
}

// May load the picture from disk. On failure w and h are left as they were.
bool SdlRenderBackend::texture_size(const std::string& name, int& w, int& h) {
  Tex* t = texture(name);
  if (!t) return false;
  w = t->w;
  h = t->h;
  return true;
}

// An empty name means the screen, for which w and h are ignored. A clear colour with alpha 0 keeps
// what is already there, so several passes can draw over one another.
void SdlRenderBackend::begin_target(const std::string& target, int w, int h, Color clear) {
  if (target.empty()) {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (aspect_w_ > 0) {
      // The bars, then the frame as the whole target.
      const FrameRect f = frame_rect();
      SDL_RenderSetViewport(renderer_, nullptr);
      if (clear.a > 0) {
        // The clear covers the whole output whatever the viewport, so the black for the bars has
        // to come before the frame is filled.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
      }
      const SDL_Rect view{f.x, f.y, f.w, f.h};
      SDL_RenderSetViewport(renderer_, &view);
      if (clear.a > 0) {
        // A clear ignores the viewport: the frame is filled instead.
        const SDL_Rect all{0, 0, f.w, f.h};
        // Blending is off so that the clear colour replaces the black, alpha included, instead of
        // mixing with it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        SDL_RenderFillRect(renderer_, &all);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      return;
    }
  } else {
    Tex& t = textures_[target];
    // A texture of another size is made anew and loses its contents. A loaded picture of the same
    // name is replaced as well, because only textures created as targets can be drawn into.
    if (t.tex && (!t.target || t.w != w || t.h != h)) {
      SDL_DestroyTexture(t.tex);
      t.tex = nullptr;
    }
    if (!t.tex) {
      t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      t.w = w;
      t.h = h;
      t.target = true;
      if (!t.tex) {
        log_error("render texture " + target + ": " + SDL_GetError());
        return;
      }
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      register_runtime_texture(target, w, h);
    }
    SDL_SetRenderTarget(renderer_, t.tex);
  }
  if (clear.a > 0) {
    SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
    SDL_RenderClear(renderer_);
  }
}

// SDL measures the clip from the viewport's corner, so with a frame aspect it is relative to the
// frame, not to the output. Negative sizes become 0.
void SdlRenderBackend::set_clip(const ClipRect& c) {
  if (!c.on) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
  SDL_RenderSetClipRect(renderer_, &r);
}

namespace {

// The two triangles the renderer makes for a whole picture (lower-left,
// upper-left, upper-right / lower-left, upper-right, lower-right) over a
// rectangle on screen, turned by any angle: drawn as one rotated copy, which
// software renderers do much faster than triangles.
struct RectQuad {
  SDL_FRect dst;     // before turning, centred where the quad is
  double angle = 0;  // degrees, clockwise on screen
  int flip = 0;
  float ua, va, ub, vb;  // texture at the upper-left and lower-right corners
  SDL_Color color;
};

// Accepts just six unindexed vertices in the order described above, with one colour and an
// unskewed texture mapping. q is written only after every check has passed.
bool as_rect_quad(const Mesh& m, RectQuad& q) {
  if (m.vertices.size() != 6 || !m.indices.empty()) return false;
  const Vertex &ll = m.vertices[0], &ul = m.vertices[1], &ur = m.vertices[2], &lr = m.vertices[5];
  if (!(m.vertices[3].x == ll.x && m.vertices[3].y == ll.y && m.vertices[4].x == ur.x && m.vertices[4].y == ur.y))
    return false;
  for (const Vertex* v : {&ul, &ur, &lr})
    if (!(v->color == ll.color)) return false;
  // Straight mapping: u constant along the sides, v along the top and bottom.
  if (ll.u != ul.u || ur.u != lr.u || ul.v != ur.v || ll.v != lr.v) return false;
  // With y growing downwards, corners ll (10,60), ul (10,10) and lr (110,60) give a = (100,0) and
  // b = (0,-50), hence dst {10,10,100,50} and angle 0. Their cross product is -5000; a positive
  // one means the quad is mirrored.
  float ax = lr.x - ll.x, ay = lr.y - ll.y;  // local x on screen
  float bx = ul.x - ll.x, by = ul.y - ll.y;  // local y on screen
  float w = std::hypot(ax, ay), h = std::hypot(bx, by);
  if (w <= 0 || h <= 0) return false;
  // The dot product is w * h times the cosine of the corner, so this allows about 0.06 degrees
  // away from a right angle.
  if (std::abs(ax * bx + ay * by) > 1e-3f * w * h) return false;  // not a rectangle
  // The upper-right corner must complete the parallelogram to within a hundredth of a pixel.
  if (std::abs(ul.x + ax - ur.x) > 0.01f || std::abs(ul.y + ay - ur.y) > 0.01f) return false;
  float cx = (ll.x + ur.x) * 0.5f, cy = (ll.y + ur.y) * 0.5f;
  q.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
  q.angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979;
  // Rounding noise is snapped to 0 because the fast paths in draw_mesh test for exactly 0.
  if (std::abs(q.angle) < 1e-4) q.angle = 0;
  q.ua = ul.u;
  q.va = ul.v;
  q.ub = lr.u;
  q.vb = lr.v;
  // A source rectangle cannot run backwards, so reversed texture coordinates become flip bits.
  q.flip = (q.ua > q.ub ? SDL_FLIP_HORIZONTAL : 0) | (q.va > q.vb ? SDL_FLIP_VERTICAL : 0);
  // Local y pointing down the screen after the turn: a mirrored transform.
  if (ax * by - ay * bx > 0) q.flip ^= SDL_FLIP_VERTICAL;
  q.color = {byte(ll.color.r), byte(ll.color.g), byte(ll.color.b), byte(ll.color.a)};
  return true;
}

}  // namespace

// Takes the cheapest route that fits: a plain fill, a rectangle copy, or triangles. A mesh whose
// picture is missing is not drawn at all; one without a texture name is drawn in its colours
// alone.
void SdlRenderBackend::draw_mesh(const Mesh& m) {
  SDL_Texture* tex = nullptr;
  int tw = 1, th = 1;
  bool opaque = false;
  if (!m.texture.empty()) {
    Tex* t = texture(m.texture);
    if (!t) return;
    tex = t->tex;
    tw = t->w;
    th = t->h;
    opaque = t->opaque;
  }
  RectQuad q;
  if (as_rect_quad(m, q)) {
    // Opaque pixels under an opaque tint are copied: much faster in software.
    SDL_BlendMode mode = q.color.a == 255 && (opaque || !tex) && q.angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // A fill cannot be turned, so rotated quads without a texture go on to the triangles below.
    if (!tex && q.angle == 0) {
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
      SDL_RenderFillRectF(renderer_, &q.dst);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    }
    if (tex) {
      float ua = std::min(q.ua, q.ub), ub = std::max(q.ua, q.ub), va = std::min(q.va, q.vb), vb = std::max(q.va, q.vb);
      // Texture fractions become whole texels: 0.25 to 0.75 of a width of 128 gives x = 32 and w =
      // 96 - 32 = 64. Slices that round to nothing keep one texel.
      SDL_Rect src{static_cast<int>(std::lround(ua * tw)), static_cast<int>(std::lround(va * th)), 0, 0};
      src.w = std::max(1, static_cast<int>(std::lround(ub * tw)) - src.x);
      src.h = std::max(1, static_cast<int>(std::lround(vb * th)) - src.y);
      if (software_ && q.angle == 0 && !q.flip)
        if (SDL_Texture* scaled = scaled_copy(m.texture, tex, src, q.dst)) {
          tex = scaled;
          src = {0, 0, static_cast<int>(std::lround(q.dst.w)), static_cast<int>(std::lround(q.dst.h))};
          // Whole pixels, so that the copy is not scaled again.
          q.dst = {std::round(q.dst.x), std::round(q.dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
        }
      // Set only now because tex may have become the scaled copy, and because making that copy
      // resets these settings on the original.
      SDL_SetTextureBlendMode(tex, mode);
      SDL_SetTextureColorMod(tex, q.color.r, q.color.g, q.color.b);
      SDL_SetTextureAlphaMod(tex, q.color.a);
      // With a null centre SDL turns the copy about the middle of dst, the point as_rect_quad
      // centred it on.
      if (q.flip || q.angle != 0)
        SDL_RenderCopyExF(renderer_, tex, &src, &q.dst, q.angle, nullptr, static_cast<SDL_RendererFlip>(q.flip));
      else
        SDL_RenderCopyF(renderer_, tex, &src, &q.dst);
      return;
    }
  }
  if (tex) {
    // The colour comes from the vertices here, so the tint left by an earlier copy must be
    // neutral.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  // Texture coordinates kept half a texel inside the edges: the software
  // rasteriser may read past the last row otherwise.
  float hu = 0.5f / static_cast<float>(tw), hv = 0.5f / static_cast<float>(th);
  // Kept between calls to reuse its memory; every element is overwritten below.
  static thread_local std::vector<SDL_Vertex> verts;
  verts.resize(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const Vertex& v = m.vertices[i];
    verts[i].position = {v.x, v.y};
    verts[i].color = {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)};
    // For a texture 64 wide, hu is 1/128, so u stays between 0.0078 and 0.9922. Without a texture
    // both limits are 0.5.
    verts[i].tex_coord = {std::clamp(v.u, hu, 1 - hu), std::clamp(v.v, hv, 1 - hv)};
  }
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()),
                     m.indices.empty() ? nullptr : m.indices.data(), static_cast<int>(m.indices.size()));
}

// One open font is kept per face, weight and size. A failed open is stored as null, so it is not
// tried again, and only the first failure in the backend's life is logged.
TTF_Font* SdlRenderBackend::font(const TextStyle& st) {
  if (!ttf_) return nullptr;
  std::string key = st.font + (st.bold ? "|b|" : "|r|") + std::to_string(st.size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  bool synthetic_bold = false;
  std::string path = font_file(st.font, st.bold, &synthetic_bold);
  if (path.empty()) path = font_file("DejaVuSans", st.bold, &synthetic_bold);
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), st.size);
  if (!f && !font_warned_) {
    font_warned_ = true;
    log_error("font " + st.font + ": no file in " + font_dir() + (path.empty() ? "" : std::string(": ") + TTF_GetError()));
  }
  // The style belongs to the font object; the weight in the key keeps it off the regular font.
  if (f && synthetic_bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fonts_[key] = f;
  return f;
}

Vec2 SdlRenderBackend::measure_text(const TextStyle& st, std::string_view text) {
  TTF_Font* f = font(st);
  // Without a font, layout still gets a plausible size, counted per byte rather than per
  // character: 10 bytes at size 20 measure 110 x 20.
  if (!f) return {static_cast<float>(text.size()) * static_cast<float>(st.size) * 0.55f, static_cast<float>(st.size)};
  int w = 0, h = 0;
  TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlRenderBackend::line_height(const TextStyle& st) {
  TTF_Font* f = font(st);
  return f ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(st.size) * 1.2f;
}

// Strings are rendered in white and tinted when copied, so one texture serves every colour and the
// colour is not part of the key. Failures are not cached, so the next draw tries again.
void SdlRenderBackend::draw_text(const TextStyle& st, std::string_view text, float x, float y, Color c) {
  if (text.empty()) return;
  std::string key = st.font + "|" + std::to_string(st.size) + (st.bold ? "|b|" : "|r|") + std::string(text);
  auto it = text_cache_.find(key);
  if (it == text_cache_.end()) {
    TTF_Font* f = font(st);
    if (!f) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    TextTex t;
    t.tex = SDL_CreateTextureFromSurface(renderer_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (!t.tex) return;
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    it = text_cache_.emplace(std::move(key), t).first;
  }
  TextTex& t = it->second;
  // Marks the entry as in use, which keeps trim_text_cache from dropping it.
  t.used = frame_;
  SDL_SetTextureColorMod(t.tex, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t.tex, byte(c.a));
  // Whole pixels at the texture's own size, so the glyphs are not resampled and stay sharp.
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t.w), static_cast<float>(t.h)};
  SDL_RenderCopyF(renderer_, t.tex, nullptr, &dst);
}

// Null tells draw_mesh to draw from the original: the size already matches, is empty, exceeds
// 1048576 pixels, is new this frame, or the copy could not be made. The key holds both the source
// part and the drawn size, so each pair has its own copy.
SDL_Texture* SdlRenderBackend::scaled_copy(const std::string& name, SDL_Texture* tex, const SDL_Rect& src,
                                           const SDL_FRect& dst) {
  int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  if ((w == src.w && h == src.h) || w <= 0 || h <= 0 || w * h > (1 << 20)) return nullptr;
  std::string key = name + "|" + std::to_string(src.x) + "," + std::to_string(src.y) + "," + std::to_string(src.w) + "," +
                    std::to_string(src.h) + "|" + std::to_string(w) + "x" + std::to_string(h);
  auto [it, fresh] = scaled_cache_.try_emplace(key);
  Scaled& sc = it->second;
  sc.used = frame_;
  // A size first seen in frame 10 gets no copy then; if it is drawn again in frame 11, the copy is
  // made and used from there on.
  if (fresh) sc.first_seen = frame_;
  // Sizes seen in one frame only (an object being scaled) are not worth a copy.
  if (sc.tex || frame_ == sc.first_seen) return sc.tex;
  sc.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!sc.tex) return nullptr;
  // This runs in the middle of a draw, so the target and clip in force are saved and put back
  // afterwards.
  SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, sc.tex);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Unblended and untinted, the copy takes over the original's exact colour and alpha; the caller
  // applies its tint to the copy.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderCopy(renderer_, tex, &src, nullptr);
  SDL_SetRenderTarget(renderer_, prev);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  return sc.tex;
}

// Does nothing until a cache is large, then drops entries unused for more than 120 frames, about
// two seconds at 60 Hz. Recent entries always stay, so a busy scene can hold more than these
// limits.
void SdlRenderBackend::trim_text_cache() {
  if (scaled_cache_.size() > 256)
    for (auto it = scaled_cache_.begin(); it != scaled_cache_.end();) {
      if (frame_ - it->second.used > 120) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = scaled_cache_.erase(it);
      } else {
        ++it;
      }
    }
  if (text_cache_.size() < 1024) return;
  for (auto it = text_cache_.begin(); it != text_cache_.end();) {
    if (frame_ - it->second.used > 120) {
      SDL_DestroyTexture(it->second.tex);
      it = text_cache_.erase(it);
    } else {
      ++it;
    }
  }
}

// Gives tightly packed rows from the top down. Read the screen before present, since SDL does not
// keep the back buffer's contents afterwards.
bool SdlRenderBackend::read_pixels(const std::string& target, PixelImage& out) {
  SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
  int w = 0, h = 0;
  if (target.empty()) {
    // The whole output, the bars around the frame too.
    output_size(w, h);
    SDL_SetRenderTarget(renderer_, nullptr);
    // A read without a rectangle covers the current viewport, so the frame's viewport has to be
    // lifted to get the bars too.
    SDL_RenderSetViewport(renderer_, nullptr);
  } else {
    auto it = textures_.find(target);
    // Loaded pictures and uploads are refused: SDL can read back only from a render target.
    if (it == textures_.end() || !it->second.target) {
      log_error("read pixels: no render texture \"" + target + "\"");
      return false;
    }
    SDL_SetRenderTarget(renderer_, it->second.tex);
    w = it->second.w;
    h = it->second.h;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), w * 4) == 0;
  // Puts the frame's viewport back, so drawing after a screenshot still lands inside the bars.
  if (target.empty() && aspect_w_ > 0) {
    const FrameRect f = frame_rect();
    const SDL_Rect view{f.x, f.y, f.w, f.h};
    SDL_RenderSetViewport(renderer_, &view);
  }
  SDL_SetRenderTarget(renderer_, prev);
  if (!ok) log_error(std::string("read pixels: ") + SDL_GetError());
  return ok;
}

// The new texture is made before the old one is released, so a failed creation leaves the name as
// it was. opaque stays false: uploads are always blended.
bool SdlRenderBackend::upload_texture(const std::string& name, const PixelImage& img) {
  if (img.empty()) return false;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!tex) return false;
  SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Tex& t = textures_[name];
  if (t.tex) SDL_DestroyTexture(t.tex);
  t = {tex, img.width, img.height, false};
  register_runtime_texture(name, img.width, img.height);
  return true;
}

bool SdlRenderBackend::save_png(const PixelImage& img, const std::string& path) {
  if (img.empty()) return false;
  // Encoded in memory, then written whole through a fresh file: never
  // through a planted link.
  std::vector<std::uint8_t> png;
  std::string error;
  // Nothing is written unless encoding worked, and error holds the message of whichever step
  // failed.
  bool ok = encode_png(img, png, error) && files::write_atomic(path, png, error);
  if (!ok) log_error("PNG " + files::shown_path(path) + ": " + error);
  return ok;
}

void SdlRenderBackend::output_size(int& w, int& h) {
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
    return;
  }
  // The output size follows the render target: ask about the window's.
  SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  // A size of 0 x 0 makes fit_frame return an empty frame instead of using unset values.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  SDL_SetRenderTarget(renderer_, prev);
}

void SdlRenderBackend::screen_size(int& w, int& h) {
  const FrameRect f = frame_rect();
  w = f.w;
  h = f.h;
}

void SdlRenderBackend::set_frame_aspect(int w, int h) {
  // Both sides must be positive, otherwise both become 0; begin_target and read_pixels therefore
  // test aspect_w_ alone. A new aspect reaches the viewport at the next begin_target for the
  // screen.
  const bool on = w > 0 && h > 0;
  aspect_w_ = on ? w : 0;
  aspect_h_ = on ? h : 0;
}

// Worked out afresh on each call, so it follows window resizes.
FrameRect SdlRenderBackend::frame_rect() {
  int w = 0, h = 0;
  output_size(w, h);
  return fit_frame(w, h, aspect_w_, aspect_h_);
}

// Scales to output pixels, subtracts the frame's corner and turns y upwards. With an 800 x 600
// window, a 1600 x 1200 output and 16:9, the frame is 1600 x 900 at y = 150; point (400,300)
// becomes (800,600) and then (800, 900 - 450) = (800,450), the frame's centre.
Vec2 SdlRenderBackend::window_to_frame(Vec2 p) {
  int ow = 0, oh = 0;
  output_size(ow, oh);
  int ww = ow, wh = oh;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  // High-density displays have more output pixels than window coordinates.
  const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
  const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
  const FrameRect f = fit_frame(ow, oh, aspect_w_, aspect_h_);
  return {p.x * sx - static_cast<float>(f.x), static_cast<float>(f.h) - (p.y * sy - static_cast<float>(f.y))};
}

// The target is reset first because SDL presents the window, not a texture. The counter moves
// before trimming, so whatever was drawn in this frame has an age of 1.
void SdlRenderBackend::present() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderPresent(renderer_);
  ++frame_;
  trim_text_cache();
}

// Converts whatever format the file has to four bytes a pixel. On failure out is left untouched
// and nothing is logged, so reporting is up to the caller.
bool load_png(const std::string& path, PixelImage& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return false;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  out.width = c->w;
  out.height = c->h;
  out.rgba.resize(static_cast<std::size_t>(c->w) * c->h * 4);
  // Copied row by row because the surface may pad its rows, while out.rgba has no gaps.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&out.rgba[static_cast<std::size_t>(y) * c->w * 4], static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<std::size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return true;
}

}  // namespace er
