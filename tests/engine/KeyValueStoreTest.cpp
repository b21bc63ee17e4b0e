/*
 * Checks KeyValueStore, a typed key-value store kept in an SQLite file, from plain reads and
 * writes up to damaged files, killed writers and concurrent threads. Many tests write through one
 * store, let its scope end so that the file is closed, and open a second store to see what really
 * persisted. Others look at the file through a separate SQLite connection, which sees committed
 * data only. Problems the store meets are read back from Diagnostics, which is shared by all tests
 * and therefore cleared before the parts that check it.
 */
#include "engine/KeyValueStore.h"
#include "engine/Diagnostics.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <pwd.h>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Diagnostics;
using engine::KeyValueStore;

// A fresh folder per test for the store's file.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "kvstore_XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs SQL on the file through a connection of its own, as another process would see it.
std::string querySqlite(const std::string& path, const std::string& sql) {
    // Rows are joined without a separator and only the first column is taken, so two rows holding
    // 1 and 55 come back as "155". A failed open or query gives whatever was collected so far,
    // normally an empty string.
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
                // Any other value would make sqlite3_exec stop after this row.
                return 0;
            },
            &result, nullptr);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return result;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Diagnostics::clear(); }
    // Declared before dbPath, whose initializer uses it. A store local to a test body is destroyed
    // before the fixture, so the file is closed by the time the folder is removed.
    TempFolder folder;
    std::string dbPath = folder.file("store.db");
};

TEST_F(KeyValueStoreTest, TypedValuesAndDefaults) {
    KeyValueStore store(dbPath);
    // Absent keys read their defaults.
    EXPECT_EQ(store.getInt("none"), 0);
    EXPECT_EQ(store.getInt("none", -7), -7);
    EXPECT_FALSE(store.getBool("none"));
    EXPECT_TRUE(store.getBool("none", true));
    EXPECT_EQ(store.getDouble("none", 2.5), 2.5);
    EXPECT_EQ(store.getString("none", "x"), "x");
    EXPECT_FALSE(store.has("none"));

    store.setInt("i", INT_MIN);
    store.setBool("b", true);
    store.setDouble("d", 812345678.25); // a game-clock time needs double precision
    // The explicit length keeps the zero byte: the value is five bytes long, and a store that
    // treated it as a C string would return just "a".
    store.setString("s", std::string("a\0b*1", 5));
    store.setString("empty", "");
    EXPECT_EQ(store.getInt("i", 1), INT_MIN);
    EXPECT_TRUE(store.getBool("b"));
    EXPECT_EQ(store.getDouble("d"), 812345678.25);
    EXPECT_EQ(store.getString("s"), std::string("a\0b*1", 5));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(store.getString("empty", "def"), "");
    EXPECT_TRUE(store.has("empty"));

    store.remove("i");
    EXPECT_FALSE(store.has("i"));
    EXPECT_EQ(store.getInt("i", 3), 3);
    // Reading absent keys is normal use and must not be reported.
    EXPECT_TRUE(Diagnostics::all().empty());
}

TEST_F(KeyValueStoreTest, NumbersConvertAcrossTypes) {
    KeyValueStore store(":memory:");
    struct Case {
        double stored;
        int asInt;
    };
    // An int read of a double truncates toward zero and clamps to the int range.
    const Case cases[] = {{2.9, 2},
                          {-2.9, -2},
                          {0.5, 0},
                          {-0.5, 0},
                          {2147483647.9, INT_MAX},
                          {1e12, INT_MAX},
                          {-1e12, INT_MIN},
                          {DBL_MAX, INT_MAX},
                          {-DBL_MAX, INT_MIN}};
    // Converting an out-of-range double straight to int is undefined in C++, so the clamp has to
    // come before the cast: 1e12 gives INT_MAX, while 2147483647.9 only loses its fraction.
    for (const Case& c : cases) {
        store.setDouble("t", c.stored);
        EXPECT_EQ(store.getInt("t", 99), c.asInt) << c.stored;
    }
    store.setInt("n", 7);
    EXPECT_EQ(store.getDouble("n"), 7.0);
    EXPECT_EQ(store.getString("n"), "7");
    EXPECT_TRUE(store.getBool("n"));
    store.setDouble("half", 0.5);
    EXPECT_EQ(store.getString("half"), "0.5");
    EXPECT_TRUE(store.getBool("half"));
    // Text that is a number from end to end converts; "3.5x" in the next test does not.
    store.setString("text", "-12");
    EXPECT_EQ(store.getInt("text"), -12);
    EXPECT_TRUE(Diagnostics::all().empty());
}

TEST_F(KeyValueStoreTest, WrongTypeRowReadsDefaultAndIsReported) {
    // The rows go in by SQL before the store opens, to plant values such as a blob and NULL. The
    // value column has no declared type, so SQLite keeps each value's own type. '3.5x' is there
    // because SQLite's own cast would accept its prefix and give 3.5.
    querySqlite(dbPath, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                        "INSERT INTO kv VALUES('word', 'abc'), ('blob', x'0102'),"
                        "('null', NULL), ('num', '3.5x')");
    KeyValueStore store(dbPath);
    for (const char* key : {"word", "blob", "null", "num"}) {
        EXPECT_TRUE(store.has(key)) << key;
        EXPECT_EQ(store.getInt(key, 5), 5) << key;
        EXPECT_EQ(store.getDouble(key, 1.5), 1.5) << key;
        EXPECT_TRUE(store.getBool(key, true)) << key;
        // The key is still present, so the report is what tells a bad value from an absent one.
        EXPECT_TRUE(Diagnostics::has("store", key)) << key;
    }
    // A blob isn't handed out as text, but 'abc', which is bad only as a number, reads normally as
    // a string.
    EXPECT_EQ(store.getString("blob", "d"), "d");
    EXPECT_EQ(store.getString("word", "d"), "abc");
    // A bad value read every frame is reported once.
    const size_t reports = Diagnostics::all().size();
    EXPECT_EQ(store.getInt("word", 5), 5);
    EXPECT_EQ(Diagnostics::all().size(), reports);
    // A counter over a broken value starts again from zero.
    EXPECT_EQ(store.addInt("word", 2, 0), 2);
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopen) {
    {
        // This scope closes the first store, so the reads below come from the file and not from
        // anything it held in memory.
        KeyValueStore store(dbPath);
        store.setInt("coins", 1234);
        store.setBool("music", true);
        store.setDouble("end", -0.125);
        store.setString("config", "1*2*3");
        store.setInt("gone", 1);
        store.remove("gone");
    }
    KeyValueStore store(dbPath);
    EXPECT_EQ(store.getInt("coins"), 1234);
    EXPECT_TRUE(store.getBool("music"));
    EXPECT_EQ(store.getDouble("end"), -0.125);
    EXPECT_EQ(store.getString("config"), "1*2*3");
    EXPECT_FALSE(store.has("gone"));
    // WAL mode is recorded in the database file, so another connection sees it too.
    EXPECT_EQ(querySqlite(dbPath, "PRAGMA journal_mode"), "wal");
}

TEST_F(KeyValueStoreTest, AddIntKeepsFloorAndRange) {
    KeyValueStore store(":memory:");
    struct Case {
        int start;
        int delta;
        int floor;
        int expected;
    };
    // The sum is held to the int range and then raised to the floor: 2 - 5 = -3 becomes 0, and 0 +
    // 3 = 3 becomes 10. INT_MAX + 1 must stay at INT_MAX and not wrap, and with INT_MIN as the
    // floor the lower end is held as well.
    const Case cases[] = {{5, -3, 0, 2},
                          {2, -5, 0, 0},
                          {-4, 1, 0, 0},
                          {INT_MAX, 1, 0, INT_MAX},
                          {INT_MIN, -1, INT_MIN, INT_MIN},
                          {0, 3, 10, 10}};
    for (const Case& c : cases) {
        store.setInt("k", c.start);
        EXPECT_EQ(store.addInt("k", c.delta, c.floor), c.expected) << c.start << " " << c.delta;
        EXPECT_EQ(store.getInt("k"), c.expected);
    }
    EXPECT_EQ(store.addInt("absent", 4, 0), 4);
    store.setDouble("dbl", 2.7);
    // The stored 2.7 is first read as the int 2, so adding 1 gives 3.
    EXPECT_EQ(store.addInt("dbl", 1, 0), 3);
}

TEST_F(KeyValueStoreTest, BatchCommitsAsOneAndNestedBatchJoins) {
    KeyValueStore store(dbPath);
    store.setInt("claim", 0);
    store.batch([&] {
        store.setInt("claim", 1);
        // The inner batch ends here but must not commit by itself; the checks below still find no
        // coins in the file.
        store.batch([&] { store.addInt("coins", 50, 0); });
        // Inside the batch its own writes read back, but nothing is in the file yet.
        EXPECT_EQ(store.getInt("coins"), 50);
        EXPECT_EQ(store.addInt("coins", 5, 0), 55);
        // The other connection can read while the batch is open, and it sees the value committed
        // before the batch began.
        EXPECT_EQ(querySqlite(dbPath, "SELECT value FROM kv WHERE key = 'claim'"), "0");
        EXPECT_EQ(querySqlite(dbPath, "SELECT count(*) FROM kv WHERE key = 'coins'"), "0");
    });
    // Key order puts claim before coins, so "155" is claim 1 followed by coins 55.
    EXPECT_EQ(querySqlite(dbPath, "SELECT value FROM kv ORDER BY key"), "155");
    EXPECT_EQ(store.getInt("coins"), 55);
}

TEST_F(KeyValueStoreTest, ThrowingBatchLeavesNothing) {
    {
        KeyValueStore store(dbPath);
        store.setInt("coins", 10);
        // The exception must reach the caller after the batch has been undone. An overwrite, a new
        // key and a removal are mixed so that each kind of change is rolled back.
        EXPECT_THROW(store.batch([&] {
            store.setInt("coins", 99);
            store.setString("new", "x");
            store.remove("coins");
            throw std::runtime_error("cut");
        }),
                     std::runtime_error);
        // The store that ran the batch must show the old values at once, not only after a reopen.
        EXPECT_EQ(store.getInt("coins"), 10);
        EXPECT_FALSE(store.has("new"));

        // An inner batch that throws drops only its own writes when the outer one goes on.
        store.batch([&] {
            store.setInt("outer", 1);
            // Catching inside the outer callback lets that callback return normally, so the outer
            // batch commits. The inner write of 2 is undone back to the outer batch's own 1, not
            // to the state before both batches.
            try {
                store.batch([&] {
                    store.setInt("outer", 2);
                    store.setInt("inner", 1);
                    throw std::runtime_error("inner");
                });
            } catch (const std::runtime_error&) {
            }
        });
        EXPECT_EQ(store.getInt("outer"), 1);
        EXPECT_FALSE(store.has("inner"));
    }
    KeyValueStore reopened(dbPath);
    EXPECT_EQ(reopened.getInt("coins"), 10);
    EXPECT_FALSE(reopened.has("new"));
    EXPECT_EQ(reopened.getInt("outer"), 1);
    EXPECT_FALSE(reopened.has("inner"));
}

TEST_F(KeyValueStoreTest, BrokenFileIsMovedAsideNeverLost) {
    struct Case {
        const char* what;
        std::string bytes;
        bool withLog;       // a log file lies beside it and must move with it
        bool earlierBroken; // a ".broken-1" already exists
        const char* expectedAside;
    };
    std::string junkPages(8192, '\x5a');
    const Case cases[] = {
        {"text file", std::string(4096, 'x'), true, false, ".broken-1"},
        {"database header over junk", std::string("SQLite format 3\0", 16) + junkPages, false,
         false, ".broken-1"},
        {"second failure", "not a database at all", true, true, ".broken-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder caseFolder;
        const std::string path = caseFolder.file("store.db");
        writeFile(path, c.bytes);
        if (c.withLog) {
            writeFile(path + "-wal", "stale log");
        }
        if (c.earlierBroken) {
            writeFile(path + ".broken-1", "older");
        }
        // Cleared for each case, so that the report checked below comes from this opening.
        Diagnostics::clear();
        {
            KeyValueStore store(path);
            EXPECT_FALSE(store.inMemory());
            EXPECT_TRUE(Diagnostics::has("store", path));
            // The replacement store must be a real file: this value is read again after the store
            // is closed.
            store.setInt("coins", 3);
        }
        // The file set aside must match the original byte for byte. Its log takes the new name
        // too, ending in ".broken-1-wal" or ".broken-2-wal", so that the pair stays together.
        EXPECT_EQ(readFile(path + c.expectedAside), c.bytes);
        if (c.withLog) {
            EXPECT_EQ(readFile(path + c.expectedAside + "-wal"), "stale log");
        }
        if (c.earlierBroken) {
            // An earlier broken file must not be overwritten; the next free number is used.
            EXPECT_EQ(readFile(path + ".broken-1"), "older");
        }
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.getInt("coins"), 3);
    }
}

// --- damaged stores ------------------------------------------------------------------------

constexpr std::size_t kPageSize = 4096;

// Padding to four digits makes text order equal number order and gives the keys used here one
// length, which rewriteBytes depends on.
std::string keyName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "key_%04d", i);
    return name;
}

std::string valueOf(int i) {
    // The filler makes each row over 150 bytes, so 400 rows spread over many pages. It contains no
    // key text, so searching a page for a key can't match inside a value.
    return std::string(150, 'v') + std::to_string(i);
}

// Writes keys 0..count-1 and closes the store, which leaves everything in the main file.
std::map<std::string, std::string> fillStore(const std::string& path, int count) {
    std::map<std::string, std::string> written;
    KeyValueStore store(path);
    for (int i = 0; i < count; ++i) {
        store.setString(keyName(i), valueOf(i));
        written[keyName(i)] = valueOf(i);
    }
    return written;
}

// Replaces every occurrence of from with to (same length) in the file's bytes.
void rewriteBytes(const std::string& path, const std::string& from, const std::string& to) {
    // The store must be closed, because the whole file is read and written back. Equal lengths
    // keep every offset in the file valid. The search resumes at the replaced spot, so from and to
    // must differ or the loop would never end.
    std::string bytes = readFile(path);
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
        bytes.replace(at, from.size(), to);
    }
    writeFile(path, bytes);
}

// What a damaged file should give when reopened.
struct Expected {
    std::string path;                          // the file to reopen
    std::map<std::string, std::string> values; // keys that must read back so
    std::vector<std::string> absent;           // keys that must be gone
    // When set, it is the number of rows the store must say it rescued, and a ".broken-1" file
    // must exist as well.
    int salvagedKept = -1;                     // -1: no salvage
    bool readOnly = false;
};

Expected oneBadPage(const std::string& folder) {
    Expected e;
    e.path = folder + "/store.db";
    e.values = fillStore(e.path, 400);
    std::string bytes = readFile(e.path);
    // A page near the end is a leaf of the table; the keys it holds are the ones lost.
    const std::size_t page = bytes.size() / kPageSize - 2;
    // Keys are stored as plain text, so a text search tells which rows live on this page.
    const std::string held = bytes.substr(page * kPageSize, kPageSize);
    // The loop header has no increment because erasing already gives the next element. The key is
    // copied to absent before the erase, which would invalidate the iterator.
    for (auto it = e.values.begin(); it != e.values.end();) {
        const bool onPage = held.find(it->first) != std::string::npos;
        if (onPage) {
            e.absent.push_back(it->first);
        }
        it = onPage ? e.values.erase(it) : std::next(it);
    }
    // Junk of exactly one page leaves the other pages where they were, so only this page's rows
    // are lost.
    bytes.replace(page * kPageSize, kPageSize, std::string(kPageSize, '\x5a'));
    writeFile(e.path, bytes);
    e.salvagedKept = static_cast<int>(e.values.size());
    return e;
}

Expected keyOrderBroken(const std::string& folder) {
    Expected e;
    e.path = folder + "/store.db";
    e.values = fillStore(e.path, 5);
    // key_0001 becomes key_0009, now between key_0000 and key_0002: every row still reads.
    rewriteBytes(e.path, keyName(1), keyName(9));
    // Only the key's bytes changed, so the value written for key 1 is now expected under key 9.
    // The stored order is 0, 9, 2, 3, 4: a lookup that relies on sorted keys can miss key 9, while
    // a scan of the rows meets it.
    e.values[keyName(9)] = e.values[keyName(1)];
    e.values.erase(keyName(1));
    e.absent = {keyName(1)};
    e.salvagedKept = 5;
    return e;
}

Expected keyStoredTwice(const std::string& folder) {
    Expected e;
    e.path = folder + "/store.db";
    e.values = fillStore(e.path, 5);
    // key_0001 becomes a second key_0002; the game writes key_0002 once more before it closes.
    rewriteBytes(e.path, keyName(1), keyName(2));
    // The update reaches one of the two rows named key_0002, so they now hold different values and
    // the later one has to survive.
    querySqlite(e.path, "INSERT INTO kv VALUES('key_0002', 'written after the damage') "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    e.values.erase(keyName(1));
    e.values[keyName(2)] = "written after the damage";
    e.absent = {keyName(1)};
    // Five rows hold four distinct keys: 0, 2, 3 and 4.
    e.salvagedKept = 4;
    return e;
}

Expected logLostAfterCheckpoint(const std::string& folder) {
    Expected e;
    e.path = folder + "/copy.db";
    KeyValueStore store(folder + "/store.db");
    for (int i = 0; i < 50; ++i) {
        store.setString(keyName(i), valueOf(i));
        e.values[keyName(i)] = valueOf(i);
    }
    store.checkpoint();
    // The checkpoint has to be finished before the next write. The first 50 keys are then in the
    // main file and key 50 is only in the log.
    store.waitForCheckpoints();
    store.setString(keyName(50), valueOf(50));
    e.absent = {keyName(50)};
    // A backup that copies the main file alone, while the game runs.
    fs::copy_file(folder + "/store.db", e.path);
    // The store closes only on return, after the copy was made, so the copy lacks key 50. It is
    // merely older, not damaged: no salvage and no report are expected.
    return e;
}

Expected readOnlyFolder(const std::string& folder) {
    Expected e;
    e.path = folder + "/store.db";
    e.values = fillStore(e.path, 20);
    chmod(e.path.c_str(), 0644);
    // Without write permission on the folder, no log or other side file can be created beside the
    // database. The store was closed before this, so its data is complete in the main file.
    chmod(folder.c_str(), 0555);
    e.readOnly = true;
    return e;
}

// Reopens the file and checks it against what was expected.
void checkReopened(const Expected& e) {
    Diagnostics::clear();
    {
        KeyValueStore store(e.path);
        EXPECT_FALSE(store.inMemory());
        EXPECT_EQ(store.readOnly(), e.readOnly);
        for (const auto& [key, value] : e.values) {
            // The default differs from every stored value, so a lost key shows up as "(none)" in
            // the failure.
            EXPECT_EQ(store.getString(key, "(none)"), value) << key;
        }
        for (const auto& key : e.absent) {
            EXPECT_FALSE(store.has(key)) << key;
        }
        if (e.salvagedKept >= 0) {
            EXPECT_EQ(store.salvaged().kept, e.salvagedKept);
            EXPECT_TRUE(fs::exists(e.path + ".broken-1"));
        }
        const bool reported = Diagnostics::has("store", e.path);
        // Checked in both directions: a salvage or a read-only opening must be reported, and a
        // file that merely lost its log must not be.
        EXPECT_EQ(reported, e.salvagedKept >= 0 || e.readOnly);
        if (e.readOnly) {
            const auto all = Diagnostics::all();
            ASSERT_FALSE(all.empty());
            EXPECT_NE(all.back().message.find("writes won't stick"), std::string::npos);
        }
        // Every key written now reads back after a reopen, also one that was stored twice.
        store.setString(keyName(2), "after");
    }
    KeyValueStore reopened(e.path);
    // In a read-only folder the write above must not have persisted, so the original value is
    // expected.
    EXPECT_EQ(reopened.getString(keyName(2)), e.readOnly ? e.values.at(keyName(2)) : "after");
}

// Runs the check in a child without the right to write the folder (root writes anywhere).
void checkWithoutWriteRights(const Expected& e) {
    // The check runs in a child because giving up root can't be undone, and the parent still needs
    // its rights to clean up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group goes first: after setuid the process no longer has the right to change it.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
                // A code of its own tells a failed change of user from a failed check, which exits
                // with 1.
                _exit(3);
            }
        }
        checkReopened(e);
        // Failures recorded in the child stay in its memory, so the exit code carries them to the
        // parent. _exit skips destructors and exit handlers, so the child neither deletes the
        // parent's folder nor runs the remaining tests.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(KeyValueStoreDamage, ReopenedWithEveryKeyThatStillReads) {
    struct Case {
        const char* what;
        Expected (*damage)(const std::string& folder);
    };
    const Case cases[] = {
        {"one bad page", oneBadPage},
        {"key order broken", keyOrderBroken},
        {"key stored twice", keyStoredTwice},
        {"log lost after a checkpoint", logLostAfterCheckpoint},
        {"read-only folder", readOnlyFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // The store gets a subfolder, so its permissions can be taken away while the temporary
        // folder above stays under the test's control.
        const std::string root = folder.file("data");
        fs::create_directory(root);
        const Expected e = c.damage(root);
        if (e.readOnly) {
            // mkdtemp creates the folder for its owner alone; other users need this to reach the
            // data folder inside it.
            chmod(folder.file("").c_str(), 0755);
            checkWithoutWriteRights(e);
            // Write permission must be back before TempFolder can delete what is inside.
            chmod(root.c_str(), 0755);
        } else {
            checkReopened(e);
        }
    }
}

TEST_F(KeyValueStoreTest, UnopenablePathFallsBackToMemory) {
    const std::string path = folder.file("no/such/folder/store.db");
    KeyValueStore store(path);
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(Diagnostics::has("store", path));
    store.setInt("coins", 8);
    EXPECT_EQ(store.getInt("coins"), 8);
    // The fallback must not create the missing parent folders.
    EXPECT_FALSE(fs::exists(folder.file("no")));
}

TEST_F(KeyValueStoreTest, KilledWriterLosesNoReturnedWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each process closes the pipe end it doesn't use. If the parent kept the write end open,
        // its last read loop would wait forever once the child is dead.
        close(fds[0]);
        KeyValueStore store(dbPath);
        for (int i = 0; i < 1'000'000; ++i) {
            store.setInt("k" + std::to_string(i), i);
            // Sent only after setInt has returned, so an index in the pipe stands for a finished
            // write.
            if (write(fds[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
        _exit(0);
    }
    close(fds[1]);
    // Each index the child reported belongs to a write that had returned.
    std::vector<int> returned;
    int index = 0;
    while (returned.size() < 3000 && read(fds[0], &index, sizeof index) == sizeof index) {
        returned.push_back(index);
    }
    // SIGKILL can't be caught, so the child's store gets no chance to close or flush. The child
    // can't have finished its million writes either, since a full pipe holds it back while the
    // parent isn't reading.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Indexes still in the pipe also belong to finished writes and have to be checked too.
    while (read(fds[0], &index, sizeof index) == sizeof index) {
        returned.push_back(index);
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(returned.size(), 3000u);

    EXPECT_EQ(querySqlite(dbPath, "PRAGMA integrity_check"), "ok");
    KeyValueStore store(dbPath);
    // Opening after a kill is ordinary recovery from the log and must not be reported as damage.
    EXPECT_TRUE(Diagnostics::all().empty());
    for (int i : returned) {
        ASSERT_EQ(store.getInt("k" + std::to_string(i), -1), i);
    }
}

TEST(KeyValueStoreThreads, AddIntLosesNothing) {
    TempFolder folder;
    const std::string path = folder.file("store.db");
    constexpr int kThreads = 8;
    constexpr int kAdds = 300;
    {
        KeyValueStore store(path);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kAdds; ++i) {
                    // Each add must read and write as one step; with a separate get and set, two
                    // threads could both read 5 and both store 6. The total here is 8 * 300 =
                    // 2400.
                    store.addInt("item_bought7", 1, 0);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(store.getInt("item_bought7"), kThreads * kAdds);
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getInt("item_bought7"), kThreads * kAdds);
}

TEST(KeyValueStoreThreads, CheckpointsBesideWritesLoseNothing) {
    TempFolder folder;
    const std::string path = folder.file("store.db");
    constexpr int kWrites = 3000;
    {
        KeyValueStore store(path);
        std::thread java([&] {
            // 300 adds run beside the main thread's 3000 writes, so checkpoints overlap with
            // writes from two threads.
            for (int i = 0; i < kWrites / 10; ++i) {
                store.addInt("item_bought1", 1, 0);
            }
        });
        for (int i = 0; i < kWrites; ++i) {
            store.setString("board", std::string(1400, static_cast<char>('a' + i % 26)));
            // Starts a checkpoint at 0, 72, 144 and so on up to 2952, which makes 42 while writes
            // continue.
            if (i % 72 == 0) {
                store.checkpoint();
            }
        }
        // Joined before the last checkpoint, so that it covers this thread's writes too; the copy
        // of the main file must not be made before that checkpoint has finished.
        java.join();
        store.checkpoint();
        store.waitForCheckpoints();
        // The main file alone holds every write made before the last checkpoint.
        fs::copy_file(path, folder.file("main-only.db"));
    }
    for (const char* file : {"store.db", "main-only.db"}) {
        SCOPED_TRACE(file);
        KeyValueStore reopened(folder.file(file));
        EXPECT_EQ(reopened.getInt("item_bought1"), kWrites / 10);
        // The last index is 2999, and 2999 % 26 = 9, so the board must be all 'j'.
        EXPECT_EQ(reopened.getString("board"),
                  std::string(1400, static_cast<char>('a' + (kWrites - 1) % 26)));
    }
}

TEST(KeyValueStoreInstance, OpensLazilyAndReopens) {
    TempFolder folder;
    // Drops any store left open earlier, so the next instance() call has to create one itself.
    KeyValueStore::closeInstance();
    KeyValueStore::instance().setInt("x", 1);
    EXPECT_TRUE(KeyValueStore::instance().inMemory());
    KeyValueStore::openInstance(folder.file("game.db"));
    EXPECT_EQ(KeyValueStore::instance().path(), folder.file("game.db"));
    // Values from the in-memory store are not carried over into the file.
    EXPECT_FALSE(KeyValueStore::instance().has("x"));
    KeyValueStore::instance().setInt("x", 2);
    // Opening the same path again must still find the 2 written just before.
    KeyValueStore::openInstance(folder.file("game.db"));
    EXPECT_EQ(KeyValueStore::instance().getInt("x"), 2);
    // Closed before the TempFolder goes out of scope, so no open store is left on a deleted file.
    KeyValueStore::closeInstance();
}

TEST(KeyValueStoreFolders, DefaultDataFolderFollowsEnvironment) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointers from getenv. Afterwards the pointers serve
    // only to tell unset from set.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    struct Case {
        const char* xdg; // null: unset
        const char* expected;
    };
    const Case cases[] = {{"/data/xdg", "/data/xdg/mahjong"},
                          {nullptr, "/home/p/.local/share/mahjong"},
                          {"relative", "/home/p/.local/share/mahjong"},
                          {"", "/home/p/.local/share/mahjong"}};
    setenv("HOME", "/home/p", 1);
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one is treated as unset, and the
    // folder under HOME is used.
    for (const Case& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(KeyValueStore::defaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
    // A variable that was unset is unset again rather than left empty, so other tests see the
    // environment as it was.
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");

    TempFolder folder;
    const std::string nested = folder.file("a/b/c");
    EXPECT_TRUE(KeyValueStore::ensureFolder(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    // A folder that already exists counts as success.
    EXPECT_TRUE(KeyValueStore::ensureFolder(nested));
}

} // namespace
