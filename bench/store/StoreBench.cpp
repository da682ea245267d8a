// SPDX-License-Identifier: MIT
// What a saved-data write and read cost the game: a write is one committed WAL transaction on a
// real file (the folder is made under $TMPDIR, or /tmp); a read is a lookup in memory. Opening a
// store of the game's size is measured too, since it happens once at every start.
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;

const char* const kGameKeys[] = {
    "startupCounter", "selectedLevel", "TL_best",         "IAR_best",   "TS_best",
    "soundEnabled",   "musicVolVal",   "totalTimePlayed", "totalPutts", "totalReturningPutts",
    "totalMissed",    "tutorialShown", "gdprConsentDone", "userRated",  "consoleActivated",
};

class BenchDir {
public:
    BenchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            (fs::path(tmp && *tmp ? tmp : "/tmp") / "plovarn-store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Dir() const { return path_.string(); }

private:
    fs::path path_;
};

void FillWithGameKeys(KeyValueStore& store) {
    int i = 0;
    for (const char* key : kGameKeys) {
        if (std::string(key) == "musicVolVal")
            store.SetFloat(key, 0.6f);
        else
            store.SetInt(key, ++i);
    }
}

void BM_SetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = KeyValueStore::Open(dir.Dir());
    FillWithGameKeys(*store);
    int value = 0;
    for (auto _ : state) store->SetInt("totalPutts", ++value);
    if (!store->ChangesAreSaved()) state.SkipWithError("writes did not reach the file");
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = KeyValueStore::Open(dir.Dir());
    FillWithGameKeys(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("totalPutts"));
}
BENCHMARK(BM_GetInt);

void BM_OpenGameSizedStore(benchmark::State& state) {
    BenchDir dir;
    FillWithGameKeys(*KeyValueStore::Open(dir.Dir()));
    for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::Open(dir.Dir()));
}
BENCHMARK(BM_OpenGameSizedStore)->Unit(benchmark::kMicrosecond);

}  // namespace
