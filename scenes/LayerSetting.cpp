/*
 * Builds the settings popup, keeps it in step with the stored flags and keeps the id of the
 * looping music. init finds the widgets and tags the buttons, refreshView redraws them from the
 * static type and the store, and onButtonTouch changes a flag or opens another popup by tag. Mail
 * and language notices come in through onLanguageChanged, which redraws and passes the news on.
 * The opener has to set type before create, since init already draws by it. Quitting a level goes
 * through quitLevel, which picks the dialog by what was collected.
 */
#include "scenes/LayerSetting.h"

#include "board/LayerConfirmQuitLevel.h"
#include "board/LayerQuitLevel.h"
#include "engine/AudioEngine.h"
#include "engine/NotificationCenter.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/monkeyrun/ItemMonkeyRunTicket.h"
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"
#include "events/offers/express/NodeExpressTicketCounter.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemQuest.h"
#include "foundation/LayerLanguages.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "merge/NodeMergeTicketCounter.h"
#include "scenes/LayerInbox.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr int kLayoutEntry = 2345;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kCloseEntry = 213;
constexpr int kSecondCloseEntry = 2351;
constexpr int kLanguagesEntry = 2352;
constexpr int kLabelEntry = 2354;
constexpr int kFlagEntry = 2355;
constexpr int kSoundEntry = 2356;
constexpr int kOffMarkEntry = 2357;
constexpr int kMusicEntry = 2358;
constexpr int kQuitEntry = 2360;
constexpr int kInboxEntry = 2361;
constexpr int kBadgeEntry = 176;
constexpr int kTitleEntry = 300;

constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;

constexpr int kTitleRow = 29;
constexpr int kLabelRow = 30;
constexpr int kButtonLabelRow = 31;

constexpr const char* kFlagFramePrefix = "pumpkin/easterbunny/menu_bg13_ui_";
// The language picker posts this one; the screens that redraw listen to "update_language".
constexpr const char* kLanguageChanged = "display_changed";
constexpr const char* kMailChanged = "mail_changed";
constexpr const char* kUpdateLanguage = "update_language";

engine::Text* textOf(engine::Node* node) {
    return node ? node->getChildByName<engine::Text>("Text") : nullptr;
}

void setShown(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

} // namespace

int LayerSetting::type = LayerSetting::kAtHome;
int LayerSetting::musicId = -1;

namespace {
// Puts both statics back to their start values; with musicId at -1, playBackgroundMusic starts a
// new loop without asking about an old id.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerSetting::type = LayerSetting::kAtHome;
    LayerSetting::musicId = -1;
});
} // namespace

// The key stores "off", so a player who has not touched the setting reads the default 0 and has
// sound.
bool LayerSetting::isSoundOn() {
    return getStoredInt(kSoundOffKey, 0) == 0;
}

bool LayerSetting::isMusicOn() {
    return getStoredInt(kMusicOffKey, 0) == 0;
}

void LayerSetting::playBackgroundMusic() {
    if (!isMusicOn()) {
        return;
    }
    // An id can outlast its loop, for switching music off stops the loop but keeps musicId. The id
    // alone therefore proves nothing, and a loop that no longer plays falls through to a new one,
    // whose id replaces it.
    if (musicId != -1 && engine::AudioEngine::isPlaying(musicId)) {
        return;
    }
    musicId = engine::AudioEngine::playEffect(kMusicFile, true, 1.0f);
}

std::shared_ptr<LayerSetting> LayerSetting::create() {
    auto popup = std::make_shared<LayerSetting>();
    popup->init();
    return popup;
}

// The observers added in init capture this, so they have to go before the object does; otherwise a
// later notice would call into a destroyed popup.
LayerSetting::~LayerSetting() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LayerSetting::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    playFrames(kOpenStart, kOpenEnd);
    addDimLayer(childByEntry(root, kDimHostEntry));
    panel_ = childByEntry(root, kPanelEntry);

    const int tags[][2] = {{kCloseEntry, kCloseTag},         {kSecondCloseEntry, kCloseTag},
                           {kLanguagesEntry, kLanguagesTag}, {kSoundEntry, kSoundTag},
                           {kMusicEntry, kMusicTag},         {kQuitEntry, kQuitLevelTag},
                           {kInboxEntry, kInboxTag}};
    for (const auto& [entry, tag] : tags) {
        engine::Node* button = childByEntry(panel_, entry);
        if (button) {
            button->setTag(tag);
            bindButton(button);
        }
    }
    soundOffMark_ = childByEntry(childByEntry(panel_, kSoundEntry), kOffMarkEntry);
    musicOffMark_ = childByEntry(childByEntry(panel_, kMusicEntry), kOffMarkEntry);
    quitButton_ = childByEntry(panel_, kQuitEntry);
    inboxButton_ = childByEntry(panel_, kInboxEntry);
    badge_ = childByEntry(inboxButton_, kBadgeEntry);
    badgeText_ = textOf(badge_);
    flag_ = dynamic_cast<engine::Sprite*>(childByEntry(panel_, kFlagEntry));
    titleText_ = textOf(childByEntry(panel_, kTitleEntry));
    labelText_ = dynamic_cast<engine::Text*>(childByEntry(panel_, kLabelEntry));
    buttonLabel_ = textOf(childByEntry(panel_, kLanguagesEntry));

    // Has to follow the lookups above, as it draws through the pointers they fill.
    refreshView();
    auto& notices = engine::NotificationCenter::getInstance();
    notices.addObserver(this, kMailChanged, [this] { onLanguageChanged(); });
    notices.addObserver(this, kLanguageChanged, [this] { onLanguageChanged(); });
}

void LayerSetting::refreshView() {
    const bool atHome = type == kAtHome;
    setShown(inboxButton_, atHome);
    setShown(quitButton_, !atHome);
    // The count is needed only where the inbox button shows. Three unclaimed mails give a badge
    // reading "3"; with none the badge is hidden, though its text is still set.
    if (atHome) {
        const int unclaimed = LayerInbox::countUnclaimedMails();
        setShown(badge_, unclaimed > 0);
        if (badgeText_) {
            badgeText_->setString(std::to_string(unclaimed));
        }
    }
    setTextById(titleText_, kTitleRow);
    setTextById(labelText_, kLabelRow);
    setTextById(buttonLabel_, kButtonLabelRow);
    setShown(soundOffMark_, !isSoundOn());
    setShown(musicOffMark_, !isMusicOn());
    if (flag_) {
        // The frame numbers run one above the list position: position 0 picks the frame ending in
        // "ui_1.png".
        flag_->setSpriteFrame(kFlagFramePrefix + std::to_string(getLanguageListPosition() + 1) +
                              ".png");
    }
}

// Reached from the mail notice too, which brings the badge count up to date. The name posted is
// not one this popup observes, so the post does not lead back here.
void LayerSetting::onLanguageChanged() {
    refreshView();
    engine::NotificationCenter::getInstance().post(kUpdateLanguage);
}

void LayerSetting::onButtonTouch(engine::Widget* button, engine::TouchEventType touch) {
    if (touch != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        closePopup(kCloseStart, kCloseEnd);
        return;
    case kLanguagesTag:
        playSound(kClickSound);
        // Becomes a child of this popup, which stays open, while the inbox below goes on the
        // parent as a sibling.
        addChild(LayerLanguages::create(), 0, "LayerLanguages");
        return;
    case kSoundTag:
        playSound(kClickSound);
        setStoredInt(kSoundOffKey, isSoundOn() ? 1 : 0);
        refreshView();
        return;
    case kMusicTag:
        playSound(kClickSound);
        if (isMusicOn()) {
            setStoredInt(kMusicOffKey, 1);
            // Without an id there is no single loop to stop, so stopAll ends the other sounds as
            // well; with one, only the loop is stopped.
            if (musicId == -1) {
                engine::AudioEngine::stopAll();
            } else {
                engine::AudioEngine::stopEffect(musicId);
            }
        } else {
            // Has to be stored first, because playBackgroundMusic returns early while the flag
            // still says off.
            setStoredInt(kMusicOffKey, 0);
            playBackgroundMusic();
        }
        refreshView();
        return;
    case kQuitLevelTag:
        playSound(kClickSound);
        quitLevel();
        return;
    case kInboxTag:
        if (getParent()) {
            getParent()->addChild(LayerInbox::create(), 0, LayerInbox::kNodeName);
        }
        return;
    default:
        return;
    }
}

// One item of one kind is enough: counts of 0, 0, 2, 0, 0, 0 give true, all zeros give false.
bool LayerSetting::collectedInLevel() {
    const int counts[] = {
        ItemQuest::tempCount,       ItemMagicPairTicket::count,      ItemMonkeyRunTicket::count,
        ItemWishWheelTicket::count, NodeExpressTicketCounter::count, NodeMergeTicketCounter::count};
    return std::any_of(std::begin(counts), std::end(counts), [](int n) { return n >= 1; });
}

void LayerSetting::quitLevel() {
    // The dialog is hung on the parent, since this popup is closing and would take a child away
    // with it. At home, or without a parent, the call does nothing.
    engine::Node* parent = getParent();
    if (type != kInLevel || !parent) {
        return;
    }
    // Closed as the close button does, but without its sound.
    closePopup(kCloseStart, kCloseEnd, false);
    if (!collectedInLevel()) {
        playSound(kClickSound);
        if (auto quit = LayerQuitLevel::create()) {
            parent->addChild(quit, 0, LayerQuitLevel::kNodeName);
        }
        return;
    }
    if (auto confirm = LayerConfirmQuitLevel::create()) {
        parent->addChild(confirm, 0, LayerConfirmQuitLevel::kNodeName);
    }
}
