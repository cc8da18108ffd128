#pragma once
// Drawing: the backend interface (SDL2 or null), and the Renderer service
// that turns cameras, sprites and UI graphics into meshes and text each frame,
// renders cameras into textures and captures the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/draw/pictures.h"
#include "platform/draw/sprite.h"
#include "platform/core/world.h"

namespace er {

class Camera;
class Canvas;
class Text;

// Target pixels: origin top-left, y down. u, v: 0..1 over the texture, v down.
struct Vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color color;
};

// Triangles over one texture by name ("" : untextured, flat colour); with no
// indices, every three vertices make one.
struct Mesh {
  std::string texture;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

// A picture over a quad of target pixels: its corners in the order lower-left,
// upper-left, upper-right, lower-right of the picture, drawn as the
// triangles (0, 1, 2) and (0, 2, 3).
struct Quad {
  const std::string* texture = nullptr;  // an interned name (intern_picture_name), never null
  Vec2 corners[4];
  Vec2 uv[4];
  Color color;
};

struct TextStyle {
  std::string font;  // resolved font name (see fonts.h)
  int size = 14;     // pixels
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool on = false;
};

// RGBA, 8 bits a channel, rows from the top.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  Color at(int x, int y) const;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // Pixel size of a texture by name: a render target, an uploaded image or a
  // picture file; false when there is none (the caller draws a placeholder).
  virtual bool texture_size(const std::string& name, int& w, int& h) = 0;
  // Starts drawing into a named render texture (made or resized as needed)
  // or, for "", the screen; clears it when `clear` has alpha.
  virtual void begin_target(const std::string& target, int w, int h, Color clear) = 0;
  virtual void set_clip(const ClipRect& clip) = 0;
  virtual void draw_mesh(const Mesh& m) = 0;
  // A whole picture; by default the mesh of its two triangles.
  virtual void draw_quad(const Quad& q);
  virtual Vec2 measure_text(const TextStyle& st, std::string_view text) = 0;
  virtual float line_height(const TextStyle& st) = 0;
  // Draws one run of text with its top-left corner at (x, y).
  virtual void draw_text(const TextStyle& st, std::string_view text, float x, float y, Color c) = 0;
  // Pixels of a render texture or, for "", the screen drawn so far this frame.
  virtual bool read_pixels(const std::string& target, PixelImage& out) = 0;
  // Makes a texture from pixels under a name (captures, sprites from pixels).
  virtual bool upload_texture(const std::string& name, const PixelImage& img) = 0;
  virtual bool save_png(const PixelImage& img, const std::string& path) = 0;
  virtual void screen_size(int& w, int& h) = 0;
  // Shows the finished frame (windows).
  virtual void present() {}
};

// Draws nothing; records what it was asked to draw, for logic tests.
class NullRenderBackend : public RenderBackend {
 public:
  struct Record {
    Record() {}  // not zeroed first: one is recorded per mesh
    bool text = false;
    std::string_view texture;  // meshes (the interned name: see pictures.h)
    std::string string;   // text runs
    Color color;          // first vertex's, or the text's
    float x = 0, y = 0;   // first vertex, or the text's corner
    int size = 0;
    bool bold = false;
  };
  explicit NullRenderBackend(int w = 1280, int h = 640) : w_(w), h_(h) {}
  const char* name() const override { return "null"; }
  bool texture_size(const std::string& name, int& w, int& h) override;
  void begin_target(const std::string& target, int w, int h, Color clear) override;
  void set_clip(const ClipRect&) override {}
  void draw_mesh(const Mesh& m) override;
  void draw_quad(const Quad& q) override;
  Vec2 measure_text(const TextStyle& st, std::string_view text) override;
  float line_height(const TextStyle& st) override { return static_cast<float>(st.size) * 1.2f; }
  void draw_text(const TextStyle& st, std::string_view text, float x, float y, Color c) override;
  bool read_pixels(const std::string&, PixelImage&) override { return false; }
  bool upload_texture(const std::string& name, const PixelImage& img) override;
  bool save_png(const PixelImage&, const std::string&) override { return false; }
  void screen_size(int& w, int& h) override { w = w_; h = h_; }

  // What was drawn into the target begun last.
  const std::vector<Record>& records() const { return records_; }
  const std::string& target() const { return target_; }

 private:
  int w_, h_;
  std::string target_;
  std::vector<Record> records_;
  std::unordered_map<std::string, std::pair<int, int>> uploaded_;
};

// One line of laid-out text: runs with their x offsets, in pixels.
struct TextRun {
  TextStyle style;
  Color color;
  std::string text;
  float x = 0, width = 0, height = 0;
};
struct TextLine {
  std::vector<TextRun> runs;
  float width = 0, height = 0;
};
// Lays out spans of rich text into lines no wider than `max_width` (<= 0: no wrapping).
std::vector<TextLine> layout_text(RenderBackend& b, const Text& label, float px_per_unit, float max_width);

// A camera's view onto a target of w x h pixels.
struct Projection {
  Vec3 centre;
  float view_w = 1, view_h = 1;  // world units
  int w = 1, h = 1;
  Vec2 to_pixels(Vec3 p) const {
    return {(p.x - centre.x) / view_w * static_cast<float>(w) + static_cast<float>(w) * 0.5f,
            static_cast<float>(h) * 0.5f - (p.y - centre.y) / view_h * static_cast<float>(h)};
  }
};

// Handed to the drawers of other component kinds: the target's projection
// and ways to put shapes on it.
class DrawContext {
 public:
  DrawContext(RenderBackend& b, const Projection& p) : backend_(b), proj_(p) {}
  RenderBackend& backend() { return backend_; }
  Vec2 to_pixels(Vec3 world) const { return proj_.to_pixels(world); }
  // Target pixels per world unit.
  float pixels_per_unit() const { return static_cast<float>(proj_.h) / proj_.view_h; }
  void draw_mesh(const Mesh& m) {
    ++meshes;
    backend_.draw_mesh(m);
  }
  // A line through world points, its width (world units) and colour going
  // from the first values to the last along its length; a texture ("" :
  // flat) stretched over each segment.
  void polyline(const std::vector<Vec3>& points, float start_width, float end_width, Color start, Color end,
                bool loop = false, const std::string& texture = {});
  // A picture ("" : flat) of size x size world units centred at a point, turned by degrees.
  void quad(Vec3 centre, Vec2 size, float degrees, const std::string& texture, Color color);
  int meshes = 0;

 private:
  RenderBackend& backend_;
  Projection proj_;
};

// Drawing of component kinds defined elsewhere (line renderers, particle
// systems): the sorting layer and order an instance draws at, and how. Masks:
// components whose world rect clips sprites that meet masks; a kind that
// shows a range of sorting orders clips only the sprites in its range, when
// any mask's range holds the sprite.
using DrawSorting = std::function<std::pair<std::string, int>(const Component&)>;
using DrawFn = std::function<void(const Component&, DrawContext&)>;
void register_drawer(const ClassDesc& cls, DrawSorting sorting, DrawFn draw);
using MaskShows = std::function<bool(const Component&, int sorting_order)>;
void register_mask_kind(const ClassDesc& cls, std::function<Rect(const Component&)> world_rect, MaskShows shows = {});

class Renderer : public Service {
 public:
  explicit Renderer(World& w);
  ~Renderer() override;

  void set_backend(std::unique_ptr<RenderBackend> b);
  RenderBackend& backend() { return *backend_; }
  // Drawing runs in the frame's Render phase while enabled.
  void set_enabled(bool on) { enabled_ = on; }

  // Cameras with a target texture into their textures, then the others onto
  // the screen by depth (the lowest clears it with its background).
  void render_frame();
  // Renders one camera into a texture of that size, usable at once as a
  // picture name (a sprite or raw image from a texture).
  bool render_camera_to_texture(Camera& cam, const std::string& texture, int w, int h);
  bool read_pixels(const std::string& target, PixelImage& out) { return backend_->read_pixels(target, out); }

  // Captures the screen at the end of this frame: written to `path` as PNG
  // (none when empty), kept as last_capture() and as the texture "screenshot".
  // `done` hears whether it worked.
  void capture_screenshot(std::string path, std::function<void(bool)> done = {});
  bool capture_pending() const { return !captures_.empty() || !size_captures_.empty(); }
  // At the end of this frame, draws what the screen shows once more at each
  // active size, into textures "capture_<w>x<h>"; `done` hears their names
  // (the first is the first active size's).
  struct CaptureSize {
    int width = 0, height = 0;
    bool active = true;
  };
  void capture_sizes(std::vector<CaptureSize> sizes, std::function<void(const std::vector<std::string>&)> done);
  // Writes a texture (a capture, a render texture) to a PNG file.
  bool export_texture(const std::string& texture, const std::string& path);
  const PixelImage& last_capture() const { return last_capture_; }

  struct Stats {
    int cameras = 0;
    int meshes = 0;
    int texts = 0;
    int placeholders = 0;
  };
  const Stats& last_stats() const { return stats_; }

 private:
  using View = Projection;
  struct Item;
  struct DrawList;
  struct Prepared;
  struct Memo;
  struct MaskArea {
    ClipRect clip;
    const Component* mask = nullptr;
    const MaskShows* shows = nullptr;
  };
  void render_camera(Camera& cam, const std::string& target, int w, int h, bool clear);
  // `above`: the canvas nearest above `o` (Graphic::canvas of its parent's graphics).
  void collect(GameObject& o, const Camera& cam, const View& v, const ClipRect& clip, Canvas* above, DrawList& list);
  // The clip rects a sprite that meets masks is drawn through (none: not drawn).
  std::vector<ClipRect> mask_clips(const Item& it, const View& v, const std::vector<MaskArea>& masks) const;
  void draw_item(const Item& it, const DrawList& list, const View& v);
  // A whole picture over a local rect of an object, ready to hand over.
  Prepared prepare(const GameObject& o, WorldCorners& kept, const PictureName& tex, const Rect& r, float u0, float v0,
                   float u1, float v1, Color color, const View& v);
  void draw_prepared(const Prepared& p);
  // The backend's size of a picture, asked once per picture in a camera's pass.
  bool texture_size(const PictureName& tex, int& w, int& h);
  // The name of a missing picture written over its flat placeholder.
  void draw_missing_label(const std::string& name, const Vec2 px[4], float alpha);
  void draw_label(const Text& t, const View& v);
  void end_of_frame();

  World& world_;
  std::unique_ptr<RenderBackend> backend_;
  bool enabled_ = true;
  struct Capture {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Capture> captures_;
  struct SizeCapture {
    std::vector<CaptureSize> sizes;
    std::function<void(const std::vector<std::string>&)> done;
  };
  std::vector<SizeCapture> size_captures_;
  void render_screen_cameras(const std::string& target, int w, int h);
  PixelImage last_capture_;
  Stats stats_, current_;
  Mesh scratch_;
  std::unique_ptr<Memo> memo_;
};

}  // namespace er
