/*
 * Keeps one shared table of named frames, registered singly or by sheet, and another of whole
 * images measured from their PNG headers. A request for an image goes through loaded images,
 * registered frames and known failures before a file is read. Returned pointers lead into the
 * tables and survive later additions, but not clear.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addFrame(const SpriteFrame& frame) {
    frames_[frame.name] = frame;
}

void SpriteFrameCache::addSheet(const std::string& sheet, const std::vector<SpriteFrame>& frames) {
    sheets_.insert(sheet);
    // Taken by copy because the sheet name is overwritten before the frame is stored.
    for (SpriteFrame frame : frames) {
        frame.sheet = sheet;
        addFrame(frame);
    }
}

bool SpriteFrameCache::hasSheet(const std::string& sheet) const {
    return sheets_.count(sheet) != 0;
}

const SpriteFrame* SpriteFrameCache::find(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        Diagnostics::reportMissing(name);
        return nullptr;
    }
    return &it->second;
}

bool SpriteFrameCache::has(const std::string& name) const {
    return frames_.count(name) != 0;
}

const SpriteFrame* SpriteFrameCache::image(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) {
        return &it->second;
    }
    // A registered frame may stand for an image path too.
    if (auto frame = frames_.find(path); frame != frames_.end()) {
        return &frame->second;
    }
    if (badImages_.count(path) != 0) {
        return nullptr;
    }
    const std::vector<unsigned char> data = FileUtils::getData(path);
    int w = 0;
    int h = 0;
    if (!FileUtils::pngSize(data, w, h)) {
        // A missing file was recorded by the file utilities; a present one is not an image.
        if (FileUtils::isFileExist(path)) {
            Diagnostics::report("malformed", path, "not a PNG image");
        }
        // Remembering the failure spares later requests the read and the report. A file that turns
        // up afterwards is not noticed until clear.
        badImages_.insert(path);
        return nullptr;
    }
    SpriteFrame frame{path, path, {static_cast<float>(w), static_cast<float>(h)}};
    return &images_.emplace(path, frame).first->second;
}

void SpriteFrameCache::clear() {
    frames_.clear();
    images_.clear();
    sheets_.clear();
    badImages_.clear();
}

} // namespace engine
