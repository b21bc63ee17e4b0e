/*
 * Implements the touch handling and sizing behind the basic UI nodes: labels, pictures, buttons,
 * bars and panels. A widget binds one listener to the director's dispatcher once it is both
 * running and touch enabled; the listener forwards each phase to virtual handlers, which update
 * the highlight and then call the user's callbacks. Labels measure their text again on every
 * change that affects size, while picture widgets take the size of the sprite frame they find.
 */
#include "engine/Widgets.h"

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>

namespace engine {

namespace {

EventDispatcher& dispatcher() {
    return Director::getInstance().getEventDispatcher();
}

/// True when the world point lies on the node's content rectangle.
bool onContent(const Node& node, Vec2 world) {
    // The point is brought into the node's own space, so the test is against a plain rectangle
    // from (0, 0), whatever the node's place in the tree.
    const Size s = node.getContentSize();
    const Vec2 local = node.convertToNodeSpace(world);
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

/// The frame of a name: a registered sprite frame first, else an image file.
const SpriteFrame* findPicture(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto& cache = SpriteFrameCache::getInstance();
    if (cache.has(name)) {
        return cache.find(name);
    }
    return cache.image(name);
}

} // namespace

// [SECTION] Widget

std::shared_ptr<Widget> Widget::create() {
    return std::make_shared<Widget>();
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
}

// The node's own teardown unbinds the listener.
Widget::~Widget() = default;

void Widget::onEnter() {
    Node::onEnter();
    // Bound on entering: a cleanup drops the binding, a later entry brings it back.
    if (touchEnabled_) {
        bindListener();
    }
}

// Before the widget runs, this only records the flag and onEnter binds later. Switching off leaves
// the listener bound; acceptsTouch then refuses new touches.
void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (enabled && isRunning()) {
        bindListener();
    }
}

void Widget::bindListener() {
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(swallowTouches_);
        // The handlers are virtual, so a subclass override is reached through these lambdas. They
        // hold a bare pointer to the widget, so the binding must not outlive it.
        listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    }
    // A listener that still has a target is already bound; adding it again on a second call is
    // avoided here.
    if (!listener_->getTarget()) {
        dispatcher().addListener(listener_, this);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept in the widget as well, since the listener may not exist yet; bindListener hands the
    // value over when it makes one.
    swallowTouches_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const {
    return swallowTouches_;
}

bool Widget::hitTest(Vec2 world) const {
    return onContent(*this, world);
}

bool Widget::acceptsTouch(const Touch& touch) const {
    return touchEnabled_ && enabled_ && isRunning() && isVisibleInTree() && hitTest(touch.location);
}

void Widget::fire(TouchEventType type) {
    // A callback may remove the widget; it lives until the callbacks return.
    auto keep = self();
    if (touchCallback_) {
        // The copy keeps the running function alive if the callback replaces or clears itself. The
        // click callback is read only after this one returns, so a change made here already counts
        // for the same release.
        auto callback = touchCallback_;
        callback(this, type);
    }
    if (type == TouchEventType::Ended && clickCallback_) {
        auto callback = clickCallback_;
        callback(this);
    }
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!acceptsTouch(touch)) {
        return false;
    }
    // Position and highlight are set before the callback runs, so it sees the pressed state. The
    // touch stays claimed even if the callback disables the widget.
    touchBegan_ = touch.location;
    highlighted_ = true;
    fire(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    touchMoved_ = touch.location;
    // Sliding off drops the highlight and sliding back restores it, with the touch claimed
    // throughout.
    highlighted_ = hitTest(touch.location);
    fire(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    touchEnded_ = touch.location;
    // Both the last known position and the release point must be inside. If the last move was
    // outside and the release lands inside, the result is still Canceled and no click follows.
    const bool inside = highlighted_ && hitTest(touch.location);
    highlighted_ = false;
    // A release outside the widget is no press.
    fire(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(const Touch& touch) {
    touchEnded_ = touch.location;
    highlighted_ = false;
    fire(TouchEventType::Canceled);
}

// [SECTION] Text, BitmapText

namespace {

/// A text's widest line in font-size units, and its line count (0 for an empty text).
struct TextExtent {
    double widest = 0.0;
    int lines = 0;
};

// Counts in units of the font size. "Hi\né" gives 1.0 for the first line and 1.0 for the second
// (one lead byte, one continuation byte), so widest is 1.0 and lines is 2. A trailing '\n' counts
// as one more, empty line.
TextExtent measureUnits(std::string_view utf8) {
    TextExtent e;
    if (utf8.empty()) {
        return e;
    }
    double line = 0.0;
    e.lines = 1;
    // The bytes must be unsigned: where char is signed, bytes from 0x80 up would be negative and
    // pass the ASCII test below.
    for (unsigned char c : utf8) {
        if (c == '\n') {
            e.widest = std::max(e.widest, line);
            line = 0.0;
            ++e.lines;
        } else if (c < 0x80) {
            line += 0.5;
        } else if ((c & 0xC0) != 0x80) {
            // A lead byte starts one code point; continuation bytes add nothing.
            line += 1.0;
        }
    }
    // The last line has no '\n' to close it, so it is compared here.
    e.widest = std::max(e.widest, line);
    return e;
}

constexpr double kLineHeightPerSize = 1.2;

} // namespace

Size measureText(std::string_view utf8, float fontSize) {
    const TextExtent e = measureUnits(utf8);
    // "Hi" at size 20 measures 20 wide (1.0 × 20) and 24 high (1 × 1.2 × 20).
    return {static_cast<float>(e.widest * fontSize),
            static_cast<float>(e.lines * kLineHeightPerSize * fontSize)};
}

std::shared_ptr<Text> Text::create() {
    return std::make_shared<Text>();
}

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& fontFile,
                                   float fontSize) {
    auto label = create();
    label->setFontName(fontFile);
    label->setFontSize(fontSize);
    label->setString(text);
    return label;
}

Text::Text() = default;

void Text::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Text::relayout() {
    setContentSize(measureText(text_, fontSize_));
}

std::shared_ptr<BitmapText> BitmapText::create() {
    return std::make_shared<BitmapText>();
}

std::shared_ptr<BitmapText> BitmapText::create(const std::string& text,
                                               const std::string& fntFile) {
    auto label = create();
    label->setFntFile(fntFile);
    label->setString(text);
    return label;
}

BitmapText::BitmapText() = default;

void BitmapText::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void BitmapText::setLineHeight(float height) {
    lineHeight_ = height;
    relayout();
}

void BitmapText::relayout() {
    const TextExtent e = measureUnits(text_);
    // Undoes the 1.2 factor so that one line is exactly lineHeight_ high. At the default 30 the
    // size is 25, and "Hi" measures 25 × 30.
    const double size = lineHeight_ / kLineHeightPerSize;
    setContentSize(
        {static_cast<float>(e.widest * size), static_cast<float>(e.lines * lineHeight_)});
}

// [SECTION] ImageView, Button, LoadingBar

std::shared_ptr<ImageView> ImageView::create() {
    return std::make_shared<ImageView>();
}

std::shared_ptr<ImageView> ImageView::create(const std::string& texture) {
    auto image = create();
    image->loadTexture(texture);
    return image;
}

ImageView::ImageView() = default;

void ImageView::loadTexture(const std::string& texture) {
    const SpriteFrame* frame = findPicture(texture);
    if (!frame) {
        // Only the name is cleared; the content size stays as the previous picture left it.
        texture_.clear();
        return;
    }
    texture_ = texture;
    setContentSize(frame->size);
}

std::shared_ptr<Button> Button::create() {
    return std::make_shared<Button>();
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto button = create();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

Button::Button() {
    // The widget is not running during construction, so this sets the flag and the listener is
    // made on entry.
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    pressed_ = pressed;
    disabled_ = disabled;
}

void Button::loadTextureNormal(const std::string& name) {
    // The name is recorded even when no picture is found, unlike in ImageView; the size then stays
    // unchanged.
    normal_ = name;
    if (const SpriteFrame* frame = findPicture(name)) {
        setContentSize(frame->size);
    }
}

Text* Button::getTitleLabel() const {
    // A child named "Text" that is not a Text label gives null too, so the title getter returns ""
    // and the setter does nothing.
    return dynamic_cast<Text*>(getChildByName("Text"));
}

std::string Button::getTitleText() const {
    const Text* label = getTitleLabel();
    return label ? label->getString() : std::string{};
}

void Button::setTitleText(const std::string& text) {
    if (Text* label = getTitleLabel()) {
        label->setString(text);
    }
}

std::shared_ptr<LoadingBar> LoadingBar::create() {
    return std::make_shared<LoadingBar>();
}

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& texture, float percent) {
    auto bar = create();
    bar->loadTexture(texture);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::LoadingBar() = default;

void LoadingBar::setPercent(float percent) {
    // setPercentage also comes through here, so an action driving the bar is held to the same
    // range: 120 becomes 100 and -5 becomes 0.
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::loadTexture(const std::string& texture) {
    texture_ = texture;
    if (const SpriteFrame* frame = findPicture(texture)) {
        setContentSize(frame->size);
    }
}

// [SECTION] Layout

std::shared_ptr<Layout> Layout::create() {
    return std::make_shared<Layout>();
}

// The Widget constructor has already run and set a centred anchor, which this body replaces.
Layout::Layout() {
    // Panels lie from their bottom-left corner, as layers do.
    setAnchorPoint({0.0f, 0.0f});
}

bool Layout::clipsTouchAt(Vec2 world) const {
    // With clipping off no point is ever clipped, and the rectangle is not tested.
    return clipping_ && !onContent(*this, world);
}

} // namespace engine
