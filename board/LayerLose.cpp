/*
 * Takes one life while the popup builds, shows the coins counted by the level HUD and, for levels
 * below 500, sends an analytics event with the share of tiles left. The board writes the static
 * totalBubbleCount when it deals, and that share is worked out against it. Two ways lead out:
 * retry closes the popup and adds a LayerPlayLevel to the same parent, while the other buttons
 * play the closing frames and ask for a scene change after a delay.
 */
#include "board/LayerLose.h"

#include "board/LayerLevelHud.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "engine/NotificationCenter.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdio>

namespace {

// String-table entries of the layout and its nodes.
constexpr int kLayoutEntry = 2586;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kCloseEntry = 213;
constexpr int kHomeEntry = 2592;
constexpr int kRetryEntry = 2593;
constexpr int kInfoEntry = 160;
constexpr int kMatchLabelEntry = 828;
constexpr int kLevelLabelEntry = 829;
constexpr int kTotalLabelEntry = 830;
constexpr int kTotalEntry = 831;
constexpr int kMatchCoinsEntry = 134;
constexpr int kExtraCoinsEntry = 833;
constexpr int kTitleEntry = 300;
constexpr int kLevelStartNameEntry = 2732;

// Main-table rows.
constexpr int kMatchLabelRow = 79;
constexpr int kLevelLabelRow = 80;
constexpr int kTotalLabelRow = 81;
constexpr int kRetryRow = 77;
constexpr int kHomeRow = 78;
constexpr int kTitleRow = 83;

// Close and home share one branch in onButtonTouch(), which tests for kRetryTag alone.
constexpr int kCloseTag = 0;
constexpr int kHomeTag = 1;
constexpr int kRetryTag = 2;

// Levels from here on send no result events (their names group 50 levels each).
constexpr int kAnalyticsLevelLimit = 500;
constexpr int kAnalyticsLevelGroup = 50;

void setText(engine::Text* text, const std::string& string) {
    if (text) {
        text->setString(string);
    }
}

} // namespace

int LayerLose::totalBubbleCount = 0;

namespace {
// The constant exists to run the registration during static initialization; its value is not read,
// hence maybe_unused.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerLose::totalBubbleCount = 0; });
} // namespace

// The cast drops the fraction: 37 of 144 tiles give 370 / 144 = 2.57 and so 2, and 143 of 144 give
// 9. The result is 10 only while no tile is gone, and it stays in range as long as tilesLeft does
// not exceed totalTiles.
int LayerLose::leftShareTenths(int tilesLeft, int totalTiles) {
    // Dividing by a zero total would give infinity or NaN, and casting either to int is undefined.
    if (totalTiles <= 0) {
        return 0;
    }
    return static_cast<int>(std::max(0, tilesLeft) * 10.0 / totalTiles);
}

std::shared_ptr<LayerLose> LayerLose::create() {
    auto popup = std::make_shared<LayerLose>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

bool LayerLose::init() {
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = childByEntry(childByEntry(root, kPanelEntry), kControlsEntry);
    engine::Node* home = tagged(childByEntry(controls, kHomeEntry), kHomeTag);
    engine::Node* retry = tagged(childByEntry(controls, kRetryEntry), kRetryTag);
    bindButton(tagged(childByEntry(controls, kCloseEntry), kCloseTag));
    bindButton(home);
    bindButton(retry);

    engine::Node* info = childByEntry(controls, kInfoEntry);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(info, kMatchLabelEntry)), kMatchLabelRow);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(info, kLevelLabelEntry)), kLevelLabelRow);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(info, kTotalLabelEntry)), kTotalLabelRow);
    totalText_ = dynamic_cast<engine::Text*>(childByEntry(info, kTotalEntry));
    matchCoinsText_ = textChild(childByEntry(info, kMatchCoinsEntry));
    extraCoinsText_ = textChild(childByEntry(info, kExtraCoinsEntry));
    setTextById(textChild(retry), kRetryRow);
    setTextById(textChild(home), kHomeRow);
    setTextById(textChild(childByEntry(controls, kTitleEntry)), kTitleRow);

    // The life is taken here, once, whichever button follows; unlimited lives do not spare it.
    LayerLives::setLives(LayerLives::getLives() - 1);
    refreshView();
    sendLeftTilesEvent();
    // Both counters are statics that outlive the board. tempCount grows by two with a matched
    // quest pair, so without the reset the count of a level given up would still stand after it.
    ItemLevelStarProgress::starsCount = 0;
    ItemQuest::tempCount = 0;
    return true;
}

void LayerLose::sendLeftTilesEvent() const {
    const int level = LevelDataManager::getLevel();
    if (level >= kAnalyticsLevelLimit) {
        return;
    }
    // The board publishes itself through a weak pointer; once it is destroyed, lock() gives null
    // and the event reports 0 tiles.
    const std::shared_ptr<LayerMahjongBoard> board = LayerMahjongBoard::instance.lock();
    const int tilesLeft = board ? static_cast<int>(board->getTiles().size()) : 0;
    // Level 7 with 72 of 144 tiles left sends "007@5". The limit above keeps the level to three
    // digits, well within the buffer.
    char value[32];
    std::snprintf(value, sizeof value, "%03d@%d", level,
                  leftShareTenths(tilesLeft, totalBubbleCount));
    // Integer division picks the event name: level 49 ends in 0, level 120 in 2, level 499 in 9.
    logAnalyticsEvent("a_lose_left_bubbles_percent" + std::to_string(level / kAnalyticsLevelGroup),
                      value);
}

void LayerLose::refreshView() {
    // The extra coins are a fixed 0, so the total equals the match coins and one string serves
    // both texts.
    const std::string matchCoins = std::to_string(LayerLevelHud::coinsCount);
    setText(matchCoinsText_, matchCoins);
    setText(totalText_, matchCoins);
    setText(extraCoinsText_, "0");
    playSound("qx_car_town");
}

void LayerLose::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    // Without this test a second tap during the delay would post go_to_level twice.
    if (leaving_) {
        return;
    }
    playSound("itemtaped");
    if (button->getTag() != kRetryTag) {
        // The popup stays until the level scene gives way; its buttons act no more.
        leaving_ = true;
        playFrames(kCloseStart, kCloseEnd);
        runAfterDelay(
            this,
            [] {
                sendPlatformMessage(kMessageInterstitial);
                // Set before the post, so a receiver of go_to_level finds it already in place.
                SceneHome::fromType = kEnterFromLevelLeft;
                engine::NotificationCenter::getInstance().post("go_to_level");
            },
            kRemoveDelay);
        return;
    }
    // A false result ends the retry here: no message is sent and no further start popup is added.
    if (!closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    sendPlatformMessage(kMessageInterstitial);
    engine::Node* parent = getParent();
    auto retry = parent ? LayerPlayLevel::create() : nullptr;
    if (retry) {
        retry->setReturnHome(true);
        parent->addChild(retry, 0, getEncString(kLevelStartNameEntry));
    }
}
