/*
 * Opens message popups over a test scene and checks their texts, position, z order, button
 * feedback and closing. Most tests follow one path: open the popup, step past the opening
 * animation, touch a control, then read the timeline, the sounds played and whether the scene
 * still holds the popup. Each test has its own harness, but sounds add up within a test, so loops
 * compare against a count taken beforehand. Both buttons lead to the same closing, which must run
 * once.
 */
#include "foundation/LayerMessagePopup.h"

#include "support/GameHarness.h"

#include "engine/Director.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string kOpenSound = "wonderful/qx_sup_printer.ogg";
const std::string kCloseSound = "wonderful/qx_win_traverse.ogg";

class LayerMessagePopupTest : public ::testing::Test {
protected:
    void SetUp() override { loadLocalization(); }

    LayerMessagePopup* openCoinPack() {
        return LayerMessagePopup::open(h.runningScene(), LayerMessagePopup::kCoinPackLayout,
                                       LayerMessagePopup::kCoinPackTexts,
                                       LayerMessagePopup::kCoinPackZ);
    }

    // Both buttons are reached by this fixed path, so a layout whose nodes are named or nested
    // differently would break these tests.
    engine::Node* control(LayerMessagePopup* popup, const std::string& name) const {
        return popup->getRoot()->findPath("panel/content/" + name);
    }

    long count(const std::string& sound) const {
        const auto played = h.soundsPlayed();
        return std::count(played.begin(), played.end(), sound);
    }

    // Looks the popup up by name in the scene, because a pointer kept by the test may no longer be
    // valid once the closing has removed it.
    bool popupShown() const { return h.runningScene()->getChildByName("LayerMessagePopup"); }

    GameHarness h;
};

TEST_F(LayerMessagePopupTest, OpenersGiveTheirTextsLayoutsAndZ) {
    struct Case {
        const char* what;
        const char* layout;
        MessagePopupTexts texts;
        int z;
    };
    // The dice-board and free-coins screens bring layouts of their own; any layout of the popup's
    // node names shows their texts.
    const Case cases[] = {
        {"coin pack", LayerMessagePopup::kCoinPackLayout, LayerMessagePopup::kCoinPackTexts, 10},
        {"lives refill", LayerMessagePopup::kLivesRefillLayout,
         LayerMessagePopup::kLivesRefillTexts, 20},
        {"dice board", LayerMessagePopup::kCoinPackLayout, LayerMessagePopup::kDiceBoardTexts, 0},
        {"free coins", LayerMessagePopup::kCoinPackLayout, LayerMessagePopup::kFreeCoinsTexts, 0},
    };
    for (const Case& c : cases) {
        LayerMessagePopup* popup =
            LayerMessagePopup::open(h.runningScene(), c.layout, c.texts, c.z);
        ASSERT_NE(popup->getRoot(), nullptr) << c.what;
        EXPECT_EQ(popup->getLocalZOrder(), c.z) << c.what;
        ASSERT_NE(popup->getTitleText(), nullptr) << c.what;
        ASSERT_NE(popup->getMessageText(), nullptr) << c.what;
        ASSERT_NE(popup->getButtonText(), nullptr) << c.what;
        EXPECT_EQ(popup->getTitleText()->getString(), getStringById(c.texts.titleId)) << c.what;
        const std::string message = getStringById(c.texts.messageId);
        // A line count below 2 means the message is shown as stored; from 2 upwards the expected
        // text comes from breakIntoLines.
        EXPECT_EQ(popup->getMessageText()->getString(),
                  c.texts.lineCount < 2 ? message : breakIntoLines(message, c.texts.lineCount))
            << c.what;
        EXPECT_EQ(popup->getButtonText()->getString(), getStringById(c.texts.buttonId)) << c.what;
        EXPECT_EQ(popup->getTimeline()->getEndFrame(), LayerMessagePopup::kOpenEnd) << c.what;
        EXPECT_TRUE(popup->getTimeline()->isPlaying()) << c.what;
        // Each popup leaves the scene before the next opens, so the cases do not stack up.
        popup->removeFromParent();
    }
    EXPECT_EQ(LayerMessagePopup::kCoinPackTexts.titleId, 17);
    // One opening sound for each of the four cases; a sound played twice or skipped changes the
    // total.
    EXPECT_EQ(count(kOpenSound), 4);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerMessagePopupTest, ATwoLineMessageBreaksByWords) {
    // Row 31 holds five words: three on the first line, two on the second.
    LayerMessagePopup* popup = LayerMessagePopup::open(
        h.runningScene(), LayerMessagePopup::kCoinPackLayout, {17, 31, 3, 2});
    // Five words over two lines round up to three on the first. The space after "changes" stays in
    // front of the line break.
    EXPECT_EQ(popup->getMessageText()->getString(), "Every text changes \nat once");
}

TEST_F(LayerMessagePopupTest, SitsEightyPointsHigherOnATallScreen) {
    // Kind 1 is the tall screen and moves the root up by 80; kind 0 leaves it at 0. The loop ends
    // on kind 1, hence the reset after it.
    for (int kind : {0, 1}) {
        setTallScreen(kind);
        LayerMessagePopup* popup = openCoinPack();
        EXPECT_FLOAT_EQ(popup->getRoot()->getPositionY(), kind == 1 ? 80.0f : 0.0f);
        popup->removeFromParent();
    }
    setTallScreen(0);
}

TEST_F(LayerMessagePopupTest, EitherButtonClosesItOnce) {
    for (const char* button : {"btn_close", "btn_ok"}) {
        const long closesBefore = count(kCloseSound);
        LayerMessagePopup* popup = openCoinPack();
        // One frame beyond the end of the opening, so the tap meets a popup that has finished
        // appearing.
        h.stepFrames(LayerMessagePopup::kOpenEnd + 1);
        engine::Node* pressed = control(popup, button);
        ASSERT_TRUE(h.tap(pressed)) << button;
        EXPECT_TRUE(popup->isClosing()) << button;
        EXPECT_EQ(popup->getTimeline()->getStartFrame(), LayerMessagePopup::kCloseStart);
        EXPECT_EQ(popup->getTimeline()->getEndFrame(), LayerMessagePopup::kCloseEnd);
        // A second tap on either button during the closing does nothing more.
        h.stepFrames(5);
        h.tap(control(popup, "btn_close"));
        h.tap(control(popup, "btn_ok"));
        EXPECT_EQ(count(kCloseSound), closesBefore + 1) << button;
        // An unchanged start frame shows that the late taps did not switch the timeline to another
        // range.
        EXPECT_EQ(popup->getTimeline()->getStartFrame(), LayerMessagePopup::kCloseStart);
        EXPECT_TRUE(popupShown()) << button;
        // The popup is still in the scene five frames into the closing and must be gone after a
        // further third of a second, so removal comes with the end of the closing and not with the
        // tap.
        h.stepSeconds(1.0 / 3.0);
        EXPECT_FALSE(popupShown()) << button;
        EXPECT_EQ(count(kCloseSound), closesBefore + 1) << button;
    }
}

TEST_F(LayerMessagePopupTest, ButtonsLookPressedUntilReleaseOrCancel) {
    LayerMessagePopup* popup = openCoinPack();
    h.stepFrames(LayerMessagePopup::kOpenEnd + 1);
    engine::Node* ok = control(popup, "btn_ok");
    // The point is given in the button's own coordinates and converted, since touches are
    // dispatched in world coordinates; the test thus holds wherever the layout puts the button.
    const engine::Vec2 centre = ok->convertToWorldSpace({120, 40});
    auto& director = engine::Director::getInstance();

    // A began touch changes the look at once, to 0.9 scale and grey, but does not act yet. The
    // second sequence uses another touch id, so it shares no state with the cancelled one.
    director.dispatchTouch(engine::TouchPhase::Began, 901, centre);
    EXPECT_FLOAT_EQ(ok->getScale(), 0.9f);
    EXPECT_EQ(ok->getColor(), (engine::Color3B{180, 180, 180}));
    director.dispatchTouch(engine::TouchPhase::Cancelled, 901, centre);
    EXPECT_FLOAT_EQ(ok->getScale(), 1.0f);
    EXPECT_EQ(ok->getColor(), engine::Color3B::white());
    EXPECT_FALSE(popup->isClosing()); // a cancel does not act

    director.dispatchTouch(engine::TouchPhase::Began, 902, centre);
    director.dispatchTouch(engine::TouchPhase::Ended, 902, centre);
    EXPECT_FLOAT_EQ(ok->getScale(), 1.0f);
    EXPECT_EQ(ok->getColor(), engine::Color3B::white());
    EXPECT_TRUE(popup->isClosing());
}

TEST_F(LayerMessagePopupTest, TheDimLayerKeepsTouchesFromTheScreenBelow) {
    auto below = engine::Button::create();
    below->setContentSize({720, 1280});
    int taps = 0;
    below->addClickEventListener([&](engine::Widget*) { ++taps; });
    h.runningScene()->addChild(below);
    // This first tap proves that the button below can be reached at all; without it, an unchanged
    // count later would show nothing.
    h.tapAt({50, 50});
    ASSERT_EQ(taps, 1);

    LayerMessagePopup* popup = openCoinPack();
    h.stepFrames(LayerMessagePopup::kOpenEnd + 1);
    engine::Node* dimHost = popup->getRoot()->getChildByName("touch_guard");
    ASSERT_EQ(dimHost->getChildrenCount(), 1u);
    EXPECT_EQ(dimHost->getChildren()[0]->getOpacity(), 200);
    EXPECT_EQ(dimHost->getChildren()[0]->getContentSize(), (engine::Size{720, 1280}));
    // Two points near opposite corners, so a dim layer smaller than the screen would let at least
    // one through. Neither tap may close the popup.
    h.tapAt({50, 50});
    h.tapAt({700, 1200});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(popup->isClosing());
}

// A layout that cannot be found still yields a popup object, but its root and title are null, so
// callers must check those before use. Stepping ten frames shows that such a popup survives in a
// running scene. A null parent, in contrast, yields no popup.
TEST_F(LayerMessagePopupTest, AMissingLayoutGivesAnEmptyPopup) {
    LayerMessagePopup* popup =
        LayerMessagePopup::open(h.runningScene(), "no_such_popup.csb", {17, 0, 3, 1});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRoot(), nullptr);
    EXPECT_EQ(popup->getTitleText(), nullptr);
    h.stepFrames(10);
    EXPECT_EQ(LayerMessagePopup::open(nullptr, LayerMessagePopup::kCoinPackLayout, {}), nullptr);
}

} // namespace
