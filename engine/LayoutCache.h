#pragma once

// Layout files parsed once: each file's node template and timeline, shared by every load of it.

#include <cjson/cJSON.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

namespace json {
class Reader;
}

struct LayoutTemplate;
struct TimelineData;

/// One layout file as compiled: its node template and its timeline, each null with the fault
/// that broke it (a file that is not JSON breaks both).
struct LayoutFile {
    std::shared_ptr<const LayoutTemplate> layout;
    std::string layoutFault;
    std::shared_ptr<const TimelineData> timeline;
    std::string timelineFault;
};

/// The layout files compiled so far, by resolved path (and by the names they were asked for).
/// Dropped whenever the resource root or the search folders change; the resource tree is fixed
/// while they stay, so a file is read once. A missing file is not held: it is looked for again.
/// Thread-safe.
class LayoutCache {
public:
    /// The compiled file; null when it is missing (recorded as missing). Nothing else is
    /// reported: the loaders report the fault that concerns them each time they are asked.
    static std::shared_ptr<const LayoutFile> get(const std::string& name);
    /// Number of files held.
    static std::size_t size();
    /// Forgets every file.
    static void clear();
};

/// Engine-internal: the node template of a parsed layout file; null with the fault in reader.
std::shared_ptr<const LayoutTemplate> compileLayout(json::Reader& reader, const cJSON* doc);
/// Engine-internal: the timeline of a parsed layout file; null with the fault in reader.
std::shared_ptr<const TimelineData> compileTimeline(json::Reader& reader, const cJSON* doc);

} // namespace engine
