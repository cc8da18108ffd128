#pragma once
// WebGL 2 drawing backend for the browser build: meshes through one shader,
// render targets as framebuffer textures, pictures decoded from the packaged
// content, text drawn by the page's canvas into cached textures.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/draw/render.h"

namespace er {

class WebGlRenderBackend : public RenderBackend {
 public:
  // On the page's canvas (a CSS selector); nullptr (logged) without WebGL 2.
  static std::unique_ptr<WebGlRenderBackend> create(const std::string& canvas, int w, int h);
  ~WebGlRenderBackend() override;

  const char* name() const override { return "WebGL 2"; }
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
  void screen_size(int& w, int& h) override;
  void present() override;

 private:
  WebGlRenderBackend() = default;
  struct Tex {
    unsigned tex = 0;
    unsigned fbo = 0;  // render targets
    int w = 0, h = 0;
    unsigned long long used = 0;  // text
  };
  Tex* texture(const std::string& name);
  Tex make_texture(const PixelImage& img);
  void free_texture(Tex& t);
  void trim_text_cache();

  int context_ = 0;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int u_size_ = -1, u_flip_ = -1;
  int target_w_ = 0, target_h_ = 0;
  bool to_texture_ = false;
  std::unordered_map<std::string, Tex> textures_;
  std::unordered_map<std::string, Tex> text_cache_;
  unsigned long long frame_ = 0;
};

}  // namespace er
