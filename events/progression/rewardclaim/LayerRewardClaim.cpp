/*
 * Turns a list of counted rewards into flying icons and one payment. addRewardItem fills counts_,
 * show makes a pending credit, an icon and a hidden copy for each kind with a positive count, and
 * startFlight sends the copies off a second later. The copies hang on the popup's parent, so they
 * can outlive the popup and are held by weak pointers. The landing of the highest index pays the
 * held credits and closes the popup. icons_ and copies_ are filled in step, so one index serves
 * both.
 */
#include "events/progression/rewardclaim/LayerRewardClaim.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "foundation/FlyCredit.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kLayoutEntry = 3584;
constexpr int kTitleRow = 17;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kSpacing = 120;
constexpr int kRowPlaces = 6;
constexpr float kIconScale = 0.8f;
constexpr float kLandedScale = 0.3f;
constexpr int kGlowTextOffset = 5;
constexpr int kCopyZ = 5;
constexpr engine::Vec2 kTarget{50.0f, 1175.0f};
constexpr const char* kIntroSound = "qx_exi_introduce";
constexpr const char* kFlySound = "qx_fir_offer";

// The key carries the enum's number, so renumbering GameItem would attach an amount stored earlier
// to another kind.
std::string pendingKeyOf(int kind) {
    return ItemManager::kPendingKeyPrefix + std::to_string(kind);
}

} // namespace

std::shared_ptr<LayerRewardClaim> LayerRewardClaim::create() {
    auto popup = std::make_shared<LayerRewardClaim>();
    return popup->init() ? popup : nullptr;
}

// A layout that fails to load does not fail the popup: items_ stays null, and show then hangs the
// icons on the popup itself.
bool LayerRewardClaim::init() {
    playSound(kIntroSound);
    if (engine::Node* root = openLayout(getEncString(kLayoutEntry))) {
        addDimLayer(root->getChildByName("mask"));
        if (engine::Timeline* timeline = getTimeline()) {
            timeline->gotoFrameAndPlay(0, 0, false);
        }
        items_ = root->getChildByName("items");
        engine::Node* title = items_ ? items_->getChildByName("title") : nullptr;
        engine::Text* text = textChild(title);
        setTextById(text, kTitleRow);
        showTitleForLanguage(title ? title->getChildByName("Image") : nullptr, text);
    }
    icons_.clear();
    copies_.clear();
    counts_.fill(0);
    return true;
}

void LayerRewardClaim::addRewardItem(GameItem kind, int amount) {
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kGameItemCount) {
        return;
    }
    int& count = counts_[static_cast<std::size_t>(k)];
    // The sum is formed in 64 bits and clamped, so a huge amount stops at the int limit instead of
    // wrapping. A negative amount lowers the count, and show skips a kind whose count is below 1.
    count = static_cast<int>(std::clamp<int64_t>(int64_t{count} + amount, INT32_MIN, INT32_MAX));
}

int LayerRewardClaim::getCount(GameItem kind) const {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kGameItemCount ? counts_[static_cast<std::size_t>(k)] : 0;
}

// Up to six icons stand in one centred row: n = 4 gives x = -180, -60, 60, 180. Beyond six, the
// first six fill an upper row from -300 to 300 and the rest are centred below: for n = 8, i = 6
// gives (6 - 1) * 120 - 720 + 60 = -60 and i = 7 gives 60. Taking six away keeps n's parity, so
// the same half step fits both rows.
engine::Vec2 LayerRewardClaim::slotPosition(int i, int n) {
    const int half = n % 2 == 0 ? kSpacing / 2 : 0;
    if (n <= kRowPlaces) {
        return {static_cast<float>((i - n / 2) * kSpacing + half), -65.0f};
    }
    if (i < kRowPlaces) {
        return {static_cast<float>(kSpacing * i - 300), -30.0f};
    }
    return {static_cast<float>((i - (n - kRowPlaces) / 2) * kSpacing - 720 + half), -100.0f};
}

void LayerRewardClaim::show() {
    if (shown_) {
        return;
    }
    shown_ = true;
    playFrames(0, kOpenEnd);
    const int n = static_cast<int>(
        std::count_if(counts_.begin(), counts_.end(), [](int c) { return c > 0; }));
    engine::Node* parent = getParent();
    if (n == 0 || !parent) {
        // Nothing to hand out (or nowhere to fly): nothing would ever close the popup.
        removeFromParent();
        return;
    }
    // The credits are made in one store batch before any icon exists; held_ keeps them within
    // reach of arrive.
    engine::KeyValueStore::instance().batch([&] {
        for (int kind = 0; kind < kGameItemCount; ++kind) {
            const int count = counts_[static_cast<std::size_t>(kind)];
            if (count < 1) {
                continue;
            }
            auto credit = FlyCredit::create(pendingKeyOf(kind), count);
            addChild(credit);
            held_.push_back(credit);
        }
    });
    int i = 0;
    for (int kind = 0; kind < kGameItemCount; ++kind) {
        const int count = counts_[static_cast<std::size_t>(kind)];
        if (count < 1) {
            continue;
        }
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIconGlow(GameItem(kind), count, kGlowTextOffset, true);
        std::shared_ptr<engine::Node> copy =
            ItemManager::createItemIconGlow(GameItem(kind), count, kGlowTextOffset, true);
        // If either node is missing, both become empty ones, so the kind keeps its slot and index
        // and its flight still ends in arrive.
        if (!icon || !copy) {
            icon = engine::Node::create();
            copy = engine::Node::create();
        }
        icon->setScale(kIconScale);
        icon->setPosition(slotPosition(i++, n));
        if (items_) {
            items_->addChild(icon, 0, "item");
        } else {
            addChild(icon, 0, "item");
        }
        icons_.push_back(icon.get());
        copy->setVisible(false);
        copy->setLocalZOrder(1);
        parent->addChild(copy, kCopyZ);
        copies_.push_back(copy);
    }
    runAfterDelay(
        this, [this] { startFlight(); }, kFlightDelay);
}

void LayerRewardClaim::startFlight() {
    const engine::Vec2 target{kTarget.x, kTarget.y + (isTallScreen() ? 2 * kTallScreenOffset : 0)};
    // The popup may be removed while a copy is in the air, so the landing callback checks this
    // weak pointer before it uses the raw this.
    std::weak_ptr<engine::Node> self = this->self();
    for (std::size_t k = 0; k < copies_.size(); ++k) {
        std::shared_ptr<engine::Node> copy = copies_[k].lock();
        if (!copy) {
            continue;
        }
        const engine::Vec2 start = icons_[k]->convertToWorldSpace({0.0f, 0.0f});
        copy->setPosition(start);
        copy->setScale(kIconScale);
        const engine::Vec2 control = ItemManager::curveControlPoint(start, target);
        const int index = static_cast<int>(k);
        // Copy k waits k * 0.1 s and then flies for 1 s: with three kinds the last lands 1.2 s
        // after the start, 2.2 s after show.
        copy->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFlightStagger * static_cast<float>(k)),
            engine::CallFunc::create([] { playSound(kFlySound); }), engine::Show::create(),
            engine::Spawn::create(
                engine::BezierTo::create(kFlightSeconds, control, control, target),
                engine::ScaleTo::create(kFlightSeconds, kLandedScale)),
            engine::CallFunc::create([self, this, index] {
                if (self.lock()) {
                    arrive(index);
                }
            }),
            engine::RemoveSelf::create()));
    }
}

void LayerRewardClaim::arrive(int k) {
    // Flights last equally long and their delays grow with the index, so the highest index lands
    // last and settles the bundle for all.
    if (k != static_cast<int>(copies_.size()) - 1) {
        return;
    }
    engine::KeyValueStore::instance().batch([this] {
        for (const auto& credit : held_) {
            credit->payRest();
        }
    });
    // Closing sound, frames and removal; the bundle is paid, so the removal pays nothing more.
    closePopup(kCloseStart, kCloseEnd);
    // A farm pass layer under the same parent is redrawn after the payment, not before it.
    if (engine::Node* parent = getParent()) {
        auto* pass = dynamic_cast<LayerFarmPass*>(
            parent->getChildByName(SceneHome::layerNodeName(kLayerFarmPass)));
        if (pass) {
            pass->refreshView();
        }
    }
}
