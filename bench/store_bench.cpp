// Settings-store write latency: each setInteger commits before it returns,
// so this is the cost the game pays every time a value changes. Reports the
// median and 99th percentile per write, for both durability levels, in a
// folder on the same disk as the default data folder unless
// ORCHARD_BENCH_DIR names another. BM_StoreWriteLocked measures a write that
// finds the file locked by another connection: it must fail well within a
// frame (the value stays pending), never wait for the lock.

#include "engine/platform/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using grove::SettingsStore;

namespace {

fs::path benchDir() {
    const char* chosen = std::getenv("ORCHARD_BENCH_DIR");
    fs::path base = chosen ? fs::path(chosen) : fs::temp_directory_path();
    return base / ("orchard-store-bench-" + std::to_string(::getpid()));
}

void writeLatency(benchmark::State& state, SettingsStore::Durability durability) {
    fs::path dir = benchDir();
    fs::remove_all(dir);
    SettingsStore store;
    if (!store.open(dir.string(), durability)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // A realistic key set: a few hundred level stars and scores.
    std::vector<std::string> keys;
    for (int i = 0; i < 400; ++i)
        keys.push_back("Mode1_Level" + std::to_string(i + 1) + "_Score");

    std::vector<double> micros;
    micros.reserve(100000);
    size_t i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        store.setInteger(keys[i % keys.size()], static_cast<int>(i));
        store.flush();
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["max_us"] = micros.back();
    }
    store.close();
    fs::remove_all(dir);
}

void BM_StoreWriteFull(benchmark::State& state) {
    writeLatency(state, SettingsStore::Durability::Full);
}
void BM_StoreWriteNormal(benchmark::State& state) {
    writeLatency(state, SettingsStore::Durability::Normal);
}

void BM_StoreWriteLocked(benchmark::State& state) {
    fs::path dir = benchDir();
    fs::remove_all(dir);
    SettingsStore store;
    if (!store.open(dir.string())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    sqlite3* other = nullptr;
    sqlite3_open((dir / SettingsStore::kFileName).string().c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot take the lock");
        sqlite3_close(other);
        return;
    }
    double worstMicros = 0;
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store.setInteger("m_iQianBi", i++));
        auto end = std::chrono::steady_clock::now();
        worstMicros =
            std::max(worstMicros, std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["max_us"] = worstMicros;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.close();
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_StoreWriteLocked)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteFull)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteNormal)->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
