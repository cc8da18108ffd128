// libFuzzer target for scene files. The loader's JSON reader takes and
// refuses what nlohmann's parser does, with the same values (apart from
// nesting past its limit, and a NUL byte after a value, where nlohmann stops
// reading and the reader refuses); then the input goes through the scene
// loader with the game's every component type (the engine's, the level's,
// every puzzle kind's and the shell's), and a scene that loads runs a few
// frames with a tap and is unloaded. Save files go to a folder of the run's own.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "level/hub/data_folder.h"
#include "level/register.h"
#include "platform/core/json_text.h"
#include "platform/headless.h"
#include "platform/motion/input.h"
#include "puzzles/register_all.h"
#include "shell/register.h"

namespace {

void check_reader(std::string_view text) {
  er::Json ours;
  std::string error;
  const bool ok = er::parse_json(text, ours, error);
  const er::Json theirs = er::Json::parse(text, nullptr, false);
  const bool too_deep = !ok && error.find("nested deeper") != std::string::npos;
  const bool nul = !ok && text.find('\0') != std::string_view::npos;
  if ((ok != !theirs.is_discarded() && !too_deep && !nul) || (ok && ours != theirs)) {
    std::fprintf(stderr, "the reader and nlohmann's parser disagree: %s\n", error.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static er::Headless* h = [] {
    er::log::set_echo(false);
    static std::string data_dir = (std::filesystem::temp_directory_path() / "er_scene_fuzz_XXXXXX").string();
    if (!::mkdtemp(data_dir.data())) std::abort();
    er::set_persistent_data_folder(data_dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(data_dir, ec);
    });
    er::register_level_components();
    er::register_puzzle_components();
    er::register_shell_components();
    return new er::Headless;
  }();
  er::reset_level_program_state();
  er::reset_shell_program_state();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_reader(text);
  er::World& w = h->world();
  if (er::Scene* s = w.load_scene_text(text, "fuzz")) {
    w.service<er::Input>().tap({640, 320});
    h->step(3);
    w.unload_scene(s);
  }
  h->step();
  er::log::clear();
  return 0;
}
