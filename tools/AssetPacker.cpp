// asset_packer table SOURCE.tsv OUT.csv KEY [MAX_ROWS]
//   A text table: source lines "row<TAB>text[<TAB>text of language 1 ...]"; a row gives all
//   30 language columns, those it leaves out repeat its first text; unlisted rows are empty.
//   Written as a byte-order mark and one line per row, cells joined by tabs, each byte XORed
//   with the one-byte KEY (decimal or 0x..).
// asset_packer strings SOURCE.tsv OUT.cpp KEY
//   The string table: source lines "index<TAB>text" (texts of at most 63 bytes), written as the
//   C++ definition of the enciphered 3,800 x 64-byte array.
// In both sources blank lines and lines starting with "#" are skipped.

#include "assets/StringTableData.h"
#include "tools/AssetCipher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLanguages = 30;
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

struct Failure {
    std::string message;
};

struct SourceRow {
    long index = 0;
    std::vector<std::string> cells;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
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
        std::size_t extra = c < 0x80   ? 0
                            : c < 0xC2 ? 4
                            : c < 0xE0 ? 1
                            : c < 0xF0 ? 2
                            : c < 0xF5 ? 3
                                       : 4;
        if (extra > 3 || s.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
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
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < 0) {
        throw Failure{where + ": \"" + text + "\" is not a row number"};
    }
    return v;
}

// Rows in source order; duplicates and malformed lines are errors naming the line.
std::vector<SourceRow> readSource(const std::string& path) {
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
        if (cells.size() < 2) {
            throw Failure{where + ": expected \"row<TAB>text\""};
        }
        SourceRow row{parseIndex(cells[0], where), {cells.begin() + 1, cells.end()}};
        if (!seen.emplace(row.index, lineNumber).second) {
            throw Failure{where + ": row " + cells[0] + " already given on line " +
                          std::to_string(seen[row.index])};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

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
    if (!out) {
        throw Failure{path + ": cannot be written"};
    }
}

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
        if (maxRows > 0 && row.index >= maxRows) {
            throw Failure{source + ": row " + std::to_string(row.index) + " lies beyond the " +
                          std::to_string(maxRows) + " rows the table holds"};
        }
        row.cells.resize(kLanguages, row.cells.front());
        byIndex[row.index] = std::move(row.cells);
    }
    std::string text = kByteOrderMark;
    long rowCount = byIndex.empty() ? 0 : byIndex.rbegin()->first + 1;
    for (long r = 0; r < rowCount; ++r) {
        auto it = byIndex.find(r);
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
    std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
    tools::xorWithByte(bytes, key);
    writeFile(outPath, text);
}

void packStrings(const std::string& source, const std::string& outPath, const std::string& key) {
    if (key.empty()) {
        throw Failure{"the string-table key must not be empty"};
    }
    static unsigned char table[kStringTableEntries][kStringTableEntryBytes] = {};
    for (const SourceRow& row : readSource(source)) {
        const std::string where = source + ": entry " + std::to_string(row.index);
        if (row.index >= kStringTableEntries) {
            throw Failure{where + " lies beyond the 3800 entries"};
        }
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
    std::span<unsigned char> bytes(&table[0][0], sizeof table);
    tools::cipherStringTable(bytes, key);

    std::string out =
        "// Generated by asset_packer from assets/strings.tsv: the string table, "
        "enciphered.\n#include \"assets/StringTableData.h\"\n\n"
        "unsigned char encStringTable[kStringTableEntries][kStringTableEntryBytes] = {\n";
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

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 4 && args.size() <= 5 && args[0] == "table") {
            long maxRows = args.size() == 5 ? parseIndex(args[4], "MAX_ROWS") : 0;
            packTable(args[1], args[2], args[3], maxRows);
            return 0;
        }
        if (args.size() == 4 && args[0] == "strings") {
            packStrings(args[1], args[2], args[3]);
            return 0;
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "asset_packer: %s\n", f.message.c_str());
        return 1;
    }
    std::fprintf(stderr, "usage: asset_packer table SOURCE OUT KEY [MAX_ROWS]\n"
                         "       asset_packer strings SOURCE OUT.cpp KEY\n");
    return 2;
}
