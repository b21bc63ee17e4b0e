#pragma once

#include "EngineFixture.h"

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

/// A fresh engine whose only search folder is a temporary one the test writes its files into.
class ResourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Diagnostics::clear();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "engine-resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::FileUtils::clearSearchPaths();
        engine::FileUtils::addSearchPath(dir.string());
    }
    void TearDown() override {
        engine::FileUtils::clearSearchPaths();
        engine::Diagnostics::clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineTest::TearDown();
    }
    /// Writes a file under the temporary folder (sub-folders are made).
    void write(const std::string& name, const std::string& text) const {
        const auto path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::FileUtils::writeString(path.string(), text));
    }
    /// The "malformed" entries recorded for a file.
    static std::vector<engine::Diagnostic> malformed(const std::string& file) {
        std::vector<engine::Diagnostic> found;
        for (const auto& d : engine::Diagnostics::all()) {
            if (d.category == "malformed" && d.subject == file) {
                found.push_back(d);
            }
        }
        return found;
    }

    std::filesystem::path dir;
};
