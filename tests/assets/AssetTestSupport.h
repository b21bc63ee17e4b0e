#pragma once
// Shared by the asset tests: where the sources and the built tree lie, and plain file reading.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assettest {

inline std::filesystem::path builtTree() {
    return MAHJONG_BUILT_ASSETS;
}
inline std::filesystem::path sourceTree() {
    return MAHJONG_ASSET_SOURCES;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at `sep`, keeping empty pieces.
inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// The rows of a "index<TAB>text..." source: comment lines ("#") and blank lines skipped.
struct SourceRow {
    int index = 0;
    std::vector<std::string> cells;
};

inline std::vector<SourceRow> readSourceRows(const std::filesystem::path& path) {
    std::vector<SourceRow> rows;
    for (const std::string& line : split(readBytes(path), '\n')) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells = split(line, '\t');
        rows.push_back({std::stoi(cells[0]), {cells.begin() + 1, cells.end()}});
    }
    return rows;
}

} // namespace assettest
