// [SECTION] statics: the live board, guide flags, saved board
// [SECTION] start and deal
// [SECTION] model: locks, free pairs, faces, tickets, save, touch guard
// [SECTION] touch and selection
// [SECTION] matching: fly, effects, coins, tickets, zoom
// [SECTION] the after-change step, hints, automatic removal
// [SECTION] end of the level
// [SECTION] intro
// [SECTION] boosters and special tiles

#include "board/LayerMahjongBoard.h"

#include "board/LayerBubbleAdd3Boosters.h"
#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "board/LayerLose.h"
#include "board/LayerPlayLevel.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemPreLevelBooster.h"
#include "foundation/ItemQuest.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "merge/SceneMerge.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kSaveKey = "mahjong_level_data";
constexpr const char* kConfigKey = "mahjong_config";

constexpr int kBackLayoutEntry = 2993;
constexpr int kGuardLayoutEntry = 809;
constexpr int kGuardNodeEntry = 181;
constexpr int kCoinLayoutEntry = 3000;
constexpr int kCoinPanelEntry = 2;
constexpr int kLevelWinNameEntry = 2998;
constexpr int kPiggyBankAddNameEntry = 2999;

// Drawing order inside the board layer: the tile and effect nodes stay at the default 0, the HUD
// and the guide sit at 1, the touch guard covers them at 2, and coin texts and popups come far
// above.
constexpr int kOverlayZ = 2;
constexpr int kHudZ = 1;
constexpr int kCoinTextZ = 101;
constexpr int kPopupZ = 200;
// At 60 frames a second these 90 frames last the 1.5 seconds below, after which the text removes
// itself, so the two values belong together.
constexpr int kCoinTextFrames = 90;
constexpr float kCoinTextSeconds = 1.5f;
constexpr int kMatchEffectFrames = 120;

constexpr float kIntroStartDelay = 0.7f;
constexpr float kIntroStepPadding = 0.1f;
// Long enough for the pickups to be on the board before the next step: the second tile is replaced
// 65/60 + 1 = 2.083 seconds after the start, while the next step comes after 2.1667 + 0.1. A
// shorter wait would let that step choose among tiles about to be replaced.
constexpr float kTileBoosterStepSeconds = 2.1667f;
constexpr float kLightningStepSeconds = 2.2167f;

// Dimming waits for the flashlight above this level.
constexpr int kAlwaysDimmedUpToLevel = 30;
constexpr const char* kGlowFrame = "smtp/allocator/sealed/twen_advanced.png";

// The moves that bring a tile to its place (the zoom, the shuffle's fall).
constexpr int kPlaceTag = 33;

// Sideways distance from the middle of the pair. Unlike the 88 units at which the tiles meet, it
// is not multiplied by the tile scale.
constexpr float kFlyOut = 390.0f;
constexpr float kEaseRate = 2.0f;

constexpr std::array<const char*, 3> kMatchEffects{
    "smtp/pare_efficient.csb", // counter % 3 == 0
    "smtp/pare_entity.csb",    // 1
    "smtp/pare_puntuation.csb" // 2
};

constexpr std::array<const char*, 10> kComboSounds{
    "qx_mul_adventure",  "qx_thi_shortest", "qx_car_juice", "qx_gc_interprocess",
    "qx_gra_manchester", "qx_pra_cup",      "qx_les_ouch",  "qx_ple_berry",
    "qx_imp_union",      "qx_jou_append",
};

std::shared_ptr<engine::FiniteTimeAction> sineOutMoveBy(float seconds, float dx) {
    return engine::EaseSineOut::create(engine::MoveBy::create(seconds, engine::Vec2{dx, 0.0f}));
}

} // namespace

// [SECTION] statics: the live board, guide flags, saved board ---------------------------------

std::weak_ptr<LayerMahjongBoard> LayerMahjongBoard::instance;
// Guide values indexed by MahjongConfig. An empty vector means not loaded yet, and the accessors
// load it on first use.
std::vector<int> LayerMahjongBoard::configs;
// Hands a saved game from loadSavedBoard() to buildBoard(): with entries the board is restored
// from them, empty it is dealt anew.
std::vector<SavedTile> LayerMahjongBoard::saveData;
int LayerMahjongBoard::startTime = 0;
// Holds the saved quest count until buildBoard() copies it into ItemQuest::tempCount, which
// happens for a restored board only.
int LayerMahjongBoard::changeQuestTmp = 0;
int LayerMahjongBoard::levelPlayTimes = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMahjongBoard::instance = {};
    LayerMahjongBoard::configs = {};
    LayerMahjongBoard::saveData = {};
    LayerMahjongBoard::startTime = 0;
    LayerMahjongBoard::changeQuestTmp = 0;
    LayerMahjongBoard::levelPlayTimes = 0;
});
} // namespace

bool LayerMahjongBoard::loadSavedBoard() {
    saveData.clear();
    changeQuestTmp = 0;
    const LoadedBoard loaded = parseSavedBoard(
        engine::KeyValueStore::instance().getString(kSaveKey), LevelDataManager::getLevel());
    // The counts and the tiles are judged separately, so a false return can still have changed the
    // coins and the quest count.
    if (loaded.hasCounts) {
        LayerLevelHud::coinsCount = loaded.coins;
        changeQuestTmp = loaded.questCount;
    }
    if (!loaded.valid) {
        return false;
    }
    saveData = loaded.tiles;
    return true;
}

void LayerMahjongBoard::loadConfigs() {
    // The leading :: is needed: without it the name would resolve to this member, which takes no
    // arguments.
    configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
}

void LayerMahjongBoard::saveConfigs() {
    ::saveConfigs(kConfigKey, configs);
}

// An index outside the table reads as 0, the same as a guide not shown.
int LayerMahjongBoard::isGuideShown(MahjongConfig index) {
    if (configs.empty()) {
        loadConfigs();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= configs.size()) {
        return 0;
    }
    return configs[static_cast<std::size_t>(index)];
}

// Stores the whole table after the change; an index outside it changes and stores nothing.
void LayerMahjongBoard::setGuideShown(MahjongConfig index, int value) {
    if (configs.empty()) {
        loadConfigs();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= configs.size()) {
        return;
    }
    configs[static_cast<std::size_t>(index)] = value;
    saveConfigs();
}

// [SECTION] start and deal -------------------------------------------------------------------

std::shared_ptr<LayerMahjongBoard> LayerMahjongBoard::create() {
    auto board = std::make_shared<LayerMahjongBoard>();
    if (!board->init()) {
        return nullptr;
    }
    return board;
}

bool LayerMahjongBoard::init() {
    // Weak, so that layers such as LayerLose can reach the board without keeping it alive.
    instance = std::static_pointer_cast<LayerMahjongBoard>(self());
    if (canShowInterstitialAd()) {
        sendPlatformMessage(kMessageBoardStarted);
    }
    loadConfigs();
    startTime = nowSeconds();
    level = LevelDataManager::getLevel();
    // Either reader has to run before buildBoard(), which takes the layout from
    // LevelDataManager::getLayout().
    if (level <= LevelDataManager::kLastJsonLevel) {
        LevelDataManager::readLayoutJson(level);
    } else {
        LevelDataManager::readLayoutText(level);
    }
    pendingHints = 0;
    levelPlayTimes = getStoredInt("level_play_times", 0) + 1;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    fieldWidth = visible.width;
    fieldHeight = visible.height;

    if (auto back = engine::loadLayout(getEncString(kBackLayoutEntry))) {
        addChild(back, kOverlayZ);
    }
    if (auto guardLayout = engine::loadLayout(getEncString(kGuardLayoutEntry))) {
        touchGuard = dynamic_cast<engine::Widget*>(
            guardLayout->getChildByName(getEncString(kGuardNodeEntry)));
        addChild(guardLayout, kOverlayZ);
    }
    // The first hold on the guard. introStep() releases it when the intro is through, so touches,
    // and the shuffles that afterChange() may start, wait until then.
    setTouchable(false);
    // The three nodes share one z order, so the order of adding places them: rocket effects behind
    // the tiles, shuffle effects in front. None of them is moved here, so a tile's position can be
    // used unchanged in the effect nodes.
    rocketEffectNode = engine::Node::create();
    addChild(rocketEffectNode);
    tileContainer = engine::Node::create();
    addChild(tileContainer);
    shuffleEffectNode = engine::Node::create();
    addChild(shuffleEffectNode);
    auto hudLayer = LayerLevelHud::create();
    hud = hudLayer.get();
    addChild(hudLayer, kHudZ);

    // Needs the field size and the tile container from above, and asks the HUD about the
    // flashlight while it sets the locks.
    buildBoard();

    auto guideLayer = LayerGuide::create();
    guide = guideLayer.get();
    addChild(guideLayer, kHudZ);
    scheduleIntroStep(kIntroStartDelay);
    hud->setTileCount(static_cast<int>(tiles.size()));

    auto listener = engine::TouchListener::create();
    // Other listeners still receive the touch, even when handleTouch() returns true.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](const engine::Touch& touch) { return handleTouch(touch); };
    engine::Director::getInstance().getEventDispatcher().addListener(listener, this);
    playSound("qx_gol_exciting");

    // An empty layout holds no tile: the level ends at once.
    if (tiles.empty()) {
        // Gets through although the intro holds the guard, because afterChange() lets an empty
        // board pass that test.
        afterChange(false);
    }
    return true;
}

void LayerMahjongBoard::buildBoard() {
    std::vector<BoardTile> records;
    std::vector<MahjongData> places;
    // Both branches fill records and places in step: entry i of each describes the same tile, and
    // the loop that creates the nodes depends on it.
    if (saveData.empty()) {
        const MahjongLayout& layout = LevelDataManager::getLayout();
        records = boardTilesOf(layout);
        const std::vector<int> faces = newBoardFaces(level, static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size() && i < faces.size(); ++i) {
            records[i].face = faces[i];
        }
        // Flattens the layout layer by layer; this matches the records only while boardTilesOf()
        // walks the layout in the same order.
        for (const auto& layer : layout) {
            places.insert(places.end(), layer.begin(), layer.end());
        }
    } else {
        ItemQuest::tempCount = changeQuestTmp;
        // A saved pickup tile comes back as a face tile.
        for (const SavedTile& saved : saveData) {
            records.push_back(boardTileOf(saved.data, kMahjongFace, saved.face));
            places.push_back(saved.data);
        }
    }
    // Has to come before the loop, since placeTile() takes position, scale and z order from
    // geometry.
    geometry = boardGeometry(records, layerCountOf(records), fieldWidth, fieldHeight);
    tiles.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        TilePtr tile = NodeMahjongTile::createFaceTile(places[i], records[i].face);
        tileContainer->addChild(tile, records[i].layer);
        placeTile(*tile);
        tiles.push_back(tile);
    }
    updateLockedStates(false);
    dealSolvable(dealSolvableShare(level));

    // Taken anew because dealSolvable() has just changed faces on the nodes. The special faces
    // come after it, so they have the last word.
    records = recordsOf(tiles);
    if (applySpecialLevelFaces(level, records)) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i]->getFace() != records[i].face) {
                tiles[i]->setFace(records[i].face);
            }
        }
    }
    // The base for LayerLose::leftShareTenths(); matches lower tiles.size() but leave this number
    // alone.
    LayerLose::totalBubbleCount = static_cast<int>(tiles.size());
    // Last, when the faces are settled, since the records it works on carry them.
    placeEventTickets();
}

void LayerMahjongBoard::placeTile(NodeMahjongTile& tile) {
    tile.setPosition(boardPosition(tile));
    tile.setScale(geometry.scale);
    tile.setLocalZOrder(tileZ(geometry, boardTileOf(tile.getData())));
}

// Where the tile belongs under the current geometry, whatever an action has done to the node. Code
// that stops a tile's actions uses it to put the tile back.
engine::Vec2 LayerMahjongBoard::boardPosition(const NodeMahjongTile& tile) const {
    return tilePosition(geometry, boardTileOf(tile.getData()), fieldWidth, fieldHeight);
}

// [SECTION] model: locks, free pairs, faces, tickets, save, touch guard -----------------------

std::vector<BoardTile> LayerMahjongBoard::recordsOf(const std::vector<TilePtr>& set) const {
    // Record i describes set[i]. The rule functions answer with indices into the records and the
    // callers use them on the tiles, so no tile may be skipped here, pickups included.
    std::vector<BoardTile> records;
    records.reserve(set.size());
    for (const TilePtr& tile : set) {
        BoardTile record = boardTileOf(tile->getData(), tile->getKind(), tile->getFace());
        // Tickets exist on face tiles alone; another kind keeps the record's default.
        if (auto* face = dynamic_cast<const NodeFaceTile*>(tile.get())) {
            record.tickets = face->getAllTickets();
        }
        records.push_back(record);
    }
    return records;
}

bool LayerMahjongBoard::isTileLocked(const NodeMahjongTile* tile,
                                     const std::vector<TilePtr>& set) const {
    // A null tile counts as not locked.
    if (!tile) {
        return false;
    }
    const std::vector<BoardTile> records = recordsOf(set);
    return ::isTileLocked(boardTileOf(tile->getData(), tile->getKind(), tile->getFace()), records);
}

void LayerMahjongBoard::updateLockedStates(bool glow) {
    // Up to level 30 locked tiles are dimmed at all times. On level 31 and above the method does
    // nothing until the flashlight has been used.
    const bool dims = level <= kAlwaysDimmedUpToLevel || (hud && hud->isFlashlightUsed());
    if (!dims) {
        return;
    }
    const std::vector<bool> locked = lockStates(recordsOf(tiles));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        NodeMahjongTile& tile = *tiles[i];
        // Only a change redraws, so a selected free tile keeps its selection tint.
        if (tile.isDimmed() != locked[i]) {
            tile.setDimmed(locked[i]);
        }
        // Halos mark free tiles, and only where dimming came from the flashlight; on levels up to
        // 30 a glow request has no effect.
        if (!glow || locked[i] || level <= kAlwaysDimmedUpToLevel) {
            continue;
        }
        auto halo = engine::Sprite::createWithSpriteFrameName(kGlowFrame);
        halo->setAnchorPoint({0.5f, 0.5f});
        halo->setScale(0.2f);
        halo->setVisible(false);
        auto inner = engine::Sprite::createWithSpriteFrameName(kGlowFrame);
        inner->setPosition(128.0f, 128.0f);
        halo->addChild(inner);
        tile.addChild(halo, -2);
        // The halo stays hidden for 0.5 seconds, swells for 0.8 and shrinks while turning for 2.5,
        // then removes itself after 3.8 seconds in all, so nothing has to keep track of it.
        halo->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create(),
                                     engine::ScaleTo::create(0.8f, 2.0f),
                                     engine::Spawn::create(engine::ScaleTo::create(2.5f, 0.1f),
                                                           engine::RotateBy::create(2.5f, 90.0f)),
                                     engine::RemoveSelf::create()));
    }
}

// A flat list in which entries 2p and 2p + 1 form a pair; showHint() and the level guides rely on
// that layout.
std::vector<LayerMahjongBoard::TilePtr> LayerMahjongBoard::getFreePairs() const {
    std::vector<TilePtr> result;
    for (int index : freePairs(recordsOf(tiles))) {
        result.push_back(tiles[static_cast<std::size_t>(index)]);
    }
    return result;
}

bool LayerMahjongBoard::hasFreePair() const {
    return ::hasFreePair(recordsOf(tiles));
}

int LayerMahjongBoard::countFreeTiles() const {
    return ::countFreeTiles(recordsOf(tiles));
}

// Lets the rule function change the faces of plain records, then copies them back to the nodes.
// buildBoard() passes a share chosen for the level, useShuffle() passes 1.0.
void LayerMahjongBoard::dealSolvable(float f) {
    std::vector<BoardTile> records = recordsOf(tiles);
    ::dealSolvable(records, f);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Pickup tiles keep what they are: a face is written to face tiles alone.
        if (tiles[i]->isFaceTile()) {
            tiles[i]->setFace(records[i].face);
        }
    }
}

void LayerMahjongBoard::placeEventTickets() {
    // The position in this array is the TicketEvent value, as the cast in the loop below shows, so
    // the order must follow that enum.
    const std::array<bool, kTicketEventCount> running{
        SceneMerge::getLeftTime() > 0,
        LayerMagicPair::getLeftTime() > 0,
        LayerWishWheel::getLeftTime() > 0,
        LayerTreasureExpress::getLeftTime() > 0,
    };
    std::vector<BoardTile> records = recordsOf(tiles);
    ::placeEventTickets(records, running);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        auto* face = dynamic_cast<NodeFaceTile*>(tiles[i].get());
        // A tile whose tickets stay the same is left alone, which spares it a redraw.
        if (!face || face->getAllTickets() == records[i].tickets) {
            continue;
        }
        for (int event = 0; event < kTicketEventCount; ++event) {
            face->setTickets(static_cast<TicketEvent>(event),
                             records[i].tickets[static_cast<std::size_t>(event)]);
        }
        face->refreshView();
    }
}

void LayerMahjongBoard::saveBoard() {
    // The level number goes in with the tiles; loadSavedBoard() hands the current level to the
    // parser along with this text.
    engine::KeyValueStore::instance().setString(
        kSaveKey,
        saveBoardText(level, LayerLevelHud::coinsCount, ItemQuest::tempCount, recordsOf(tiles)));
}

// Counts holders instead of switching a flag, so overlapping boosters cannot release each other's
// guard. During the intro the count is 1; useLightning() raises it to 2 and its release brings it
// back to 1, so the board stays closed. The release in introStep() reaches 0 and opens it. Each
// false therefore needs exactly one true.
void LayerMahjongBoard::setTouchable(bool touchable) {
    if (!touchable) {
        ++guardHolders;
    } else if (guardHolders > 0) {
        --guardHolders;
    } else {
        // A release without a holder is ignored and does not run the board check either.
        return;
    }
    const bool held = guardHolders > 0;
    if (touchGuard) {
        touchGuard->setEnabled(held);
        touchGuard->setTouchEnabled(held);
    }
    if (!held) {
        // Makes up for the checks that afterChange() put off while the guard was held.
        afterChange(false);
    }
}

// Answers from the counter, not from the widget, so it also holds when the guard layout did not
// load.
bool LayerMahjongBoard::isTouchGuardEnabled() const {
    return guardHolders > 0;
}

// [SECTION] touch and selection ----------------------------------------------------------------

bool LayerMahjongBoard::handleTouch(const engine::Touch& touch) {
    if (isTouchGuardEnabled()) {
        return false;
    }
    // The touch rectangles are compared in the container's space, so the screen point is converted
    // first.
    const engine::Vec2 point = tileContainer->convertToNodeSpace(touch.getLocation());
    // Tiles were added layer by layer, so walking backwards tests the later layers first. The
    // first hit decides even when it is locked: a tap does not pass through to a tile below.
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        // A copy, not a reference: trySelect() can erase the tile from the list, which would leave
        // a reference or the iterator dangling. For the same reason the loop returns right after
        // the call.
        const TilePtr tile = *it;
        if (!tile->getTouchRect().containsPoint(point)) {
            continue;
        }
        if (isTileLocked(tile.get(), tiles)) {
            shakeLockedTile(*tile);
        } else {
            trySelect(tile);
        }
        return true;
    }
    return false;
}

void LayerMahjongBoard::shakeLockedTile(NodeMahjongTile& tile) {
    playSound("qx_bro_slow");
    // The shake is made of relative moves, so breaking off an earlier one halfway would leave the
    // tile shifted; it is put back before the new shake starts.
    tile.stopAllActions();
    tile.setPosition(boardPosition(tile));
    const float s = geometry.scale;
    constexpr float kBig = 0.05f;
    constexpr float kSmall = 1.0f / 60.0f;
    // The offsets add up to zero (10 - 10 - 10 + 10 + 4 - 4 - 2 + 2), so a shake that runs to its
    // end leaves the tile where it began.
    tile.runAction(engine::Sequence::create(
        sineOutMoveBy(kBig, 10 * s), sineOutMoveBy(kBig, -10 * s), sineOutMoveBy(kBig, -10 * s),
        sineOutMoveBy(kBig, 10 * s), sineOutMoveBy(kSmall, 4 * s), sineOutMoveBy(kSmall, -4 * s),
        sineOutMoveBy(kSmall, -2 * s), sineOutMoveBy(kSmall, 2 * s)));
}

void LayerMahjongBoard::trySelect(const TilePtr& tile) {
    playSound("qx_sta_sequential");
    if (selection.empty()) {
        selectTile(tile);
        return;
    }
    // Copied before clear(), which would destroy the element. The selection holds one tile at
    // most, so front() is the whole of it.
    const TilePtr old = selection.front();
    selection.clear();
    if (old == tile) {
        tile->setSelected(false, true, geometry.scale);
        // The bounce stops every action of the tile: put it where it belongs.
        tile->setPosition(boardPosition(*tile));
        return;
    }
    if (old->matches(*tile)) {
        tile->setSelected(true, false, geometry.scale);
        matchPair(old, tile);
        return;
    }
    // After a mismatch the tapped tile takes over: a face tile becomes the new selection for the
    // next tap, a pickup is used at once.
    old->setSelected(false, false, geometry.scale);
    selectTile(tile);
}

void LayerMahjongBoard::selectTile(const TilePtr& tile) {
    const int kind = tile->getKind();
    if (kind == kMahjongFace) {
        selection.push_back(tile);
    } else {
        // A pickup leaves the model before its effect runs, so the pair search and planBucket()
        // work on the board without it and with the tiles it covered.
        removeFromTiles(tile.get());
    }
    tile->setSelected(true, true, geometry.scale);
    if (kind == kMahjongFace) {
        tile->setPosition(boardPosition(*tile));
        return;
    }
    // The bucket and the rocket hold the guard; its release checks the board they leave.
    if (kind == kMahjongBucket) {
        useBucketTile(tile);
    } else if (kind == kMahjongRocket) {
        // Removes two pairs.
        useRocket(2);
    } else if (kind == kMahjongHint) {
        useHint();
        // useHint() takes no hold on the guard, so no release would save and check the board after
        // the tile is gone.
        afterChange(false);
    }
}

// Clears the selection too, so a tile that left the board cannot be matched by the next tap. The
// node itself stays in the container; taking it off the screen is up to the caller.
void LayerMahjongBoard::removeFromTiles(const NodeMahjongTile* tile) {
    std::erase_if(tiles, [tile](const TilePtr& t) { return t.get() == tile; });
    std::erase_if(selection, [tile](const TilePtr& t) { return t.get() == tile; });
}

void LayerMahjongBoard::takeOutTile(const NodeMahjongTile* tile) {
    removeFromTiles(tile);
}

// [SECTION] matching: fly, effects, coins, tickets, zoom ---------------------------------------

void LayerMahjongBoard::matchPair(TilePtr a, TilePtr b) {
    // The pointers come in by value, so both tiles outlive their removal from the lists below.
    if (!a || !b || a == b) {
        return;
    }
    // The model changes first and the flight follows: saves, locks and further matches already see
    // the board without this pair while it is still in the air.
    removeFromTiles(a.get());
    removeFromTiles(b.get());
    removedTiles.push_back(a);
    removedTiles.push_back(b);
    collectTileTickets(a.get());
    collectTileTickets(b.get());
    // Comes after both removals so that the remaining tiles alone are framed, and before topZ(),
    // because the zoom may replace the geometry.
    autoZoom();
    const int top = topZ(geometry);
    a->showHint(false, top + 1);
    b->showHint(false, top + 2);

    const MahjongData& da = a->getData();
    const MahjongData& db = b->getData();
    // For equal x the smaller y counts as left, so two tiles of one column still get opposite
    // sides. Exactly one tile is left, and that one does the work needed once per pair.
    const bool aLeft = da.x < db.x || (da.x == db.x && da.y <= db.y);
    const TilePtr& left = aLeft ? a : b;
    const TilePtr& right = aLeft ? b : a;
    const engine::Vec2 mid = (a->getPosition() + b->getPosition()) * 0.5f;
    // Faces are grouped in nines: 0 to 8 give type 0, 9 to 17 give type 1, and face 20 gives 2.
    // The left tile speaks for both, hence the step of two.
    if (ItemQuest::isUnlocked() && left->getFace() / 9 == ItemQuest::getType()) {
        ItemQuest::tempCount += 2;
    }
    ++matchEffectCounter;
    // Raised once per pair and lowered at the end of the left tile's flight; the level cannot
    // finish while it is above 0.
    ++fliesInAir;
    flyMatchedTile(left, mid, true);
    flyMatchedTile(right, mid, false);
}

void LayerMahjongBoard::flyMatchedTile(const TilePtr& tile, engine::Vec2 mid, bool left) {
    using namespace engine;
    const float side = left ? -1.0f : 1.0f;
    const float s = geometry.scale;
    const float y = tile->getPositionY();
    const Vec2 end{mid.x + side * 88.0f * s, y};
    if (left) {
        updateLockedStates(false);
    }
    // Ends a zoom, shake or fall that would pull against the flight. The scale is set again
    // because a zoom stopped halfway leaves a value in between.
    tile->stopAllActions();
    tile->setScale(s);
    auto effectStep = CallFunc::create([this, end, mid, left] {
        playMatchEffect(end);
        if (!left) {
            return;
        }
        hud->setTileCount(static_cast<int>(tiles.size()));
        // The combo number is also the number of coins: the third match in a row pays 3 coins and
        // plays the third sound. Above 10 the coins go on and the sound is left out.
        const int combo = hud->getComboMeter()->addMatch();
        showAddCoinMagic(mid, combo);
        if (combo >= 1 && combo <= static_cast<int>(kComboSounds.size())) {
            playSound(kComboSounds[static_cast<std::size_t>(combo - 1)]);
        }
    });
    Sequence::Actions steps{
        EaseOut::create(MoveTo::create(0.2333f, Vec2{mid.x + side * kFlyOut, y}), kEaseRate),
        TargetedAction::create(tile->getPicture()->self(), TintTo::create(0.05f, Color3B::white())),
        EaseIn::create(MoveTo::create(0.2f, end), kEaseRate),
        effectStep,
        DelayTime::create(0.1f),
        Spawn::create(ScaleTo::create(0.25f, 0.0f), MoveTo::create(0.25f, mid)),
    };
    if (left) {
        // The counter goes down first, because afterChange() finishes an empty board only when no
        // pair is in the air.
        steps.push_back(CallFunc::create([this] {
            --fliesInAir;
            afterChange(true);
        }));
    }
    steps.push_back(Hide::create());
    tile->runAction(Sequence::create(steps));
}

void LayerMahjongBoard::playMatchEffect(engine::Vec2 at) {
    const char* file = kMatchEffects[static_cast<std::size_t>(matchEffectCounter % 3)];
    engine::Node* effect = playLayoutEffect(tileContainer.get(), file, kMatchEffectFrames, at);
    if (!effect) {
        return;
    }
    effect->setLocalZOrder(topZ(geometry) + 3);
    effect->setScale(geometry.scale);
    // A turn of 0 to 179 degrees, so repeated effects do not look alike.
    effect->setRotation(static_cast<float>(std::rand() % 180));
}

void LayerMahjongBoard::collectTileTickets(NodeMahjongTile* tile) {
    auto* face = dynamic_cast<NodeFaceTile*>(tile);
    if (!face) {
        return;
    }
    // Read before the flight starts, so the tickets leave from the tile's place on the board.
    const engine::Vec2 from = face->convertToWorldSpace({0.0f, 0.0f});
    bool changed = false;
    for (int event = 0; event < kTicketEventCount; ++event) {
        const auto kind = static_cast<TicketEvent>(event);
        const int count = face->getTickets(kind);
        if (count <= 0) {
            continue;
        }
        if (hud) {
            hud->flyTickets(kind, from, count);
        }
        // Setting the count to zero makes the collection happen once: a second call for this tile
        // finds nothing.
        face->setTickets(kind, 0);
        changed = true;
    }
    if (changed) {
        face->refreshView();
    }
}

void LayerMahjongBoard::autoZoom() {
    // The last pair leaves nothing to frame.
    if (tiles.empty()) {
        return;
    }
    // Passes on the layer count from the start, even when the upper layers have been cleared
    // since.
    const BoardGeometry next =
        boardGeometry(recordsOf(tiles), geometry.layerCount, fieldWidth, fieldHeight);
    if (!needsAutoZoom(geometry, next)) {
        return;
    }
    // Taken over before the loop, since boardPosition(), tileZ() and the scale below read the new
    // values.
    geometry = next;
    for (const TilePtr& tile : tiles) {
        tile->setLocalZOrder(tileZ(geometry, boardTileOf(tile->getData())));
        // Moves add up: a zoom or a fall still running would carry the tile off its new place.
        tile->stopActionByTag(kPlaceTag);
        auto zoom = engine::EaseSineOut::create(
            engine::Spawn::create(engine::MoveTo::create(0.33f, boardPosition(*tile)),
                                  engine::ScaleTo::create(0.33f, geometry.scale)));
        // The tag lets a later zoom or a match stop this move without touching the tile's other
        // actions.
        zoom->setTag(kPlaceTag);
        tile->runAction(zoom);
    }
}

void LayerMahjongBoard::showAddCoinMagic(engine::Vec2 point, int coins) {
    const std::string path = getEncString(kCoinLayoutEntry);
    // When the layout cannot be loaded, the text alone is lost; the coins below are still paid.
    if (auto text = engine::loadLayout(path)) {
        text->setPosition(point);
        addChild(text, kCoinTextZ);
        if (engine::Node* panel = text->getChildByName(getEncString(kCoinPanelEntry))) {
            if (auto* label = panel->getChildByName<engine::Text>("Text")) {
                label->setString(std::to_string(coins));
            }
        }
        if (auto timeline = engine::loadTimeline(path)) {
            text->runAction(timeline);
            timeline->gotoFrameAndPlay(0, kCoinTextFrames, false);
        }
        text->runAction(engine::Sequence::create(engine::DelayTime::create(kCoinTextSeconds),
                                                 engine::RemoveSelf::create()));
    }
    // Paid at once: the text is only a show.
    if (hud) {
        hud->addCoins(coins);
    }
    ItemCoins::addCoins(coins);
}

// [SECTION] the after-change step, hints, automatic removal ------------------------------------

void LayerMahjongBoard::afterChange(bool showPendingHint) {
    // Once the level is over, nothing is saved or checked any more.
    if (finished) {
        return;
    }
    // A change outside a match waits while a booster holds the board: its release checks.
    if (!showPendingHint && isTouchGuardEnabled() && !tiles.empty()) {
        return;
    }
    // Before the test for an empty board, so the cleared state is stored as well.
    saveBoard();
    if (tiles.empty()) {
        // Whatever took the last tile, the level ends once no matched pair is still flying.
        if (fliesInAir == 0) {
            finishLevel();
        }
        return;
    }
    // True comes from the end of a match, so a hint in reserve appears after the player's next
    // pair.
    if (showPendingHint) {
        showHint();
    }
    const BoardCheck check = checkBoard(recordsOf(tiles));
    switch (check.action) {
    case AfterChangeAction::kPlay:
        return;
    case AfterChangeAction::kAutoRemove:
        // The removal runs through matchPair(), whose flight ends in afterChange() again, so the
        // board goes on clearing itself step by step without a loop here.
        if (autoRemovePair()) {
            return;
        }
        // No tile matches the lone free one: only new faces help.
        [[fallthrough]];
    case AfterChangeAction::kShuffle:
        // With the guard held there is nothing to do yet: its last release calls afterChange() and
        // arrives here again.
        if (!isTouchGuardEnabled()) {
            useShuffle();
        }
        return;
    case AfterChangeAction::kRemoveLast:
    case AfterChangeAction::kFinish:
        removeLoneTile(check.free);
        return;
    }
}

void LayerMahjongBoard::removeLoneTile(const std::vector<int>& free) {
    if (free.empty()) {
        return;
    }
    // The indices belong to the list as checkBoard() saw it, so nothing may be erased between that
    // check and this line.
    const TilePtr lone = tiles[static_cast<std::size_t>(free.front())];
    removeFromTiles(lone.get());
    lone->removeFromParent();
    // Saved a second time because afterChange() stored the board while it still held this tile.
    saveBoard();
    // Pickups it covered are free now and wait for the player.
    if (tiles.empty() && fliesInAir == 0) {
        finishLevel();
    }
}

void LayerMahjongBoard::showHint() {
    if (pendingHints <= 0) {
        return;
    }
    // Counted before the search, so the hint is used up even when no pair is free.
    --pendingHints;
    const std::vector<TilePtr> pairs = getFreePairs();
    if (pairs.empty()) {
        return;
    }
    // Dividing by two counts pairs, not tiles: with 6 entries there are 3 pairs, and a random 7
    // gives p = 1, which marks entries 2 and 3.
    const std::size_t p = static_cast<std::size_t>(std::rand()) % (pairs.size() / 2);
    const int top = topZ(geometry);
    pairs[2 * p]->showHint(true, top);
    pairs[2 * p + 1]->showHint(true, top);
}

// Turns the indices into pointers at once, because they go stale as soon as a tile is erased. The
// result can be empty, which callers recognise by testing for a size of two.
std::vector<LayerMahjongBoard::TilePtr> LayerMahjongBoard::pickPairToRemove() const {
    std::vector<TilePtr> pair;
    for (int index : ::pickPairToRemove(recordsOf(tiles))) {
        pair.push_back(tiles[static_cast<std::size_t>(index)]);
    }
    return pair;
}

// False means that no pair was found and the board is unchanged. The rocket ignores the result, so
// on a short board it simply removes fewer pairs.
bool LayerMahjongBoard::autoRemovePair() {
    const std::vector<TilePtr> pair = pickPairToRemove();
    if (pair.size() != 2) {
        return false;
    }
    matchPair(pair[0], pair[1]);
    return true;
}

// [SECTION] end of the level -------------------------------------------------------------------

void LayerMahjongBoard::finishLevel() {
    // Both afterChange() and removeLoneTile() can lead here; the flag lets the first call through
    // and stops the rest.
    if (finished) {
        return;
    }
    finished = true;
    // On these two levels runLevelGuides() puts up a text, which is hidden before the closing
    // popup comes.
    if ((level == 2 || level == 3) && guide) {
        guide->setVisible(false);
    }
    // While the piggy bank runs, is not yet full and has not been bought, its popup comes here in
    // place of showWin().
    const bool piggyOpen = LayerPiggyBank::getLeftTime() > 0 &&
                           LayerPiggyBank::getPiggyCoins() < LayerPiggyBank::fullCoinsCount &&
                           !LayerPiggyBank::isBought();
    if (!piggyOpen) {
        showWin();
        return;
    }
    engine::Node* scene = getParent() ? getParent() : this;
    const std::string name = getEncString(kPiggyBankAddNameEntry);
    // The name doubles as a check that the popup is not already there.
    if (!scene->getChildByName(name)) {
        scene->addChild(LayerPiggyBankAdd::create(), kPopupZ, name);
    }
}

void LayerMahjongBoard::showWin() {
    const std::string name = getEncString(kLevelWinNameEntry);
    if (getChildByName(name)) {
        return;
    }
    auto win = LayerLevelWin::create();
    addChild(win, kPopupZ, name);
    win->refreshView();
}

// [SECTION] intro ------------------------------------------------------------------------------

void LayerMahjongBoard::scheduleIntroStep(float delay) {
    // The padding makes even a delay of 0 wait 0.1 seconds, so a step does not run inside the one
    // that scheduled it.
    scheduleOnce([this](float) { introStep(); }, delay + kIntroStepPadding, "intro_step");
}

// Handles one thing per call and schedules itself again: first the chosen boosters one by one,
// then a booster won from a video. The call that finds neither shows the guides and opens the
// board.
void LayerMahjongBoard::introStep() {
    struct IntroBooster {
        std::size_t slot; // index into LayerPlayLevel::isSelect
        int item;         // the pre-level booster's GameItem
        void (LayerMahjongBoard::*apply)();
        float next;
    };
    // The table order is the order of use: buckets, rockets, hints, and lightning last. The item
    // number is the slot plus 3, and the video number below follows the same rule.
    static constexpr std::array<IntroBooster, 4> kIntroBoosters{{
        {3, 6, &LayerMahjongBoard::addBucketTiles, kTileBoosterStepSeconds},
        {2, 5, &LayerMahjongBoard::addRocketTiles, kTileBoosterStepSeconds},
        {1, 4, &LayerMahjongBoard::addHintTiles, kTileBoosterStepSeconds},
        {0, 3, &LayerMahjongBoard::useLightning, kLightningStepSeconds},
    }};
    auto& chosen = LayerPlayLevel::isSelect;
    for (const IntroBooster& booster : kIntroBoosters) {
        if (!chosen[booster.slot]) {
            continue;
        }
        // Cleared before the booster runs; otherwise the next step would find the same slot again
        // and never get past it.
        chosen[booster.slot] = false;
        // The booster won from the level-start video is free.
        if (static_cast<int>(booster.slot) == freeIntroSlot) {
            freeIntroSlot = -1;
        } else {
            ItemPreLevelBooster::useItem(static_cast<GameItem>(booster.item));
        }
        (this->*booster.apply)();
        scheduleIntroStep(booster.next);
        return;
    }
    int& video = LayerPlayLevel::videoFinalBooster;
    if (video != -1) {
        // Video booster 5 becomes slot 2, the rockets. The next step then finds it like a chosen
        // one, and freeIntroSlot keeps it from costing an item.
        if (video >= 3 && video <= 6) {
            chosen[static_cast<std::size_t>(video - 3)] = true;
            freeIntroSlot = video - 3;
        }
        // Reset for an unknown number too, so this branch is taken once and the intro can end.
        video = -1;
        scheduleIntroStep(0.0f);
        return;
    }
    runLevelGuides();
    hud->tryShowSpreadGuide();
    // Gives back the hold taken in init(). When it is the last one, the board check runs right
    // away, so a board that starts without a free pair is dealt with here.
    setTouchable(true);
}

void LayerMahjongBoard::runLevelGuides() {
    if (!guide) {
        return;
    }
    if (level == 1) {
        const std::vector<TilePtr> pair = pickPairToRemove();
        if (pair.size() == 2) {
            guide->tryShowTileBoardGuide0(pair[0].get(), pair[1].get());
        }
    } else if (level == 2) {
        guide->showBoardTextGuideB();
    } else if (level == 3) {
        guide->showBoardTextGuideA();
    } else if (level == 16 || level == 17) {
        // The first two entries are one matching pair, and the guide points at both tiles.
        const std::vector<TilePtr> pairs = getFreePairs();
        if (pairs.size() >= 2 && level == 16) {
            guide->tryShowTileBoardGuide7(pairs[0].get(), pairs[1].get());
        } else if (pairs.size() >= 2) {
            guide->tryShowTileBoardGuide8(pairs[0].get(), pairs[1].get());
        }
    }
}

// [SECTION] boosters and special tiles ---------------------------------------------------------

namespace {

constexpr int kShuffleTextEntry = 437;
constexpr int kShuffleTextRow = 184;
constexpr int kShuffleFrames = 95;
constexpr float kShuffleEffectTallY = 80.0f;
constexpr float kShuffleSettleSeconds = 0.3f;
constexpr float kShuffleReleaseSeconds = 0.8f;
constexpr float kLiftSeconds = 0.2f;
// The sum of the five moves in dropTiles(), 0.5 seconds in all. The falling sound is stopped by
// it, so it has to change along with them.
constexpr float kFallSeconds = 0.4f + 0.05f + 0.025f + 0.0125f + 0.0125f;
constexpr int kRocketFrames = 120;
constexpr float kRocketFirstSeconds = 0.3f;
constexpr float kRocketStepSeconds = 0.5f;
constexpr float kRocketReleaseSeconds = 25.0f / 60.0f;
constexpr int kFlashlightFrames = 137;
constexpr int kFlashlightBeamEntry = 2996;
constexpr float kFlashlightBeamTallLift = 160.0f;
constexpr float kFlashlightGlowDelay = 1.5f;

constexpr const char* kOverlayName = "LayerBubbleAdd3Boosters";
constexpr const char* kLightningName = "LayerBubbleLightning";
constexpr float kPieceSeconds = 1.0f;

constexpr const char* kBucketSkeleton = "fox_follow/fox_destructor/bucketEffect.skel";
constexpr const char* kBucketAtlas = "fox_follow/fox_destructor/bucketEffect.atlas";
constexpr const char* kPaintFrame = "smtp/allocator/sealed/twen_homework.png";
constexpr float kBucketEffectScale = 1.3f;
constexpr float kBucketFirstSeconds = 0.4f;
constexpr float kBucketSecondSeconds = 0.73333f;
constexpr float kPaintJumpSeconds = 0.5f;
constexpr float kPaintJumpHeight = 150.0f;

constexpr int kStrikePasses = 2;
constexpr float kStrikeLockSeconds = 23.0f / 60.0f;
constexpr float kStrikeEndSeconds = 10.0f / 60.0f;
constexpr float kStruckWaitSeconds = 0.3f;
constexpr float kStruckFallSeconds = 1.0f;

// Runs steps on a fresh child of parent that removes itself at the end.
void runOnActionNode(engine::Node* parent, engine::Sequence::Actions steps) {
    // Steps on a node of their own are not cut off when a tile's actions are stopped. As a child
    // of parent the runner also goes when parent goes, which the steps that capture the board's
    // this depend on.
    auto runner = engine::Node::create();
    parent->addChild(runner);
    steps.push_back(engine::RemoveSelf::create());
    runner->runAction(engine::Sequence::create(steps));
}

std::shared_ptr<engine::FiniteTimeAction> sineOutMoveTo(float seconds, engine::Vec2 to) {
    return engine::EaseSineOut::create(engine::MoveTo::create(seconds, to));
}

void playBucketEffect(engine::Node* parent, engine::Vec2 at, const char* animation, float seconds) {
    auto effect = engine::SkeletonNode::create(kBucketSkeleton, kBucketAtlas);
    effect->setPosition(at);
    effect->setScale(kBucketEffectScale);
    effect->setAnimation(0, animation, false);
    parent->addChild(effect);
    // The timer, not the end of the animation, removes the effect, so seconds has to cover the
    // animation's length.
    effect->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

} // namespace

void LayerMahjongBoard::useShuffle() {
    using namespace engine;
    setTouchable(false);
    playSound("qx_pla_profile");
    const Vec2 effectAt{0.0f, isTallScreen() ? kShuffleEffectTallY : 0.0f};
    if (Node* effect = playLayoutEffect(shuffleEffectNode.get(), "smtp/pare_broke.csb",
                                        kShuffleFrames, effectAt)) {
        if (Node* content = effect->getChildByName(getEncString(kShuffleTextEntry))) {
            if (auto* text = content->getChildByName<Text>("Text")) {
                setTextById(text, kShuffleTextRow);
            }
        }
    }
    // The time at which the last tile has finished rising, measured from now.
    const float t = liftTiles();
    // New faces are dealt while the tiles are a full field height above their places, so the
    // change is not seen. They are saved before the fall, so a game left during it resumes with
    // the new board. The guard opens 0.8 seconds after the fall begins, and its release checks the
    // board again.
    runOnActionNode(this, {DelayTime::create(t + kShuffleSettleSeconds), CallFunc::create([this] {
                               dealSolvable(1.0f);
                               saveBoard();
                               dropTiles();
                           }),
                           DelayTime::create(kShuffleReleaseSeconds),
                           CallFunc::create([this] { setTouchable(true); })});
}

// Returns the largest delay plus the 0.2 seconds of the rise: with a last delay of 0.5 that is
// 0.7.
float LayerMahjongBoard::liftTiles() {
    const std::vector<float> delays = shuffleLiftDelays(static_cast<int>(tiles.size()));
    float last = 0.0f;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i]->runAction(
            engine::Sequence::create(engine::DelayTime::create(delays[i]),
                                     engine::EaseSineOut::create(engine::MoveBy::create(
                                         kLiftSeconds, engine::Vec2{0.0f, fieldHeight}))));
        last = std::max(last, delays[i]);
    }
    return last + kLiftSeconds;
}

float LayerMahjongBoard::dropTiles() {
    using namespace engine;
    const int sound = playSound("qx_pol_record");
    const std::vector<float> delays = shuffleDropDelays(static_cast<int>(tiles.size()));
    float last = 0.0f;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The fall uses absolute targets and ends exactly here, so the height added by liftTiles()
        // needs no undoing.
        const Vec2 p = boardPosition(*tiles[i]);
        auto fall = Sequence::create(
            DelayTime::create(delays[i]), sineOutMoveTo(0.4f, p + Vec2{0.0f, 60.0f}),
            sineOutMoveTo(0.05f, p - Vec2{0.0f, 60.0f}),
            sineOutMoveTo(0.025f, p + Vec2{0.0f, 30.0f}),
            sineOutMoveTo(0.0125f, p - Vec2{0.0f, 30.0f}), sineOutMoveTo(0.0125f, p));
        // The board takes touches before every tile has landed: a match's zoom may stop a fall.
        fall->setTag(kPlaceTag);
        tiles[i]->runAction(fall);
        last = std::max(last, delays[i]);
    }
    // delays.back() needs at least one tile, and a negative id means there is no sound to stop.
    if (!tiles.empty() && sound >= 0) {
        runAfterDelay(
            this, [sound] { AudioEngine::stopEffect(sound); }, delays.back() + kFallSeconds);
    }
    return last + kLiftSeconds;
}

void LayerMahjongBoard::useRocket(int pairs) {
    using namespace engine;
    setTouchable(false);
    playLayoutEffect(rocketEffectNode.get(), "smtp/pare_waikiki.csb", kRocketFrames,
                     Vec2{fieldWidth / 2.0f, fieldHeight / 2.0f});
    playSound("qx_dis_twice");
    Sequence::Actions steps{DelayTime::create(kRocketFirstSeconds)};
    // Starts at 1 because the last pair is added after the loop, where the release delay follows
    // in place of the step delay. For two pairs the removals come at 0.3 and 0.8 seconds and the
    // release at about 1.22.
    for (int i = 1; i < pairs; ++i) {
        // The pair is chosen when the step runs, so the second choice sees the tiles that the
        // first removal has freed.
        steps.push_back(CallFunc::create([this] { autoRemovePair(); }));
        steps.push_back(DelayTime::create(kRocketStepSeconds));
    }
    steps.push_back(CallFunc::create([this] { autoRemovePair(); }));
    steps.push_back(DelayTime::create(kRocketReleaseSeconds));
    // The last pair is still flying now, as a flight takes 0.8333 seconds. If it emptied the
    // board, afterChange() holds back here and the end of the flight finishes the level.
    steps.push_back(CallFunc::create([this] { setTouchable(true); }));
    runOnActionNode(this, std::move(steps));
}

void LayerMahjongBoard::useHint() {
    playSound("qx_bee_good");
    const int before = pendingHints;
    pendingHints += 2;
    // From 0 the reserve goes to 2, one hint shows now and the other after the next match. With 1
    // in reserve it goes to 3 and nothing new is marked, since those hints follow the coming
    // matches.
    if (before < 1) {
        showHint();
    }
}

void LayerMahjongBoard::useFlashlight() {
    playSound("qx_swe_health");
    if (engine::Node* effect = playLayoutEffect(shuffleEffectNode.get(), "smtp/pare_rpc.csb",
                                                kFlashlightFrames, engine::Vec2{})) {
        engine::Node* beam = effect->getChildByName(getEncString(kFlashlightBeamEntry));
        if (beam && isTallScreen()) {
            beam->setPositionY(beam->getPositionY() + kFlashlightBeamTallLift);
        }
    }
    // Above level 30 updateLockedStates() asks the HUD whether the flashlight was used, so that
    // flag has to be set before this delay of 1.5 seconds ends.
    runAfterDelay(
        this, [this] { updateLockedStates(true); }, kFlashlightGlowDelay);
}

void LayerMahjongBoard::replaceTile(const TilePtr& old, const TilePtr& replacement) {
    const auto it = std::find(tiles.begin(), tiles.end(), old);
    // The tile may have left the board between the choice and this call; then the replacement is
    // dropped and nothing changes.
    if (it == tiles.end() || !replacement) {
        return;
    }
    replacement->setData(old->getData());
    replacement->setPosition(old->getPosition());
    replacement->setScale(geometry.scale);
    // Carries the dimming over, because a level that does not dim gets no update that would set it
    // later.
    replacement->setDimmed(old->isDimmed());
    replacement->refreshView();
    tileContainer->addChild(replacement, old->getLocalZOrder());
    *it = replacement;
    // The list slot was overwritten just above, so old must not be a reference into tiles: it
    // would already name the replacement here. Callers pass a pointer of their own.
    std::erase(selection, old);
    old->removeFromParent();
}

// --- special tiles ---

std::vector<LayerMahjongBoard::TilePtr> LayerMahjongBoard::pickTilesForPickups(int n) const {
    // One generator for the whole pick: it draws a number for almost every tile it visits.
    std::mt19937 generator = seededGenerator();
    std::vector<TilePtr> picked;
    for (int index : ::pickTilesForPickups(recordsOf(tiles), n, generator)) {
        picked.push_back(tiles[static_cast<std::size_t>(index)]);
    }
    return picked;
}

void LayerMahjongBoard::addRocketTiles() {
    addPickupTiles(kMahjongRocket, "smtp/allocator/sealed/drop_rim.png");
}

void LayerMahjongBoard::addBucketTiles() {
    addPickupTiles(kMahjongBucket, "smtp/allocator/sealed/drop_liverpool.png");
}

void LayerMahjongBoard::addHintTiles() {
    addPickupTiles(kMahjongHint, "smtp/allocator/sealed/drop_firewall.png");
}

// Takes no hold on the guard itself: introStep() calls it through the three methods above while
// the hold from init() still stands.
void LayerMahjongBoard::addPickupTiles(int kind, const char* slotFrame) {
    using namespace engine;
    auto overlay = LayerBubbleAdd3Boosters::create();
    addChild(overlay, 0, kOverlayName);
    playSound("qx_cli_multiuser");
    const std::vector<TilePtr> picked = pickTilesForPickups(2);
    // No tile is suited, so no step will follow that could remove the overlay later.
    if (picked.empty()) {
        overlay->removeFromParent();
        return;
    }
    // Overlays of two steps may overlap: each goes by its own object, never by name.
    std::weak_ptr<LayerBubbleAdd3Boosters> weakOverlay = overlay;
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (Sprite* slotSprite = overlay->getSlot(slot)) {
            slotSprite->setSpriteFrame(slotFrame);
        }
        // The steps share ownership of the tile, so it still exists when they run, even if the
        // board has dropped it.
        const TilePtr target = picked[i];
        const bool last = i + 1 == picked.size();
        // The first tile's piece sets off at 55/60 seconds and lands on the board one second
        // later; the second follows 10/60 later. The flying piece and the tile put on the board
        // are separate nodes. After one more second the last tile's steps remove the overlay, at
        // about 3.08 seconds when there are two.
        runOnActionNode(
            this, {DelayTime::create((55.0f + 10.0f * static_cast<float>(i)) / 60.0f),
                   CallFunc::create([weakOverlay, slot, target, kind] {
                       if (auto o = weakOverlay.lock()) {
                           o->flyToTile(slot, target->getPosition(),
                                        NodeMahjongTile::create(target->getData(), kind, 0));
                       }
                   }),
                   DelayTime::create(kPieceSeconds), CallFunc::create([this, target, kind] {
                       replaceTile(target, NodeMahjongTile::create(target->getData(), kind, 0));
                   }),
                   DelayTime::create(kPieceSeconds), CallFunc::create([weakOverlay, last] {
                       auto o = weakOverlay.lock();
                       if (last && o) {
                           o->removeFromParent();
                       }
                   })});
    }
}

void LayerMahjongBoard::useBucketTile(const TilePtr& bucket) {
    using namespace engine;
    // selectTile() has already taken the bucket out of tiles, so the plan's indices fit the list
    // as it is now.
    const BucketPlan plan = planBucket(recordsOf(tiles));
    // Taken even when there is nothing to paint: the release in that case is what saves and checks
    // the board that the bucket has left.
    setTouchable(false);
    if (plan.tiles.empty() || !bucket) {
        setTouchable(true);
        return;
    }
    const Vec2 from = bucket->getPosition();
    for (std::size_t k = 0; k < plan.tiles.size(); ++k) {
        // Turned into a pointer now, since the paint lands half a second later and an index might
        // no longer fit.
        const TilePtr target = tiles[static_cast<std::size_t>(plan.tiles[k])];
        playBucketEffect(shuffleEffectNode.get(), from, "tx_1", kBucketFirstSeconds);
        auto paint = Sprite::createWithSpriteFrameName(kPaintFrame);
        paint->setPosition(from);
        paint->setScale(geometry.scale);
        shuffleEffectNode->addChild(paint);
        const bool first = k == 0;
        const bool last = k + 1 == plan.tiles.size();
        const int face = plan.face;
        paint->runAction(
            Sequence::create(Spawn::create(JumpTo::create(kPaintJumpSeconds, target->getPosition(),
                                                          kPaintJumpHeight, 1),
                                           RotateBy::create(kPaintJumpSeconds, 180.0f)),
                             Hide::create(), CallFunc::create([this, target, face, first, last] {
                                 landBucketPaint(target, face, first, last);
                             }),
                             RemoveSelf::create()));
    }
}

void LayerMahjongBoard::landBucketPaint(const TilePtr& target, int face, bool first, bool last) {
    // The face changes when the paint lands, not when it was planned; until then the held guard
    // keeps the player from matching the tile.
    target->setFace(face);
    playBucketEffect(shuffleEffectNode.get(), target->getPosition(), "tx_2", kBucketSecondSeconds);
    if (first) {
        playSound("qx_rpc_son");
    }
    // Released once both tiles have their new face, so the check after it sees the whole pair.
    if (last) {
        setTouchable(true);
    }
}

void LayerMahjongBoard::useLightning() {
    using namespace engine;
    auto layer = LayerBubbleLightning::create();
    addChild(layer, 0, kLightningName);
    setTouchable(false);
    struct Strike {
        int pass;
        int index;
        TilePtr tile;
    };
    std::vector<Strike> strikes;
    for (int i = 0; i < kStrikePasses; ++i) {
        const std::vector<TilePtr> pair = pickPairToRemove();
        for (std::size_t j = 0; j < pair.size(); ++j) {
            // Leaves the model at once though it is still on the screen, so the second pass
            // chooses from the board without the first pair.
            takeOutTile(pair[j].get());
            strikes.push_back({i, static_cast<int>(j), pair[j]});
        }
    }
    // Fewer strikes than four end with the last that happened; none end at once.
    if (strikes.empty()) {
        layer->removeFromParent();
        setTouchable(true);
        return;
    }
    // A shared pointer held by the waiting steps keeps the layer alive until its strikes have
    // begun.
    std::shared_ptr<Node> layerNode = layer;
    for (std::size_t s = 0; s < strikes.size(); ++s) {
        const Strike& strike = strikes[s];
        // With two full pairs the strikes begin at frames 20, 40, 60 and 80, which is one every
        // third of a second.
        const float frames = std::floor(20.0f * static_cast<float>(strike.index) +
                                        40.0f * static_cast<float>(strike.pass) + 20.0f);
        const bool last = s + 1 == strikes.size();
        runOnActionNode(this, {DelayTime::create(frames / 60.0f),
                               CallFunc::create([this, layerNode, tile = strike.tile, last] {
                                   strikeTile(layerNode, tile, last);
                               })});
    }
}

void LayerMahjongBoard::strikeTile(const std::shared_ptr<engine::Node>& layer, const TilePtr& tile,
                                   bool last) {
    using namespace engine;
    // The closing step holds the layer weakly, so it removes it only if it still exists.
    std::weak_ptr<Node> weakLayer = layer;
    if (auto* lightning = dynamic_cast<LayerBubbleLightning*>(layer.get())) {
        lightning->strikeAt(tile->getPosition());
    }
    runOnActionNode(this, {DelayTime::create(kStrikeLockSeconds), CallFunc::create([this, tile] {
                               // Every tile to be struck is already out of the list, so the first
                               // strike shows the locks as they will be after the last.
                               updateLockedStates(false);
                               // Raised so that it falls in front of the tiles that stay.
                               tile->setLocalZOrder(topZ(geometry));
                               tile->runAction(Sequence::create(
                                   DelayTime::create(kStruckWaitSeconds),
                                   MoveBy::create(kStruckFallSeconds, Vec2{0.0f, -fieldHeight}),
                                   RemoveSelf::create()));
                           }),
                           DelayTime::create(kStrikeEndSeconds),
                           CallFunc::create([this, weakLayer, last] {
                               if (!last) {
                                   return;
                               }
                               if (auto l = weakLayer.lock()) {
                                   l->removeFromParent();
                               }
                               // Tile positions, touches and the effect nodes count on a container
                               // resting at the origin, so it is brought back there before the
                               // guard is released.
                               tileContainer->stopAllActions();
                               tileContainer->setPosition(0.0f, 0.0f);
                               setTouchable(true);
                           })});
}
