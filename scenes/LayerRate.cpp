/*
 * Decides when the rating prompt is due and runs it. shouldShow hands the level, the stored press
 * count and the run's shown flag to isOffered, which touches no state itself; init builds the
 * popup and raises the flag. A released button then schedules the notice, starts the closing and,
 * for the rate button alone, stores one more press and messages the platform.
 */
#include "scenes/LayerRate.h"

#include "engine/NotificationCenter.h"
#include "foundation/GameStatics.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>

namespace {

constexpr int kLayoutEntry = 2101;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kTitleEntry = 300;
constexpr int kMessageEntry = 233;
constexpr int kNoteEntry = 2108;
constexpr int kCloseEntry = 213;
constexpr int kRateEntry = 2110;
constexpr int kLaterEntry = 2111;

constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;

constexpr int kTitleRow = 90;
constexpr int kMessageRow = 91;
constexpr int kMessageLines = 2;
constexpr int kNoteRow = 92;
constexpr int kButtonRow = 93;

engine::Text* textOf(engine::Node* node) {
    return node ? node->getChildByName<engine::Text>("Text") : nullptr;
}

} // namespace

bool LayerRate::hasShow = false;

namespace {
// The constant exists only for its initialiser, which registers the reset; once the flag is
// cleared the popup can be offered again.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerRate::hasShow = false; });
} // namespace

// Level 20 with one press and no showing yet gives true; level 21 fails the list, and a second
// press or an earlier showing fails the rest.
bool LayerRate::isOffered(int level, int presses, bool shown) {
    const bool offerLevel =
        std::find(kOfferLevels.begin(), kOfferLevels.end(), level) != kOfferLevels.end();
    return offerLevel && presses < kMaxPresses && !shown;
}

bool LayerRate::shouldShow() {
    return isOffered(LevelDataManager::getLevel(), getStoredInt(kPressCountKey, 0), hasShow);
}

std::shared_ptr<LayerRate> LayerRate::create() {
    auto popup = std::make_shared<LayerRate>();
    popup->init();
    return popup;
}

void LayerRate::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(kOpenStart, kOpenEnd);

    engine::Node* panel = childByEntry(root, kPanelEntry);
    setTextById(textOf(childByEntry(panel, kTitleEntry)), kTitleRow);
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(panel, kMessageEntry)), kMessageRow,
                     kMessageLines);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(panel, kNoteEntry)), kNoteRow);
    const int buttons[][2] = {
        {kCloseEntry, kCloseTag}, {kRateEntry, kRateTag}, {kLaterEntry, kLaterTag}};
    for (const auto& [entry, tag] : buttons) {
        engine::Node* button = childByEntry(panel, entry);
        if (!button) {
            continue;
        }
        // onButtonTouch picks out the rate button by this tag alone, so it has to be set here.
        button->setTag(tag);
        bindButton(button);
        if (tag != kCloseTag) {
            setTextById(textOf(button), kButtonRow);
        }
    }
    // Raised on building, not on a press, so closing the popup or choosing later uses up the offer
    // as well.
    hasShow = true;
}

void LayerRate::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The base ignores every later tap once closing has begun, so one rate press counts once.
    if (isClosing()) {
        return;
    }
    // Scheduled before the removal, which drops the popup's pending callbacks.
    runAfterDelay(
        this, [] { engine::NotificationCenter::getInstance().post("check_show_layer"); },
        kRemoveDelay);
    closePopup(kCloseStart, kCloseEnd);
    // The other two buttons leave the count alone, so a later run can offer again. A stored 1
    // becomes 2 here, which reaches kMaxPresses and ends the offers.
    if (button->getTag() == kRateTag) {
        setStoredInt(kPressCountKey, getStoredInt(kPressCountKey, 0) + 1);
        sendPlatformMessage(kRatePageMessage);
    }
}
