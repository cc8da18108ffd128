#pragma once
// SDL2 drawing backend: a window (accelerated, else software) or an
// offscreen software surface, pictures through SDL_image, text through SDL_ttf.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/draw/render.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace er {

// Where a frame of aspect aspect_w : aspect_h sits in an output of w x h
// pixels: as large as fits, centred, bars on the sides or above and below.
struct FrameRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FrameRect&) const = default;
};
FrameRect fit_frame(int w, int h, int aspect_w, int aspect_h);

class SdlRenderBackend : public RenderBackend {
 public:
  // Draws into memory with the software renderer; needs no display.
  static std::unique_ptr<SdlRenderBackend> create_offscreen(int w, int h);
  // Opens a window; nullptr (with the reason logged) when there is no display.
  static std::unique_ptr<SdlRenderBackend> create_window(const std::string& title, int w, int h, bool resizable);
  ~SdlRenderBackend() override;

  const char* name() const override { return window_ ? "SDL window" : "SDL offscreen"; }
  bool texture_size(const std::string& name, int& w, int& h) override;
  void begin_target(const std::string& target, int w, int h, Color clear) override;
  void set_clip(const ClipRect& clip) override;
  void draw_mesh(const Mesh& m) override;
  Vec2 measure_text(const TextStyle& st, std::string_view text) override;
  float line_height(const TextStyle& st) override;
  void draw_text(const TextStyle& st, std::string_view text, float x, float y, Color c) override;
  bool read_pixels(const std::string& target, PixelImage& out) override;
  bool upload_texture(const std::string& name, const PixelImage& img) override;
  bool save_png(const PixelImage& img, const std::string& path) override;
  // The frame's size: the whole output, or with a frame aspect the largest
  // rect of that shape in it.
  void screen_size(int& w, int& h) override;
  void present() override;

  // Keeps the screen's frame at this aspect (0 x 0: the whole output): the
  // screen cameras draw into it and the bars around it stay black. Reading
  // the screen's pixels gives the whole output, bars and all.
  void set_frame_aspect(int w, int h);
  // The frame in the output's pixels (top-left origin).
  FrameRect frame_rect();
  // A point of the window (its coordinates, top-left origin) in the frame's
  // pixels (bottom-left origin); outside the frame it lies off its edges.
  Vec2 window_to_frame(Vec2 p);

  SDL_Window* window() const { return window_; }
  // The display's refresh rate in Hz (60 when unknown).
  int refresh_rate() const;
  // Whether showing a frame waits for the display.
  bool vsync() const { return vsync_; }
  // Forgets loaded pictures, so changed files are read again.
  void reload_pictures();

 private:
  SdlRenderBackend() = default;
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool target = false;
    bool opaque = false;  // every pixel opaque: copied without blending when the tint is too
  };
  struct TextTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    unsigned long long used = 0;
  };
  Tex* texture(const std::string& name);
  TTF_Font* font(const TextStyle& st);
  // Software renderers: a copy of part of a texture at the size it is drawn
  // at, once that size recurs (plain copies are much faster than scaled ones).
  void output_size(int& w, int& h);
  SDL_Texture* scaled_copy(const std::string& name, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
  void trim_text_cache();
  struct Scaled {
    SDL_Texture* tex = nullptr;
    unsigned long long first_seen = 0, used = 0;
  };
  std::unordered_map<std::string, Scaled> scaled_cache_;
  bool software_ = false;
  bool vsync_ = false;
  int aspect_w_ = 0, aspect_h_ = 0;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ttf_ = false;
  std::unordered_map<std::string, Tex> textures_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  std::unordered_map<std::string, TextTex> text_cache_;
  unsigned long long frame_ = 0;
  bool font_warned_ = false;
};

// Reads a PNG file into pixels.
bool load_png(const std::string& path, PixelImage& out);

}  // namespace er
