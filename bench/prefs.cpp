// Saved-progress costs: a write through to SQLite (each its own transaction)
// at both durability levels, and a read, which never touches the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/SqlitePrefsStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "mecha-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::shared_ptr<PrefsStore> OpenSqlite(const fs::path& folder, SqlitePrefsStore::Durability durability) {
    SqlitePrefsStore::Options options;
    options.durability = durability;
    return std::make_shared<SqlitePrefsStore>(folder / "prefs.db", PrefsReporter{}, options);
}

// The coin balance after a kill: read, add, write back.
void AddCoins(benchmark::State& state, std::shared_ptr<PrefsStore> store) {
    Prefs::Use(std::move(store));
    for (auto _ : state) Prefs::SetInt("totalGolds", Prefs::GetInt("totalGolds") + 30);
    benchmark::DoNotOptimize(Prefs::GetInt("totalGolds"));
    Prefs::Use(nullptr);
}

}  // namespace

static void BM_WriteSqliteProcessCrashSafe(benchmark::State& state) {
    ScratchFolder dir;
    AddCoins(state, OpenSqlite(dir.path, SqlitePrefsStore::Durability::ProcessCrash));
}
BENCHMARK(BM_WriteSqliteProcessCrashSafe)->Unit(benchmark::kMicrosecond);

static void BM_WriteSqlitePowerLossSafe(benchmark::State& state) {
    ScratchFolder dir;
    AddCoins(state, OpenSqlite(dir.path, SqlitePrefsStore::Durability::PowerLoss));
}
BENCHMARK(BM_WriteSqlitePowerLossSafe)->Unit(benchmark::kMicrosecond);

static void BM_WriteMemory(benchmark::State& state) { AddCoins(state, std::make_shared<MemoryPrefsStore>()); }
BENCHMARK(BM_WriteMemory);

// A read among the game's few hundred keys, from a store on SQLite.
static void BM_ReadSqlite(benchmark::State& state) {
    ScratchFolder dir;
    Prefs::Use(OpenSqlite(dir.path, SqlitePrefsStore::Durability::ProcessCrash));
    for (int i = 0; i < 300; ++i) Prefs::SetInt("key" + std::to_string(i), i);
    const std::string key = "key150";
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt(key));
    Prefs::Use(nullptr);
}
BENCHMARK(BM_ReadSqlite);
