/*
 * Shows the builds as a scrollable row and passes the picked one to the build screen. Opening
 * places the list at the selected build and marks the current one, which may be a different build.
 * Scrolling then rescales the items by their distance from the list's position. A tap closes the
 * popup first, and a tap on an item also turns the build screen to that page.
 */
#include "merge/LayerMergeOverView.h"

#include "merge/LayerMergeBuild.h"
#include "merge/MergeBuildRules.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kLayoutEntry = 3057;
constexpr int kPanelEntry = 1;
constexpr int kTopEntry = 1710;
constexpr int kCloseHolderEntry = 1789;
constexpr int kCloseEntry = 213;
constexpr int kListHolderEntry = 3066;
constexpr int kListEntry = 184;
constexpr int kMarkerEntry = 219;
constexpr int kButtonEntry = 74;
constexpr int kMarkerRow = 433;
constexpr int kOpenEnd = 69;
constexpr int kCloseStart = 169;
constexpr int kCloseEnd = 236;
constexpr float kRemoveSeconds = 1.1167f;
constexpr float kTallTopShift = 80.0f;
constexpr float kTallCloseShift = 20.0f;
constexpr float kShownScale = 1.0f;
// Starting scale of the items that are not the selected one.
constexpr float kOtherScale = 0.8f;

} // namespace

std::shared_ptr<LayerMergeOverView> LayerMergeOverView::create() {
    auto popup = std::make_shared<LayerMergeOverView>();
    return popup->init() ? popup : nullptr;
}

bool LayerMergeOverView::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, kOpenEnd);
    if (!root) {
        return false;
    }
    engine::Node* panel = childByEntry(root, kPanelEntry);
    engine::Node* closeHolder = childByEntry(panel, kCloseHolderEntry);
    if (isTallScreen()) {
        moveNodeY(childByEntry(panel, kTopEntry), kTallTopShift);
        moveNodeY(closeHolder, kTallCloseShift);
    }
    bindButton(tagged(childByEntry(closeHolder, kCloseEntry), kCloseTag));
    list = dynamic_cast<engine::ScrollView*>(
        childByEntry(childByEntry(panel, kListHolderEntry), kListEntry));
    // The selected index is clamped because it sets both the scroll position and the enlarged
    // item.
    const int shown = std::clamp(LayerMergeBuild::selectIndex, 0, LayerMergeBuild::kBuildCount - 1);
    const int current = LayerMergeBuild::buildIndex();
    // A layout without the list still opens, with its close button already bound.
    if (!list) {
        return true;
    }
    list->setScrollBarEnabled(false);
    // Content moves left as the list advances, so page 2 stands at minus two page widths. The y
    // value is kept.
    list->setInnerContainerPosition({static_cast<float>(shown) * -kMergeOverviewPageWidth,
                                     list->getInnerContainerPosition().y});
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        engine::Node* item = list->getChildByName("Item_" + std::to_string(i));
        items[static_cast<std::size_t>(i)] = item;
        if (!item) {
            continue;
        }
        engine::Node* marker = childByEntry(item, kMarkerEntry);
        markers[static_cast<std::size_t>(i)] = marker;
        setTextById(textChild(marker), kMarkerRow);
        if (marker) {
            marker->setVisible(i == current);
        }
        // An item's button is found by a name ending in its index and carries that index as its
        // tag, which onButtonTouch uses as the page number.
        bindButton(tagged(item->getChildByName(getEncString(kButtonEntry) + std::to_string(i)), i));
        // Scales are set directly here because the scroll listener is added after the list has
        // been placed.
        item->setScale(i == shown ? kShownScale : kOtherScale);
    }
    list->addEventListener([this](engine::ScrollView*, engine::ScrollEventType) { onScroll(); });
    return true;
}

void LayerMergeOverView::onScroll() {
    if (!list) {
        return;
    }
    // Turns the scroll offset into a position in pages: an x of minus one and a half widths gives
    // 1.5, halfway between items 1 and 2. The fraction of a unit is dropped first, and the sign is
    // removed because x is negative while scrolling forward.
    const float d =
        std::fabs(std::trunc(list->getInnerContainerPosition().x)) / kMergeOverviewPageWidth;
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        if (engine::Node* item = items[static_cast<std::size_t>(k)]) {
            item->setScale(mergeOverviewItemScale(k, d));
        }
    }
}

void LayerMergeOverView::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    // When the close is refused nothing else happens, so such a tap neither plays a sound nor
    // changes the page.
    if (!closePopup(kCloseStart, kCloseEnd, false, kRemoveSeconds)) {
        return;
    }
    playSound(kTapSound);
    engine::Node* parent = getParent();
    // The build screen is looked up by name beside this popup, under the same parent. Without it
    // the popup just closes.
    auto* build = parent ? dynamic_cast<LayerMergeBuild*>(parent->getChildByName(
                               getEncString(LayerMergeBuild::kNodeNameEntry)))
                         : nullptr;
    // The close button's tag 6 fails this range test, which is all that separates closing from
    // picking a build. Item tags must stay inside the range and the close tag outside it.
    if (build && tag >= 0 && tag < LayerMergeBuild::kBuildCount) {
        build->showPage(tag, false);
    }
}
