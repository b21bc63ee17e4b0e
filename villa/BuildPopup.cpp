/*
 * Opens the popup form in a fixed order, sound first, and hands back the nested content node; a
 * layout that fails to open ends it before the dim layer and frames.
 */
#include "villa/BuildPopup.h"

#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kDimEntry = 181;
constexpr int kFrameEntry = 1;
constexpr int kFrameInnerEntry = 437;

} // namespace

engine::Node* BuildPopup::openFrame(int layoutEntry) {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(layoutEntry));
    if (!root) {
        return nullptr;
    }
    addDimLayer(childByEntry(root, kDimEntry));
    playFrames(0, 20);
    return childByEntry(childByEntry(root, kFrameEntry), kFrameInnerEntry);
}
