// The desktop host: plays the engine's and the Java app's part around the game library.

#include "engine/Diagnostics.h"
#include "engine/Director.h"
#include "engine/Node.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    int autoplayLevels = -1;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--autoplay") == 0 && i + 1 < argc) {
            options.autoplayLevels = std::atoi(argv[++i]);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    auto& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    const int frames = options.autoplayLevels >= 0 ? 60 : 60;
    for (int i = 0; i < frames; ++i) {
        director.step(1.0f / 60.0f);
    }
    std::printf("mahjong: engine booted, %llu frames stepped\n",
                static_cast<unsigned long long>(director.getTotalFrames()));
    for (const auto& d : engine::Diagnostics::all()) {
        std::printf("diagnostic: %s %s %s\n", d.category.c_str(), d.subject.c_str(),
                    d.message.c_str());
    }
    return 0;
}
