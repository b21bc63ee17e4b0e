// asset_packer table SOURCE.tsv OUT.csv KEY [MAX_ROWS]
//   A text table: source lines "row<TAB>text[<TAB>text of language 1 ...]"; a row gives all
//   30 language columns, those it leaves out repeat its first text; unlisted rows are empty.
//   Written as a byte-order mark and one line per row, cells joined by tabs, each byte XORed
//   with the one-byte KEY (decimal or 0x..).
// asset_packer strings OUT.cpp KEY FRAGMENT.tsv...
//   The string table, merged from one fragment per feature: lines "index<TAB>text" (texts of at
//   most 63 bytes), written as the C++ definition of the enciphered 3,800 x 64-byte array. An
//   index given twice, in one fragment or two, fails naming both places.
// In both text sources blank lines and lines starting with "#" are skipped.
// asset_packer index OUT.json FRAGMENT.json...
//   The pack index, merged from one fragment per feature ({"sheets": [...], "sounds": [...]}):
//   the sheets and then the sounds of each fragment in the order given. A sheet file, frame name
//   or sound file listed twice fails naming both fragments.

#include "assets/StringTableData.h"
#include "tools/AssetCipher.h"

#include <cjson/cJSON.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLanguages = 30;
// Put in front of the table text before the XOR, so it is enciphered along with the rest.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Thrown by the readers, checks and writers below and caught in main, which prints the message and
// exits with 1.
struct Failure {
    std::string message;
};

// readSource accepts a line only if it has a tab, so cells holds at least one text, though that
// text may be empty. packTable and packStrings rely on this when they call front().
struct SourceRow {
    long index = 0;
    std::vector<std::string> cells;
    // Where the row was given, "path:line", for the message of a clash.
    std::string where;
};

// Empty cells are kept: "a<TAB><TAB>b" gives three cells, and a line without a tab gives one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        // On the last cell tab is npos, so the count is far larger than what remains and substr
        // stops at the end of the line.
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes that must follow the lead byte. The value 4 marks a
        // byte that cannot start a character: 0x80 to 0xC1, and 0xF5 upwards.
        std::size_t extra = c < 0x80   ? 0
                            : c < 0xC2 ? 4
                            : c < 0xE0 ? 1
                            : c < 0xF0 ? 2
                            : c < 0xF5 ? 3
                                       : 4;
        // s.size() - i still counts the lead byte, so it must exceed extra. A two-byte character
        // cut after its lead has 1 <= 1 and fails here, before the loop could read past the text.
        if (extra > 3 || s.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            // A continuation byte has 10 as its top two bits.
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

long parseIndex(const std::string& text, const std::string& where) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older value would look
    // like an error.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "12a" stops at the a and fails. The empty text needs its own
    // test, since strtol returns 0 for it with end already at the terminator.
    if (text.empty() || *end != '\0' || errno != 0 || v < 0) {
        throw Failure{where + ": \"" + text + "\" is not a row number"};
    }
    return v;
}

// Rows in source order; duplicates and malformed lines are errors naming the line.
std::vector<SourceRow> readSource(const std::string& path) {
    // Binary mode leaves carriage returns in the text on platforms that translate line ends, so
    // the check below can see them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure{path + ": cannot be read"};
    }
    std::vector<SourceRow> rows;
    std::map<long, int> seen;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string where = path + ":" + std::to_string(lineNumber);
        // Skipped lines still count in lineNumber, and they bypass the checks below: a comment may
        // hold bytes that a row may not. A line with only a carriage return is not empty and is
        // refused.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.find('\r') != std::string::npos) {
            throw Failure{where + ": carriage return (the source must use LF line ends)"};
        }
        if (!isValidUtf8(line)) {
            throw Failure{where + ": not UTF-8"};
        }
        std::vector<std::string> cells = splitTabs(line);
        // "5<TAB>" passes with an empty text; only a line without a tab fails.
        if (cells.size() < 2) {
            throw Failure{where + ": expected \"row<TAB>text\""};
        }
        SourceRow row{parseIndex(cells[0], where), {cells.begin() + 1, cells.end()}, where};
        // emplace keeps the earlier entry when the index is already there, so the message can
        // still look up the first line's number.
        if (!seen.emplace(row.index, lineNumber).second) {
            throw Failure{where + ": row " + cells[0] + " already given on line " +
                          std::to_string(seen[row.index])};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Base 0 lets strtol choose the base from the prefix: "0x1F" is 31, and a leading zero means
// octal, so "010" is 8. An overflowing number comes back as the largest or smallest long and fails
// the range test.
unsigned char parseByteKey(const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || v < 0 || v > 255) {
        throw Failure{"the table key must be one byte (0..255), not \"" + text + "\""};
    }
    return static_cast<unsigned char>(v);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This one test covers the opening too: a file that did not open leaves the stream failed, and
    // the write then does nothing.
    if (!out) {
        throw Failure{path + ": cannot be written"};
    }
}

// Checks the key and every row, gathers the rows by index, builds the complete text in memory,
// enciphers it and writes it last, so a bad source leaves an existing output file untouched. A
// maxRows of 0 means no limit.
void packTable(const std::string& source, const std::string& outPath, const std::string& keyText,
               long maxRows) {
    unsigned char key = parseByteKey(keyText);
    std::vector<SourceRow> rows = readSource(source);
    std::map<long, std::vector<std::string>> byIndex;
    for (SourceRow& row : rows) {
        if (row.cells.size() > static_cast<std::size_t>(kLanguages)) {
            throw Failure{source + ": row " + std::to_string(row.index) +
                          " has more than 30 texts"};
        }
        // Indices start at 0, so with a limit of 100 the last accepted row is 99.
        if (maxRows > 0 && row.index >= maxRows) {
            throw Failure{source + ": row " + std::to_string(row.index) + " lies beyond the " +
                          std::to_string(maxRows) + " rows the table holds"};
        }
        // Fills the columns the source leaves out: a row with texts A and B becomes A, B and then
        // A 28 times. A cell that is given but empty stays empty.
        row.cells.resize(kLanguages, row.cells.front());
        byIndex[row.index] = std::move(row.cells);
    }
    std::string text = kByteOrderMark;
    // The map is sorted, so its last key is the highest index. Rows 0 and 2 alone give a count of
    // 3, and an empty source gives 0, which leaves just the byte-order mark.
    long rowCount = byIndex.empty() ? 0 : byIndex.rbegin()->first + 1;
    for (long r = 0; r < rowCount; ++r) {
        auto it = byIndex.find(r);
        // A row missing from the source still gets its 29 tabs, so the column count is the same on
        // every line.
        for (int c = 0; c < kLanguages; ++c) {
            if (c > 0) {
                text += '\t';
            }
            if (it != byIndex.end()) {
                text += it->second[static_cast<std::size_t>(c)];
            }
        }
        // Every row ends in a newline: the reader drops a last cell without one.
        text += '\n';
    }
    // The span points into text's own buffer, so text must not grow or be reassigned while the
    // span is in use.
    std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
    tools::xorWithByte(bytes, key);
    writeFile(outPath, text);
}

// The rows of every fragment; an index given in two places fails naming both.
std::vector<SourceRow> readFragments(const std::vector<std::string>& fragments) {
    std::vector<SourceRow> all;
    std::map<long, std::string> givenAt;
    for (const std::string& fragment : fragments) {
        for (SourceRow& row : readSource(fragment)) {
            // readSource has already refused repeats within one file; this catches them across
            // files. The row's place is copied into the map here, before the row is moved away. A
            // fragment passed twice fails at its first row.
            auto [at, fresh] = givenAt.emplace(row.index, row.where);
            if (!fresh) {
                throw Failure{row.where + ": entry " + std::to_string(row.index) +
                              " already given in " + at->second};
            }
            all.push_back(std::move(row));
        }
    }
    return all;
}

// Merges the fragments into a zeroed table, enciphers the table as a whole and prints it as C++
// source. The limits on index and length are checked before each copy, because the copy itself has
// no bounds check.
void packStrings(const std::vector<std::string>& fragments, const std::string& outPath,
                 const std::string& key) {
    // xorWithRepeatingKey does nothing for an empty key, so the table would be written out
    // unenciphered.
    if (key.empty()) {
        throw Failure{"the string-table key must not be empty"};
    }
    if (fragments.empty()) {
        throw Failure{"no string-table fragment given"};
    }
    // Static storage keeps the array off the stack and zeroes it. The zeros serve as the
    // terminator of each text and make unlisted entries empty.
    static unsigned char table[kStringTableEntries][kStringTableEntryBytes] = {};
    for (const SourceRow& row : readFragments(fragments)) {
        const std::string where = row.where + ": entry " + std::to_string(row.index);
        if (row.index >= kStringTableEntries) {
            throw Failure{where + " lies beyond the " + std::to_string(kStringTableEntries) +
                          " entries"};
        }
        // readSource splits at every tab, so a tab inside the text shows up as a second cell.
        if (row.cells.size() != 1) {
            throw Failure{where + ": a text may not hold a tab"};
        }
        const std::string& text = row.cells.front();
        // One byte stays for the terminating NUL.
        if (text.size() >= static_cast<std::size_t>(kStringTableEntryBytes)) {
            throw Failure{where + ": longer than 63 bytes"};
        }
        std::copy(text.begin(), text.end(), table[row.index]);
    }
    // table is a true array here and not a pointer, so sizeof gives the bytes of all entries
    // together.
    std::span<unsigned char> bytes(&table[0][0], sizeof table);
    // Must follow the last copy: from here on the table holds cipher bytes, padding and unlisted
    // entries included, and the loop below prints those.
    tools::cipherStringTable(bytes, key);

    std::string out =
        "// Generated by asset_packer from assets/strings/: the string table, "
        "enciphered.\n#include \"assets/StringTableData.h\"\n\n"
        "unsigned char encStringTable[kStringTableEntries][kStringTableEntryBytes] = {\n";
    // The longest piece is ",255", which takes five bytes with its terminator.
    char cell[8];
    for (int e = 0; e < kStringTableEntries; ++e) {
        out += "{";
        for (int b = 0; b < kStringTableEntryBytes; ++b) {
            std::snprintf(cell, sizeof cell, b == 0 ? "%u" : ",%u", table[e][b]);
            out += cell;
        }
        out += "},\n";
    }
    out += "};\n";
    writeFile(outPath, out);
}

// --- the pack index ---------------------------------------------------------------------------

struct Frame {
    std::string name;
    double width = 0;
    double height = 0;
};

struct Sheet {
    std::string file;
    std::vector<Frame> frames;
};

struct Sound {
    std::string file;
    double seconds = 0;
};

struct PackIndex {
    std::vector<Sheet> sheets;
    std::vector<Sound> sounds;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure{path + ": cannot be read"};
    }
    std::ostringstream text;
    // An empty file gives an empty string, which the JSON parser then refuses.
    text << in.rdbuf();
    return text.str();
}

// The characters refused here are those that would need escaping in JSON. sheetText and soundText
// put names between quotes as they are, so loosening this check would mean adding escaping there.
std::string textMember(const cJSON* object, const char* name, const std::string& where) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
    if (!cJSON_IsString(item) || item->valuestring[0] == '\0') {
        throw Failure{where + ": \"" + name + "\" must be a non-empty text"};
    }
    for (const char* c = item->valuestring; *c != '\0'; ++c) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and
        // count as control characters, which would refuse non-ASCII names.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == '"' || *c == '\\') {
            throw Failure{where + ": \"" + name +
                          "\" holds a control character, quote or backslash"};
        }
    }
    return item->valuestring;
}

double numberMember(const cJSON* object, const char* name, const std::string& where) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
    if (!cJSON_IsNumber(item)) {
        throw Failure{where + ": \"" + name + "\" must be a number"};
    }
    return item->valuedouble;
}

// A missing member is allowed and returned as null, which cJSON_ArrayForEach treats as an empty
// list; only a member of another type fails. The result belongs to the parsed tree and lives no
// longer than it.
const cJSON* arrayMember(const cJSON* object, const char* name, const std::string& where) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
    if (item != nullptr && !cJSON_IsArray(item)) {
        throw Failure{where + ": \"" + name + "\" must be an array"};
    }
    return item;
}

Frame readFrame(const cJSON* item, const std::string& where) {
    Frame frame{textMember(item, "name", where)};
    const cJSON* size = cJSON_GetObjectItemCaseSensitive(item, "size");
    // The length is tested first, so both items exist by the time their types are looked at.
    if (!cJSON_IsArray(size) || cJSON_GetArraySize(size) != 2 ||
        !cJSON_IsNumber(cJSON_GetArrayItem(size, 0)) ||
        !cJSON_IsNumber(cJSON_GetArrayItem(size, 1))) {
        throw Failure{where + ": \"size\" must be an array of 2 numbers"};
    }
    frame.width = cJSON_GetArrayItem(size, 0)->valuedouble;
    frame.height = cJSON_GetArrayItem(size, 1)->valuedouble;
    return frame;
}

PackIndex readIndexFragment(const std::string& path) {
    // The smart pointer frees the tree on every way out, including a Failure thrown halfway
    // through. The strings kept in PackIndex are copies and outlive it.
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_Parse(readText(path).c_str()),
                                                         cJSON_Delete);
    // Text that does not parse gives a null root, which also fails this test.
    if (!cJSON_IsObject(root.get())) {
        throw Failure{path + ": not a JSON object"};
    }
    PackIndex index;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, arrayMember(root.get(), "sheets", path)) {
        // Finished sheets are appended at the end of each pass, so the current size is the index
        // of the one being read: the first is sheets[0].
        const std::string where = path + ": sheets[" + std::to_string(index.sheets.size()) + "]";
        Sheet sheet{textMember(item, "file", where), {}};
        const cJSON* frame = nullptr;
        cJSON_ArrayForEach(frame, arrayMember(item, "frames", where)) {
            sheet.frames.push_back(
                readFrame(frame, where + ".frames[" + std::to_string(sheet.frames.size()) + "]"));
        }
        index.sheets.push_back(std::move(sheet));
    }
    cJSON_ArrayForEach(item, arrayMember(root.get(), "sounds", path)) {
        const std::string where = path + ": sounds[" + std::to_string(index.sounds.size()) + "]";
        index.sounds.push_back(
            {textMember(item, "file", where), numberMember(item, "seconds", where)});
    }
    return index;
}

// Names (sheet files, frame names, sound files) and the fragment that first gave each.
class NameRegister {
public:
    // Only the pointer is kept, so the text must outlive the register; packIndex passes literals.
    explicit NameRegister(const char* what) : what_(what) {}
    void add(const std::string& name, const std::string& fragment) {
        // A name repeated within one fragment fails too, and the message then names that fragment
        // twice.
        auto [at, fresh] = givenIn_.emplace(name, fragment);
        if (!fresh) {
            throw Failure{fragment + ": " + what_ + " \"" + name + "\" already listed in " +
                          at->second};
        }
    }

private:
    const char* what_;
    std::map<std::string, std::string> givenIn_;
};

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string sheetText(const Sheet& sheet) {
    std::string text = "    {\"file\": \"" + sheet.file + "\", \"frames\": [";
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        text += std::string(i == 0 ? "\n" : ",\n") + "      {\"name\": \"" + f.name +
                "\", \"size\": [" + number(f.width) + ", " + number(f.height) + "]}";
    }
    return text + (sheet.frames.empty() ? "]}" : "\n    ]}");
}

std::string soundText(const Sound& sound) {
    return "    {\"file\": \"" + sound.file + "\", \"seconds\": " + number(sound.seconds) + "}";
}

// One entry a line inside each list, the way the index was always written by hand.
std::string indexText(const PackIndex& index) {
    auto list = [](const auto& entries, auto entryText) {
        if (entries.empty()) {
            // The explicit std::string gives both returns the same type, which the lambda's
            // deduced return type requires.
            return std::string("[]");
        }
        std::string text = "[";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            text += (i == 0 ? "\n" : ",\n") + entryText(entries[i]);
        }
        return text + "\n  ]";
    };
    return "{\n  \"sheets\": " + list(index.sheets, sheetText) +
           ",\n  \"sounds\": " + list(index.sounds, soundText) + "\n}\n";
}

void packIndex(const std::vector<std::string>& fragments, const std::string& outPath) {
    PackIndex merged;
    // Separate registers let a sheet and a sound share a name. Frame names share one register
    // across all sheets, so two sheets cannot both have a frame of the same name.
    NameRegister sheetFiles("sheet"), frameNames("frame"), soundFiles("sound");
    for (const std::string& fragment : fragments) {
        PackIndex part = readIndexFragment(fragment);
        for (Sheet& sheet : part.sheets) {
            sheetFiles.add(sheet.file, fragment);
            for (const Frame& frame : sheet.frames) {
                frameNames.add(frame.name, fragment);
            }
            merged.sheets.push_back(std::move(sheet));
        }
        for (Sound& sound : part.sounds) {
            soundFiles.add(sound.file, fragment);
            merged.sounds.push_back(std::move(sound));
        }
    }
    // Reached only when every fragment was read and no name clashed, so a failed merge does not
    // touch the old index.
    writeFile(outPath, indexText(merged));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // A known command with the wrong number of arguments matches no branch and falls through
        // to the usage text and exit code 2.
        if (args.size() >= 4 && args.size() <= 5 && args[0] == "table") {
            long maxRows = args.size() == 5 ? parseIndex(args[4], "MAX_ROWS") : 0;
            packTable(args[1], args[2], args[3], maxRows);
            return 0;
        }
        if (args.size() >= 4 && args[0] == "strings") {
            // The output path and key come before the fragments, which are the open-ended rest of
            // the line.
            packStrings({args.begin() + 3, args.end()}, args[1], args[2]);
            return 0;
        }
        if (args.size() >= 3 && args[0] == "index") {
            packIndex({args.begin() + 2, args.end()}, args[1]);
            return 0;
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "asset_packer: %s\n", f.message.c_str());
        return 1;
    }
    std::fprintf(stderr, "usage: asset_packer table SOURCE OUT KEY [MAX_ROWS]\n"
                         "       asset_packer strings OUT.cpp KEY FRAGMENT...\n"
                         "       asset_packer index OUT.json FRAGMENT...\n");
    return 2;
}
