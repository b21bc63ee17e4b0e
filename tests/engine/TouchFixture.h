/*
 * Sets up an engine with a scaled view and feeds it touches the way a platform would, as pixel
 * positions with y pointing down. Tests give design points, px() and py() convert them, and the
 * view passes the touch on to the listeners. Probe nodes write what they hear into a shared log,
 * so a test can compare the exact order of claims and later events. The engine is one shared
 * instance, so it is reset both before and after a test.
 */
#pragma once

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// A fresh engine on a 1080 x 1920 pixel view over the 720 x 1280 design (exact fit, 1.5 pixels
/// per point), with a running scene. Touches go in through the view, in design points.
class TouchTest : public ::testing::Test {
protected:
    // 1080 / 720 and 1920 / 1280 are both 1.5, so one factor serves both axes. It must change
    // together with the sizes in SetUp.
    static constexpr float kPixelsPerPoint = 1.5f;
    static constexpr float kDesignHeight = 1280.0f;

    void SetUp() override {
        auto& director = engine::Director::getInstance();
        director.reset();
        auto view = engine::GLView::create("test", engine::Rect(0, 0, 1080, 1920));
        view->setDesignResolutionSize(720, kDesignHeight, engine::ResolutionPolicy::ExactFit);
        director.setOpenGLView(view);
        scene = engine::Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        // The probes' callbacks capture this fixture, so the engine lets go of them while the log
        // still exists.
        engine::Director::getInstance().reset();
    }

    static engine::GLView& view() { return *engine::Director::getInstance().getOpenGLView(); }
    static float px(engine::Vec2 p) { return p.x * kPixelsPerPoint; }
    // Design points have y pointing up, so the axis is flipped before scaling: y = 1080 becomes
    // (1280 - 1080) * 1.5 = 300 pixels.
    static float py(engine::Vec2 p) { return (kDesignHeight - p.y) * kPixelsPerPoint; }
    static void press(engine::Vec2 p, int id = 0) { view().handleTouchesBegin(id, px(p), py(p)); }
    static void move(engine::Vec2 p, int id = 0) { view().handleTouchesMove(id, px(p), py(p)); }
    static void release(engine::Vec2 p, int id = 0) { view().handleTouchesEnd(id, px(p), py(p)); }
    static void cancel(engine::Vec2 p, int id = 0) { view().handleTouchesCancel(id, px(p), py(p)); }
    static void tap(engine::Vec2 p, int id = 0) {
        press(p, id);
        release(p, id);
    }
    static void steps(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().step(dt);
        }
    }

    /// A plain node over rect (in its parent's space) whose listener claims touches on it and
    /// logs "name" on a claim and "name:moved/ended/cancelled" after.
    std::shared_ptr<engine::Node> addProbe(engine::Node* parent, const std::string& name,
                                           engine::Rect rect, bool swallow, int localZ = 0) {
        auto node = engine::Node::create();
        node->setName(name);
        node->setPosition(rect.origin);
        node->setContentSize(rect.size);
        parent->addChild(node, localZ);
        auto listener = engine::TouchListener::create();
        listener->setSwallowTouches(swallow);
        // A captured shared_ptr would let the listener's callback keep the node alive after a test
        // removes it.
        engine::Node* raw = node.get();
        listener->onTouchBegan = [this, raw, name](const engine::Touch& t) {
            // The test is done in the node's own space, where its area starts at (0, 0), so it
            // also holds for probes inside a moved parent.
            const engine::Vec2 local = raw->convertToNodeSpace(t.getLocation());
            const engine::Size s = raw->getContentSize();
            if (!engine::Rect(0, 0, s.width, s.height).containsPoint(local)) {
                // Refusing the touch here also means that this probe gets no move, end or cancel
                // for it.
                return false;
            }
            log.push_back(name);
            return true;
        };
        listener->onTouchMoved = [this, name](const engine::Touch&) {
            log.push_back(name + ":moved");
        };
        listener->onTouchEnded = [this, name](const engine::Touch&) {
            log.push_back(name + ":ended");
        };
        listener->onTouchCancelled = [this, name](const engine::Touch&) {
            log.push_back(name + ":cancelled");
        };
        engine::Director::getInstance().getEventDispatcher().addListener(listener, raw);
        return node;
    }

    std::shared_ptr<engine::Scene> scene;
    std::vector<std::string> log;
};
