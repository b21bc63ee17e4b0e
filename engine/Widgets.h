#pragma once

// The UI widgets the layouts are made of.
//
// [SECTION] Widget: a node with its own touch listener, phases and callbacks.
// [SECTION] Button, Text, BitmapText, ImageView, LoadingBar.
// [SECTION] Layout: panels (background colour, clipping, touch swallowing).
// [SECTION] ScrollView, ListView.

#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// [SECTION] Widget -------------------------------------------------------------------------------

enum class TouchEventType { Began, Moved, Ended, Canceled };

/// A node that hears touches on its content rectangle (in world space). Touch enabled is off by
/// default (buttons and scroll views turn it on); enabled, bright and swallowing are on.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget*, TouchEventType)>;
    using ClickCallback = std::function<void(Widget*)>;

    static std::shared_ptr<Widget> create();
    Widget();
    ~Widget() override;

    void onEnter() override;

    /// A widget that is not touch enabled hears nothing (and lets touches through).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget hears nothing (and lets touches through).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The bright look (a dim widget still hears touches).
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    /// A claimed touch is kept from the nodes below unless swallowing is off.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    /// True while a touch pressed on it is inside it.
    bool isHighlighted() const { return highlighted_; }

    /// Called with every phase: Began on press, Moved, then Ended on release inside or Canceled.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// Called after Ended (a release inside).
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// True when the world point lies on the content rectangle.
    virtual bool hitTest(Vec2 world) const;
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    /// The widget's own listener (engine and tests); null until touch is first enabled.
    TouchListener* getTouchListener() const { return listener_.get(); }

protected:
    /// Whether the widget may claim a touch at the world point (visible, enabled, hit).
    virtual bool acceptsTouch(const Touch& touch) const;
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    /// Delivers a phase to the callbacks, holding the widget alive meanwhile.
    void fire(TouchEventType type);

private:
    /// Binds the listener (made on first use) while the widget runs with touch enabled.
    void bindListener();

    // Made when touch is first enabled: labels and pictures, most of a screen's widgets, never
    // pay for one.
    std::shared_ptr<TouchListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    Vec2 touchBegan_;
    Vec2 touchMoved_;
    Vec2 touchEnded_;
};

// [SECTION] Text ---------------------------------------------------------------------------------

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// Deterministic text metrics: each ASCII code point advances 0.5 × size, any other 1.0 × size;
/// lines (split at '\n') are 1.2 × size high. An empty string measures 0 × 0.
Size measureText(std::string_view utf8, float fontSize);

/// A text label. Its content size follows its text.
class Text : public Widget {
public:
    static std::shared_ptr<Text> create();
    static std::shared_ptr<Text> create(const std::string& text, const std::string& fontFile,
                                        float fontSize);
    Text();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The font file (recorded).
    void setFontName(const std::string& fontFile) { fontName_ = fontFile; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color4B color) { textColor_ = color; }
    Color4B getTextColor() const { return textColor_; }
    /// The box the text is laid out in (recorded; the content size still follows the text).
    void setTextAreaSize(Size size) { areaSize_ = size; }
    Size getTextAreaSize() const { return areaSize_; }
    void setTextHorizontalAlignment(TextHAlignment a) { hAlign_ = a; }
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment a) { vAlign_ = a; }
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }
    /// The natural size of the current text.
    Size getAutoRenderSize() const { return measureText(text_, fontSize_); }

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 20.0f;
    Color4B textColor_;
    Size areaSize_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
};

/// A bitmap-font label: the text metrics with a size of line height / 1.2.
class BitmapText : public Widget {
public:
    static std::shared_ptr<BitmapText> create();
    static std::shared_ptr<BitmapText> create(const std::string& text, const std::string& fntFile);
    BitmapText();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The font file (recorded).
    void setFntFile(const std::string& fntFile) { fntFile_ = fntFile; }
    const std::string& getFntFile() const { return fntFile_; }
    /// The font's line height; the text measures as at font size lineHeight / 1.2.
    void setLineHeight(float height);
    float getLineHeight() const { return lineHeight_; }

private:
    void relayout();

    std::string text_;
    std::string fntFile_;
    float lineHeight_ = 30.0f;
};

// [SECTION] ImageView, Button, LoadingBar --------------------------------------------------------

/// A picture by sprite-frame name or image path; an unknown one leaves an empty picture.
class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create();
    static std::shared_ptr<ImageView> create(const std::string& texture);
    ImageView();

    /// Shows a registered frame, else an image file; the content size follows the picture.
    void loadTexture(const std::string& texture);
    /// The picture shown ("" when empty).
    const std::string& getTextureName() const { return texture_; }

private:
    std::string texture_;
};

/// A pressable button (touch enabled) with normal, pressed and disabled pictures (recorded) and
/// an optional title label: its child named "Text".
class Button : public Widget {
public:
    static std::shared_ptr<Button> create();
    static std::shared_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = "",
                                          const std::string& disabled = "");
    Button();

    /// Records the three pictures; the content size follows the normal one when it is known.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    void loadTextureNormal(const std::string& name);
    void loadTexturePressed(const std::string& name) { pressed_ = name; }
    void loadTextureDisabled(const std::string& name) { disabled_ = name; }
    const std::string& getNormalTextureName() const { return normal_; }
    const std::string& getPressedTextureName() const { return pressed_; }
    const std::string& getDisabledTextureName() const { return disabled_; }
    /// The text of the child "Text" ("" without one).
    std::string getTitleText() const;
    /// Sets the text of the child "Text" (nothing without one).
    void setTitleText(const std::string& text);
    /// The child "Text", or null.
    Text* getTitleLabel() const;

private:
    std::string normal_;
    std::string pressed_;
    std::string disabled_;
};

enum class LoadingBarDirection { Left, Right };

/// A bar filled to a percent (0..100) from one side.
class LoadingBar : public Widget, public PercentageTarget {
public:
    static std::shared_ptr<LoadingBar> create();
    static std::shared_ptr<LoadingBar> create(const std::string& texture, float percent = 0.0f);
    LoadingBar();

    /// Sets the fill, clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    float getPercentage() const override { return percent_; }
    void setPercentage(float percent) override { setPercent(percent); }
    /// The side the fill starts from.
    void setDirection(LoadingBarDirection d) { direction_ = d; }
    LoadingBarDirection getDirection() const { return direction_; }
    /// The bar's picture; the content size follows it when it is known.
    void loadTexture(const std::string& texture);
    const std::string& getTextureName() const { return texture_; }

private:
    float percent_ = 0.0f;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    std::string texture_;
};

// [SECTION] Layout -------------------------------------------------------------------------------

enum class BackGroundColorType { None, Solid, Gradient };

/// A panel. Touch enabled, it claims touches on its rectangle and (by default) swallows them;
/// clipping, touches outside it reach none of its children.
class Layout : public Widget, public TouchClipper {
public:
    static std::shared_ptr<Layout> create();
    Layout();

    void setBackGroundColorType(BackGroundColorType t) { bgType_ = t; }
    BackGroundColorType getBackGroundColorType() const { return bgType_; }
    void setBackGroundColor(Color3B c) { bgColor_ = c; }
    Color3B getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t o) { bgOpacity_ = o; }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string& name) { bgImage_ = name; }
    const std::string& getBackGroundImage() const { return bgImage_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsTouchAt(Vec2 world) const override;

private:
    BackGroundColorType bgType_ = BackGroundColorType::None;
    Color3B bgColor_;
    std::uint8_t bgOpacity_ = 255;
    std::string bgImage_;
    bool clipping_ = false;
};

// [SECTION] ScrollView, ListView -----------------------------------------------------------------

enum class ScrollDirection { None, Vertical, Horizontal, Both };

enum class ScrollEventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    ContainerMoved,
    ScrollingBegan,
    ScrollingEnded,
    AutoscrollEnded,
};

/// A clipped view over a larger inner container: touches outside the view reach none of the
/// content. Children added to the view go into the container (also through a Node pointer).
/// Percent: vertical 0 is the top and 100 the bottom; horizontal 0 is the left and 100 the right. A
/// touch on the content that moves more than kDragThreshold becomes a drag of the view and the
/// content's claim is cancelled.
class ScrollView : public Layout, public TouchInterceptor {
public:
    using ScrollCallback = std::function<void(ScrollView*, ScrollEventType)>;
    /// Points a touch must travel before it drags the view.
    static constexpr float kDragThreshold = 8.0f;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    // --- children go into the inner container ----------------------------------------------------
    using Node::addChild;
    using Node::getChildByName;
    void addChild(const Ptr& child, int localZ) override;
    Node* getChildByName(std::string_view name) const override;
    Node* getChildByTag(int tag) const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    /// The inner container's children.
    const std::vector<Ptr>& getChildren() const;
    std::size_t getChildrenCount() const;

    // --- geometry --------------------------------------------------------------------------------
    /// The view's size; the container is kept at least as large.
    void setContentSize(Size s) override;
    Layout* getInnerContainer() const { return inner_.get(); }
    /// Sets the container's size (at least the view's), keeping its top edge where it was.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    /// Places the container (not clamped) and reports ContainerMoved.
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }

    // --- jumps and timed scrolls
    // -------------------------------------------------------------------
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// Jumps to a vertical percent (0 top, 100 bottom), clamped to 0..100.
    void jumpToPercentVertical(float percent);
    /// Jumps to a horizontal percent (0 left, 100 right), clamped to 0..100.
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    /// Scrolls over seconds as the engine steps (eased out when attenuated); 0 s jumps.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated);
    /// True while a timed scroll runs.
    bool isAutoScrolling() const { return autoScrolling_; }
    /// Stops a timed scroll where it stands.
    void stopAutoScroll();
    /// The vertical percent of the container's position (0 when it cannot scroll vertically).
    float getScrolledPercentVertical() const;
    /// The horizontal percent of the container's position (0 when it cannot scroll sideways).
    float getScrolledPercentHorizontal() const;

    // --- recorded settings
    // -------------------------------------------------------------------------
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarWidth(float w) { scrollBarWidth_ = w; }
    float getScrollBarWidth() const { return scrollBarWidth_; }

    /// Called on every container move (Scrolling, and the edge reached) and scroll phase.
    void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

    bool clipsTouchAt(Vec2 world) const override;
    void interceptTouch(TouchPhase phase, const Touch& touch) override;

protected:
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

    /// The container position range: min is the bottom-left extreme, max is (0, 0).
    Vec2 minContainerPosition() const;
    Vec2 clampPosition(Vec2 p) const;
    /// Moves the container and reports Scrolling and any edge reached.
    void moveContainerTo(Vec2 p);
    void report(ScrollEventType type);

private:
    Vec2 positionForPercent(Vec2 percent) const;
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    void dragPhase(TouchPhase phase, const Touch& touch);

    std::shared_ptr<Layout> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    ScrollCallback scrollCallback_;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    float scrollBarWidth_ = 4.0f;
    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    double autoElapsed_ = 0.0;
    float autoDuration_ = 0.0f;
    Vec2 autoFrom_;
    Vec2 autoTo_;
    int dragId_ = -1;
    bool dragging_ = false;
};

/// A scroll view whose items are laid out in order along its direction (vertical: from the
/// top down; horizontal: from the left), separated by the items margin.
class ListView : public ScrollView {
public:
    static std::shared_ptr<ListView> create();
    ListView();

    void pushBackCustomItem(const Ptr& item);
    /// Inserts at index (appends when index is past the end).
    void insertCustomItem(const Ptr& item, std::size_t index);
    /// Removes the item at index (nothing when out of range).
    void removeItem(std::size_t index);
    void removeAllItems();
    /// Removes every item.
    void removeAllChildren(bool cleanup = true) override;
    const std::vector<Ptr>& getItems() const { return items_; }
    /// The item at index, or null.
    Node* getItem(std::size_t index) const;
    /// The index of an item, or -1.
    long getIndex(const Node* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    /// Places the items and sizes the container to them.
    void doLayout();

private:
    std::vector<Ptr> items_;
    float margin_ = 0.0f;
};

} // namespace engine
