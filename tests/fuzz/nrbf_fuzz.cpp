// libFuzzer target for the save-file reader: any input is either refused with
// an error or read into a record that writes and reads back unchanged
// (compared as written bytes, so that a NaN float counts as unchanged).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/files/json_record.h"
#include "platform/files/nrbf.h"
#include "platform/files/save_records.h"

namespace {

template <class R>
void round_trip(const R& r) {
  std::vector<std::uint8_t> once, twice;
  er::save::encode(r, once);
  R back;
  std::string error;
  const bool read = er::save::decode(once, back, error);
  if (read) er::save::encode(back, twice);
  if (!read || once != twice) {
    std::fprintf(stderr, "a record read from the input does not round-trip: %s\n", error.c_str());
    std::abort();
  }
  // Strings the reader accepts are valid UTF-8: a strict JSON dump must not throw.
  (void)er::json_record::to_json(r).dump();
  (void)er::save::check(r, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  er::nrbf::Graph g;
  if (!er::nrbf::read(bytes, g, error) && error.empty()) std::abort();
  er::save::AnyRecord any;
  error.clear();
  if (er::save::decode_any(bytes, any, error))
    std::visit([](const auto& r) { round_trip(r); }, any);
  else if (error.empty())
    std::abort();
  return 0;
}
