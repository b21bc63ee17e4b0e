#pragma once

// What the jigsaw's popups share: the layout with its dimmed background, the title picture or
// text by language, and the shared closing with its closing step.

#include "foundation/PopupBase.h"

#include <functional>
#include <string>

namespace engine {
class Text;
}

class JigsawPopup : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

protected:
    /// The layout of entry with its dim layer (alpha dim) and frames 0..openEnd; its panel.
    engine::Node* openJigsawLayout(int entry, int openEnd, std::uint8_t dim = kDimOpacity);
    /// The title picture for language 0, else the title text showing row of the text table.
    void showTitle(engine::Node* panel, int row);
    /// Closes over frames start..end; step runs at the removal.
    void closeWithStep(int start, int end, std::function<void()> step);
    /// The panel's child named by entry, as a text.
    engine::Text* textAt(engine::Node* panel, int entry) const;
};

/// A row of "display_flower_sale.csv".
std::string jigsawText(int row);
