/*
 * Runs the registration calls of the game's features in one fixed sequence: the items' fly kinds,
 * then the merge, then the timed events. It keeps no state and looks at no result, so what a call
 * leaves behind lives in the registries that the features write to.
 */
#include "game/GameFeatures.h"

#include "events/dice/dreamdash/DreamDashFeature.h"
#include "events/dice/journey/JourneyFeature.h"
#include "events/dice/monopoly/MonopolyFeature.h"
#include "events/minigames/jackpot/JackpotFeature.h"
#include "events/minigames/jigsaw/JigsawFeature.h"
#include "events/minigames/magicpair/MagicPairFeature.h"
#include "events/minigames/monkeyrun/MonkeyRunFeature.h"
#include "events/minigames/wishwheel/WishWheelFeature.h"
#include "events/offers/express/TreasureExpressFeature.h"
#include "events/offers/flowersale/FlowerSaleFeature.h"
#include "events/offers/wheel/MagicalSaleFeature.h"
#include "events/offers/wheel/TreasureWheelFeature.h"
#include "events/offers/wonderdeals/WonderDealsFeature.h"
#include "events/progression/shell/ShellFloorsFeature.h"
#include "events/progression/tournament/TournamentFeature.h"
#include "foundation/ItemManager.h"
#include "merge/MergeFeature.h"

void registerGameFeatures() {
    // The goods of the first subsystems: every item kind, then the coins.
    ItemManager::registerFlyKinds();
    // The merge comes after the fly kinds and before the timed events. A new feature needs both
    // its include above and a call in this function, since including the header alone registers
    // nothing here.
    registerMergeFeature();
    // The timed events, in the order of their types.
    registerTournamentFeature();
    registerMonkeyRunFeature();
    registerMagicPairFeature();
    registerShellFloorsFeature();
    registerMonopolyFeature();
    registerJackpotFeature();
    registerDreamDashFeature();
    registerTreasureWheelFeature();
    registerWishWheelFeature();
    registerTreasureExpressFeature();
    registerMagicalSaleFeature();
    registerFlowerSaleFeature();
    registerJigsawFeature();
    registerJourneyFeature();
    registerWonderDealsFeature();
}
