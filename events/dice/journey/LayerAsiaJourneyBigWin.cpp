/*
 * Counts a prize text up to 100000, then on the claim tap pays that prize plus the coin bank and
 * starts a new run. onEnter builds the popup once; build starts the repeating countUp and a
 * separate delayed chain that later swaps the text for the full total. The tap handler pays and
 * resets inside one batch, and what follows is display: the closing frames, then the restart popup
 * takes this one's place under the same parent. The payout reads the stored coin bank, so it has
 * to come before the reset.
 */
#include "events/dice/journey/LayerAsiaJourneyBigWin.h"

#include "engine/KeyValueStore.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyRestart.h"
#include "foundation/ItemCoins.h"
#include "foundation/NodeHelpers.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kLayoutEntry = 3612;
constexpr int kTitleEntry = 3742;
constexpr int kBodyEntry = 3634;
constexpr int kBankEntry = 3635;
constexpr int kCounterEntry = 3636;
constexpr int kClaimEntry = 3719;
constexpr int kTitleRow = 17;
constexpr int kBodyRow = 18;
constexpr int kClaimRow = 19;
constexpr int kOpenEnd = 250;
constexpr int kCloseStart = 255;
constexpr int kCloseEnd = 290;
constexpr float kCountStep = 1.0f / 60.0f;
constexpr float kArrowDelay = 2.4166667f;
constexpr float kTotalDelay = 0.75f;
constexpr float kCloseDelay = 1.5f;
constexpr float kRestartDelay = 0.5833333f;
constexpr engine::Vec2 kCoinTargetOffset{15.0f, -45.0f};

// Adds in long long and caps at INT_MAX, so a huge bank cannot overflow the int; a negative bank
// counts as 0. A bank of 25000 gives 125000.
int totalPrize() {
    return static_cast<int>(
        std::min<long long>(static_cast<long long>(LayerAsiaJourneyBigWin::kPrize) +
                                std::max(LayerAsiaJourney::getCoinBank(), 0),
                            INT_MAX));
}

} // namespace

// Step 37 with digits 482 reads as 37482. Digits stay within 0..999, so the number grows with each
// step although its last three digits are random. At the last step the digits are ignored and the
// exact prize is shown.
std::string LayerAsiaJourneyBigWin::countText(int step, int digits) {
    if (step >= kCountSteps) {
        return CsvTextTable::formatThousands(kPrize);
    }
    return CsvTextTable::formatThousands(1000LL * step + digits);
}

void LayerAsiaJourneyBigWin::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerAsiaJourneyBigWin::build() {
    playSound(kOpenSound);
    playSound("qx_tea_property");
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    setJourneyRow(journeyText(panel, kTitleEntry), kTitleRow);
    setJourneyRow(journeyText(panel, kBodyEntry), kBodyRow);
    claim_ = tagged(childByEntry(panel, kClaimEntry), 0);
    bindButton(claim_);
    setJourneyRow(textChild(claim_), kClaimRow);
    setTextFitted(journeyText(panel, kBankEntry),
                  "+" + CsvTextTable::formatThousands(LayerAsiaJourney::getCoinBank()));
    counter_ = journeyText(panel, kCounterEntry);
    // A hundred steps at 1/60 s take about 1.7 s, well before the total appears at about 3.2 s
    // (2.42 + 0.75). A count-up lasting longer than that would write over the total.
    schedule([this](float) { countUp(); }, kCountStep, "journey_big_win_count");
    runAfterDelay(
        this,
        [this] {
            playSound("qx_hen_arrow");
            runAfterDelay(
                this,
                [this] { setTextFitted(counter_, CsvTextTable::formatThousands(totalPrize())); },
                kTotalDelay);
        },
        kArrowDelay);
}

void LayerAsiaJourneyBigWin::countUp() {
    ++step_;
    int digits = 0;
    for (int i = 0; i < 3; ++i) {
        digits = digits * 10 + std::rand() % 10;
    }
    setTextFitted(counter_, countText(step_, digits));
    if (step_ >= kCountSteps) {
        // The key must match the one given to schedule in build, or the counter would keep being
        // rewritten.
        unschedule("journey_big_win_count");
    }
}

void LayerAsiaJourneyBigWin::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || claimed_) {
        return;
    }
    // Set before anything is paid, so a second touch during the closing delays returns at the
    // check above.
    claimed_ = true;
    button->setEnabled(false);
    auto home = SceneHome::instance.lock();
    // The coins fly on the home scene when it exists, because this popup removes itself about 2.1
    // s after the tap.
    engine::Node* flyParent = home ? static_cast<engine::Node*>(home.get()) : getParent();
    // The prize and the new run are one write.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::flyCoins(flyParent, journeyWorldOf(button),
                            ItemCoins::endPos + kCoinTargetOffset, totalPrize());
        LayerAsiaJourney::reset();
    });
    playSound(kCloseSound);
    runAfterDelay(
        this,
        [this] {
            playFrames(kCloseStart, kCloseEnd);
            runAfterDelay(
                this,
                [this] {
                    // The restart popup is added while this one still has a parent; after
                    // removeFromParent there would be none to ask. The removal stays last because
                    // it may end this object's life.
                    if (engine::Node* parent = getParent()) {
                        parent->addChild(std::make_shared<LayerAsiaJourneyRestart>(), 0,
                                         LayerAsiaJourneyRestart::kNodeName);
                    }
                    removeFromParent();
                },
                kRestartDelay);
        },
        kCloseDelay);
}
