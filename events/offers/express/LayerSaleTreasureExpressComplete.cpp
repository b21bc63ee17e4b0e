/*
 * Pays out a bought train and shows what it carried. init takes the list of loads from
 * LayerTreasureExpress::creditTrainLoad and draws one icon for each, so the popup shows what was
 * really credited and not a second reading of the config. Closing it hands over to the express
 * screen's runNewTrain, if that screen is there.
 */
#include "events/offers/express/LayerSaleTreasureExpressComplete.h"

#include "engine/Actions.h"
#include "engine/Widgets.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <vector>

namespace {

constexpr int kLayoutEntry = 3532;
constexpr const char* kTable = "display_treasure_express.csv";
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kButtonRow = 3;
constexpr int kTitleRow = 13;
constexpr int kCaptionRow = 10;
constexpr float kIconX = 113.0f;
constexpr float kIconStep = 108.0f;
constexpr float kIconY = 238.0f;
constexpr float kIconScale = 0.6f;

} // namespace

std::shared_ptr<LayerSaleTreasureExpressComplete> LayerSaleTreasureExpressComplete::create() {
    // Creating the popup credits the items, so it must be created once for a purchase and never
    // just to show it.
    auto popup = std::make_shared<LayerSaleTreasureExpressComplete>();
    popup->init();
    return popup;
}

void LayerSaleTreasureExpressComplete::init() {
    playSound(kOpenSound);
    // Paid first: a popup whose layout is missing still delivers what was bought.
    const std::vector<LayerTreasureExpress::WagonLoad> loads =
        LayerTreasureExpress::creditTrainLoad();
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    if (engine::Node* close = tagged(panel->getChildByName("btn_close"), kCloseTag)) {
        bindButton(close);
        setTextById(textChild(close), kButtonRow);
    }
    auto* title = panel->getChildByName<engine::Text>("title");
    // The title exists as text and as a picture; showTitleForLanguage gets both, so the text is
    // set first.
    setTextFitted(title, CsvTextTable::getString(kTable, kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    setTextLines(panel->getChildByName<engine::Text>("caption"),
                 CsvTextTable::getString(kTable, kCaptionRow), 2);
    engine::Node* content = panel->getChildByName("content");
    if (!content) {
        return;
    }
    // Each wagon keeps its own place: a wagon left out leaves its place empty.
    for (const LayerTreasureExpress::WagonLoad& load : loads) {
        const Item& reward = load.reward;
        if (auto icon = ItemManager::createItemIcon(reward.kind, reward.count, 5, true)) {
            // Places are 108 apart from x = 113: wagon 0 sits at 113, wagon 2 at 329.
            icon->setPosition({kIconX + kIconStep * static_cast<float>(load.wagon), kIconY});
            icon->setScale(kIconScale);
            content->addChild(icon);
        }
    }
}

void LayerSaleTreasureExpressComplete::onButtonTouch(engine::Widget* button,
                                                     engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    // The express screen is found as a sibling by name, and before the popup closes. The cast
    // gives null when the node there is of another type, and then nothing drives off.
    engine::Node* parent = getParent();
    auto* screen = parent ? dynamic_cast<LayerTreasureExpress*>(parent->getChildByName(
                                getEncString(LayerTreasureExpress::kNameEntry)))
                          : nullptr;
    // When closePopup returns false, no train change is queued, so a tap it turns down cannot
    // start the drive.
    if (!closePopup(kCloseStart, kCloseEnd) || !screen) {
        return;
    }
    // The screen runs the change itself, so it does not depend on this popup still being there.
    screen->runAction(
        engine::Sequence::create(engine::DelayTime::create(kRemoveDelay),
                                 engine::CallFunc::create([screen] { screen->runNewTrain(); })));
}
