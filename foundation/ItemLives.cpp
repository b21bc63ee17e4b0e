/*
 * Shows the lives, the wait for the next one, or the time left of unlimited lives, and repaints
 * them every second. Each pass of refreshView picks one state in a fixed order: unlimited, full,
 * regeneration not yet started, counting down. A tap chooses its popup from the same LayerLives
 * state.
 */
#include "foundation/ItemLives.h"

#include "board/LayerLivesRefill.h"
#include "engine/Timeline.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerLives.h"

#include <string>

namespace {

constexpr int kTimelineEntry = 64;
constexpr int kButtonEntry = 61;
constexpr int kBadgeGroupEntry = 66;
constexpr int kSpeedBadgeEntry = 67;
constexpr int kStateTextEntry = 68;
constexpr int kCountTextEntry = 69;
constexpr int kFullRow = 9;

} // namespace

std::shared_ptr<ItemLives> ItemLives::create() {
    auto lives = std::make_shared<ItemLives>();
    lives->init();
    return lives;
}

bool ItemLives::init() {
    return true;
}

void ItemLives::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    holder_ = holder;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self());
    bindWidgetTouch(
        childByEntry(layoutRoot, kButtonEntry), self(),
        [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    stateText_ = dynamic_cast<engine::Text*>(childByEntry(layoutRoot, kStateTextEntry));
    countText_ = dynamic_cast<engine::Text*>(childByEntry(layoutRoot, kCountTextEntry));
    speedBadge_ = childByEntry(childByEntry(layoutRoot, kBadgeGroupEntry), kSpeedBadgeEntry);
    refreshView();
    schedule([this](float) { onTick(); }, 1.0f, "lives_tick");
}

void ItemLives::refreshView() {
    if (speedBadge_) {
        speedBadge_->setVisible(ItemManager::getItemCount(GameItem::PercentLifeRegeneration) > 0);
    }
    // Unlimited lives come first and return early, so regeneration is not updated from here while
    // they run.
    if (LayerLives::isUnlimited()) {
        setTextFitted(stateText_, formatHms(LayerLives::getUnlimitedLeftTime()));
        if (countText_) {
            countText_->setString(kInfinityText);
            countText_->setRotation(kInfinityRotation);
        }
        return;
    }
    // Called before getLives, so the count shown takes in whatever this call credits.
    const int toNext = LayerLives::updateRegeneration();
    const int lives = LayerLives::getLives();
    if (countText_) {
        countText_->setString(std::to_string(lives));
        // Undoes the quarter turn that the infinity sign left on the same label.
        countText_->setRotation(0.0f);
    }
    // With full lives there is nothing to wait for, so toNext is ignored.
    if (lives >= LayerLives::kMaxLives) {
        setTextById(stateText_, kFullRow);
        return;
    }
    if (toNext < 0) {
        // A regeneration period that never started begins now.
        setStoredInt("lose_lives_time", nowSeconds());
        // Zero stands only until the next tick asks updateRegeneration again.
        setTextFitted(stateText_, formatHms(0));
        return;
    }
    setTextFitted(stateText_, formatHms(toNext));
}

void ItemLives::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !holder_) {
        return;
    }
    // Unlimited time counts as having lives, so a stored count of 0 still opens the lives popup
    // then.
    if (LayerLives::isUnlimited() || LayerLives::getLives() >= 1) {
        holder_->addChild(LayerLives::create(), 0, "LayerLives");
        return;
    }
    holder_->addChild(LayerLivesRefill::create(), 0, "LayerLivesRefill");
}
