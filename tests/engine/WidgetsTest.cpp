/*
 * Drives buttons, texts, progress bars, scroll views and clipping nodes with simulated touches and
 * time steps, then checks what their listeners heard and where things ended up. The base fixture
 * supplies the scene, the touch helpers and the stepping; WidgetsTest adds an event recorder and a
 * click counter, and ScrollViewTest adds a view that is already in the scene. Several table-driven
 * tests call SetUp() again inside their loop and reset the recorders they check, since the fixture
 * object lasts for the whole test. Expected positions follow from sizes and parent offsets, so
 * moving one widget means reworking its numbers.
 */
#include "TouchFixture.h"

#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/ProgressTimer.h"
#include "engine/Widgets.h"

using engine::Rect;
using engine::Size;
using engine::TouchEventType;
using engine::Vec2;

namespace {

using Events = std::vector<TouchEventType>;

// The position is the button's middle, not its corner: an 80 x 60 button at (100, 100) covers x
// 60..140 and y 70..130. A button made later with the same parent lies above the earlier ones,
// which the overlap tests depend on.
std::shared_ptr<engine::Button> makeButton(engine::Node* parent, Vec2 centre, Size size) {
    auto button = engine::Button::create();
    button->setContentSize(size);
    button->setPosition(centre);
    parent->addChild(button);
    return button;
}

} // namespace

// Both recorders keep growing until a test clears them, so a test that checks them once per case
// has to reset them first.
class WidgetsTest : public TouchTest {
protected:
    /// Records the phases a widget hears, and its clicks.
    void watch(engine::Widget* w) {
        // The lambdas capture the fixture, not the widget, so several watched widgets would write
        // into the same list and counter.
        w->addTouchEventListener(
            [this](engine::Widget*, TouchEventType t) { events.push_back(t); });
        // Clicks are counted apart from the phases, so a test can tell a release that clicks from
        // a touch that was merely heard.
        w->addClickEventListener([this](engine::Widget*) { ++clicks; });
    }
    Events events;
    int clicks = 0;
};

// [SECTION] Buttons

TEST_F(WidgetsTest, ButtonPhasesAndClick) {
    struct Case {
        const char* what;
        std::vector<std::pair<engine::TouchPhase, Vec2>> touch;
        Events heard;
        int clicks;
    };
    using P = engine::TouchPhase;
    // The button covers x 60..140 and y 70..130, so (110, 90) is inside while (200, 200) and (300,
    // 300) are outside. Only the place of the release decides between Ended and Canceled: leaving
    // and coming back still clicks. A touch that begins outside is never heard, not even its
    // release.
    const Case cases[] = {
        {"press and release inside",
         {{P::Began, {100, 100}}, {P::Ended, {110, 90}}},
         {TouchEventType::Began, TouchEventType::Ended},
         1},
        {"release outside is a cancel",
         {{P::Began, {100, 100}}, {P::Moved, {300, 300}}, {P::Ended, {300, 300}}},
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled},
         0},
        {"moving back in before release still clicks",
         {{P::Began, {100, 100}},
          {P::Moved, {300, 300}},
          {P::Moved, {100, 100}},
          {P::Ended, {100, 100}}},
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
          TouchEventType::Ended},
         1},
        {"a cancelled touch",
         {{P::Began, {100, 100}}, {P::Cancelled, {100, 100}}},
         {TouchEventType::Began, TouchEventType::Canceled},
         0},
        {"a press beside the button", {{P::Began, {200, 200}}, {P::Ended, {200, 200}}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest has already run SetUp() once for this test. Running it again is meant to give
        // a scene without the previous case's button, which would otherwise sit on the same spot
        // and report to the same recorders.
        SetUp();
        events.clear();
        clicks = 0;
        auto button = makeButton(scene.get(), {100, 100}, {80, 60});
        watch(button.get());
        for (const auto& [phase, at] : c.touch) {
            switch (phase) {
            case P::Began:
                press(at);
                break;
            case P::Moved:
                move(at);
                break;
            case P::Ended:
                release(at);
                break;
            case P::Cancelled:
                cancel(at);
                break;
            }
        }
        // The whole sequence is compared, so a surplus or misplaced phase fails as surely as a
        // missing one.
        EXPECT_EQ(events, c.heard);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Two equal buttons share one spot, and the tap must click exactly one of them: the top one if it
// takes touches, otherwise the one below. This shows that a widget which refuses touches does not
// block them either.
TEST_F(WidgetsTest, DisabledOrUntouchableWidgetsLetTouchesThrough) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(engine::Button&);
        bool topHears;
    };
    // Brightness is the odd one out: setBright(false) changes the look only, so the dimmed button
    // still takes the tap.
    const Case cases[] = {
        {"enabled", [](engine::Button&) {}, true},
        {"disabled", [](engine::Button& b) { b.setEnabled(false); }, false},
        {"touch disabled", [](engine::Button& b) { b.setTouchEnabled(false); }, false},
        {"dim but enabled", [](engine::Button& b) { b.setBright(false); }, true},
        {"hidden", [](engine::Button& b) { b.setVisible(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto below = makeButton(scene.get(), {100, 100}, {100, 100});
        auto top = makeButton(scene.get(), {100, 100}, {100, 100});
        int belowHeard = 0;
        int topHeard = 0;
        // These lambdas refer to counters that die with this pass of the loop, so the buttons must
        // not be tapped after it.
        below->addClickEventListener([&](engine::Widget*) { ++belowHeard; });
        top->addClickEventListener([&](engine::Widget*) { ++topHeard; });
        c.change(*top);
        tap({100, 100});
        EXPECT_EQ(topHeard, c.topHears ? 1 : 0);
        EXPECT_EQ(belowHeard, c.topHears ? 0 : 1);
    }
}

TEST_F(WidgetsTest, NonSwallowingButtonsShareTheTouchWithWhatLiesBelow) {
    auto below = makeButton(scene.get(), {100, 100}, {100, 100});
    auto top = makeButton(scene.get(), {100, 100}, {100, 100});
    // Only the top button is changed. With swallowing left on it would keep the touch to itself
    // and the shared counter would stop at 1.
    top->setSwallowTouches(false);
    int heard = 0;
    below->addClickEventListener([&](engine::Widget*) { ++heard; });
    top->addClickEventListener([&](engine::Widget*) { ++heard; });
    tap({100, 100});
    EXPECT_EQ(heard, 2);
}

// The title lives in a child, not in the button. Until a child named "Text" exists, setting a
// title has no effect and reading it gives an empty string.
TEST_F(WidgetsTest, ButtonTitleActsOnItsTextChild) {
    auto button = engine::Button::create();
    button->setTitleText("ignored");
    EXPECT_EQ(button->getTitleText(), "");
    auto label = engine::Text::create("Play", "font.ttf", 20);
    // The name is the link between button and label; under another name the title calls would not
    // find this text.
    button->addChild(label, 0, std::string("Text"));
    EXPECT_EQ(button->getTitleText(), "Play");
    button->setTitleText("Go");
    EXPECT_EQ(label->getString(), "Go");
    // Setting the title also measures the label again: two letters at size 20 are 2 x 10 wide, and
    // one line is 20 x 1.2 = 24 high.
    EXPECT_EQ(label->getContentSize(), Size(20, 24));
}

TEST_F(WidgetsTest, ACleanedUpWidgetAddedAgainHearsTouches) {
    auto button = makeButton(scene.get(), {100, 100}, {100, 100});
    watch(button.get());
    // The local pointer keeps the button alive while it has no parent. Its listeners must survive
    // the removal, and adding it again must make it touchable again.
    button->removeFromParent();
    scene->addChild(button);
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

// [SECTION] Texts

TEST(TextMetrics, AdvanceAndLineHeightPerCodePoint) {
    struct Case {
        const char* text;
        float size;
        Size expected;
    };
    // An ASCII character advances half the font size and a longer code point the full size; each
    // line is 1.2 times the size high. The first multi-byte row at size 20 is thus 20 + 10 + 20 =
    // 50 wide. Width comes from the widest line, height from the line count, and an empty string
    // measures 0 x 0 instead of one empty line.
    const Case cases[] = {
        {"", 20, {0, 0}},
        {"abcd", 20, {40, 24}},
        {"12 345", 10, {30, 12}},
        {"\xC3\xA9t\xC3\xA9", 20, {50, 24}},        // two 2-byte points and one ASCII
        {"\xE4\xB8\xAD\xE6\x96\x87", 30, {60, 36}}, // two 3-byte points
        {"\xF0\x9F\x98\x80!", 10, {15, 12}},        // a 4-byte point and one ASCII
        {"ab\ncdef\nx", 10, {20, 36}},              // the widest of three lines
        {"ab\n", 10, {10, 24}},                     // a trailing break opens a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Size s = engine::measureText(c.text, c.size);
        EXPECT_FLOAT_EQ(s.width, c.expected.width);
        EXPECT_FLOAT_EQ(s.height, c.expected.height);
    }
}

TEST_F(WidgetsTest, TextAndBitmapTextSizesFollowTheirStrings) {
    auto text = engine::Text::create("abc", "fonts/a.ttf", 20);
    EXPECT_EQ(text->getContentSize(), Size(30, 24));
    text->setFontSize(40);
    EXPECT_EQ(text->getContentSize(), Size(60, 48));
    // The text area is kept apart from the content size. After this call "a\nbb" at size 40 still
    // measures 2 x 20 by 2 x 48, and the area reads back unchanged.
    text->setTextAreaSize({300, 100});
    text->setString("a\nbb");
    EXPECT_EQ(text->getContentSize(), Size(40, 96));
    EXPECT_EQ(text->getTextAreaSize(), Size(300, 100));

    auto bitmap = engine::BitmapText::create("1234", "fonts/num.fnt");
    // The line height becomes the content height, and the width works out at 15 for each of the
    // four digits.
    bitmap->setLineHeight(36);
    EXPECT_EQ(bitmap->getContentSize(), Size(60, 36));
}

// [SECTION] Bars and progress

TEST_F(WidgetsTest, BarsClampAndFollowProgressActions) {
    auto bar = engine::LoadingBar::create();
    auto sprite = engine::Sprite::create();
    auto timer = engine::ProgressTimer::create(sprite);
    scene->addChild(bar);
    scene->addChild(timer);
    // One value below and one above the range: -5 must be stored as 0 and 150 as 100.
    for (float v : {-5.0f, 150.0f}) {
        bar->setPercent(v);
        timer->setPercentage(v);
        EXPECT_EQ(bar->getPercent(), v < 0 ? 0.0f : 100.0f);
        EXPECT_EQ(timer->getPercentage(), v < 0 ? 0.0f : 100.0f);
    }
    bar->setPercent(0);
    timer->setPercentage(100);
    // ProgressTo runs from the current value to its target and works on both types, upwards from 0
    // to 60 and downwards from 100 to 0.
    bar->runAction(engine::ProgressTo::create(1.0f, 60.0f));
    timer->runAction(engine::ProgressTo::create(1.0f, 0.0f));
    // Sixty steps make one second, so thirty are half the action: 0 to 60 reads 30 and 100 to 0
    // reads 50. The halfway check allows for rounding in the summed steps, while the end must land
    // on the target.
    steps(30);
    EXPECT_NEAR(bar->getPercent(), 30.0f, 1e-3);
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 1e-3);
    steps(30);
    EXPECT_FLOAT_EQ(bar->getPercent(), 60.0f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
}

// [SECTION] Scroll views

class ScrollViewTest : public WidgetsTest {
protected:
    // The base SetUp() has to come first, because the view is added to the scene it prepares. The
    // view's position is its lower left corner, so on screen it covers x 100..300 and y 100..200.
    void SetUp() override {
        WidgetsTest::SetUp();
        view = engine::ScrollView::create();
        view->setContentSize({200, 100});
        view->setPosition(100, 100);
        view->setInnerContainerSize({600, 300});
        view->addEventListener(
            [this](engine::ScrollView*, engine::ScrollEventType t) { scrolls.push_back(t); });
        scene->addChild(view);
    }
    std::shared_ptr<engine::ScrollView> view;
    std::vector<engine::ScrollEventType> scrolls;
};

TEST_F(ScrollViewTest, PercentAndContainerPosition) {
    // A 200 x 100 view over a 600 x 300 container: y runs -200 (top) .. 0, x runs 0 .. -400.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));
    struct Case {
        Vec2 percent;
        Vec2 position;
    };
    // Vertical percent counts from the top, so y = -200 + 2 x percent, while x = -4 x percent. For
    // (100, 25) that gives (-400, -150). Values out of range are clamped per axis: (-10, 130) acts
    // as (0, 100) and ends at (0, 0).
    const Case cases[] = {
        {{0, 0}, {0, -200}},       {{0, 100}, {0, 0}},   {{50, 50}, {-200, -100}},
        {{100, 25}, {-400, -150}}, {{-10, 130}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent.x << "," << c.percent.y);
        view->jumpToPercentBothDirection(c.percent);
        EXPECT_EQ(view->getInnerContainerPosition(), c.position);
        // Moves the container away from the result of the combined jump, so that the two
        // single-axis jumps have to reach the position on their own.
        view->setInnerContainerPosition({0, 0});
        view->jumpToPercentVertical(c.percent.y);
        view->jumpToPercentHorizontal(c.percent.x);
        EXPECT_EQ(view->getInnerContainerPosition(), c.position);
        EXPECT_NEAR(view->getScrolledPercentVertical(), std::clamp(c.percent.y, 0.0f, 100.0f),
                    1e-4);
        EXPECT_NEAR(view->getScrolledPercentHorizontal(), std::clamp(c.percent.x, 0.0f, 100.0f),
                    1e-4);
    }
}

// Resizing keeps the distance from the top: at the top of a 500 high container y is 100 - 500 =
// -400. A requested 50 x 50 is raised to the view's 200 x 100. Nothing is left to scroll then, and
// the percentage must read 0 although its range is zero.
TEST_F(ScrollViewTest, ContainerKeepsItsTopWhenResizedAndNeverShrinksBelowTheView) {
    view->jumpToPercentVertical(0);
    view->setInnerContainerSize({600, 500});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));
    view->setInnerContainerSize({50, 50});
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_EQ(view->getScrolledPercentVertical(), 0.0f);
}

TEST_F(ScrollViewTest, TimedScrollAdvancesWithTheStepsAndReportsItsEnd) {
    // Without easing the container moves evenly from -200 to 0, so it stands at -100 after thirty
    // of the sixty steps.
    view->scrollToBottom(1.0f, false);
    EXPECT_TRUE(view->isAutoScrolling());
    steps(30);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -100.0f, 1e-3);
    steps(30);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_FALSE(view->isAutoScrolling());
    // Guards the index below, which would wrap around on a shorter list. The order matters too:
    // reaching the bottom is reported before the end of the automatic scroll.
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[scrolls.size() - 2], engine::ScrollEventType::ScrollToBottom);
    EXPECT_EQ(scrolls.back(), engine::ScrollEventType::AutoscrollEnded);

    // Eased out: past the halfway point at half time; 0 s jumps at once.
    view->scrollToTop(1.0f, true);
    steps(30);
    EXPECT_LT(view->getInnerContainerPosition().y, -150.0f);
    // The eased scroll still has half its time to run. The zero-length one must replace it, not
    // merely move the container for a moment.
    view->scrollToPercentVertical(50, 0.0f, true);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -100));
    EXPECT_FALSE(view->isAutoScrolling());
}

// Children added to the view go into its inner container, yet lookups by name or path treat them
// as the view's own. The typed lookup gives null when the name matches but the type does not.
TEST_F(ScrollViewTest, ChildrenLiveInTheContainer) {
    auto row = engine::Node::create();
    view->addChild(row, 0, std::string("row"));
    EXPECT_EQ(row->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("row"), row.get());
    EXPECT_EQ(view->getChildByName<engine::Button>("row"), nullptr);
    // The same calls are repeated through a Node pointer, so code that knows only the base class
    // must get the container's children as well.
    engine::Node* asNode = view.get();
    view->setName("list");
    EXPECT_EQ(scene->findPath("list/row"), row.get());
    EXPECT_EQ(asNode->getChildByName("row"), row.get());
    // Clears the content but must leave the inner container itself attached, or the view could not
    // take new children.
    asNode->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(view->getInnerContainer()->getParent(), view.get());
}

TEST_F(ScrollViewTest, ADragOnAChildCancelsItAndMovesTheView) {
    // A button inside the container, under the view's middle.
    auto button = makeButton(view->getInnerContainer(), {100, 250}, {80, 40});
    watch(button.get());
    struct Case {
        const char* what;
        float drag;
        Events heard;
        float containerY;
    };
    // A total of 5 stays below the distance at which the view takes over, and 30 is beyond it.
    // Dragging by -30 cancels the button but moves nothing, as -200 is already the top limit;
    // dragging by 30 gives -200 + 30 = -170.
    const Case cases[] = {
        {"a small wobble stays a tap",
         5.0f,
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Moved,
          TouchEventType::Ended},
         -200.0f},
        {"a drag takes the touch over",
         -30.0f,
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled},
         -200.0f},
        {"dragging up moves the container up",
         30.0f,
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled},
         -170.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the scroll of the case before. At the top the button's middle is at 100 + 250 -
        // 200 = 150 on screen, right under the press.
        view->jumpToTop();
        events.clear();
        press({200, 150});
        move({200, 150 + c.drag / 2});
        move({200, 150 + c.drag});
        release({200, 150 + c.drag});
        EXPECT_EQ(events, c.heard);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.containerY);
    }
}

// At the top the button covers y 50..150 on screen and the view starts at 100. The tap at 95
// therefore hits the button's area but not the view, and must go to the ground probe alone; the
// tap at 105 lies in both and clicks.
TEST_F(ScrollViewTest, TouchesOutsideTheViewReachNoneOfItsContent) {
    // The button sticks out below the view (the view spans y 100..200 on screen).
    auto button = makeButton(view->getInnerContainer(), {100, 200}, {80, 100});
    view->jumpToTop();
    watch(button.get());
    auto ground = addProbe(scene.get(), "ground", {0, 0, 720, 1280}, false, -1);
    tap({200, 95});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"ground", "ground:ended"}));
    tap({200, 105});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ListViewLaysItsItemsOutInOrder) {
    auto list = engine::ListView::create();
    list->setContentSize({100, 100});
    scene->addChild(list);
    auto item = [](float h, const char* name) {
        auto n = engine::Node::create();
        n->setContentSize({100, h});
        n->setName(name);
        return n;
    };
    list->setItemsMargin(10);
    list->pushBackCustomItem(item(50, "a"));
    list->pushBackCustomItem(item(60, "b"));
    list->insertCustomItem(item(40, "c"), 0);
    // Heights 40 + 50 + 60 and two margins of 10.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 170));
    // Positions are lower edges counted from the bottom of the container: b at 0, a at 60 + 10 =
    // 70, c at 70 + 50 + 10 = 130. Inserting c at index 0 put it on top.
    const std::vector<std::pair<const char*, float>> expected = {{"c", 130}, {"a", 70}, {"b", 0}};
    ASSERT_EQ(list->getItems().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->getItem(i)->getName(), expected[i].first);
        EXPECT_FLOAT_EQ(list->getItem(i)->getPositionY(), expected[i].second);
    }
    // Removing c takes its height and one margin away, 170 - 40 - 10 = 120, and b moves up from
    // index 2 to 1.
    list->removeItem(0);
    EXPECT_EQ(list->getIndex(list->getChildByName("b")), 1);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 120));
    // The item list must be emptied along with the children, or it would still name items that are
    // gone.
    list->removeAllChildren();
    EXPECT_TRUE(list->getItems().empty());
}

// [SECTION] Clipping

TEST_F(WidgetsTest, ClippingNodeKeepsTouchesOffContentItDoesNotShow) {
    struct Case {
        const char* what;
        bool inverted;
        bool withStencil;
        Vec2 at;
        bool hits;
    };
    // Both points lie on the button, so only the clipping decides. The stencil covers 300..400 on
    // screen in both directions: 200 for the clip's position, 100 for the stencil's own, and a
    // side of 200 x 0.5.
    const Case cases[] = {
        {"inside the stencil", false, true, {350, 350}, true},
        {"outside the stencil", false, true, {150, 150}, false},
        {"inverted: inside the hole", true, true, {350, 350}, false},
        {"inverted: outside the hole", true, true, {150, 150}, true},
        {"no stencil clips nothing", false, false, {150, 150}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        clicks = 0;
        auto clip = engine::ClippingNode::create();
        clip->setPosition(200, 200);
        if (c.withStencil) {
            // A 200 x 200 stencil scaled by 0.5 at (100, 100) in the clip's space: (300..400)².
            auto stencil = engine::Node::create();
            stencil->setContentSize({200, 200});
            stencil->setScale(0.5f);
            stencil->setPosition(100, 100);
            clip->setStencil(stencil);
        }
        clip->setInverted(c.inverted);
        scene->addChild(clip);
        // The middle is at (360, 640) on screen, so the button covers 0..720 by 0..1280 and
        // reaches well past the stencil.
        auto cover = makeButton(clip.get(), {160, 440}, {720, 1280});
        watch(cover.get());
        tap(c.at);
        EXPECT_EQ(clicks, c.hits ? 1 : 0);
    }
}

TEST_F(WidgetsTest, LayoutPanelsSwallowAndClip) {
    auto below = addProbe(scene.get(), "below", {0, 0, 720, 1280}, false);
    auto panel = engine::Layout::create();
    panel->setContentSize({200, 200});
    panel->setPosition(100, 100);
    scene->addChild(panel);
    tap({150, 150});
    // One tap leaves two entries in the probe's log, one for the press and one for the release.
    EXPECT_EQ(log.size(), 2u) << "an untouchable panel lets touches through";
    panel->setTouchEnabled(true);
    log.clear();
    tap({150, 150});
    EXPECT_TRUE(log.empty()) << "a touch-enabled panel swallows";
    // Centred past the panel's right edge, the child covers x 300..400 on screen while the panel
    // ends at 300. The tap at x = 320 thus hits the child outside the panel, which counts only as
    // long as clipping is off.
    auto child = makeButton(panel.get(), {250, 100}, {100, 100});
    watch(child.get());
    tap({320, 180});
    EXPECT_EQ(clicks, 1);
    panel->setClippingEnabled(true);
    tap({320, 180});
    EXPECT_EQ(clicks, 1) << "a clipping panel keeps touches off its content outside it";
}
