#pragma once
// Shared by the asset tests: where the sources and the built tree lie, and plain file reading.

#include <algorithm>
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

// The rows of every string-table fragment below folder (assets/strings/), in path order.
inline std::vector<SourceRow> readStringFragments(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> fragments;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tsv") {
            fragments.push_back(entry.path());
        }
    }
    std::sort(fragments.begin(), fragments.end());
    std::vector<SourceRow> rows;
    for (const auto& fragment : fragments) {
        std::vector<SourceRow> part = readSourceRows(fragment);
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

} // namespace assettest
