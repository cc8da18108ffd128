/*
 * Encodes, decodes, checks, loads and saves the two save records, with thin overloads per record
 * type over shared templates. Loading reads the whole file, decodes it into a local record, runs
 * check() on that and only then moves it to the caller; a file that fails on the way is logged and
 * renamed aside. Saving encodes to memory first and then hands the bytes to write_file, which
 * makes the folder and replaces the file atomically. Running out of memory while decoding, loading
 * or saving is caught and becomes an ordinary failure.
 */
#include "platform/files/save_records.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/core/log.h"
#include "platform/files/atomic_file.h"

namespace er::save {

namespace {

// Built on the first call for each T and kept for the program's life. The name counts on that
// first call alone, so a given T must be passed the same name everywhere.
template <class T>
const std::shared_ptr<const nrbf::ClassInfo>& default_class(std::string_view name) {
  static const auto cls = nrbf::class_of<T>(name, kLibraryName);
  return cls;
}

template <class T>
void encode_as(const T& r, std::string_view name, std::vector<std::uint8_t>& out, std::string_view library) {
  // The cached class carries kLibraryName, so another library name needs a class built for this
  // call.
  if (library == kLibraryName) nrbf::encode_record(r, default_class<T>(name), out);
  else nrbf::encode_record(r, nrbf::class_of<T>(name, library), out);
}

bool out_of_memory(std::string& error) {
  error = "not enough memory to read the record";
  return false;
}

// The library name in the stream may differ from that of default_class, as match_class compares
// class and member names but not libraries.
template <class T>
bool decode_as(std::span<const std::uint8_t> bytes, std::string_view name, T& out, std::string& error) {
  try {
    return nrbf::decode_record(bytes, *default_class<T>(name), out, error);
  } catch (const std::bad_alloc&) {
    return out_of_memory(error);
  }
}

// Moves a damaged save file aside so that the fresh save does not replace
// it; one copy is kept, the newest. A FIFO, device or folder holds nothing to keep.
// `kept_as` null: "<file>.damaged".
void keep_damaged(const std::filesystem::path& path, const std::filesystem::path* kept_as) {
  // lstat does not follow links, so a symbolic link is judged and moved as the link itself, not as
  // its target. A path that is gone ends here too.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return;
  // The += joins without a separator: "a.txt" becomes "a.txt.damaged" in the same folder, where /=
  // would make a path below it.
  std::filesystem::path kept = kept_as ? *kept_as : path;
  if (!kept_as) kept += ".damaged";
  // rename replaces an existing file of that name, which is how a single copy remains. A failure
  // here is just logged; load_as still answers Damaged.
  if (::rename(path.c_str(), kept.c_str()) == 0)
    log_warning("kept the damaged save file as " + files::shown_path(kept));
  else
    log_error("cannot keep the damaged save file as " + files::shown_path(kept) + ": " + std::strerror(errno));
}

// Missing returns at once, with no log line and nothing moved. Each other failure sets error and
// falls through to the shared end, which logs it and moves the file aside.
template <class T>
LoadResult load_as(const std::filesystem::path& path, T& out, const std::filesystem::path* kept = nullptr) {
  std::string error;
  try {
    std::vector<std::uint8_t> bytes;
    switch (files::read_all(path, bytes, error)) {
      case files::ReadStatus::Missing: return LoadResult::Missing;
      case files::ReadStatus::Failed: error = "cannot read the save file: " + error; break;
      case files::ReadStatus::Ok: {
        // Decoding into a local keeps out untouched when check() turns down a record that decoded
        // well. T selects the overloads of decode and check.
        T record;
        if (decode(bytes, record, error) && check(record, error)) {
          out = std::move(record);
          return LoadResult::Loaded;
        }
        error = "save file " + files::shown_path(path) + " is damaged: " + error;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    // The byte buffer and the record are already destroyed here, so their memory is free again for
    // building this text.
    error = "not enough memory to read the save file " + files::shown_path(path);
  }
  log_error(error);
  keep_damaged(path, kept);
  return LoadResult::Damaged;
}

template <class T>
bool save_as(const std::filesystem::path& path, const T& r) {
  std::string error;
  try {
    std::vector<std::uint8_t> bytes;
    // The stream is complete in memory before the file is touched, so running out of memory here
    // leaves the old file alone.
    encode(r, bytes);
    if (write_file(path, bytes, error)) return true;
  } catch (const std::bad_alloc&) {
    error = "not enough memory";
  }
  log_error("cannot save " + files::shown_path(path) + ": " + error);
  return false;
}

// The count must match exactly: 314 flags in hit_arr give "hit_arr holds 314 flags, not 315".
bool flags_fit(const BoolArray& flags, const char* name, std::size_t count, std::string& error) {
  if (flags.size() == count) return true;
  error = std::string(name) + " holds " + std::to_string(flags.size()) + " flags, not " + std::to_string(count);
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
  return decode_as(bytes, kLevelClassName, out, error);
}
bool decode(std::span<const std::uint8_t> bytes, GameManagerSaveData& out, std::string& error) {
  return decode_as(bytes, kAppClassName, out, error);
}

bool decode_any(std::span<const std::uint8_t> bytes, AnyRecord& out, std::string& error) {
  try {
    nrbf::Graph g;
    if (!nrbf::read(bytes, g, error, false)) return false;
    // The bytes are parsed once and the root's name picks the record. Any name but kAppClassName
    // goes to the level branch, where match_class rejects a foreign class and names both classes
    // in error.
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
  } catch (const std::bad_alloc&) {
    return out_of_memory(error);
  }
}

// Decoding accepts flag arrays of any length and null, int or string list items; the narrower
// needs of the level are enforced here, stopping at the first misfit.
bool check(const GlobalSaveData& r, std::string& error) {
  const std::pair<const BoolArray*, const char*> flags[] = {
      {&r.hit_arr, "hit_arr"},   {&r.obj_eff_arr1, "obj_eff_arr1"}, {&r.obj_arr, "obj_arr"},
      {&r.seen_arr, "seen_arr"}, {&r.code_arr, "code_arr"},         {&r.door_arr, "door_arr"},
      {&r.puzzle_arr, "puzzle_arr"}};
  for (const auto& [array, name] : flags)
    if (!flags_fit(*array, name, kFlagCount, error)) return false;
  if (!flags_fit(r.book_arr, "book_arr", kBookCount, error)) return false;
  // Just the kind of each entry is tested, not the number of entries, so an empty list passes.
  // Story entries below may be ints or strings.
  for (std::size_t i = 0; i < r.inv_arr.size(); ++i)
    if (!std::holds_alternative<std::int32_t>(r.inv_arr[i])) {
      error = "inv_arr entry " + std::to_string(i) + " is not a number";
      return false;
    }
  for (std::size_t i = 0; i < r.story_viewed_arr.size(); ++i)
    if (std::holds_alternative<std::monostate>(r.story_viewed_arr[i])) {
      error = "story_viewed_arr entry " + std::to_string(i) + " is empty";
      return false;
    }
  return true;
}

// Exists so that load_as can call check() for either record type.
bool check(const GameManagerSaveData&, std::string&) { return true; }

std::filesystem::path save_path(const std::filesystem::path& folder, std::string_view game_name,
                                std::string_view default_name) {
  return folder / (files::plain_name_or(game_name, default_name) + ".txt");
}

LoadResult load(const std::filesystem::path& path, GlobalSaveData& out) { return load_as(path, out); }
LoadResult load(const std::filesystem::path& path, GameManagerSaveData& out) { return load_as(path, out); }
LoadResult load(const std::filesystem::path& path, GameManagerSaveData& out, const std::filesystem::path& kept) {
  return load_as(path, out, &kept);
}
bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  try {
    // The data folder does not exist before the program's first save.
    std::error_code ec;
    // A bare file name has no parent and needs no folder. The result in ec is not examined: if the
    // folder is still missing, write_atomic fails and its error is the one reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return files::write_atomic(path, bytes, error);
  } catch (const std::bad_alloc&) {
    error = "not enough memory";
  }
  return false;
}

bool save(const std::filesystem::path& path, const GlobalSaveData& r) { return save_as(path, r); }
bool save(const std::filesystem::path& path, const GameManagerSaveData& r) { return save_as(path, r); }

}  // namespace er::save
