#pragma once
// Picture sizes, runtime textures (render targets, captures) and the look
// of a missing picture.
#include <string>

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

// Flat colour a missing picture is drawn with; the same for the same name.
Color placeholder_color(const std::string& name);

}  // namespace er
