#include "host/Autoplay.h"

#include "board/LayerLevelWin.h"
#include "board/LayerLose.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PopupBase.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

namespace {

// A player needs a moment between taps; animations and popups settle meanwhile.
constexpr std::uint64_t kFramesPerAction = 12;
// After the last win, frames for the stores and the next level's start to settle.
constexpr std::uint64_t kSettleFrames = 120;
constexpr double kFramesPerSecond = 60.0;

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Children in draw order: local z, then the order they were added.
std::vector<engine::Node*> drawOrder(const engine::Node& node) {
    std::vector<engine::Node*> children;
    for (const auto& child : node.getChildren()) {
        children.push_back(child.get());
    }
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    return children;
}

void collectPopups(engine::Node& node, std::vector<PopupBase*>& out) {
    for (engine::Node* child : drawOrder(node)) {
        if (!child->isVisible()) {
            continue;
        }
        if (auto* popup = dynamic_cast<PopupBase*>(child)) {
            out.push_back(popup);
        }
        collectPopups(*child, out);
    }
}

void collectButtons(engine::Node& node, std::vector<engine::Button*>& out) {
    for (engine::Node* child : drawOrder(node)) {
        if (!child->isVisible()) {
            continue;
        }
        if (auto* button = dynamic_cast<engine::Button*>(child)) {
            if (button->isEnabled() && button->isTouchEnabled()) {
                out.push_back(button);
            }
        }
        collectButtons(*child, out);
    }
}

// The tag of the button that plays on, for the popups of the road; -1: not one of them.
int mainButtonTag(const PopupBase& popup) {
    if (dynamic_cast<const LayerPlayLevel*>(&popup) || dynamic_cast<const LayerLevelWin*>(&popup)) {
        return 1;
    }
    if (dynamic_cast<const LayerLose*>(&popup)) {
        return 2;
    }
    return -1;
}

engine::Vec2 worldCentre(engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

} // namespace

Autoplay::Autoplay(platform::DesktopJavaPart& java, int levels, Printer print)
    : java_(java), levels_(levels), print_(std::move(print)) {
    startLevel_ = LevelDataManager::getLevel();
    lastLevel_ = startLevel_;
}

bool Autoplay::afterStep() {
    ++frame_;
    reportEvents();
    reportPopups();
    if (done_) {
        return false;
    }
    const int level = LevelDataManager::getLevel();
    if (level > lastLevel_) {
        won_ += level - lastLevel_;
        lastLevel_ = level;
        levelStartFrame_ = frame_;
        print_("level won: now level " + std::to_string(level));
    }
    if (won_ >= levels_) {
        if (doneAtFrame_ == 0) {
            doneAtFrame_ = frame_ + kSettleFrames;
        }
        if (frame_ >= doneAtFrame_) {
            done_ = true;
        }
        return !done_;
    }
    if (static_cast<double>(frame_ - levelStartFrame_) > kLevelTimeoutSeconds * kFramesPerSecond) {
        print_("autoplay: level " + std::to_string(level) + " not won in time");
        done_ = true;
        return false;
    }
    if (frame_ % kFramesPerAction == 0) {
        act();
    }
    return true;
}

std::string Autoplay::summary() const {
    return "autoplay: won " + std::to_string(won_) + " levels, level " +
           std::to_string(LevelDataManager::getLevel()) + ", coins " +
           std::to_string(ItemCoins::getCoins()) + ", lives " +
           std::to_string(LayerLives::getLives());
}

void Autoplay::tapAt(float x, float y) {
    auto& director = engine::Director::getInstance();
    const int id = nextTouchId_++;
    director.dispatchTouch(engine::TouchPhase::Began, id, {x, y});
    director.dispatchTouch(engine::TouchPhase::Ended, id, {x, y});
}

bool Autoplay::tapNode(engine::Node* node) {
    if (node == nullptr) {
        return false;
    }
    const engine::Vec2 at = worldCentre(*node);
    tapAt(at.x, at.y);
    return true;
}

void Autoplay::reportEvents() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene != lastScene_.lock().get()) {
        print_("scene: " + (scene != nullptr ? scene->getName() : std::string("(none)")));
        lastScene_ = scene != nullptr ? scene->shared_from_this() : nullptr;
    }
    const std::vector<int> messages = java_.messages();
    for (; messagesSeen_ < messages.size(); ++messagesSeen_) {
        print_("java message: " + std::to_string(messages[messagesSeen_]));
    }
    const auto events = java_.events();
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        print_("analytics: " + events[eventsSeen_].name + " " + events[eventsSeen_].value);
    }
}

void Autoplay::reportPopups() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return;
    }
    std::vector<PopupBase*> popups;
    collectPopups(*scene, popups);
    popupsSeen_.erase(std::remove_if(popupsSeen_.begin(), popupsSeen_.end(),
                                     [](const auto& weak) { return weak.expired(); }),
                      popupsSeen_.end());
    for (PopupBase* popup : popups) {
        const bool seen = std::any_of(popupsSeen_.begin(), popupsSeen_.end(),
                                      [&](const auto& weak) { return weak.lock().get() == popup; });
        if (!seen) {
            popupsSeen_.push_back(popup->shared_from_this());
            print_("popup: " + className(*popup));
        }
    }
}

void Autoplay::act() {
    if (tapGuideTarget() || pressTopmostPopup() || tapFreePair()) {
        return;
    }
    tapHomePlay();
}

bool Autoplay::tapGuideTarget() {
    const auto guide = LayerGuide::instance.lock();
    if (!guide || !guide->isRunning() || !guide->isVisibleInTree()) {
        return false;
    }
    for (engine::Button* target : {guide->targetButton, guide->secondButton, guide->thirdButton}) {
        if (target != nullptr && target->isVisibleInTree() && target->isEnabled() &&
            target->isTouchEnabled()) {
            return tapNode(target);
        }
    }
    return false;
}

bool Autoplay::pressTopmostPopup() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) {
        return false;
    }
    std::vector<PopupBase*> popups;
    collectPopups(*scene, popups);
    while (!popups.empty() && popups.back()->isClosing()) {
        popups.pop_back();
    }
    if (popups.empty()) {
        return false;
    }
    PopupBase* popup = popups.back();
    std::vector<engine::Button*> buttons;
    collectButtons(*popup, buttons);
    if (buttons.empty()) {
        // Nothing to press yet (an opening animation, a countdown): wait, touching nothing below.
        return true;
    }
    const int tag = mainButtonTag(*popup);
    auto chosen = std::find_if(buttons.begin(), buttons.end(),
                               [&](engine::Button* b) { return b->getTag() == tag; });
    if (chosen == buttons.end()) {
        // Elsewhere the main button is the lowest one on screen; close buttons sit at the top.
        chosen = std::min_element(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
            return worldCentre(*a).y < worldCentre(*b).y;
        });
    }
    return tapNode(*chosen);
}

bool Autoplay::tapFreePair() {
    const auto board = LayerMahjongBoard::instance.lock();
    if (!board || !board->isRunning() || board->isFinished()) {
        return false;
    }
    const auto pairs = board->getFreePairs();
    if (!board->getSelection().empty()) {
        // Finish the pair a selected tile begins, or let go of a tile that has no free partner.
        const auto* selected = board->getSelection().front().get();
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].get() == selected) {
                return tapNode(pairs[i ^ 1].get());
            }
        }
        return tapNode(board->getSelection().front().get());
    }
    if (pairs.size() < 2) {
        return false;
    }
    tapNode(pairs[0].get());
    tapNode(pairs[1].get());
    return true;
}

bool Autoplay::tapHomePlay() {
    const auto home = SceneHome::instance.lock();
    if (!home || home.get() != engine::Director::getInstance().getRunningScene()) {
        return false;
    }
    return tapNode(home->getPlayButton());
}
