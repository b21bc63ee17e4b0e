#pragma once

#include "engine/Geometry.h"

#include <string>
#include <unordered_map>

namespace engine {

/// A named region of a sprite sheet, or a whole image.
struct SpriteFrame {
    std::string name;
    std::string sheet; ///< the sheet or image file it comes from
    Size size;
};

/// The frames every sprite sheet registered, and the images loaded so far.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    /// Registers a frame by name (a later registration of the name replaces it).
    void addFrame(const SpriteFrame& frame);
    /// The frame of that name, or null (recorded as a missing resource).
    const SpriteFrame* find(const std::string& name);
    /// True when a frame of that name is registered (nothing is recorded).
    bool has(const std::string& name) const;
    /// The whole-image frame of an image file, loaded on first use; null when the file is
    /// missing or not an image (recorded).
    const SpriteFrame* image(const std::string& path);
    /// Forgets every frame and image (a fresh engine).
    void clear();

private:
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::unordered_map<std::string, SpriteFrame> images_;
};

} // namespace engine
