/*
 * Shows a set of rewards as icons that move into a row of slots, then hands them over when the
 * player claims. The expected order is create, addReward for each reward, then show; the popup
 * stays hidden until show. The lists of icons, kinds, amounts and holds run in parallel, so one
 * index means the same reward in each. A reward stays in its hold from addReward until claim
 * passes it to a flying item or adds it to the coin total.
 */
#include "scenes/LayerQuestReward.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemQuest.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <climits>
#include <string>

namespace {

constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kTitleGroupEntry = 598;
constexpr int kTitleEntry = 271;
constexpr int kDescriptionEntry = 1757;
constexpr int kClaimButtonEntry = 74;
constexpr int kTitleRow = 20;
constexpr int kDescriptionRow = 21;
constexpr int kIconYOffset = 5;
constexpr float kSlotY = 610.0f;
constexpr float kTallSlotY = 690.0f;
constexpr float kFlyScale = 1.0f;
constexpr const char* kRewardSound = "qx_fir_offer";

engine::Vec2 claimTarget() {
    return ItemCoins::homeFlyTarget();
}

} // namespace

std::shared_ptr<LayerQuestReward> LayerQuestReward::create() {
    auto popup = std::make_shared<LayerQuestReward>();
    popup->init();
    return popup;
}

// One reward sits at the centre, x 360; two and three use fixed positions. Other counts are spread
// 150 apart around the centre: for four, i = 0 gives 360 + 150 * (0 - 1.5) = 135 and i = 3 gives
// 585.
engine::Vec2 LayerQuestReward::getRewardSlotPosition(int n, int i) {
    const float y = isTallScreen() ? kTallSlotY : kSlotY;
    static constexpr float kTwo[] = {260, 460};
    static constexpr float kThree[] = {210, 360, 510};
    if (n <= 1) {
        return {360, y};
    }
    if (n == 2 && i >= 0 && i < 2) {
        return {kTwo[i], y};
    }
    if (n == 3 && i >= 0 && i < 3) {
        return {kThree[i], y};
    }
    return {360.0f + 150.0f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f), y};
}

bool LayerQuestReward::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    engine::Node* panel = childByEntry(root, kPanelEntry);
    engine::Node* titleGroup = childByEntry(panel, kTitleGroupEntry);
    engine::Node* title = childByEntry(titleGroup, kTitleEntry);
    // Language 0 shows the drawn title; the others its text.
    const bool drawnTitle = getLanguageIndex() == 0;
    if (titleGroup) {
        for (const auto& child : titleGroup->getChildren()) {
            child->setVisible(child.get() == title ? !drawnTitle : drawnTitle);
        }
    }
    setTextById(dynamic_cast<engine::Text*>(title), kTitleRow);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(panel, kDescriptionEntry)),
                kDescriptionRow);
    claimButton_ = dynamic_cast<engine::Widget*>(childByEntry(panel, kClaimButtonEntry));
    if (claimButton_) {
        claimButton_->setTag(0);
    }
    bindButton(claimButton_);
    // Hidden so that rewards can be added and placed at their start points before show reveals
    // them.
    setVisible(false);
    return true;
}

void LayerQuestReward::addReward(GameItem kind, int amount, engine::Vec2 start) {
    std::shared_ptr<engine::Node> icon =
        ItemManager::createItemIconGlow(kind, amount, kIconYOffset, false);
    if (!icon) {
        // An empty node stands in for an icon that could not be made. It keeps the lists aligned
        // and still gives the reward a position to fly from.
        icon = engine::Node::create();
    }
    // start is in world coordinates, while a child's position is relative to this popup.
    icon->setPosition(convertToNodeSpace(start));
    addChild(icon, 1, "item");
    icons_.push_back(icon);
    kinds_.push_back(kind);
    amounts_.push_back(amount);
    holds_.push_back(PendingReward::hold(this, kind, amount));
}

void LayerQuestReward::show() {
    setVisible(true);
    playFrames(0, kOpenEndFrame);
    // The slots depend on the total, so every reward has to be added before this point.
    const int n = getRewardCount();
    for (int i = 0; i < n; ++i) {
        auto icon = icons_[static_cast<std::size_t>(i)].lock();
        playSound(kRewardSound);
        // The icons are held weakly, so one may be gone by now. Its slot stays empty and the
        // others keep their places, because n and i do not change.
        if (!icon) {
            continue;
        }
        icon->runAction(engine::Spawn::create(
            engine::MoveTo::create(kSlotMoveSeconds,
                                   convertToNodeSpace(getRewardSlotPosition(n, i))),
            engine::ScaleTo::create(kSlotMoveSeconds, kSlotScale)));
    }
}

void LayerQuestReward::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || claimed_) {
        return;
    }
    // Set before anything else, so a further touch during the closing animation cannot claim the
    // rewards twice.
    claimed_ = true;
    if (button) {
        button->setEnabled(false);
    }
    playFrames(kCloseStartFrame, kCloseEndFrame);
    runAfterDelay(
        this,
        [this] {
            // The flag is cleared before the notice is posted, so its receivers already see false.
            // Removal comes last because it may release the last reference to this popup.
            ItemQuest::willReward = false;
            engine::NotificationCenter::getInstance().post("check_show_layer");
            removeFromParent();
        },
        kCloseSeconds);
    playSound(kCloseSound);
    claim();
}

void LayerQuestReward::claim() {
    // The flying items are attached to the parent, since the popup removes itself after
    // kCloseSeconds and would take its own children with it.
    engine::Node* flyParent = getParent() ? getParent() : this;
    const engine::Vec2 target = claimTarget();
    long long coins = 0;
    // Each reward moves from its hold to the fly that carries it in one batch: never both,
    // never neither. The coins are summed into one coin fly.
    engine::KeyValueStore::instance().batch([&] {
        // Coins leave their holds without a flight of their own: rewards of 100 and 50 coins
        // release two holds and end in one flight of 150 below.
        for (std::size_t i = 0; i < kinds_.size(); ++i) {
            if (kinds_[i] == GameItem::Coins) {
                coins += amounts_[i];
                holds_[i].release();
                continue;
            }
            auto icon = icons_[i].lock();
            // The icon's position is relative to its parent, so it goes through world space to
            // reach flyParent's. Without an icon the flight starts at the target itself.
            const engine::Vec2 from =
                icon ? icon->getParent()->convertToWorldSpace(icon->getPosition()) : target;
            playSound(kRewardSound);
            holds_[i].flyTo(flyParent, flyParent->convertToNodeSpace(from),
                            flyParent->convertToNodeSpace(target), kFlyScale);
        }
        // A total of zero starts no flight. Otherwise the coins leave from the centre of the slot
        // row, wherever their icons stood, and the long long sum is capped to fit the int amount.
        if (coins >= 1) {
            const float y = isTallScreen() ? kTallSlotY : kSlotY;
            ItemCoins::flyCoins(flyParent, flyParent->convertToNodeSpace({360.0f, y}),
                                flyParent->convertToNodeSpace(target),
                                static_cast<int>(coins > INT_MAX ? INT_MAX : coins));
        }
    });
}
