/*
 * Keeps one process-wide list of problems behind one mutex. Each public method locks once and
 * works on the list directly, because the mutex is not recursive and a call from one to another
 * would lock it twice. Readers get copies, which stay valid after a later report or clear.
 */
#include "engine/Diagnostics.h"

#include <algorithm>

namespace engine {
namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

std::vector<Diagnostic>& entries() {
    static std::vector<Diagnostic> list;
    return list;
}

} // namespace

void Diagnostics::report(const std::string& category, const std::string& subject,
                         const std::string& message) {
    std::lock_guard lock(mutex());
    entries().push_back({category, subject, message});
}

void Diagnostics::reportMissing(const std::string& path) {
    std::lock_guard lock(mutex());
    auto& list = entries();
    // The search and the append share one lock, so two threads missing the same path cannot both
    // add it. An entry of another category for that path does not count as seen.
    const bool seen = std::any_of(list.begin(), list.end(), [&](const Diagnostic& d) {
        return d.category == "missing" && d.subject == path;
    });
    if (!seen) {
        list.push_back({"missing", path, "file not found"});
    }
}

std::vector<Diagnostic> Diagnostics::all() {
    std::lock_guard lock(mutex());
    return entries();
}

std::vector<std::string> Diagnostics::missingResources() {
    std::lock_guard lock(mutex());
    std::vector<std::string> paths;
    for (const auto& d : entries()) {
        if (d.category == "missing") {
            paths.push_back(d.subject);
        }
    }
    return paths;
}

bool Diagnostics::has(const std::string& category, const std::string& subjectPart) {
    std::lock_guard lock(mutex());
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [&](const Diagnostic& d) {
        return d.category == category && d.subject.find(subjectPart) != std::string::npos;
    });
}

void Diagnostics::clear() {
    std::lock_guard lock(mutex());
    entries().clear();
}

} // namespace engine
