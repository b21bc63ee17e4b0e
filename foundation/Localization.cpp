/*
 * Reads enciphered text tables, picks the cell in the stored language's column and shows it on a
 * widget with a matching font and scale. loadLocalization fills the main table once and
 * getStringById then answers from memory, while CsvTextTable reads a file on demand and keeps the
 * last one. The language is looked up in the store at each use, so a change shows in the next text
 * that is set, not in texts already on screen. The setText functions feed into setTextFitted,
 * which sets the string, then the font, then the scale, since each step depends on the one before.
 */
#include "foundation/Localization.h"

// [SECTION] UTF-8
// [SECTION] Table files
// [SECTION] Main table and language
// [SECTION] Per-feature tables and thousands
// [SECTION] Fonts and fitting
// [SECTION] Line breaking

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"
#include "engine/Widgets.h"
#include "foundation/PlatformServices.h"
#include "tools/AssetCipher.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#ifndef MAHJONG_TABLE_KEY
#error "the table key comes from the asset_keys target"
#endif

namespace {

constexpr const char* kMainTablePath = "approximate/display.csv";
constexpr const char* kTableFolder = "approximate/";
constexpr const char* kLanguageKey = "display_index";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Languages whose texts break by characters and that have a font of their own (plus 29, which
// breaks by words).
constexpr std::array<int, 10> kCharacterLanguages = {4, 5, 7, 8, 9, 11, 15, 16, 18, 28};
constexpr int kTallScriptLanguage = 29;
// Language 29's script is taller: its box height counts 1.3 times and it may grow more.
constexpr float kTallScriptHeightFactor = 1.3f;
constexpr float kTallScriptScaleCap = 1.3f;
// Limits growth only: a short text in a large box is enlarged by at most 5 percent, while a long
// one shrinks as far as its box asks.
constexpr float kScaleCap = 1.05f;
constexpr const char* kWestFont = "feature/translateall_west.ttf";

// The picker lists the languages in this order after language 0 (its entry tags 3..31).
constexpr std::array<int, 29> kPickerLanguages = {2,  1,  4,  3,  5,  6,  7,  8,  9,  10,
                                                  21, 13, 17, 22, 26, 20, 24, 25, 27, 14,
                                                  16, 12, 18, 11, 23, 19, 15, 28, 29};

// Indexed by row, then by language. Every cell is empty until loadLocalization has run, so an
// earlier lookup gives an empty text.
std::array<std::array<std::string, kLanguageCount>, kMainTableRows> mainTable;

// The rows of one file together with the name they were read under. All language columns are kept,
// so switching the language needs no new read.
struct TableCache {
    std::string file;
    TextTableRows rows;
};
TableCache featureCache;

// [SECTION] UTF-8 -----------------------------------------------------------------------------

// The length of the well-formed sequence starting at text[i], or 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte alone, the only one whose range depends on the lead
    // byte; later bytes take the full 0x80..0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length test has to come first: it keeps byte(i + 1) inside the text when a sequence is
    // cut off at the end. Two bytes left of a three-byte sequence give 0.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Ends for every input, as each round either advances by at least one byte or returns.
bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// The code points of text as separate strings; false when it is not valid UTF-8.
bool splitCodePoints(std::string_view text, std::vector<std::string>& units) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        // A unit is one code point, so a letter and a combining mark after it are two units. When
        // a later byte is invalid, the units found so far stay in the vector and the caller has to
        // discard them.
        units.emplace_back(text.substr(i, length));
        i += length;
    }
    return true;
}

// [SECTION] Table files -----------------------------------------------------------------------

std::string finishCell(std::string& cell) {
    // The check runs on the whole cell, so one bad byte empties all of it. The clear below is
    // needed in both cases: an invalid cell still holds its bytes, and a moved-from string has no
    // guaranteed content.
    std::string done = isValidUtf8(cell) ? std::move(cell) : std::string();
    cell.clear();
    return done;
}

bool validLanguage(int language) {
    return language >= 0 && language < kLanguageCount;
}

// Rows may differ in length, so the column is checked against its own row; a row that ends early
// gives empty texts for the languages it lacks.
std::string cellOf(const TextTableRows& rows, int row, int language) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || !validLanguage(language)) {
        return {};
    }
    const std::vector<std::string>& cells = rows[static_cast<std::size_t>(row)];
    const auto column = static_cast<std::size_t>(language);
    return column < cells.size() ? cells[column] : std::string();
}

} // namespace

// After the mark, "a", tab, "b#c", newline, "d", tab, "e" gives two rows: the first holds "a" and
// "b" over "c" on two lines, the second only "d", since nothing ended "e". A carriage return is an
// ordinary character here and stays in its cell.
TextTableRows parseTextTable(std::string_view text) {
    TextTableRows rows;
    if (text.substr(0, kByteOrderMark.size()) != kByteOrderMark) {
        return rows;
    }
    std::vector<std::string> row;
    std::string cell;
    for (char c : text.substr(kByteOrderMark.size())) {
        if (c == '\t') {
            row.push_back(finishCell(cell));
        } else if (c == '\n') {
            row.push_back(finishCell(cell));
            rows.push_back(std::move(row));
            row.clear();
        } else {
            cell.push_back(c == '#' ? '\n' : c);
        }
    }
    // Cells a tab ended on an unfinished last row still count; only the open cell is dropped.
    if (!row.empty()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

TextTableRows readTextTable(const std::string& path) {
    std::vector<unsigned char> bytes = engine::FileUtils::getData(path);
    if (bytes.empty()) {
        return {};
    }
    // Deciphers in place. The view made next points into these bytes, which is fine because
    // parseTextTable copies what it keeps before they are freed.
    tools::xorWithByte(bytes, static_cast<unsigned char>(MAHJONG_TABLE_KEY));
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // parseTextTable tests the mark too, but silently; testing it here is what gets a broken file
    // or a wrong key reported. A missing or empty file has already returned above without this
    // report.
    if (text.substr(0, kByteOrderMark.size()) != kByteOrderMark) {
        engine::Diagnostics::report("malformed", path, "no byte-order mark after deciphering");
        return {};
    }
    return parseTextTable(text);
}

// [SECTION] Main table and language -----------------------------------------------------------

void loadLocalization() {
    const TextTableRows rows = readTextTable(kMainTablePath);
    for (int r = 0; r < kMainTableRows; ++r) {
        for (int c = 0; c < kLanguageCount; ++c) {
            // Every cell is assigned, even when the file gave no rows, so loading again leaves no
            // old text behind. File rows past kMainTableRows are ignored.
            mainTable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                cellOf(rows, r, c);
        }
    }
    decipherStringTable();
}

int getLanguageIndex() {
    const int index = getStoredInt(kLanguageKey, 0);
    return validLanguage(index) ? index : 0;
}

// Stores the value unchecked; the range is applied on reading, so after storing 40
// getLanguageIndex gives 0.
void setLanguageIndex(int index) {
    setStoredInt(kLanguageKey, index);
}

int getLanguageListPosition() {
    const int language = getLanguageIndex();
    const auto found = std::find(kPickerLanguages.begin(), kPickerLanguages.end(), language);
    // Language 0 is the one language missing from the array, so not finding it means the first
    // position. The others are shifted by one: 21 has index 10 and so position 11.
    if (found == kPickerLanguages.end()) {
        return 0;
    }
    return static_cast<int>(found - kPickerLanguages.begin()) + 1;
}

// The inverse of getLanguageListPosition: position 11 gives language 21 again.
int getLanguageAtListPosition(int position) {
    if (position == 0) {
        return 0;
    }
    if (position < 1 || position > static_cast<int>(kPickerLanguages.size())) {
        return -1;
    }
    return kPickerLanguages[static_cast<std::size_t>(position - 1)];
}

std::string getStringById(int id) {
    if (id < 0 || id >= kMainTableRows) {
        return {};
    }
    // The column needs no check of its own, because getLanguageIndex gives only 0..29.
    return mainTable[static_cast<std::size_t>(id)][static_cast<std::size_t>(getLanguageIndex())];
}

// [SECTION] Per-feature tables and thousands --------------------------------------------------

std::string CsvTextTable::getString(const std::string& file, int row) {
    // A row outside the cached rows counts as not cached, so asking for one reads the file again
    // each time, as does any row of a table that gave none.
    const bool cached = file == featureCache.file && row >= 0 &&
                        static_cast<std::size_t>(row) < featureCache.rows.size();
    if (!cached) {
        featureCache.file = file;
        featureCache.rows = readTextTable(kTableFolder + file);
    }
    return cellOf(featureCache.rows, row, getLanguageIndex());
}

std::string CsvTextTable::formatThousands(long long n) {
    // The magnitude as unsigned, so that the most negative value has one too.
    const unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(magnitude);
    return formatThousandsText(n < 0 ? "-" + digits : digits);
}

// A comma goes in wherever the digits still to come are a multiple of three: "1234567" gets one
// with 6 left and one with 3 left, giving "1,234,567". The i > 0 test stops "123456" from starting
// with a comma.
std::string CsvTextTable::formatThousandsText(const std::string& digits) {
    const std::size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, sign);
    const std::size_t count = digits.size() - sign;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[sign + i]);
    }
    return out;
}

// [SECTION] Fonts and fitting -----------------------------------------------------------------

namespace {

// True for an empty text. False for one with a line break, so ASCII text split over lines counts
// as non-ASCII when the font is chosen.
bool isPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b <= 0x7E;
    });
}

bool isCharacterLanguage(int language) {
    return std::find(kCharacterLanguages.begin(), kCharacterLanguages.end(), language) !=
           kCharacterLanguages.end();
}

// The "W*H" box of the widget's custom property; false without one.
bool layoutBox(const engine::Text* text, engine::Size& box) {
    const std::string& property = text->getCustomProperty();
    // The shortest usable property, such as "1*1", has three characters.
    if (property.size() < 3) {
        return false;
    }
    const std::vector<std::string> pieces = splitString(property, "*");
    if (pieces.size() < 2) {
        return false;
    }
    // atoi reads the leading whole number, so "200*50" gives 200 by 50 and "99.5" counts as 99. A
    // piece without a number gives 0, and scaleIntoBox then leaves the scale alone.
    box = {static_cast<float>(std::atoi(pieces[0].c_str())),
           static_cast<float>(std::atoi(pieces[1].c_str()))};
    return true;
}

// Scales the text into box; heightFactor stretches the box's height. An empty text or box has
// no scale to fit, so the scale stays.
void scaleIntoBox(engine::Text* text, engine::Size box, float heightFactor) {
    const engine::Size natural = text->getContentSize();
    if (natural.width <= 0 || natural.height <= 0 || box.width <= 0 || box.height <= 0) {
        return;
    }
    const bool tallScript = getLanguageIndex() == kTallScriptLanguage;
    const float sx = box.width / natural.width;
    const float sy = box.height / natural.height * heightFactor;
    const float cap = tallScript ? kTallScriptScaleCap : kScaleCap;
    // One factor for both axes keeps the letters' proportions. A text of 400 by 50 in a box of 200
    // by 60 has ratios 0.5 and 1.2 and is scaled by 0.5; one of 100 by 20 would fit at 2 but stops
    // at the cap.
    text->setScale(std::min({sx, sy, cap}));
}

} // namespace

// The ASCII test comes first, so a number such as "100" has the same font in every language. Other
// text in language 4 takes "feature/translate4.ttf"; languages without a font of their own fall
// back to the shared one.
std::string languageFontFile(int language, std::string_view text) {
    if (isPrintableAscii(text)) {
        return kWestFont;
    }
    if (isCharacterLanguage(language) || language == kTallScriptLanguage) {
        return "feature/translate" + std::to_string(language) + ".ttf";
    }
    return kWestFont;
}

void applyLanguageFont(engine::Text* text) {
    if (text) {
        // The font depends on the widget's present string, so this has to run after setString.
        text->setFontName(languageFontFile(getLanguageIndex(), text->getString()));
    }
}

void setTextFitted(engine::Text* text, const std::string& string) {
    if (!text) {
        return;
    }
    text->setString(string);
    applyLanguageFont(text);
    engine::Size box;
    // Without a usable box the widget keeps whatever scale it had.
    if (layoutBox(text, box)) {
        const bool tallScript = getLanguageIndex() == kTallScriptLanguage;
        scaleIntoBox(text, box, tallScript ? kTallScriptHeightFactor : 1.0f);
    }
}

void setTextById(engine::Text* text, int id) {
    setTextFitted(text, getStringById(id));
}

void setTextLines(engine::Text* text, const std::string& string, int lines) {
    // The breaks go in before fitting, so the size that is measured is that of the text in its
    // lines.
    setTextFitted(text, breakIntoLines(string, lines));
}

void setTextByIdLines(engine::Text* text, int id, int lines) {
    setTextLines(text, getStringById(id), lines);
}

// Takes the box from the caller instead of the widget's property, and without the extra height for
// language 29; that language's higher scale cap still applies.
void fitTextToBox(engine::Text* text, engine::Size box) {
    if (!text) {
        return;
    }
    applyLanguageFont(text);
    scaleIntoBox(text, box, 1.0f);
}

// [SECTION] Line breaking ---------------------------------------------------------------------

namespace {

// Words with the spaces that follow them (leading spaces form a unit of their own).
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the last space of a run ends a word: " ab  cd" splits into " ", "ab  " and "cd".
        // Joined again, the units give the text unchanged.
        const bool endsWord = text[i] == ' ' && (i + 1 == text.size() || text[i + 1] != ' ');
        if (endsWord) {
            words.emplace_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        words.emplace_back(text.substr(start));
    }
    return words;
}

} // namespace

std::string breakIntoLines(const std::string& text, int lines, int language) {
    if (lines < 1) {
        return text;
    }
    std::vector<std::string> units;
    if (isCharacterLanguage(language)) {
        if (!splitCodePoints(text, units)) {
            return {};
        }
    } else {
        units = splitWords(text);
    }
    // The first lines take the remainder: 7 units on 3 lines give 3, 2 and 2. Units are counted,
    // not measured, so the lines can differ in width. With fewer units than lines the last lines
    // are empty but their breaks are still written. The takes add up to units.size(), so next
    // stays in range.
    const std::size_t n = static_cast<std::size_t>(lines);
    const std::size_t perLine = units.size() / n;
    const std::size_t longer = units.size() % n;
    std::string out;
    std::size_t next = 0;
    for (std::size_t line = 0; line < n; ++line) {
        if (line > 0) {
            out.push_back('\n');
        }
        const std::size_t take = perLine + (line < longer ? 1 : 0);
        for (std::size_t k = 0; k < take; ++k) {
            out += units[next++];
        }
    }
    return out;
}

std::string breakIntoLines(const std::string& text, int lines) {
    return breakIntoLines(text, lines, getLanguageIndex());
}
