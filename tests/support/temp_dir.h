#pragma once
// A test's own folder under the system's temporary folder. Process ids come
// round again within one test run (thousands of test processes), and a
// folder a finished test left behind (its level saved once more as its world
// went) must never be found by a later test: the name carries a random part
// and the folder is new.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace er::test {

inline std::filesystem::path fresh_temp_dir(const std::string& prefix) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  for (;;) {
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(random()));
    std::filesystem::path dir = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()) + "_" + tag);
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) return dir;
    if (ec) return dir;  // the caller's own create reports it
  }
}

}  // namespace er::test
