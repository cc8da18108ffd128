// savefile: shows and writes the game's save files.
//   savefile dump FILE                     the record in FILE as JSON, members in order
//   savefile write level|app JSON_FILE OUT_FILE
//                                          a save file from such JSON (missing members
//                                          take the defaults of a new record); unknown
//                                          members, numbers that do not fit and records
//                                          the game would not take are refused
// Any failure prints one line to stderr and exits with 1; bad usage exits with 2.
// A file dumped and written back gives the same bytes when the game wrote it.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/json_record.h"
#include "platform/files/save_records.h"

namespace {

int usage() {
  std::fputs("usage: savefile dump FILE | savefile write level|app JSON_FILE OUT_FILE\n", stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "savefile: %s\n", message.c_str());
  return 1;
}

bool read_file(const char* path, std::vector<std::uint8_t>& bytes, std::string& error) {
  switch (er::files::read_all(path, bytes, error)) {
    case er::files::ReadStatus::Ok: return true;
    case er::files::ReadStatus::Missing: error = std::string(path) + ": no such file"; return false;
    case er::files::ReadStatus::Failed: return false;
  }
  return false;
}

int dump(const char* path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  er::save::AnyRecord record;
  if (!read_file(path, bytes, error)) return fail(error);
  if (!er::save::decode_any(bytes, record, error)) return fail(std::string(path) + ": " + error);
  // One member per line, each value on that line.
  const auto j = std::visit([](const auto& r) { return er::json_record::to_json(r); }, record);
  std::string text = "{";
  for (auto it = j.begin(); it != j.end(); ++it) {
    text += it == j.begin() ? "\n  " : ",\n  ";
    text += er::json_record::Json(it.key()).dump() + ": " + it.value().dump();
  }
  std::printf("%s\n}\n", text.c_str());
  return 0;
}

template <class Record>
int write(const char* json_path, const char* out_path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!read_file(json_path, bytes, error)) return fail(error);
  Record r;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!er::json_record::parse(text, r, error, true) || !er::save::check(r, error))
    return fail(std::string(json_path) + ": " + error);
  er::save::encode(r, bytes);
  if (!er::files::write_atomic(out_path, bytes, error)) return fail(error);
  return 0;
}

int run(int argc, char** argv) {
  const std::string_view cmd = argc > 1 ? argv[1] : "";
  if (cmd == "dump" && argc == 3) return dump(argv[2]);
  if (cmd == "write" && argc == 5) {
    const std::string_view kind = argv[2];
    if (kind == "level") return write<er::save::GlobalSaveData>(argv[3], argv[4]);
    if (kind == "app") return write<er::save::GameManagerSaveData>(argv[3], argv[4]);
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail("not enough memory");
  }
}
