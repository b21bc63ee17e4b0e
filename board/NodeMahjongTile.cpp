/*
 * Builds the board's tiles and draws their states: face, dimming, selection, hint and ticket
 * badges. A tile has two layers: the tile node carries position, scale and the selection bounce,
 * while contentNode inside it carries the picture, the badges and the hint's rocking, so the two
 * kinds of motion do not disturb each other. Tiles come from create, which fills in the fields
 * before init runs. Later changes mostly set a field and call refreshView, which brings the
 * picture into line, and all tints go through tintPicture.
 */
#include "board/NodeMahjongTile.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/PlatformServices.h"

#include <memory>

namespace {

// The position in this list is the face number, so reordering it changes the picture of existing
// faces. A list shorter than kFaceCount would still compile and leave null names at the end.
constexpr std::array<const char*, kFaceCount> kFaceNames{
    "twen_hey",         "twen_unboxing",  "twen_progress",  "twen_lost",      "twen_white",
    "twen_enumerators", "twen_september", "twen_noodle",    "twen_heavily",   "twen_regard",
    "twen_definition",  "twen_dumpling",  "twen_train",     "twen_russian",   "twen_scroll",
    "twen_ninety",      "twen_barn",      "twen_bounds",    "drop_programme", "drop_exit",
    "drop_introduce",   "drop_stocking",  "drop_season",    "drop_loop",      "drop_snapshot",
    "drop_yourselves",  "drop_parameter", "drop_drought",   "drop_today",     "drop_component",
    "drop_quite",       "drop_teach",     "drop_property",  "drop_avenue",    "twen_pepper",
    "twen_turn",        "twen_laser",     "twen_enclosing", "drop_offer",     "drop_prefix",
    "drop_motorbike",   "drop_syntax",
};

constexpr engine::Vec2 kPictureAnchor{0.45833334f, 0.56640625f};
constexpr engine::Color3B kDimColor{150, 150, 150};
constexpr engine::Color3B kSelectedColor{130, 255, 255};
constexpr float kDimSeconds = 0.2f;
constexpr float kSelectSeconds = 0.33f;
// The tint of the picture runs under one tag so a newer tint replaces an older one.
constexpr int kTintTag = 0x7417;

// Half the hit area's width and the part of its height below the position, in unscaled points.
constexpr float kTouchHalfWidth = 88.0f;
// 111 of the 228 points lie below the tile's position and 117 above it.
constexpr float kTouchBelow = 111.0f;
constexpr float kTouchWidth = 176.0f;
constexpr float kTouchHeight = 228.0f;

constexpr int kHintLayoutEntry = 2465;
constexpr int kHintNameEntry = 2467;
constexpr int kHintLoopEnd = 320;
constexpr const char* kHintFrame = "smtp/allocator/sealed/twen_airconditioner.png";
constexpr engine::Color3B kHintColor{121, 33, 220};

// Ties a ticket event to its badge. The event, not the row, indexes the tickets and badges of a
// face tile, so the rows can be in drawing order.
struct BadgeSpec {
    TicketEvent event;
    int layoutEntry;
    const char* nodeName;
};
// In the order the badges are drawn.
constexpr std::array<BadgeSpec, kTicketEventCount> kBadges{{
    {kTicketMagicPair, 2468, "NodeCardMaigcPairTicket"},
    {kTicketMerge, 2470, "NodeCardMergeTicket"},
    {kTicketWishWheel, 2471, "NodeWishWheelCardTicket"},
    {kTicketExpress, 2472, "NodeTreasureExpressCardTicket"},
}};
constexpr engine::Vec2 kBadgePosition{39.0f, -70.0f};
constexpr float kBadgeScale = 1.7f;

std::shared_ptr<engine::FiniteTimeAction> sineOutScale(float seconds, float scale) {
    return engine::EaseSineOut::create(engine::ScaleTo::create(seconds, scale));
}

} // namespace

std::shared_ptr<NodeMahjongTile> NodeMahjongTile::create(const MahjongData& data, int kind,
                                                         int face) {
    switch (kind) {
    case kMahjongFace:
        return NodeMahjongTileFactory::make<NodeFaceTile>(data, kind, face);
    case kMahjongHint:
        // Pickup tiles get face 0 whatever the caller passed.
        return NodeMahjongTileFactory::make<NodeHintTile>(data, kind, 0);
    case kMahjongRocket:
        return NodeMahjongTileFactory::make<NodeRocketTile>(data, kind, 0);
    case kMahjongBucket:
        return NodeMahjongTileFactory::make<NodeBucketTile>(data, kind, 0);
    default:
        return nullptr;
    }
}

template <class T>
std::shared_ptr<NodeMahjongTile> NodeMahjongTileFactory::make(const MahjongData& data, int kind,
                                                              int face) {
    auto tile = std::make_shared<T>();
    // The fields and init are protected, and only the base class names the factory as a friend, so
    // they are reached through a base reference. init is virtual and still runs the version of T.
    NodeMahjongTile& base = *tile;
    base.data = data;
    base.kind = kind;
    base.face = face;
    base.dimmed = false;
    // Runs after the fields are set, because a face tile draws its face during init.
    if (!base.init()) {
        return nullptr;
    }
    return tile;
}

std::shared_ptr<NodeMahjongTile> NodeMahjongTile::createFaceTile(const MahjongData& data,
                                                                 int face) {
    return create(data, kMahjongFace, face);
}

std::string NodeMahjongTile::faceFrameName(int face) {
    if (face < 0 || face >= kFaceCount) {
        return {};
    }
    return std::string("smtp/allocator/sealed/") + kFaceNames[static_cast<std::size_t>(face)] +
           ".png";
}

bool NodeMahjongTile::matches(const NodeMahjongTile& other) const {
    // The kind test matters because pickup tiles carry face 0 and would otherwise be compared as
    // if they showed that face.
    return isFaceTile() && other.isFaceTile() && facesMatch(face, other.face);
}

void NodeMahjongTile::setFace(int newFace) {
    face = newFace;
    refreshView();
}

// At position (100, 200) and scale 0.5 the area starts at (56, 144.5) and measures 88 by 114.
engine::Rect NodeMahjongTile::getTouchRect() const {
    const float s = getScale();
    const engine::Vec2 p = getPosition();
    return {p.x - kTouchHalfWidth * s, p.y - kTouchBelow * s, kTouchWidth * s, kTouchHeight * s};
}

void NodeMahjongTile::setDimmed(bool on) {
    dimmed = on;
    refreshView();
}

bool NodeMahjongTile::init() {
    contentNode = engine::Node::create();
    addChild(contentNode);
    // The picture has no frame yet; the init of the derived tile sets it.
    picture = engine::Sprite::create();
    contentNode->addChild(picture);
    picture->setAnchorPoint(kPictureAnchor);
    picture->setPosition(0.0f, 0.0f);
    return true;
}

void NodeMahjongTile::tintPicture(float seconds, engine::Color3B color) {
    tintTarget = color;
    // Without this an older tint would go on writing its colour alongside the new one.
    picture->stopActionByTag(kTintTag);
    auto tint = engine::TintTo::create(seconds, color);
    tint->setTag(kTintTag);
    picture->runAction(tint);
}

void NodeMahjongTile::refreshView() {
    const engine::Color3B wanted = dimmed ? kDimColor : engine::Color3B::white();
    // Compares with the colour last asked for, not the one on screen, so a redraw in the middle of
    // a tint does not restart it.
    if (tintTarget == wanted) {
        return;
    }
    tintPicture(kDimSeconds, wanted);
}

void NodeMahjongTile::setSelected(bool, bool bounce, float baseScale) {
    if (!bounce) {
        return;
    }
    // Clears a bounce still running on the tile node, so that repeated taps do not stack. The
    // hint's rocking runs on contentNode and goes on.
    stopAllActions();
    setRotation(0.0f);
    // The scales are multiples of baseScale and end on it: for 0.8 they run 0.824, 0.68, 0.84,
    // 0.76, 0.8, in 0.35 s altogether.
    runAction(engine::Sequence::create(sineOutScale(1.0f / 30.0f, 1.03f * baseScale),
                                       sineOutScale(1.0f / 15.0f, 0.85f * baseScale),
                                       sineOutScale(1.0f / 12.0f, 1.05f * baseScale),
                                       sineOutScale(1.0f / 12.0f, 0.95f * baseScale),
                                       sineOutScale(1.0f / 12.0f, baseScale)));
}

void NodeMahjongTile::showHint(bool on, int zOrder) {
    // hintOverlay also serves as the mark that a hint is up, so a repeated call adds no second
    // glow or overlay; it only sets the order and restarts the rocking.
    if (on && !hintOverlay) {
        if (auto glow = engine::loadLayout(getEncString(kHintLayoutEntry))) {
            addChild(glow, 0, getEncString(kHintNameEntry));
            if (auto timeline = engine::loadTimeline(getEncString(kHintLayoutEntry))) {
                glow->runAction(timeline);
                timeline->gotoFrameAndPlay(0, kHintLoopEnd, true);
            }
        }
        auto overlay = engine::Sprite::createWithSpriteFrameName(kHintFrame);
        overlay->setAnchorPoint(kPictureAnchor);
        overlay->setColor(kHintColor);
        overlay->setPosition(-2.0f, 5.0f);
        // The overlay hangs on contentNode and rocks with the picture, while the glow is a child
        // of the tile and keeps still.
        contentNode->addChild(overlay);
        overlay->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(0.33f), engine::FadeIn::create(0.33f),
                                     engine::DelayTime::create(0.5f))));
        hintOverlay = overlay.get();
    }
    setLocalZOrder(zOrder);
    if (on) {
        contentNode->stopAllActions();
        // Each swing goes from 5 degrees to 20, to -10 and back to 5, twice per round. The turns
        // add up to zero, so the endless repeat does not drift.
        contentNode->setRotation(5.0f);
        contentNode->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(0.2f, 15.0f), engine::RotateBy::create(0.4f, -30.0f),
            engine::RotateBy::create(0.2f, 15.0f), engine::RotateBy::create(0.2f, 15.0f),
            engine::RotateBy::create(0.4f, -30.0f), engine::RotateBy::create(0.2f, 15.0f),
            engine::DelayTime::create(0.2f))));
        return;
    }
    // The node tree owns the overlay and this pointer does not, so it is cleared as soon as the
    // overlay is removed.
    if (hintOverlay) {
        hintOverlay->removeFromParent();
        hintOverlay = nullptr;
    }
    contentNode->stopAllActions();
    contentNode->setRotation(0.0f);
    removeChildByName(getEncString(kHintNameEntry));
}

// --- face tile ----------------------------------------------------------------------------------

bool NodeFaceTile::init() {
    if (!NodeMahjongTile::init()) {
        return false;
    }
    // Gives the picture its first frame. No tint starts here, since a new tile is not dimmed and
    // its tint target is already white.
    refreshView();
    return true;
}

// A tile carries tickets of one event at most by this test: a count for any event blocks it.
bool NodeFaceTile::canTakeTicket() const {
    for (int count : tickets) {
        if (count != 0) {
            return false;
        }
    }
    return true;
}

void NodeFaceTile::refreshView() {
    NodeMahjongTile::refreshView();
    picture->setSpriteFrame(faceFrameName(face));
    for (const BadgeSpec& spec : kBadges) {
        const int count = tickets[spec.event];
        engine::Node*& badge = badges[spec.event];
        // A badge shows only that tickets are there: going from 1 to 3 changes nothing on screen.
        // It is created when the count rises above 0 and removed at 0.
        if (count > 0 && !badge) {
            auto node = engine::loadLayout(getEncString(spec.layoutEntry));
            if (!node) {
                // The badge stays null when its layout does not load, so the next redraw tries
                // again.
                continue;
            }
            node->setPosition(kBadgePosition);
            node->setScale(kBadgeScale);
            contentNode->addChild(node, 0, spec.nodeName);
            badge = node.get();
        } else if (count == 0 && badge) {
            badge->removeFromParent();
            badge = nullptr;
        }
    }
}

void NodeFaceTile::setSelected(bool selected, bool bounce, float baseScale) {
    NodeMahjongTile::setSelected(selected, bounce, baseScale);
    // The tint follows the selection even when bounce is false.
    tintPicture(kSelectSeconds, selected ? kSelectedColor : engine::Color3B::white());
}

// --- pickup tiles -------------------------------------------------------------------------------

bool NodePickupTile::init() {
    if (!NodeMahjongTile::init()) {
        return false;
    }
    // frameName is pure virtual here, which works because init runs after the whole object has
    // been constructed.
    picture->setSpriteFrame(frameName());
    return true;
}

void NodePickupTile::setSelected(bool selected, bool bounce, float baseScale) {
    // Has to come first: with a bounce it stops all actions of the tile, which would cancel the
    // removal started below.
    NodeMahjongTile::setSelected(selected, bounce, baseScale);
    if (!selected) {
        return;
    }
    tintPicture(kSelectSeconds, kSelectedColor);
    // Selecting a pickup tile uses it up. The wait covers nearly all of the 0.35 s bounce, then
    // the tile shrinks to nothing and leaves its parent after about 0.53 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.33f),
                                       engine::ScaleTo::create(0.2f, 0.0f),
                                       engine::RemoveSelf::create()));
}
