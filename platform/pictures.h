#pragma once
// Content files by name (pictures, sounds) below the content folder, picture
// sizes, runtime textures (render targets, captures) and the look of a
// missing picture.
#include <initializer_list>
#include <string>

#include "platform/math.h"

namespace er {

// Content folder: set_content_root(), else $ER_CONTENT_DIR, else "content".
std::string content_root();
void set_content_root(std::string dir);

// "<root>/<name><ext>" for the first extension that exists. A name with a
// folder ("rooms/bg1") is taken as a path below the root; a bare name is also
// looked for anywhere below it. Empty when there is none.
std::string find_content_file(const std::string& name, std::initializer_list<const char*> exts);

// Width and height from a PNG file's header.
bool read_png_size(const std::string& path, int& w, int& h);
// Seconds of sound in a PCM WAV file; false when it is not one.
bool read_wav_length(const std::string& path, float& seconds);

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
