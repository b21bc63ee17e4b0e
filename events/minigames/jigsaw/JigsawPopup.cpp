/*
 * Gives the jigsaw popups their common opening, title and closing. A popup opens its layout first,
 * passes the returned panel to the title and text helpers, and ends through closeWithStep().
 */
#include "events/minigames/jigsaw/JigsawPopup.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kTitlePictureEntry = 3387;
constexpr int kTitleTextEntry = 3388;
} // namespace

std::string jigsawText(int row) {
    return CsvTextTable::getString("display_flower_sale.csv", row);
}

engine::Node* JigsawPopup::openJigsawLayout(int entry, int openEnd, std::uint8_t dim) {
    engine::Node* panel = openDimmedPanel(getEncString(entry), openEnd);
    // The panel opens with the default dimming; only another value needs the colour layers under
    // "bg" changed afterwards.
    if (dim != kDimOpacity && getRoot()) {
        if (engine::Node* bg = getRoot()->getChildByName("bg")) {
            for (const auto& child : bg->getChildren()) {
                if (dynamic_cast<engine::ColorLayer*>(child.get())) {
                    child->setOpacity(dim);
                }
            }
        }
    }
    return panel;
}

void JigsawPopup::showTitle(engine::Node* panel, int row) {
    engine::Node* picture = childByEntry(panel, kTitlePictureEntry);
    engine::Text* text = textAt(panel, kTitleTextEntry);
    setTextFitted(text, jigsawText(row));
    showTitleForLanguage(picture, text);
}

void JigsawPopup::closeWithStep(int start, int end, std::function<void()> step) {
    // A second tap during the closing frames stops here, so the step is not queued twice.
    if (isClosing()) {
        return;
    }
    if (step) {
        // Queued for kRemoveDelay, ahead of closePopup().
        runAfterDelay(this, std::move(step), kRemoveDelay);
    }
    closePopup(start, end);
}

engine::Text* JigsawPopup::textAt(engine::Node* panel, int entry) const {
    return dynamic_cast<engine::Text*>(childByEntry(panel, entry));
}
