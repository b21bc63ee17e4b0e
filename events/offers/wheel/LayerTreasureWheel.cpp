/*
 * Runs the treasure wheel: stored spins and x100 sectors, the draw of two sectors, and the screen
 * that plays it. spin draws the sectors and turns both wheels, then opens the prize popup, which
 * pays and uses up the spin. When that popup is gone its notice reaches onPrizeClaimed, which
 * marks a newly won sector as x100, and finishClaim unlocks the buttons. The drawn sectors are
 * static and shared by the screen and the popup, so they must stay unchanged from the draw to the
 * end of the claim.
 */
#include "events/offers/wheel/LayerTreasureWheel.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/wheel/LayerSaleTreasureWheelComplete.h"
#include "events/offers/wheel/LayerSaleTreasureWheelHelp.h"
#include "events/offers/wheel/LayerTreasureWheelOffer.h"
#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdlib>
#include <utility>
#include <vector>

int LayerTreasureWheel::endTime = -1;
// The prize popup has no link to the screen; it reads the result through getBoosterPrize and
// getCoinsPrize, which use these two.
int LayerTreasureWheel::rewardIndexRight = 0;
int LayerTreasureWheel::rewardIndexLeft = 0;

namespace {

constexpr const char* kEndKey = "treasure_wheel_endtime";
constexpr const char* kBoughtKey = "treasure_wheel_bought";
constexpr const char* kBoughtTimesKey = "treasure_wheel_bought_times";
constexpr const char* kEliteKey = "treasure_wheel_elite";
constexpr const char* kCanShowKey = "treasure_wheel_canshow";
// The purchase count at which the booster wheel must land on an x100 sector. Below it the wheel
// lands on an ordinary one, and above it the draw is free.
constexpr int kSteeredBigPrize = 4;
// The offers' shared countdown timeline.
constexpr int kBadgeTimelineEntry = 3525;
constexpr float kTickSeconds = 1.0f;
constexpr int kLayoutEntry = 3600;
// Node names of the two offers, which the purchase delivery looks up.
constexpr int kOfferEntry = 2640;
constexpr int kOfferX100Entry = 2641;
constexpr int kOpenEnd = 75;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
// Twelve turns of 360 degrees. A turn holds eight sectors of 45 degrees, so kSectorCount and the
// wheel pictures have to agree with that.
constexpr int kTurnDegrees = 4320;
constexpr int kSectorDegrees = 45;
constexpr const char* kTextTable = "display_treasure_wheel.csv";
constexpr int kBoughtRow = 3;
constexpr int kNotBoughtRow = 17;
constexpr const char* kSpinSound = "qx_fos_activity";
constexpr const char* kStopSound = "qx_sea_modem";
constexpr const char* kConvertSound = "qx_sho_digital";
constexpr const char* kMarkedSound = "qx_ope_module";
constexpr const char* kMarkedParticle = "alone/disa_handle.plist";
constexpr const char* kCountParticle = "alone/disa_genericity.plist";
constexpr int kHeadingRow = 0;
constexpr int kPurchaseRow = 2;
constexpr int kSingleX100Row = 4;
constexpr int kX100PanelRows[2] = {18, 19};
constexpr int kSpinCaptionRow = 20;
// The four light timelines: each wheel's first lights and the others.
constexpr int kLeftFirstLightEntry = 3434;
constexpr int kLeftLightEntry = 3435;
constexpr int kRightFirstLightEntry = 3436;
constexpr int kRightLightEntry = 3437;
constexpr int kHintEntry = 3438;
constexpr int kGlowEntry = 3439;
constexpr int kLoopEnd = 120;
constexpr int kLightLoopEnd = 60;
constexpr float kTurnSeconds = 3.9f;
constexpr float kLeftDelay = 0.5f;
constexpr float kPrizeDelay = 1.0f;
// Lets the button's pulse be stopped alone, without ending other actions on the button.
constexpr int kPulseTag = 7101;
constexpr engine::Vec2 kFlyStart{-269.13f, -141.14f};
constexpr float kFlyStartScale = 1.3f;
constexpr engine::Vec2 kMarkedParticleOffset{0.0f, 130.0f};
constexpr float kCountParticleScale = 0.3f;
constexpr float kCountLabelScale = 0.3f;

// Registers a reset of the three statics, so that neither an old end time nor an old result stays
// in memory.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerTreasureWheel::endTime = -1;
    LayerTreasureWheel::rewardIndexRight = 0;
    LayerTreasureWheel::rewardIndexLeft = 0;
});

int sectorDraw() {
    return randomInt() % LayerTreasureWheel::kSectorCount;
}

// A stored index outside the wheel reads as sector 0.
int validSector(int sector) {
    return sector >= 0 && sector < LayerTreasureWheel::kSectorCount ? sector : 0;
}

} // namespace

// [SECTION] Rules

int chooseWheelRightSector(int boughtTimes, const std::function<bool(int)>& isBigPrize,
                           const std::function<int()>& draw) {
    // From the fifth purchase on, the first draw stands, whatever kind of sector it is.
    if (boughtTimes > kSteeredBigPrize) {
        return validSector(draw());
    }
    // With sectors 0 and 3 marked, a count of 2 rejects draws of 3 and 0 and takes a following 5;
    // a count of 4 rejects 5 and takes 3.
    const bool wantBig = boughtTimes == kSteeredBigPrize;
    bool reachable = false;
    for (int sector = 0; sector < LayerTreasureWheel::kSectorCount; ++sector) {
        // Looks for at least one sector of the wanted kind before the loop below insists on it.
        reachable = reachable || isBigPrize(sector) == wantBig;
    }
    int sector = validSector(draw());
    // With every sector x100 the ordinary wish could never be met: the draw stands.
    while (reachable && isBigPrize(sector) != wantBig) {
        sector = validSector(draw());
    }
    return sector;
}

bool listMarksBigPrize(const std::string& stored, int sector) {
    // Sector 0 is x100 without being stored, so even the empty text of a new run has one big
    // sector.
    if (sector == 0) {
        return true;
    }
    if (sector < 0) {
        return false;
    }
    const std::vector<std::string> entries = splitString(stored, "*");
    // A sector past the end of the list is ordinary, and so is an entry that is not a number,
    // because atoi gives 0. In "0*0*1" sector 2 is x100 and sector 5 is not.
    return static_cast<std::size_t>(sector) < entries.size() &&
           std::atoi(entries[static_cast<std::size_t>(sector)].c_str()) != 0;
}

std::string markBigPrizeSector(const std::string& stored, int k) {
    // The empty text of a new run holds no entries, not one empty one.
    const std::vector<std::string> entries =
        stored.empty() ? std::vector<std::string>{} : splitString(stored, "*");
    std::string text;
    // Writes a full list whatever the length of the old one: known entries are copied, missing
    // ones become 0. With eight sectors, marking 3 in an empty text gives "0*0*0*1*0*0*0*0". A k
    // outside the wheel marks nothing.
    for (int i = 0; i < LayerTreasureWheel::kSectorCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (i == k) {
            text += "1";
        } else {
            text += index < entries.size() ? entries[index] : "0";
        }
        if (i + 1 < LayerTreasureWheel::kSectorCount) {
            text += "*";
        }
    }
    return text;
}

// [SECTION] Stored state

int LayerTreasureWheel::getLeftTime() {
    return eventLeftTime(endTime, kEndKey, kRunLength);
}

void LayerTreasureWheel::reset() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // One batch, so a new end time is not stored beside the last run's marks and purchase count.
    // Spins already bought are left alone and carry over into the new run.
    store.batch([&] {
        storeEndTime(kEndKey, nowSeconds() + kRunLength);
        store.setString(kEliteKey, "");
        store.setInt(kBoughtTimesKey, 0);
    });
}

void LayerTreasureWheel::setBought(bool bought) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    if (!bought) {
        // Takes one spin away but leaves the purchase count, which steers the booster wheel and
        // only grows within a run.
        store.addInt(kBoughtKey, -1, 0);
        return;
    }
    // A purchase raises both numbers together: the spins still to use and the purchases of this
    // run.
    store.batch([&] {
        store.addInt(kBoughtTimesKey, 1, 0);
        store.addInt(kBoughtKey, 1, 0);
    });
}

bool LayerTreasureWheel::isBought() {
    // The key holds a number of spins, not a flag. After two purchases and one spin it is 1, and
    // this is still true.
    return getStoredInt(kBoughtKey, 0) > 0;
}

int LayerTreasureWheel::getBoughtTimes() {
    return getStoredInt(kBoughtTimesKey, 0);
}

bool LayerTreasureWheel::isBigPrizeSector(int sector) {
    return listMarksBigPrize(engine::KeyValueStore::instance().getString(kEliteKey), sector);
}

void LayerTreasureWheel::setBigPrizeSector(int sector) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // Reads the list, marks one entry and stores it again, so sectors marked earlier are kept.
    store.setString(kEliteKey, markBigPrizeSector(store.getString(kEliteKey), sector));
}

int LayerTreasureWheel::countBigPrizeSectors() {
    int count = 0;
    for (int sector = 0; sector < kSectorCount; ++sector) {
        // Sector 0 counts too, so the lowest result is 1, and 2 means that one sector was won.
        count += isBigPrizeSector(sector) ? 1 : 0;
    }
    return count;
}

int LayerTreasureWheel::getBoosterPrize() {
    const int sector = validSector(rewardIndexRight);
    // Depends on the mark at the moment of the call, so the prize has to be read before the claim
    // marks the sector.
    return isBigPrizeSector(sector) ? kBigPrizeBoosters
                                    : rewardBoosterCount[static_cast<std::size_t>(sector)];
}

int LayerTreasureWheel::getCoinsPrize() {
    // An index outside the wheel pays as sector 0 instead of reading beyond the table.
    return rewardCoinsCount[static_cast<std::size_t>(validSector(rewardIndexLeft))];
}

void LayerTreasureWheel::chooseSectors() {
    // Draws both results without turning anything. spin makes the same two draws itself, so a
    // change to the rule belongs in both places.
    rewardIndexRight =
        chooseWheelRightSector(getBoughtTimes(), &LayerTreasureWheel::isBigPrizeSector, sectorDraw);
    rewardIndexLeft = sectorDraw();
}

bool LayerTreasureWheel::shouldAutoShow() {
    // Needs a running sale and a flag that markShown has not set yet.
    return getLeftTime() > 0 && getStoredInt(kCanShowKey, 0) == 0;
}

void LayerTreasureWheel::markShown() {
    setStoredInt(kCanShowKey, 1);
}

// [SECTION] Screen

LayerTreasureWheel::~LayerTreasureWheel() {
    // The observer added in onEnter captures this screen, so a notice posted after its destruction
    // would call into freed memory.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LayerTreasureWheel::onEnter() {
    PopupBase::onEnter();
    // A second entry with the layout open stops here, which also keeps the observer from being
    // added twice.
    if (getRoot()) {
        return;
    }
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    playFrames(0, kOpenEnd);
    addDimLayer(root->getChildByName("bg"));
    panel_ = root->getChildByName("panel");
    if (!panel_) {
        return;
    }
    // The coin counter sits in the top bar, beside the panel and not inside it, so it is looked up
    // from the root.
    if (engine::Node* bar = root->getChildByName("top_bar")) {
        ItemCoins::create()->bindNode(bar->getChildByName("coin_counter"), this);
    }
    closeButton_ = tagged(panel_->getChildByName("btn_close"), kCloseTag);
    buyButton_ = tagged(panel_->getChildByName("btn_buy"), kBuyTag);
    spinButton_ = tagged(panel_->getChildByName("btn_spin"), kSpinTag);
    for (engine::Node* button :
         {closeButton_, buyButton_, tagged(panel_->getChildByName("btn_help"), kHelpTag),
          spinButton_}) {
        bindButton(button);
    }
    setTextFitted(textChild(panel_->getChildByName("status")),
                  CsvTextTable::getString(kTextTable, kNotBoughtRow));
    setCaptions();
    startDecorations();
    // The name must match the text the prize popup posts. Without this notice the close and spin
    // buttons would stay disabled after a spin.
    engine::NotificationCenter::getInstance().addObserver(this, "treasure_wheel_claimed",
                                                          [this] { onPrizeClaimed(); });
    // The badge must exist before the tick is scheduled, because the callback uses it without a
    // check.
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel_->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    badge_->refreshView(getLeftTime());
    schedule([this](float) { badge_->refreshView(getLeftTime()); }, kTickSeconds, "wheel_tick");
    refreshView();
}

engine::Node* LayerTreasureWheel::part(const std::string& name) const {
    // Gives null while there is no panel, so callers test only the node they asked for.
    return panel_ ? panel_->getChildByName(name) : nullptr;
}

void LayerTreasureWheel::setCaptions() {
    // Only captions that stay the same are set here; the status, the sector labels and the x100
    // count change and belong to refreshView.
    const auto row = [](int n) { return CsvTextTable::getString(kTextTable, n); };
    setTextFitted(textChild(part("purchase_caption")), row(kPurchaseRow));
    setTextFitted(textChild(part("single_x100")), row(kSingleX100Row));
    engine::Node* x100 = part("x100_panel");
    for (int i = 0; i < 2; ++i) {
        setTextFitted(
            textChild(x100 ? x100->getChildByName("x100_text" + std::to_string(i + 1)) : nullptr),
            row(kX100PanelRows[i]));
    }
    // Both groups get the same caption, and refreshView shows the one that fits the bought state.
    for (const char* group : {"caption_not_bought", "caption_bought"}) {
        engine::Node* caption = spinButton_ ? spinButton_->getChildByName(group) : nullptr;
        engine::Node* text = caption ? caption->getChildByName("text") : nullptr;
        setTextFitted(textChild(text), row(kSpinCaptionRow));
        showTitleForLanguage(caption ? caption->getChildByName("pic") : nullptr, text);
    }
    setTextFitted(textChild(part("title")), row(kHeadingRow));
    showTitleForLanguage(part("title_pic"), part("title"));
}

void LayerTreasureWheel::startDecorations() {
    // Plays a timeline from frame 0 to the given end, over and over; a node without a timeline is
    // passed by.
    const auto loop = [](engine::Node* node, int entry, int end) {
        if (auto timeline = runLayoutTimeline(node, entry)) {
            timeline->gotoFrameAndPlay(0, end, true);
        }
    };
    loop(part("spin_hint"), kHintEntry, kLoopEnd);
    loop(spinButton_ ? spinButton_->getChildByName("glow") : nullptr, kGlowEntry, kLoopEnd);
    const struct {
        const char* container;
        const char* firstPrefix;
        int firstEntry;
        int otherEntry;
    } wheels[] = {{"lights_left", "NodeWheelLight0", kLeftFirstLightEntry, kLeftLightEntry},
                  {"lights_right", "NodeWheelLight2", kRightFirstLightEntry, kRightLightEntry}};
    for (const auto& wheel : wheels) {
        engine::Node* lights = part(wheel.container);
        if (!lights) {
            continue;
        }
        for (const auto& light : lights->getChildren()) {
            // rfind with position 0 tests for a prefix: in the left wheel "NodeWheelLight01" gets
            // the first-lights entry, and a name that does not begin with "NodeWheelLight0" gets
            // the other.
            const bool first = light->getName().rfind(wheel.firstPrefix, 0) == 0;
            loop(light.get(), first ? wheel.firstEntry : wheel.otherEntry, kLightLoopEnd);
        }
    }
}

void LayerTreasureWheel::refreshView() {
    if (!panel_) {
        return;
    }
    // Read once, so all parts of this redraw agree on whether a spin is there.
    const bool bought = isBought();
    const auto show = [this](const std::string& name, bool visible) {
        if (engine::Node* node = part(name)) {
            node->setVisible(visible);
        }
    };
    if (buyButton_) {
        buyButton_->setVisible(!bought);
    }
    show("purchase_caption", !bought);
    show("bought_only", bought);
    if (auto* status = textChild(part("status"))) {
        setTextLines(status,
                     CsvTextTable::getString(kTextTable, bought ? kBoughtRow : kNotBoughtRow),
                     bought ? 3 : 2);
    }
    pulseSpinButton(bought);
    // These were switched on where the wheels landed and have to go before the next spin.
    for (const char* name : {"highlight_left", "mark_left", "highlight_right", "mark_right"}) {
        show(name, false);
    }
    if (engine::Node* fly = flyMarker()) {
        fly->setVisible(false);
    }
    if (spinButton_) {
        for (auto [group, visible] :
             {std::pair{"caption_not_bought", !bought}, std::pair{"caption_bought", bought}}) {
            if (engine::Node* caption = spinButton_->getChildByName(group)) {
                caption->setVisible(visible);
            }
        }
    }
    for (int sector = 0; sector < kSectorCount; ++sector) {
        showSector(sector);
    }
    // Sector 0 alone gives 1 and the single text; one won sector gives 2 and the panel with the
    // count. Without a bought spin neither is shown.
    const int count = countBigPrizeSectors();
    if (engine::Node* x100 = part("x100_panel")) {
        setTextFitted(textChild(x100->getChildByName("x100_count")), std::to_string(count));
    }
    show("single_x100", count < 2 && bought);
    show("x100_panel", count >= 2 && bought);
}

void LayerTreasureWheel::showSector(int sector) {
    // The label and the marker come from the same test, so they cannot disagree.
    const bool big = isBigPrizeSector(sector);
    const std::string label =
        big ? "x100" : "x" + std::to_string(rewardBoosterCount[static_cast<std::size_t>(sector)]);
    if (auto* text = textChild(part("sector" + std::to_string(sector)))) {
        text->setString(label);
    }
    if (engine::Node* marker = part("x100_" + std::to_string(sector))) {
        marker->setVisible(big);
    }
}

void LayerTreasureWheel::pulseSpinButton(bool on) {
    if (!spinButton_) {
        return;
    }
    // Stopped first, so that repeated redraws do not stack pulses. The scale is then restored,
    // because a pulse cut halfway could leave the button at, say, 1.07.
    spinButton_->stopActionByTag(kPulseTag);
    spinButton_->setScale(1.0f);
    if (!on) {
        return;
    }
    auto pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.0f)));
    pulse->setTag(kPulseTag);
    spinButton_->runAction(pulse);
}

engine::Node* LayerTreasureWheel::flyMarker() const {
    engine::Node* parent = part("fly_marker_parent");
    return parent ? parent->getChildByName("fly_x100") : nullptr;
}

void LayerTreasureWheel::setSpinning(bool spinning) {
    // Close and spin are locked from the start of a spin until finishClaim, so no second spin can
    // replace the shared sectors before the prize is claimed. The cast gives null for a missing
    // button, which is then skipped.
    for (engine::Node* node : {closeButton_, spinButton_}) {
        if (auto* button = dynamic_cast<engine::Widget*>(node)) {
            button->setEnabled(!spinning);
        }
    }
    if (engine::Node* hint = part("spin_hint")) {
        hint->setVisible(!spinning);
    }
}

namespace {
// Twelve whole turns less the sector's place, slowing twice over.
std::shared_ptr<engine::FiniteTimeAction> turnTo(int sector) {
    // Sector 2 turns 4320 - 90 = 4230 degrees. The turn is relative, so the wheel must stand at 0
    // when it starts.
    return engine::EaseSineOut::create(engine::EaseSineOut::create(engine::RotateBy::create(
        kTurnSeconds, static_cast<float>(kTurnDegrees - kSectorDegrees * sector))));
}
} // namespace

void LayerTreasureWheel::spin() {
    pulseSpinButton(false);
    setSpinning(true);
    if (engine::Node* caption =
            spinButton_ ? spinButton_->getChildByName("caption_bought") : nullptr) {
        caption->setVisible(false);
    }
    // The result is fixed before the wheel moves, and the animation only turns to it. The spin is
    // not used up yet: that happens when the prize popup is built.
    rewardIndexRight =
        chooseWheelRightSector(getBoughtTimes(), &LayerTreasureWheel::isBigPrizeSector, sectorDraw);
    playSound(kSpinSound);
    engine::Node* right = part("wheel_right");
    engine::Node* left = part("wheel_left");
    // Makes the step that ends a wheel's turn. It keeps plain pointers to the names, which holds
    // because string literals last for the whole program.
    const auto landed = [this](const char* highlight, const char* mark) {
        return engine::CallFunc::create([this, highlight, mark] {
            playSound(kStopSound);
            for (const char* name : {highlight, mark}) {
                if (engine::Node* node = part(name)) {
                    node->setVisible(true);
                }
            }
        });
    };
    if (right) {
        right->stopAllActions();
        // Without this, the second spin would add its turn to the angle the first one stopped at
        // and land on the wrong sector.
        right->setRotation(0.0f);
        right->runAction(engine::Sequence::create(turnTo(rewardIndexRight),
                                                  landed("highlight_right", "mark_right")));
    }
    // The coin wheel's draw follows the booster wheel's start.
    rewardIndexLeft = sectorDraw();
    auto openPrize = [this] {
        addToParent(LayerSaleTreasureWheelComplete::create(), "LayerSaleTreasureWheelComplete");
    };
    if (!left) {
        // With no coin wheel to carry the sequence, the prize still opens after a fixed wait, so
        // the bought spin is paid out.
        runAfterDelay(this, openPrize, kSpinToPrize);
        return;
    }
    left->stopAllActions();
    // The left wheel keeps its old angle for the half second it waits, then is set to 0 and
    // turned. The right wheel lands at 3.9 seconds, the left at 4.4, and the prize opens at 5.4.
    left->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kLeftDelay), engine::CallFunc::create([left] {
             playSound(kSpinSound);
             left->setRotation(0.0f);
         }),
         turnTo(rewardIndexLeft), landed("highlight_left", "mark_left"),
         engine::DelayTime::create(kPrizeDelay), engine::CallFunc::create(openPrize)}));
}

void LayerTreasureWheel::onPrizeClaimed() {
    const int sector = validSector(rewardIndexRight);
    engine::Node* fly = flyMarker();
    engine::Node* marker = part("x100_" + std::to_string(sector));
    // The sector was x100 before this spin, so there is nothing to mark or animate.
    if (isBigPrizeSector(sector)) {
        finishClaim();
        return;
    }
    playSound(kConvertSound);
    // The flight needs both nodes and a parent for the marker. If one is lacking, the mark is
    // stored at once and the buttons are released.
    if (!fly || !marker || !marker->getParent()) {
        setBigPrizeSector(sector);
        finishClaim();
        return;
    }
    engine::Node* flyParent = fly->getParent();
    // The marker's position counts from its own parent, so it goes through world space into the
    // space in which the flying copy moves.
    const engine::Vec2 target = flyParent->convertToNodeSpace(
        marker->getParent()->convertToWorldSpace(marker->getPosition()));
    fly->stopAllActions();
    fly->setPosition(kFlyStart);
    fly->setScale(kFlyStartScale);
    fly->setVisible(true);
    // The copy waits 0.6 seconds, flies 0.5 and shrinks 0.1, so the sector turns to x100 at 1.2
    // seconds and the count step starts at 2.2.
    fly->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), engine::MoveTo::create(0.5f, target),
         engine::ScaleTo::create(0.1f, 1.0f), engine::Hide::create(),
         engine::CallFunc::create([this, sector, marker, flyParent, target] {
             playSound(kMarkedSound);
             // Only the picture changes here; the mark is stored later, in countNewBigPrize.
             marker->setVisible(true);
             if (auto* text = textChild(part("sector" + std::to_string(sector)))) {
                 text->setString("x100");
             }
             if (engine::ParticleSystem* burst =
                     addParticleEffect(flyParent, kMarkedParticle, target + kMarkedParticleOffset,
                                       {0.5f, 0.5f}, 1.0f)) {
                 burst->setLocalZOrder(100);
             }
         }),
         engine::DelayTime::create(1.0f),
         engine::CallFunc::create([this, sector] { countNewBigPrize(sector); })}));
}

void LayerTreasureWheel::countNewBigPrize(int sector) {
    // This sector joins sector 0, so the count is now at least 2 and the panel takes the place of
    // the single text.
    if (engine::Node* single = part("single_x100")) {
        single->setVisible(false);
    }
    engine::Node* x100 = part("x100_panel");
    if (x100) {
        x100->setVisible(true);
    }
    engine::Node* count = x100 ? x100->getChildByName("x100_count") : nullptr;
    // Without a label to animate, the mark still has to be stored and the screen released.
    if (!count) {
        setBigPrizeSector(sector);
        finishClaim();
        return;
    }
    if (engine::ParticleSystem* burst = addParticleEffect(
            x100, kCountParticle, count->getPosition(), {0.5f, 0.5f}, kCountParticleScale)) {
        burst->setLocalZOrder(100);
    }
    count->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 3.0f), engine::CallFunc::create([sector, count] {
             // Stored while the label is at its largest and before the count is read, so the text
             // already includes the new sector.
             setBigPrizeSector(sector);
             setTextFitted(textChild(count), std::to_string(countBigPrizeSectors()));
         }),
         engine::ScaleTo::create(0.4f, kCountLabelScale), engine::DelayTime::create(1.0f),
         engine::CallFunc::create([this] { finishClaim(); })}));
}

void LayerTreasureWheel::finishClaim() {
    // The controls come back first, then the redraw shows whether another bought spin is left.
    setSpinning(false);
    refreshView();
}

void LayerTreasureWheel::addToParent(std::shared_ptr<engine::Node> popup, const std::string& name) {
    // The popup becomes a sibling of this screen, not its child. It was already built by the
    // caller, so without a parent it is dropped after its init has run.
    if (engine::Node* parent = getParent()) {
        parent->addChild(std::move(popup), 0, name);
    }
}

void LayerTreasureWheel::onClose() {
    // Each screen offers a spin once, on its first close, and stays open under the offer.
    if (!firstCloseDone) {
        firstCloseDone = true;
        // Two x100 sectors mean at least one was won in this run, and that selects the x100 offer.
        if (countBigPrizeSectors() >= 2) {
            addToParent(LayerTreasureWheelOfferX100::create(), getEncString(kOfferX100Entry));
        } else {
            addToParent(LayerTreasureWheelOffer::create(), getEncString(kOfferEntry));
        }
        return;
    }
    closeResumingQueue(kCloseStart, kCloseEnd);
}

void LayerTreasureWheel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    playSound(kClickSound);
    switch (button->getTag()) {
    case kCloseTag:
        onClose();
        break;
    case kHelpTag:
        addToParent(LayerSaleTreasureWheelHelp::create(), "LayerSaleTreasureWheelHelp");
        break;
    case kBuyTag:
        sendPlatformMessage(kBuyMessage);
        break;
    case kSpinTag:
        // Without a bought spin this button sends the same purchase message as the buy button.
        if (isBought()) {
            spin();
        } else {
            playSound(kClickSound);
            sendPlatformMessage(kBuyMessage);
        }
        break;
    default:
        break;
    }
}
