#pragma once

// Interface texts: the enciphered text tables (the main table loaded at launch, the per-feature
// tables read on demand), the language column in use, fitting texts into their layout boxes,
// fonts by language, line breaking and thousands separators.

#include "engine/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

inline constexpr int kMainTableRows = 620;
inline constexpr int kLanguageCount = 30;

/// Rows of cells, as a text table file holds them.
using TextTableRows = std::vector<std::vector<std::string>>;

/// Cells of a deciphered table: the three-byte byte-order mark first, then cells ended by a tab
/// or a newline (which also ends the row); "#" becomes a line break and a last cell no newline
/// ends is dropped. A text without the mark gives no rows; a cell that is not valid UTF-8 is
/// empty.
TextTableRows parseTextTable(std::string_view text);
/// The rows of an enciphered table file; none when the file is missing or broken.
TextTableRows readTextTable(const std::string& path);

/// Fills the main table from "approximate/display.csv", then deciphers the string table.
void loadLocalization();

/// The stored language, 0..29 (a stored value outside that range reads as 0).
int getLanguageIndex();
void setLanguageIndex(int index);
/// The position of the current language in the language picker's list.
int getLanguageListPosition();
/// The language at a position of the picker's list (0..29); -1 outside it.
int getLanguageAtListPosition(int position);

/// Main table row id in the current language; empty outside the table.
std::string getStringById(int id);

class CsvTextTable {
public:
    /// Row row of "approximate/<file>" in the current language; empty when it has none. The
    /// last file read stays cached.
    static std::string getString(const std::string& file, int row);
    /// n in decimal with "," between groups of three digits.
    static std::string formatThousands(long long n);
    /// The same for a text of digits (a leading "-" stays in front).
    static std::string formatThousandsText(const std::string& digits);
};

/// Sets the text, the language's font and the scale that fits the widget's "W*H" box.
void setTextById(engine::Text* text, int id);
void setTextFitted(engine::Text* text, const std::string& string);
/// breakIntoLines first, then setTextFitted.
void setTextByIdLines(engine::Text* text, int id, int lines);
void setTextLines(engine::Text* text, const std::string& string, int lines);
/// Applies the language's font and scales the text into box.
void fitTextToBox(engine::Text* text, engine::Size box);
void applyLanguageFont(engine::Text* text);
/// The font file for a text in a language.
std::string languageFontFile(int language, std::string_view text);

/// The text in lines lines of even length: by characters for the languages that write without
/// spaces, else by words (each with its trailing spaces). Invalid UTF-8 in character mode gives
/// an empty text; fewer than one line gives the text as it is.
std::string breakIntoLines(const std::string& text, int lines);
/// breakIntoLines in a given language.
std::string breakIntoLines(const std::string& text, int lines, int language);
