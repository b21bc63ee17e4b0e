/*
 * Shows the options of one pick and stores the one that is tapped. LayerFlowerSale::openSelect
 * fills the statics, then create runs init, which reads them to select a panel, position it and
 * fill it with icons. An option tap goes through onButtonTouch to choose, which saves at once and,
 * after a short delay, has the sale popup redraw and closes the picker. Since choose reads index
 * and subIndex again, they must not change while a picker is open.
 */
#include "events/offers/flowersale/LayerFlowerSaleSelect.h"

#include "engine/Widgets.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

int LayerFlowerSaleSelect::index = 0;
int LayerFlowerSaleSelect::subIndex = 0;
engine::Vec2 LayerFlowerSaleSelect::pos{};

namespace {

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerFlowerSaleSelect::index = 0;
    LayerFlowerSaleSelect::subIndex = 0;
    LayerFlowerSaleSelect::pos = {};
});

constexpr int kLayoutEntry = 3789;
constexpr int kOptionNameEntry = 3790;
constexpr const char* kTable = "display_flower_sale.csv";
constexpr int kCaptionRow = 3;
constexpr int kOpenEnd = 25;
constexpr int kCloseStart = 75;
constexpr int kCloseEnd = 100;
constexpr float kCloseRemoveDelay = 0.41666666f;
constexpr float kChosenDelay = 0.33333334f;
constexpr float kIconScale = 0.47f;
constexpr int kIconOffset = 5;
constexpr const char* kPanelNames[] = {"panel_3", "panel_4"};

// Accepts a null panel, so getOptionPlace can be called even when init found no panel to show.
engine::Node* placeOf(engine::Node* panel, int option) {
    return panel ? panel->getChildByName(getEncString(kOptionNameEntry) + std::to_string(option))
                 : nullptr;
}

} // namespace

std::shared_ptr<LayerFlowerSaleSelect> LayerFlowerSaleSelect::create() {
    auto picker = std::make_shared<LayerFlowerSaleSelect>();
    picker->init();
    return picker;
}

void LayerFlowerSaleSelect::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    playFrames(0, kOpenEnd);
    engine::Node* background = tagged(root->getChildByName("bg"), kBackgroundTag);
    addDimLayer(background);
    // A tap beside the panel closes the picker, without the buttons' press look.
    bindWidgetTouch(background, self(), [this](engine::Widget*, engine::TouchEventType type) {
        onBackgroundTouch(type);
    });
    for (const char* name : kPanelNames) {
        engine::Node* panel = root->getChildByName(name);
        if (!panel) {
            continue;
        }
        for (int option = 0; option < kFlowerOptions; ++option) {
            engine::Node* place = placeOf(panel, option);
            if (!place) {
                continue;
            }
            if (engine::Node* marker = place->getChildByName("marker")) {
                marker->setVisible(false);
            }
            // The tag is the option number itself, which onButtonTouch hands to choose. Both
            // panels use the same tags, which works because only one of them is made visible.
            bindButton(tagged(place->getChildByName("btn"), option));
        }
        setTextFitted(panel->getChildByName<engine::Text>("caption"),
                      CsvTextTable::getString(kTable, kCaptionRow));
        panel->setVisible(false);
    }
    // Bundles 0 and 1 offer three options and take panel_3; bundle 2 offers four and takes
    // panel_4.
    shown_ = root->getChildByName(kPanelNames[index > 1 ? 1 : 0]);
    if (!shown_) {
        return;
    }
    shown_->setVisible(true);
    // pos is a world point, while a node's position is relative to its parent, hence the
    // conversion through root.
    shown_->setPosition(root->convertToNodeSpace(pos));
    for (int option = 0; option < kFlowerOptions; ++option) {
        engine::Node* place = placeOf(shown_, option);
        const Item item = LayerFlowerSale::getOption(index, subIndex, option);
        auto icon =
            place ? ItemManager::createItemIcon(item.kind, item.count, kIconOffset, true) : nullptr;
        if (!icon) {
            continue;
        }
        const engine::Size size = place->getContentSize();
        icon->setPosition({size.width / 2, size.height / 2});
        icon->setScale(kIconScale);
        // Clears whatever the place already holds under that name, so it ends up with one icon.
        place->removeChildByName("content");
        place->addChild(icon, 0, "content");
    }
}

engine::Node* LayerFlowerSaleSelect::getOptionPlace(int option) const {
    return placeOf(shown_, option);
}

void LayerFlowerSaleSelect::onBackgroundTouch(engine::TouchEventType type) {
    // After a choice the delayed step in choose closes the picker, so a tap beside the panel must
    // not close it as well. isClosing does the same for a second tap during the closing.
    if (type != engine::TouchEventType::Ended || chosen_ || isClosing()) {
        return;
    }
    playSound(kClickSound);
    closePopup(kCloseStart, kCloseEnd, false, kCloseRemoveDelay);
}

void LayerFlowerSaleSelect::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Once chosen_ is set, further taps are ignored; a second one during the delay would overwrite
    // the choice and schedule another close.
    if (type != engine::TouchEventType::Ended || !button || chosen_) {
        return;
    }
    const int option = button->getTag();
    if (option >= 0 && option < kFlowerOptions) {
        choose(option);
    }
}

// The choice is saved before the delay starts, so it is kept even if the picker goes away before
// the delayed step runs.
void LayerFlowerSaleSelect::choose(int option) {
    chosen_ = true;
    LayerFlowerSale::setSlotChoice(index, subIndex, option);
    if (engine::Node* place = getOptionPlace(option)) {
        if (engine::Node* marker = place->getChildByName("marker")) {
            marker->setVisible(true);
        }
    }
    playSound(kCloseSound);
    runAfterDelay(
        this,
        [this] {
            // The sale popup is looked up only now, by name beside the picker, and not held from
            // the start: it may have closed during the delay. In that case the picker just closes.
            if (engine::Node* parent = getParent()) {
                const std::string name = getEncString(LayerFlowerSale::kNameEntry);
                if (auto* sale = dynamic_cast<LayerFlowerSale*>(parent->getChildByName(name))) {
                    sale->refreshView();
                }
            }
            closePopup(kCloseStart, kCloseEnd, false, kCloseRemoveDelay);
        },
        kChosenDelay);
}
