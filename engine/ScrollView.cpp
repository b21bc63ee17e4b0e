/*
 * Scrolls content by moving one inner container behind a clipping view, and builds a list on top
 * of that. Child calls are forwarded to the container, so callers see their own nodes and not the
 * container. Jumps, timed scrolls and drags end in moveContainerTo, which clamps the position and
 * reports events. Positions run from a negative minimum, which shows the top and right ends, up to
 * 0, which shows the bottom and left ends. The list keeps its items in a separate ordered vector
 * and lays them out again after each change made through its own methods.
 */
#include "engine/Widgets.h"

#include "engine/Director.h"

#include <algorithm>

namespace engine {

namespace {

const std::string kAutoScrollKey = "engine_scroll_view_auto";

bool movesVertically(ScrollDirection d) {
    return d == ScrollDirection::Vertical || d == ScrollDirection::Both;
}

bool movesHorizontally(ScrollDirection d) {
    return d == ScrollDirection::Horizontal || d == ScrollDirection::Both;
}

} // namespace

// [SECTION] ScrollView: children and geometry

std::shared_ptr<ScrollView> ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : inner_(Layout::create()) {
    setTouchEnabled(true);
    setClippingEnabled(true);
    // Called on Node because this class's own addChild would put the container inside itself.
    Node::addChild(inner_, 0);
}

void ScrollView::addChild(const Ptr& child, int localZ) {
    inner_->addChild(child, localZ);
}

Node* ScrollView::getChildByName(std::string_view name) const {
    return inner_->getChildByName(name);
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) {
    inner_->removeAllChildren(cleanup);
}

const std::vector<Node::Ptr>& ScrollView::getChildren() const {
    return inner_->getChildren();
}

std::size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}

void ScrollView::setContentSize(Size s) {
    // The container keeps its top edge's distance from the view's top.
    const float topGap =
        getContentSize().height - (inner_->getPositionY() + inner_->getContentSize().height);
    // The gap must be read before this line changes the view's height. A container of height 300
    // at y -200 in a view of height 100 has gap 0; growing the view to 150 moves it to y -150, so
    // its top is still at the view's top.
    Node::setContentSize(s);
    const Size inner = inner_->getContentSize();
    const Size grown{std::max(inner.width, s.width), std::max(inner.height, s.height)};
    inner_->setContentSize(grown);
    inner_->setPosition(clampPosition({inner_->getPositionX(), s.height - topGap - grown.height}));
}

void ScrollView::setInnerContainerSize(Size s) {
    const Size view = getContentSize();
    const float top = inner_->getPositionY() + inner_->getContentSize().height;
    // Never smaller than the view, so there is no empty strip to scroll into. The top edge stays
    // put: growing from height 300 at y -200 to 500 gives y -400 before clamping.
    const Size grown{std::max(s.width, view.width), std::max(s.height, view.height)};
    inner_->setContentSize(grown);
    inner_->setPosition(clampPosition({inner_->getPositionX(), top - grown.height}));
}

// Unlike moveContainerTo, takes the position without clamping and reports ContainerMoved even when
// nothing changed.
void ScrollView::setInnerContainerPosition(Vec2 p) {
    inner_->setPosition(p);
    report(ScrollEventType::ContainerMoved);
}

Vec2 ScrollView::minContainerPosition() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    // Capped at 0 for content smaller than the view, which also keeps the lower bound from passing
    // the upper one in clampPosition.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Vec2 lo = minContainerPosition();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::report(ScrollEventType type) {
    if (!scrollCallback_) {
        return;
    }
    // The view and a copy of the callback are held during the call, so the handler may replace the
    // callback or release the view.
    auto keep = self();
    auto callback = scrollCallback_;
    callback(this, type);
}

void ScrollView::moveContainerTo(Vec2 p) {
    const Vec2 to = clampPosition(p);
    const Vec2 from = inner_->getPosition();
    // A move that clamping cancels, such as a drag past the end, reports nothing, so an edge event
    // comes once on arrival and not on every further move.
    if (to == from) {
        return;
    }
    inner_->setPosition(to);
    report(ScrollEventType::Scrolling);
    const Vec2 lo = minContainerPosition();
    // An edge counts just when its own axis moved and has room to scroll. Exact comparison works
    // because clampPosition returns the bound itself at the edge.
    if (to.y != from.y && lo.y < 0.0f) {
        if (to.y == lo.y) {
            report(ScrollEventType::ScrollToTop);
        } else if (to.y == 0.0f) {
            report(ScrollEventType::ScrollToBottom);
        }
    }
    if (to.x != from.x && lo.x < 0.0f) {
        if (to.x == 0.0f) {
            report(ScrollEventType::ScrollToLeft);
        } else if (to.x == lo.x) {
            report(ScrollEventType::ScrollToRight);
        }
    }
}

// [SECTION] ScrollView: percent, jumps and timed scrolls

Vec2 ScrollView::positionForPercent(Vec2 percent) const {
    // With a view of height 100 and a container of height 300 the minimum is -200: 0 % gives -200,
    // 25 % gives -150 and 100 % gives 0.
    const Vec2 lo = minContainerPosition();
    const float h = std::clamp(percent.x, 0.0f, 100.0f) / 100.0f;
    const float v = std::clamp(percent.y, 0.0f, 100.0f) / 100.0f;
    // Vertical 0 % puts the container's top at the view's top: the lowest position.
    return {lo.x * h, lo.y * (1.0f - v)};
}

float ScrollView::getScrolledPercentVertical() const {
    const float lo = minContainerPosition().y;
    // Nothing to scroll counts as 0 %, which also avoids dividing by zero.
    if (lo >= 0.0f) {
        return 0.0f;
    }
    // Inverse of positionForPercent: y -150 with a minimum of -200 gives 25. It can leave 0..100
    // if setInnerContainerPosition put the container out of range.
    return (1.0f - inner_->getPositionY() / lo) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float lo = minContainerPosition().x;
    if (lo >= 0.0f) {
        return 0.0f;
    }
    return inner_->getPositionX() / lo * 100.0f;
}

void ScrollView::jumpToPercentVertical(float percent) {
    // A timed scroll left running would overwrite the jump on its next step. It ends here without
    // an AutoscrollEnded report.
    stopAutoScroll();
    moveContainerTo({inner_->getPositionX(), positionForPercent({0, percent}).y});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveContainerTo({positionForPercent({percent, 0}).x, inner_->getPositionY()});
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    stopAutoScroll();
    moveContainerTo(positionForPercent(percent));
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.0f);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.0f);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0.0f);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100.0f);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), positionForPercent({0, percent}).y}, seconds,
                    attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    startAutoScroll({positionForPercent({percent, 0}).x, inner_->getPositionY()}, seconds,
                    attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated) {
    startAutoScroll(positionForPercent(percent), seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0.0f, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.0f, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0.0f, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100.0f, seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    stopAutoScroll();
    // No time to animate: the move happens at once, and the end is reported even if the container
    // was already there.
    if (seconds <= 0.0f) {
        moveContainerTo(target);
        report(ScrollEventType::AutoscrollEnded);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoElapsed_ = 0.0;
    autoDuration_ = seconds;
    autoFrom_ = inner_->getPosition();
    // Clamped now, so that the easing runs over the distance really travelled and does not stall
    // at an edge.
    autoTo_ = clampPosition(target);
    // Interval 0 runs the step on every scheduler update; the key lets stopAutoScroll remove it.
    schedule([this](float dt) { stepAutoScroll(dt); }, 0.0f, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) {
        return;
    }
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    autoElapsed_ += dt;
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    const bool done = autoElapsed_ >= autoDuration_ - 1e-6;
    float t = done ? 1.0f : static_cast<float>(autoElapsed_ / autoDuration_);
    if (autoAttenuated_) {
        // Eased out: fast at first, settling at the end.
        const float rest = 1.0f - t;
        // Halfway through the time, t = 0.5 becomes 1 - 0.125 = 0.875 of the distance.
        t = 1.0f - rest * rest * rest;
    }
    // The last step uses the target itself and not the interpolation, so rounding cannot miss the
    // edge that moveContainerTo tests for.
    const Vec2 p = done ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * t;
    if (done) {
        // Stopped before the reports below, so that a new scroll started by a handler is not
        // cancelled here.
        stopAutoScroll();
    }
    moveContainerTo(p);
    if (done) {
        report(ScrollEventType::AutoscrollEnded);
    }
}

// [SECTION] ScrollView: touches and drags

bool ScrollView::clipsTouchAt(Vec2 world) const {
    // Content outside the view never hears touches, whatever the drawing's clipping flag says.
    return !hitTest(world);
}

// Drag state machine shared by intercepted touches and the view's own touch handlers. Began just
// remembers the touch; the drag starts once a move passes the threshold, and Ended and Cancelled
// finish it alike.
void ScrollView::dragPhase(TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        dragId_ = touch.id;
        dragging_ = false;
        return;
    }
    // Moves and ends count just for the touch that began last.
    if (touch.id != dragId_) {
        return;
    }
    if (phase != TouchPhase::Moved) {
        const bool wasDragging = dragging_;
        dragId_ = -1;
        dragging_ = false;
        // A press that never became a drag ends silently, so ScrollingEnded always follows a
        // ScrollingBegan. The state is reset first, so a handler sees the drag as over.
        if (wasDragging) {
            report(ScrollEventType::ScrollingEnded);
        }
        return;
    }
    if (!dragging_) {
        // A view that cannot scroll leaves presses on its content alone.
        if (direction_ == ScrollDirection::None ||
            touch.location.distance(touch.startLocation) <= kDragThreshold) {
            return;
        }
        dragging_ = true;
        // The finger takes over from a timed scroll, which would otherwise pull against it.
        stopAutoScroll();
        // The press becomes a drag: what the content claimed is cancelled.
        auto keep = self();
        // The local keep holds the view through the handlers run by this cancel and the report,
        // since the members are used again below.
        Director::getInstance().getEventDispatcher().cancelClaimsBelow(touch.id, this);
        report(ScrollEventType::ScrollingBegan);
    }
    const Vec2 d = touch.getDelta();
    // Movement along a locked axis is dropped: a vertical view given a delta of (5, -8) moves by
    // (0, -8).
    const Vec2 step{movesHorizontally(direction_) ? d.x : 0.0f,
                    movesVertically(direction_) ? d.y : 0.0f};
    moveContainerTo(inner_->getPosition() + step);
}

void ScrollView::interceptTouch(TouchPhase phase, const Touch& touch) {
    dragPhase(phase, touch);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    if (!Widget::onTouchBegan(touch)) {
        return false;
    }
    // Reached just when Widget accepts the touch; a declined one leaves the drag state as it was.
    dragPhase(TouchPhase::Began, touch);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    Widget::onTouchMoved(touch);
    dragPhase(TouchPhase::Moved, touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    Widget::onTouchEnded(touch);
    dragPhase(TouchPhase::Ended, touch);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    Widget::onTouchCancelled(touch);
    dragPhase(TouchPhase::Cancelled, touch);
}

// [SECTION] ListView

std::shared_ptr<ListView> ListView::create() {
    return std::make_shared<ListView>();
}

ListView::ListView() = default;

void ListView::pushBackCustomItem(const Ptr& item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const Ptr& item, std::size_t index) {
    // An item that already has a parent is ignored, so the same node cannot enter the list twice.
    if (!item || item->getParent()) {
        return;
    }
    ScrollView::addChild(item, 0);
    // An index past the end appends.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    doLayout();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) {
        return;
    }
    // This copy keeps the item alive after the vector drops its own reference, until it has left
    // its parent.
    Ptr item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    doLayout();
}

void ListView::removeAllItems() {
    items_.clear();
    ScrollView::removeAllChildren(true);
    doLayout();
}

void ListView::removeAllChildren(bool cleanup) {
    items_.clear();
    ScrollView::removeAllChildren(cleanup);
    doLayout();
}

Node* ListView::getItem(std::size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

long ListView::getIndex(const Node* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::doLayout() {
    // An item removed by other means leaves the list.
    std::erase_if(items_,
                  [this](const Ptr& item) { return item->getParent() != getInnerContainer(); });
    // Directions other than Horizontal, Both and None included, stack the items vertically.
    const bool vertical = getDirection() != ScrollDirection::Horizontal;
    float total = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Rect box = items_[i]->getBoundingBox();
        // Margins go between items and not after the last: heights 40 and 60 with margin 10 total
        // 110.
        total += (vertical ? box.size.height : box.size.width) + (i > 0 ? margin_ : 0.0f);
    }
    const Size inner = getInnerContainerSize();
    setInnerContainerSize(vertical ? Size{inner.width, total} : Size{total, inner.height});
    // Read back because the container may have been widened to the view. In a view of height 200
    // the total of 110 becomes 200, and the two items land with their lower edges at 160 and 90.
    const Size size = getInnerContainerSize();
    float offset = 0.0f;
    for (const auto& item : items_) {
        const Rect box = item->getBoundingBox();
        // Distance from the box's lower-left corner to the node's position. Adding it back places
        // the box itself, whatever the item's anchor point.
        const Vec2 anchorOffset = item->getPosition() - box.origin;
        if (vertical) {
            // From the top down, left-aligned.
            item->setPosition(Vec2{0.0f, size.height - offset - box.size.height} + anchorOffset);
            offset += box.size.height + margin_;
        } else {
            // From the left, bottom-aligned.
            item->setPosition(Vec2{offset, 0.0f} + anchorOffset);
            offset += box.size.width + margin_;
        }
    }
}

} // namespace engine
