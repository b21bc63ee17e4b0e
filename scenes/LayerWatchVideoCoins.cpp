/*
 * Runs both ends of the rewarded coin video. shouldOffer counts calls in the store and picks one
 * in thirteen; the offer popup then either requests the video or closes. The completion popup
 * holds the coins as a pending credit from init on and flies them when a button closes it. Both
 * popups end in resumeQueueAndRemove, which posts the notice that resumes the arrival queue and
 * then removes the popup.
 */
#include "scenes/LayerWatchVideoCoins.h"

#include "engine/Actions.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <climits>

namespace {

constexpr int kBackdropEntry = 181;
constexpr int kLayoutPanelEntry = 1;
constexpr int kPanelEntry = 437;
constexpr int kCloseEntry = 213;
constexpr const char* kTextTable = "display_treasure_express.csv";
constexpr const char* kCheckShowLayer = "check_show_layer";
constexpr float kRemoveDelay = 0.33333f;
// closePopup's own removal only backs up the one that resumes the arrival queue first.
constexpr float kBackupRemoveDelay = kRemoveDelay + 0.1f;

// The offer.
constexpr int kOfferLayoutEntry = 2473;
constexpr int kCaptionEntry = 229;
constexpr int kWatchEntry = 2404;
constexpr int kWatchCaptionEntry = 2482;
constexpr int kCaptionRow = 17;
constexpr int kWatchRow = 18;
constexpr int kOfferOpenEnd = 305;
constexpr int kOfferLoopStart = 65;
// Equals the opening's length at 60 frames a second: 305 / 60 = 5.08333. The loop then repeats
// frames 65 to 305, which leaves out the start of the opening.
constexpr float kOfferLoopDelay = 5.08333f;
constexpr int kOfferCloseStart = 400;
constexpr int kOfferCloseEnd = 420;

// The completion.
constexpr int kCompleteLayoutEntry = 2483;
constexpr int kTitleEntry = 300;
constexpr int kOkEntry = 440;
constexpr int kMessageEntry = 637;
constexpr int kTitleRow = 20;
constexpr int kMessageRow = 21;
constexpr int kOkRow = 22;
constexpr int kCompleteOpenEnd = 20;
constexpr int kCompleteCloseStart = 80;
constexpr int kCompleteCloseEnd = 100;
constexpr engine::Vec2 kCoinStart{360.0f, 640.0f};
constexpr engine::Vec2 kCoinStartTall{360.0f, 720.0f};

void setTableText(engine::Text* text, int row) {
    if (text) {
        setTextFitted(text, CsvTextTable::getString(kTextTable, row));
    }
}

// Sets the tag before binding, because onButtonTouch may read it; a node the layout lacks is
// passed over.
void bindTagged(engine::Node* node, int tag, const std::function<void(engine::Node*)>& bind) {
    if (node) {
        node->setTag(tag);
        bind(node);
    }
}

/// Posts "check_show_layer" and removes popup, after delay.
void resumeQueueAndRemove(engine::Node* popup) {
    // The notice goes out first, while the popup is still in place; removeFromParent may drop the
    // last reference to it, so nothing should use popup afterwards.
    runAfterDelay(
        popup,
        [popup] {
            engine::NotificationCenter::getInstance().post(kCheckShowLayer);
            popup->removeFromParent();
        },
        kRemoveDelay);
}

} // namespace

// --- the offer -----------------------------------------------------------------------------

bool LayerWatchVideoCoins::shouldOffer() {
    // Returns before the count is touched, so calls below the level do not bring the first offer
    // nearer.
    if (LevelDataManager::getLevel() < kMinLevel) {
        return false;
    }
    // Holds the number of calls before this one: 12 on the thirteenth, where 12 % 13 = 12 answers
    // true, then 25 on the twenty-sixth. For a negative value such as -1, the remainder -1 plus 13
    // gives 12, also true.
    const int asked = getStoredInt(kAskedKey, 0);
    // Starts over at 0 after INT_MAX, since adding 1 there would overflow a signed int.
    setStoredInt(kAskedKey, asked == INT_MAX ? 0 : asked + 1);
    // A broken negative count still offers on every 13th call.
    return ((asked % kOfferEvery) + kOfferEvery) % kOfferEvery == kOfferEvery - 1;
}

std::shared_ptr<LayerWatchVideoCoins> LayerWatchVideoCoins::create() {
    auto popup = std::make_shared<LayerWatchVideoCoins>();
    popup->init();
    return popup;
}

bool LayerWatchVideoCoins::init() {
    playSound(kOpenSound);
    layoutRoot = openLayout(getEncString(kOfferLayoutEntry));
    addDimLayer(childByEntry(layoutRoot, kBackdropEntry));
    playFrames(0, kOfferOpenEnd);
    // The opening plays once, and when its time is up this action sets the timeline looping on the
    // later frames.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kOfferLoopDelay), engine::CallFunc::create([this] {
            if (getTimeline()) {
                getTimeline()->gotoFrameAndPlay(kOfferLoopStart, kOfferOpenEnd, true);
            }
        })));
    engine::Node* panel = childByEntry(layoutRoot, kLayoutPanelEntry);
    auto bind = [this](engine::Node* button) { bindButton(button); };
    bindTagged(childByEntry(panel, kCloseEntry), kCloseTag, bind);
    setTableText(dynamic_cast<engine::Text*>(childByEntry(panel, kCaptionEntry)), kCaptionRow);
    engine::Node* watch = childByEntry(panel, kWatchEntry);
    bindTagged(watch, kWatchTag, bind);
    setTableText(dynamic_cast<engine::Text*>(childByEntry(watch, kWatchCaptionEntry)), kWatchRow);
    return true;
}

void LayerWatchVideoCoins::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button || type != engine::TouchEventType::Ended) {
        return;
    }
    // The popup stays open when the video is requested, and no coins are paid here; that is left
    // to the completion popup.
    if (button->getTag() == kWatchTag) {
        playSound(kClickSound);
        RewardedVideoWatcher::requestVideo(VideoRequestType::CoinsVideo);
        return;
    }
    stopAllActions();
    if (closePopup(kOfferCloseStart, kOfferCloseEnd, true, kBackupRemoveDelay)) {
        resumeQueueAndRemove(this);
    }
}

// --- the completion ------------------------------------------------------------------------

std::shared_ptr<LayerWatchVideoX2Complete> LayerWatchVideoX2Complete::create() {
    auto popup = std::make_shared<LayerWatchVideoX2Complete>();
    popup->init();
    return popup;
}

bool LayerWatchVideoX2Complete::init() {
    playSound(kOpenSound);
    layoutRoot = openLayout(getEncString(kCompleteLayoutEntry));
    addDimLayer(childByEntry(layoutRoot, kBackdropEntry));
    playFrames(0, kCompleteOpenEnd);
    engine::Node* panel = childByEntry(childByEntry(layoutRoot, kLayoutPanelEntry), kPanelEntry);
    setTableText(textChild(childByEntry(panel, kTitleEntry)), kTitleRow);
    auto bind = [this](engine::Node* button) { bindButton(button); };
    engine::Node* ok = childByEntry(panel, kOkEntry);
    // The OK and the close button share tag 0 because onButtonTouch does not tell them apart:
    // either one closes the popup and flies the coins.
    bindTagged(ok, 0, bind);
    setTableText(textChild(ok), kOkRow);
    setTableText(dynamic_cast<engine::Text*>(childByEntry(panel, kMessageEntry)), kMessageRow);
    bindTagged(childByEntry(panel, kCloseEntry), 0, bind);
    coins_ = PendingReward::hold(this, GameItem::Coins, kCoins);
    return true;
}

void LayerWatchVideoX2Complete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button || type != engine::TouchEventType::Ended) {
        return;
    }
    if (!closePopup(kCompleteCloseStart, kCompleteCloseEnd, true, kBackupRemoveDelay)) {
        return;
    }
    // The offer was a step of the arrival queue: its completion resumes the queue.
    resumeQueueAndRemove(this);
    // The coins fly under the parent, because this popup is gone a third of a second later. The
    // call has to come before that removal, which would pay the hold at once and leave nothing to
    // fly. The 1.0f has no effect here, as the coin fly takes no scale.
    coins_.flyTo(getParent(), isTallScreen() ? kCoinStartTall : kCoinStart, ItemCoins::endPos,
                 1.0f);
}
