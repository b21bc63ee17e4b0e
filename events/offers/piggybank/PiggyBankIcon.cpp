/*
 * Loads the piggy bank's icon into the node the home scene supplies and keeps pointers to the
 * badge, the countdown text and the timeline. bindNode() picks the animation once from the stored
 * coins, while refreshView() reads the remaining time again on each call. A tap only requests the
 * bank's popup from the home scene.
 */
#include "events/offers/piggybank/PiggyBankIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

namespace {
constexpr int kIconLayoutEntry = 3524;
constexpr int kLastDayRow = 583;
constexpr int kFullLoopEnd = 200;
} // namespace

std::shared_ptr<PiggyBankIcon> PiggyBankIcon::create() {
    return std::make_shared<PiggyBankIcon>();
}

PiggyBankIcon::PiggyBankIcon() : NodeEventIcon("PiggyBankIcon", {}) {}

void PiggyBankIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            lastDay_ = layout->getChildByName("last_day");
            setTextById(textChild(lastDay_), kLastDayRow);
            countdown_ = textChild(layout->getChildByName("countdown"));
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                timeline_->gotoFrameAndPause(0);
                // Stored coins, uncapped: a bank the last drop took past full plays it too.
                if (getStoredInt("piggy_coins", 0) > LayerPiggyBank::fullCoinsCount - 1) {
                    // Loops from exactly 65000 stored coins; below that the icon rests on frame 0.
                    // Coins added later don't change this until the icon is bound again.
                    timeline_->gotoFrameAndPlay(0, kFullLoopEnd, true);
                }
            }
        }
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

bool PiggyBankIcon::shouldShow() const {
    // Asking for the time can itself start a due period, which clears the bought flag, so the time
    // must be read before isBought().
    return LayerPiggyBank::getLeftTime() > 0 && !LayerPiggyBank::isBought();
}

void PiggyBankIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int left = LayerPiggyBank::getLeftTime();
    if (lastDay_) {
        // Exactly 86400 s left still hides the badge and 86399 shows it. The pause's -1 passes
        // this test too, but shouldShow() is false then.
        lastDay_->setVisible(left <= kPiggyLastDaySeconds - 1);
    }
    if (left >= 0 && countdown_) {
        setTextFitted(countdown_, formatCountdown(left));
    }
}

void PiggyBankIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerPiggyBank);
}
