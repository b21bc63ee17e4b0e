#pragma once

#include "engine/Geometry.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    /// Registers every frame of a sprite sheet under its own name; each frame names the sheet.
    void addSheet(const std::string& sheet, const std::vector<SpriteFrame>& frames);
    /// True when a sheet of that file was registered.
    bool hasSheet(const std::string& sheet) const;
    /// The frame of that name, or null (recorded as a missing resource).
    const SpriteFrame* find(const std::string& name);
    /// True when a frame of that name is registered (nothing is recorded).
    bool has(const std::string& name) const;
    /// The whole-image frame of an image file (a registered frame of that name stands for it),
    /// its size read from the PNG header on first use; null when the file is missing or not a
    /// PNG (recorded once).
    const SpriteFrame* image(const std::string& path);
    /// Forgets every frame and image (a fresh engine).
    void clear();

private:
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::unordered_map<std::string, SpriteFrame> images_;
    std::unordered_set<std::string> sheets_;
    std::unordered_set<std::string> badImages_;
};

} // namespace engine
