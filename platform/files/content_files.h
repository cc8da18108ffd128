#pragma once
// Content files by name (pictures, sounds, scenes) below the content folder.
#include <initializer_list>
#include <string>

namespace er {

// Content folder: set_content_root(), else $ER_CONTENT_DIR, else "content".
std::string content_root();
void set_content_root(std::string dir);
// Goes up by one each time the content folder is set, so caches keyed by
// content name can tell they are stale.
unsigned content_root_generation();

// "<root>/<name><ext>" for the first extension that exists. A name with a
// folder ("rooms/bg1") is taken as a path below the root; a bare name is also
// looked for anywhere below it. Empty when there is none.
std::string find_content_file(const std::string& name, std::initializer_list<const char*> exts);

}  // namespace er
