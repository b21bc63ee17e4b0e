#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class EventDispatcher;
class Node;
class Scene;

/// The notice posted when the renderer's context was recreated (shaders rebuild on it).
inline constexpr const char* kRendererRecreatedNotice = "engine_renderer_recreated";

enum class ResolutionPolicy { ExactFit, ShowAll, NoBorder };

/// The bit depths asked of the drawing context (recorded only).
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// The view: a frame in pixels and the design size the game lays out in.
class GLView {
public:
    /// A view named name over a frame rectangle in pixels, at a frame zoom.
    static std::shared_ptr<GLView> create(const std::string& name, Rect frame, float zoom = 1.0f);
    const std::string& getName() const { return name_; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_.size; }
    float getFrameZoom() const { return zoom_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Pixels per design point along x and y.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    /// Converts a pixel point (y down) to a design point (y up).
    Vec2 pixelToDesign(Vec2 pixel) const;
    /// Injects touches in pixel points; the dispatcher gets design points.
    void handleTouchesBegin(int id, float x, float y);
    void handleTouchesMove(int id, float x, float y);
    void handleTouchesEnd(int id, float x, float y);
    void handleTouchesCancel(int id, float x, float y);

private:
    void updateScale();
    void dispatch(TouchPhase phase, int id, float x, float y);

    std::string name_;
    Rect frame_;
    float zoom_ = 1.0f;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

/// Runs one scene at a time and advances the engine. Single-threaded: the engine thread only.
class Director {
public:
    static Director& getInstance();

    /// Tears everything down: scenes, actions, schedules, observers, listeners (a fresh engine).
    void reset();

    // --- scenes --------------------------------------------------------------------------------
    /// Runs the first scene at once, without a transition.
    void runWithScene(const std::shared_ptr<Scene>& scene);
    /// Replaces the running scene at the end of the current step, fading over fadeSeconds. The
    /// new scene enters when its fade starts and is the running scene from then on; both scenes
    /// tick during the fade and touches are ignored; at its end the old scene exits and goes.
    void replaceScene(const std::shared_ptr<Scene>& scene, float fadeSeconds = 0.0f);
    /// The running scene (the incoming one during a fade), or null.
    Scene* getRunningScene() const { return running_.get(); }
    std::shared_ptr<Scene> getRunningSceneShared() const { return running_; }
    /// The scene fading out, or null.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }

    // --- time ----------------------------------------------------------------------------------
    /// Advances everything by dt: the fixed clock, actions and timelines, the running scene's
    /// physics, then scheduled callbacks, then the audio. Does nothing while the animation is
    /// stopped.
    void step(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    std::uint64_t getTotalFrames() const { return frames_; }
    /// Seconds stepped since the last reset.
    double getElapsedTime() const { return elapsed_; }

    // --- view ----------------------------------------------------------------------------------
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::shared_ptr<GLView> view) { view_ = std::move(view); }
    /// The design size (the view's, or 720 x 1280 without a view).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getVisibleSize(); }
    /// Converts a pixel point (y down) to a design point (y up).
    Vec2 convertToGL(Vec2 pixel) const;
    /// Tells every listener that the drawing context was recreated.
    void recreateRenderer();

    // --- services ------------------------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher();
    /// Delivers an injected touch in design points (ignored during a scene fade).
    void dispatchTouch(TouchPhase phase, int id, Vec2 designPoint);
    /// Called for every node removed for good, after its own cleanup (listeners of other
    /// services drop what they hold for it).
    void addCleanupHook(std::function<void(Node*)> hook);
    /// Drops what every service holds for a node.
    void releaseTarget(Node* node);
    /// Engine-internal: a node is leaving its parent (the step keeps what it is running alive).
    void willDetach(const Node* node);

private:
    Director();
    ~Director();
    void applyPendingReplacement();
    void finishTransition();

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> outgoing_;
    std::shared_ptr<Scene> pending_;
    float pendingFade_ = 0.0f;
    bool hasPending_ = false;
    double fadeLeft_ = 0.0;
    bool animating_ = true;
    bool stepping_ = false;
    double animationInterval_ = 1.0 / 60.0;
    std::uint64_t frames_ = 0;
    double elapsed_ = 0.0;
    std::shared_ptr<GLView> view_;
    Scheduler scheduler_;
    ActionManager actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::vector<std::function<void(Node*)>> cleanupHooks_;
};

} // namespace engine
