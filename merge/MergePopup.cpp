/*
 * Gives the merge popups their common opening, title and closing steps: the root from
 * openMergeLayout leads through contentOf to the node that setTitle works on.
 */
#include "merge/MergePopup.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kContentEntry = 437;
constexpr int kTitleEntry = 271;
constexpr int kTitlePictureEntry = 300;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
} // namespace

engine::Node* MergePopup::openMergeLayout(int layoutEntry, const char* sound, int openEnd) {
    // Played before the layout loads, so it sounds even when null is returned.
    playSound(sound);
    engine::Node* root = openLayout(getEncString(layoutEntry));
    if (!root) {
        return nullptr;
    }
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(0, openEnd);
    return root;
}

engine::Node* MergePopup::contentOf(engine::Node* root) {
    return childByEntry(childByEntry(root, kPanelEntry), kContentEntry);
}

void MergePopup::setTitle(engine::Node* content, int row) {
    auto* title = dynamic_cast<engine::Text*>(childByEntry(content, kTitleEntry));
    setTextById(title, row);
    // Language index 0 shows the title picture; every other index shows the text, so the two are
    // never visible together.
    const bool firstLanguage = getLanguageIndex() == 0;
    // A layout without a title picture simply skips this step.
    if (engine::Node* picture = childByEntry(content, kTitlePictureEntry)) {
        picture->setVisible(firstLanguage);
    }
    if (title) {
        title->setVisible(!firstLanguage);
    }
}

void MergePopup::closeWithTapSound() {
    playSound(kTapSound);
    closePopup(kCloseStart, kCloseEnd, false);
}
