#pragma once

// Sprites drawn with a custom fragment shader; the grey sprite is the one in use.

#include "engine/Media.h"
#include "engine/Node.h"

#include <memory>
#include <string>

class ShaderEffectSprite;

/// A fragment-shader program and its state, rebuilt whenever the renderer is recreated. It is a
/// node only so that the engine keeps its program alive for exactly as long as it exists.
class ShaderEffect : public engine::Node {
public:
    /// Builds the program from the stock sprite vertex shader and the file's text; false (and no
    /// program state) when the file is missing or the program fails.
    bool initWithFragmentFile(const std::string& fragmentFile);
    /// The program state, or null when the program failed.
    const std::shared_ptr<engine::GLProgramState>& getGLProgramState() const { return state_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    /// Called when a sprite takes the effect (the grey picture needs no per-sprite uniforms).
    virtual void setTarget(ShaderEffectSprite* sprite);

private:
    std::string fragmentSource_;
    std::shared_ptr<engine::GLProgramState> state_;
};

class GreyScaleEffect : public ShaderEffect {
public:
    static constexpr const char* kFragmentFile = "managed/qx_man_twentieth.fsh";
    static std::shared_ptr<GreyScaleEffect> create();
};

/// A sprite drawn with its effect's program state; it keeps the effect alive.
class ShaderEffectSprite : public engine::Sprite {
public:
    static std::shared_ptr<ShaderEffectSprite> create();
    void setEffect(std::shared_ptr<ShaderEffect> effect);
    const std::shared_ptr<ShaderEffect>& getEffect() const { return effect_; }
    /// The program state it draws with (null without a working effect).
    std::shared_ptr<engine::GLProgramState> getGLProgramState() const;

private:
    std::shared_ptr<ShaderEffect> effect_;
};

/// A new grey sprite with the source's position, scale and sprite frame (null without a source).
std::shared_ptr<ShaderEffectSprite> makeGreySprite(const engine::Sprite* source);
