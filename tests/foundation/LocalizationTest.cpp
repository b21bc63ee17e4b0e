/*
 * Checks how enciphered text tables become strings in the chosen language, and how those strings
 * are fitted, given a font and broken into lines. Tables are read from the built resources or
 * written by the tests into a temporary folder under the same cipher. The current language is
 * stored state that nearly every lookup depends on, so tests set it before they ask for a text.
 * Bad input, such as a missing file, a damaged mark or an unknown row, is expected to give empty
 * strings rather than a failure.
 */
#include "foundation/Localization.h"

#include "support/GameHarness.h"

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"
#include "engine/Widgets.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

// A table has to start with these three bytes or it parses to no rows at all.
const std::string kBom = "\xEF\xBB\xBF";

// A harness with a resource folder of the test's own, where tables are written enciphered with
// the key the built tables use (read back from their first byte, the byte-order mark's).
class LocalizationTest : public ::testing::Test {
protected:
    // Adds the folder to the search path instead of replacing the root, so built tables and the
    // test's own tables can both be found.
    void SetUp() override { engine::FileUtils::addSearchPath(h.tempDir()); }

    // The cipher is XOR with a single byte, so one known plain byte reveals the key: a stored 0xEA
    // over the mark's 0xEF would mean the key 0x05.
    static unsigned char tableKey() {
        const std::vector<unsigned char> built =
            engine::FileUtils::getData("approximate/display.csv");
        // Key 0 leaves bytes unchanged under XOR; it stands for a built table that could not be
        // read.
        return built.empty() ? 0 : static_cast<unsigned char>(built[0] ^ 0xEF);
    }

    // Writes the bytes exactly as given and replaces an earlier file of that name, which the cache
    // and broken-table tests rely on.
    void writeRaw(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::path(h.tempDir()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Writes plain table text enciphered under "approximate/<name>".
    void writeTable(const std::string& name, std::string plain) {
        const unsigned char key = tableKey();
        for (char& c : plain) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
        }
        writeRaw("approximate/" + name, plain);
    }

    // The box travels in the widget's custom property as "width*height", for example "200*50".
    std::shared_ptr<engine::Text> textWithBox(const std::string& box, float fontSize) {
        auto text = engine::Text::create("", "", fontSize);
        text->setCustomProperty(box);
        return text;
    }

    GameHarness h;
};

TEST(ParseTextTableTest, CellsRowsMarksAndBrokenText) {
    using Rows = TextTableRows;
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
    };
    // A cell counts only once a tab or a newline has closed it, so "c\td" at the end of a text
    // keeps "c" and drops "d", and a last row with no closed cell vanishes. Invalid UTF-8 empties
    // its own cell and leaves the neighbours alone; 0xC0 0xAF is a two-byte form of a one-byte
    // character. The literal after the broken mark is split because a hex escape would otherwise
    // take in the following "a" as another digit.
    const Case cases[] = {
        {"tabs and newlines", kBom + "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
        {"a hash is a line break", kBom + "one#two\tx\n", {{"one\ntwo", "x"}}},
        {"empty cells", kBom + "\t\n\n", {{"", ""}, {""}}},
        {"an open last cell is dropped", kBom + "a\tb\nc\td", {{"a", "b"}, {"c"}}},
        {"a last row of one open cell", kBom + "a\nb", {{"a"}}},
        {"no byte-order mark", "a\tb\n", {}},
        {"a broken byte-order mark",
         "\xEF\xBB\xBE"
         "a\n",
         {}},
        {"shorter than the mark", "\xEF\xBB", {}},
        {"invalid UTF-8 empties its cell only",
         kBom + "ok\t\xFF\xFE\tfine\n",
         {{"ok", "", "fine"}}},
        {"an overlong form is invalid", kBom + "\xC0\xAF\n", {{""}}},
        {"a cut sequence is invalid", kBom + "\xE8\xA8\n", {{""}}},
        {"multibyte text", kBom + "\xE8\xA8\x80\xE8\xAA\x9E\n", {{"\xE8\xA8\x80\xE8\xAA\x9E"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTextTable(c.text), c.rows) << c.what;
    }
}

TEST_F(LocalizationTest, MainTableByLanguageWithBounds) {
    loadLocalization();
    EXPECT_EQ(getStringById(30), "Choose the language of the game");
    EXPECT_EQ(getStringById(619), "Text 619");
    EXPECT_EQ(getStringById(-1), "");
    // Rows run from 0 to kMainTableRows - 1, so this is the first index past the end.
    EXPECT_EQ(getStringById(kMainTableRows), "");

    setLanguageIndex(4);
    EXPECT_EQ(getLanguageIndex(), 4);
    EXPECT_EQ(getStringById(300), "\xE8\xA8\x80\xE8\xAA\x9E (4)");
    // A row the source gives once shows in every language.
    EXPECT_EQ(getStringById(3), "OK");

    // A broken stored language reads as language 0.
    for (int stored : {30, -1, INT_MAX}) {
        // Writes the stored value directly, as a damaged store would hold it. The value is checked
        // on reading, and 30 is the first index beyond the last language.
        setStoredInt("display_index", stored);
        EXPECT_EQ(getLanguageIndex(), 0) << stored;
        EXPECT_EQ(getStringById(300), "Language") << stored;
    }
}

TEST_F(LocalizationTest, LoadingAlsoDeciphersTheStringTable) {
    loadLocalization();
    // The string table needs no loading call of its own; it is ready once loadLocalization has
    // run.
    EXPECT_EQ(getEncString(2963), "lead/settings/languages.csb");
}

TEST_F(LocalizationTest, ABrokenOrMissingMainTableGivesEmptyTexts) {
    const std::vector<unsigned char> built = engine::FileUtils::getData("approximate/display.csv");
    ASSERT_GT(built.size(), 100u);
    const std::string good(built.begin(), built.end());
    std::string badMark = good;
    // Flipping one bit of the enciphered byte flips the same bit of the plain one, so the mark
    // begins with 0xEE in place of 0xEF.
    badMark[0] = static_cast<char>(badMark[0] ^ 0x01);

    struct Case {
        const char* what;
        bool write;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"cut inside the mark", true, good.substr(0, 2)},
        {"a bad byte-order mark", true, badMark},
    };
    for (const Case& c : cases) {
        loadLocalization(); // a good table first, so that emptying shows
        ASSERT_EQ(getStringById(30), "Choose the language of the game");
        // From here the built table must be out of reach, or the missing case would find it. The
        // folder is then removed so that no file of the previous case remains, and the root goes
        // back at the end of the loop for the next good load.
        engine::FileUtils::setResourceRoot(h.tempDir());
        std::filesystem::remove_all(std::filesystem::path(h.tempDir()) / "approximate");
        if (c.write) {
            writeRaw("approximate/display.csv", c.bytes);
        }
        loadLocalization();
        EXPECT_EQ(getStringById(30), "") << c.what;
        EXPECT_EQ(getStringById(0), "") << c.what;
        engine::FileUtils::setResourceRoot(GameHarness::assetRoot());
    }
}

TEST_F(LocalizationTest, ATruncatedMainTableKeepsTheRowsBeforeTheCut) {
    std::vector<unsigned char> built = engine::FileUtils::getData("approximate/display.csv");
    ASSERT_GT(built.size(), 200u);
    engine::FileUtils::setResourceRoot(h.tempDir());
    // Half the file: the early rows stand, the rest are empty; a cut row keeps no open cell.
    writeRaw("approximate/display.csv", std::string(built.begin(), built.begin() + 5000));
    loadLocalization();
    // Row 3 lies before the cut and row 619 after it: a shortened table is used as far as it goes,
    // unlike one with a damaged mark.
    EXPECT_EQ(getStringById(3), "OK");
    EXPECT_EQ(getStringById(619), "");
    engine::FileUtils::setResourceRoot(GameHarness::assetRoot());
}

TEST_F(LocalizationTest, FeatureTablesByLanguageWithOneFileCached) {
    EXPECT_EQ(CsvTextTable::getString("display_sales.csv", 0), "Sales text 0");
    EXPECT_EQ(CsvTextTable::getString("display_sales.csv", 100000), "");
    EXPECT_EQ(CsvTextTable::getString("display_sales.csv", -1), "");

    // Row 0 has texts for languages 0 and 1, row 1 for language 0 alone. A missing cell gives an
    // empty text and does not fall back to language 0.
    writeTable("cache_test.csv", kBom + "first\tzweite\nsecond\n");
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 0), "first");
    setLanguageIndex(1);
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 0), "zweite");
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 1), ""); // the row has no language 1
    setLanguageIndex(0);

    // The cached rows answer while the file and the row are known...
    writeTable("cache_test.csv", kBom + "changed\nsecond\nthird\n");
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 0), "first");
    // ...a row beyond them reads the file again...
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 2), "third");
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 0), "changed");
    // ...and so does another file in between.
    writeTable("cache_test.csv", kBom + "again\n");
    // One file is cached at a time, so this lookup pushes cache_test.csv out and the next one has
    // to read its new content.
    EXPECT_EQ(CsvTextTable::getString("display_sales.csv", 1), "Sales text 1");
    EXPECT_EQ(CsvTextTable::getString("cache_test.csv", 0), "again");
}

TEST_F(LocalizationTest, MissingAndBrokenFeatureTablesGiveEmptyTexts) {
    EXPECT_EQ(CsvTextTable::getString("no_such_table.csv", 0), "");
    EXPECT_TRUE(engine::Diagnostics::has("missing", "approximate/no_such_table.csv"));

    writeTable("bad_mark.csv", "\xEF\xBB\xBE"
                               "text\n");
    EXPECT_EQ(CsvTextTable::getString("bad_mark.csv", 0), "");
    EXPECT_TRUE(engine::Diagnostics::has("malformed", "bad_mark.csv"));

    // 0xC3 opens a two-byte character, but 0x28 cannot continue one. The first cell becomes empty
    // while "good" in the next cell survives, so the damage stays within one language.
    writeTable("bad_utf8.csv", kBom + "\xC3\x28\tgood\n");
    EXPECT_EQ(CsvTextTable::getString("bad_utf8.csv", 0), "");
    setLanguageIndex(1);
    EXPECT_EQ(CsvTextTable::getString("bad_utf8.csv", 0), "good");
}

TEST(LanguageListPositionTest, InverseOfThePickerOrder) {
    GameHarness h;
    // The position is the place in the picker's list, that is the entry tag minus 2. Language 21
    // has tag 13 and so position 11.
    const int positions[30] = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,  10, 24, 22, 12, 20,
                               27, 21, 13, 23, 26, 16, 11, 14, 25, 17, 18, 15, 19, 28, 29};
    for (int language = 0; language < 30; ++language) {
        setLanguageIndex(language);
        EXPECT_EQ(getLanguageListPosition(), positions[language]) << "language " << language;
    }
    // The loop ended on language 29 at position 29, so a 0 here shows that 77 is read as language
    // 0 and not ignored in favour of the last valid choice.
    setLanguageIndex(77);
    EXPECT_EQ(getLanguageListPosition(), 0);
}

// At font size 25 an ASCII character is 12.5 points wide and a line 30 high.
TEST_F(LocalizationTest, FittingScalesIntoTheBoxUpToTheCap) {
    // The scale is the smallest of box width by text width, box height by text height, and the
    // cap. In a 200 by 50 box, 32 characters are 400 wide and give 0.5, while 8 characters are 100
    // by 30 and would allow about 1.67, so the cap of 1.05 holds. Language 29 has the cap 1.3 and
    // treats the box as 1.3 times as high.
    struct Case {
        const char* what;
        const char* box;
        int chars;
        int language;
        float scale; ///< 0.7: left as it was
    };
    const Case cases[] = {
        {"wide text shrinks", "200*50", 32, 0, 0.5f},
        {"small text grows to the cap", "200*50", 8, 0, 1.05f},
        {"language 29 caps at 1.3", "200*50", 8, 29, 1.3f},
        {"height limits", "200*20", 8, 0, 20.0f / 30.0f},
        {"language 29 counts the height 1.3 times", "200*20", 8, 29, 1.3f * 20.0f / 30.0f},
        {"no property", "", 8, 0, 0.7f},
        {"property too short", "2*", 8, 0, 0.7f},
        {"one piece only", "200", 8, 0, 0.7f},
        {"zero box width", "0*50", 8, 0, 0.7f},
        {"negative box height", "200*-5", 8, 0, 0.7f},
        {"an empty text", "200*50", 0, 0, 0.7f},
    };
    for (const Case& c : cases) {
        setLanguageIndex(c.language);
        auto text = textWithBox(c.box, 25);
        // None of the fitted results is 0.7, so finding it afterwards proves that the text was
        // left alone.
        text->setScale(0.7f);
        setTextFitted(text.get(), std::string(static_cast<std::size_t>(c.chars), 'x'));
        EXPECT_FLOAT_EQ(text->getScaleX(), c.scale) << c.what;
        EXPECT_FLOAT_EQ(text->getScaleY(), c.scale) << c.what;
    }
}

TEST_F(LocalizationTest, FitToAGivenBoxHasNoHeightFactor) {
    struct Case {
        engine::Size box;
        int language;
        float scale;
    };
    // Language 29 keeps its higher cap here, but a height of 20 gives it 20/30 like any other
    // language; the factor 1.3 on the height belongs to boxes read from the custom property.
    const Case cases[] = {
        {{200, 20}, 0, 20.0f / 30.0f}, {{200, 20}, 29, 20.0f / 30.0f}, {{1000, 1000}, 0, 1.05f},
        {{1000, 1000}, 29, 1.3f},      {{0, 1000}, 0, 0.7f},
    };
    for (const Case& c : cases) {
        setLanguageIndex(c.language);
        auto text = engine::Text::create("xxxxxxxx", "", 25);
        text->setScale(0.7f);
        fitTextToBox(text.get(), c.box);
        EXPECT_FLOAT_EQ(text->getScale(), c.scale) << c.box.width << "x" << c.box.height;
    }
}

TEST_F(LocalizationTest, TextsByIdGetTheirRowFontAndLines) {
    loadLocalization();
    setLanguageIndex(4);
    // The box is far larger than the text, so the scale ends at the cap and does not depend on the
    // width of the text.
    auto text = textWithBox("1000*1000", 20);
    setTextById(text.get(), 30);
    EXPECT_EQ(text->getString(), getStringById(30));
    EXPECT_EQ(text->getFontName(), "feature/translate4.ttf");
    EXPECT_FLOAT_EQ(text->getScale(), 1.05f);

    setLanguageIndex(0);
    setTextByIdLines(text.get(), 31, 2);
    EXPECT_EQ(text->getString(), "Every text changes \nat once");
    EXPECT_EQ(text->getFontName(), "feature/translateall_west.ttf");

    setTextLines(text.get(), "one two three", 3);
    EXPECT_EQ(text->getString(), "one \ntwo \nthree");
    // Null widgets are skipped.
    setTextById(nullptr, 30);
    setTextFitted(nullptr, "x");
    fitTextToBox(nullptr, {1, 1});
    applyLanguageFont(nullptr);
}

TEST(LanguageFontTest, FontsByLanguageAndText) {
    const std::string west = "feature/translateall_west.ttf";
    const std::string kanji = "\xE8\xA8\x80";
    struct Case {
        int language;
        std::string text;
        std::string font;
    };
    // A text of printable ASCII takes the west font in any language, and so does an empty one. A
    // tab or a line break is outside that range, so "a\nb" in language 4 already needs the
    // language's own file. Languages 0, 1, 6 and 10 use the west font even for other characters.
    std::vector<Case> cases = {
        {4, "plain ascii ~", west},
        {29, "", west},
        {0, kanji, west},
        {1, kanji, west},
        {6, kanji, west},
        {10, kanji, west},
        {4, "a\nb", "feature/translate4.ttf"},
        {29, "tab\there", "feature/translate29.ttf"},
    };
    for (int language : {4, 5, 7, 8, 9, 11, 15, 16, 18, 28, 29}) {
        cases.push_back({language, kanji, "feature/translate" + std::to_string(language) + ".ttf"});
    }
    GameHarness h;
    for (const Case& c : cases) {
        EXPECT_EQ(languageFontFile(c.language, c.text), c.font)
            << "language " << c.language << " text " << c.text;
        // A font name is of use only if its file ships with the resources, so each expected file
        // is looked up too.
        EXPECT_TRUE(engine::FileUtils::isFileExist(c.font)) << c.font;
    }
}

TEST(BreakIntoLinesTest, WordsAndCharacters) {
    struct Case {
        std::string text;
        int lines;
        int language;
        std::string expected;
    };
    const std::string nihongo = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // three characters
    // Units per line are rounded up: five words in two lines make 3 and 2, and five characters do
    // the same. Lines that get nothing still add their break, so "one two" in three lines ends
    // with an empty line. Languages 4, 16 and 28 break by characters and return an empty text for
    // invalid UTF-8, even for a single line. Languages 0 and 29 break by words and pass such bytes
    // through. A line count below 1 returns the text unchanged.
    const Case cases[] = {
        {"one two three four five", 2, 0, "one two three \nfour five"},
        {"one two three four five", 1, 0, "one two three four five"},
        {"one two three four five", 5, 0, "one \ntwo \nthree \nfour \nfive"},
        {"a  b c", 2, 0, "a  b \nc"}, // a word keeps all its trailing spaces
        {"one two", 3, 0, "one \ntwo\n"},
        {"", 2, 0, "\n"},
        {"abcde", 2, 4, "abc\nde"},
        {nihongo, 2, 28, "\xE6\x97\xA5\xE6\x9C\xAC\n\xE8\xAA\x9E"},
        {nihongo, 2, 29, nihongo + "\n"}, // language 29 breaks by words
        {"ab\xFF", 2, 4, ""},             // invalid UTF-8 by characters
        {"ab\xE6\x97", 1, 16, ""},        // a cut character
        {"ab \xFF", 2, 0, "ab \n\xFF"},   // words do not look inside
        {"one two", 0, 0, "one two"},
        {"one two", -3, 4, "one two"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakIntoLines(c.text, c.lines, c.language), c.expected)
            << c.text << " in " << c.lines << " lines, language " << c.language;
    }
}

TEST(ThousandsTest, GroupsOfThree) {
    // The sign does not count as a digit, so -999 gets no comma. The magnitude of LLONG_MIN does
    // not fit a long long, so plain negation before grouping would overflow.
    const std::pair<long long, const char*> numbers[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [n, text] : numbers) {
        EXPECT_EQ(CsvTextTable::formatThousands(n), text) << n;
    }
    // The text form works on digits already written out and passes an empty text or a lone sign
    // through unchanged.
    const std::pair<const char*, const char*> digits[] = {
        {"", ""}, {"12", "12"}, {"123456", "123,456"}, {"-1000", "-1,000"}, {"-", "-"},
    };
    for (const auto& [in, out] : digits) {
        EXPECT_EQ(CsvTextTable::formatThousandsText(in), out) << in;
    }
}

} // namespace
