/*
 * Builds media nodes and shader programs that record state instead of drawing. Textures and
 * render-texture frames go through the shared SpriteFrameCache, which ties a RenderTexture to the
 * sprites made from it by frame name. A render texture logs visits only between begin or
 * beginWithClear and end. Shader programs go through init, link and uniform update in that order,
 * and a GLProgramState accepts only a linked program. keepProgramAlive ties a program to a node
 * and repeats those steps on each renderer notice.
 */
#include "engine/Media.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>

namespace engine {

// [SECTION] MotionStreak

std::shared_ptr<MotionStreak> MotionStreak::create(float fade, float minSegment, float stroke,
                                                   Color3B color, const std::string& texture) {
    auto streak = std::make_shared<MotionStreak>();
    streak->fade_ = fade;
    streak->minSegment_ = minSegment;
    streak->stroke_ = stroke;
    streak->texture_ = texture;
    streak->setColor(color);
    // Looked up so that a missing texture is recorded.
    SpriteFrameCache::getInstance().image(texture);
    return streak;
}

// [SECTION] RenderTexture

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    // The counter is never reset, so no two render textures share a frame name, whatever their
    // size.
    static int serial = 0;
    auto rt = std::make_shared<RenderTexture>();
    // A negative side becomes 0: create(-5, 10) gives 0 x 10.
    const Size size{static_cast<float>(std::max(0, width)),
                    static_cast<float>(std::max(0, height))};
    rt->setContentSize(size);
    rt->frameName_ = "engine_render_texture_" + std::to_string(++serial);
    SpriteFrameCache::getInstance().addFrame({rt->frameName_, rt->frameName_, size});
    return rt;
}

void RenderTexture::begin() {
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. The
    // fraction is cut off: 0.5 gives 127.5, stored as 127.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
    };
    clearColor_ = {byte(r), byte(g), byte(b), byte(a)};
    visits_.clear();
    drawing_ = true;
}

void RenderTexture::end() {
    drawing_ = false;
}

void RenderTexture::visit(Node* node) {
    if (!drawing_ || !node || !node->isVisible()) {
        return;
    }
    const Rect world = node->getNodeToWorldTransform().boundsOf(node->getContentSize());
    // The weak reference leaves the node's lifetime alone; the copied name and box stay readable
    // after it is gone. Children are not walked, so each needs its own visit.
    visits_.push_back({node->weak_from_this(), node->getName(), world});
}

bool RenderTexture::wasVisited(const Node* node) const {
    return std::any_of(visits_.begin(), visits_.end(), [&](const RenderVisit& v) {
        // A dead node's lock() gives null, which would match a null argument without the expired()
        // test.
        return !v.node.expired() && v.node.lock().get() == node;
    });
}

std::shared_ptr<Sprite> RenderTexture::createSprite() const {
    // Frames are dropped with a fresh engine; register again so the sprite is never empty.
    if (!SpriteFrameCache::getInstance().has(frameName_)) {
        SpriteFrameCache::getInstance().addFrame({frameName_, frameName_, getContentSize()});
    }
    return Sprite::createWithSpriteFrameName(frameName_);
}

// [SECTION] Shaders

const char* const kPositionTextureColorNoMvpVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

std::shared_ptr<GLProgram> GLProgram::createWithByteArrays(const std::string& vertex,
                                                           const std::string& fragment) {
    auto program = std::make_shared<GLProgram>();
    if (!program->initWithByteArrays(vertex, fragment) || !program->link()) {
        return nullptr;
    }
    program->updateUniforms();
    return program;
}

bool GLProgram::initWithByteArrays(const std::string& vertex, const std::string& fragment) {
    // The sources are stored even when one is empty, and an earlier link no longer counts until
    // link() runs again.
    vertex_ = vertex;
    fragment_ = fragment;
    linked_ = false;
    return !vertex.empty() && !fragment.empty();
}

bool GLProgram::link() {
    if (vertex_.empty() || fragment_.empty()) {
        return false;
    }
    linked_ = true;
    ++links_;
    return true;
}

std::shared_ptr<GLProgramState> GLProgramState::create(std::shared_ptr<GLProgram> program) {
    if (!program || !program->isLinked()) {
        return nullptr;
    }
    auto state = std::make_shared<GLProgramState>();
    state->program_ = std::move(program);
    return state;
}

std::vector<float> GLProgramState::getUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? std::vector<float>{} : it->second;
}

void keepProgramAlive(Node* owner, std::shared_ptr<GLProgram> program) {
    if (!owner || !program) {
        return;
    }
    // The owner's cleanup (or destruction) drops the observer.
    owner->markRegistered();
    // The callback shares ownership of the program, so the program lives at least as long as the
    // observer. The sources are copied first because init assigns to the very members the getters
    // refer to. A program linked once counts 2 links after the first notice.
    NotificationCenter::getInstance().addObserver(owner, kRendererRecreatedNotice, [program] {
        const std::string vertex = program->getVertexSource();
        const std::string fragment = program->getFragmentSource();
        program->reset();
        if (program->initWithByteArrays(vertex, fragment) && program->link()) {
            program->updateUniforms();
        }
    });
}

// [SECTION] Sprite3D

std::shared_ptr<Sprite3D> Sprite3D::create(const std::string& model) {
    auto sprite = std::make_shared<Sprite3D>();
    sprite->model_ = model;
    FileUtils::fullPathForFilename(model);
    return sprite;
}

void Sprite3D::setTexture(const std::string& texture) {
    // The path is kept even when the lookup finds nothing.
    texture_ = texture;
    SpriteFrameCache::getInstance().image(texture);
}

} // namespace engine
