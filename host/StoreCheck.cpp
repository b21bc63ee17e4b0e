/*
 * Runs two queries on one SQLite connection through a shared row printer, then lists the coin
 * packs from the game's own table. A failed query or a report other than "ok" makes the result 1
 * but doesn't stop the later output; only a failed open ends the check early.
 */
#include "host/StoreCheck.h"

#include "foundation/ItemCoins.h"
#include "scenes/LayerCoinStore.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace {

// Prints every row of the query's first column as text; false when the query failed.
bool printRows(sqlite3* db, const char* sql, const char* prefix, std::string* first) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::printf("%s%s\n", prefix, sqlite3_errmsg(db));
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* a = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* b = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        // Copied because SQLite's text pointer dies at the next step or finalize.
        if (first && first->empty() && a) {
            *first = a;
        }
        std::printf("%s%s%s%s\n", prefix, a ? a : "NULL", b ? " " : "", b ? b : "");
    }
    // An error can end the loop after some rows were printed, so only SQLITE_DONE counts as
    // success.
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        std::printf("%s%s\n", prefix, sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    return ok;
}

} // namespace

int checkStoreFile(const std::string& path) {
    sqlite3* db = nullptr;
    // Read-write without create: reading the log of a copy needs its shared-memory file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("integrity: cannot open (%s)\n", db ? sqlite3_errmsg(db) : "no memory");
        // A failed open can still leave a handle to release; closing null does nothing.
        sqlite3_close(db);
        return 1;
    }
    std::string report;
    bool ok = printRows(db, "PRAGMA integrity_check", "integrity: ", &report) && report == "ok";
    const std::string rows =
        std::string("SELECT key, value FROM kv WHERE key IN ('game_stage', '") + "goldCount', '" +
        ItemCoins::kPendingKey + "') OR key LIKE 'item_bought%' ORDER BY key";
    // The query stands left of && so the rows are printed even when integrity failed.
    ok = printRows(db, rows.c_str(), "row ", nullptr) && ok;
    sqlite3_close(db);
    for (std::size_t id = 1; id <= LayerCoinStore::coinsCount.size(); ++id) {
        std::printf("pack %zu %d\n", id, LayerCoinStore::coinsCount[id - 1]);
    }
    return ok ? 0 : 1;
}
