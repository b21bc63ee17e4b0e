#include "engine/LayoutLoader.h"

#include "engine/JsonFile.h"
#include "engine/Media.h"
#include "engine/Widgets.h"

#include <climits>
#include <vector>

namespace engine {

// [SECTION] Node types

namespace {

using Factory = std::shared_ptr<Node> (*)();

template <class T> std::shared_ptr<Node> make() {
    return T::create();
}
std::shared_ptr<Node> makeColorLayer() {
    return ColorLayer::create(Color4B{});
}

// Emitters, skeletons and nested layouts come from their own files.
enum class Kind { Plain, Particles, Skeleton, Nested };

struct NodeType {
    const char* name;
    Kind kind;
    Factory factory; ///< plain kinds only
};

constexpr NodeType kNodeTypes[] = {
    {"Node", Kind::Plain, &make<Node>},
    {"Layer", Kind::Plain, &make<Layer>},
    {"ColorLayer", Kind::Plain, &makeColorLayer},
    {"Sprite", Kind::Plain, &make<Sprite>},
    {"Button", Kind::Plain, &make<Button>},
    {"Text", Kind::Plain, &make<Text>},
    {"BitmapText", Kind::Plain, &make<BitmapText>},
    {"ImageView", Kind::Plain, &make<ImageView>},
    {"LoadingBar", Kind::Plain, &make<LoadingBar>},
    {"Layout", Kind::Plain, &make<Layout>},
    {"ScrollView", Kind::Plain, &make<ScrollView>},
    {"ListView", Kind::Plain, &make<ListView>},
    {"ParticleSystem", Kind::Particles, nullptr},
    {"SkeletonNode", Kind::Skeleton, nullptr},
    {"ProjectNode", Kind::Nested, nullptr},
    {"Layout file", Kind::Nested, nullptr},
};

const NodeType* findType(const std::string& name) {
    for (const auto& t : kNodeTypes) {
        if (name == t.name) {
            return &t;
        }
    }
    return nullptr;
}

struct NamedEnum {
    const char* name;
    int value;
};

constexpr NamedEnum kScrollDirections[] = {
    {"none", static_cast<int>(ScrollDirection::None)},
    {"vertical", static_cast<int>(ScrollDirection::Vertical)},
    {"horizontal", static_cast<int>(ScrollDirection::Horizontal)},
    {"both", static_cast<int>(ScrollDirection::Both)},
};
constexpr NamedEnum kBarDirections[] = {
    {"left", static_cast<int>(LoadingBarDirection::Left)},
    {"right", static_cast<int>(LoadingBarDirection::Right)},
};
constexpr NamedEnum kPositionTypes[] = {
    {"free", static_cast<int>(ParticlePositionType::Free)},
    {"relative", static_cast<int>(ParticlePositionType::Relative)},
    {"grouped", static_cast<int>(ParticlePositionType::Grouped)},
};

// [SECTION] Reading fields

class Builder {
public:
    Builder(json::Reader& reader, std::vector<std::string>& stack)
        : reader_(reader), stack_(stack) {}

    std::shared_ptr<Node> build(const cJSON* obj, const std::string& where);

private:
    template <std::size_t N>
    bool optEnum(const cJSON* obj, const char* key, const std::string& where,
                 const NamedEnum (&table)[N], int& out);
    bool optColor(const cJSON* obj, const char* key, const std::string& where, Color3B& out);
    bool optVec2(const cJSON* obj, const char* key, const std::string& where, double lo, Vec2& out,
                 bool& present);
    bool readCommon(const cJSON* obj, const std::string& where, Node& node);
    bool readWidget(const cJSON* obj, const std::string& where, Node& node);
    bool readSpecific(const cJSON* obj, const std::string& where, Node& node);
    bool readAfter(const cJSON* obj, const std::string& where, Node& node);
    bool readChildren(const cJSON* obj, const std::string& where, Node& node);
    std::shared_ptr<Node> nested(const cJSON* obj, const std::string& where);
    std::shared_ptr<Node> particles(const cJSON* obj, const std::string& where);
    std::shared_ptr<Node> skeleton(const cJSON* obj, const std::string& where);

    json::Reader& reader_;
    std::vector<std::string>& stack_;
};

template <std::size_t N>
bool Builder::optEnum(const cJSON* obj, const char* key, const std::string& where,
                      const NamedEnum (&table)[N], int& out) {
    std::string text;
    if (!cJSON_GetObjectItemCaseSensitive(obj, key)) {
        return true;
    }
    if (!reader_.optString(obj, key, where, text)) {
        return false;
    }
    for (const auto& e : table) {
        if (text == e.name) {
            out = e.value;
            return true;
        }
    }
    reader_.fail(where + "." + key, "unknown value \"" + text + "\"");
    return false;
}

bool Builder::optColor(const cJSON* obj, const char* key, const std::string& where, Color3B& out) {
    std::vector<double> v;
    if (!reader_.optNumbers(obj, key, where, 3, 0, 255, v)) {
        return false;
    }
    if (!v.empty()) {
        out = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
               static_cast<std::uint8_t>(v[2])};
    }
    return true;
}

bool Builder::optVec2(const cJSON* obj, const char* key, const std::string& where, double lo,
                      Vec2& out, bool& present) {
    std::vector<double> v;
    if (!reader_.optNumbers(obj, key, where, 2, lo, json::kMaxCoordinate, v)) {
        return false;
    }
    present = !v.empty();
    if (present) {
        out = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    }
    return true;
}

bool Builder::readCommon(const cJSON* obj, const std::string& where, Node& node) {
    std::string name = node.getName();
    std::string custom = node.getCustomProperty();
    int tag = node.getTag();
    int z = node.getLocalZOrder();
    bool visible = node.isVisible();
    bool flipX = node.isFlippedX();
    bool flipY = node.isFlippedY();
    float rotation = node.getRotation();
    int opacity = node.getOpacity();
    Color3B color = node.getColor();
    if (!reader_.optString(obj, "name", where, name) ||
        !reader_.optString(obj, "ComExtensionData", where, custom) ||
        !reader_.optInt(obj, "tag", where, INT_MIN, INT_MAX, tag) ||
        !reader_.optInt(obj, "zOrder", where, INT_MIN, INT_MAX, z) ||
        !reader_.optBool(obj, "visible", where, visible) ||
        !reader_.optBool(obj, "flipX", where, flipX) ||
        !reader_.optBool(obj, "flipY", where, flipY) ||
        !reader_.optFloat(obj, "rotation", where, rotation) ||
        !reader_.optInt(obj, "opacity", where, 0, 255, opacity) ||
        !optColor(obj, "color", where, color)) {
        return false;
    }
    Vec2 position = node.getPosition();
    Vec2 anchor = node.getAnchorPoint();
    Vec2 size{node.getContentSize().width, node.getContentSize().height};
    bool hasPosition = false, hasAnchor = false, hasSize = false;
    if (!optVec2(obj, "position", where, -json::kMaxCoordinate, position, hasPosition) ||
        !optVec2(obj, "anchor", where, -json::kMaxCoordinate, anchor, hasAnchor) ||
        !optVec2(obj, "size", where, 0, size, hasSize)) {
        return false;
    }
    // The scale is one number or an x, y pair.
    Vec2 scale{node.getScaleX(), node.getScaleY()};
    const cJSON* scaleItem = cJSON_GetObjectItemCaseSensitive(obj, "scale");
    bool hasScale = false;
    if (cJSON_IsNumber(scaleItem)) {
        if (!reader_.optFloat(obj, "scale", where, scale.x)) {
            return false;
        }
        scale.y = scale.x;
    } else if (!optVec2(obj, "scale", where, -json::kMaxCoordinate, scale, hasScale)) {
        return false;
    }
    node.setName(name);
    node.setCustomProperty(custom);
    node.setTag(tag);
    node.setLocalZOrder(z);
    node.setVisible(visible);
    node.setFlippedX(flipX);
    node.setFlippedY(flipY);
    node.setRotation(rotation);
    node.setOpacity(static_cast<std::uint8_t>(opacity));
    node.setColor(color);
    node.setPosition(position);
    node.setAnchorPoint(anchor);
    node.setScale(scale.x, scale.y);
    if (hasSize) {
        // A label's size is the box its text is fitted in; its content size follows the text.
        if (auto* text = dynamic_cast<Text*>(&node)) {
            text->setTextAreaSize({size.x, size.y});
        } else {
            node.setContentSize({size.x, size.y});
        }
    }
    return true;
}

bool Builder::readWidget(const cJSON* obj, const std::string& where, Node& node) {
    auto* widget = dynamic_cast<Widget*>(&node);
    if (!widget) {
        return true;
    }
    bool enabled = widget->isEnabled();
    bool touch = widget->isTouchEnabled();
    bool bright = widget->isBright();
    bool swallow = widget->isSwallowTouches();
    if (!reader_.optBool(obj, "enabled", where, enabled) ||
        !reader_.optBool(obj, "touchEnabled", where, touch) ||
        !reader_.optBool(obj, "bright", where, bright) ||
        !reader_.optBool(obj, "swallowTouches", where, swallow)) {
        return false;
    }
    widget->setEnabled(enabled);
    widget->setTouchEnabled(touch);
    widget->setBright(bright);
    widget->setSwallowTouches(swallow);
    return true;
}

// Fields of one node type that set its picture or content (before the common fields, which
// may override the size they give).
bool Builder::readSpecific(const cJSON* obj, const std::string& where, Node& node) {
    std::string text, font, image, frame;
    if (!reader_.optString(obj, "text", where, text) ||
        !reader_.optString(obj, "font", where, font) ||
        !reader_.optString(obj, "image", where, image) ||
        !reader_.optString(obj, "frame", where, frame)) {
        return false;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        if (!frame.empty()) {
            sprite->setSpriteFrame(frame);
        } else if (!image.empty()) {
            sprite->setTexture(image);
        }
        return true;
    }
    if (auto* label = dynamic_cast<Text*>(&node)) {
        float size = label->getFontSize();
        std::vector<double> rgba;
        if (!reader_.optFloat(obj, "fontSize", where, size) ||
            !reader_.optNumbers(obj, "textColor", where, 4, 0, 255, rgba)) {
            return false;
        }
        if (size <= 0) {
            reader_.fail(where + ".fontSize", "must be positive");
            return false;
        }
        label->setFontName(font);
        label->setFontSize(size);
        if (!rgba.empty()) {
            label->setTextColor(
                {static_cast<std::uint8_t>(rgba[0]), static_cast<std::uint8_t>(rgba[1]),
                 static_cast<std::uint8_t>(rgba[2]), static_cast<std::uint8_t>(rgba[3])});
        }
        label->setString(text);
        return true;
    }
    if (auto* label = dynamic_cast<BitmapText*>(&node)) {
        float lineHeight = label->getLineHeight();
        if (!reader_.optFloat(obj, "lineHeight", where, lineHeight)) {
            return false;
        }
        if (lineHeight <= 0) {
            reader_.fail(where + ".lineHeight", "must be positive");
            return false;
        }
        label->setFntFile(font);
        label->setLineHeight(lineHeight);
        label->setString(text);
        return true;
    }
    if (auto* button = dynamic_cast<Button*>(&node)) {
        std::string normal, pressed, disabled;
        if (!reader_.optString(obj, "normal", where, normal) ||
            !reader_.optString(obj, "pressed", where, pressed) ||
            !reader_.optString(obj, "disabled", where, disabled)) {
            return false;
        }
        button->loadTextures(normal, pressed, disabled);
        return true;
    }
    if (auto* view = dynamic_cast<ImageView*>(&node)) {
        if (!image.empty() || !frame.empty()) {
            view->loadTexture(frame.empty() ? image : frame);
        }
        return true;
    }
    if (auto* bar = dynamic_cast<LoadingBar*>(&node)) {
        double percent = bar->getPercent();
        int direction = static_cast<int>(bar->getDirection());
        if (!reader_.optNumber(obj, "percent", where, 0, 100, percent) ||
            !optEnum(obj, "direction", where, kBarDirections, direction)) {
            return false;
        }
        if (!image.empty()) {
            bar->loadTexture(image);
        }
        bar->setPercent(static_cast<float>(percent));
        bar->setDirection(static_cast<LoadingBarDirection>(direction));
        return true;
    }
    return true;
}

// Fields that need the common ones applied first.
bool Builder::readAfter(const cJSON* obj, const std::string& where, Node& node) {
    if (auto* layout = dynamic_cast<Layout*>(&node)) {
        Color3B bg = layout->getBackGroundColor();
        int bgOpacity = layout->getBackGroundColorOpacity();
        bool clipping = layout->isClippingEnabled();
        const bool hasBg = cJSON_GetObjectItemCaseSensitive(obj, "backgroundColor") != nullptr;
        if (!optColor(obj, "backgroundColor", where, bg) ||
            !reader_.optInt(obj, "backgroundOpacity", where, 0, 255, bgOpacity) ||
            !reader_.optBool(obj, "clipping", where, clipping)) {
            return false;
        }
        if (hasBg) {
            layout->setBackGroundColorType(BackGroundColorType::Solid);
            layout->setBackGroundColor(bg);
        }
        layout->setBackGroundColorOpacity(static_cast<std::uint8_t>(bgOpacity));
        layout->setClippingEnabled(clipping);
    }
    if (auto* view = dynamic_cast<ScrollView*>(&node)) {
        int direction = static_cast<int>(view->getDirection());
        bool bounce = view->isBounceEnabled();
        bool bar = view->isScrollBarEnabled();
        float barWidth = view->getScrollBarWidth();
        Vec2 inner;
        bool hasInner = false;
        if (!optEnum(obj, "direction", where, kScrollDirections, direction) ||
            !reader_.optBool(obj, "bounce", where, bounce) ||
            !reader_.optBool(obj, "scrollBar", where, bar) ||
            !reader_.optFloat(obj, "scrollBarWidth", where, barWidth) ||
            !optVec2(obj, "innerSize", where, 0, inner, hasInner)) {
            return false;
        }
        view->setDirection(static_cast<ScrollDirection>(direction));
        view->setBounceEnabled(bounce);
        view->setScrollBarEnabled(bar);
        view->setScrollBarWidth(barWidth);
        if (hasInner) {
            view->setInnerContainerSize({inner.x, inner.y});
        }
    }
    if (auto* list = dynamic_cast<ListView*>(&node)) {
        float margin = list->getItemsMargin();
        if (!reader_.optFloat(obj, "itemsMargin", where, margin)) {
            return false;
        }
        list->setItemsMargin(margin);
    }
    return true;
}

bool Builder::readChildren(const cJSON* obj, const std::string& where, Node& node) {
    const cJSON* children = cJSON_GetObjectItemCaseSensitive(obj, "children");
    if (!children) {
        return true;
    }
    if (!cJSON_IsArray(children)) {
        reader_.fail(where + ".children", "expected an array");
        return false;
    }
    auto* list = dynamic_cast<ListView*>(&node);
    int index = 0;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, children) {
        auto child = build(item, where + "/" + std::to_string(index++));
        if (!child) {
            return false;
        }
        if (list) {
            list->pushBackCustomItem(child);
        } else {
            node.addChild(child, child->getLocalZOrder());
        }
    }
    if (list) {
        list->doLayout();
    }
    return true;
}

// [SECTION] Building

std::shared_ptr<Node> Builder::nested(const cJSON* obj, const std::string& where) {
    std::string file;
    if (!reader_.optString(obj, "file", where, file) || file.empty()) {
        reader_.fail(where + ".file", "a nested layout needs a file");
        return nullptr;
    }
    for (const auto& open : stack_) {
        if (open == file) {
            reader_.fail(where, "nested layout \"" + file + "\" contains itself");
            return nullptr;
        }
    }
    if (static_cast<int>(stack_.size()) >= kMaxLayoutNesting) {
        reader_.fail(where, "layouts nested too deep");
        return nullptr;
    }
    stack_.push_back(file);
    json::Reader inner(file);
    std::shared_ptr<Node> root;
    if (json::Document doc = inner.parseFile()) {
        const cJSON* rootObj = cJSON_GetObjectItemCaseSensitive(doc.get(), "root");
        if (!cJSON_IsObject(doc.get()) || !cJSON_IsObject(rootObj)) {
            inner.fail("root", "expected the root node object");
        } else {
            root = Builder(inner, stack_).build(rootObj, "root");
        }
        if (inner.report()) {
            root.reset();
        }
    }
    stack_.pop_back();
    // The outer file is sound; a nested file that fails (recorded) leaves a plain node.
    return root ? root : Node::create();
}

std::shared_ptr<Node> Builder::particles(const cJSON* obj, const std::string& where) {
    std::string file;
    bool autoRemove = false;
    bool active = true;
    double duration = ParticleSystem::kDurationInfinity;
    if (!reader_.optString(obj, "file", where, file) ||
        !reader_.optBool(obj, "autoRemove", where, autoRemove) ||
        !reader_.optBool(obj, "active", where, active) ||
        !reader_.optNumber(obj, "duration", where, -1, 86400, duration)) {
        return nullptr;
    }
    auto ps = file.empty() ? ParticleSystem::createWithDuration(static_cast<float>(duration))
                           : ParticleSystem::create(file);
    int positionType = static_cast<int>(ps->getPositionType());
    if (!optEnum(obj, "positionType", where, kPositionTypes, positionType)) {
        return nullptr;
    }
    // The layout's own values win over the file's.
    if (cJSON_GetObjectItemCaseSensitive(obj, "duration")) {
        ps->setDuration(static_cast<float>(duration));
    }
    ps->setPositionType(static_cast<ParticlePositionType>(positionType));
    ps->setAutoRemoveOnFinish(autoRemove);
    if (!active) {
        ps->stopSystem();
    }
    return ps;
}

std::shared_ptr<Node> Builder::skeleton(const cJSON* obj, const std::string& where) {
    std::string file, atlas, animation;
    double scale = 1.0;
    float timeScale = 1.0f;
    bool loop = true;
    if (!reader_.optString(obj, "file", where, file) ||
        !reader_.optString(obj, "atlas", where, atlas) ||
        !reader_.optNumber(obj, "skeletonScale", where, 0, 1000, scale) ||
        !reader_.optString(obj, "animation", where, animation) ||
        !reader_.optBool(obj, "loop", where, loop) ||
        !reader_.optFloat(obj, "timeScale", where, timeScale)) {
        return nullptr;
    }
    if (file.empty()) {
        reader_.fail(where + ".file", "a skeleton needs a file");
        return nullptr;
    }
    auto node = SkeletonNode::create(file, atlas, static_cast<float>(scale));
    node->setTimeScale(timeScale);
    if (!animation.empty()) {
        node->setAnimation(0, animation, loop);
    }
    return node;
}

std::shared_ptr<Node> Builder::build(const cJSON* obj, const std::string& where) {
    if (!cJSON_IsObject(obj)) {
        reader_.fail(where, "expected a node object");
        return nullptr;
    }
    std::string typeName = "Node";
    if (!reader_.optString(obj, "type", where, typeName)) {
        return nullptr;
    }
    const NodeType* type = findType(typeName);
    if (!type) {
        reader_.fail(where + ".type", "unknown node type \"" + typeName + "\"");
        return nullptr;
    }
    std::shared_ptr<Node> node;
    switch (type->kind) {
    case Kind::Plain:
        node = type->factory();
        break;
    case Kind::Particles:
        node = particles(obj, where);
        break;
    case Kind::Skeleton:
        node = skeleton(obj, where);
        break;
    case Kind::Nested:
        node = nested(obj, where);
        break;
    }
    if (!node || !readSpecific(obj, where, *node)) {
        return nullptr;
    }
    if (!readWidget(obj, where, *node) || !readCommon(obj, where, *node) ||
        !readAfter(obj, where, *node) || !readChildren(obj, where, *node)) {
        return nullptr;
    }
    return node;
}

} // namespace

std::shared_ptr<Node> loadLayout(const std::string& path) {
    json::Reader reader(path);
    json::Document doc = reader.parseFile();
    if (!doc) {
        return nullptr;
    }
    const cJSON* rootObj = cJSON_GetObjectItemCaseSensitive(doc.get(), "root");
    std::shared_ptr<Node> root;
    if (!cJSON_IsObject(doc.get()) || !cJSON_IsObject(rootObj)) {
        reader.fail("root", "expected the root node object");
    } else {
        std::vector<std::string> stack{path};
        root = Builder(reader, stack).build(rootObj, "root");
    }
    if (reader.report()) {
        return nullptr;
    }
    return root;
}

} // namespace engine
