#include "foundation/ShaderEffect.h"

#include "engine/FileUtils.h"

bool ShaderEffect::initWithFragmentFile(const std::string& fragmentFile) {
    const std::string path = engine::FileUtils::fullPathForFilename(fragmentFile);
    fragmentSource_ = path.empty() ? std::string() : engine::FileUtils::getString(path);
    auto program = engine::GLProgram::createWithByteArrays(engine::kPositionTextureColorNoMvpVert,
                                                           fragmentSource_);
    state_ = engine::GLProgramState::create(program);
    if (!state_) {
        return false;
    }
    engine::keepProgramAlive(this, program);
    return true;
}

void ShaderEffect::setTarget(ShaderEffectSprite*) {}

std::shared_ptr<GreyScaleEffect> GreyScaleEffect::create() {
    auto effect = std::make_shared<GreyScaleEffect>();
    effect->initWithFragmentFile(kFragmentFile);
    return effect;
}

std::shared_ptr<ShaderEffectSprite> ShaderEffectSprite::create() {
    return std::make_shared<ShaderEffectSprite>();
}

void ShaderEffectSprite::setEffect(std::shared_ptr<ShaderEffect> effect) {
    effect_ = std::move(effect);
    if (effect_) {
        effect_->setTarget(this);
    }
}

std::shared_ptr<engine::GLProgramState> ShaderEffectSprite::getGLProgramState() const {
    return effect_ ? effect_->getGLProgramState() : nullptr;
}

std::shared_ptr<ShaderEffectSprite> makeGreySprite(const engine::Sprite* source) {
    if (!source) {
        return nullptr;
    }
    auto sprite = ShaderEffectSprite::create();
    sprite->setPosition(source->getPosition());
    sprite->setScale(source->getScaleX(), source->getScaleY());
    if (!source->hasEmptyFrame()) {
        sprite->setSpriteFrame(source->getSpriteFrameName());
    }
    sprite->setEffect(GreyScaleEffect::create());
    return sprite;
}
