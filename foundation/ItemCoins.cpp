/*
 * Keeps the coin balance in the key-value store, shows it in a counter and flies coins toward that
 * counter. Balance changes made here go through addCoins, whose notice makes the bound counters
 * redraw. flyCoins hands its amount to a FlyCredit, which pays through addCoins as the coins land
 * and once more for the remainder. A bound counter publishes its place in the static endPos as the
 * target for flights and gives the earlier target back on cleanup.
 */
#include "foundation/ItemCoins.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/FlyCredit.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char* kCoinsKey = "goldCount";
constexpr const char* kCoinsChanged = "gold_count_change";
// Given in the layout root's own coordinates; bindNode converts it to a world position.
constexpr engine::Vec2 kEndPointOffset{-84.0f, 0.0f};
constexpr int kCounterTimelineEntry = 60;
constexpr int kCounterButtonEntry = 61;
constexpr int kFlyCoinEntry = 62;
constexpr int kFlyCoinZ = 11;
constexpr int kCoinSpinLastFrame = 11;
constexpr float kCoinFlySeconds = 1.5f;
// The remainder waits this long after the last coin has set off and landed.
constexpr float kRemainderMargin = 0.1f;

float coinDelay(int index) {
    return static_cast<float>(std::rand() % 3) * 0.02f + static_cast<float>(index) * 0.04f;
}

std::shared_ptr<engine::Node> createFlyCoin() {
    std::shared_ptr<engine::Node> coin = engine::loadLayout(getEncString(kFlyCoinEntry));
    // A missing picture must not lose the credit: the coin flies as an empty node.
    if (!coin) {
        return engine::Node::create();
    }
    // Without a timeline the coin still flies, just without spinning.
    if (auto timeline = engine::loadTimeline(getEncString(kFlyCoinEntry))) {
        coin->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kCoinSpinLastFrame, true);
    }
    return coin;
}

// Raises maxDelay to this coin's delay if that is longer, so that after the loop flyCoins knows
// when the last coin sets off.
void launchCoin(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int index, int share,
                const std::shared_ptr<FlyCredit>& credit, float& maxDelay) {
    auto coin = createFlyCoin();
    parent->addChild(coin, kFlyCoinZ);
    coin->setRotation(static_cast<float>(std::rand() % 360));
    coin->setPosition(from);
    // Hidden until the sequence below starts. Show comes before the delay, so coins waiting their
    // turn are seen at the starting point.
    coin->setVisible(false);
    const engine::Vec2 c1 = ItemCoins::curveControlPointMirrored(from, to);
    const engine::Vec2 c2 = ItemCoins::curveControlPointMirrored(from, to);
    const float delay = coinDelay(index);
    maxDelay = std::max(maxDelay, delay);
    // The parent owns the credit, not the coins. If it is already gone, the coin lands without
    // paying, as the credit's cleanup has settled the debt.
    std::weak_ptr<FlyCredit> weak = credit;
    auto arrive = engine::CallFunc::create([weak, share, index] {
        if (auto held = weak.lock()) {
            held->payShare(share);
        }
        // One sound for the whole flight, played when the first coin lands.
        if (index == 0) {
            playSound("qx_eff_waikiki");
        }
    });
    coin->runAction(engine::Sequence::create(engine::Show::create(),
                                             engine::DelayTime::create(delay),
                                             engine::BezierTo::create(kCoinFlySeconds, c1, c2, to),
                                             arrive, engine::RemoveSelf::create()));
}

} // namespace

engine::Vec2 ItemCoins::endPos;

namespace {
// Initialising this constant registers the reset during static initialisation; the lambda captures
// nothing, so it converts to the plain function pointer required.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemCoins::endPos = {}; });
} // namespace

engine::Vec2 ItemCoins::homeFlyTarget() {
    // The home scene raises its top bar on a tall screen before the counter records endPos, so
    // the point already stands where the counter is.
    return endPos;
}

std::shared_ptr<ItemCoins> ItemCoins::create() {
    auto coins = std::make_shared<ItemCoins>();
    coins->init();
    return coins;
}

bool ItemCoins::init() {
    return true;
}

// The observer added in bindNode captures a bare this, so it must be removed before the object
// goes.
ItemCoins::~ItemCoins() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

int ItemCoins::getCoins() {
    // A balance never goes below 0: a stored negative one would swallow the next credits.
    return std::max(0, getStoredInt(kCoinsKey, kDefaultCoins));
}

// n may be negative: a balance of 30 with n = -50 ends at 0, and a sum past INT_MAX stays there.
// The notice follows the write, so observers read the new balance, and it is posted even when n is
// 0.
void ItemCoins::addCoins(int n) {
    const long long sum = static_cast<long long>(getCoins()) + n;
    setStoredInt(kCoinsKey, static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
    engine::NotificationCenter::getInstance().post(kCoinsChanged);
}

engine::Vec2 ItemCoins::curveControlPointMirrored(engine::Vec2 from, engine::Vec2 to) {
    return ItemManager::curveControlPointMirrored(from, to);
}

// Without a parent there is nothing to fly in, so the amount is credited at once and nothing is
// stored as pending.
void ItemCoins::flyCoins(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int amount) {
    if (!parent) {
        addCoins(amount);
        return;
    }
    playSound("qx_out_get");
    // The holder is the remainder's timer node: removing the parent pays what is still owed.
    std::shared_ptr<FlyCredit> credit = FlyCredit::create(kPendingKey, amount, addCoins);
    parent->addChild(credit, 0);
    // Rounded down, with the rest left to payRest: 103 split over 10 coins would pay 10 each and 3
    // at the end. An amount smaller than the number of coins gives shares of 0 and is paid whole
    // at the end.
    const int share = amount / kFlyCoinCount;
    float maxDelay = 0.0f;
    for (int i = 0; i < kFlyCoinCount; ++i) {
        launchCoin(parent, from, to, i, share, credit, maxDelay);
    }
    // A bare pointer is enough, since the action runs on the holder itself; a shared one would
    // make the holder keep itself alive through its own action.
    FlyCredit* holder = credit.get();
    // Waits for the longest delay, the flight and the margin: a longest delay of 0.4 gives 2.0
    // seconds. By then the coins have paid their shares, and the cleanup after payRest finds the
    // debt settled.
    credit->runAction(engine::Sequence::create(
        engine::DelayTime::create(maxDelay + kRemainderMargin + kCoinFlySeconds),
        engine::CallFunc::create([holder] { holder->payRest(); }), engine::RemoveSelf::create()));
}

void ItemCoins::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    root_ = layoutRoot->self();
    holder_ = holder->self();
    timeline_ = engine::loadTimeline(getEncString(kCounterTimelineEntry));
    if (timeline_) {
        layoutRoot->runAction(timeline_);
        // Holds the counter's animation on its first frame.
        timeline_->gotoFrameAndPlay(0, 0, false);
    }
    holder->addChild(self());
    auto* button = layoutRoot->getChildByName<engine::Widget>(getEncString(kCounterButtonEntry));
    if (button) {
        button_ = button->self();
        text_ = button->getChildByName("Text") ? button->getChildByName("Text")->self() : nullptr;
        // The button keeps this listener, so a strong reference would tie the counter's life to
        // the button's.
        std::weak_ptr<ItemCoins> weak = std::static_pointer_cast<ItemCoins>(self());
        button->addTouchEventListener([weak](engine::Widget* w, engine::TouchEventType type) {
            if (auto coins = weak.lock()) {
                coins->onButtonTouch(w, type);
            }
        });
    }
    refreshView();
    // Saved before endPos is overwritten, so counters can stack: when a second one is bound over a
    // first and then removed, flights aim at the first again.
    previousEndPos_ = endPos;
    endPos = layoutRoot->convertToWorldSpace(kEndPointOffset);
    publishedEndPos_ = endPos;
    published_ = true;
    engine::NotificationCenter::getInstance().addObserver(this, kCoinsChanged,
                                                          [this] { refreshView(); });
    markRegistered();
}

void ItemCoins::onCleanup() {
    // Only while nothing bound since has moved the target.
    if (published_ && endPos == publishedEndPos_) {
        endPos = previousEndPos_;
    }
    // Cleared so that a second cleanup does not put the old target back again.
    published_ = false;
    engine::Node::onCleanup();
}

// The text belongs to the layout and may be gone or never found, in which case there is nothing to
// update.
void ItemCoins::refreshView() {
    auto text = std::dynamic_pointer_cast<engine::Text>(text_.lock());
    if (!text) {
        return;
    }
    text->setString(CsvTextTable::formatThousands(getCoins()));
}

void ItemCoins::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended) {
        engine::NotificationCenter::getInstance().post("show_coins_store");
    }
}
