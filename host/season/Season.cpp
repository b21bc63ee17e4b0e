#include "host/season/Season.h"

#include "board/LayerPlayLevel.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/PopupBase.h"
#include "host/Autoplay.h"
#include "host/season/SeasonInvariants.h"
#include "host/season/SeasonPlayers.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerInbox.h"
#include "scenes/LayerSetting.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

constexpr std::int64_t kDayMillis = 86'400'000;
constexpr std::int64_t kHourMillis = 3'600'000;
// A visit starts between 8:00 and 20:00.
constexpr int kFirstVisitHour = 8;
constexpr int kVisitHours = 12;
constexpr int kFramesPerAction = 12;
constexpr int kFramesPerSecond = 60;
// The home scene is quiet this long after it appeared before its pending credits are judged:
// the won stars fly to their counter first.
constexpr std::uint64_t kQuietAfterFrames = 180;
// The level start waits this long for the home's quiet point: a visit with nothing left to do
// would otherwise leave before it, and the night would never fall.
constexpr std::uint64_t kQuietWaitFrames = 2 * kQuietAfterFrames;
// An arrival queue that is active with nothing open this long is stuck.
constexpr int kQueueStallFrames = 600;
constexpr int kCoinPacks = 6;
// The level start's button of the booster video.
constexpr int kLevelStartVideoTag = 2;
// Taps on the villa's marker and buy button, or in the build area, a home visit may take.
constexpr int kVillaTapsPerVisit = 8;
// The home scene's settings button, the way to the inbox.
constexpr int kSettingsIconEntry = 2688;

// The home scene when it runs and takes touches, else null.
SceneHome* runningHome() {
    const auto home = SceneHome::instance.lock();
    if (!home || home.get() != engine::Director::getInstance().getRunningScene() ||
        !home->isTouchable()) {
        return nullptr;
    }
    return home.get();
}

bool guideWaits() {
    const auto guide = LayerGuide::instance.lock();
    return guide && guide->isRunning() && guide->isVisibleInTree();
}

} // namespace

Season::Season(Autoplay& autoplay, platform::DesktopJavaPart& java, Options options,
               std::function<void(const std::string&)> print)
    : autoplay_(autoplay), java_(java), options_(std::move(options)), print_(std::move(print)),
      report_(seasonFeatures()),
      random_(options_.seed), play_{autoplay_, options_.buy, options_.watchVideos} {
    options_.days = std::max(1, options_.days);
    firstMidnightMillis_ = engine::Clock::wallMillis() / kDayMillis * kDayMillis;
    messagesSeen_ = java_.messages().size();
    // A player who takes the video offers has the app's advert loaded: without its report the
    // level start and the other offers never show a video.
    if (options_.watchVideos) {
        java_.reportVideoReady(true);
    }
    autoplay_.setPlayer([this] { return act(); });
}

void Season::record(const std::string& line) {
    lastEvents_.push_back(line);
    if (lastEvents_.size() > kKeptEvents) {
        lastEvents_.pop_front();
    }
}

void Season::afterStep() {
    ++frames_;
    watchMessages();
    if (screen_.expired() && feature_ != nullptr) {
        closeOpening();
    }
    if (frames_ % kFramesPerAction == 0) {
        addFaults(SeasonInvariants::checkBalances(), "after an action");
    }
    if (frames_ % kFramesPerSecond == 0) {
        saveState(false);
    }
    checkArrivalQueue();
    checkQuietHome();
}

void Season::addFaults(const std::vector<std::string>& faults, const char* where) {
    for (const std::string& fault : faults) {
        const std::string line = fault + " (" + where + ", day " + std::to_string(day_ + 1) + ")";
        // A lasting fault is reported once, where it was first seen.
        const bool known = std::any_of(faults_.begin(), faults_.end(), [&](const std::string& f) {
            return f.compare(0, fault.size(), fault) == 0;
        });
        if (!known) {
            faults_.push_back(line);
            print_("season: invariant broken: " + line);
        }
    }
}

// The purchases of the products to buy complete as the app's billing would report them; each
// product is bought once in the season.
void Season::watchMessages() {
    const std::vector<int> messages = java_.messages();
    for (; messagesSeen_ < messages.size(); ++messagesSeen_) {
        const int product = messages[messagesSeen_] - kMessagePurchaseBase;
        if (options_.buy.erase(product) == 0) {
            continue;
        }
        java_.completePurchase(product);
        print_("season: bought product " + std::to_string(product));
        if (feature_ != nullptr) {
            ++report_.row(*feature_).paid;
        }
    }
}

// The levels of the season are spread evenly over its days: once a day's share is won, the
// clock jumps over the night to the next visit. The night falls at a quiet home, where a player
// puts the phone away, never between a won level and its arrival home.
void Season::advanceDays() {
    const int won = autoplay_.levelsWon();
    const auto target = [this](int day) {
        return static_cast<int>(static_cast<long long>(day + 1) * options_.levels / options_.days);
    };
    const int before = day_;
    while (day_ + 1 < options_.days && won >= target(day_)) {
        ++day_;
    }
    if (day_ == before) {
        return;
    }
    const std::int64_t visit =
        firstMidnightMillis_ + day_ * kDayMillis + kFirstVisitHour * kHourMillis +
        static_cast<std::int64_t>(randomNumber() % kVisitHours) * kHourMillis +
        static_cast<std::int64_t>(randomNumber() % 60) * 60'000;
    const std::int64_t now = engine::Clock::wallMillis();
    if (visit > now) {
        engine::Clock::advance(static_cast<double>(visit - now) / 1000.0);
    }
    iconsTapped_.clear();
    autoplay_.restartLevelTimer();
    print_("season: day " + std::to_string(day_ + 1) + ", level " + std::to_string(won) +
           " won, running events " + std::to_string(ActivityManager::running().size()));
}

bool Season::act() {
    if (guideWaits()) {
        return false;
    }
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::Node* screen = SceneJackpot::inScene(scene);
    if (screen == nullptr) {
        screen = Autoplay::topmostPopup();
    }
    if (screen == nullptr) {
        return visitHomeIcons();
    }
    followOpenScreen(screen);
    if (playsOpenFeature(*screen)) {
        return playScreen(*screen);
    }
    if (dynamic_cast<LayerPlayLevel*>(screen) != nullptr) {
        return playLevelStart(*screen);
    }
    if (dynamic_cast<LayerSetting*>(screen) != nullptr) {
        return openInbox(*screen);
    }
    return false;
}

bool Season::inboxDue() const {
    return LayerInbox::countUnclaimedMails() > 0 && iconsTapped_.count(kSettingsIconEntry) == 0;
}

// The settings popup the season opened leads to the inbox once; the road closes it after.
bool Season::openInbox(engine::Node& settings) {
    if (inboxAsked_ || LayerInbox::countUnclaimedMails() <= 0) {
        return false;
    }
    inboxAsked_ = true;
    print_("season: open the inbox");
    return autoplay_.tapButtonTagged(settings, LayerSetting::kInboxTag);
}

// The level start goes while running events are still to be visited from their icons, a villa
// piece or a build area item is to be bought, or mails wait in the inbox; with videos to watch,
// its booster video is taken once a day. It waits for the home's quiet point first.
bool Season::playLevelStart(engine::Node& screen) {
    SceneHome* home = runningHome();
    if (home == nullptr || home->isArrivalQueueActive()) {
        return false;
    }
    if (!quietChecked_ && frames_ - homeSinceFrame_ < kQuietWaitFrames) {
        return true;
    }
    const bool villa =
        villaTaps_ < kVillaTapsPerVisit && (canBuyVillaPiece() || canPlayBuildArea());
    if (villa || nextIcon(*home) != nullptr || inboxDue()) {
        print_("season: close the level start to visit the home");
        return autoplay_.tapTopmostButton(screen);
    }
    // The video shows from a level on: the day's one is taken at the first level start with it.
    if (options_.watchVideos && videoDay_ != day_) {
        if (autoplay_.tapButtonTagged(screen, kLevelStartVideoTag)) {
            videoDay_ = day_;
            ++videosTaken_;
            print_("season: watch the level start's video");
            return true;
        }
    }
    return false;
}

const SeasonFeature* Season::nextIcon(SceneHome& home) const {
    for (const SeasonFeature& feature : seasonFeatures()) {
        if (feature.iconEntry == 0 || feature.owns == nullptr ||
            iconsTapped_.count(feature.iconEntry) != 0 ||
            (feature.activity >= 0 && ActivityManager::leftTimeOf(feature.activity) <= 0)) {
            continue;
        }
        const engine::Node* icon = home.getIconNode(feature.iconEntry);
        if (icon != nullptr && icon->isVisibleInTree()) {
            return &feature;
        }
    }
    return nullptr;
}

bool Season::playsOpenFeature(const engine::Node& screen) const {
    const engine::Node* open = screen_.lock().get();
    if (feature_ == nullptr || open == nullptr) {
        return false;
    }
    if (&screen == open) {
        return true;
    }
    for (const engine::Node* n = screen.getParent(); feature_->playsItsPopups && n != nullptr;
         n = n->getParent()) {
        if (n == open) {
            return true;
        }
    }
    return false;
}

void Season::followOpenScreen(engine::Node* screen) {
    const SeasonFeature* feature = featureOwning(*screen);
    if (feature == nullptr || screen == screen_.lock().get()) {
        return;
    }
    if (feature_ != nullptr) {
        closeOpening();
    }
    feature_ = feature;
    screen_ = screen->shared_from_this();
    play_.steps = 0;
    play_.played = false;
    playedThisOpening_ = false;
    coinsAtOpen_ = ItemCoins::getCoins();
    ++report_.row(*feature).opened;
    print_(std::string("season: opened ") + feature->name);
}

void Season::closeOpening() {
    report_.row(*feature_).credited += ItemCoins::getCoins() - coinsAtOpen_;
    feature_ = nullptr;
    screen_.reset();
}

bool Season::playScreen(engine::Node& screen) {
    play_.played = false;
    const bool acted = feature_->step(play_, screen);
    ++play_.steps;
    if (play_.played) {
        ++report_.row(*feature_).played;
    }
    return acted;
}

// Once a day the season opens every running event (and the monthly quest) from its home icon, the
// inbox through the settings while mails wait, and the coin store from the coin counter while a
// coin pack is still to buy.
bool Season::visitHomeIcons() {
    SceneHome* home = runningHome();
    if (home == nullptr || home->isArrivalQueueActive() || !Autoplay::visiblePopups().empty()) {
        return false;
    }
    if (villaTaps_ < kVillaTapsPerVisit && canBuyVillaPiece()) {
        ++villaTaps_;
        play_.played = false;
        if (playVilla(play_)) {
            if (play_.played) {
                ++villaPieces_;
                print_("season: buy a villa piece");
            }
            return true;
        }
    }
    if (villaTaps_ < kVillaTapsPerVisit && canPlayBuildArea()) {
        ++villaTaps_;
        print_("season: a tap in the build area");
        return playBuildArea(play_);
    }
    if (const SeasonFeature* feature = nextIcon(*home)) {
        iconsTapped_.insert(feature->iconEntry);
        print_(std::string("season: tap the icon of ") + feature->name);
        return autoplay_.tapNode(home->getIconNode(feature->iconEntry));
    }
    if (inboxDue()) {
        iconsTapped_.insert(kSettingsIconEntry);
        inboxAsked_ = false;
        print_("season: tap the settings button for the inbox's mails");
        return autoplay_.tapNode(home->getIconNode(kSettingsIconEntry));
    }
    for (int product = 1; product <= kCoinPacks; ++product) {
        if (options_.buy.count(product) != 0 &&
            iconsTapped_.insert(SceneHome::kCoinsEntry).second) {
            print_("season: tap the coin counter");
            return autoplay_.tapNode(home->getIconNode(SceneHome::kCoinsEntry));
        }
    }
    return false;
}

void Season::checkQuietHome() {
    const auto home = SceneHome::instance.lock();
    if (home.get() != home_.lock().get()) {
        home_ = home;
        villaTaps_ = 0;
        quietChecked_ = false;
        homeSinceFrame_ = frames_;
    }
    if (!home || quietChecked_ || runningHome() == nullptr || home->isArrivalQueueActive() ||
        frames_ - homeSinceFrame_ < kQuietAfterFrames || hasUnsettledFly(*home)) {
        return;
    }
    for (PopupBase* popup : Autoplay::visiblePopups()) {
        if (dynamic_cast<LayerPlayLevel*>(popup) == nullptr) {
            return;
        }
    }
    quietChecked_ = true;
    addFaults(SeasonInvariants::checkQuietPoint(), "at a quiet point");
    advanceDays();
}

// A killed run leaves its clock of a second ago; only a run that ended leaves its ledger.
void Season::saveState(bool withLedger) const {
    if (options_.stateFile.empty()) {
        return;
    }
    // Written aside and renamed over the old file, so a kill never leaves half of it.
    const std::string aside = options_.stateFile + ".new";
    {
        std::ofstream out(aside);
        out << "clock " << engine::Clock::wallMillis() << '\n'
            << (withLedger ? SeasonInvariants::ledger() : "") << '\n';
    }
    std::rename(aside.c_str(), options_.stateFile.c_str());
}

void Season::checkLaunch(const std::map<std::string, long long>& before) {
    addFaults(SeasonInvariants::compareBalances(before), "launch");
}

void Season::checkArrivalQueue() {
    SceneHome* home = runningHome();
    if (home == nullptr || !home->isArrivalQueueActive() || !Autoplay::visiblePopups().empty()) {
        queueIdleFrames_ = 0;
        return;
    }
    if (++queueIdleFrames_ == kQueueStallFrames) {
        addFaults({"the arrival queue waits with nothing open"}, "home");
    }
    if (SceneHome::showLayerTimes > SceneHome::kMaxCountedSteps) {
        addFaults(
            {"the arrival queue took " + std::to_string(SceneHome::showLayerTimes) + " steps"},
            "home");
    }
}

void Season::checkRelaunch(const std::string& lastLedger) {
    const std::string now = SeasonInvariants::ledger();
    print_("season: relaunch on day " + std::to_string(day_ + 1));
    if (now != lastLedger) {
        addFaults({"the relaunch found \"" + now + "\", the last run left \"" + lastLedger + "\""},
                  "relaunch");
    }
}

bool Season::finish(bool allWon) {
    if (feature_ != nullptr) {
        closeOpening();
    }
    addFaults(SeasonInvariants::checkBalances(), "at the end");
    addFaults(SeasonInvariants::checkEvents(), "at the end");
    addFaults(SeasonInvariants::checkResources(), "at the end");
    for (const std::string& line : report_.lines()) {
        print_(line);
    }
    const std::vector<std::string> never = report_.neverOpened(options_.mustOpen);
    for (const std::string& name : never) {
        print_("season: never opened: " + name);
    }
    print_("season: villa pieces bought " + std::to_string(villaPieces_) + ", level start videos " +
           std::to_string(videosTaken_));
    print_("season: " + std::to_string(day_ + 1) + " days, " + std::to_string(faults_.size()) +
           " invariants broken");
    const bool passed = allWon && faults_.empty() && never.empty();
    saveState(true);
    if (!passed) {
        print_("season: failed; the last events:");
        for (const std::string& line : lastEvents_) {
            print_("  " + line);
        }
    }
    return passed;
}
