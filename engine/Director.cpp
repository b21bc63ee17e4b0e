/*
 * Turns frame steps and pixel input into engine progress. A step drives the clock, actions,
 * physics, scheduled callbacks and audio in turn, and a scene change asked for meanwhile waits in
 * pending_ until they are done. The replaced scene moves to outgoing_ and lives there until its
 * fade runs out and finishTransition takes it down. Touches pass from the view through
 * pixelToDesign to the dispatcher, unless a fade is on or no scene runs.
 */
#include "engine/Director.h"

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrameCache.h"

namespace engine {
namespace {

constexpr float kDefaultDesignWidth = 720.0f;
constexpr float kDefaultDesignHeight = 1280.0f;

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

// --- GLView ------------------------------------------------------------------------------------

std::shared_ptr<GLView> GLView::create(const std::string& name, Rect frame, float zoom) {
    auto view = std::make_shared<GLView>();
    view->name_ = name;
    view->frame_ = frame;
    view->zoom_ = zoom;
    // Until setDesignResolutionSize is called, one design point is one frame pixel.
    view->design_ = frame.size;
    view->updateScale();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frame_.size = {width, height};
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
    updateScale();
}

void GLView::updateScale() {
    scaleX_ = design_.width > 0 ? frame_.size.width / design_.width : 1.0f;
    scaleY_ = design_.height > 0 ? frame_.size.height / design_.height : 1.0f;
    // A 1080 x 2400 frame over a 720 x 1280 design gives 1.5 and 1.875: ShowAll uses 1.5 for both
    // axes, NoBorder 1.875, and ExactFit keeps the two apart.
    if (policy_ == ResolutionPolicy::ShowAll) {
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    } else if (policy_ == ResolutionPolicy::NoBorder) {
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    }
    // pixelToDesign divides by the scales, so a zero or negative one, as from an empty frame,
    // becomes 1.
    if (scaleX_ <= 0.0f) {
        scaleX_ = 1.0f;
    }
    if (scaleY_ <= 0.0f) {
        scaleY_ = 1.0f;
    }
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

Vec2 GLView::pixelToDesign(Vec2 pixel) const {
    // Flips y. With a frame 1920 pixels high and a scale of 1.5, pixel y 0 becomes 1280, the
    // design's top edge, and pixel y 1920 becomes 0.
    return {pixel.x / scaleX_, (frame_.size.height - pixel.y) / scaleY_};
}

void GLView::dispatch(TouchPhase phase, int id, float x, float y) {
    Director::getInstance().dispatchTouch(phase, id, pixelToDesign({x, y}));
}

void GLView::handleTouchesBegin(int id, float x, float y) {
    dispatch(TouchPhase::Began, id, x, y);
}
void GLView::handleTouchesMove(int id, float x, float y) {
    dispatch(TouchPhase::Moved, id, x, y);
}
void GLView::handleTouchesEnd(int id, float x, float y) {
    dispatch(TouchPhase::Ended, id, x, y);
}
void GLView::handleTouchesCancel(int id, float x, float y) {
    dispatch(TouchPhase::Cancelled, id, x, y);
}

// --- Director ----------------------------------------------------------------------------------

Director& Director::getInstance() {
    static Director director;
    return director;
}

Director::Director() : dispatcher_(std::make_unique<EventDispatcher>()) {
    // Constructed first so that they outlive the Director at exit.
    NotificationCenter::getInstance();
    SpriteFrameCache::getInstance();
}

Director::~Director() {
    reset();
}

EventDispatcher& Director::getEventDispatcher() {
    return *dispatcher_;
}

void Director::reset() {
    // Moved out first, so exit code run by the teardown finds no running scene and no fade.
    auto running = std::move(running_);
    auto outgoing = std::move(outgoing_);
    pending_.reset();
    hasPending_ = false;
    for (auto* scene : {outgoing.get(), running.get()}) {
        if (scene) {
            if (scene->isRunning()) {
                scene->onExit();
            }
            scene->removeAllChildren(true);
        }
    }
    outgoing.reset();
    running.reset();
    actions_.clear();
    scheduler_.clear();
    dispatcher_->clear();
    NotificationCenter::getInstance().clear();
    // Hooks do not survive a reset and must be added again. They go after the scenes' children,
    // whose removal may still call them.
    cleanupHooks_.clear();
    SpriteFrameCache::getInstance().clear();
    view_.reset();
    animating_ = true;
    animationInterval_ = 1.0 / 60.0;
    frames_ = 0;
    elapsed_ = 0.0;
    fadeLeft_ = 0.0;
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    // With a scene already running this becomes a replacement without a fade, so the old scene
    // still gets its exit.
    if (!scene || running_) {
        if (scene) {
            replaceScene(scene, 0.0f);
        }
        return;
    }
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene, float fadeSeconds) {
    if (!scene) {
        return;
    }
    // A second request made before the first is applied overwrites it: the last one wins.
    pending_ = scene;
    pendingFade_ = fadeSeconds;
    hasPending_ = true;
    // A scene change is a pause in play: the store's log goes into its main file meanwhile.
    KeyValueStore::instance().checkpoint();
    // During a step the change waits for the end of step, so a scene is not torn down under its
    // own callbacks. Outside a step it takes effect before this returns.
    if (!stepping_) {
        applyPendingReplacement();
    }
}

void Director::applyPendingReplacement() {
    if (!hasPending_) {
        return;
    }
    // Cleared before any scene code runs, so a replaceScene called from onEnter or onExit counts
    // as a new request.
    hasPending_ = false;
    auto incoming = std::move(pending_);
    if (outgoing_) {
        // A replacement during a fade ends the fade first.
        finishTransition();
    }
    if (!running_) {
        running_ = incoming;
        running_->onEnter();
        return;
    }
    // Without this check the scene would be both running and outgoing: entered a second time, then
    // exited when the fade ends.
    if (incoming == running_) {
        return;
    }
    outgoing_ = std::move(running_);
    running_ = incoming;
    running_->onEnter();
    fadeLeft_ = pendingFade_;
    if (fadeLeft_ <= 0.0) {
        finishTransition();
    }
}

void Director::finishTransition() {
    // Emptied before the exit code runs, so a nested call finds nothing left to finish and the old
    // scene is taken down once.
    auto old = std::move(outgoing_);
    fadeLeft_ = 0.0;
    if (!old) {
        return;
    }
    if (old->isRunning()) {
        old->onExit();
    }
    old->removeAllChildren(true);
    // releaseTarget handles one node and not its subtree, so the scene itself needs its own call
    // besides the removal of its children.
    releaseTarget(old.get());
    old->onCleanup();
}

void Director::step(float dt) {
    if (!animating_) {
        return;
    }
    stepping_ = true;
    ++frames_;
    elapsed_ += dt;
    // The fixed clock follows the steps, so what this step runs sees the time it ends at.
    Clock::onStep(dt);
    actions_.update(dt);
    if (running_) {
        // The copy keeps the scene alive through stepPhysics even if running_ changes meanwhile.
        auto scene = running_;
        scene->stepPhysics(dt);
    }
    scheduler_.update(dt);
    AudioEngine::update(dt);
    stepping_ = false;
    if (outgoing_) {
        fadeLeft_ -= dt;
        // Repeated subtraction can leave a tiny rest above zero, which would stretch the fade by
        // one more step.
        if (fadeLeft_ <= 1e-6) {
            finishTransition();
        }
    }
    // Comes after the countdown above, so a fade that starts here keeps its full length until the
    // next step.
    applyPendingReplacement();
}

Size Director::getVisibleSize() const {
    if (!view_) {
        return {kDefaultDesignWidth, kDefaultDesignHeight};
    }
    return view_->getDesignResolutionSize();
}

Vec2 Director::convertToGL(Vec2 pixel) const {
    if (!view_) {
        return {pixel.x, kDefaultDesignHeight - pixel.y};
    }
    return view_->pixelToDesign(pixel);
}

void Director::recreateRenderer() {
    NotificationCenter::getInstance().post(kRendererRecreatedNotice);
}

void Director::dispatchTouch(TouchPhase phase, int id, Vec2 designPoint) {
    if (outgoing_ || !running_) {
        return;
    }
    dispatcher_->dispatch(phase, id, designPoint);
}

void Director::addCleanupHook(std::function<void(Node*)> hook) {
    cleanupHooks_.push_back(std::move(hook));
}

void Director::willDetach(const Node* node) {
    actions_.willDetach(node);
    scheduler_.willDetach(node);
}

void Director::releaseTarget(Node* node) {
    // Only a node a manager has seen can hold actions, schedules or listeners; this keeps the
    // release of a big subtree linear.
    if (node->isRegistered()) {
        actions_.removeAllActionsFromTarget(node);
        scheduler_.unscheduleAll(node);
        dispatcher_->removeListenersForTarget(node);
    }
    NotificationCenter::getInstance().removeAllObservers(node);
    for (const auto& hook : cleanupHooks_) {
        hook(node);
    }
}

} // namespace engine
