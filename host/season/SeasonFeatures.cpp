/*
 * Links each season feature to the screen it owns and the player that acts on it, and answers the
 * lookups made on that table. A screen goes to featureOwning, which runs the owns tests in table
 * order and returns the matching entry. The entry's step then acts on the screen through a
 * SeasonPlay, whose taps go to the autoplay. The table is built once and handed out by reference,
 * so a pointer to an entry stays valid and also identifies it.
 */
#include "host/Autoplay.h"
#include "host/season/SeasonPlayers.h"

#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/FlyCredit.h"

namespace {

// The home scene's event icons follow the scheduler's slots from this entry on: the tournament,
// the wheel, then types 1 to 6, then the rest as numbered.
constexpr int kFirstEventIconEntry = 2668;

constexpr int kMonthlyQuestIconEntry = 2686;
constexpr int kFarmPassIconEntry = 2692;

// Turns an event type into the entry of its home icon. The wheel takes slot 1, so iconOf gives
// 2668 + 1 = 2669 for it, and the types from monkey run to dream dash move up by one. Any other
// type uses its own number as the slot.
constexpr int iconOf(int activity) {
    const int slot = activity == kActivityTreasureWheel ? 1
                     : activity >= kActivityMonkeyRun && activity <= kActivityDreamDash
                         ? activity + 1
                         : activity;
    return kFirstEventIconEntry + slot;
}

} // namespace

// A null node, or one that is not a widget, fails the cast and gives false, so the result of a
// lookup can be passed in unchecked.
bool tappable(const engine::Node* node) {
    const auto* widget = dynamic_cast<const engine::Widget*>(node);
    return widget != nullptr && widget->isVisibleInTree() && widget->isEnabled();
}

// Leaves played alone, so a tap that only moves through the screen is not counted as play.
bool SeasonPlay::press(engine::Node& screen, int tag) {
    return autoplay.tapButtonTagged(screen, tag);
}

bool SeasonPlay::play(engine::Node& screen, int tag) {
    const bool pressed = press(screen, tag);
    // Once set, played stays set: a later press that finds no button does not clear it.
    played = played || pressed;
    return pressed;
}

// The features whose screens are not in the game yet have no owner: the summary lists them and
// the season cannot open them.
const std::vector<SeasonFeature>& seasonFeatures() {
    // SeasonReport finds a row by the entry's address in this vector, so the vector must not grow
    // or be copied once it is in use. Entries that stop early get icon entry 0 and playsItsPopups
    // false.
    static const std::vector<SeasonFeature> features = {
        {"tournament", kActivityTournament, ownsTournament, playTournament,
         iconOf(kActivityTournament)},
        {"monkey-run", kActivityMonkeyRun, ownsMonkeyRun, playMonkeyRun,
         iconOf(kActivityMonkeyRun)},
        {"magic-pair", kActivityMagicPair, ownsMagicPair, playMagicPair,
         iconOf(kActivityMagicPair)},
        {"magic-pair-board", -1, ownsMagicPairGame, playMagicPairGame},
        {"mini-game-shop", -1, ownsMiniGameShop, playMiniGameShop},
        {"shell-floors", kActivityShellFloors, ownsShellFloors, playShellFloors,
         iconOf(kActivityShellFloors)},
        {"monopoly", kActivityMonopoly, ownsMonopoly, playMonopoly, iconOf(kActivityMonopoly)},
        {"monopoly-boxes", -1, ownsMonopolyBoxes, playMonopolyBoxes},
        {"jackpot", kActivityJackpot, ownsJackpot, playJackpot, iconOf(kActivityJackpot)},
        {"dream-dash", kActivityDreamDash, ownsDreamDash, playDreamDash, iconOf(kActivityDreamDash),
         true},
        {"treasure-wheel", kActivityTreasureWheel, ownsTreasureWheel, playTreasureWheel,
         iconOf(kActivityTreasureWheel)},
        {"wish-wheel", kActivityWishWheel, ownsWishWheel, playWishWheel,
         iconOf(kActivityWishWheel)},
        {"treasure-express", kActivityTreasureExpress, ownsTreasureExpress, playTreasureExpress,
         iconOf(kActivityTreasureExpress)},
        {"magical-sale", kActivityMagicalSale, ownsMagicalSale, playMagicalSale,
         iconOf(kActivityMagicalSale)},
        {"flower-sale", kActivityFlowerSale, ownsFlowerSale, playFlowerSale,
         iconOf(kActivityFlowerSale)},
        {"flower-picker", -1, ownsFlowerSalePicker, playFlowerSalePicker},
        {"jigsaw", kActivityJigsaw, ownsJigsaw, playJigsaw, iconOf(kActivityJigsaw)},
        {"jigsaw-shop", -1, ownsJigsawShop, playJigsawShop},
        {"journey", kActivityJourney, ownsJourney, playJourney, iconOf(kActivityJourney)},
        {"wonder-deals", kActivityWonderDeals, ownsWonderDeals, playWonderDeals,
         iconOf(kActivityWonderDeals)},
        {"sale", -1, ownsSale, playSale},
        {"piggy-bank", -1, ownsPiggyBank, playPiggyBank},
        {"coin-store", -1, ownsCoinStore, playCoinStore},
        {"video-coins", -1, ownsVideoCoins, playVideoCoins},
        {"merge", -1, ownsMerge, playMerge, 0, true},
        {"build-area", -1, ownsBuildSelect, playBuildSelect},
        {"farm-pass", -1, ownsFarmPass, playFarmPass, kFarmPassIconEntry},
        {"monthly-quest", -1, ownsMonthlyQuest, playMonthlyQuest, kMonthlyQuestIconEntry},
    };
    return features;
}

// Searches the whole subtree depth first, but does not test node itself.
bool hasUnsettledFly(const engine::Node& node) {
    for (const auto& child : node.getChildren()) {
        const auto* fly = dynamic_cast<const FlyCredit*>(child.get());
        // The search also goes below a settled fly, since another one may still be under way
        // there.
        if ((fly != nullptr && !fly->settled()) || hasUnsettledFly(*child)) {
            return true;
        }
    }
    return false;
}

const SeasonFeature* featureOwning(engine::Node& screen) {
    for (const SeasonFeature& feature : seasonFeatures()) {
        // The first match wins, so if two tests accept the same screen the earlier entry gets it.
        if (feature.owns != nullptr && feature.owns(screen)) {
            return &feature;
        }
    }
    return nullptr;
}

std::vector<std::string> playableFeatures() {
    std::vector<std::string> names;
    for (const SeasonFeature& feature : seasonFeatures()) {
        if (feature.owns != nullptr) {
            names.emplace_back(feature.name);
        }
    }
    return names;
}
