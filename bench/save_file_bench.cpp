// The per-level save record: encode and decode in memory, and a whole atomic
// file save. The app record for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/save_records.h"

namespace {

// A level in progress: some flags set, a full inventory, a few stories seen.
er::save::GlobalSaveData level_record() {
  er::save::GlobalSaveData r;
  for (int i = 0; i < 315; i += 7) r.hit_arr[i] = r.obj_arr[i] = r.seen_arr[i] = 1;
  for (int i = 0; i < 49; i += 3) r.book_arr[i] = 1;
  r.inv_arr = {3, 0, 12, 0, 7};
  r.story_viewed_arr = {0, 4, std::string("Dialog_1"), std::string("Dialog_1"), std::string("Cut_scene2"), 9};
  r.your_check_hints = "1,5,9";
  r.resume = true;
  r.Coin = 250;
  r.progress_count = 17;
  r.current_bg = 3;
  r.gameTime = 1234.5f;
  return r;
}

void BM_LevelEncode(benchmark::State& state) {
  const auto r = level_record();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    er::save::encode(r, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_LevelEncode);

void BM_LevelDecode(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  er::save::encode(level_record(), bytes);
  er::save::GlobalSaveData r;
  std::string error;
  for (auto _ : state) {
    if (!er::save::decode(bytes, r, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(r.Coin);
  }
}
BENCHMARK(BM_LevelDecode);

void BM_AppEncodeDecode(benchmark::State& state) {
  er::save::GameManagerSaveData r;
  r.global_server_json_str = std::string(2000, 'x');
  std::vector<std::uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    er::save::encode(r, bytes);
    if (!er::save::decode(bytes, r, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_AppEncodeDecode);

// A level stream with `n` library records before its end: the reading time
// must grow linearly with n (each library is looked up by id, never compared
// with all earlier ones).
void BM_DecodeManyLibraries(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  er::save::encode(level_record(), bytes);
  std::vector<std::uint8_t> libraries;
  for (std::int64_t k = 0; k < state.range(0); ++k) {
    const auto id = static_cast<std::int32_t>(1000000 + k);
    const std::uint8_t record[] = {0x0C, 0, 0, 0, 0, 1, 'a'};
    libraries.insert(libraries.end(), std::begin(record), std::end(record));
    std::memcpy(libraries.data() + libraries.size() - 6, &id, 4);
  }
  bytes.insert(bytes.end() - 1, libraries.begin(), libraries.end());
  er::save::GlobalSaveData r;
  std::string error;
  for (auto _ : state)
    if (!er::save::decode(bytes, r, error)) state.SkipWithError(error.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeManyLibraries)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// Encode, temporary file, flush to disk, rename.
void BM_LevelAtomicSave(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("er_save_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "Ririvi1.txt";
  const auto r = level_record();
  for (auto _ : state)
    if (!er::save::save(path, r)) state.SkipWithError("save failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelAtomicSave)->Unit(benchmark::kMicrosecond);

}  // namespace
