#pragma once
// The checkout's folders and the built tools' paths, for tests that read the
// shipped content or fixtures or run a tool. They are compiled into one small
// source, so that every test source compiles alike in a clone at any path
// (the compiler cache then finds them again).
#include <string>

namespace er::test {

std::string source_dir();   // the checkout's root
std::string fixture_dir();  // tests/fixtures
std::string content_dir();  // content/

}  // namespace er::test
