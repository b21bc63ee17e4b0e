/*
 * Loads an asset pack index in two phases. The JSON is first read in full into a local Index by
 * nested readers, each of which stops at its first fault and records it in the shared json::Reader
 * with the path of the entry. Only when the reader reports no fault are the sheets handed to
 * SpriteFrameCache and the sound lengths to AudioEngine. An effect or music track copies its
 * length when it starts, so loading has to come before playback for the lengths to count.
 */
#include "engine/AssetPack.h"

#include "engine/AudioEngine.h"
#include "engine/JsonFile.h"
#include "engine/SpriteFrameCache.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// A sound longer than a day is a broken index, not a long sound.
constexpr double kMaxSoundSeconds = 86400.0;

struct Sheet {
    std::string file;
    std::vector<SpriteFrame> frames;
};

struct Index {
    std::vector<Sheet> sheets;
    std::vector<std::pair<std::string, float>> sounds;
};

// Appends to sheet as it goes, so a false return leaves the earlier frames in it; the caller then
// drops the whole sheet.
bool readFrames(json::Reader& reader, const cJSON* list, const std::string& where, Sheet& sheet) {
    if (!cJSON_IsArray(list)) {
        reader.fail(where, "expected an array of frames");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        // The count of frames accepted so far is also the index of this one, since a bad entry
        // ends the loop. The third frame of the second sheet is reported at "sheets[1].frames[2]".
        const std::string at = where + "[" + std::to_string(sheet.frames.size()) + "]";
        SpriteFrame frame;
        std::vector<double> size;
        if (!cJSON_IsObject(item) || !reader.optString(item, "name", at, frame.name) ||
            !reader.optNumbers(item, "size", at, 2, 0, json::kMaxCoordinate, size) ||
            frame.name.empty() || size.empty()) {
            reader.fail(at, "expected {name, size: [w, h]}");
            return false;
        }
        frame.size = {static_cast<float>(size[0]), static_cast<float>(size[1])};
        sheet.frames.push_back(std::move(frame));
    }
    return true;
}

bool readSheets(json::Reader& reader, const cJSON* list, Index& index) {
    if (!cJSON_IsArray(list)) {
        reader.fail("sheets", "expected an array");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        const std::string at = "sheets[" + std::to_string(index.sheets.size()) + "]";
        Sheet sheet;
        if (!cJSON_IsObject(item) || !reader.optString(item, "file", at, sheet.file) ||
            sheet.file.empty()) {
            reader.fail(at, "expected {file, frames}");
            return false;
        }
        const cJSON* frames = cJSON_GetObjectItemCaseSensitive(item, "frames");
        // A sheet without "frames" is accepted and registered with an empty list; a "frames" that
        // is present but not an array fails.
        if (frames && !readFrames(reader, frames, at + ".frames", sheet)) {
            return false;
        }
        index.sheets.push_back(std::move(sheet));
    }
    return true;
}

bool readSounds(json::Reader& reader, const cJSON* list, Index& index) {
    if (!cJSON_IsArray(list)) {
        reader.fail("sounds", "expected an array");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, list) {
        const std::string at = "sounds[" + std::to_string(index.sounds.size()) + "]";
        std::string file;
        // Starts below the accepted range of 0 to 86400, so a value still negative after the read
        // means no length was given. Zero is valid.
        double seconds = -1;
        if (!cJSON_IsObject(item) || !reader.optString(item, "file", at, file) ||
            !reader.optNumber(item, "seconds", at, 0, kMaxSoundSeconds, seconds) || file.empty() ||
            seconds < 0) {
            reader.fail(at, "expected {file, seconds}");
            return false;
        }
        index.sounds.emplace_back(std::move(file), static_cast<float>(seconds));
    }
    return true;
}

} // namespace

bool loadAssetPack(const std::string& indexPath) {
    json::Reader reader(indexPath);
    json::Document doc = reader.parseFile();
    if (!doc) {
        return false;
    }
    Index index;
    const cJSON* part = nullptr;
    if (!cJSON_IsObject(doc.get())) {
        reader.fail("", "expected an object at the top");
    } else if ((part = cJSON_GetObjectItemCaseSensitive(doc.get(), "sheets"))) {
        // The result can be ignored because a failure is already recorded in the reader, which
        // both the check before "sounds" and the final report consult.
        readSheets(reader, part, index);
    }
    if (reader.ok() && (part = cJSON_GetObjectItemCaseSensitive(doc.get(), "sounds"))) {
        readSounds(reader, part, index);
    }
    // All or nothing: a half-registered pack would hide the fault behind missing frames.
    if (reader.report()) {
        return false;
    }
    for (const auto& sheet : index.sheets) {
        SpriteFrameCache::getInstance().addSheet(sheet.file, sheet.frames);
    }
    for (const auto& [file, seconds] : index.sounds) {
        AudioEngine::setEffectLength(file, seconds);
    }
    return true;
}

} // namespace engine
