// The built tree and the string table against their sources, and the packer's output format.

#include "AssetTestSupport.h"
#include "assets/StringTableData.h"
#include "tools/AssetCipher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// The width of a complete row. expectedRows() pads each source row to this many cells, and a row
// number absent from the source is compared with this many empty cells.
constexpr std::size_t kLanguages = 30;
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// The string is taken by value and deciphered in place, so the caller's bytes stay as they were
// read.
std::string decipherTable(std::string bytes) {
    tools::xorWithByte({reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()},
                       static_cast<unsigned char>(MAHJONG_TABLE_KEY));
    return bytes;
}

// Reads a deciphered table as the game does: the byte-order mark skipped, a tab ends a cell, a
// newline ends a cell and its row, a last cell without a newline is dropped.
std::vector<std::vector<std::string>> gameRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    // The first three bytes are skipped without being checked, so the caller has to confirm the
    // mark itself. A text shorter than three bytes yields no rows.
    for (std::size_t i = 3; i < text.size(); ++i) {
        // A newline passes through both conditions: it closes the cell here and the row below.
        // After the mark, "a\tb\nc" gives the single row {a, b}, because nothing ever pushes the
        // unfinished "c".
        if (text[i] == '\t' || text[i] == '\n') {
            row.push_back(cell);
            cell.clear();
        } else {
            cell += text[i];
        }
        if (text[i] == '\n') {
            rows.push_back(row);
            row.clear();
        }
    }
    return rows;
}

// What a source promises: every listed row in all languages, missing ones repeating the first.
std::map<int, std::vector<std::string>> expectedRows(const fs::path& source) {
    std::map<int, std::vector<std::string>> rows;
    // The loop keeps the returned vector alive, so its rows can be padded in place through a
    // non-const reference.
    for (SourceRow& r : readSourceRows(source)) {
        // A row {Two, Zwei} grows to 30 cells, with "Two" in cells 2 to 29. The call to front()
        // requires at least one cell, so each source line needs a tab after its number.
        r.cells.resize(kLanguages, r.cells.front());
        rows[r.index] = r.cells;
    }
    return rows;
}

// The ASSERT macros return from this function only, so after a fatal mismatch the calling test
// still goes on to its next table. `want` must hold at least one row, since the expected size is
// taken from its last key.
void expectTableMatches(const fs::path& built,
                        const std::map<int, std::vector<std::string>>& want) {
    std::string text = decipherTable(readBytes(built));
    // back() below needs a non-empty string, and gameRows() skips three bytes blindly, so a
    // shorter file ends the comparison here.
    ASSERT_GE(text.size(), 3u) << built;
    EXPECT_EQ(text.substr(0, 3), kByteOrderMark) << built;
    EXPECT_EQ(text.back(), '\n') << built << ": the last row would be dropped";
    std::vector<std::vector<std::string>> rows = gameRows(text);
    // The map is sorted, so its last key is the highest row number. A source listing only rows 1
    // and 3 must be built into four rows, numbered 0 to 3.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(want.rbegin()->first + 1)) << built;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto it = want.find(static_cast<int>(r));
        // A gap in the numbering must still be a full row of empty cells. A row with fewer cells
        // would compare unequal.
        std::vector<std::string> expected =
            it == want.end() ? std::vector<std::string>(kLanguages) : it->second;
        EXPECT_EQ(rows[r], expected) << built << " row " << r;
    }
}

TEST(TextTables, EveryBuiltTableDeciphersToItsSource) {
    int tables = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(sourceTree() / "text")) {
        if (e.path().extension() != ".tsv") {
            continue;
        }
        fs::path built = builtTree() / "approximate" / (e.path().stem().string() + ".csv");
        // readBytes() returns an empty string for a file it cannot open, so a missing table is
        // caught here, where the message is clearer.
        ASSERT_TRUE(fs::exists(built)) << built;
        expectTableMatches(built, expectedRows(e.path()));
        ++tables;
    }
    // Without this count the test would pass when the folder holds no .tsv file, having compared
    // nothing.
    EXPECT_GT(tables, 0);
}

TEST(TextTables, TheTablesTheGameReadsExist) {
    for (const char* name :
         {"display.csv", "display_sales.csv", "display_treasure_wheel.csv",
          "display_flower_sale.csv", "display_asia_journey.csv", "display_treasure_express.csv"}) {
        EXPECT_TRUE(fs::is_regular_file(builtTree() / "approximate" / name)) << name;
    }
    // The main table is read into 620 rows; rows beyond would be lost.
    std::string main = decipherTable(readBytes(builtTree() / "approximate" / "display.csv"));
    // The count includes the empty rows that fill gaps, so the limit applies to the highest row
    // number: 619 is the last one allowed.
    EXPECT_LE(gameRows(main).size(), 620u);
}

TEST(BuiltTree, HoldsTheSearchFolders) {
    EXPECT_TRUE(fs::is_directory(builtTree() / "reason_late"));
    EXPECT_TRUE(fs::is_directory(builtTree() / "specialization_clasdsroom"));
}

TEST(StringTable, DeciphersToTheMergedFragments) {
    // The two-dimensional array is contiguous and is copied as one flat run of bytes. Deciphering
    // works on this copy, so encStringTable can still be inspected in its stored form.
    std::vector<unsigned char> table(&encStringTable[0][0],
                                     &encStringTable[0][0] + sizeof encStringTable);
    std::vector<SourceRow> rows = readStringFragments(sourceTree() / "strings");
    ASSERT_FALSE(rows.empty());
    for (const SourceRow& r : rows) {
        const char* stored = reinterpret_cast<const char*>(encStringTable[r.index]);
        // A stored entry need not contain a NUL, so strnlen keeps the read within the entry. An
        // empty source text would be found at position 0 and fail this check, so each listed text
        // must have at least one character.
        EXPECT_EQ(std::string(stored, strnlen(stored, kStringTableEntryBytes)).find(r.cells[0]),
                  std::string::npos)
            << "entry " << r.index << " is stored in clear";
    }
    tools::cipherStringTable(table, MAHJONG_STRING_TABLE_KEY);

    // Entries that no fragment lists stay empty here, which means they must decipher to nothing
    // but NULs.
    std::vector<std::string> want(kStringTableEntries);
    for (const SourceRow& r : rows) {
        want[static_cast<std::size_t>(r.index)] = r.cells[0];
    }
    for (int e = 0; e < kStringTableEntries; ++e) {
        const unsigned char* entry = &table[static_cast<std::size_t>(e) * kStringTableEntryBytes];
        std::string expected = want[static_cast<std::size_t>(e)];
        // Padding to the full entry width brings the bytes after the text into the comparison, so
        // leftovers behind the terminator fail as well.
        expected.resize(kStringTableEntryBytes, '\0');
        // The explicit length keeps the NULs in the string. The fatal check stops at the first
        // wrong entry, as a wrong key would otherwise report nearly the whole table.
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(entry), kStringTableEntryBytes),
                  expected)
            << "entry " << e;
    }
}

// --- The packer on small fixtures -------------------------------------------------------------

class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the path, so each relies on TearDown() having emptied it.
        dir_ = fs::temp_directory_path() / ("asset_packer_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the packer on `source`; true when it succeeded.
    bool pack(const std::string& mode, const std::string& source, const std::string& key,
              const std::string& maxRows = "") {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the packer opens it. Binary mode keeps bytes such as a carriage return exactly as
        // the case gives them.
        std::ofstream(dir_ / "source.tsv", std::ios::binary) << source;
        const std::string sourcePath = quoted(dir_ / "source.tsv");
        // The argument order depends on the mode: "strings" takes output, key, source, while the
        // others take source, output, key and row limit. An empty maxRows leaves only a trailing
        // space, which the shell drops, so no limit is passed.
        return run(mode == "strings"
                       ? "strings " + quoted(out()) + " " + key + " " + sourcePath
                       : mode + " " + sourcePath + " " + quoted(out()) + " " + key + " " + maxRows);
    }
    // Writes each fragment under its name and runs the packer in mode on them all, in order.
    bool packFragments(const std::string& mode,
                       const std::vector<std::pair<std::string, std::string>>& fragments) {
        // Only "strings" gets a key after the output path. The fragments follow in the order of
        // the vector, which the merge test relies on.
        std::string arguments = mode + " " + quoted(out()) + (mode == "strings" ? " 77" : "");
        for (const auto& [name, text] : fragments) {
            std::ofstream(dir_ / name, std::ios::binary) << text;
            arguments += " " + quoted(dir_ / name);
        }
        return run(arguments);
    }
    fs::path out() const { return dir_ / "out"; }
    // What the last run wrote to its standard error.
    std::string errors() const { return readBytes(dir_ / "errors"); }

    // The double quotes keep a path with spaces together as one shell argument.
    static std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }
    bool run(const std::string& arguments) {
        // Several runs share one output path within a test. Removing the old file first means that
        // a file found afterwards was written by this run, which the checks after a refusal depend
        // on.
        fs::remove(out());
        const std::string command =
            quoted(MAHJONG_ASSET_PACKER) + " " + arguments + " 2>" + quoted(dir_ / "errors");
        // Zero means that the shell ran the packer and it exited with status 0. Any other result
        // counts as failure, and the redirected error text stays readable through errors() until
        // the next run.
        return std::system(command.c_str()) == 0;
    }

    fs::path dir_;
};

TEST_F(PackerTest, TableKeepsLineBreakMarksAndFillsLanguages) {
    // The source mixes a comment, a blank line, missing rows 0 and 2, a row with two languages and
    // a row with one.
    const std::string source = "# comment\n\n1\tTwo#lines\tZwei#Zeilen\n3\tCaf\xC3\xA9\n";
    // XOR with key 0 changes nothing, so the output can be read without deciphering.
    ASSERT_TRUE(pack("table", source, "0"));
    const std::string plain = readBytes(out());
    ASSERT_EQ(plain.substr(0, 3), kByteOrderMark);
    std::vector<std::vector<std::string>> rows = gameRows(plain);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], std::vector<std::string>(kLanguages));
    EXPECT_EQ(rows[1][0], "Two#lines");
    EXPECT_EQ(rows[1][1], "Zwei#Zeilen");
    // Cell 29 is the last of the 30. The source gives this row two languages, so the cell repeats
    // the first.
    EXPECT_EQ(rows[1][29], "Two#lines");
    EXPECT_EQ(rows[3], std::vector<std::string>(kLanguages, "Caf\xC3\xA9"));

    // The same source under the real key must decipher to the very bytes written with key 0.
    ASSERT_TRUE(pack("table", source, std::to_string(MAHJONG_TABLE_KEY)));
    EXPECT_EQ(decipherTable(readBytes(out())), plain);
}

TEST_F(PackerTest, RejectsBadSources) {
    struct Case {
        const char* name;
        const char* mode;
        std::string source;
        // Empty when the case passes no row limit.
        const char* maxRows;
    };
    // The row number followed by 31 cells, one more than a row may hold.
    std::string tooManyLanguages = "0";
    for (int i = 0; i < 31; ++i) {
        tooManyLanguages += "\tx";
    }
    // The cases sit on the edges of the rules: 64 letters leave no room for the NUL, and row 620
    // is the first outside a limit of 620 because numbering starts at 0. The lone \xC3 opens a
    // two-byte UTF-8 sequence that the newline cannot complete.
    const Case cases[] = {
        {"a text of 64 bytes leaves no NUL", "strings", "5\t" + std::string(64, 'a') + "\n", ""},
        {"an entry beyond the table", "strings", "3800\tx\n", ""},
        {"an entry given twice", "strings", "7\ta\n7\tb\n", ""},
        {"a tab inside a text", "strings", "7\ta\tb\n", ""},
        {"not a row number", "table", "x\ta\n", ""},
        {"more than 30 languages", "table", tooManyLanguages + "\n", ""},
        {"a row beyond the main table", "table", "620\ta\n", "620"},
        {"not UTF-8", "table", "0\t\xC3\n", ""},
        {"a carriage return", "table", "0\ta\r\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(pack(c.mode, c.source, "77", c.maxRows)) << c.name;
        EXPECT_FALSE(fs::exists(out())) << c.name;
    }
    // The longest text that fits still packs.
    EXPECT_TRUE(pack("strings", "5\t" + std::string(63, 'a') + "\n", "77"));
}

// Features add their resources side by side; a row number, frame name or file that two of them
// claim must stop the build, naming both, instead of one silently winning.
TEST_F(PackerTest, ClashesBetweenFragmentsFailNamingBoth) {
    // The adjacent raw literals join into one JSON text with one sheet holding one frame.
    const std::string sheet = R"({"sheets": [{"file": "a/sheet.png", "frames": [)"
                              R"({"name": "a/sheet/one.png", "size": [1, 2]}]}]})";
    struct Case {
        const char* name;
        const char* mode;
        std::string first;
        std::string second;
        // The part of the message before the first fragment's path. That path lies in the
        // temporary folder, so it is checked separately.
        const char* message;
    };
    const Case cases[] = {
        {"one row number", "strings", "# a\n3\tone\n", "3\ttwo\n",
         "second:1: entry 3 already given in "},
        {"one sheet file", "index", sheet, R"({"sheets": [{"file": "a/sheet.png"}]})",
         "second: sheet \"a/sheet.png\" already listed in "},
        {"one frame name", "index", sheet,
         R"({"sheets": [{"file": "b.png", "frames": [{"name": "a/sheet/one.png", "size": [1, 1]}]}]})",
         "second: frame \"a/sheet/one.png\" already listed in "},
        {"one sound file", "index", R"({"sounds": [{"file": "s.ogg", "seconds": 1}]})",
         R"({"sounds": [{"file": "s.ogg", "seconds": 2}]})",
         "second: sound \"s.ogg\" already listed in "},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(packFragments(c.mode, {{"first", c.first}, {"second", c.second}})) << c.name;
        EXPECT_FALSE(fs::exists(out())) << c.name;
        // The local variable hides the member function of the same name, even in its own
        // initializer, hence the explicit this->.
        const std::string errors = this->errors();
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        EXPECT_NE(errors.find((dir_ / "first").string()), std::string::npos) << c.name;
    }
}

TEST_F(PackerTest, IndexMergesFragmentsInOrder) {
    ASSERT_TRUE(packFragments(
        "index",
        {{"a", R"({"sheets": [{"file": "x.png", "frames": [)"
               R"({"name": "x/1.png", "size": [80, 60]}, {"name": "x/2.png", "size": [8, 6]}]}]})"},
         {"b", R"({"sounds": [{"file": "s.ogg", "seconds": 0.4}]})"},
         {"c", R"({"sheets": [{"file": "y.png", "frames": []}], "sounds": []})"}}));
    // The comparison is byte for byte, so it fixes the layout as well as the order: the sheet from
    // "a" precedes the one from "c", and an empty frame list stays on one line.
    EXPECT_EQ(readBytes(out()), "{\n"
                                "  \"sheets\": [\n"
                                "    {\"file\": \"x.png\", \"frames\": [\n"
                                "      {\"name\": \"x/1.png\", \"size\": [80, 60]},\n"
                                "      {\"name\": \"x/2.png\", \"size\": [8, 6]}\n"
                                "    ]},\n"
                                "    {\"file\": \"y.png\", \"frames\": []}\n"
                                "  ],\n"
                                "  \"sounds\": [\n"
                                "    {\"file\": \"s.ogg\", \"seconds\": 0.4}\n"
                                "  ]\n"
                                "}\n");
    // Each text breaks one expectation: the outer object, the type of "sheets", a sound's length,
    // a frame's size, and complete JSON. Each is packed alone, so no clash can cause the failure.
    for (const char* bad : {"[]", R"({"sheets": {}})", R"({"sounds": [{"file": "s.ogg"}]})",
                            R"({"sheets": [{"file": "x.png", "frames": [{"name": "f"}]}]})", "{"}) {
        EXPECT_FALSE(packFragments("index", {{"bad", bad}})) << bad;
    }
}

} // namespace
