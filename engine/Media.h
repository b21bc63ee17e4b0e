#pragma once

// Media stand-ins: nodes that draw nothing here but keep the state the game sets and reads back.
//
// [SECTION] ParticleSystem: a particle file's emitter with a duration and self-removal.
// [SECTION] MotionStreak: a trail's look, recorded.
// [SECTION] SkeletonNode: skeletal animation tracks, queues, time scale and callbacks.
// [SECTION] RenderTexture: records the nodes drawn into it.
// [SECTION] Shaders: program source text, link state, uniforms; rebuilt with the renderer.
// [SECTION] Sprite3D: a model node.

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// [SECTION] ParticleSystem

/// How emitted particles follow the emitter (recorded only).
enum class ParticlePositionType { Free, Relative, Grouped };

/// An emitter from a particle file (our JSON: an emission duration in seconds, -1 for ever).
/// It emits from creation until its duration has passed or it is stopped; then it is done.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;

    /// An emitter of a particle file. A missing (recorded) or malformed (diagnosed) file gives an
    /// emitter that is done at once, never null.
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    /// An emitter of a given duration without a file.
    static std::shared_ptr<ParticleSystem> createWithDuration(float seconds);
    ParticleSystem();

    /// The particle file ("" without one).
    const std::string& getFile() const { return file_; }
    /// Sets the emission duration in seconds (kDurationInfinity: for ever).
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    /// Starts emitting again from time 0.
    void resetSystem();
    /// Stops emitting; the emitter is done.
    void stopSystem();
    /// True while it emits.
    bool isActive() const { return active_; }
    /// Seconds emitted since the last reset.
    float getElapsed() const { return static_cast<float>(elapsed_); }
    /// When on, a done emitter removes itself from its parent (with cleanup) at its next step.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    ParticlePositionType getPositionType() const { return positionType_; }

    void onEnter() override;

private:
    void advance(float dt);

    std::string file_;
    float duration_ = kDurationInfinity;
    double elapsed_ = 0.0;
    bool active_ = true;
    bool autoRemove_ = false;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
};

// [SECTION] MotionStreak

/// Blend factors (the GL constants' values).
inline constexpr unsigned kBlendOne = 1;
inline constexpr unsigned kBlendSrcAlpha = 0x0302;
inline constexpr unsigned kBlendOneMinusSrcAlpha = 0x0303;

struct BlendFunc {
    unsigned src = kBlendOne;
    unsigned dst = kBlendOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

/// A fading trail behind a moving node; its look is recorded.
class MotionStreak : public Node {
public:
    /// A streak fading over fade seconds, with segments of at least minSegment points, stroke
    /// points wide, tinted color, drawn with a texture file (loaded through the file utilities).
    static std::shared_ptr<MotionStreak> create(float fade, float minSegment, float stroke,
                                                Color3B color, const std::string& texture);
    float getFadeTime() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStroke() const { return stroke_; }
    const std::string& getTexture() const { return texture_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    /// Drops the trail drawn so far (counted).
    void reset() { ++resets_; }
    int getResetCount() const { return resets_; }

private:
    float fade_ = 0.0f;
    float minSegment_ = 0.0f;
    float stroke_ = 0.0f;
    std::string texture_;
    BlendFunc blend_;
    int resets_ = 0;
};

// [SECTION] SkeletonNode

/// One animation of a skeleton file.
struct SkeletonAnimation {
    std::string name;
    float duration = 0.0f; ///< seconds
};

/// A skeleton from a skeleton file (our JSON: animation names and durations) and its atlas. Each
/// track plays one animation at a time and a queue after it; time runs at the node's time scale.
class SkeletonNode : public Node {
public:
    using Listener = std::function<void(int track, const std::string& animation)>;
    static constexpr int kMaxTracks = 16;

    /// A skeleton of a skeleton file and atlas at a data scale. A missing (recorded) or
    /// malformed (diagnosed) file gives one without animations, never null.
    static std::shared_ptr<SkeletonNode> create(const std::string& skeletonFile,
                                                const std::string& atlasFile, float scale = 1.0f);
    SkeletonNode();

    const std::string& getSkeletonFile() const { return skeletonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    float getSkeletonScale() const { return skeletonScale_; }
    /// The animations in file order.
    const std::vector<SkeletonAnimation>& getAnimations() const { return animations_; }
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    /// The animation's length in seconds (0 when unknown).
    float getAnimationDuration(const std::string& name) const;

    /// Multiplies the speed of every track (0 stands still; a negative value counts as 0).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Plays an animation on a track at once, dropping the track's queue; false (recorded) for
    /// an unknown animation or track, which leaves the track as it was.
    bool setAnimation(int track, const std::string& name, bool loop);
    /// Queues an animation on a track. delay > 0: it starts that many seconds after the entry
    /// before it started; delay <= 0: when the entry before it ends its first pass, plus delay.
    /// On an empty track it starts after delay seconds (at once for delay <= 0).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    /// The animation playing on a track ("" when none).
    std::string getCurrentAnimation(int track = 0) const;
    bool isCurrentLooping(int track = 0) const;
    /// Seconds into the current animation (wrapped for a loop, held at the end otherwise).
    float getAnimationTime(int track = 0) const;
    /// The names queued after the current animation, in order.
    std::vector<std::string> getQueuedAnimations(int track = 0) const;
    /// Empties a track (its current animation ends).
    void clearTrack(int track = 0);
    void clearTracks();

    /// Called each time an animation reaches its end (every pass of a loop).
    void setCompleteListener(Listener fn) { completeListener_ = std::move(fn); }
    /// Called when an animation leaves its track (replaced, followed by a queued one, cleared).
    void setEndListener(Listener fn) { endListener_ = std::move(fn); }

    /// Advances every track by dt times the time scale (the engine calls it every step).
    void advance(float dt);
    void onEnter() override;

private:
    struct Entry {
        std::string name;
        double duration = 0.0;
        bool loop = false;
        double delay = 0.0;
        double time = 0.0; ///< seconds since it started (negative while it waits)
        long long completions = 0;
    };
    struct Track {
        std::unique_ptr<Entry> current;
        std::deque<Entry> queue;
        unsigned generation = 0;
    };

    const SkeletonAnimation* findAnimation(const std::string& name) const;
    const Entry* current(int track) const;
    bool checkRequest(int track, const std::string& name, const SkeletonAnimation*& anim);
    void advanceTrack(int index, double dt);
    bool fireCompletions(int index, Entry& entry, double until);
    void endEntry(int index, const std::string& name);

    std::string skeletonFile_;
    std::string atlasFile_;
    float skeletonScale_ = 1.0f;
    float timeScale_ = 1.0f;
    std::vector<SkeletonAnimation> animations_;
    std::map<int, Track> tracks_;
    Listener completeListener_;
    Listener endListener_;
};

// [SECTION] RenderTexture

/// One node drawn into a render texture.
struct RenderVisit {
    std::weak_ptr<Node> node;
    std::string name;
    Rect worldBox; ///< its bounding box in world space when it was drawn
};

/// An off-screen picture: nodes drawn between begin() and end() are recorded.
class RenderTexture : public Node {
public:
    /// A render texture of width x height points.
    static std::shared_ptr<RenderTexture> create(int width, int height);
    /// Starts drawing, keeping what was drawn before.
    void begin();
    /// Starts drawing on a cleared picture (the recorded visits are dropped).
    void beginWithClear(float r, float g, float b, float a);
    /// Ends drawing.
    void end();
    /// Draws a visible node into the picture at its world transform; nothing outside begin/end.
    void visit(Node* node);
    bool isDrawing() const { return drawing_; }
    /// The nodes drawn since the last clear, in order.
    const std::vector<RenderVisit>& getVisits() const { return visits_; }
    /// True when the node was drawn since the last clear.
    bool wasVisited(const Node* node) const;
    /// A sprite showing the picture (its frame is registered under getFrameName()).
    std::shared_ptr<Sprite> createSprite() const;
    const std::string& getFrameName() const { return frameName_; }
    Color4B getClearColor() const { return clearColor_; }

private:
    std::string frameName_;
    bool drawing_ = false;
    Color4B clearColor_{0, 0, 0, 0};
    std::vector<RenderVisit> visits_;
};

// [SECTION] Shaders

/// The engine's stock vertex shader for textured, coloured sprites without a matrix.
extern const char* const kPositionTextureColorNoMvpVert;

/// A shader program: its source text and whether it linked. Nothing compiles here; a program
/// with an empty source fails as a real one would.
class GLProgram {
public:
    /// A linked program of two sources, or null when one is empty.
    static std::shared_ptr<GLProgram> createWithByteArrays(const std::string& vertex,
                                                           const std::string& fragment);
    /// Takes new sources; false when one is empty.
    bool initWithByteArrays(const std::string& vertex, const std::string& fragment);
    /// Links the sources; false when there are none.
    bool link();
    bool isLinked() const { return linked_; }
    /// Forgets the compiled program (the sources stay).
    void reset() { linked_ = false; }
    /// Refreshes the uniform locations (counted).
    void updateUniforms() { ++uniformUpdates_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }
    /// How many times the program was linked (a rebuild adds one).
    int getLinkCount() const { return links_; }
    int getUniformUpdateCount() const { return uniformUpdates_; }

private:
    std::string vertex_;
    std::string fragment_;
    bool linked_ = false;
    int links_ = 0;
    int uniformUpdates_ = 0;
};

/// A program with the uniform values set for it.
class GLProgramState {
public:
    /// The state of a linked program, or null (no program, or it did not link).
    static std::shared_ptr<GLProgramState> create(std::shared_ptr<GLProgram> program);
    const std::shared_ptr<GLProgram>& getGLProgram() const { return program_; }
    void setUniformFloat(const std::string& name, float v) { uniforms_[name] = {v}; }
    void setUniformVec2(const std::string& name, Vec2 v) { uniforms_[name] = {v.x, v.y}; }
    void setUniformVec3(const std::string& name, Vec3 v) { uniforms_[name] = {v.x, v.y, v.z}; }
    void setUniformVec4(const std::string& name, float x, float y, float z, float w) {
        uniforms_[name] = {x, y, z, w};
    }
    bool hasUniform(const std::string& name) const { return uniforms_.count(name) != 0; }
    /// The values last set for a uniform (empty when never set).
    std::vector<float> getUniform(const std::string& name) const;

private:
    std::shared_ptr<GLProgram> program_;
    std::map<std::string, std::vector<float>> uniforms_;
};

/// Rebuilds a program from its kept sources (reset, init, link, update uniforms) each time the
/// renderer is recreated, until the owner is cleaned up. One program per owner.
void keepProgramAlive(Node* owner, std::shared_ptr<GLProgram> program);

// [SECTION] Sprite3D

/// A 3D model node; its model and texture files are recorded (and looked up, so a missing one is
/// reported). Its 3D rotation and position are the node's.
class Sprite3D : public Node {
public:
    /// A model node, never null; a missing model file is recorded.
    static std::shared_ptr<Sprite3D> create(const std::string& model);
    const std::string& getModel() const { return model_; }
    /// Sets the texture file (a missing one is recorded).
    void setTexture(const std::string& texture);
    const std::string& getTexture() const { return texture_; }

private:
    std::string model_;
    std::string texture_;
};

} // namespace engine
