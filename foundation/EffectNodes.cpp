/*
 * Builds two short sprite effects and runs the countdown badge of timed popups. Both effects go
 * through startEffect, which loads a layout, reads the parameters from its holder node, gives the
 * holder's children random variations of one animation and schedules the effect's own removal; a
 * burst adds an outward move, a spin-fade adds the layout's timeline. The badge instead attaches
 * itself to a layout that already exists and is redrawn by its owner through refreshView.
 */
#include "foundation/EffectNodes.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kParamsHolderEntry = 2;
constexpr float kFramesPerSecond = 60.0f;
// The node outlives its slowest sprite (at most 0.25 s over the time) by this much.
constexpr float kRemoveMargin = 0.3f;
constexpr float kReachFactor = 0.8f;

constexpr int kCountdownNameEntry = 287;
constexpr int kCountdownPanelEntry = 576;
constexpr int kCountdownShinesEntry = 577;
constexpr int kFastShineEntry = 578;
constexpr int kSlowShineEntry = 579;

// The whole text must be one finite number: "12px", "+5", " 5", "inf" and an empty text are
// refused, and out then keeps its value.
bool readNumber(const std::string& text, float& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Gives 0 to (choices - 1) steps: randomStep(5, 0.05f) is one of 0, 0.05, 0.10, 0.15 or 0.20.
// choices must be above 0, being a divisor.
float randomStep(int choices, float step) {
    return static_cast<float>(std::rand() % choices) * step;
}

// The position is the one from the layout, copied before any action moves the sprite; node is a
// borrowed pointer, kept alive by the holder.
struct EffectSprite {
    engine::Node* node;
    engine::Vec2 position;
};

// The sprites under the holder, and its parameters.
std::vector<EffectSprite> effectSprites(engine::Node* layout, EffectParams& params) {
    std::vector<EffectSprite> sprites;
    engine::Node* holder = layout->getChildByName(getEncString(kParamsHolderEntry));
    if (!holder) {
        return sprites;
    }
    params = parseEffectParams(holder->getCustomProperty());
    for (const auto& child : holder->getChildren()) {
        sprites.push_back({child.get(), child->getPosition()});
    }
    return sprites;
}

// Scale, turn and fade together over d seconds, then the sprite goes; outward adds the move.
void animateSprite(engine::Node* sprite, const EffectParams& params, float seconds,
                   const std::shared_ptr<engine::FiniteTimeAction>& outward) {
    const float start = params.start / 100.0f;
    const float end = params.end / 100.0f;
    // With the default start of 30 the first scale lies between 0.15 and 0.35: half the percentage
    // plus up to 0.20.
    sprite->setScale(start * 0.5f + randomStep(5, 0.05f));
    sprite->setRotation(static_cast<float>(std::rand() % 360));
    sprite->setOpacity(static_cast<std::uint8_t>(128 + std::rand() % 127));
    const float d = seconds + randomStep(6, 0.05f);
    const float endScale = end + randomStep(6, 0.01f);
    // A turn of -500 to 450 degrees in steps of 50, so sprites spin either way and a few not at
    // all.
    const float turn = static_cast<float>(std::rand() % 20) * 50.0f - 500.0f;
    engine::Spawn::Actions together;
    if (outward) {
        // The move was created with the shared time; it takes this sprite's own d here so that it
        // ends together with the scale, turn and fade.
        outward->setDuration(d);
        together.push_back(outward);
    }
    together.push_back(engine::ScaleTo::create(d, endScale));
    together.push_back(engine::RotateBy::create(d, turn));
    together.push_back(engine::EaseSineIn::create(engine::FadeTo::create(d, 0)));
    sprite->runAction(
        engine::Sequence::create(engine::Spawn::create(together), engine::RemoveSelf::create()));
}

// The far point of a burst sprite: reach = (R / g) x 0.8 x distance + g in whole numbers.
engine::Vec2 burstTarget(engine::Vec2 p, int farthest, float distance) {
    // For p = (30, 40), farthest 100 and distance 50: g is 50, the ratio 2, and the reach 2 x 0.8
    // x 50 + 50 = 130. The random factors of 0.5 to 0.9 are drawn apart for x and y, so the sprite
    // also strays a little from its straight line outward.
    const float angle = std::atan2(p.y, p.x);
    const int wx = static_cast<int>(p.x);
    const int wy = static_cast<int>(p.y);
    const int g = static_cast<int>(std::sqrt(static_cast<float>(wx * wx + wy * wy)));
    // Whole-number division: with farthest 100, a sprite at 30 gets 3 and one at 60 gets 1, so
    // inner sprites are thrown harder. A sprite at the centre has g = 0; the test avoids dividing
    // by it and leaves the target at the origin.
    const int ratio = g == 0 ? 0 : farthest / g;
    const float reach =
        std::floor(static_cast<float>(ratio) * kReachFactor * distance + static_cast<float>(g));
    const float fx = randomStep(5, 0.1f) + 0.5f;
    const float fy = randomStep(5, 0.1f) + 0.5f;
    return {fx * reach * std::cos(angle), fy * reach * std::sin(angle)};
}

// Builds an effect under self, adds self to parent, and removes self when the sprites are done.
std::shared_ptr<engine::Node> startEffect(engine::Node* self, const std::string& layoutPath,
                                          engine::Node* parent, bool outward) {
    if (!parent) {
        return nullptr;
    }
    std::shared_ptr<engine::Node> layout = engine::loadLayout(layoutPath);
    if (!layout) {
        return nullptr;
    }
    self->addChild(layout, 0);
    // The parent now shares ownership, so the effect lives on after its creator drops the pointer.
    // self() needs the node to be held by a shared_ptr already, as create() provides.
    parent->addChild(self->self());
    EffectParams params;
    const std::vector<EffectSprite> sprites = effectSprites(layout.get(), params);
    const float seconds = params.time / kFramesPerSecond;
    float farthest = 0.0f;
    // The largest distance must be known before the first target is computed, hence two loops over
    // the sprites.
    for (const EffectSprite& s : sprites) {
        farthest = std::max(farthest,
                            std::sqrt(s.position.x * s.position.x + s.position.y * s.position.y));
    }
    for (const EffectSprite& s : sprites) {
        std::shared_ptr<engine::FiniteTimeAction> move;
        if (outward) {
            move = engine::MoveTo::create(
                seconds, burstTarget(s.position, static_cast<int>(farthest), params.distance));
        }
        animateSprite(s.node, params, seconds, move);
    }
    // This is scheduled even when the holder is missing and no sprite was found; with the default
    // time of 1 frame the effect then leaves after 1/60 + 0.3 s.
    self->runAction(engine::Sequence::create(engine::DelayTime::create(seconds + kRemoveMargin),
                                             engine::RemoveSelf::create()));
    return layout;
}

} // namespace

EffectParams parseEffectParams(const std::string& text) {
    EffectParams params;
    const std::vector<std::string> items = splitString(text, "*");
    if (text.size() < 3 || items.size() < 2) {
        return params;
    }
    // Items are read in pairs and a last one without a partner is ignored: "start*50*end" sets
    // start to 50 and leaves end alone. When a key repeats, its last readable value wins.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        float value = 0.0f;
        if (!readNumber(items[i + 1], value)) {
            continue;
        }
        if (items[i] == "start") {
            params.start = value;
        } else if (items[i] == "end") {
            params.end = value;
        } else if (items[i] == "time") {
            params.time = value;
        } else if (items[i] == "distance") {
            params.distance = value;
        }
    }
    return params;
}

std::shared_ptr<NodeBurstEffect> NodeBurstEffect::create() {
    auto effect = std::make_shared<NodeBurstEffect>();
    effect->init();
    return effect;
}

void NodeBurstEffect::loadLayout(const std::string& layoutPath, engine::Node* parent) {
    startEffect(this, layoutPath, parent, true);
}

std::shared_ptr<NodeSpinFadeEffect> NodeSpinFadeEffect::create() {
    auto effect = std::make_shared<NodeSpinFadeEffect>();
    effect->init();
    return effect;
}

void NodeSpinFadeEffect::loadLayout(const std::string& layoutPath, engine::Node* parent) {
    // A null layout means nothing was attached, so there is nothing to play a timeline on. The
    // effect's removal follows the "time" parameter, not the timeline's length: a time of 60
    // removes it after 1.3 s.
    std::shared_ptr<engine::Node> layout = startEffect(this, layoutPath, parent, false);
    if (!layout) {
        return;
    }
    if (auto timeline = engine::loadTimeline(layoutPath)) {
        layout->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kTimelineLastFrame, false);
    }
}

std::shared_ptr<NodeOfferCountdown> NodeOfferCountdown::create() {
    auto badge = std::make_shared<NodeOfferCountdown>();
    badge->init();
    return badge;
}

void NodeOfferCountdown::bindNode(engine::Node* layoutRoot, engine::Node* holder,
                                  const std::string& timelinePath) {
    if (!layoutRoot || !holder) {
        return;
    }
    timeline_ = engine::loadTimeline(timelinePath);
    if (timeline_) {
        layoutRoot->runAction(timeline_);
        timeline_->gotoFrameAndPause(0);
    }
    // The badge joins the holder before the panel is looked up, so a layout without the panel
    // still gets a badge in its tree; its refreshView then has no text to write to.
    holder->addChild(self(), 0, getEncString(kCountdownNameEntry));
    engine::Node* panel = layoutRoot->getChildByName(getEncString(kCountdownPanelEntry));
    if (!panel) {
        return;
    }
    if (engine::Node* text = panel->getChildByName("Text")) {
        text_ = text->self();
    }
    engine::Node* shines = panel->getChildByName(getEncString(kCountdownShinesEntry));
    if (!shines) {
        return;
    }
    if (engine::Node* slow = shines->getChildByName(getEncString(kSlowShineEntry))) {
        // One turn in 20 s is 18 degrees a second; the fast shine's two turns in 10 s make 72,
        // four times as quick.
        slow->runAction(engine::RepeatForever::create(engine::RotateBy::create(20.0f, 360.0f)));
    }
    if (engine::Node* fast = shines->getChildByName(getEncString(kFastShineEntry))) {
        fast->runAction(engine::RepeatForever::create(engine::RotateBy::create(10.0f, 720.0f)));
    }
}

void NodeOfferCountdown::refreshView(int secondsLeft) {
    // The text belongs to the layout, not to the badge, and is held weakly: once it is gone, or if
    // the node is no Text, the refresh does nothing.
    if (auto text = std::dynamic_pointer_cast<engine::Text>(text_.lock())) {
        setTextFitted(text.get(), formatCountdown(secondsLeft));
    }
}
