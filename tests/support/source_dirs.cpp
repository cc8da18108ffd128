/*
 * Turns two compile-time path macros into strings.
 */
#include "tests/support/source_dirs.h"

namespace er::test {

std::string source_dir() { return ER_SOURCE_DIR; }
std::string fixture_dir() { return ER_FIXTURE_DIR; }
// Adjacent literals join here, so the macro must be a string literal.
std::string content_dir() { return ER_SOURCE_DIR "/content"; }

}  // namespace er::test
