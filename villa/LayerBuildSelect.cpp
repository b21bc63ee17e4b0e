/*
 * Offers the next build items as panels and carries a purchase from the tap to the style choice.
 * refreshView fills candidates from LayerBuild::configs, and a button's slot index picks the item
 * from that same list. buy either swaps this popup for the not-enough one or stores the purchase,
 * refreshes the home views and sends one star per unit of cost. The last star to arrive schedules
 * the item's selection on the home's build layer and closes the popup.
 */
#include "villa/LayerBuildSelect.h"

#include "engine/Actions.h"
#include "engine/Media.h"
#include "engine/Widgets.h"
#include "foundation/ItemVillaStars.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "villa/BuildRules.h"
#include "villa/LayerBuild.h"
#include "villa/LayerBuildNotEnough.h"
#include "villa/LayerVilla.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kTitleEntry = 300;
constexpr int kProgressEntry = 1724;
constexpr int kBarEntry = 100;
constexpr int kProgressTextEntry = 174;
constexpr int kCloseEntry = 213;
// The candidate panels are named by this entry's text followed by the candidate index.
constexpr int kPanelPrefixEntry = 93;
constexpr int kBuildButtonEntry = 1477;
constexpr int kThumbnailEntry = 55;
constexpr int kTitleRow = 292;
constexpr int kSlotRow = 293;
constexpr int kCloseTag = 0;

constexpr const char* kStarFrame = "pumpkin/examination/inte_pronoun.png";
constexpr const char* kArrivalParticles = "leave/ub_ima_dtd.plist";
constexpr engine::Vec2 kStarStart{550.0f, 1236.0f};
constexpr float kTallRaise = 160.0f;
constexpr float kStarGap = 0.2f;
constexpr float kStarFlight = 0.7f;
constexpr float kStarTurn = 720.0f;
constexpr float kStarEndScale = 0.37f;
constexpr float kBuildAfterClose = 2.0f / 3.0f;

// Gives 0.30 to 0.38 in steps of 0.01. Each star draws twice, so the stars of one purchase can
// take different curves.
float randomSide() {
    return 0.3f + 0.01f * static_cast<float>(std::rand() % 9);
}

// Whole-number percent, rounded down: 7 of 19 gives 700 / 19 = 36. The rounding keeps the bar
// below 100 until the last item is built, and a count of 0 gives 0 instead of a division by zero.
int progressPercent(int built, int count) {
    return count > 0 ? built * 100 / count : 0;
}

// Null when there is no live home scene or it has no build layer, so callers must test the result.
LayerBuild* homeBuildLayer() {
    auto home = SceneHome::instance.lock();
    return home ? home->getChildByName<LayerBuild>(LayerBuild::kNodeName) : nullptr;
}

} // namespace

std::shared_ptr<LayerBuildSelect> LayerBuildSelect::create() {
    auto popup = std::make_shared<LayerBuildSelect>();
    popup->init();
    return popup;
}

bool LayerBuildSelect::init() {
    engine::Node* frame = openFrame(kLayoutEntry);
    if (!frame) {
        return false;
    }
    if (engine::Text* title = textChild(childByEntry(frame, kTitleEntry))) {
        // The title keeps the first area's number, whichever area is shown.
        setTextFitted(title, getStringById(kTitleRow) + " " + "1");
    }
    engine::Node* progress = childByEntry(frame, kProgressEntry);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(progress, kBarEntry));
    progressText_ = dynamic_cast<engine::Text*>(childByEntry(progress, kProgressTextEntry));
    close_ = dynamic_cast<engine::Widget*>(tagged(childByEntry(frame, kCloseEntry), kCloseTag));
    bindButton(close_);
    // Three numberings meet here: panel names count from 0, while the labels and button tags count
    // from 1, because tag 0 belongs to the close button. Slot 0 is thus labelled 1 and tagged 1.
    for (int k = 0; k < kSlots; ++k) {
        Slot& slot = slots_[static_cast<std::size_t>(k)];
        slot.panel =
            frame ? frame->getChildByName(getEncString(kPanelPrefixEntry) + std::to_string(k))
                  : nullptr;
        if (engine::Text* label = textChild(slot.panel)) {
            setTextFitted(label, getStringById(kSlotRow) + " " + std::to_string(k + 1));
        }
        slot.button = dynamic_cast<engine::Widget*>(
            tagged(childByEntry(slot.panel, kBuildButtonEntry), k + 1));
        bindButton(slot.button);
        slot.cost = textChild(slot.button);
        slot.thumbnail = dynamic_cast<engine::Sprite*>(childByEntry(slot.panel, kThumbnailEntry));
    }
    // Comes last, as it writes into the bar, texts and slots looked up above.
    refreshView();
    return true;
}

engine::Node* LayerBuildSelect::getPanel(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<std::size_t>(slot)].panel : nullptr;
}

engine::Widget* LayerBuildSelect::getBuildButton(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<std::size_t>(slot)].button : nullptr;
}

// Rebuilds the offers from the stored configs. candidates is replaced as a whole, so the panels
// and the slot indexes used by buy follow the same list.
void LayerBuildSelect::refreshView() {
    if (LayerBuild::configs.empty()) {
        LayerBuild::loadConfigs();
    }
    const std::vector<int>& configs = LayerBuild::configs;
    const int area = buildArea(configs);
    candidates = buildCandidates(configs, area);
    // The number of panels to show can differ from the number of candidates. It must not exceed
    // the list's size, since the loop reads candidates[k] for each visible panel.
    const int shown = visibleOffers(configs, static_cast<int>(candidates.size()));
    for (int k = 0; k < kSlots; ++k) {
        Slot& slot = slots_[static_cast<std::size_t>(k)];
        const bool visible = k < shown;
        if (slot.panel) {
            slot.panel->setVisible(visible);
        }
        // A hidden panel keeps its old cost and picture; they are written again when it is next
        // shown.
        if (!visible) {
            continue;
        }
        const int item = candidates[static_cast<std::size_t>(k)];
        if (slot.cost) {
            slot.cost->setString(std::to_string(buildItemCost(area, item)));
        }
        if (slot.thumbnail) {
            // Style 0 is the first style, the one a purchase builds the item in.
            slot.thumbnail->setSpriteFrame(LayerBuild::getStyleThumbnail(area, item, 0));
        }
    }
    const int built = builtCount(configs, area);
    const int count = kBuildItemCounts[static_cast<std::size_t>(area)];
    if (bar_) {
        // Bar and text share one count, so 7 built of 19 shows as 36 percent beside "7/19".
        bar_->setPercent(static_cast<float>(progressPercent(built, count)));
    }
    if (progressText_) {
        progressText_->setString(std::to_string(built) + "/" + std::to_string(count));
    }
}

// The enabled test matters after a purchase, when disableButtons has turned the buttons off while
// the stars are flying.
void LayerBuildSelect::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || !button->isEnabled()) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closePopup(80, 100);
        return;
    }
    // Turns the tag back into a slot index: tag 1 is slot 0.
    if (tag >= 1 && tag <= kSlots) {
        buy(tag - 1);
    }
}

// Locks the popup for the star flight, so that neither a second purchase nor the close button can
// cut in before the last star arrives.
void LayerBuildSelect::disableButtons() {
    for (Slot& slot : slots_) {
        if (slot.button) {
            slot.button->setEnabled(false);
        }
    }
    if (close_) {
        close_->setEnabled(false);
    }
}

// Relies on refreshView having loaded the configs and filled candidates. The cost is worked out
// again from the item, not read from the label.
void LayerBuildSelect::buy(int slotIndex) {
    // There can be fewer candidates than slots, so a slot index alone does not prove there is an
    // item behind it.
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= candidates.size()) {
        return;
    }
    const int item = candidates[static_cast<std::size_t>(slotIndex)];
    const int cost = buildItemCost(buildArea(LayerBuild::configs), item);
    // With 2 stars and a cost of 3, this popup closes and the not-enough popup goes into the same
    // parent; nothing is stored. A balance equal to the cost is enough.
    if (LayerVilla::getStars() < cost) {
        closePopup(80, 100);
        if (engine::Node* parent = getParent()) {
            parent->addChild(LayerBuildNotEnough::create(), 0, LayerBuildNotEnough::kNodeName);
        }
        return;
    }
    disableButtons();
    // Paid and built at the tap; the fly only shows the stars going.
    if (!LayerBuild::storePurchase(item)) {
        return;
    }
    // The build layer and the star counter are refreshed after the purchase is stored, so they
    // show the new state while the stars are still flying.
    if (LayerBuild* build = homeBuildLayer()) {
        build->refreshView();
    }
    if (auto home = SceneHome::instance.lock()) {
        if (auto* stars = home->getChildByName<ItemVillaStars>(
                getEncString(ItemVillaStars::kNodeNameEntry))) {
            stars->refreshView();
        }
    }
    engine::Widget* target = slots_[static_cast<std::size_t>(slotIndex)].button;
    // One star per unit of cost. The index sets a star's delay and also tells onStarArrived which
    // one is the last.
    for (int j = 0; j < cost; ++j) {
        flyStar(j, cost, item, target);
    }
}

void LayerBuildSelect::flyStar(int index, int cost, int item, engine::Widget* target) {
    // On a tall screen the start moves up by 160, from y 1236 to 1396.
    const engine::Vec2 start{kStarStart.x, kStarStart.y + (isTallScreen() ? kTallRaise : 0.0f)};
    // The button's position is relative to its panel, while the star is a child of the popup, so
    // it is converted through world space. Without a target the star ends where it starts.
    const engine::Vec2 end =
        target ? convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()))
               : start;
    const engine::Vec2 first = curveControlPointAt(start, end, randomSide(), 0.2f);
    const engine::Vec2 second = curveControlPointAt(start, end, randomSide(), 0.8f);
    auto star = engine::Sprite::createWithSpriteFrameName(kStarFrame);
    star->setScale(0.5f);
    star->setPosition(start);
    // Hidden until its wait is over; otherwise the waiting stars would all be seen at the start
    // point.
    star->setVisible(false);
    addChild(star, 2);
    // Star 0 leaves at once and star 2 after 0.4 s, landing at 0.4 + 0.7 = 1.1 s.
    const float wait = kStarGap * static_cast<float>(index);
    // The arrival callback keeps plain pointers to the popup and the button, so both have to last
    // until the star lands. Move, turn and shrink share one duration and end together.
    star->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::Show::create(),
        engine::CallFunc::create([] { playSound("qx_liv_rim"); }),
        engine::Spawn::create(engine::BezierTo::create(kStarFlight, first, second, end),
                              engine::RotateBy::create(kStarFlight, kStarTurn),
                              engine::ScaleTo::create(kStarFlight, kStarEndScale)),
        engine::CallFunc::create([this, index, cost, item, target, end] {
            onStarArrived(index, cost, item, target, end);
        }),
        engine::RemoveSelf::create()));
    // The trail repeats the star's wait, curve and flight time. A change to one sequence must be
    // made in the other, or the trail leaves its star.
    addFlyTrail(this, start,
                engine::Sequence::create(engine::DelayTime::create(wait),
                                         engine::BezierTo::create(kStarFlight, first, second, end),
                                         engine::RemoveSelf::create()));
}

// Runs once per star. All flights last equally long and the waits grow with the index, so the
// stars arrive in index order.
void LayerBuildSelect::onStarArrived(int index, int cost, int item, engine::Widget* target,
                                     engine::Vec2 at) {
    playSound("qx_ave_cow");
    if (engine::ParticleSystem* burst =
            addParticleEffect(this, kArrivalParticles, at, {0.5f, 0.5f}, 0.8f)) {
        burst->setLocalZOrder(1);
    }
    if (target) {
        // The pulse takes 0.1 s up and 0.1 s down, as long as the gap between two stars, so the
        // button is back at its normal size for the next arrival.
        target->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                                   engine::ScaleTo::create(0.1f, 1.0f)));
    }
    // Only the last star goes on: with a cost of 3, indexes 0 and 1 return here and index 2
    // passes.
    if (index + 1 != cost) {
        return;
    }
    // The selection waits on the build area, so it comes whichever removal runs first.
    if (LayerBuild* build = homeBuildLayer()) {
        // The callback runs on the build layer and uses it through a plain pointer, so the weak
        // reference is tested before the item is selected.
        std::weak_ptr<engine::Node> weak = build->self();
        runAfterDelay(
            build,
            [build, weak, item] {
                if (weak.lock()) {
                    build->selectBuiltItem(item);
                }
            },
            kBuildAfterClose);
    }
    // The close is given the same 2/3 s that the selection waits.
    closePopup(80, 100, true, kBuildAfterClose);
}
