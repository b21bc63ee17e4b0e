// The key-value store over SQLite.
//
// Index:
// [SECTION] Checkpoints: passive copies of the log into the main file, on a thread of their own
// [SECTION] Opening: the integrity check, salvage of a damaged file, read-only opening
// [SECTION] Reads and writes
// [SECTION] The process-wide store and its folder

#include "engine/KeyValueStore.h"

#include "engine/Diagnostics.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
// A full integrity check reads every page; above this many pages (16 MB) the quick check
// bounds the open's cost. The game's store holds a few pages.
constexpr int kFullCheckPages = 4096;
constexpr int kCheckErrorsKept = 8;
// Log frames after which a commit asks for a checkpoint by itself, for a session that reaches
// no level end for a long time (about 4 MB of log).
constexpr int kLogFramesBeforeCheckpoint = 1000;
// A log this long (16 MB) is finished with writers held back: it is reached only under writes
// without a pause, and then a stall of about a millisecond every few thousand writes.
constexpr int kLogFramesBeforeHeldPass = 4000;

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
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// Codes of a file that may still read although it cannot be written (a read-only folder or
// file, a full disk, a lock held elsewhere).
bool isUnwritableCode(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_BUSY:
        return true;
    default:
        return false;
    }
}

// SQLite orders text keys by their bytes, as std::string compares them.
constexpr const char* kScanForward = "SELECT key, value FROM kv";
constexpr const char* kScanBackward = "SELECT key, value FROM kv ORDER BY key DESC";

// A file name as a URI path ("file:" form): the few characters a URI gives a meaning to escaped.
std::string uriPath(const std::string& path) {
    std::string out = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// The first line of an integrity report, or "ok". A large file gets the quick check, which
// skips matching indexes against tables (the store has none) but still reads every page.
std::string integrityReport(sqlite3* db) {
    int pages = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        pages = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    const std::string sql =
        std::string(pages > kFullCheckPages ? "PRAGMA quick_check(" : "PRAGMA integrity_check(") +
        std::to_string(kCheckErrorsKept) + ")";
    std::string report;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        report = sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
        report = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        report = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return report;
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

// [SECTION] Checkpoints ---------------------------------------------------------------------------

// Runs passive checkpoints on a thread and connection of its own, so a commit on the game
// thread never waits for the main file's sync.
class KeyValueStore::Checkpointer {
public:
    Checkpointer(std::string path, std::recursive_mutex& writers)
        : path_(std::move(path)), writers_(writers), thread_([this] { run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        sqlite3_close_v2(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void request() {
        {
            std::lock_guard lock(mutex_);
            ++requested_;
        }
        wake_.notify_all();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = requested_;
        finished_.wait(lock, [&] { return done_ >= target; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || done_ < requested_; });
            if (stop_) {
                // Closing the last connection copies the rest of the log anyway.
                done_ = requested_;
                finished_.notify_all();
                return;
            }
            const std::uint64_t target = requested_;
            lock.unlock();
            pass();
            lock.lock();
            done_ = target;
            finished_.notify_all();
        }
    }

    void pass() {
        // A connection that has read nothing yet does not know the file is in WAL mode.
        if (!db_ &&
            (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr) != SQLITE_OK ||
             sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        int logFrames = 0;
        int copied = 0;
        int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        // Under steady writes a passive pass never catches up, and the log restarts only once
        // all of it is copied: a long log gets a second pass with the store's writers held
        // back, for the few frames written meanwhile.
        if (rc == SQLITE_OK && copied < logFrames && logFrames >= kLogFramesBeforeHeldPass) {
            std::lock_guard hold(writers_);
            rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                           nullptr);
        }
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !reported_) {
            reported_ = true;
            Diagnostics::report("store", path_,
                                std::string("checkpoint failed: ") + sqlite3_errmsg(db_));
        }
    }

    const std::string path_;
    // The store's lock: held only by a pass that must finish a long log.
    std::recursive_mutex& writers_;
    sqlite3* db_ = nullptr;
    bool reported_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    bool stop_ = false;
    // Last: it starts once everything it uses is built.
    std::thread thread_;
};

void KeyValueStore::checkpoint() {
    std::lock_guard lock(mutex_);
    if (!db_ || readOnly_ || memoryFallback_ || path_ == kMemoryPath) {
        return;
    }
    if (!checkpointer_) {
        checkpointer_ = std::make_unique<Checkpointer>(path_, mutex_);
    }
    checkpointer_->request();
}

void KeyValueStore::waitForCheckpoints() {
    Checkpointer* checkpointer = nullptr;
    {
        std::lock_guard lock(mutex_);
        checkpointer = checkpointer_.get();
    }
    // Waited for outside the lock: the store's other users go on meanwhile.
    if (checkpointer) {
        checkpointer->wait();
    }
}

void KeyValueStore::onCommit(KeyValueStore* self, int logFrames) {
    if (logFrames >= kLogFramesBeforeCheckpoint) {
        self->checkpoint();
    }
}

// [SECTION] Opening -------------------------------------------------------------------------------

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

bool KeyValueStore::readOnly() const {
    std::lock_guard lock(mutex_);
    return readOnly_;
}

KeyValueStore::Salvage KeyValueStore::salvaged() const {
    std::lock_guard lock(mutex_);
    return salvaged_;
}

void KeyValueStore::open() {
    std::string error;
    int code = SQLITE_OK;
    if (path_ == kMemoryPath) {
        if (tryOpen(path_, error, code) != Opened::Sound) {
            Diagnostics::report("store", path_, "cannot open an in-memory store: " + error);
        }
        return;
    }
    Opened opened = Opened::Failed;
    if (!looksLikeDatabase(path_)) {
        // Caught before SQLite opens it: SQLite would delete a log file beside it on close.
        code = SQLITE_NOTADB;
        error = "not a database file";
    } else {
        opened = tryOpen(path_, error, code);
    }
    if (opened == Opened::Sound) {
        if (readOnly_) {
            Diagnostics::report("store", path_, "opened read-only: writes won't stick");
        }
        return;
    }
    std::string note = (opened == Opened::Damaged ? "damaged (" : "cannot open (") + error + ")";
    if (opened == Opened::Damaged || isBrokenFileCode(code)) {
        if (salvage(note)) {
            if (tryOpen(path_, error, code) == Opened::Sound) {
                Diagnostics::report("store", path_, note + "; opened the store in its place");
                return;
            }
            note += "; the new file failed too (" + error + ")";
        }
    } else if (isUnwritableCode(code) && openReadOnly(error)) {
        Diagnostics::report("store", path_, note + "; opened read-only: writes won't stick");
        return;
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

KeyValueStore::Value KeyValueStore::columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                           static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return Blob{};
    default:
        return Null{};
    }
}

KeyValueStore::Scan KeyValueStore::scan(sqlite3* db, bool forward, Rows& rows) {
    Scan result;
    sqlite3_stmt* select = nullptr;
    const char* sql = forward ? kScanForward : kScanBackward;
    if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) {
        result.code = sqlite3_errcode(db);
        result.error = sqlite3_errmsg(db);
        return result;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!text) {
            continue;
        }
        std::string key(text, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        // A b-tree whose keys no longer ascend sends a look-up of one key to another row than
        // the scan shows: writes of that key would be read back stale.
        if (result.rows > 0 && (forward ? !(result.lastKey < key) : !(key < result.lastKey))) {
            result.outOfOrder = true;
        }
        // Of a key stored twice, the row the game read last session is the last in key order
        // (its cache kept the last row read).
        const bool fresh = forward ? rows.insert_or_assign(key, columnValue(select, 1)).second
                                   : rows.emplace(key, columnValue(select, 1)).second;
        if (!fresh && forward) {
            ++result.duplicates;
        }
        ++result.rows;
        result.lastKey = std::move(key);
    }
    if (rc != SQLITE_DONE) {
        result.code = sqlite3_errcode(db);
        result.error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(select);
    return result;
}

KeyValueStore::Opened KeyValueStore::tryOpen(const std::string& file, std::string& error,
                                             int& code) {
    closeDb();
    cache_.clear();
    readOnly_ = false;
    code =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](Opened how) {
        if (error.empty()) {
            error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
            code = db_ ? sqlite3_extended_errcode(db_) : code;
        }
        closeDb();
        cache_.clear();
        return how;
    };
    error.clear();
    if (code != SQLITE_OK) {
        return fail(Opened::Failed);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMillis);
    // journal_mode reads the file header first, so a file that is not a database fails here.
    // The log is copied by checkpoint(), never by SQLite inside a commit.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "PRAGMA wal_autocheckpoint=0", kSchema}) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return fail(Opened::Failed);
        }
    }
    if (file != kMemoryPath) {
        const std::string report = integrityReport(db_);
        if (report != "ok") {
            error = report;
            code = SQLITE_CORRUPT;
            return fail(Opened::Damaged);
        }
    }
    // Reading every row walks the whole table, so a damaged page shows up now, not mid-game.
    Rows rows;
    const Scan read = scan(db_, true, rows);
    if (read.code != SQLITE_OK) {
        error = read.error;
        code = read.code;
        return fail(isBrokenFileCode(code) ? Opened::Damaged : Opened::Failed);
    }
    if (read.outOfOrder || read.duplicates > 0) {
        error = "keys out of order or stored twice";
        code = SQLITE_CORRUPT;
        return fail(Opened::Damaged);
    }
    cache_.insert(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly_ && !prepareStatements()) {
        return fail(Opened::Failed);
    }
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int frames) {
            onCommit(static_cast<KeyValueStore*>(self), frames);
            return SQLITE_OK;
        },
        this);
    return Opened::Sound;
}

bool KeyValueStore::prepareStatements() {
    return sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &erase_, nullptr) ==
               SQLITE_OK;
}

bool KeyValueStore::openReadOnly(std::string& error) {
    closeDb();
    cache_.clear();
    // A log that cannot be opened beside the file leaves only the main file to read: with
    // checkpoints at each level end it is at most a level behind.
    const std::string sources[] = {uriPath(path_) + "?mode=ro", uriPath(path_) + "?immutable=1"};
    for (const std::string& uri : sources) {
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            Rows rows;
            const Scan read = scan(db_, true, rows);
            if (read.code == SQLITE_OK) {
                cache_.insert(std::make_move_iterator(rows.begin()),
                              std::make_move_iterator(rows.end()));
                readOnly_ = true;
                return true;
            }
            error = read.error;
        } else {
            error = sqlite3_errmsg(db_);
        }
        closeDb();
    }
    return false;
}

bool KeyValueStore::salvage(std::string& note) {
    closeDb();
    Rows rows;
    int lost = 0;
    std::string unreadFrom;
    std::string unreadTo;
    sqlite3* source = nullptr;
    // A file that is no database at all is not handed to SQLite, which would judge its log.
    if (looksLikeDatabase(path_) &&
        sqlite3_open_v2(uriPath(path_).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        const Scan forward = scan(source, true, rows);
        lost += forward.duplicates;
        if (forward.code != SQLITE_OK) {
            // Reading from the other end reaches the rows behind the page that stopped the scan.
            const Scan backward = scan(source, false, rows);
            unreadFrom = forward.lastKey;
            unreadTo = backward.code == SQLITE_OK ? std::string() : backward.lastKey;
        }
    }
    sqlite3_close_v2(source);
    salvaged_ = {static_cast<int>(rows.size()), lost};
    note += "; kept " + std::to_string(rows.size()) + " keys, lost " + std::to_string(lost);
    if (!unreadFrom.empty() || !unreadTo.empty()) {
        note += " and the unreadable rows between \"" + unreadFrom + "\" and \"" + unreadTo + "\"";
    }
    const std::string fresh = path_ + ".salvage";
    const bool written = rows.empty() || writeRows(fresh, rows);
    if (!written) {
        note += "; could not write them (" + fresh + ")";
    }
    if (!moveAside(note)) {
        std::error_code ec;
        fs::remove(fresh, ec);
        return false;
    }
    std::error_code ec;
    if (!rows.empty() && written) {
        fs::rename(fresh, path_, ec);
    }
    return true;
}

bool KeyValueStore::writeRows(const std::string& file, const Rows& rows) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kSidecars) {
        fs::remove(file + suffix, ec);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, kUpsert, -1, &insert, nullptr) == SQLITE_OK;
    for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
        sqlite3_bind_text(insert, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        bindValue(insert, 2, it->second);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    if (!ok) {
        fs::remove(file, ec);
    }
    return ok;
}

void KeyValueStore::bindValue(sqlite3_stmt* stmt, int column, const Value& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(stmt, column, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(stmt, column, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(stmt, column, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(stmt, column);
    }
}

void KeyValueStore::closeDb() {
    // The checkpointer's connection goes first, so the main one closes last and copies the log.
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// [SECTION] Reads and writes
// -----------------------------------------------------------------------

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
    // A read-only store said once at open that writes won't stick.
    if (!db_ || readOnly_ || writes.empty()) {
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
            bindValue(stmt, 2, *value);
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

// [SECTION] The process-wide store and its folder -------------------------------------------------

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
