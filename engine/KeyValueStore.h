#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's persistent state: typed values by key in one SQLite file (WAL, synchronous NORMAL).
/// Every key is cached in memory; every write is committed before it returns. Thread-safe.
/// The log is copied into the main file only by passive checkpoints on a thread of the store's
/// own, never inside a write.
class KeyValueStore {
public:
    /// Opens (or creates) the store at path; ":memory:" keeps it in memory. Never throws. A file
    /// that fails its integrity check (a bad page, keys out of order or twice) has every row that
    /// still reads copied into a fresh file, and the original is renamed aside to
    /// "<path>.broken-N"; a file that reads but cannot be written opens read-only; a file that is
    /// no database at all is renamed aside and a fresh one opened (in memory if even that fails).
    /// The diagnostics say which, with the keys kept and lost.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The path the store was asked to open.
    const std::string& path() const { return path_; }
    /// True when the store fell back to memory because no file could be used.
    bool inMemory() const;
    /// True when the file reads but cannot be written: writes last for this session only.
    bool readOnly() const;
    /// Keys a salvage at open copied and lost (both 0 when the file was sound).
    struct Salvage {
        int kept = 0;
        int lost = 0;
    };
    /// What the open salvaged.
    Salvage salvaged() const;

    /// Asks for a passive checkpoint of the log into the main file; returns at once (the
    /// checkpoint runs on the store's own thread and connection).
    void checkpoint();
    /// Waits until every checkpoint asked for before this call is done (tests, benchmarks).
    void waitForCheckpoints();

    /// The int under key (a double truncates toward zero, clamped to the int range), else def.
    int getInt(const std::string& key, int def = 0) const;
    /// Stores an int.
    void setInt(const std::string& key, int value);
    /// The bool under key (any non-zero number is true), else def.
    bool getBool(const std::string& key, bool def = false) const;
    /// Stores a bool.
    void setBool(const std::string& key, bool value);
    /// The double under key, else def.
    double getDouble(const std::string& key, double def = 0.0) const;
    /// Stores a double at full precision (a NaN is stored as no value and reads as the default).
    void setDouble(const std::string& key, double value);
    /// The string under key (a number reads as its decimal text), else def.
    std::string getString(const std::string& key, const std::string& def = {}) const;
    /// Stores a string.
    void setString(const std::string& key, const std::string& value);
    /// True when the key holds a value.
    bool has(const std::string& key) const;
    /// Removes the key (nothing when absent).
    void remove(const std::string& key);

    /// Atomically adds delta to the int under key (absent: 0), never going below floor; the new
    /// value is durable when this returns (or when the enclosing batch commits).
    int addInt(const std::string& key, int delta, int floor);

    /// Runs fn with every write inside it made as one transaction, committed when fn returns.
    /// Nested batches join the outer one. If fn throws, its writes are dropped and the exception
    /// goes on. Other threads' calls wait until the batch is done.
    void batch(const std::function<void()>& fn);

    /// The process-wide store of the game (an in-memory one until openInstance is called).
    static KeyValueStore& instance();
    /// Replaces the process-wide store with one at path.
    static void openInstance(const std::string& path);
    /// Closes the process-wide store; the next instance() opens an in-memory one.
    static void closeInstance();

    /// The folder the store's file lives in by default: $XDG_DATA_HOME/mahjong, else
    /// ~/.local/share/mahjong.
    static std::string defaultDataFolder();
    /// Creates the folder and its parents; true when it exists afterwards.
    static bool ensureFolder(const std::string& path);

private:
    class Checkpointer;
    struct Null {};
    struct Blob {};
    /// One stored value, typed as SQLite holds it.
    using Value = std::variant<Null, int64_t, double, std::string, Blob>;
    /// A write waiting in a batch; no value means removal.
    using Pending = std::map<std::string, std::optional<Value>>;

    using Rows = std::map<std::string, Value>;
    /// How a file opened: sound, openable but damaged, or not at all.
    enum class Opened { Sound, Damaged, Failed };

    void open();
    Opened tryOpen(const std::string& file, std::string& error, int& code);
    bool openReadOnly(std::string& error);
    bool prepareStatements();
    bool salvage(std::string& note);
    /// One pass over the table in key order or against it: rows read, and what went wrong.
    struct Scan {
        int rows = 0;
        int duplicates = 0;
        bool outOfOrder = false;
        int code = 0; // SQLITE_OK
        std::string error;
        std::string lastKey;
    };
    static Scan scan(sqlite3* db, bool forward, Rows& rows);
    static Value columnValue(sqlite3_stmt* stmt, int column);
    static void bindValue(sqlite3_stmt* stmt, int column, const Value& value);
    static bool writeRows(const std::string& file, const Rows& rows);
    static void onCommit(KeyValueStore* self, int logFrames);
    void closeDb();
    bool moveAside(std::string& note);
    const Value* find(const std::string& key) const;
    void write(const std::string& key, std::optional<Value> value);
    bool persist(const Pending& writes);
    bool execute(sqlite3_stmt* stmt);
    // Numeric view of a stored value: false when it holds no number.
    static bool numberOf(const Value& v, int64_t& i, double& d, bool& isInt);
    void reportBad(const std::string& key, const char* wanted) const;
    /// The stored number of key; false when there is none or the row is not a number (reported).
    bool readNumber(const std::string& key, int64_t& i, double& d, bool& isInt) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool memoryFallback_ = false;
    bool readOnly_ = false;
    Salvage salvaged_;
    std::unique_ptr<Checkpointer> checkpointer_;
    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::string, Value> cache_;
    int batchDepth_ = 0;
    Pending pending_;
    // Keys whose bad value was already reported, so a value read every frame reports once.
    mutable std::set<std::string> reported_;
};

} // namespace engine
