// journey_board_generator MAP OUT_DIR
// Writes the journey board layout and the building timelines from the board's text map.

#include "tools/JourneyBoard.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::string& text) {
    // An output stream creates no directories, so the whole parent path has to exist before the
    // file is opened.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: journey_board_generator MAP OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int> types;
    std::string error;
    // A failed open short-circuits past the parser and leaves error empty, which is why the
    // message below is chosen by the stream's state again.
    if (!in || !tools::parseJourneyMap(text.str(), types, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], in ? error.c_str() : "cannot be read");
        return 1;
    }
    const fs::path out = fs::path(argv[2]) / "lead" / "journey";
    bool ok = writeFile(out / "journey_board.csb", tools::journeyBoardLayout(types));
    for (int type = 3; type <= 9; ++type) {
        // The write stands to the left of && so that it runs even when ok is already false: one
        // failed file doesn't stop the remaining timelines, yet the failure still reaches the exit
        // code.
        ok = writeFile(out / ("journey_building_" + std::to_string(type) + ".csb"),
                       tools::journeyBuildingTimeline(type)) &&
             ok;
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
