#include "engine/KeyValueStore.h"

#include "engine/Diagnostics.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMillis = 2000;
constexpr const char* kMemoryPath = ":memory:";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Files SQLite keeps beside a database; they belong to it and move aside with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

int truncateToInt(double d) {
    if (d >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (d <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(d);
}

// A text that is exactly a number ("42", "-1.5"), read in the "C" format whatever the locale.
bool parseNumber(const std::string& s, int64_t& i, double& d, bool& isInt) {
    const char* end = s.data() + s.size();
    auto [intEnd, intErr] = std::from_chars(s.data(), end, i);
    if (intErr == std::errc() && intEnd == end && !s.empty()) {
        isInt = true;
        return true;
    }
    auto [dEnd, dErr] = std::from_chars(s.data(), end, d);
    isInt = false;
    return dErr == std::errc() && dEnd == end && !s.empty() && !std::isnan(d);
}

bool isBrokenFileCode(int code) {
    // NOTADB and CORRUPT are a damaged file; ERROR from our fixed statements is a foreign schema.
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
}

// False for a non-empty file that does not start with SQLite's header; an empty or unreadable one
// is left for SQLite to judge.
bool looksLikeDatabase(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3";
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kHeader] = {};
    in.read(head, sizeof head);
    const auto got = in.gcount();
    return got == 0 || (got == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0);
}

std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

} // namespace

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    open();
}

KeyValueStore::~KeyValueStore() {
    closeDb();
}

bool KeyValueStore::inMemory() const {
    std::lock_guard lock(mutex_);
    return memoryFallback_ || path_ == kMemoryPath;
}

void KeyValueStore::open() {
    std::string error;
    int code = SQLITE_OK;
    if (path_ != kMemoryPath && !looksLikeDatabase(path_)) {
        // Caught before SQLite opens it: SQLite would delete a log file beside it on close.
        code = SQLITE_NOTADB;
        error = "not a database file";
    } else if (tryOpen(path_, error, code)) {
        return;
    }
    if (path_ == kMemoryPath) {
        Diagnostics::report("store", path_, "cannot open an in-memory store: " + error);
        return;
    }
    std::string note = "cannot open (" + error + ")";
    if (isBrokenFileCode(code) && moveAside(note)) {
        if (tryOpen(path_, error, code)) {
            Diagnostics::report("store", path_, note + "; opened a fresh store");
            return;
        }
        note += "; a fresh file failed too (" + error + ")";
    }
    memoryFallback_ = true;
    tryOpen(kMemoryPath, error, code);
    Diagnostics::report("store", path_, note + "; using a store in memory");
}

bool KeyValueStore::moveAside(std::string& note) {
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        note += "; no file to move aside";
        return false;
    }
    std::string aside;
    for (int n = 1; aside.empty(); ++n) {
        std::string candidate = path_ + ".broken-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            aside = candidate;
        }
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        note += "; could not move it aside: " + ec.message();
        return false;
    }
    for (const char* suffix : kSidecars) {
        if (fs::exists(path_ + suffix, ec)) {
            fs::rename(path_ + suffix, aside + suffix, ec);
        }
    }
    note += "; moved aside to " + aside;
    return true;
}

bool KeyValueStore::tryOpen(const std::string& file, std::string& error, int& code) {
    closeDb();
    cache_.clear();
    code =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&] {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        code = db_ ? sqlite3_errcode(db_) : code;
        closeDb();
        cache_.clear();
        return false;
    };
    if (code != SQLITE_OK) {
        return fail();
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMillis);
    // journal_mode reads the file header first, so a file that is not a database fails here.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return fail();
        }
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr) != SQLITE_OK) {
        return fail();
    }
    // Reading every row walks the whole table, so a damaged page shows up now, not mid-game.
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!key) {
            continue;
        }
        Value value;
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER:
            value = static_cast<int64_t>(sqlite3_column_int64(select, 1));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(select, 1);
            break;
        case SQLITE_TEXT:
            value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            break;
        case SQLITE_BLOB:
            value = Blob{};
            break;
        default:
            value = Null{};
            break;
        }
        cache_[key] = std::move(value);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        return fail();
    }
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &erase_, nullptr) !=
            SQLITE_OK) {
        return fail();
    }
    return true;
}

void KeyValueStore::closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    if (batchDepth_ > 0) {
        auto pending = pending_.find(key);
        if (pending != pending_.end()) {
            return pending->second ? &*pending->second : nullptr;
        }
    }
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

bool KeyValueStore::numberOf(const Value& v, int64_t& i, double& d, bool& isInt) {
    if (const auto* asInt = std::get_if<int64_t>(&v)) {
        i = *asInt;
        isInt = true;
        return true;
    }
    if (const auto* asDouble = std::get_if<double>(&v)) {
        d = *asDouble;
        isInt = false;
        return !std::isnan(d);
    }
    if (const auto* asText = std::get_if<std::string>(&v)) {
        return parseNumber(*asText, i, d, isInt);
    }
    return false;
}

void KeyValueStore::reportBad(const std::string& key, const char* wanted) const {
    if (reported_.insert(key).second) {
        Diagnostics::report("store", key, std::string("stored value is not ") + wanted);
    }
}

bool KeyValueStore::readNumber(const std::string& key, int64_t& i, double& d, bool& isInt) const {
    std::lock_guard lock(mutex_);
    const Value* v = find(key);
    if (!v) {
        return false;
    }
    if (!numberOf(*v, i, d, isInt)) {
        reportBad(key, "a number");
        return false;
    }
    return true;
}

int KeyValueStore::getInt(const std::string& key, int def) const {
    int64_t i = 0;
    double d = 0;
    bool isInt = false;
    if (!readNumber(key, i, d, isInt)) {
        return def;
    }
    return isInt ? clampToInt(i) : truncateToInt(d);
}

bool KeyValueStore::getBool(const std::string& key, bool def) const {
    int64_t i = 0;
    double d = 0;
    bool isInt = false;
    if (!readNumber(key, i, d, isInt)) {
        return def;
    }
    return isInt ? i != 0 : d != 0.0;
}

double KeyValueStore::getDouble(const std::string& key, double def) const {
    int64_t i = 0;
    double d = 0;
    bool isInt = false;
    if (!readNumber(key, i, d, isInt)) {
        return def;
    }
    return isInt ? static_cast<double>(i) : d;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(mutex_);
    const Value* v = find(key);
    if (!v) {
        return def;
    }
    if (const auto* text = std::get_if<std::string>(v)) {
        return *text;
    }
    char buffer[32];
    std::to_chars_result result{buffer, std::errc::invalid_argument};
    if (const auto* i = std::get_if<int64_t>(v)) {
        result = std::to_chars(buffer, buffer + sizeof buffer, *i);
    } else if (const auto* d = std::get_if<double>(v)) {
        result = std::to_chars(buffer, buffer + sizeof buffer, *d);
    }
    if (result.ec != std::errc()) {
        reportBad(key, "a string");
        return def;
    }
    return std::string(buffer, result.ptr);
}

bool KeyValueStore::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    write(key, Value(static_cast<int64_t>(value)));
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    write(key, Value(static_cast<int64_t>(value ? 1 : 0)));
}

void KeyValueStore::setDouble(const std::string& key, double value) {
    // SQLite turns a NaN into NULL; the cache holds what the file holds.
    write(key, std::isnan(value) ? Value(Null{}) : Value(value));
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    write(key, Value(value));
}

void KeyValueStore::remove(const std::string& key) {
    write(key, std::nullopt);
}

int KeyValueStore::addInt(const std::string& key, int delta, int floor) {
    std::lock_guard lock(mutex_);
    int64_t current = 0;
    if (const Value* v = find(key)) {
        int64_t i = 0;
        double d = 0;
        bool isInt = false;
        if (numberOf(*v, i, d, isInt)) {
            current = isInt ? clampToInt(i) : truncateToInt(d);
        } else {
            reportBad(key, "a number");
        }
    }
    const int next = clampToInt(std::max<int64_t>(current + delta, floor));
    write(key, Value(static_cast<int64_t>(next)));
    return next;
}

void KeyValueStore::batch(const std::function<void()>& fn) {
    std::lock_guard lock(mutex_);
    // An inner batch that throws drops only its own writes; the outer one may catch and go on.
    Pending before = batchDepth_ > 0 ? pending_ : Pending{};
    ++batchDepth_;
    try {
        fn();
    } catch (...) {
        --batchDepth_;
        pending_ = std::move(before);
        throw;
    }
    if (--batchDepth_ > 0) {
        return;
    }
    Pending writes;
    writes.swap(pending_);
    persist(writes);
    for (auto& [key, value] : writes) {
        if (value) {
            cache_[key] = std::move(*value);
        } else {
            cache_.erase(key);
        }
    }
}

void KeyValueStore::write(const std::string& key, std::optional<Value> value) {
    std::lock_guard lock(mutex_);
    reported_.erase(key);
    if (batchDepth_ > 0) {
        pending_[key] = std::move(value);
        return;
    }
    Pending one;
    auto& slot = one[key];
    slot = std::move(value);
    persist(one);
    if (slot) {
        cache_[key] = std::move(*slot);
    } else {
        cache_.erase(key);
    }
}

bool KeyValueStore::execute(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool KeyValueStore::persist(const Pending& writes) {
    if (!db_ || writes.empty()) {
        return true;
    }
    const bool transaction = writes.size() > 1;
    if (transaction &&
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Diagnostics::report("store", path_, std::string("write failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : writes) {
        sqlite3_stmt* stmt = value ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* i = std::get_if<int64_t>(&*value)) {
                sqlite3_bind_int64(stmt, 2, *i);
            } else if (const auto* d = std::get_if<double>(&*value)) {
                sqlite3_bind_double(stmt, 2, *d);
            } else if (const auto* s = std::get_if<std::string>(&*value)) {
                sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(stmt, 2);
            }
        }
        if (!execute(stmt)) {
            ok = false;
            break;
        }
    }
    if (transaction) {
        const char* end = ok ? "COMMIT" : "ROLLBACK";
        ok = sqlite3_exec(db_, end, nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        if (!ok && sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (!ok) {
        // The session keeps what the game wrote; only its durability failed.
        Diagnostics::report("store", path_, std::string("write failed: ") + sqlite3_errmsg(db_));
    }
    return ok;
}

KeyValueStore& KeyValueStore::instance() {
    std::lock_guard lock(sharedMutex());
    auto& store = sharedStore();
    if (!store) {
        store = std::make_unique<KeyValueStore>(kMemoryPath);
    }
    return *store;
}

void KeyValueStore::openInstance(const std::string& path) {
    std::lock_guard lock(sharedMutex());
    auto& store = sharedStore();
    // Close first: two connections of one process on the same file gain nothing.
    store.reset();
    store = std::make_unique<KeyValueStore>(path);
}

void KeyValueStore::closeInstance() {
    std::lock_guard lock(sharedMutex());
    sharedStore().reset();
}

std::string KeyValueStore::defaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (xdg && xdg[0] == '/') {
        return std::string(xdg) + "/mahjong";
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') {
        return std::string(home) + "/.local/share/mahjong";
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir) {
        return std::string(found->pw_dir) + "/.local/share/mahjong";
    }
    return "mahjong";
}

bool KeyValueStore::ensureFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

} // namespace engine
