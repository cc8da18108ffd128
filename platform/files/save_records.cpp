#include "platform/files/save_records.h"

#include "platform/files/atomic_file.h"
#include "platform/core/log.h"

namespace er::save {

namespace {

template <class T>
const std::shared_ptr<const nrbf::ClassInfo>& default_class(std::string_view name) {
  static const auto cls = nrbf::class_of<T>(name, kLibraryName);
  return cls;
}

template <class T>
void encode_as(const T& r, std::string_view name, std::vector<std::uint8_t>& out, std::string_view library) {
  if (library == kLibraryName) nrbf::encode_record(r, default_class<T>(name), out);
  else nrbf::encode_record(r, nrbf::class_of<T>(name, library), out);
}

template <class T>
LoadResult load_as(const std::filesystem::path& path, T& out) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  switch (files::read_all(path, bytes, error)) {
    case files::ReadStatus::Missing: return LoadResult::Missing;
    case files::ReadStatus::Failed: break;
    case files::ReadStatus::Ok:
      if (decode(bytes, out, error)) return LoadResult::Loaded;
      error = "save file " + path.string() + " is damaged: " + error;
      break;
  }
  log_error(error);
  return LoadResult::Damaged;
}

template <class T>
bool save_as(const std::filesystem::path& path, const T& r) {
  std::vector<std::uint8_t> bytes;
  encode(r, bytes);
  std::string error;
  // The data folder does not exist before the program's first save.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (files::write_atomic(path, bytes, error)) return true;
  log_error("cannot save " + path.string() + ": " + error);
  return false;
}

}  // namespace

void encode(const GlobalSaveData& r, std::vector<std::uint8_t>& out, std::string_view library) {
  encode_as(r, kLevelClassName, out, library);
}
void encode(const GameManagerSaveData& r, std::vector<std::uint8_t>& out, std::string_view library) {
  encode_as(r, kAppClassName, out, library);
}

bool decode(std::span<const std::uint8_t> bytes, GlobalSaveData& out, std::string& error) {
  return nrbf::decode_record(bytes, *default_class<GlobalSaveData>(kLevelClassName), out, error);
}
bool decode(std::span<const std::uint8_t> bytes, GameManagerSaveData& out, std::string& error) {
  return nrbf::decode_record(bytes, *default_class<GameManagerSaveData>(kAppClassName), out, error);
}

bool decode_any(std::span<const std::uint8_t> bytes, AnyRecord& out, std::string& error) {
  nrbf::Graph g;
  if (!nrbf::read(bytes, g, error, false)) return false;
  if (g.at(g.root).cls->name == kAppClassName) {
    GameManagerSaveData app;
    if (!nrbf::decode_root(g, *default_class<GameManagerSaveData>(kAppClassName), app, error)) return false;
    out = std::move(app);
    return true;
  }
  GlobalSaveData level;
  if (!nrbf::decode_root(g, *default_class<GlobalSaveData>(kLevelClassName), level, error)) return false;
  out = std::move(level);
  return true;
}

std::filesystem::path save_path(const std::filesystem::path& folder, std::string_view game_name,
                                std::string_view default_name) {
  return folder / (files::plain_name_or(game_name, default_name) + ".txt");
}

LoadResult load(const std::filesystem::path& path, GlobalSaveData& out) { return load_as(path, out); }
LoadResult load(const std::filesystem::path& path, GameManagerSaveData& out) { return load_as(path, out); }
bool save(const std::filesystem::path& path, const GlobalSaveData& r) { return save_as(path, r); }
bool save(const std::filesystem::path& path, const GameManagerSaveData& r) { return save_as(path, r); }

}  // namespace er::save
