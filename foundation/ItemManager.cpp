/*
 * Turns an item kind and an amount into a stored credit, a price, an icon or an icon fly. Tables
 * indexed by the kind's number hold its rules: addItem and addItemCount look up a Route there, and
 * route() carries it out as a count, a timer, coins, lives time or a feature's callback. Icon
 * building takes the layout and the form of the amount text from two more tables. A fly stores its
 * amount as pending and pays it through addItemCount on landing; registerFlyKinds hands FlyCredit
 * the same keys and pay functions, which creditPending relies on.
 */
#include "foundation/ItemManager.h"

#include "engine/Diagnostics.h"

// [SECTION] Kind rules: unlock levels, default counts, where addItem and addItemCount send an
// amount [SECTION] Inventory: counts, timers, unlocks, prices [SECTION] Reward icons: layouts and
// amount texts, glow and platform frames [SECTION] Item fly and its curve

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerLives.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// [SECTION] Kind rules

enum class Route : std::uint8_t {
    // The credit is dropped silently, with no notice and no report.
    Nothing,
    Count,        ///< the kind's stored count
    TimerMinutes, ///< the kind's own unlimited-use timer, amount x 60 s
    Coins,
    LivesMinutes, ///< unlimited lives, amount x 60 s
    Feature,      ///< the credit function its feature registered (an event's dice or drops)
    AllPercents,  ///< each of the four percent kinds 33 to 36
};

// What a change of a stored count announces.
enum class CountNotice : std::uint8_t { Booster, LevelChestThenBooster, StarChestOnly };

// One row of kRules. defaultCount is what getItemCount gives while nothing is stored, so a first
// credit builds on it: a kind with default 3 that receives 2 stores 5. notice matters only to a
// kind that takes the Count route.
struct KindRule {
    int unlockLevel;
    int defaultCount;
    Route addItem;
    Route addItemCount;
    CountNotice notice = CountNotice::Booster;
};

using R = Route;
// addItem does nothing for these kinds; they are credited through addItemCount alone.
constexpr KindRule kCounted{0, 3, R::Nothing, R::Count};
constexpr KindRule kPercent{0, 0, R::Nothing, R::Count};
constexpr KindRule kTimer{0, 3, R::TimerMinutes, R::TimerMinutes};
constexpr KindRule kBooster(int unlockLevel) {
    return {unlockLevel, 3, R::Count, R::Count};
}

// Kind 16 through addItem credits lives time like addItemCount: the timer of kind 16 is read by
// nothing, and a chest's "n min" of lives must not be lost.
constexpr std::array<KindRule, kGameItemCount> kRules{{
    kBooster(6),                                                      // 0 shuffle
    kBooster(21),                                                     // 1 rocket
    kBooster(4),                                                      // 2 hint
    kBooster(11),                                                     // 3 lightning
    kBooster(12),                                                     // 4 hint tiles
    kBooster(15),                                                     // 5 rocket tiles
    kBooster(18),                                                     // 6 bucket tiles
    kTimer,                                                           // 7
    kTimer,                                                           // 8
    kTimer,                                                           // 9
    kTimer,                                                           // 10
    {23, 3, R::Nothing, R::Count},                                    // 11
    {5, 3, R::Nothing, R::Count},                                     // 12
    kCounted,                                                         // 13
    {0, 0, R::Coins, R::Coins},                                       // 14 coins
    {0, 3, R::Count, R::Count},                                       // 15 lives refill
    {0, 3, R::LivesMinutes, R::LivesMinutes},                         // 16 unlimited lives
    {0, 3, R::Feature, R::Feature},                                   // 17
    kTimer,                                                           // 18 level-coin boost
    kCounted,                                                         // 19
    kCounted,                                                         // 20
    {0, 3, R::Nothing, R::Feature},                                   // 21
    {0, 3, R::Nothing, R::Nothing},                                   // 22 shown only
    {0, 3, R::Nothing, R::Feature},                                   // 23
    kCounted,                                                         // 24
    kCounted,                                                         // 25
    kCounted,                                                         // 26
    kCounted,                                                         // 27
    kCounted,                                                         // 28
    kCounted,                                                         // 29
    kCounted,                                                         // 30
    kCounted,                                                         // 31
    kCounted,                                                         // 32
    kPercent,                                                         // 33
    kPercent,                                                         // 34
    {0, 0, R::Nothing, R::Count, CountNotice::LevelChestThenBooster}, // 35
    {0, 0, R::Nothing, R::Count, CountNotice::StarChestOnly},         // 36
    {0, 0, R::Nothing, R::AllPercents},                               // 37
    kCounted,                                                         // 38
    {0, 3, R::Nothing, R::Feature},                                   // 39
    kCounted,                                                         // 40
    kCounted,                                                         // 41
    {31, 3, R::Nothing, R::Count},                                    // 42 flashlight
    kCounted,                                                         // 43
}};

constexpr int kSecondsPerMinute = 60;
// A booster is free for this long on the very level that unlocks it.
constexpr int kUnlockLevelFreeSeconds = 3600;

// The tables are indexed by the raw number with no bounds check of their own, so a kind that comes
// from outside has to pass here before ruleOf or another table is read.
bool isKnownKind(GameItem kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kGameItemCount;
}

const KindRule& ruleOf(GameItem kind) {
    return kRules[static_cast<std::size_t>(kind)];
}

// The number is part of the saved key, as in "booster_count3", so renumbering the kinds would
// attach saved counts, timers and pending amounts to other items.
std::string numberedKey(const char* prefix, GameItem kind) {
    return prefix + std::to_string(static_cast<int>(kind));
}

std::string countKey(GameItem kind) {
    return numberedKey("booster_count", kind);
}

std::string timerKey(GameItem kind) {
    // The spelling belongs to the saved key; changing it would lose the timers players already
    // have.
    return numberedKey("unlimitied_booster_end_time", kind);
}

// For counts: spending 8 from 5 leaves 0, and a sum past INT_MAX stays at INT_MAX.
int saturate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

// For times, where a negative value is kept, so a negative amount can shorten a timer.
int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int minutesToSeconds(int minutes) {
    // Multiplied in 64 bits, because more than 35,791,394 minutes would overflow an int of
    // seconds.
    return clampToInt(static_cast<long long>(minutes) * kSecondsPerMinute);
}

void post(const char* notice) {
    engine::NotificationCenter::getInstance().post(notice);
}

void addToCount(GameItem kind, int amount) {
    // The old count is read through getItemCount, so the default and the floor of 0 are already
    // applied before the amount is added.
    const long long sum = static_cast<long long>(ItemManager::getItemCount(kind)) + amount;
    setStoredInt(countKey(kind), saturate(sum));
    switch (ruleOf(kind).notice) {
    case CountNotice::Booster:
        post("booster_count_change");
        break;
    case CountNotice::LevelChestThenBooster:
        post("refresh_level_chest");
        post("booster_count_change");
        break;
    // Kind 36 posts only its chest notice, so a view that listens for "booster_count_change" is
    // not told of it.
    case CountNotice::StarChestOnly:
        post("refresh_star_chest");
        break;
    }
}

// The kinds their features keep, registered from the game's wiring.
std::array<ItemManager::FeatureItem, kGameItemCount>& featureItems() {
    // Built on first use, so a registration is valid whatever the order in which other statics are
    // set up.
    static std::array<ItemManager::FeatureItem, kGameItemCount> items{};
    return items;
}

void creditFeatureItem(GameItem kind, int amount) {
    // A feature may register only some of its callbacks, or none. Without add the amount goes
    // nowhere, and the report is the only trace of it.
    if (void (*add)(int) = featureItems()[static_cast<std::size_t>(kind)].add) {
        add(amount);
        return;
    }
    engine::Diagnostics::report("item", "kind " + std::to_string(static_cast<int>(kind)),
                                "no feature registered its credit; " + std::to_string(amount) +
                                    " not credited");
}

void route(Route r, GameItem kind, int amount) {
    switch (r) {
    case Route::Nothing:
        return;
    case Route::Count:
        addToCount(kind, amount);
        return;
    case Route::TimerMinutes:
        // The timer is stored under this very kind. Kinds 7 to 10 are credited here and read back
        // for kinds 3 to 6 through timerKind.
        ItemManager::addUnlimitedTime(kind, minutesToSeconds(amount));
        return;
    case Route::Coins:
        ItemCoins::addCoins(amount);
        return;
    case Route::LivesMinutes:
        LayerLives::addUnlimitedTime(minutesToSeconds(amount));
        return;
    case Route::Feature:
        creditFeatureItem(kind, amount);
        return;
    case Route::AllPercents:
        // The amount is not split: 10 adds 10 to each of the four kinds. Going through
        // addItemCount gives each one its own notice, and as all four take the Count route the
        // call does not come back here.
        for (GameItem percent :
             {GameItem::PercentLevelWinCoins, GameItem::PercentLifeRegeneration,
              GameItem::PercentLevelChestDiscount, GameItem::PercentStarChestDiscount}) {
            ItemManager::addItemCount(percent, amount);
        }
        return;
    }
}

// Kinds 3 to 6 run on the timers of 7 to 10.
GameItem timerKind(GameItem kind) {
    const int k = static_cast<int>(kind);
    // Kind 3 reads the timer of 7 and kind 6 that of 10; kinds such as 0 or 18 keep their own.
    return k >= 3 && k <= 6 ? GameItem(k + 4) : kind;
}

int storedEndTime(GameItem kind) {
    // A timer that was never started reads as 0, which lies in the past and so counts as run out.
    return getStoredInt(timerKey(kind), 0);
}

// [SECTION] Prices

struct PriceRow {
    // Six slots serve both sets of bands. Four in-level starts give bands 0 to 4, so those rows
    // fill five slots and the sixth is not reached; five pre-level starts give bands 0 to 5.
    int band[6];
};

constexpr std::array<int, 4> kInLevelBands{14, 66, 105, 1500};
constexpr PriceRow kShufflePrices{{1500, 3000, 4500, 6000, 12000}};
constexpr PriceRow kRocketPrices{{2500, 5000, 8000, 10000, 20000}};
constexpr PriceRow kHintPrices{{2000, 2500, 3500, 4000, 8000}};

constexpr std::array<int, 5> kPreLevelBands{66, 105, 200, 625, 999};
constexpr PriceRow kLightningPrices{{500, 800, 1000, 1500, 2000, 2500}};
constexpr PriceRow kHintTilesPrices{{800, 1200, 1500, 2000, 3000, 3500}};
constexpr PriceRow kTilePrices{{1000, 1500, 2500, 2500, 3000, 4000}};

constexpr int kFlatPrice12 = 7000;

// The band of a level: how many band starts it has reached.
template <std::size_t N> int bandOf(const std::array<int, N>& starts, int level) {
    int band = 0;
    for (int start : starts) {
        // A level equal to a start already belongs to the higher band. Level 66 has reached 14 and
        // 66 of the in-level starts, which is band 2 and a shuffle price of 4500; level 13 is band
        // 0 and costs 1500.
        band += level >= start ? 1 : 0;
    }
    return band;
}

} // namespace

// [SECTION] Inventory

void ItemManager::registerFeatureItem(GameItem kind, const FeatureItem& item) {
    if (isKnownKind(kind)) {
        // A later registration replaces the whole record of that kind, callbacks left empty
        // included.
        featureItems()[static_cast<std::size_t>(kind)] = item;
    }
}

void ItemManager::addItem(GameItem kind, int amount) {
    if (!isKnownKind(kind)) {
        return;
    }
    const Route r = ruleOf(kind).addItem;
    // The counted kinds go through addItemCount, with its notices.
    if (r == Route::Count) {
        // Both routes are Count for such a kind, so the result is the same as a direct
        // addItemCount.
        addItemCount(kind, amount);
        return;
    }
    route(r, kind, amount);
}

void ItemManager::addItemCount(GameItem kind, int amount) {
    if (!isKnownKind(kind)) {
        return;
    }
    route(ruleOf(kind).addItemCount, kind, amount);
}

void ItemManager::addUnlimitedTime(GameItem kind, int seconds) {
    if (!isKnownKind(kind)) {
        return;
    }
    const int end = storedEndTime(kind);
    const int now = nowSeconds();
    // A running timer is extended and one that has run out starts from now. With 60 seconds added
    // at time 900, an end of 1000 becomes 1060 and an end of 800 becomes 960.
    const long long base = end > now ? end : now;
    setStoredInt(timerKey(kind), clampToInt(base + seconds));
}

int ItemManager::getItemCount(GameItem kind) {
    if (!isKnownKind(kind)) {
        return 0;
    }
    // Coins live in their own balance, not under a count key, so they are answered before any
    // stored count is read.
    if (kind == GameItem::Coins) {
        return ItemCoins::getCoins();
    }
    // A feature that keeps its own count takes precedence; one that registered no count falls
    // through to the stored value.
    if (int (*count)() = featureItems()[static_cast<std::size_t>(kind)].count) {
        return count();
    }
    // Counts never go below 0: a stored negative one would swallow the next credits.
    return std::max(0, getStoredInt(countKey(kind), ruleOf(kind).defaultCount));
}

bool ItemManager::isItemUnlocked(GameItem kind) {
    const int unlock = getUnlockLevel(kind);
    // An unlock level of 0 means the kind has none. It is reported as locked at every level, not
    // as open from the start.
    return unlock > 0 && LevelDataManager::getLevel() >= unlock;
}

int ItemManager::getUnlockLevel(GameItem kind) {
    return isKnownKind(kind) ? ruleOf(kind).unlockLevel : 0;
}

bool ItemManager::isUnlimitedActive(GameItem kind) {
    if (!isKnownKind(kind)) {
        return false;
    }
    const GameItem k = timerKind(kind);
    const int now = nowSeconds();
    long long end = storedEndTime(k);
    // These four kinds are free on the level that unlocks them. The end is taken from now at each
    // call and never stored, so it stays ahead for as long as the player is on that level, and
    // getUnlimitedSecondsLeft, which reads only the stored timer, does not include it.
    const bool inLevelBooster = k == GameItem::Shuffle || k == GameItem::Rocket ||
                                k == GameItem::Hint || k == GameItem::Flashlight;
    if (inLevelBooster && LevelDataManager::getLevel() == getUnlockLevel(k)) {
        end = static_cast<long long>(now) + kUnlockLevelFreeSeconds;
    }
    // A timer that ends in this very second is already over.
    return end > now;
}

int ItemManager::getUnlimitedSecondsLeft(GameItem kind) {
    if (!isKnownKind(kind)) {
        return 0;
    }
    // Subtracted in 64 bits and floored, so an expired timer gives 0 and not a negative time.
    const long long left = static_cast<long long>(storedEndTime(timerKind(kind))) - nowSeconds();
    return left > 0 ? clampToInt(left) : 0;
}

// The price follows the player's current level, so it can change between two calls. A result of 0
// marks a kind that has no price here.
int ItemManager::getBoosterPrice(GameItem kind) {
    const int level = LevelDataManager::getLevel();
    const int inLevel = bandOf(kInLevelBands, level);
    const int preLevel = bandOf(kPreLevelBands, level);
    switch (kind) {
    case GameItem::Shuffle:
        return kShufflePrices.band[inLevel];
    case GameItem::Rocket:
    case GameItem::PricedBooster11:
        return kRocketPrices.band[inLevel];
    case GameItem::Hint:
        return kHintPrices.band[inLevel];
    case GameItem::Lightning:
        return kLightningPrices.band[preLevel];
    case GameItem::HintTiles:
        return kHintTilesPrices.band[preLevel];
    case GameItem::RocketTiles:
    case GameItem::BucketTiles:
    case GameItem::Flashlight:
        return kTilePrices.band[preLevel];
    case GameItem::PricedBooster12:
        return kFlatPrice12;
    default:
        return 0;
    }
}

// [SECTION] Reward icons

namespace {

// Marks a kind without an icon layout, for which createItemIcon returns null.
constexpr int kNoIcon = -1;
// The string-table entry of each kind's icon layout.
constexpr std::array<int, kGameItemCount> kIconEntries{{
    17,      18,      19,      20, 21, 22, 23, 24, 25, 26, 27, // 0..10
    kNoIcon, kNoIcon, kNoIcon,                                 // 11..13
    28,      29,      30,      31, 32, 33, 34, 35,             // 14..21
    37,      36,      38,                                      // 22..24
    39,      39,      42,      43,                             // 25..28
    44,      45,      46,      47, 48, 49, 50, 51, 52, 53,     // 29..38
    54,      56,      57,      58,                             // 39..42
    kNoIcon,                                                   // 43
}};

enum class AmountText : std::uint8_t {
    Times,     ///< "X" and n
    Minutes,   ///< n and "min"
    Thousands, ///< n with thousands commas
    CoinPrize, ///< "+12,3k"
    Percent,   ///< n and "%"
    BankK,     ///< "+25K", plain text only
    None,      ///< both texts hidden
};

using T = AmountText;
constexpr std::array<AmountText, kGameItemCount> kAmountTexts{{
    T::Times,     T::Times,   T::Times,     T::Times,     T::Times,   T::Times, T::Times, // 0..6
    T::Minutes,   T::Minutes, T::Minutes,   T::Minutes,                                   // 7..10
    T::None,      T::None,    T::None,                                                    // 11..13
    T::Thousands, T::Times,   T::Minutes,   T::Times,     T::Minutes,                     // 14..18
    T::Times,     T::Times,   T::Times,     T::CoinPrize,                                 // 19..22
    T::Times,     T::Times,   T::Thousands, T::Thousands,                                 // 23..26
    T::None,      T::Times,   T::Times,     T::Times,     T::Times,   T::Times,           // 27..32
    T::Percent,   T::Percent, T::Percent,   T::Percent,   T::Percent,                     // 33..37
    T::Times,     T::Times,   T::BankK,     T::None,      T::Times,   T::None,            // 38..43
}};

constexpr int kGlowFrameEntry = 0;
constexpr int kFrameContentEntry = 1;
constexpr int kFrameHolderEntry = 2;
constexpr int kBitmapTextEntry = 3;
constexpr int kGlowRaysEntry = 5;
constexpr int kPlatformEntry = 7;
constexpr int kCoinCellFirstEntry = 40;
constexpr int kCoinCellSecondEntry = 41;
constexpr float kRaysTurnSeconds = 10.0f;
constexpr int kFrameLoopLastFrame = 120;

std::string formatText(const char* format, int a, int b = 0) {
    // Two ints at full length with the signs around them take 25 characters in the coin prize
    // format, so the buffer has room to spare, and snprintf would cut a longer text instead of
    // overrunning.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

std::string amountText(AmountText form, int n) {
    switch (form) {
    case AmountText::Times:
        return "X" + std::to_string(n);
    case AmountText::Minutes:
        return std::to_string(n) + "min";
    case AmountText::Thousands:
        return CsvTextTable::formatThousands(n);
    case AmountText::CoinPrize:
        // Tenths of a thousand are cut, not rounded: 12345 gives 12 and 345 / 100 = 3, so
        // "+12,3k", and 12399 gives the same text.
        return formatText("+%d,%dk", n / 1000, (n % 1000) / 100);
    case AmountText::Percent:
        return std::to_string(n) + "%";
    case AmountText::BankK:
        // Whole thousands only: 25900 becomes "+25K".
        return "+" + std::to_string(n / 1000) + "K";
    case AmountText::None:
        return {};
    }
    return {};
}

// The two amount labels of an icon: the plain "Text" and the bitmap-font one.
struct AmountLabels {
    // Both pointers are borrowed from the icon and last only as long as it does. Either is null
    // when the layout has no such child, which the methods below allow for.
    engine::Text* plain = nullptr;
    engine::BitmapText* bitmap = nullptr;

    void hide() const {
        for (engine::Node* label :
             {static_cast<engine::Node*>(plain), static_cast<engine::Node*>(bitmap)}) {
            if (label) {
                label->setVisible(false);
            }
        }
    }

    // Shows one label and hides the other without checking that the wanted one exists, so an icon
    // that has only the plain label shows no amount when bitmapFont is set.
    void show(bool bitmapFont) const {
        if (plain) {
            plain->setVisible(!bitmapFont);
        }
        if (bitmap) {
            bitmap->setVisible(bitmapFont);
        }
    }
};

AmountLabels labelsOf(engine::Node* icon) {
    return {icon->getChildByName<engine::Text>("Text"),
            icon->getChildByName<engine::BitmapText>(getEncString(kBitmapTextEntry))};
}

void setVisibleChild(engine::Node* parent, int entry, bool visible) {
    if (engine::Node* child = parent->getChildByName(getEncString(entry))) {
        child->setVisible(visible);
    }
}

void applyAmount(GameItem kind, int n, const AmountLabels& labels, bool bitmapFont) {
    const AmountText form = kAmountTexts[static_cast<std::size_t>(kind)];
    const std::string text = amountText(form, n);
    if (form == AmountText::None) {
        labels.hide();
        return;
    }
    if (form == AmountText::BankK) {
        // The bitmap label is hidden and given no text, so the caller's font flag has no effect on
        // this form.
        labels.show(false);
        if (labels.plain) {
            labels.plain->setString(text);
        }
        return;
    }
    labels.show(bitmapFont);
    // Both labels get the text, the hidden one too, so createItemIconGlow can switch the font
    // afterwards without writing it again.
    if (labels.plain) {
        labels.plain->setString(text);
    }
    if (labels.bitmap) {
        labels.bitmap->setString(text);
    }
}

void offsetLabels(const AmountLabels& labels, int yOffset) {
    if (yOffset == 0) {
        return;
    }
    for (engine::Node* label :
         {static_cast<engine::Node*>(labels.plain), static_cast<engine::Node*>(labels.bitmap)}) {
        if (label) {
            // The shift is added to the present position, so a second call on the same icon would
            // move the labels twice.
            label->setPositionY(label->getPositionY() + static_cast<float>(yOffset));
        }
    }
}

// Kinds whose text follows the bitmap-font flag (the others keep their fixed text rule).
bool textFollowsFlag(GameItem kind) {
    const AmountText form = kAmountTexts[static_cast<std::size_t>(kind)];
    return form != AmountText::None && form != AmountText::BankK;
}

// The frame's holder: its content child, then that node's holder child.
engine::Node* frameHolder(engine::Node* frame) {
    engine::Node* content = frame->getChildByName(getEncString(kFrameContentEntry));
    // Null when either level is missing; callers then leave the holder alone.
    return content ? content->getChildByName(getEncString(kFrameHolderEntry)) : nullptr;
}

void loopFrameTimeline(engine::Node* frame, int entry) {
    // One string-table entry names both the layout and its timeline, so the caller passes the
    // entry it loaded the frame with.
    if (auto timeline = engine::loadTimeline(getEncString(entry))) {
        frame->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kFrameLoopLastFrame, true);
    }
}

// The glow frame around an icon; the icon alone (or an empty node) when the frame is missing.
std::shared_ptr<engine::Node> glowFrame(const std::shared_ptr<engine::Node>& icon) {
    std::shared_ptr<engine::Node> frame = engine::loadLayout(getEncString(kGlowFrameEntry));
    if (!frame) {
        return icon ? icon : engine::Node::create();
    }
    engine::Node* holder = frameHolder(frame.get());
    // A null icon, as for a kind without a layout, still yields the animated frame, only with
    // nothing in it.
    if (holder && icon) {
        holder->addChild(icon);
    }
    if (engine::Node* content = frame->getChildByName(getEncString(kFrameContentEntry))) {
        if (engine::Node* rays = content->getChildByName(getEncString(kGlowRaysEntry))) {
            // One full turn every ten seconds, repeated for as long as the frame lives.
            rays->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(kRaysTurnSeconds, 360.0f)));
        }
    }
    loopFrameTimeline(frame.get(), kGlowFrameEntry);
    return frame;
}

} // namespace

std::shared_ptr<engine::Node> ItemManager::createItemIcon(GameItem kind, int amount, int yOffset,
                                                          bool bitmapFont) {
    // A kind of -1 asks for an empty place and gets a bare node. Other kinds outside the table,
    // those without an icon entry and a layout that fails to load give null, so callers have to
    // check the result.
    if (static_cast<int>(kind) == -1) {
        return engine::Node::create();
    }
    if (!isKnownKind(kind) || kIconEntries[static_cast<std::size_t>(kind)] == kNoIcon) {
        return nullptr;
    }
    std::shared_ptr<engine::Node> icon =
        engine::loadLayout(getEncString(kIconEntries[static_cast<std::size_t>(kind)]));
    if (!icon) {
        return nullptr;
    }
    if (kind == GameItem::DreamDashCoinCell || kind == GameItem::DreamDashCoinCell2) {
        // The two kinds differ only in which cell of the layout is shown; setVisibleChild passes
        // over a cell that is absent.
        const bool first = kind == GameItem::DreamDashCoinCell;
        setVisibleChild(icon.get(), kCoinCellFirstEntry, first);
        setVisibleChild(icon.get(), kCoinCellSecondEntry, !first);
    }
    if (auto dress = featureItems()[static_cast<std::size_t>(kind)].dressIcon) {
        // The feature dresses the icon before the labels are looked up, so labels it adds are
        // found, and the amount text is written after any text it set.
        dress(icon.get());
    }
    const AmountLabels labels = labelsOf(icon.get());
    offsetLabels(labels, yOffset);
    applyAmount(kind, amount, labels, bitmapFont);
    return icon;
}

std::shared_ptr<engine::Node> ItemManager::createItemIconGlow(GameItem kind, int amount,
                                                              int yOffset, bool bitmapFont) {
    std::shared_ptr<engine::Node> icon = createItemIcon(kind, amount, yOffset, false);
    // Kinds whose text is hidden or plain only are left out, since show() would bring back labels
    // that applyAmount had hidden.
    if (icon && isKnownKind(kind) && textFollowsFlag(kind)) {
        labelsOf(icon.get()).show(bitmapFont);
    }
    return glowFrame(icon);
}

std::shared_ptr<engine::Node> ItemManager::createItemIconGlowRecord(const Item& item, int yOffset,
                                                                    bool bitmapFont) {
    // The font flag goes straight in, because applyAmount already keeps the kinds with a fixed
    // text rule apart.
    return glowFrame(createItemIcon(item.kind, item.count, yOffset, bitmapFont));
}

std::shared_ptr<engine::Node> ItemManager::createItemIconPlatform(GameItem kind, int amount,
                                                                  int yOffset, bool showText) {
    std::shared_ptr<engine::Node> icon = createItemIcon(kind, amount, yOffset, false);
    if (icon && !showText) {
        // Hiding the plain label is enough: the icon was built with bitmapFont false, so its
        // bitmap label is hidden already.
        if (engine::Node* text = icon->getChildByName("Text")) {
            text->setVisible(false);
        }
    }
    std::shared_ptr<engine::Node> platform = engine::loadLayout(getEncString(kPlatformEntry));
    if (!platform) {
        return icon ? icon : engine::Node::create();
    }
    engine::Node* holder = frameHolder(platform.get());
    if (holder && icon) {
        holder->addChild(icon);
    }
    loopFrameTimeline(platform.get(), kPlatformEntry);
    return platform;
}

// [SECTION] Item fly and its curve

namespace {

constexpr float kItemFlySeconds = 1.0f;
// The fly's amount text sits one point higher than a list icon's.
constexpr int kFlyTextOffset = 1;

std::string pendingKey(GameItem kind) {
    // flyItemIcon and registerFlyKinds must use the same key, or an amount stored by a fly would
    // not be matched with its pay function.
    return numberedKey(ItemManager::kPendingKeyPrefix, kind);
}

FlyCredit::Pay creditOf(GameItem kind) {
    // Pays through addItemCount and not addItem, which would drop the kinds whose addItem route is
    // Nothing. The kind is copied into the function, so it can be kept beyond this call.
    return [kind](int amount) { ItemManager::addItemCount(kind, amount); };
}

// The rounded constants the fly paths were tuned with.
constexpr float kPi = 3.1415925f;
constexpr float kSideTurnDegrees = 90.0f;

float sideFactor() {
    // One of 0.3, 0.4, 0.5, 0.6 or 0.7, so that flies between the same two points do not all
    // follow one path.
    return static_cast<float>(std::rand() % 5) * 0.1f + 0.3f;
}

// Takes the middle of the way and pushes it sideways by 0.15 to 0.35 of the distance. From (0, 0)
// to (100, 0) with a turn of -90 degrees, x stays near 50 and y falls between -15 and -35; a turn
// of +90 puts y between 15 and 35. With from equal to to the distance is 0 and the point is from
// itself.
engine::Vec2 controlPoint(engine::Vec2 from, engine::Vec2 to, float turnDegrees) {
    const engine::Vec2 d = to - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    const float degrees = std::atan2(d.y, d.x) * 180.0f / kPi + turnDegrees;
    const float radians = degrees * kPi / 180.0f;
    // The two factors are drawn apart, x first.
    const float kx = sideFactor();
    const float ky = sideFactor();
    return {from.x + (d.x + kx * distance * std::cos(radians)) * 0.5f,
            from.y + (d.y + ky * distance * std::sin(radians)) * 0.5f};
}

} // namespace

engine::Vec2 ItemManager::curveControlPoint(engine::Vec2 from, engine::Vec2 to) {
    return controlPoint(from, to, -kSideTurnDegrees);
}

engine::Vec2 ItemManager::curveControlPointMirrored(engine::Vec2 from, engine::Vec2 to) {
    return controlPoint(from, to, kSideTurnDegrees);
}

void ItemManager::flyItemIcon(GameItem kind, engine::Node* parent, engine::Vec2 from,
                              engine::Vec2 to, int amount, float scale) {
    std::shared_ptr<engine::Node> icon =
        parent ? createItemIcon(kind, amount, kFlyTextOffset, false) : nullptr;
    // Nothing to fly: credited at once, so the reward cannot wait on a node that never lands.
    if (!icon || !isKnownKind(kind)) {
        // A kind of -1 also ends here, since it gets a bare node but has no rule; addItemCount
        // then ignores it.
        addItemCount(kind, amount);
        return;
    }
    icon->setPosition(from);
    icon->setScale(scale);
    // Hidden until the Show at the head of the sequence runs.
    icon->setVisible(false);
    parent->addChild(icon);
    std::shared_ptr<FlyCredit> credit = FlyCredit::create(pendingKey(kind), amount, creditOf(kind));
    // As a child of the icon the credit shares its lifetime, so it goes when the icon is removed,
    // whether the fly has landed or not.
    icon->addChild(credit);
    const engine::Vec2 c1 = curveControlPoint(from, to);
    // The same call again on purpose: each draws its own factors, so the two control points differ
    // but lie on the same side of the path.
    const engine::Vec2 c2 = curveControlPoint(from, to);
    // Held weakly, so the action does not keep the credit alive once the icon has let it go. The
    // callback comes before RemoveSelf in the sequence, because removing the icon would take the
    // credit with it before it had paid.
    std::weak_ptr<FlyCredit> weak = credit;
    icon->runAction(engine::Sequence::create(engine::Show::create(),
                                             engine::BezierTo::create(kItemFlySeconds, c1, c2, to),
                                             engine::CallFunc::create([weak] {
                                                 if (auto held = weak.lock()) {
                                                     held->payRest();
                                                 }
                                             }),
                                             engine::RemoveSelf::create()));
}

void ItemManager::registerFlyKinds() {
    // Every kind is registered, because a pending amount left in the store may belong to whichever
    // kind was in the air.
    for (int k = 0; k < kGameItemCount; ++k) {
        FlyCredit::registerKind(pendingKey(GameItem(k)), creditOf(GameItem(k)));
    }
    // Coin flies store their amount under a key of their own, apart from the numbered key of the
    // coins kind, and pay straight into the balance.
    FlyCredit::registerKind(ItemCoins::kPendingKey, ItemCoins::addCoins);
}

void ItemManager::creditPending() {
    FlyCredit::payAllPending();
}
