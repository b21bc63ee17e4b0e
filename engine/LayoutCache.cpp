/*
 * Serves compiled layout files from one process-wide state that a single mutex guards. A request
 * tries the name first and the resolved path second, and reads and compiles the file only when
 * both miss; the result is then stored under both keys. The two maps are emptied together, since
 * they share the same compiled files.
 */
#include "engine/LayoutCache.h"

#include "engine/FileUtils.h"
#include "engine/JsonFile.h"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    unsigned long generation = 0;
    std::unordered_map<std::string, std::shared_ptr<const LayoutFile>> byPath;
    std::unordered_map<std::string, std::shared_ptr<const LayoutFile>> byName;
};

State& state() {
    static State s;
    return s;
}

// Under the lock: drops everything when names may resolve elsewhere now.
void followLookupChanges(State& s) {
    const unsigned long generation = FileUtils::lookupGeneration();
    if (generation != s.generation) {
        s.byPath.clear();
        s.byName.clear();
        s.generation = generation;
    }
}

std::shared_ptr<const LayoutFile> compile(const std::string& name, const std::string& text) {
    auto file = std::make_shared<LayoutFile>();
    json::Reader parse(name);
    json::Document doc = parse.parseTextQuietly(text);
    if (!doc) {
        // Text that does not parse gives the same fault to both halves. The file object is still
        // returned, so the broken result is held and not parsed again.
        file->layoutFault = file->timelineFault = parse.fault();
        return file;
    }
    // Layout and timeline get a reader each, so a fault in one leaves the other usable.
    json::Reader layout(name);
    file->layout = compileLayout(layout, doc.get());
    file->layoutFault = layout.fault();
    if (!layout.ok()) {
        file->layout.reset();
    }
    json::Reader timeline(name);
    file->timeline = compileTimeline(timeline, doc.get());
    file->timelineFault = timeline.fault();
    if (!timeline.ok()) {
        file->timeline.reset();
    }
    return file;
}

} // namespace

std::shared_ptr<const LayoutFile> LayoutCache::get(const std::string& name) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        followLookupChanges(s);
        if (auto it = s.byName.find(name); it != s.byName.end()) {
            return it->second;
        }
    }
    const std::string full = FileUtils::fullPathForFilename(name);
    if (full.empty()) {
        return nullptr;
    }
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.byPath.find(full); it != s.byPath.end()) {
            s.byName[name] = it->second;
            return it->second;
        }
    }
    const std::string text = FileUtils::getString(full);
    // Empty text may come from an empty file, so existence decides here; an empty file that exists
    // is compiled and held.
    if (text.empty() && !FileUtils::isFileExist(full)) {
        return nullptr;
    }
    // Compiled outside the lock: a nested layout may be asked for meanwhile.
    auto file = compile(name, text);
    std::lock_guard lock(s.mutex);
    followLookupChanges(s);
    // emplace keeps an entry that another thread stored meanwhile; this caller still gets the file
    // it compiled.
    s.byPath.emplace(full, file);
    s.byName.emplace(name, file);
    return file;
}

std::size_t LayoutCache::size() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    followLookupChanges(s);
    return s.byPath.size();
}

void LayoutCache::clear() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.byPath.clear();
    s.byName.clear();
}

} // namespace engine
