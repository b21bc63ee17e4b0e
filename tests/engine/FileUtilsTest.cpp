/*
 * Builds a small resource tree on disk and checks how FileUtils turns names into paths, reads
 * files and notes the missing ones in Diagnostics. The resource root, the search paths and the
 * diagnostics are static state, so the fixture sets them before each test and resets the paths
 * afterwards. The PNG size test needs no files and works on bytes in memory.
 */
#include "engine/FileUtils.h"
#include "engine/Diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Diagnostics;
using engine::FileUtils;

// A resource tree: a file at the root, one name in both search folders, one in the second only.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so it needs a mutable string and the
        // path is read from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "files_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Expected paths are built by joining strings to root and compared exactly, so root must
        // already be in normal form.
        root = fs::path(pattern).lexically_normal().string();
        fs::create_directories(root + "/first/sub");
        fs::create_directories(root + "/second");
        FileUtils::writeString(root + "/top.txt", "top");
        FileUtils::writeString(root + "/first/both.txt", "first");
        FileUtils::writeString(root + "/second/both.txt", "second");
        FileUtils::writeString(root + "/second/only.txt", "only");
        FileUtils::writeString(root + "/first/sub/deep.txt", "deep");
        FileUtils::setResourceRoot(root);
        // Search paths are appended, so leftovers from elsewhere would come first and win.
        FileUtils::clearSearchPaths();
        FileUtils::addSearchPath("first");
        FileUtils::addSearchPath("second");
        Diagnostics::clear();
    }
    void TearDown() override {
        // Later tests must not search a folder that is about to be deleted.
        FileUtils::clearSearchPaths();
        FileUtils::setResourceRoot({});
        fs::remove_all(root);
    }
    std::string root;
};

TEST_F(FileUtilsTest, LookupTriesRootThenSearchPathsInOrder) {
    EXPECT_EQ(FileUtils::searchPaths(),
              (std::vector<std::string>{root + "/first", root + "/second"}));
    struct Case {
        std::string name;
        std::string expected; // empty: not found
    };
    const Case cases[] = {
        {"top.txt", root + "/top.txt"},
        {"both.txt", root + "/first/both.txt"}, // appended paths: the first added wins
        {"only.txt", root + "/second/only.txt"},
        {"sub/deep.txt", root + "/first/sub/deep.txt"},
        {"first/both.txt", root + "/first/both.txt"},
        {root + "/second/both.txt", root + "/second/both.txt"}, // absolute, as it is
        {root + "/second/none.txt", ""},
        {"none.txt", ""},
        {"first", ""}, // a folder is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::fullPathForFilename(c.name), c.expected) << c.name;
        // Existence and lookup must agree on every name, including the folder and the empty name.
        EXPECT_EQ(FileUtils::isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, ReadsBytesAndTextAndRecordsMissing) {
    EXPECT_EQ(FileUtils::getString("both.txt"), "first");
    const auto bytes = FileUtils::getData("only.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "only");
    EXPECT_TRUE(Diagnostics::missingResources().empty());

    EXPECT_FALSE(FileUtils::isFileExist("gone.png"));
    EXPECT_TRUE(Diagnostics::missingResources().empty()); // asking is not a miss
    EXPECT_TRUE(FileUtils::getData("gone.png").empty());
    EXPECT_TRUE(FileUtils::getString("gone.csb").empty());
    EXPECT_EQ(FileUtils::fullPathForFilename("gone.ogg"), "");
    // Each of the three reading or lookup calls adds its miss, in call order; the earlier
    // isFileExist adds none.
    EXPECT_EQ(Diagnostics::missingResources(),
              (std::vector<std::string>{"gone.png", "gone.csb", "gone.ogg"}));

    FileUtils::writeString(root + "/empty.txt", "");
    EXPECT_TRUE(FileUtils::getString("empty.txt").empty());
    EXPECT_FALSE(Diagnostics::has("missing", "empty.txt")); // empty is not missing
}

TEST_F(FileUtilsTest, ClearedSearchPathsLeaveOnlyTheRoot) {
    FileUtils::clearSearchPaths();
    EXPECT_TRUE(FileUtils::searchPaths().empty());
    EXPECT_TRUE(FileUtils::isFileExist("top.txt"));
    EXPECT_FALSE(FileUtils::isFileExist("only.txt"));
    FileUtils::addSearchPath(root + "/second"); // an absolute search path is kept as it is
    EXPECT_EQ(FileUtils::fullPathForFilename("only.txt"), root + "/second/only.txt");
}

TEST(FileUtilsPng, ReadsHeaderSize) {
    // The size is stored high byte first: 0x01 0x2c is 256 + 44 = 300.
    const std::vector<unsigned char> header = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1a, '\n',
                                               0,    0,   0,    13,   'I',  'H',  'D',  'R',
                                               0,    0,   0x01, 0x2c, 0,    0,    0,    0x40};
    struct Case {
        const char* what;
        std::vector<unsigned char> data;
        bool ok;
        int w;
        int h;
    };
    // Overwrites bytes in a copy and never grows it, so at plus the number of bytes must stay
    // within the header's 24.
    auto changed = [&](size_t at, std::vector<unsigned char> bytes) {
        auto copy = header;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<long>(at));
        return copy;
    };
    // Writing zeros at 18 clears the low half of the width, whose high half is already 0. Writing
    // 0x80 at 16 sets its top bit, which no longer fits a positive int.
    const Case cases[] = {
        {"header", header, true, 300, 64},
        {"cut short", std::vector<unsigned char>(header.begin(), header.end() - 1), false, 0, 0},
        {"bad signature", changed(1, {'X'}), false, 0, 0},
        {"not IHDR first", changed(12, {'X'}), false, 0, 0},
        {"zero width", changed(18, {0, 0}), false, 0, 0},
        {"width above int", changed(16, {0x80}), false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        EXPECT_EQ(FileUtils::pngSize(c.data, w, h), c.ok) << c.what;
        // On failure both outputs must still read 0.
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
}

} // namespace
