// CContextMgr::Load and Save beside their floor: the same 81 values read from registry.db
// with one prepared SQLite statement, and written with one durable commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/device_paths.h"
#include "platform/registry/registry_session.h"
#include "settings/context_mgr.h"

namespace {

// A device of its own holding a saved settings image.
class BenchDevice {
public:
    // Order matters here: the device paths are set before the CContextMgr exists, so its Save goes
    // to the new folder's registry.db. That Save puts in place the values the load benchmarks read
    // and the key row SettingsKeyId looks up.
    BenchDevice() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlivan-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer it is given, so the pattern must be a
        // writable string and holds the real folder name afterwards.
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        platform::DevicePaths paths;
        paths.root = dir_;
        paths.registry = dir_ / "registry.db";
        platform::SetDevicePaths(paths);
        CContextMgr ctx;
        ctx.Save();
    }
    ~BenchDevice() {
        // The session is released while the paths still name this device, and the folder is
        // deleted last.
        platform::RegistrySession::Instance().Release();
        platform::SetDevicePaths({});
        // With an error_code, remove_all reports a failed deletion instead of throwing out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path db() const { return dir_ / "registry.db"; }

private:
    std::filesystem::path dir_;
};

// The names as the registry looks them up (upper case) and the settings key's row.
std::vector<std::string> FoldedNames() {
    std::vector<std::string> names;
    // Twelve slots with six suffixes, "0MODE" to "11PROFILES", give 72 names; the nine globals
    // below bring them to the 81 that LoadFloor checks for.
    const char* suffixes[] = {"MODE", "STIME", "ETIME", "HALF", "WEEK", "PROFILES"};
    for (int i = 0; i < 12; i++) {
        for (const char* suffix : suffixes) names.push_back(std::to_string(i) + suffix);
    }
    for (const char* global : {"VOLUMEALARM", "VOLUMEREPORT", "VOLUMEHALF", "VOLUMEORLIVAN",
                               "VOLUMECOUNT", "TRAYICON", "TRAYWEEKICON", "HOTKEY", "HOTKEYVK"}) {
        names.push_back(global);
    }
    return names;
}

// Joins the key to its parent in one query; the id stays 0 when no row matches.
sqlite3_int64 SettingsKeyId(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT k.id FROM reg_key k JOIN reg_key p ON k.parent = p.id "
                       "WHERE p.fold = 'SOFTWARE' AND p.parent = 2 AND k.fold = 'ORLIVAN'",
                       -1, &statement, nullptr);
    sqlite3_int64 id = 0;
    if (sqlite3_step(statement) == SQLITE_ROW) id = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return id;
}

// The device is made outside the timed loop, so only Load is measured.
void BM_Load(benchmark::State& state) {
    BenchDevice device;
    CContextMgr ctx;
    for (auto _ : state) {
        ctx.Load();
        benchmark::DoNotOptimize(ctx.m_nStartTime[11]);
    }
}
BENCHMARK(BM_Load);

// The same reads as plain SQLite statements, each in a transaction of its own; with
// `oneTransaction` all of them in one read transaction.
void LoadFloor(benchmark::State& state, bool oneTransaction) {
    BenchDevice device;
    sqlite3* db = nullptr;
    sqlite3_open_v2(device.db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const sqlite3_int64 key = SettingsKeyId(db);
    const std::vector<std::string> names = FoldedNames();
    sqlite3_stmt* get = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, data FROM reg_value WHERE key = ?1 AND fold = ?2", -1,
                       &get, nullptr);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        // BEGIN keeps one read transaction open across all the lookups. Without it SQLite is in
        // autocommit mode, and each SELECT opens a read transaction that ends at its reset.
        if (oneTransaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string& name : names) {
            sqlite3_bind_int64(get, 1, key);
            // SQLITE_STATIC makes no copy of the text; `names` outlives the statement and is not
            // changed.
            sqlite3_bind_text(get, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            if (sqlite3_step(get) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_blob(get, 1));
                found++;
            }
            sqlite3_reset(get);
        }
        if (oneTransaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // `found` restarts at 0 on each pass, so this checks the last one. A pass with fewer hits
    // would have done less work than Load and be no floor for it.
    if (found != 81) state.SkipWithError("the floor did not find the 81 values");
    sqlite3_finalize(get);
    sqlite3_close(db);
}
void BM_LoadFloor(benchmark::State& state) { LoadFloor(state, false); }
BENCHMARK(BM_LoadFloor);

void BM_LoadFloorOneTransaction(benchmark::State& state) { LoadFloor(state, true); }
BENCHMARK(BM_LoadFloorOneTransaction);

void BM_Save(benchmark::State& state) {
    BenchDevice device;
    CContextMgr ctx;
    for (auto _ : state) {
        // Flipping the low bit gives each Save a value that differs from the one saved before.
        ctx.m_dwVolumeCount ^= 1;
        ctx.Save();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_SaveFloor(benchmark::State& state) {
    BenchDevice device;
    sqlite3* db = nullptr;
    sqlite3_open_v2(device.db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // FULL makes SQLite sync to disk at the commit, which is what makes it durable.
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    const sqlite3_int64 key = SettingsKeyId(db);
    const std::vector<std::string> names = FoldedNames();
    sqlite3_stmt* put = nullptr;
    // ?2 serves as both name and fold on insert. On a conflict only type and data change, so an
    // existing row keeps its name as first spelled.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO reg_value(key, name, fold, type, data) VALUES (?1, ?2, ?2, 4, ?3) "
        "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
        -1, &put, nullptr);
    unsigned char data[4] = {1, 0, 0, 0};
    for (auto _ : state) {
        // Alternates 0 and 1, so each pass writes data unlike the last pass's.
        data[0] ^= 1;
        // IMMEDIATE takes the write lock at once, and the 81 upserts share the single commit
        // below.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& name : names) {
            sqlite3_bind_int64(put, 1, key);
            sqlite3_bind_text(put, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_bind_blob(put, 3, data, sizeof data, SQLITE_STATIC);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has
    // statements.
    sqlite3_finalize(put);
    sqlite3_close(db);
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
