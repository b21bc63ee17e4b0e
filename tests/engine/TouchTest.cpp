/*
 * Checks which listeners receive a touch, in what order, and what happens when handlers change the
 * scene during delivery. A touch is offered from the topmost node downwards until a claiming
 * listener swallows it, and those that claimed it get its moves and its end or cancel. The tests
 * build probes or widgets, send touches through the fixture's view and compare the log or a
 * counter. Several handlers remove nodes or inject further touches, so the order of the log
 * entries is itself the result.
 */
#include "TouchFixture.h"

#include "engine/Widgets.h"

#include <functional>

using engine::Rect;
using engine::Vec2;

namespace {

using Strings = std::vector<std::string>;

} // namespace

// A board under a popup: probes placed so that each case shows one rule of the order.
class BoardAndPopupTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // Earlier in the tree but at a higher global z: tried before everything else.
        overlay = addProbe(scene.get(), "overlay", {500, 500, 100, 100}, true);
        overlay->setGlobalZOrder(5);
        // Added before the board, so it lies under it and hears a touch after it. Neither
        // swallows, which lets one touch reach both.
        sceneWide = addProbe(scene.get(), "scene", {0, 0, 720, 1280}, false);
        board = addProbe(scene.get(), "board", {0, 0, 720, 1280}, false);
        tile = addProbe(board.get(), "tile", {100, 100, 100, 100}, true, 1);
        // Local z below 0: drawn under the board, so tried after it.
        under = addProbe(board.get(), "under", {300, 300, 100, 100}, true, -1);
    }
    void openPopup() {
        popup = engine::Node::create();
        // The z of 10 puts the popup over the board and the scene-wide probe, but not over the
        // overlay, whose global z is compared first.
        scene->addChild(popup, 10);
        auto dim = engine::ColorLayer::create({0, 0, 0, 200});
        popup->addChild(dim);
        // The layer stops touches that the button leaves. The button is added after it and is
        // therefore tried before it.
        engine::makeSwallowAll(dim.get());
        auto ok = engine::Button::create();
        ok->setContentSize({100, 100});
        ok->setPosition(250, 850);
        ok->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Began) {
                log.push_back("ok");
            }
        });
        popup->addChild(ok);
    }

public:
    // Public because lambdas in a test reach these through a BoardAndPopupTest reference, which
    // protected access from the derived test class would not allow.
    std::shared_ptr<engine::Node> overlay, sceneWide, board, tile, under, popup;
};

TEST_F(BoardAndPopupTest, ClaimsFollowDrawOrderAndSwallowing) {
    struct Case {
        const char* what;
        bool popupOpen;
        Vec2 at;
        Strings claims;
    };
    // At (350, 350) the board claims first without swallowing, then "under" claims and swallows,
    // so the scene-wide probe is missing from that case.
    const Case cases[] = {
        {"a swallowing tile keeps the touch from the board", false, {150, 150}, {"tile"}},
        {"the board does not swallow: the scene-wide listener also gets it",
         false,
         {650, 50},
         {"board", "scene"}},
        {"a child under its parent (z < 0) comes after it", false, {350, 350}, {"board", "under"}},
        {"global z goes before tree order", false, {550, 550}, {"overlay"}},
        {"a popup button over the board", true, {250, 850}, {"ok"}},
        {"the dim layer keeps the board's tile from the touch", true, {150, 150}, {}},
        {"the dim layer takes touches on bare board too", true, {650, 50}, {}},
        {"global z still beats the popup", true, {550, 550}, {"overlay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The popup stays open once opened, so the cases that need it closed must come before the
        // first that needs it open.
        if (c.popupOpen && !popup) {
            openPopup();
        }
        log.clear();
        press(c.at);
        EXPECT_EQ(log, c.claims);
        // Without this, the next press would reuse a tracked id and log a cancel before its
        // claims.
        release(c.at);
    }
}

TEST_F(BoardAndPopupTest, EveryClaimerGetsTheMovesAndTheEndOthersNothing) {
    press({650, 50});
    move({655, 60});
    release({660, 70});
    EXPECT_EQ(log, (Strings{"board", "scene", "board:moved", "scene:moved", "board:ended",
                            "scene:ended"}));
    log.clear();
    press({150, 150});
    // The tile swallowed the press, so the board and the scene hear nothing of the cancel either.
    // The tile gets a cancel instead of an end, not both.
    cancel({150, 150});
    EXPECT_EQ(log, (Strings{"tile", "tile:cancelled"}));
}

TEST_F(BoardAndPopupTest, HiddenNodesAndSubtreesGetNothingButOpacityZeroHits) {
    struct Case {
        const char* what;
        std::function<void(BoardAndPopupTest&)> change;
        Strings claims;
    };
    // Hiding the board takes its tile along, so only the scene-wide probe is left. Opacity plays
    // no part in hit testing, for the node itself or through its parent.
    const Case cases[] = {
        {"hidden tile", [](auto& t) { t.tile->setVisible(false); }, {"board", "scene"}},
        {"hidden ancestor", [](auto& t) { t.board->setVisible(false); }, {"scene"}},
        {"opacity 0 still hits", [](auto& t) { t.tile->setOpacity(0); }, {"tile"}},
        {"parent at opacity 0", [](auto& t) { t.board->setOpacity(0); }, {"tile"}},
        {"removed from the scene",
         [](auto& t) { t.tile->removeFromParent(false); },
         {"board", "scene"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a new tree for each case, since the changes are not undone. The engine reset in
        // it also drops the previous case's listeners.
        SetUp();
        c.change(*this);
        log.clear();
        press({150, 150});
        EXPECT_EQ(log, c.claims);
        release({150, 150});
    }
}

TEST_F(TouchTest, ListenerOfANodeOutsideTheRunningSceneHearsNothing) {
    auto loose = engine::Node::create();
    // The probe covers the whole design area, so only its missing link to the running scene can
    // keep the tap from it.
    auto probe = addProbe(loose.get(), "loose", {0, 0, 720, 1280}, true);
    tap({10, 10});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, TouchLocationsAreDesignPointsWithStartAndPrevious) {
    auto node = engine::Node::create();
    scene->addChild(node);
    auto listener = engine::TouchListener::create();
    // Holds copies, so each entry keeps the touch as it was at that event.
    std::vector<engine::Touch> seen;
    listener->onTouchBegan = [&](const engine::Touch& t) {
        seen.push_back(t);
        return true;
    };
    listener->onTouchMoved = [&](const engine::Touch& t) { seen.push_back(t); };
    listener->onTouchEnded = [&](const engine::Touch& t) { seen.push_back(t); };
    engine::Director::getInstance().getEventDispatcher().addListener(listener, node.get());
    // 150 / 1.5 = 100 and 1280 - 300 / 1.5 = 1080, which gives the design point (100, 1080)
    // expected below.
    view().handleTouchesBegin(3, 150, 300); // pixels, y down
    move({110, 1000}, 3);
    release({120, 990}, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].getId(), 3);
    EXPECT_EQ(seen[0].getLocation(), Vec2(100, 1080));
    EXPECT_EQ(seen[1].getPreviousLocation(), Vec2(100, 1080));
    EXPECT_EQ(seen[2].getStartLocation(), Vec2(100, 1080));
    EXPECT_EQ(seen[2].getPreviousLocation(), Vec2(110, 1000));
    // The delta is taken from the previous position, not the start: (120, 990) - (110, 1000) =
    // (10, -10).
    EXPECT_EQ(seen[2].getDelta(), Vec2(10, -10));
}

TEST_F(TouchTest, ATapInjectedFromAHandlerIsDeliveredBeforeTheHandlerReturns) {
    // The guide's pattern: releasing an overlay button taps the target beneath it, same id.
    auto target = engine::Button::create();
    target->setContentSize({100, 100});
    target->setPosition(360, 640);
    scene->addChild(target);
    auto overlay = engine::Button::create();
    overlay->setContentSize({200, 200});
    overlay->setPosition(360, 640);
    scene->addChild(overlay);
    target->addTouchEventListener([this](engine::Widget*, engine::TouchEventType type) {
        log.push_back(type == engine::TouchEventType::Began ? "target:began" : "target:other");
    });
    overlay->addTouchEventListener([&](engine::Widget* w, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Began) {
            log.push_back("overlay:began");
            // A tap on bare ground injected during began: the outer press is still tracked.
            tap({0, 0}, 0);
            return;
        }
        if (type != engine::TouchEventType::Ended) {
            return;
        }
        log.push_back("overlay:ended");
        // The overlay covers the target at this point, so it has to stop taking touches first, or
        // it would be offered the injected tap before the target.
        w->setEnabled(false);
        tap({360, 640}, 0);
        log.push_back("overlay:after");
    });
    tap({360, 640});
    // The target's entries stand between "overlay:ended" and "overlay:after", which shows that the
    // inner tap was fully delivered within the call. "overlay:ended" appears once, so the tap
    // injected during began did not end the outer press, although both use id 0.
    EXPECT_EQ(log, (Strings{"overlay:began", "overlay:ended", "target:began", "target:other",
                            "overlay:after"}));
}

TEST_F(TouchTest, ListenersRemovedDuringDispatchHearNoMore) {
    auto lower = addProbe(scene.get(), "lower", {0, 0, 720, 1280}, false);
    auto upper = addProbe(scene.get(), "upper", {0, 0, 720, 1280}, false);
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // The upper listener drops the lower one while the touch is being offered.
    auto remover = engine::TouchListener::create();
    remover->onTouchBegan = [&](const engine::Touch&) {
        // This node was added last, so its listener is asked first. It returns false to let the
        // touch go on, and the lower probe must be skipped although it was registered when the
        // press began.
        lower->removeFromParent();
        return false;
    };
    auto top = engine::Node::create();
    scene->addChild(top);
    dispatcher.addListener(remover, top.get());
    press({10, 10});
    EXPECT_EQ(log, (Strings{"upper"}));
    // A claimer removed between began and end gets no end.
    upper->removeFromParent();
    release({10, 10});
    EXPECT_EQ(log, (Strings{"upper"}));
    // Removing the node also unbinds its listener, so the dispatcher keeps no entry for it.
    EXPECT_EQ(dispatcher.listenerCount(upper.get()), 0u);
}

TEST_F(TouchTest, AWidgetRemovingItselfFromItsHandlerIsSafe) {
    auto button = engine::Button::create();
    button->setContentSize({100, 100});
    button->setPosition(50, 50);
    scene->addChild(button);
    int ends = 0;
    button->addTouchEventListener([&](engine::Widget* w, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) {
            ++ends;
            w->removeFromParent();
        }
    });
    std::weak_ptr<engine::Button> weak = button;
    // Drops the test's own reference, so the removal in the handler leaves nothing here that owns
    // the button. The weak pointer then shows that the engine does not hold on to it either.
    button.reset();
    tap({50, 50});
    // The second tap lands where the button was and must not be counted.
    tap({50, 50});
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(weak.expired());
}

// Labels bind no listener; a widget whose touch is turned on while it runs hears the next tap.
TEST_F(TouchTest, AWidgetHearsTouchesOnlyOnceTouchIsEnabledAlsoWhileRunning) {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    auto label = engine::Text::create();
    label->setContentSize({100, 100});
    label->setPosition(50, 50);
    scene->addChild(label);
    EXPECT_EQ(dispatcher.listenerCount(label.get()), 0u);
    int ends = 0;
    label->addTouchEventListener([&](engine::Widget*, engine::TouchEventType type) {
        ends += type == engine::TouchEventType::Ended ? 1 : 0;
    });
    tap({50, 50});
    EXPECT_EQ(ends, 0);
    // Set while no listener is bound, so the check below shows that the setting reaches the one
    // bound by setTouchEnabled.
    label->setSwallowTouches(false);
    label->setTouchEnabled(true);
    EXPECT_EQ(dispatcher.listenerCount(label.get()), 1u);
    EXPECT_FALSE(label->getTouchListener()->isSwallowTouches());
    tap({50, 50});
    EXPECT_EQ(ends, 1);
    // Out of the scene and back: bound again, once.
    label->removeFromParent(false);
    scene->addChild(label);
    // A count of 2 would mean that coming back bound a second listener, and one tap would then be
    // heard twice.
    EXPECT_EQ(dispatcher.listenerCount(label.get()), 1u);
    tap({50, 50});
    EXPECT_EQ(ends, 2);
}

TEST_F(TouchTest, ATouchWhoseEndWasLostIsCancelledWhenItsIdIsReused) {
    auto probe = addProbe(scene.get(), "probe", {0, 0, 720, 1280}, true);
    press({10, 10});
    // Same id with no release in between: the old touch is closed with a cancel before the new one
    // is offered, so the probe sees each began followed by one end or cancel.
    press({20, 20});
    release({20, 20});
    EXPECT_EQ(log, (Strings{"probe", "probe:cancelled", "probe", "probe:ended"}));
}

TEST_F(TouchTest, DisabledListenerIsSkippedAndResetDropsEverything) {
    auto probe = addProbe(scene.get(), "probe", {0, 0, 720, 1280}, true);
    auto listener = engine::TouchListener::create();
    listener->setEnabled(false);
    listener->setSwallowTouches(true);
    // This listener is on top, swallows and would claim any touch, so the probe hears the press
    // only if disabled listeners are passed over.
    listener->onTouchBegan = [&](const engine::Touch&) { return true; };
    auto top = engine::Node::create();
    scene->addChild(top);
    engine::Director::getInstance().getEventDispatcher().addListener(listener, top.get());
    press({10, 10});
    EXPECT_EQ(log, (Strings{"probe"}));
    engine::Director::getInstance().reset();
    // The test still owns the listener, so it can see that the reset cut its link to the node.
    EXPECT_EQ(listener->getTarget(), nullptr);
}
