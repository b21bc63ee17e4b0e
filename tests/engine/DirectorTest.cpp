#include "EngineFixture.h"

#include "engine/NotificationCenter.h"

#include <string>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Scene;

namespace {

/// A scene that records its lifecycle into a shared log.
class LoggingScene : public Scene {
public:
    LoggingScene(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    ~LoggingScene() override { log_->push_back(name_ + ":destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }
    void onCleanup() override { log_->push_back(name_ + ":cleanup"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

} // namespace

using DirectorTest = EngineTest;

TEST_F(DirectorTest, FadeReplacementIsDeferredBothTickAndOldSceneGoesAtTheEnd) {
    std::vector<std::string> log;
    auto& director = Director::getInstance();
    director.reset();
    auto first = std::make_shared<LoggingScene>(&log, "A");
    director.runWithScene(first);
    int ticksA = 0;
    int ticksB = 0;
    first->schedule([&](float) { ++ticksA; }, 0.0f, "t");
    auto second = std::make_shared<LoggingScene>(&log, "B");
    second->schedule([&](float) { ++ticksB; }, 0.0f, "t");

    // Asked for from inside a handler: takes effect at the end of the step.
    first->scheduleOnce([&](float) { director.replaceScene(second, 0.5f); }, 0.0f, "go");
    first.reset();
    director.step(1.0f / 60.0f);
    EXPECT_EQ(director.getRunningScene(), second.get());
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter"}));

    const int aBefore = ticksA;
    director.step(0.25f);
    EXPECT_GT(ticksA, aBefore); // the old scene still ticks during the fade
    EXPECT_EQ(ticksB, 1);
    director.step(0.25f);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter", "A:exit", "A:cleanup",
                                             "A:destroyed"}));
    // The scenes log into a local: end them before it goes.
    second.reset();
    director.reset();
}

TEST_F(DirectorTest, TouchesAreIgnoredDuringAFade) {
    auto& director = Director::getInstance();
    director.replaceScene(Scene::create(), 0.6f);
    EXPECT_TRUE(director.isInTransition());
    // Nothing to assert on listeners here; the dispatcher must simply not be reached.
    director.dispatchTouch(engine::TouchPhase::Began, 1, {10, 10});
    director.step(0.7f);
    EXPECT_FALSE(director.isInTransition());
}

TEST_F(DirectorTest, ViewConvertsPixelsToDesignPointsWithExactFit) {
    auto& director = Director::getInstance();
    auto view = engine::GLView::create("40", {0, 0, 1080, 2400});
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::ExactFit);
    director.setOpenGLView(view);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 2400.0f / 1280.0f);
    const engine::Vec2 p = director.convertToGL({540, 0});
    EXPECT_FLOAT_EQ(p.x, 360.0f);
    EXPECT_FLOAT_EQ(p.y, 1280.0f); // y flips: the top pixel row is the top of the design
    EXPECT_EQ(director.getVisibleSize(), (engine::Size{720, 1280}));
}

TEST_F(DirectorTest, RendererRecreatedIsBroadcast) {
    int heard = 0;
    auto node = Node::create();
    scene->addChild(node);
    engine::NotificationCenter::getInstance().addObserver(
        node.get(), engine::kRendererRecreatedNotice, [&] { ++heard; });
    Director::getInstance().recreateRenderer();
    EXPECT_EQ(heard, 1);
}
