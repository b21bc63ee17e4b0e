/*
 * Runs the jigsaw event: its stored state, its board and the dice roll. The static config vector
 * mirrors one store text, and most views are redrawn from it by refreshView(). roll() decides and
 * stores the whole result at once, then animates; resultStep() opens a popup, and
 * collectRollReward() or collectConvertedCoins() later hands over what was held. A piece goes on
 * through unlockRandomPiece() to milestoneStep(), which passes a reached chest's rewards to its
 * popup. The show_2d_dice and show_3d_dice notices swap the 3D die and its flat picture.
 */
#include "events/minigames/jigsaw/LayerJigsaw.h"

// [SECTION] constants
// [SECTION] stored state
// [SECTION] building the layer
// [SECTION] view and buttons
// [SECTION] the roll
// [SECTION] collecting, pieces and chests
// [SECTION] 3D die and flat picture

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/jigsaw/LayerJigsawConvert.h"
#include "events/minigames/jigsaw/LayerJigsawHelp.h"
#include "events/minigames/jigsaw/LayerJigsawReward.h"
#include "events/minigames/jigsaw/LayerJigsawShop.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerChestThreeRewards.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// [SECTION] constants --------------------------------------------------------------------------

namespace {

constexpr const char* kConfigKey = "jigsaw_config";
constexpr const char* kTable = "display_flower_sale.csv";
// The entry numbers are passed to getEncString(), directly or through helpers, to get the names of
// layouts, timelines and nodes. A wrong number simply finds no node, and the null checks below
// then skip that part.
constexpr int kLayoutEntry = 3350;
constexpr int kBackgroundEntry = 3351;
constexpr int kTopBarEntry = 3352;
constexpr int kRulesEntry = 3353;
constexpr int kShopEntry = 3354;
constexpr int kCountdownPanelEntry = 3355;
constexpr int kCountdownEntry = 3356;
constexpr int kPictureEntry = 3357;
constexpr int kPiecePrefixEntry = 3358;
constexpr int kMarkersEntry = 3359;
constexpr int kMarkerPrefixEntry = 3360;
constexpr int kChestPrefixEntry = 3361;
constexpr int kChestPictureEntry = 3362;
constexpr int kTipEntry = 3363;
constexpr int kChestButtonEntry = 3364;
constexpr int kChestTimelineEntry = 3365;
constexpr int kBigChestTimelineEntry = 3366;
constexpr int kDicePanelEntry = 3367;
constexpr int kShakerEntry = 3368;
constexpr int kHolderEntry = 3369;
constexpr int kDie2dEntry = 3370;
constexpr int kDiceCountEntry = 3371;
constexpr int kDiceTipButtonEntry = 3372;
constexpr int kDiceTipEntry = 3373;
constexpr int kRollEntry = 3374;
constexpr int kDicePanelTimelineEntry = 3375;
constexpr int kTicketPanelEntry = 3376;
constexpr int kTicketBarEntry = 3377;
constexpr int kTicketTextEntry = 3378;
constexpr int kTicketNoteEntry = 3379;
constexpr int kPlayEntry = 3380;
constexpr int kTicketPanelTimelineEntry = 3381;
constexpr int kCloseEntry = 3383;
constexpr const char* kBadgeTimeline = "lead/hard/alar_debug.csb";

constexpr const char* kDieModel = "politely/qx_dir_politely.c3b";
constexpr const char* kDieTexture = "politely/qx_pro_bus.png";
constexpr float kDieScale = 50.0f;
constexpr engine::Vec3 kHolderRotation{230.0f, 60.0f, 96.0f};
// Whole turns only: 2160 is 6 x 360 and 1440 is 4 x 360. Adding a face's end rotation therefore
// still leaves that face's orientation.
constexpr engine::Vec3 kRollTurns{2160.0f, 1440.0f, 1440.0f};
constexpr float kRollSeconds = 1.4f;
constexpr float kTallShift = 80.0f;

constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 92;
constexpr int kCloseEnd = 120;
constexpr float kCloseRemoveDelay = 0.4667f;
// The chest timelines are used as two still pictures, closed at 105 and open at 240.
constexpr int kChestClosedFrame = 105;
constexpr int kChestOpenFrame = 240;
// The dice panel rests on this frame without dice; kNoDiceStart up to here is the change played
// when the last die is spent.
constexpr int kNoDiceFrame = 370;
constexpr int kNoDiceStart = 350;
constexpr int kDiceLoopStart = 30;
constexpr int kDiceLoopEnd = 310;
constexpr int kTicketsNoDiceFrame = 20;
constexpr int kTicketsDiceFrame = 70;
constexpr float kGuideDelay = 0.5f;
constexpr float kPieceSeconds = 0.8f;
constexpr engine::Vec2 kChestFlyFrom{-1000.0f, -1000.0f};

// The number is appended without padding, so pieces and markers end in 0 to 15 and chests in 1 to
// 3.
std::string numbered(int entry, int n) {
    return getEncString(entry) + std::to_string(n);
}

// Accepts a null parent, so lookups can be chained through nodes a layout may not have.
engine::Node* childNamed(engine::Node* parent, const std::string& name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

void postNotice(const char* name) {
    engine::NotificationCenter::getInstance().post(name);
}

std::string ticketText(int tickets) {
    return std::to_string(tickets) + "/" + std::to_string(kJigsawTicketsPerBar);
}

} // namespace

// [SECTION] stored state -----------------------------------------------------------------------

int LayerJigsaw::endTime = -1;
// Empty means not loaded yet; once loaded it has kJigsawConfigCount entries.
std::vector<int> LayerJigsaw::configs;
// The face of the latest roll since the layer was built, or -1 before the first one.
// onShow2dDice() picks its picture by it.
int LayerJigsaw::rewardIndex = -1;
// Written by settleRoll() and read by the steps that show and collect the result, which decide
// nothing anew.
JigsawRollOutcome LayerJigsaw::rollOutcome;

namespace {
// Clearing the vector is what makes state() read the store again after a reset of the statics.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerJigsaw::endTime = -1;
    LayerJigsaw::configs.clear();
    LayerJigsaw::rewardIndex = -1;
    LayerJigsaw::rollOutcome = {};
});

// The vector, loaded once while it is empty.
std::vector<int>& state() {
    // The length serves as the loaded flag. Parsing always yields the full length, even from an
    // empty text, so this does not reload on every call.
    if (LayerJigsaw::configs.size() != kJigsawConfigCount) {
        LayerJigsaw::loadConfigs();
    }
    return LayerJigsaw::configs;
}

void change(std::size_t entry, int n) {
    jigsawAdd(state(), entry, n);
    LayerJigsaw::saveConfigs();
}

} // namespace

int LayerJigsaw::getLeftTime() {
    return eventLeftTime(endTime, "jigsaw_endtime", kRunLength);
}

void LayerJigsaw::loadConfigs() {
    // Replaces the vector in memory, so an edit that was not saved first is lost. refreshView()
    // calls this, which is why edits are saved before the view is redrawn.
    configs = jigsawParseConfig(engine::KeyValueStore::instance().getString(kConfigKey, ""));
}

// Goes through state(), so saving before anything was loaded writes back the stored values instead
// of an empty vector.
void LayerJigsaw::saveConfigs() {
    ::saveConfigs(kConfigKey, state());
}

// A new run starts with 2 dice and no tickets, pieces or shown convert popup. Only the guide step
// survives, so guide progress carries over from run to run.
void LayerJigsaw::reset() {
    loadConfigs();
    const int guideStep = configs[kJigsawGuideStepEntry];
    configs.assign(kJigsawConfigCount, 0);
    configs[kJigsawGuideStepEntry] = guideStep;
    configs[kJigsawDiceEntry] = 2;
    saveConfigs();
}

int LayerJigsaw::getTickets() {
    return state()[kJigsawTicketsEntry];
}

void LayerJigsaw::addTickets(int n) {
    change(kJigsawTicketsEntry, n);
}

int LayerJigsaw::getDice() {
    return state()[kJigsawDiceEntry];
}

void LayerJigsaw::addDice(int n) {
    change(kJigsawDiceEntry, n);
}

int LayerJigsaw::countUnlockedPieces() {
    return jigsawUnlockedPieces(state());
}

bool LayerJigsaw::isPieceUnlocked(int piece) {
    return jigsawPieceUnlocked(state(), piece);
}

void LayerJigsaw::setPieceUnlocked(int piece, bool unlocked) {
    if (piece < 0 || piece >= kJigsawPieceCount) {
        return;
    }
    state()[kJigsawFirstPieceEntry + static_cast<std::size_t>(piece)] = unlocked ? 1 : 0;
    saveConfigs();
}

int LayerJigsaw::getLastFace() {
    // The result indexes the face table, so a stored value outside it is pulled in: 9 reads as 5.
    return std::clamp(state()[kJigsawLastFaceEntry], 0, kJigsawFaceCount - 1);
}

void LayerJigsaw::setLastFace(int face) {
    if (face < 0 || face >= kJigsawFaceCount) {
        return;
    }
    state()[kJigsawLastFaceEntry] = face;
    saveConfigs();
}

bool LayerJigsaw::isConvertShown() {
    return state()[kJigsawConvertShownEntry] != 0;
}

void LayerJigsaw::setConvertShown(bool shown) {
    state()[kJigsawConvertShownEntry] = shown ? 1 : 0;
    saveConfigs();
}

int LayerJigsaw::getGuideStep() {
    return state()[kJigsawGuideStepEntry];
}

void LayerJigsaw::setGuideStep(int step) {
    state()[kJigsawGuideStepEntry] = step;
    saveConfigs();
}

// Static, so a caller needs no pointer to the layer. An open layer hears the notice through the
// observers added in build().
void LayerJigsaw::postShow2dDice() {
    postNotice("show_2d_dice");
}

void LayerJigsaw::postShow3dDice() {
    postNotice("show_3d_dice");
}

// [SECTION] building the layer -----------------------------------------------------------------

std::shared_ptr<LayerJigsaw> LayerJigsaw::create() {
    return std::make_shared<LayerJigsaw>();
}

void LayerJigsaw::onEnter() {
    PopupBase::onEnter();
    // A node can enter a scene more than once; building again would add a second layout, die and
    // set of observers.
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerJigsaw::onCleanup() {
    // The observers capture this as a raw pointer, so they have to go before the layer does.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    PopupBase::onCleanup();
}

void LayerJigsaw::build() {
    playSound(kOpenSound);
    loadConfigs();
    // The full bars become dice in one write.
    jigsawTicketsToDice(configs);
    // Saved even when the layout then fails to load. refreshView() further down reads the store
    // again and would otherwise undo the conversion.
    saveConfigs();
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    root->setGlobalZOrder(-1.0f);
    playFrames(0, kOpenEnd);
    if (engine::Node* bg = childByEntry(root, kBackgroundEntry)) {
        const engine::Size size = bg->getContentSize();
        // Order -1 puts the black fill behind the background's other children.
        bg->addChild(engine::ColorLayer::create({0, 0, 0, 255}, size.width, size.height), -1);
    }
    // Comes first because the next steps use what it finds: buildDie() needs holder_, and
    // applyTexts() needs the play button and diceTip_.
    bindNodes(root);
    buildDie();
    placeForTallScreen(root);
    applyTexts(root);
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(childByEntry(childByEntry(root, kCountdownPanelEntry), kCountdownEntry), this,
                     kBadgeTimeline);
    // Fills the countdown at once; the scheduled tick first fires a second later.
    onTick();
    // Forgets the face rolled in an earlier opening, so the flat die keeps the layout's own
    // picture until a roll here.
    rewardIndex = -1;
    schedule([this](float) { onTick(); }, 1.0f, "jigsaw_tick");
    refreshView();
    postShow3dDice();
    auto& notices = engine::NotificationCenter::getInstance();
    notices.addObserver(this, "show_3d_dice", [this] { onShow3dDice(); });
    notices.addObserver(this, "show_2d_dice", [this] { onShow2dDice(); });
    runAfterDelay(
        this,
        [this] {
            // The guide and the dice are looked up when the delay ends, not when it starts,
            // because either may have changed by then.
            auto guide = LayerGuide::instance.lock();
            if (guide && getDice() > 0) {
                guide->tryShowJigsawGuide2(getButton(kRollTag));
            }
        },
        kGuideDelay);
}

void LayerJigsaw::bindNodes(engine::Node* root) {
    engine::Node* picture = childByEntry(root, kPictureEntry);
    engine::Node* markers = childByEntry(root, kMarkersEntry);
    for (int i = 0; i < kJigsawPieceCount; ++i) {
        // A piece or marker the layout lacks stays null, and the loops in refreshView() pass over
        // it.
        pieces_[static_cast<std::size_t>(i)] = childNamed(picture, numbered(kPiecePrefixEntry, i));
        markers_[static_cast<std::size_t>(i)] =
            childNamed(markers, numbered(kMarkerPrefixEntry, i));
    }
    for (int c = 0; c < 3; ++c) {
        engine::Node* chest = childNamed(root, numbered(kChestPrefixEntry, c + 1));
        if (engine::Node* image = childByEntry(chest, kChestPictureEntry)) {
            image->setScale(0.22f);
        }
        // The first two chests share one timeline and the third has its own. All start on the
        // closed frame.
        chestTimelines_[static_cast<std::size_t>(c)] = runLayoutTimeline(
            chest, c < 2 ? kChestTimelineEntry : kBigChestTimelineEntry, kChestClosedFrame);
        chestTips_[static_cast<std::size_t>(c)] = childByEntry(chest, kTipEntry);
        if (chestTips_[static_cast<std::size_t>(c)]) {
            chestTips_[static_cast<std::size_t>(c)]->setScale(0.0f);
        }
        // A tag is both the button's slot in buttons_ and the value onButtonTouch() switches on,
        // so tags must stay unique and within the array.
        buttons_[static_cast<std::size_t>(kFirstChestTag + c)] = dynamic_cast<engine::Button*>(
            tagged(childByEntry(chest, kChestButtonEntry), kFirstChestTag + c));
    }
    engine::Node* top = childByEntry(root, kTopBarEntry);
    engine::Node* dice = childByEntry(root, kDicePanelEntry);
    engine::Node* tickets = childByEntry(root, kTicketPanelEntry);
    auto button = [&](engine::Node* parent, int entry, int tag) {
        buttons_[static_cast<std::size_t>(tag)] =
            dynamic_cast<engine::Button*>(tagged(childByEntry(parent, entry), tag));
    };
    button(top, kCloseEntry, kCloseTag);
    button(top, kRulesEntry, kRulesTag);
    button(top, kShopEntry, kShopTag);
    button(dice, kDiceTipButtonEntry, kDiceTipTag);
    button(dice, kRollEntry, kRollTag);
    button(tickets, kPlayEntry, kPlayTag);
    // Runs after every slot is filled; a button added to buttons_ below this loop would not react
    // to touches.
    for (engine::Button* b : buttons_) {
        bindButton(b);
    }
    shaker_ = childByEntry(dice, kShakerEntry);
    holder_ = childByEntry(shaker_, kHolderEntry);
    die2d_ = childByEntry(dice, kDie2dEntry);
    if (die2d_) {
        die2d_->setVisible(false);
    }
    diceText_ = dynamic_cast<engine::Text*>(childByEntry(dice, kDiceCountEntry));
    diceTip_ = childByEntry(dice, kDiceTipEntry);
    // Tips start at scale 0 and are grown by playTip().
    if (diceTip_) {
        diceTip_->setScale(0.0f);
    }
    dicePanelTimeline_ = runLayoutTimeline(dice, kDicePanelTimelineEntry);
    ticketBar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(tickets, kTicketBarEntry));
    ticketText_ = dynamic_cast<engine::Text*>(childByEntry(tickets, kTicketTextEntry));
    ticketPanelTimeline_ = runLayoutTimeline(tickets, kTicketPanelTimelineEntry);
}

void LayerJigsaw::buildDie() {
    auto die = engine::Sprite3D::create(kDieModel);
    die->setTexture(kDieTexture);
    die->setScale(kDieScale);
    // The stored face is used, so a reopened layer shows the die lying as the last roll left it.
    die->setRotation3D(jigsawFace(getLastFace()).endRotation);
    // Higher than the -1 that build() gives the layout root.
    die->setGlobalZOrder(1.0f);
    // A plain pointer is enough, since the parent the die is added to below keeps it alive.
    die_ = die.get();
    if (holder_) {
        holder_->setRotation3D(kHolderRotation);
        holder_->addChild(die);
    } else {
        addChild(die);
    }
}

void LayerJigsaw::placeForTallScreen(engine::Node* root) {
    if (!isTallScreen()) {
        return;
    }
    // Moves a node relative to where it stands, so running this twice on one layout would shift it
    // twice. The top bar goes up 80, the two lower panels down 160 and the countdown down 80.
    auto shift = [root](int entry, float dy) {
        if (engine::Node* node = childByEntry(root, entry)) {
            node->setPositionY(node->getPositionY() + dy);
        }
    };
    shift(kTopBarEntry, kTallShift);
    shift(kTicketPanelEntry, -2.0f * kTallShift);
    shift(kDicePanelEntry, -2.0f * kTallShift);
    shift(kCountdownPanelEntry, -kTallShift);
}

void LayerJigsaw::applyTexts(engine::Node* root) {
    engine::Node* tickets = childByEntry(root, kTicketPanelEntry);
    setTextLines(dynamic_cast<engine::Text*>(childByEntry(tickets, kTicketNoteEntry)),
                 CsvTextTable::getString(kTable, 23), 3);
    setTextFitted(textChild(getButton(kPlayTag)), CsvTextTable::getString(kTable, 18));
    setTextLines(textChild(diceTip_), CsvTextTable::getString(kTable, 22), 2);
}

void LayerJigsaw::onTick() {
    if (badge_) {
        badge_->refreshView(getLeftTime());
    }
}

// [SECTION] view and buttons -------------------------------------------------------------------

engine::Node* LayerJigsaw::getPiece(int i) const {
    return i >= 0 && i < kJigsawPieceCount ? pieces_[static_cast<std::size_t>(i)] : nullptr;
}

engine::Node* LayerJigsaw::getMarker(int i) const {
    return i >= 0 && i < kJigsawPieceCount ? markers_[static_cast<std::size_t>(i)] : nullptr;
}

// Returns null for a tag outside the array and also for a button the layout did not have, so
// callers check the result.
engine::Button* LayerJigsaw::getButton(int tag) const {
    return tag >= 0 && tag < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(tag)]
               : nullptr;
}

engine::Timeline* LayerJigsaw::getChestTimeline(int chest) const {
    return chest >= 0 && chest < 3 ? chestTimelines_[static_cast<std::size_t>(chest)].get()
                                   : nullptr;
}

void LayerJigsaw::refreshView() {
    loadConfigs();
    for (int i = 0; i < kJigsawPieceCount; ++i) {
        if (engine::Node* piece = getPiece(i)) {
            // A rolled piece is already stored as unlocked but stays hidden until
            // unlockRandomPiece() reveals it.
            piece->setVisible(isPieceUnlocked(i) && i != pendingPiece_);
        }
    }
    if (diceText_) {
        diceText_->setString(std::to_string(getDice()));
    }
    const bool noDice = getDice() < 1;
    if (dicePanelTimeline_) {
        if (noDice) {
            dicePanelTimeline_->gotoFrameAndPause(kNoDiceFrame);
        } else if (!dicePanelTimeline_->isPlaying()) {
            dicePanelTimeline_->gotoFrameAndPlay(kDiceLoopStart, kDiceLoopEnd, true);
        }
    }
    if (ticketPanelTimeline_) {
        ticketPanelTimeline_->gotoFrameAndPause(noDice ? kTicketsNoDiceFrame : kTicketsDiceFrame);
    }
    // A piece still to be shown does not count yet.
    const int c = countUnlockedPieces() - (pendingPiece_ >= 0 ? 1 : 0);
    // The limits match the chest table's 5, 11 and 16 pieces and must change with it. With 5
    // stored and one still to be shown, c is 4 and the first chest stays closed.
    const std::array<bool, 3> open{c > 4, c > 10, c >= 16};
    for (std::size_t k = 0; k < 3; ++k) {
        if (chestTimelines_[k]) {
            chestTimelines_[k]->gotoFrameAndPause(open[k] ? kChestOpenFrame : kChestClosedFrame);
        }
    }
    for (int j = 0; j < kJigsawPieceCount; ++j) {
        if (engine::Node* marker = getMarker(j)) {
            // Lights the first c markers: 5 pieces light 0 to 4, whichever pieces they are.
            marker->setVisible(c > j);
        }
    }
    const int tickets = getTickets();
    if (ticketBar_) {
        // One ticket is 10 percent: 7 tickets give 70. With 14 the bar stops at 100 while the text
        // reads 14/10.
        ticketBar_->setPercent(static_cast<float>(std::clamp(tickets, 0, 10) * 10));
    }
    if (ticketText_) {
        ticketText_->setString(ticketText(tickets));
    }
}

void LayerJigsaw::playTip(engine::Node* bubble) {
    if (!bubble) {
        return;
    }
    // Starts over from nothing and stops the running sequence, so a quick second tap restarts the
    // tip instead of leaving two scalings to compete.
    bubble->setScale(0.0f);
    bubble->stopAllActions();
    bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.0f),
                                               engine::DelayTime::create(2.0f),
                                               engine::ScaleTo::create(0.2f, 0.0f)));
}

void LayerJigsaw::openPopup(const std::shared_ptr<engine::Node>& popup, const std::string& name) {
    // The popup becomes a sibling of this layer; while the layer has no parent, nothing opens.
    if (engine::Node* parent = getParent(); parent && popup) {
        parent->addChild(popup, 0, name);
    }
}

void LayerJigsaw::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    switch (tag) {
    case kCloseTag:
        closePopup(kCloseStart, kCloseEnd, true, kCloseRemoveDelay);
        return;
    case kRulesTag:
        playSound(kClickSound);
        // The 3D die has a raised global order, so the flat picture replaces it before a popup
        // opens over the board.
        postShow2dDice();
        openPopup(LayerJigsawHelp::create(), "LayerJigsawHelp");
        return;
    case kShopTag:
        playSound(kClickSound);
        postShow2dDice();
        openPopup(LayerJigsawShop::create(), LayerJigsawShop::nodeName());
        return;
    case kDiceTipTag:
        playSound(kClickSound);
        playTip(diceTip_);
        return;
    case kRollTag:
        roll();
        return;
    case kPlayTag:
        playSound(kClickSound);
        postShow2dDice();
        SceneHome::requestLayer(kLayerLevelStart);
        return;
    default:
        if (tag >= kFirstChestTag && tag < kFirstChestTag + 3) {
            // The tag's distance from kFirstChestTag is the chest's index, 0 to 2.
            playTip(chestTips_[static_cast<std::size_t>(tag - kFirstChestTag)]);
        }
        return;
    }
}

// [SECTION] the roll ---------------------------------------------------------------------------

void LayerJigsaw::roll() {
    // No die, no roll: nothing is spent and nothing is paid.
    if (getDice() < 1 || held_.isHeld() || pendingPiece_ >= 0) {
        // held_ and pendingPiece_ have room for one result each, so the previous roll must be
        // collected before the next one can begin.
        return;
    }
    playSound("qx_cry_cever");
    // Two of the six faces carry a piece, so about one roll in three gives one.
    const int face = std::rand() % kJigsawFaceCount;
    rewardIndex = face;
    // The die, the face and what the face pays are one batch.
    engine::KeyValueStore::instance().batch([&] {
        jigsawAdd(state(), kJigsawDiceEntry, -1);
        state()[kJigsawLastFaceEntry] = face;
        // Runs after the die is taken and the face is set, and edits the same vector, so one save
        // covers all three changes.
        settleRoll(face);
        // Has to be the last step of the batch: settleRoll() leaves its edits unsaved, and
        // refreshView() below reloads from the store.
        saveConfigs();
    });
    refreshView();
    // Comes after refreshView(), which has just paused both panels on their final frames. The
    // change is played from the start and ends on those same frames, 370 and 20.
    if (getDice() == 0) {
        if (dicePanelTimeline_) {
            dicePanelTimeline_->gotoFrameAndPlay(kNoDiceStart, kNoDiceFrame, false);
        }
        if (ticketPanelTimeline_) {
            ticketPanelTimeline_->gotoFrameAndPlay(0, kTicketsNoDiceFrame, false);
        }
    }
    engine::Button* rollButton = getButton(kRollTag);
    if (rollButton) {
        // Stays off until resultStep(), about 1.85 s later: 1.4 for the roll plus 0.45 for the
        // wobble.
        rollButton->setEnabled(false);
    }
    if (die_) {
        // For face 4 the z angle becomes 1440 + 270 = 1710, which looks the same as 270.
        const engine::Vec3 end = jigsawFace(face).endRotation;
        die_->runAction(engine::EaseSineOut::create(engine::RotateTo::create(
            kRollSeconds,
            engine::Vec3{kRollTurns.x + end.x, kRollTurns.y + end.y, kRollTurns.z + end.z})));
    }
    if (holder_) {
        // The two jumps take 1.0 + 0.4 s, the same as kRollSeconds, so the holder lands as the die
        // stops turning.
        holder_->runAction(engine::Sequence::create(engine::JumpTo::create(1.0f, {}, 300.0f, 1),
                                                    engine::JumpTo::create(0.4f, {}, 70.0f, 1)));
    }
    // This sequence also calls resultStep(), so it needs a node to run on even without a shaker;
    // otherwise the button would stay off and the result would never open.
    engine::Node* wobbler = shaker_ ? shaker_ : this;
    wobbler->runAction(engine::Sequence::create(
        engine::DelayTime::create(kRollSeconds),
        engine::RotateBy::create(0.1333f, engine::Vec3{0.0f, -10.0f, 0.0f}),
        engine::RotateBy::create(0.1833f, engine::Vec3{0.0f, 20.0f, 0.0f}),
        engine::RotateBy::create(0.1333f, engine::Vec3{0.0f, -10.0f, 0.0f}),
        engine::CallFunc::create([this] { resultStep(); })));
}

// Decided on the pieces before the roll, inside its batch.
void LayerJigsaw::settleRoll(int face) {
    JigsawRollOutcome outcome;
    outcome.face = face;
    const JigsawFace& row = jigsawFace(face);
    // Tested before the plain piece case, which needs at least one locked piece to choose from.
    if (row.item == GameItem::JigsawPiece && countUnlockedPieces() >= kJigsawPieceCount) {
        outcome.kind = JigsawRollOutcome::Kind::ConvertedCoins;
        outcome.item = GameItem::Coins;
        outcome.amount = kJigsawFaceCoins;
        // Read before the next line sets the flag, so the popup is asked for on the first
        // conversion only; reset() clears the flag for the next run.
        outcome.convertPopup = !isConvertShown();
        state()[kJigsawConvertShownEntry] = 1;
        held_ = PendingReward::hold(this, GameItem::Coins, kJigsawFaceCoins);
    } else if (row.item == GameItem::JigsawPiece) {
        outcome.kind = JigsawRollOutcome::Kind::Piece;
        outcome.item = GameItem::JigsawPiece;
        outcome.amount = 1;
        // Searches on from a random start and wraps: from 14, with 14 and 15 unlocked and 0
        // locked, it picks 0. It cannot return -1 here, since a full board took the branch above.
        outcome.piece = jigsawFirstLockedFrom(state(), std::rand() % kJigsawPieceCount);
        // Written straight into the vector, since roll() saves once at the end of its batch.
        state()[kJigsawFirstPieceEntry + static_cast<std::size_t>(outcome.piece)] = 1;
        pendingPiece_ = outcome.piece;
        // The count already includes the new piece, so going from 4 to 5 holds the first chest's
        // rewards now, in the same batch, although the chest opens only after the reveal.
        holdChestOf(countUnlockedPieces());
    } else {
        outcome.kind = JigsawRollOutcome::Kind::Item;
        outcome.item = row.item;
        outcome.amount = jigsawFaceAmount(face);
        // 2000 for coins and 1 for any other item. The reward stays in held_ until it is
        // collected.
        held_ = PendingReward::hold(this, row.item, outcome.amount);
    }
    rollOutcome = outcome;
}

void LayerJigsaw::holdChestOf(int pieces) {
    // Matches the exact count of 5, 11 or 16, and any other count leaves null. Rolls add one piece
    // at a time, so a chest is not jumped over.
    pendingChest_ = jigsawChestAt(pieces);
    if (!pendingChest_) {
        return;
    }
    // Bounded by itemCount because the first chest fills only two of its three item slots.
    for (int i = 0; i < pendingChest_->itemCount; ++i) {
        const JigsawChestItem& item = pendingChest_->items[static_cast<std::size_t>(i)];
        // Slot i belongs to item i of the chest; milestoneStep() releases by the same index.
        heldChest_[static_cast<std::size_t>(i)] = PendingReward::hold(this, item.item, item.count);
    }
}

void LayerJigsaw::resultStep() {
    if (engine::Button* rollButton = getButton(kRollTag)) {
        // The button works again before the reward is collected, but roll() itself still refuses
        // while something is held or a piece waits.
        rollButton->setEnabled(true);
    }
    postShow2dDice();
    // Later conversions skip this popup and are shown as an ordinary reward.
    if (rollOutcome.kind == JigsawRollOutcome::Kind::ConvertedCoins && rollOutcome.convertPopup) {
        openPopup(LayerJigsawConvert::create(), "LayerJigsawConvert");
        return;
    }
    openPopup(LayerJigsawReward::create(), "LayerJigsawReward");
}

// [SECTION] collecting, pieces and chests ------------------------------------------------------

void LayerJigsaw::collectRollReward(engine::Node* parent, engine::Vec2 from) {
    // A piece has nothing in held_; collecting it means revealing it on the board.
    if (rollOutcome.kind == JigsawRollOutcome::Kind::Piece) {
        unlockRandomPiece();
        return;
    }
    playSound("qx_fir_offer");
    // Covers plain items and converted coins alike, since settleRoll() put both in held_.
    held_.flyIconTo(parent, from, ItemCoins::endPos, 1.0f);
}

void LayerJigsaw::collectConvertedCoins(engine::Vec2 from) {
    // The coins fly over the home scene here, not over a parent given by the caller.
    auto home = SceneHome::instance.lock();
    held_.flyTo(home.get(), from, ItemCoins::endPos, 1.0f);
}

void LayerJigsaw::unlockRandomPiece() {
    int piece = pendingPiece_;
    // After a roll the piece is already stored and only needs revealing. Without a waiting piece,
    // one is picked and stored here first.
    if (piece < 0) {
        piece = jigsawFirstLockedFrom(state(), std::rand() % kJigsawPieceCount);
        // Every piece is unlocked, so there is nothing to reveal.
        if (piece < 0) {
            return;
        }
        // The piece and any chest it completes are stored together, as they are in roll().
        engine::KeyValueStore::instance().batch([&] {
            setPieceUnlocked(piece, true);
            holdChestOf(countUnlockedPieces());
        });
    }
    // Cleared before milestoneStep() refreshes the view, so the piece now counts towards markers
    // and chests and is no longer hidden.
    pendingPiece_ = -1;
    engine::Node* node = getPiece(piece);
    if (!node) {
        // Without a node there is no animation to wait for, but the chest's held rewards still
        // have to be passed on.
        milestoneStep();
        return;
    }
    node->setVisible(true);
    node->setScale(0.0f);
    node->setRotation(10.0f);
    // The tilt takes 0.4 + 0.2 + 0.1 = 0.7 s and fits inside the 0.8 s of growing, so
    // milestoneStep() follows when the growing ends.
    node->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kPieceSeconds, 1.05f),
                              engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                       engine::RotateTo::create(0.2f, -10.0f),
                                                       engine::RotateTo::create(0.1f, 0.0f))),
        engine::CallFunc::create([this] { milestoneStep(); })));
}

void LayerJigsaw::milestoneStep() {
    playSound("qx_non_red");
    // Lights the new marker and, at 5, 11 or 16 pieces, opens the chest before its popup appears.
    refreshView();
    const JigsawChest* chest = pendingChest_;
    // Taken and cleared at once, so a later call cannot hand out the same chest again.
    pendingChest_ = nullptr;
    engine::Node* parent = getParent();
    if (!chest || !parent) {
        return;
    }
    // The held rewards pass to the chest popup in one batch: it shows, flies and pays them.
    engine::KeyValueStore::instance().batch([&] {
        if (chest->threeRewards) {
            auto popup = LayerChestThreeRewards::create();
            parent->addChild(popup);
            for (int i = 0; i < chest->itemCount; ++i) {
                const JigsawChestItem& item = chest->items[static_cast<std::size_t>(i)];
                // Let go just before the popup receives the same item and count, so the reward
                // does not have two holders. The batch keeps both steps together in the store.
                heldChest_[static_cast<std::size_t>(i)].release();
                popup->addRewardItem(item.item, item.count, kChestFlyFrom);
            }
        } else {
            // Used for the chest at 5 pieces, whose row has two items.
            auto popup = LayerChestTwoRewards::create();
            parent->addChild(popup);
            for (int i = 0; i < chest->itemCount; ++i) {
                const JigsawChestItem& item = chest->items[static_cast<std::size_t>(i)];
                heldChest_[static_cast<std::size_t>(i)].release();
                popup->addRewardItem(item.item, item.count);
            }
        }
    });
}

// [SECTION] 3D die and flat picture ------------------------------------------------------------

void LayerJigsaw::onShow2dDice() {
    // Hides the 3D die even when the layout has no flat one to show instead.
    if (die_) {
        die_->setVisible(false);
    }
    if (!die2d_) {
        return;
    }
    die2d_->setVisible(true);
    // Before the first roll of this opening rewardIndex is -1 and the layout's own picture stays.
    if (rewardIndex >= 0 && rewardIndex < kJigsawFaceCount) {
        // A flat die that is not a sprite is still shown, just without a change of picture.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(die2d_)) {
            sprite->setTexture(jigsawFace(rewardIndex).picture);
        }
    }
}

void LayerJigsaw::onShow3dDice() {
    // The guide points at the roll button, so it is tried only while there is a die to roll.
    if (getDice() > 0) {
        if (auto guide = LayerGuide::instance.lock()) {
            guide->tryShowJigsawGuide3(getButton(kRollTag));
        }
    }
    if (die_) {
        die_->setVisible(true);
    }
    if (die2d_) {
        die2d_->setVisible(false);
    }
}
