#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// One problem with outside input: a missing or malformed resource, a broken stored value, a
/// database that failed. The game never shows these to the player.
struct Diagnostic {
    std::string category; ///< "missing", "malformed", "store", ...
    std::string subject;  ///< the file, key or object concerned
    std::string message;
};

/// The engine's list of problems with outside input. Thread-safe; tests read it, the host prints
/// it.
class Diagnostics {
public:
    /// Records a problem.
    static void report(const std::string& category, const std::string& subject,
                       const std::string& message = {});
    /// Records a file the game asked for that does not exist (once per path).
    static void reportMissing(const std::string& path);
    /// A copy of everything recorded since the last clear.
    static std::vector<Diagnostic> all();
    /// The paths recorded as missing, in the order first seen.
    static std::vector<std::string> missingResources();
    /// True when some entry has this category and its subject contains the text.
    static bool has(const std::string& category, const std::string& subjectPart = {});
    /// Forgets everything (a fresh engine).
    static void clear();
};

} // namespace engine
