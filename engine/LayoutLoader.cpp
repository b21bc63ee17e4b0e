/*
 * Turns the JSON of a layout file into a read-only template and makes node trees from it.
 * Compiling walks the node objects depth first, keeps class-specific faults apart by field group,
 * and fails on the first one that the node's class would read. Building walks the template the
 * same way: it creates a node, applies picture, widget, common and late fields in that order, then
 * adds the children. Nested layouts are fetched from the cache during building, and a shared stack
 * of open file names stops cycles.
 */
#include "engine/LayoutLoader.h"

#include "engine/Diagnostics.h"
#include "engine/JsonFile.h"
#include "engine/LayoutCache.h"
#include "engine/Media.h"
#include "engine/Widgets.h"

#include <array>
#include <climits>
#include <optional>
#include <vector>

// A layout file is compiled once (engine/LayoutCache.h) into a template: every field checked and
// decoded. Loading builds a fresh node tree from the template, applying the fields in the order
// a node needs them.
//
// [SECTION] Node types
// [SECTION] Templates
// [SECTION] Compiling
// [SECTION] Building
// [SECTION] Loading

namespace engine {

// [SECTION] Node types

namespace {

using Factory = std::shared_ptr<Node> (*)();

// Gives each plain class the one Factory signature; the pointer from T::create converts to a
// pointer to Node.
template <class T> std::shared_ptr<Node> make() {
    return T::create();
}
// ColorLayer::create takes a color, so the layer starts from Color4B{} and gets its color and
// opacity in applyCommon when the file gives them.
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

// The strings are matched against a node's "type" member, case included. buildNode calls the
// factory of a plain row without a test, so a plain row must have one; the other kinds keep
// nullptr and have build functions of their own. Rows may stand in any order as long as the names
// differ, since traitsOfType works out its index from this same table.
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

// The pointer leads into a static table, so templates can keep it for good. Null means an unknown
// name, which Compiler::node turns into a fault.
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
    // Held as int so that one FieldReader::named serves the tables of different enums; building
    // casts it back to the enum the table was made from.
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

// What a node's class reads beyond the common fields, in the order its fields are applied.
enum class Picture { None, Sprite, Text, BitmapText, Button, ImageView, LoadingBar };

// Picks the field groups that matter for a class. Faults in groups that are not picked are
// ignored, and their values are not applied.
struct Traits {
    Picture picture = Picture::None;
    bool widget = false;
    bool layout = false;
    bool scroll = false;
    bool list = false;
};

// Asks the live object by dynamic_cast, so the answer follows the class hierarchy. One picture at
// most is taken, the first that matches, but the four flags are tested separately: an object that
// is both a Widget and a Layout sets both flags and reads both groups.
Traits traitsOf(Node& node) {
    Traits t;
    if (dynamic_cast<Sprite*>(&node)) {
        t.picture = Picture::Sprite;
    } else if (dynamic_cast<Text*>(&node)) {
        t.picture = Picture::Text;
    } else if (dynamic_cast<BitmapText*>(&node)) {
        t.picture = Picture::BitmapText;
    } else if (dynamic_cast<Button*>(&node)) {
        t.picture = Picture::Button;
    } else if (dynamic_cast<ImageView*>(&node)) {
        t.picture = Picture::ImageView;
    } else if (dynamic_cast<LoadingBar*>(&node)) {
        t.picture = Picture::LoadingBar;
    }
    t.widget = dynamic_cast<Widget*>(&node) != nullptr;
    t.layout = dynamic_cast<Layout*>(&node) != nullptr;
    t.scroll = dynamic_cast<ScrollView*>(&node) != nullptr;
    t.list = dynamic_cast<ListView*>(&node) != nullptr;
    return t;
}

// The traits of a plain type, from one instance of each made the first time any is asked for.
Traits traitsOfType(const NodeType& type) {
    // Static locals are initialized once, even when threads arrive together. Rows without a
    // factory keep the default traits, so no group applies to particles and skeletons; a nested
    // node gets its traits in buildNode.
    static const auto known = [] {
        std::array<Traits, std::size(kNodeTypes)> traits{};
        for (std::size_t i = 0; i < traits.size(); ++i) {
            if (kNodeTypes[i].factory) {
                traits[i] = traitsOf(*kNodeTypes[i].factory());
            }
        }
        return traits;
    }();
    // The subtraction gives the row number, 3 for "Sprite". It holds only for a reference into
    // kNodeTypes itself, which is what findType hands out; a copy of a row would not do.
    return known[static_cast<std::size_t>(&type - kNodeTypes)];
}

// [SECTION] Templates

// One group of class fields with the first fault found reading it. A nested layout's node learns
// its class from the nested file only when it is built, so its groups are checked then.
template <class Fields> struct Group {
    // May be half filled after a fault, because the group readers stop at the first bad member.
    // Look at fault before using the values.
    Fields fields;
    std::string fault;
};

// In the group structs, an empty optional means that the file did not give the member, and
// building then leaves the node's own value in place.
struct TextFields {
    std::optional<float> fontSize;
    std::optional<Color4B> textColor;
};
struct BitmapFields {
    std::optional<float> lineHeight;
};
struct ButtonFields {
    std::string normal, pressed, disabled;
};
struct BarFields {
    std::optional<double> percent;
    std::optional<int> direction;
};
struct WidgetFields {
    std::optional<bool> enabled, touchEnabled, bright, swallowTouches;
};
struct LayoutFields {
    std::optional<Color3B> background;
    std::optional<int> backgroundOpacity;
    std::optional<bool> clipping;
};
struct ScrollFields {
    std::optional<int> direction;
    std::optional<bool> bounce, scrollBar;
    std::optional<float> scrollBarWidth;
    std::optional<Vec2> innerSize;
};
struct ListFields {
    std::optional<float> itemsMargin;
};

struct CommonFields {
    std::optional<std::string> name, custom;
    std::optional<int> tag, z, opacity;
    std::optional<bool> visible, flipX, flipY;
    std::optional<float> rotation;
    std::optional<Color3B> color;
    std::optional<Vec2> position, anchor, size, scale;
};

// Fields of the kinds that come from their own files.
struct FileFields {
    std::string file, atlas, animation;
    // Defaults like this one stand in for absent members. duration and positionType are optionals
    // instead, so that an absent one can leave the value from the particle file alone.
    bool autoRemove = false;
    bool active = true;
    std::optional<double> duration;
    std::optional<int> positionType;
    double skeletonScale = 1.0;
    float timeScale = 1.0f;
    bool loop = true;
};

// One compiled node and, through children, everything below it. The cache shares it through
// pointers to const, so several builds can read it and none may change it. own is filled only for
// the kinds with files of their own, while the groups and common fields are read for each kind.
struct NodeTemplate {
    const NodeType* type = nullptr;
    Traits traits;     ///< plain kinds; a nested node takes its nested root's
    std::string where; ///< the node's place in its file, for faults found while building
    FileFields own;
    std::string text, font, image, frame;
    Group<TextFields> textGroup;
    Group<BitmapFields> bitmapGroup;
    Group<ButtonFields> buttonGroup;
    Group<BarFields> barGroup;
    Group<WidgetFields> widgetGroup;
    Group<LayoutFields> layoutGroup;
    Group<ScrollFields> scrollGroup;
    Group<ListFields> listGroup;
    CommonFields common;
    std::vector<NodeTemplate> children;
};

} // namespace

// Stands outside the unnamed namespace because LayoutCache.h declares this type in engine and
// LayoutFile points to it.
struct LayoutTemplate {
    NodeTemplate root;
};

namespace {

// [SECTION] Compiling

// Reads optional members into optionals: absent leaves them empty.
class FieldReader {
public:
    explicit FieldReader(json::Reader& reader) : reader_(reader) {}

    json::Reader& reader() { return reader_; }

    // Only a missing key gives false; a member whose value is JSON null counts as present.
    static bool has(const cJSON* obj, const char* key) {
        return cJSON_GetObjectItemCaseSensitive(obj, key) != nullptr;
    }
    // The reader fills v while the arguments are evaluated, and read takes v by reference, so its
    // body already sees the value. The other scalar methods work the same way.
    bool string(const cJSON* obj, const char* key, const std::string& where,
                std::optional<std::string>& out) {
        std::string v;
        return read(obj, key, out, v, reader_.optString(obj, key, where, v));
    }
    bool integer(const cJSON* obj, const char* key, const std::string& where, int lo, int hi,
                 std::optional<int>& out) {
        int v = 0;
        return read(obj, key, out, v, reader_.optInt(obj, key, where, lo, hi, v));
    }
    bool number(const cJSON* obj, const char* key, const std::string& where, double lo, double hi,
                std::optional<double>& out) {
        double v = 0;
        return read(obj, key, out, v, reader_.optNumber(obj, key, where, lo, hi, v));
    }
    bool real(const cJSON* obj, const char* key, const std::string& where,
              std::optional<float>& out) {
        float v = 0;
        return read(obj, key, out, v, reader_.optFloat(obj, key, where, v));
    }
    bool flag(const cJSON* obj, const char* key, const std::string& where,
              std::optional<bool>& out) {
        bool v = false;
        return read(obj, key, out, v, reader_.optBool(obj, key, where, v));
    }
    // An empty v after a successful read leaves out unset. The cast to a byte cuts fractions:
    // [255, 127.9, 0] is in range and becomes 255, 127, 0.
    bool color(const cJSON* obj, const char* key, const std::string& where,
               std::optional<Color3B>& out) {
        std::vector<double> v;
        if (!reader_.optNumbers(obj, key, where, 3, 0, 255, v)) {
            return false;
        }
        if (!v.empty()) {
            out = Color3B{static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                          static_cast<std::uint8_t>(v[2])};
        }
        return true;
    }
    // lo bounds both numbers from below: callers pass 0 for sizes and -kMaxCoordinate for
    // positions, anchors and scales. The upper bound is the same for all of them.
    bool vec2(const cJSON* obj, const char* key, const std::string& where, double lo,
              std::optional<Vec2>& out) {
        std::vector<double> v;
        if (!reader_.optNumbers(obj, key, where, 2, lo, json::kMaxCoordinate, v)) {
            return false;
        }
        if (!v.empty()) {
            out = Vec2{static_cast<float>(v[0]), static_cast<float>(v[1])};
        }
        return true;
    }
    template <std::size_t N>
    bool named(const cJSON* obj, const char* key, const std::string& where,
               const NamedEnum (&table)[N], std::optional<int>& out) {
        std::string text;
        // Tested first because an absent key would leave text empty, and the empty text would then
        // fail as an unknown value.
        if (!has(obj, key)) {
            return true;
        }
        if (!reader_.optString(obj, key, where, text)) {
            return false;
        }
        // The match is exact, case included: with kBarDirections, "right" stores the Right value,
        // while "Right" runs through the loop and becomes a fault.
        for (const auto& e : table) {
            if (text == e.name) {
                out = e.value;
                return true;
            }
        }
        reader_.fail(where + "." + key, "unknown value \"" + text + "\"");
        return false;
    }

private:
    template <class T>
    static bool read(const cJSON* obj, const char* key, std::optional<T>& out, T& value, bool ok) {
        // An absent member returns success but leaves out empty, which is how later steps tell
        // "not given" from a given 0 or false.
        if (ok && has(obj, key)) {
            out = std::move(value);
        }
        return ok;
    }

    json::Reader& reader_;
};

bool readTextFields(FieldReader& f, const cJSON* obj, const std::string& where, TextFields& out) {
    std::vector<double> rgba;
    if (!f.real(obj, "fontSize", where, out.fontSize) ||
        !f.reader().optNumbers(obj, "textColor", where, 4, 0, 255, rgba)) {
        return false;
    }
    // The test looks only at a size that was given: 0 or -2 is a fault, an absent size is not.
    if (out.fontSize && *out.fontSize <= 0) {
        f.reader().fail(where + ".fontSize", "must be positive");
        return false;
    }
    if (!rgba.empty()) {
        out.textColor =
            Color4B{static_cast<std::uint8_t>(rgba[0]), static_cast<std::uint8_t>(rgba[1]),
                    static_cast<std::uint8_t>(rgba[2]), static_cast<std::uint8_t>(rgba[3])};
    }
    return true;
}

bool readBitmapFields(FieldReader& f, const cJSON* obj, const std::string& where,
                      BitmapFields& out) {
    if (!f.real(obj, "lineHeight", where, out.lineHeight)) {
        return false;
    }
    if (out.lineHeight && *out.lineHeight <= 0) {
        f.reader().fail(where + ".lineHeight", "must be positive");
        return false;
    }
    return true;
}

bool readButtonFields(FieldReader& f, const cJSON* obj, const std::string& where,
                      ButtonFields& out) {
    return f.reader().optString(obj, "normal", where, out.normal) &&
           f.reader().optString(obj, "pressed", where, out.pressed) &&
           f.reader().optString(obj, "disabled", where, out.disabled);
}

bool readBarFields(FieldReader& f, const cJSON* obj, const std::string& where, BarFields& out) {
    return f.number(obj, "percent", where, 0, 100, out.percent) &&
           f.named(obj, "direction", where, kBarDirections, out.direction);
}

bool readWidgetFields(FieldReader& f, const cJSON* obj, const std::string& where,
                      WidgetFields& out) {
    return f.flag(obj, "enabled", where, out.enabled) &&
           f.flag(obj, "touchEnabled", where, out.touchEnabled) &&
           f.flag(obj, "bright", where, out.bright) &&
           f.flag(obj, "swallowTouches", where, out.swallowTouches);
}

bool readLayoutFields(FieldReader& f, const cJSON* obj, const std::string& where,
                      LayoutFields& out) {
    return f.color(obj, "backgroundColor", where, out.background) &&
           f.integer(obj, "backgroundOpacity", where, 0, 255, out.backgroundOpacity) &&
           f.flag(obj, "clipping", where, out.clipping);
}

bool readScrollFields(FieldReader& f, const cJSON* obj, const std::string& where,
                      ScrollFields& out) {
    return f.named(obj, "direction", where, kScrollDirections, out.direction) &&
           f.flag(obj, "bounce", where, out.bounce) &&
           f.flag(obj, "scrollBar", where, out.scrollBar) &&
           f.real(obj, "scrollBarWidth", where, out.scrollBarWidth) &&
           f.vec2(obj, "innerSize", where, 0, out.innerSize);
}

bool readListFields(FieldReader& f, const cJSON* obj, const std::string& where, ListFields& out) {
    return f.real(obj, "itemsMargin", where, out.itemsMargin);
}

// Reading stops at the first bad member in this order, so the order decides which fault is kept
// when several are bad. Opacity is held to 0..255, which lets applyCommon cast it to a byte
// without loss. Size may not be negative, while position and anchor may.
bool readCommonFields(FieldReader& f, const cJSON* obj, const std::string& where,
                      CommonFields& out) {
    if (!f.string(obj, "name", where, out.name) ||
        !f.string(obj, "ComExtensionData", where, out.custom) ||
        !f.integer(obj, "tag", where, INT_MIN, INT_MAX, out.tag) ||
        !f.integer(obj, "zOrder", where, INT_MIN, INT_MAX, out.z) ||
        !f.flag(obj, "visible", where, out.visible) || !f.flag(obj, "flipX", where, out.flipX) ||
        !f.flag(obj, "flipY", where, out.flipY) || !f.real(obj, "rotation", where, out.rotation) ||
        !f.integer(obj, "opacity", where, 0, 255, out.opacity) ||
        !f.color(obj, "color", where, out.color) ||
        !f.vec2(obj, "position", where, -json::kMaxCoordinate, out.position) ||
        !f.vec2(obj, "anchor", where, -json::kMaxCoordinate, out.anchor) ||
        !f.vec2(obj, "size", where, 0, out.size)) {
        return false;
    }
    // The scale is one number or an x, y pair.
    if (cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(obj, "scale"))) {
        std::optional<float> uniform;
        if (!f.real(obj, "scale", where, uniform)) {
            return false;
        }
        // The key exists and the read succeeded, so uniform holds a value here. A scale of 0.5
        // becomes (0.5, 0.5), while [2, 1] takes the path below.
        out.scale = Vec2{*uniform, *uniform};
        return true;
    }
    return f.vec2(obj, "scale", where, -json::kMaxCoordinate, out.scale);
}

// Reads one group with a reader of its own, keeping its fault rather than failing the file.
template <class Fields, class Read>
void readGroup(const std::string& path, const cJSON* obj, const std::string& where,
               Group<Fields>& group, Read read) {
    json::Reader own(path);
    FieldReader f(own);
    // The returned bool is not needed: a failed read leaves its fault in own, and an empty fault
    // marks the group as good.
    read(f, obj, where, group.fields);
    group.fault = own.fault();
}

// Fills the templates of one file. fields_ wraps the same reader as reader_, so both report to one
// place. False from a method means that a fault was recorded and the whole compile stops.
class Compiler {
public:
    explicit Compiler(json::Reader& reader) : reader_(reader), fields_(reader) {}

    bool node(const cJSON* obj, const std::string& where, NodeTemplate& out);

private:
    bool particles(const cJSON* obj, const std::string& where, FileFields& out);
    bool skeleton(const cJSON* obj, const std::string& where, FileFields& out);
    bool nested(const cJSON* obj, const std::string& where, FileFields& out);
    void groups(const cJSON* obj, const std::string& where, NodeTemplate& out);
    // Passes a group's fault on to the file's reader. The place is empty because the group's own
    // reader was already given it.
    bool fail(const std::string& fault) {
        reader_.fail("", fault);
        return false;
    }
    bool children(const cJSON* obj, const std::string& where, NodeTemplate& out);

    json::Reader& reader_;
    FieldReader fields_;
};

// The file may be absent: buildParticles then makes an emitter from the duration alone.
bool Compiler::particles(const cJSON* obj, const std::string& where, FileFields& out) {
    return reader_.optString(obj, "file", where, out.file) &&
           reader_.optBool(obj, "autoRemove", where, out.autoRemove) &&
           reader_.optBool(obj, "active", where, out.active) &&
           fields_.number(obj, "duration", where, -1, 86400, out.duration) &&
           fields_.named(obj, "positionType", where, kPositionTypes, out.positionType);
}

// A skeleton cannot do without its file, so an absent or empty name fails here and buildSkeleton
// can count on having one. atlas and animation may stay empty.
bool Compiler::skeleton(const cJSON* obj, const std::string& where, FileFields& out) {
    if (!reader_.optString(obj, "file", where, out.file) ||
        !reader_.optString(obj, "atlas", where, out.atlas) ||
        !reader_.optNumber(obj, "skeletonScale", where, 0, 1000, out.skeletonScale) ||
        !reader_.optString(obj, "animation", where, out.animation) ||
        !reader_.optBool(obj, "loop", where, out.loop) ||
        !reader_.optFloat(obj, "timeScale", where, out.timeScale)) {
        return false;
    }
    if (out.file.empty()) {
        reader_.fail(where + ".file", "a skeleton needs a file");
        return false;
    }
    return true;
}

// Refusing an empty name means that buildNested always has a name to compare with the open files
// and to look up. Whether that file exists or is well formed shows only when the layout is built.
bool Compiler::nested(const cJSON* obj, const std::string& where, FileFields& out) {
    if (!reader_.optString(obj, "file", where, out.file) || out.file.empty()) {
        reader_.fail(where + ".file", "a nested layout needs a file");
        return false;
    }
    return true;
}

// Each group is read whatever the node's class, and a fault stays inside its group. This matters
// because groups share member names: direction "vertical" suits a ScrollView but leaves an
// unknown-value fault in barGroup, and "left" on a LoadingBar does the same in scrollGroup.
// earlyFault and lateFault then look only at the groups that the class reads.
void Compiler::groups(const cJSON* obj, const std::string& where, NodeTemplate& out) {
    const std::string& path = reader_.path();
    readGroup(path, obj, where, out.textGroup, readTextFields);
    readGroup(path, obj, where, out.bitmapGroup, readBitmapFields);
    readGroup(path, obj, where, out.buttonGroup, readButtonFields);
    readGroup(path, obj, where, out.barGroup, readBarFields);
    readGroup(path, obj, where, out.widgetGroup, readWidgetFields);
    readGroup(path, obj, where, out.layoutGroup, readLayoutFields);
    readGroup(path, obj, where, out.scrollGroup, readScrollFields);
    readGroup(path, obj, where, out.listGroup, readListFields);
}

// The fault of the picture group a class reads ("" for none).
const std::string& pictureFault(const NodeTemplate& t, Picture picture) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    switch (picture) {
    case Picture::Text:
        return t.textGroup.fault;
    case Picture::BitmapText:
        return t.bitmapGroup.fault;
    case Picture::Button:
        return t.buttonGroup.fault;
    case Picture::LoadingBar:
        return t.barGroup.fault;
    // Sprite and ImageView have a picture but no group; Compiler::node checks their image and
    // frame strings directly.
    default:
        return kNone;
    }
}

// The first fault of the groups a class reads before its common fields, then after them.
const std::string& earlyFault(const NodeTemplate& t, const Traits& traits) {
    const std::string& picture = pictureFault(t, traits.picture);
    // The widget fault comes up only for a widget whose picture group is good. A Button with a bad
    // "normal" and a bad "enabled" yields the fault of "normal".
    return !picture.empty() || !traits.widget ? picture : t.widgetGroup.fault;
}

const std::string& lateFault(const NodeTemplate& t, const Traits& traits) {
    static const std::string kNone;
    // The pairs hold pointers to the faults, so the reference returned points into the template
    // and not into this list, which is gone after the call. The order of layout, scroll, list is
    // the one in which applyAfter uses the groups.
    for (const auto& [applies, fault] :
         {std::pair<bool, const std::string*>{traits.layout, &t.layoutGroup.fault},
          {traits.scroll, &t.scrollGroup.fault},
          {traits.list, &t.listGroup.fault}}) {
        if (applies && !fault->empty()) {
            return *fault;
        }
    }
    return kNone;
}

bool Compiler::children(const cJSON* obj, const std::string& where, NodeTemplate& out) {
    const cJSON* list = cJSON_GetObjectItemCaseSensitive(obj, "children");
    if (!list) {
        return true;
    }
    if (!cJSON_IsArray(list)) {
        reader_.fail(where + ".children", "expected an array");
        return false;
    }
    // Room is made up front so that adding a child does not move earlier ones, which already hold
    // whole subtrees.
    out.children.reserve(static_cast<std::size_t>(cJSON_GetArraySize(list)));
    int index = 0;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        out.children.emplace_back();
        // Places count from zero: the second child of the root's first child is "root/0/1". The
        // reference from back() stays valid during the recursion, which adds only to the child's
        // own list.
        if (!node(item, where + "/" + std::to_string(index++), out.children.back())) {
            return false;
        }
    }
    return true;
}

// Checks run in the order in which building applies the values: kind, strings, early groups,
// common fields, late groups, children. With several faults, the first in that order is the one
// kept. A fault in a child fails its parent too, and so the whole file.
bool Compiler::node(const cJSON* obj, const std::string& where, NodeTemplate& out) {
    if (!cJSON_IsObject(obj)) {
        reader_.fail(where, "expected a node object");
        return false;
    }
    // The default stands when the member is absent, so a node without a type is a plain Node.
    std::string typeName = "Node";
    if (!reader_.optString(obj, "type", where, typeName)) {
        return false;
    }
    out.type = findType(typeName);
    if (!out.type) {
        reader_.fail(where + ".type", "unknown node type \"" + typeName + "\"");
        return false;
    }
    bool ok = true;
    switch (out.type->kind) {
    case Kind::Plain:
        out.traits = traitsOfType(*out.type);
        break;
    case Kind::Particles:
        ok = particles(obj, where, out.own);
        break;
    case Kind::Skeleton:
        ok = skeleton(obj, where, out.own);
        break;
    case Kind::Nested:
        ok = nested(obj, where, out.own);
        // Only nested nodes keep their place, since buildNested is the one step that names a place
        // while building.
        out.where = where;
        break;
    }
    if (!ok || !reader_.optString(obj, "text", where, out.text) ||
        !reader_.optString(obj, "font", where, out.font) ||
        !reader_.optString(obj, "image", where, out.image) ||
        !reader_.optString(obj, "frame", where, out.frame)) {
        return false;
    }
    groups(obj, where, out);
    const bool nestedKind = out.type->kind == Kind::Nested;
    if (!nestedKind && !earlyFault(out, out.traits).empty()) {
        return fail(earlyFault(out, out.traits));
    }
    if (!readCommonFields(fields_, obj, where, out.common)) {
        return false;
    }
    if (!nestedKind && !lateFault(out, out.traits).empty()) {
        return fail(lateFault(out, out.traits));
    }
    return children(obj, where, out);
}

// [SECTION] Building

// The names of the files being built, outermost first (a cycle or too deep a nesting is a fault
// of the file that names the nested one). They live in the templates and the caller.
struct OpenFiles {
    std::array<const std::string*, kMaxLayoutNesting> names{};
    // Number of open files with the outermost included, and also the next free slot. With a limit
    // of 3, the outermost file could hold two levels of nested ones.
    int count = 0;
};

// One file's build and the first fault met.
struct BuildContext {
    // One stack is shared by all files of a load, while fault belongs to a single file, so a
    // nested file's fault does not fail the outer one.
    OpenFiles& open;
    std::string fault;

    std::shared_ptr<Node> fail(const std::string& where, const std::string& what) {
        // The first fault wins. The null result lets a caller record a fault and return in one
        // statement, and buildNode hands that null up to buildFile.
        if (fault.empty()) {
            fault = where.empty() ? what : where + ": " + what;
        }
        return nullptr;
    }
};

std::shared_ptr<Node> buildFile(const LayoutTemplate& layout, const std::string& name,
                                OpenFiles& open);

std::shared_ptr<Node> buildNested(const NodeTemplate& t, BuildContext& ctx) {
    const std::string& file = t.own.file;
    OpenFiles& open = ctx.open;
    // Only files open at this moment are compared, by name as written, so one file may be nested
    // twice side by side. If a nests b and b nests a, the open names are a and b: the fault is
    // reported for b, and a gets a plain node in its place.
    for (int i = 0; i < open.count; ++i) {
        if (*open.names[static_cast<std::size_t>(i)] == file) {
            return ctx.fail(t.where, "nested layout \"" + file + "\" contains itself");
        }
    }
    // Must come before the write to open.names below, because the array has exactly this many
    // slots.
    if (open.count >= kMaxLayoutNesting) {
        return ctx.fail(t.where, "layouts nested too deep");
    }
    std::shared_ptr<Node> root;
    // parsed owns the nested template until the build is over, even if the cache is cleared
    // meanwhile. The name pushed below lives in the outer template, which its own caller holds in
    // the same way.
    if (auto parsed = LayoutCache::get(file)) {
        if (parsed->layout) {
            open.names[static_cast<std::size_t>(open.count++)] = &file;
            root = buildFile(*parsed->layout, file, open);
            // Undoes the push whether the build succeeded or not. A name left behind would make a
            // later sibling that nests the same file look like a cycle.
            --open.count;
        } else {
            Diagnostics::report("malformed", file, parsed->layoutFault);
        }
    }
    // The outer file is sound; a nested file that fails (recorded) leaves a plain node.
    return root ? root : Node::create();
}

std::shared_ptr<Node> buildParticles(const FileFields& f) {
    auto ps = f.file.empty() ? ParticleSystem::createWithDuration(static_cast<float>(
                                   f.duration.value_or(ParticleSystem::kDurationInfinity)))
                             : ParticleSystem::create(f.file);
    // The layout's own values win over the file's.
    if (f.duration) {
        ps->setDuration(static_cast<float>(*f.duration));
    }
    // Without a position type in the layout, the current one is written back, so the emitter keeps
    // what it was created with.
    ps->setPositionType(f.positionType ? static_cast<ParticlePositionType>(*f.positionType)
                                       : ps->getPositionType());
    ps->setAutoRemoveOnFinish(f.autoRemove);
    // An inactive emitter is set up like the others and stopped last; with active true no extra
    // call is made.
    if (!f.active) {
        ps->stopSystem();
    }
    return ps;
}

std::shared_ptr<Node> buildSkeleton(const FileFields& f) {
    auto node = SkeletonNode::create(f.file, f.atlas, static_cast<float>(f.skeletonScale));
    node->setTimeScale(f.timeScale);
    // loop counts only when an animation is named; without one, the skeleton gets its time scale
    // and nothing is started.
    if (!f.animation.empty()) {
        node->setAnimation(0, f.animation, f.loop);
    }
    return node;
}

// The picture or content of the node's class, before the common fields (which may override the
// size it gives).
void applyPicture(const NodeTemplate& t, Picture picture, Node& node) {
    // Each static_cast below relies on traitsOf, which chose the picture by a dynamic_cast to that
    // same class. A picture that does not belong to the node would make the cast undefined
    // behavior.
    switch (picture) {
    case Picture::None:
        return;
    case Picture::Sprite: {
        auto& sprite = static_cast<Sprite&>(node);
        // With both given, the frame wins over the image; with neither, the sprite stays as
        // created.
        if (!t.frame.empty()) {
            sprite.setSpriteFrame(t.frame);
        } else if (!t.image.empty()) {
            sprite.setTexture(t.image);
        }
        return;
    }
    case Picture::Text: {
        auto& label = static_cast<Text&>(node);
        const TextFields& f = t.textGroup.fields;
        label.setFontName(t.font);
        // value_or with the getter writes the current value back when the file gives none, so the
        // default of the class stands. The other apply functions use the same pattern.
        label.setFontSize(f.fontSize.value_or(label.getFontSize()));
        if (f.textColor) {
            label.setTextColor(*f.textColor);
        }
        label.setString(t.text);
        return;
    }
    case Picture::BitmapText: {
        auto& label = static_cast<BitmapText&>(node);
        label.setFntFile(t.font);
        label.setLineHeight(t.bitmapGroup.fields.lineHeight.value_or(label.getLineHeight()));
        label.setString(t.text);
        return;
    }
    case Picture::Button: {
        const ButtonFields& f = t.buttonGroup.fields;
        static_cast<Button&>(node).loadTextures(f.normal, f.pressed, f.disabled);
        return;
    }
    case Picture::ImageView:
        if (!t.image.empty() || !t.frame.empty()) {
            // Same choice as for a sprite: the frame is loaded when both names are given.
            static_cast<ImageView&>(node).loadTexture(t.frame.empty() ? t.image : t.frame);
        }
        return;
    case Picture::LoadingBar: {
        auto& bar = static_cast<LoadingBar&>(node);
        const BarFields& f = t.barGroup.fields;
        // Percent and direction are applied even without an image, so the bar can be set up before
        // it has a texture.
        if (!t.image.empty()) {
            bar.loadTexture(t.image);
        }
        bar.setPercent(static_cast<float>(f.percent.value_or(bar.getPercent())));
        if (f.direction) {
            bar.setDirection(static_cast<LoadingBarDirection>(*f.direction));
        }
        return;
    }
    }
}

// Expects a group without a fault. For plain nodes the compile has made sure of that; for nested
// ones buildNode checks earlyFault just before.
void applyWidget(const WidgetFields& f, Widget& widget) {
    widget.setEnabled(f.enabled.value_or(widget.isEnabled()));
    widget.setTouchEnabled(f.touchEnabled.value_or(widget.isTouchEnabled()));
    widget.setBright(f.bright.value_or(widget.isBright()));
    widget.setSwallowTouches(f.swallowTouches.value_or(widget.isSwallowTouches()));
}

// On a nested node, these are the outer file's values laid over the nested root. If that root sits
// at (10, 20) and the outer node gives only an opacity, the opacity is replaced and the position
// stays.
void applyCommon(const CommonFields& f, Picture picture, Node& node) {
    if (f.name) {
        node.setName(*f.name);
    }
    if (f.custom) {
        node.setCustomProperty(*f.custom);
    }
    if (f.tag) {
        node.setTag(*f.tag);
    }
    if (f.z) {
        node.setLocalZOrder(*f.z);
    }
    node.setVisible(f.visible.value_or(node.isVisible()));
    node.setFlippedX(f.flipX.value_or(node.isFlippedX()));
    node.setFlippedY(f.flipY.value_or(node.isFlippedY()));
    node.setRotation(f.rotation.value_or(node.getRotation()));
    node.setOpacity(static_cast<std::uint8_t>(f.opacity.value_or(node.getOpacity())));
    node.setColor(f.color.value_or(node.getColor()));
    node.setPosition(f.position.value_or(node.getPosition()));
    node.setAnchorPoint(f.anchor.value_or(node.getAnchorPoint()));
    // Compiling has turned a single number into a pair, so both forms arrive here alike; without a
    // scale, each axis keeps its own current value.
    const Vec2 scale = f.scale.value_or(Vec2{node.getScaleX(), node.getScaleY()});
    node.setScale(scale.x, scale.y);
    if (f.size) {
        // A label's size is the box its text is fitted in; its content size follows the text.
        if (picture == Picture::Text) {
            static_cast<Text&>(node).setTextAreaSize({f.size->x, f.size->y});
        } else {
            node.setContentSize({f.size->x, f.size->y});
        }
    }
}

// Fields that need the common ones applied first.
void applyAfter(const NodeTemplate& t, const Traits& traits, Node& node) {
    // The three blocks do not exclude each other: a node with all three flags gets the layout,
    // scroll and list fields in turn.
    if (traits.layout) {
        auto& layout = static_cast<Layout&>(node);
        const LayoutFields& f = t.layoutGroup.fields;
        // Giving a color also switches the background to solid. Without one the type is left
        // alone, though opacity and clipping are still written.
        if (f.background) {
            layout.setBackGroundColorType(BackGroundColorType::Solid);
            layout.setBackGroundColor(*f.background);
        }
        layout.setBackGroundColorOpacity(static_cast<std::uint8_t>(
            f.backgroundOpacity.value_or(layout.getBackGroundColorOpacity())));
        layout.setClippingEnabled(f.clipping.value_or(layout.isClippingEnabled()));
    }
    if (traits.scroll) {
        auto& view = static_cast<ScrollView&>(node);
        const ScrollFields& f = t.scrollGroup.fields;
        if (f.direction) {
            view.setDirection(static_cast<ScrollDirection>(*f.direction));
        }
        view.setBounceEnabled(f.bounce.value_or(view.isBounceEnabled()));
        view.setScrollBarEnabled(f.scrollBar.value_or(view.isScrollBarEnabled()));
        view.setScrollBarWidth(f.scrollBarWidth.value_or(view.getScrollBarWidth()));
        if (f.innerSize) {
            view.setInnerContainerSize({f.innerSize->x, f.innerSize->y});
        }
    }
    if (traits.list) {
        auto& list = static_cast<ListView&>(node);
        list.setItemsMargin(t.listGroup.fields.itemsMargin.value_or(list.getItemsMargin()));
    }
}

// Creates one node, applies its fields and adds its children by recursion. Null is returned on the
// first fault in this node or below it, and each level passes it up, so a fault drops the file's
// whole tree and no partial one gets out.
std::shared_ptr<Node> buildNode(const NodeTemplate& t, BuildContext& ctx) {
    std::shared_ptr<Node> node;
    switch (t.type->kind) {
    case Kind::Plain:
        node = t.type->factory();
        break;
    case Kind::Particles:
        node = buildParticles(t.own);
        break;
    case Kind::Skeleton:
        node = buildSkeleton(t.own);
        break;
    case Kind::Nested:
        node = buildNested(t, ctx);
        break;
    }
    if (!node) {
        return nullptr;
    }
    const bool nestedKind = t.type->kind == Kind::Nested;
    // The class of the built root decides which groups of the outer node count: a textColor there
    // matters only if the nested file's root is a Text. When the nested file failed, the node is a
    // plain Node and no group applies.
    const Traits traits = nestedKind ? traitsOf(*node) : t.traits;
    // Other kinds passed this check when they were compiled, so only a nested node can fail here.
    if (nestedKind && !earlyFault(t, traits).empty()) {
        return ctx.fail("", earlyFault(t, traits));
    }
    applyPicture(t, traits.picture, *node);
    if (traits.widget) {
        applyWidget(t.widgetGroup.fields, static_cast<Widget&>(*node));
    }
    applyCommon(t.common, traits.picture, *node);
    if (nestedKind && !lateFault(t, traits).empty()) {
        return ctx.fail("", lateFault(t, traits));
    }
    applyAfter(t, traits, *node);
    // A list takes its children as items, so it goes through pushBackCustomItem and not addChild,
    // and skips the reservation below.
    auto* list = traits.list ? static_cast<ListView*>(node.get()) : nullptr;
    if (!list) {
        node->reserveChildren(t.children.size());
    }
    for (const NodeTemplate& childTemplate : t.children) {
        auto child = buildNode(childTemplate, ctx);
        if (!child) {
            return nullptr;
        }
        if (list) {
            list->pushBackCustomItem(child);
        } else {
            // The child's own build has already set its z order, so it is read back and passed on:
            // a child with zOrder 5 is added at 5.
            node->addChild(child, child->getLocalZOrder());
        }
    }
    if (list) {
        // Runs once, after the last item and after applyAfter has set the margin, rather than once
        // per item. A list without children is laid out too.
        list->doLayout();
    }
    return node;
}

std::shared_ptr<Node> buildFile(const LayoutTemplate& layout, const std::string& name,
                                OpenFiles& open) {
    BuildContext ctx{open, {}};
    auto root = buildNode(layout.root, ctx);
    // The recorded fault decides, not the root. It is reported under the name of the file it was
    // met in, and a nested caller sees only the null.
    if (!ctx.fault.empty()) {
        Diagnostics::report("malformed", name, ctx.fault);
        return nullptr;
    }
    return root;
}

} // namespace

// [SECTION] Loading

std::shared_ptr<const LayoutTemplate> compileLayout(json::Reader& reader, const cJSON* doc) {
    const cJSON* rootObj = cJSON_GetObjectItemCaseSensitive(doc, "root");
    // cJSON's lookup and type test accept null, so a document that is not an object and one
    // without a root member both end in this same fault.
    if (!cJSON_IsObject(doc) || !cJSON_IsObject(rootObj)) {
        reader.fail("root", "expected the root node object");
        return nullptr;
    }
    auto layout = std::make_shared<LayoutTemplate>();
    // On failure the half-filled template is dropped here, and the fault stays in the reader for
    // the caller to store.
    if (!Compiler(reader).node(rootObj, "root", layout->root)) {
        return nullptr;
    }
    return layout;
}

std::shared_ptr<Node> loadLayout(const std::string& path) {
    // parsed must live until buildFile returns, because the build holds references into its
    // template.
    auto parsed = LayoutCache::get(path);
    if (!parsed) {
        return nullptr;
    }
    if (!parsed->layout) {
        Diagnostics::report("malformed", path, parsed->layoutFault);
        return nullptr;
    }
    OpenFiles open;
    // The outermost name takes slot 0, so a nested node that names this file again is caught as a
    // cycle.
    open.names[0] = &path;
    open.count = 1;
    return buildFile(*parsed->layout, path, open);
}

} // namespace engine
