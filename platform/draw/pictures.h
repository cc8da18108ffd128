#pragma once
// Picture sizes, runtime textures (render targets, captures) and the look
// of a missing picture.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/files/content_files.h"

namespace er {

// Width and height from a PNG file's header.
bool read_png_size(const std::string& path, int& w, int& h);

// Textures made while running (render targets, screenshots), by name. They
// are found before picture files of the same name.
void register_runtime_texture(const std::string& name, int w, int h);
void unregister_runtime_texture(const std::string& name);
bool runtime_texture_size(const std::string& name, int& w, int& h);

// Size of a picture by name: a runtime texture, else a PNG under content/.
bool picture_catalog_size(const std::string& name, int& w, int& h);
std::string picture_path(const std::string& name);

// Picture names as drawn: one shared copy of each name, never freed, and a
// small number for it (0 is ""). The table holds every name ever drawn,
// which the content and the render targets bound.
struct PictureName {
  const std::string* name = nullptr;
  std::uint32_t id = 0;
};
PictureName intern_picture_name(std::string_view name);

// A component's picture name as interned, interned again only when the
// name changes.
class KeptPictureName {
 public:
  const PictureName& of(const std::string& name) {
    if (!kept_.name || *kept_.name != name) kept_ = intern_picture_name(name);
    return kept_;
  }

 private:
  PictureName kept_;
};

// Flat colour a missing picture is drawn with; the same for the same name.
Color placeholder_color(const std::string& name);

}  // namespace er
