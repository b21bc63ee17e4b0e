#pragma once

#include <string>
#include <vector>

namespace engine {

/// The game's resource files: a resource root, search folders tried in the order they were added,
/// and whole-file reads. Thread-safe.
class FileUtils {
public:
    /// Sets the folder the relative names and search folders are resolved against (default: the
    /// working directory).
    static void setResourceRoot(const std::string& dir);
    /// The resource root as an absolute path.
    static std::string resourceRoot();
    /// Appends a search folder (a relative one lies under the resource root).
    static void addSearchPath(const std::string& path);
    /// Forgets every search folder.
    static void clearSearchPaths();
    /// The search folders in lookup order, as absolute paths.
    static std::vector<std::string> searchPaths();
    /// Changes with every change of the resource root or the search folders (what a name
    /// resolves to may have changed).
    static unsigned long lookupGeneration();

    /// The absolute path of an existing file: an absolute name as it is, else the first of the
    /// root and the search folders (in order) that holds it; empty, and recorded as missing, when
    /// none does.
    static std::string fullPathForFilename(const std::string& name);
    /// True when fullPathForFilename would find the file (nothing is recorded).
    static bool isFileExist(const std::string& name);
    /// The file's bytes; empty, and recorded as missing, when it cannot be found or read.
    static std::vector<unsigned char> getData(const std::string& name);
    /// The file's text; empty, and recorded as missing, when it cannot be found or read.
    static std::string getString(const std::string& name);
    /// Writes text to a file path as the OS resolves it; true on success.
    static bool writeString(const std::string& path, const std::string& text);

    /// Reads a PNG's width and height from its header; false when data is not a PNG.
    static bool pngSize(const std::vector<unsigned char>& data, int& w, int& h);
};

} // namespace engine
