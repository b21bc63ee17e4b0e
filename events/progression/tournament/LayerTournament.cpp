/*
 * Runs a simulated tournament out of the key-value store: opponents get final star totals for a
 * run, and a growing share of them is shown as time passes. startIfDue pays the finished run, and
 * reset then stores a new index, names, totals and end time. The rank is worked out on demand from
 * the player's stored stars and the cached opponents' stars, and the board's order, the rewards
 * and the pinned row follow from it.
 */
#include "events/progression/tournament/LayerTournament.h"

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/tournament/NodeTournamentRow.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerInbox.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

// [SECTION] rules

namespace {

constexpr int kNameAlphabet = 64;
constexpr int kFactorSteps = 20;
constexpr int kMinLevel = 30;

// Expects 0..63 and never gives '*', the separator the names are joined with, so a name cannot
// split in two on loading. 28 gives 'C'.
char nameCharacter(int c) {
    if (c < 26) {
        return static_cast<char>('a' + c);
    }
    if (c < 52) {
        return static_cast<char>('A' + (c - 26));
    }
    if (c < 62) {
        return static_cast<char>('0' + (c - 52));
    }
    return c == 62 ? '_' : '#';
}

} // namespace

std::string tournamentRandomName(std::mt19937& generator) {
    std::string name;
    for (int i = 0; i < kTournamentNameLength; ++i) {
        name += nameCharacter(randomInt(generator) % kNameAlphabet);
    }
    return name;
}

std::vector<int> tournamentEndStars(const std::array<int, kTournamentOpponents>& base,
                                    std::mt19937& generator) {
    std::vector<int> stars;
    stars.reserve(base.size());
    for (const int total : base) {
        const float f = static_cast<float>(randomInt(generator) % kFactorSteps) / 100.0f;
        stars.push_back(static_cast<int>(std::trunc((double{f} + 0.9) * total)));
    }
    // The factors can swap neighbours: a base of 90 at 0.90 ends at 81 while 80 at 1.09 ends at
    // 87. Sorting restores the descending order that tournamentRank relies on.
    std::sort(stars.begin(), stars.end(), std::greater<>());
    return stars;
}

// Scales by the elapsed share: with 86400 s left, a total of 90 shows 45. Truncating keeps the
// descending order, and a left of 0 gives the exact totals.
std::vector<int> tournamentShownStars(const std::vector<int>& endStars, int left) {
    const int l = left > 0 && left <= kTournamentRunSeconds ? left : 0;
    const float x =
        static_cast<float>(kTournamentRunSeconds - l) / static_cast<float>(kTournamentRunSeconds);
    std::vector<int> shown;
    shown.reserve(endStars.size());
    for (const int total : endStars) {
        shown.push_back(static_cast<int>(std::trunc(static_cast<float>(total) * x)));
    }
    return shown;
}

// Needs shown in descending order, since the first match ends the search: 40 stars against 50, 40,
// 30 give rank 1. While the opponents still show 0, a single star takes rank 0.
int tournamentRank(int playerStars, const std::vector<int>& shown) {
    if (playerStars <= 0) {
        return kTournamentNotPlaced;
    }
    const auto limit = std::min<std::size_t>(shown.size(), kTournamentNotPlaced);
    for (std::size_t i = 0; i < limit; ++i) {
        if (playerStars >= shown[i]) {
            return static_cast<int>(i);
        }
    }
    return kTournamentNotPlaced;
}

// The player's row pushes the opponents after it down by one: at rank 2, position 3 holds opponent
// 2. At rank 30 none of the 30 rows is the player's, so opponents keep their own numbers.
int tournamentOpponentAt(int pos, int rank) {
    if (pos == rank) {
        return -1;
    }
    return pos < rank ? pos : pos - 1;
}

int tournamentReward(int rank, int runIndex) {
    if (rank < 0 || rank >= static_cast<int>(LayerTournament::rewardCoins.size())) {
        return 0;
    }
    const int coins = LayerTournament::rewardCoins[static_cast<std::size_t>(rank)];
    return runIndex % 2 == 1 ? coins / 3 : coins;
}

bool tournamentStartDue(int level, int end, int now) {
    if (level <= kMinLevel) {
        return false;
    }
    // With a stored end of 1000000 the next run is due from 1172800 on, so a pause as long as a
    // run follows it. The difference is taken in 64 bits because distant times could overflow an
    // int.
    const int64_t since = int64_t{now} - end;
    return end == 0 || since > kTournamentRunSeconds - 1 ||
           (now < end && -since > kTournamentRunSeconds);
}

bool tournamentPinnedRowVisible(float innerY, int rank) {
    constexpr float kRowHeight = 75.0f;
    constexpr float kLastTopRow = 24.8f;
    constexpr float kVisibleRows = 4.2f;
    // top is the row number at the list's upper edge: y = -1860 gives about 0 and y = 0 gives
    // 24.8. With top 0 the band ends at 4.2, so rank 4 (3.5) counts as visible in the list and
    // rank 5 (4.5) needs the pinned row.
    const float a = std::fabs(std::trunc(innerY));
    const float top = a / -kRowHeight + kLastTopRow;
    const auto r = static_cast<float>(rank);
    return r + 0.5f < top || r - 0.5f > top + kVisibleRows;
}

// [SECTION] state

namespace {

constexpr const char* kEndKey = "tournament_endtime";
constexpr const char* kIndexKey = "tournament_idx";
constexpr const char* kShowedKey = "tournament_showed";
constexpr const char* kUserStarKey = "tournament_user_star";
constexpr const char* kNamesKey = "tournament_names";
constexpr const char* kEndStarsKey = "tournament_end_stars";
constexpr const char* kJoin = "*";

} // namespace

int LayerTournament::endTime = -1;
std::vector<std::string> LayerTournament::names;
std::vector<int> LayerTournament::vectorStars;

namespace {
// The variable exists only so that its initializer registers the callback. A further static cache
// must be cleared here as well, or its old values would outlive a statics reset.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerTournament::endTime = -1;
    LayerTournament::names.clear();
    LayerTournament::vectorStars.clear();
});
} // namespace

int LayerTournament::getLeftTime() {
    return eventLeftTime(endTime, kEndKey, kRunLength);
}

// Pays but does not start the run, which stays due until reset stores a new end time. mailReward
// clears the stars, so the call in reset finds none and does not mail twice.
bool LayerTournament::startIfDue() {
    const int end = readStoredEndTime(kEndKey);
    if (!tournamentStartDue(LevelDataManager::getLevel(), end, nowSeconds())) {
        return false;
    }
    mailReward();
    return true;
}

void LayerTournament::reset() {
    engine::KeyValueStore::instance().batch([] {
        // Must come first: it needs the old stars, opponents' totals, run index and end time,
        // which the lines below replace.
        mailReward();
        setStoredInt(kShowedKey, 0);
        setStoredInt(kIndexKey, getStoredInt(kIndexKey, 0) + 1);
        setStoredInt(kUserStarKey, 0);
        generateNames();
        generateEndStars();
        endTime =
            static_cast<int>(std::min<int64_t>(int64_t{nowSeconds()} + kRunLength, INT32_MAX));
        storeEndTime(kEndKey, endTime);
    });
}

void LayerTournament::addPlayerStars(int stars) {
    if (getLeftTime() <= 0) {
        return;
    }
    const int64_t sum = int64_t{getStoredInt(kUserStarKey, 0)} + stars;
    setStoredInt(kUserStarKey, static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

// reset clears the showed key and LayerTournamentIntro sets it, so the answer turns false once the
// intro has been created in a run.
bool LayerTournament::shouldAutoShow() {
    return LevelDataManager::getLevel() > kMinLevel && getLeftTime() > 0 &&
           getStoredInt(kShowedKey, 0) == 0;
}

std::string LayerTournament::randomName() {
    std::mt19937 generator = seededGenerator();
    return tournamentRandomName(generator);
}

void LayerTournament::generateNames() {
    std::mt19937 generator = seededGenerator();
    names.clear();
    std::string joined;
    for (int i = 0; i < kTournamentOpponents; ++i) {
        names.push_back(tournamentRandomName(generator));
        joined += (i ? kJoin : "") + names.back();
    }
    engine::KeyValueStore::instance().setString(kNamesKey, joined);
}

namespace {

// A stored list of the wrong length is shown as it reads (missing entries empty or 0) and reported.
void reportShortList(const char* key, std::size_t count) {
    if (count != static_cast<std::size_t>(kTournamentOpponents)) {
        engine::Diagnostics::report("store", key,
                                    std::to_string(count) + " entries where " +
                                        std::to_string(kTournamentOpponents) + " belong");
    }
}

} // namespace

void LayerTournament::loadNames() {
    names = splitString(engine::KeyValueStore::instance().getString(kNamesKey), kJoin, true);
    if (names.empty()) {
        generateNames();
        return;
    }
    reportShortList(kNamesKey, names.size());
}

void LayerTournament::generateEndStars() {
    std::mt19937 generator = seededGenerator();
    vectorStars = tournamentEndStars(endStars, generator);
    engine::KeyValueStore::instance().setString(kEndStarsKey, joinConfigString(vectorStars));
}

// Scales the stored final totals on each load, not the cached values, so repeated loads do not
// shrink them further. full asks for the totals as they stand at the end of the run.
void LayerTournament::loadStars(bool full) {
    const std::string text = engine::KeyValueStore::instance().getString(kEndStarsKey);
    const std::vector<int> stored = text.empty() ? std::vector<int>{} : parseConfigString(text, 0);
    if (stored.empty()) {
        generateEndStars();
        return;
    }
    reportShortList(kEndStarsKey, stored.size());
    vectorStars = tournamentShownStars(stored, full ? 0 : getLeftTime());
}

// The values stay as of their last load and do not grow by themselves; init reloads them for a new
// board. A stored list shorter than 30 is read again on each call.
const std::vector<int>& LayerTournament::cachedStars() {
    if (vectorStars.size() < kTournamentOpponents) {
        loadStars(false);
    }
    return vectorStars;
}

int LayerTournament::getPlayerRank() {
    return tournamentRank(getStoredInt(kUserStarKey, 0), cachedStars());
}

int LayerTournament::getOpponentStars(int pos) {
    const int rank = getPlayerRank();
    const int opponent = tournamentOpponentAt(pos, rank);
    if (opponent < 0) {
        return getStoredInt(kUserStarKey, 0);
    }
    const std::vector<int>& shown = cachedStars();
    return opponent < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(opponent)]
                                                     : 0;
}

std::string LayerTournament::getEntryName(int pos) {
    const int opponent = tournamentOpponentAt(pos, getPlayerRank());
    if (opponent < 0) {
        return getStringById(kPlayerLabelRow);
    }
    if (names.empty()) {
        loadNames();
    }
    return opponent < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(opponent)]
                                                     : std::string{};
}

int LayerTournament::getRankReward(int rank) {
    return tournamentReward(rank, getStoredInt(kIndexKey, 0));
}

void LayerTournament::mailReward() {
    if (getStoredInt(kUserStarKey, 0) < 1) {
        return;
    }
    // Taken before the stars are cleared, since without stars the rank would read 30 and no reward
    // would go out.
    const int rank = getPlayerRank();
    engine::KeyValueStore::instance().batch([rank] {
        setStoredInt(kUserStarKey, 0);
        if (rank <= 9) {
            LayerInbox::addMail(rank + 1, getRankReward(rank), getStoredInt(kEndKey, 0));
        }
    });
}

// [SECTION] board popup

namespace {

constexpr int kBoardLayoutEntry = 3580;
constexpr int kRowLayoutEntry = 3581;
constexpr int kBadgeTimelineEntry = 3525;
constexpr int kTitleRow = 529;
constexpr int kCloseRow = 530;
constexpr int kNotPlacedRow = 531;
constexpr int kPlayRow = 532;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kLayoutRows = 3;
constexpr int kLastShownRank = 28;
constexpr float kInnerHeight = 2265.0f;
constexpr float kRowX = 298.0f;
constexpr float kFirstRowY = 2219.0f;
// Equal to kRowHeight in tournamentPinnedRowVisible; changing one alone would show the pinned row
// at the wrong scroll positions.
constexpr float kRowStep = 75.0f;
constexpr float kTickSeconds = 1.0f;

} // namespace

void LayerTournament::onEnter() {
    PopupBase::onEnter();
    // The flag is set before init, so entering again does not build twice, even when the layout
    // failed to load.
    if (!built_) {
        built_ = true;
        init();
    }
}

void LayerTournament::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kBoardLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    notPlaced_ = panel->getChildByName("not_placed");
    setTextByIdLines(dynamic_cast<engine::Text*>(notPlaced_), kNotPlacedRow, 2);
    loadNames();
    loadStars(false);
    pinned_ = NodeTournamentRow::create();
    pinned_->bindNode(panel->getChildByName("pinned_row"), this, getPlayerRank());
    addRows(panel);
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    badge_->refreshView(getLeftTime());
    engine::Node* close = tagged(panel->getChildByName("btn_close"), kCloseTag);
    bindButton(close);
    setTextByIdLines(textChild(close), kCloseRow, 2);
    engine::Node* play = tagged(panel->getChildByName("btn_play"), kPlayTag);
    bindButton(play);
    setTextById(textChild(play), kPlayRow);
    setTextById(textChild(panel->getChildByName("title")), kTitleRow);
    refreshView();
    schedule([this](float) { onTick(); }, kTickSeconds, "tournament_tick");
}

void LayerTournament::addRows(engine::Node* panel) {
    list_ = dynamic_cast<engine::ScrollView*>(panel->getChildByName("list"));
    if (!list_) {
        return;
    }
    list_->setScrollBarWidth(0);
    list_->addEventListener(
        [this](engine::ScrollView*, engine::ScrollEventType) { onListScrolled(); });
    list_->setInnerContainerSize({list_->getInnerContainerSize().width, kInnerHeight});
    for (int i = 0; i < kRows; ++i) {
        engine::Node* rowNode = nullptr;
        if (i < kLayoutRows) {
            rowNode = list_->getChildByName("row_" + std::to_string(i + 1));
        } else if (std::shared_ptr<engine::Node> layout =
                       engine::loadLayout(getEncString(kRowLayoutEntry))) {
            // The list takes the layout before the local pointer goes out of scope; rowNode is
            // only a raw pointer to it.
            list_->addChild(layout);
            rowNode = layout.get();
        }
        if (rowNode) {
            // Heights count down from the top: row 0 stands at 2219 and row 29 at 44, inside the
            // inner height of 2265.
            rowNode->setPosition({kRowX, kFirstRowY - kRowStep * static_cast<float>(i)});
        }
        // A row object is added even if its node is missing, so rows_[i] stays board position i.
        auto row = NodeTournamentRow::create();
        row->bindNode(rowNode, this, i);
        rows_.push_back(row);
    }
}

void LayerTournament::onTick() {
    if (badge_) {
        badge_->refreshView(getLeftTime());
    }
}

void LayerTournament::refreshView() {
    const int rank = getPlayerRank();
    const bool shown = rank >= 0 && rank <= kLastShownRank;
    if (notPlaced_) {
        notPlaced_->setVisible(!shown);
    }
    if (list_) {
        list_->setVisible(shown);
    }
    if (shown) {
        updatePinnedRow();
    } else if (pinned_ && pinned_->getRowNode()) {
        // Hidden here directly, because tournamentPinnedRowVisible would show it for rank 30 at
        // any scroll: 29.5 lies beyond the band's lowest end, 24.8 + 4.2 = 29.
        pinned_->getRowNode()->setVisible(false);
    }
}

void LayerTournament::onListScrolled() {
    updatePinnedRow();
}

void LayerTournament::updatePinnedRow() {
    if (!list_ || !pinned_ || !pinned_->getRowNode()) {
        return;
    }
    pinned_->getRowNode()->setVisible(
        tournamentPinnedRowVisible(list_->getInnerContainerPosition().y, getPlayerRank()));
}

void LayerTournament::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (button->getTag() == kPlayTag) {
        // The next layer is requested only if closePopup returns true; the close button resumes
        // the queue instead.
        if (closePopup(kCloseStart, kCloseEnd)) {
            SceneHome::requestLayer(kLayerLevelStart);
        }
    } else if (button->getTag() == kCloseTag) {
        closeResumingQueue(kCloseStart, kCloseEnd);
    }
}
