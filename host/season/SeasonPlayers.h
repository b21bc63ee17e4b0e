#pragma once

// The feature players of the season, one pair per feature: whether a screen is the feature's, and
// one step of play on it (false: done, close it). Listed in SeasonFeatures.cpp.

#include "host/season/SeasonFeature.h"

/// A widget that is visible and enabled, so a finger's tap reaches it (SeasonFeatures.cpp).
bool tappable(const engine::Node* node);

// Dice boards (PlayDice.cpp).
bool ownsJourney(engine::Node& screen);
bool playJourney(SeasonPlay& p, engine::Node& screen);
bool ownsDreamDash(engine::Node& screen);
bool playDreamDash(SeasonPlay& p, engine::Node& screen);
bool ownsMonopoly(engine::Node& screen);
bool playMonopoly(SeasonPlay& p, engine::Node& screen);
bool ownsMonopolyBoxes(engine::Node& screen);
bool playMonopolyBoxes(SeasonPlay& p, engine::Node& screen);

// Mini-games (PlayMiniGames.cpp).
bool ownsJackpot(engine::Node& screen);
bool playJackpot(SeasonPlay& p, engine::Node& screen);
bool ownsMagicPair(engine::Node& screen);
bool playMagicPair(SeasonPlay& p, engine::Node& screen);
bool ownsMagicPairGame(engine::Node& screen);
bool playMagicPairGame(SeasonPlay& p, engine::Node& screen);
bool ownsMonkeyRun(engine::Node& screen);
bool playMonkeyRun(SeasonPlay& p, engine::Node& screen);
bool ownsWishWheel(engine::Node& screen);
bool playWishWheel(SeasonPlay& p, engine::Node& screen);
bool ownsJigsaw(engine::Node& screen);
bool playJigsaw(SeasonPlay& p, engine::Node& screen);
bool ownsJigsawShop(engine::Node& screen);
bool playJigsawShop(SeasonPlay& p, engine::Node& screen);
bool ownsMiniGameShop(engine::Node& screen);
bool playMiniGameShop(SeasonPlay& p, engine::Node& screen);

// Offers and the shops (PlayOffers.cpp).
/// A product bought and not delivered yet: its screen stays open a while for the delivery, which
/// is then counted with the feature that sold it.
bool awaitsDelivery(const SeasonPlay& p, int product);
/// One press of the buy button of that tag on the screen's first step, when its product is one
/// to buy.
bool buyOnce(SeasonPlay& p, engine::Node& screen, int tag, int product);
bool ownsSale(engine::Node& screen);
bool playSale(SeasonPlay& p, engine::Node& screen);
bool ownsPiggyBank(engine::Node& screen);
bool playPiggyBank(SeasonPlay& p, engine::Node& screen);
bool ownsMagicalSale(engine::Node& screen);
bool playMagicalSale(SeasonPlay& p, engine::Node& screen);
bool ownsFlowerSale(engine::Node& screen);
bool playFlowerSale(SeasonPlay& p, engine::Node& screen);
bool ownsFlowerSalePicker(engine::Node& screen);
bool playFlowerSalePicker(SeasonPlay& p, engine::Node& screen);
bool ownsWonderDeals(engine::Node& screen);
bool playWonderDeals(SeasonPlay& p, engine::Node& screen);
bool ownsTreasureWheel(engine::Node& screen);
bool playTreasureWheel(SeasonPlay& p, engine::Node& screen);
bool ownsTreasureExpress(engine::Node& screen);
bool playTreasureExpress(SeasonPlay& p, engine::Node& screen);
bool ownsCoinStore(engine::Node& screen);
bool playCoinStore(SeasonPlay& p, engine::Node& screen);
bool ownsVideoCoins(engine::Node& screen);
bool playVideoCoins(SeasonPlay& p, engine::Node& screen);

// Passes, quests and the tournament (PlayProgression.cpp).
bool ownsShellFloors(engine::Node& screen);
bool playShellFloors(SeasonPlay& p, engine::Node& screen);
/// The tournament's board, and the inbox its rewards come by.
bool ownsTournament(engine::Node& screen);
bool playTournament(SeasonPlay& p, engine::Node& screen);
bool ownsMonthlyQuest(engine::Node& screen);
bool playMonthlyQuest(SeasonPlay& p, engine::Node& screen);
bool ownsFarmPass(engine::Node& screen);
bool playFarmPass(SeasonPlay& p, engine::Node& screen);

// The merge mode: its board and the screens it opens over it (PlayMerge.cpp).
bool ownsMerge(engine::Node& screen);
bool playMerge(SeasonPlay& p, engine::Node& screen);

// The villa, played at a quiet home (PlayVilla.cpp).
bool canBuyVillaPiece();
bool playVilla(SeasonPlay& p);
/// The build area, once the villas are done: a tap is due there (at a quiet home).
bool canPlayBuildArea();
bool playBuildArea(SeasonPlay& p);
/// The build area's select popup, where the items are paid.
bool ownsBuildSelect(engine::Node& screen);
bool playBuildSelect(SeasonPlay& p, engine::Node& screen);
