#pragma once

// A booted engine for the benchmarks: the built assets, an empty running scene and a store in a
// temporary folder that goes with it.

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Node.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class BenchEngine {
public:
    explicit BenchEngine(const std::string& name) {
        folder_ = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
        ok_ = mkdtemp(folder_.data()) != nullptr;
        if (ok_) {
            engine::boot({MAHJONG_BUILT_ASSETS, folder_ + "/store.db"});
            engine::Director::getInstance().runWithScene(engine::Scene::create());
        }
    }
    ~BenchEngine() {
        if (ok_) {
            engine::shutdown();
            std::filesystem::remove_all(folder_);
        }
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;
    /// False when no temporary folder could be made; the engine is not booted then.
    bool ok() const { return ok_; }

private:
    std::string folder_;
    bool ok_ = false;
};
