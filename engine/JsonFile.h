#pragma once

// Reading our JSON resource files (layouts, timelines, particles, skeletons, the pack index):
// one place that parses, checks types and ranges, and reports the first fault to Diagnostics.

#include <cjson/cJSON.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::json {

struct DocumentDeleter {
    void operator()(cJSON* doc) const { cJSON_Delete(doc); }
};
using Document = std::unique_ptr<cJSON, DocumentDeleter>;

/// Collects the first fault found while reading one file; report() files it as "malformed".
class Reader {
public:
    explicit Reader(std::string path) : path_(std::move(path)) {}

    /// The parsed file, or null: missing (recorded by the file utilities) or unparsable (recorded
    /// here).
    Document parseFile();
    /// Parses text that was read already; null and a fault when it is not JSON.
    Document parseText(const std::string& text);
    /// As parseText, but the fault is only kept, not yet reported.
    Document parseTextQuietly(const std::string& text);

    /// Records a fault at a place ("root/panel: size"); the first one is kept.
    void fail(const std::string& where, const std::string& what);
    bool ok() const { return fault_.empty(); }
    /// The first fault ("" for none).
    const std::string& fault() const { return fault_; }
    const std::string& path() const { return path_; }
    /// Files the fault under "malformed" naming the file; true when there was one.
    bool report() const;

    // Optional members: absent leaves out alone and is fine; a wrong type or range is a fault.
    bool optNumber(const cJSON* obj, const char* key, const std::string& where, double lo,
                   double hi, double& out);
    bool optFloat(const cJSON* obj, const char* key, const std::string& where, float& out);
    bool optInt(const cJSON* obj, const char* key, const std::string& where, int lo, int hi,
                int& out);
    bool optBool(const cJSON* obj, const char* key, const std::string& where, bool& out);
    bool optString(const cJSON* obj, const char* key, const std::string& where, std::string& out);
    /// An array of exactly n numbers within lo..hi.
    bool optNumbers(const cJSON* obj, const char* key, const std::string& where, std::size_t n,
                    double lo, double hi, std::vector<double>& out);

    /// Checks a value (not a member) is a number within lo..hi.
    bool number(const cJSON* value, const std::string& where, double lo, double hi, double& out);
    /// Checks a value is an array of exactly n numbers within lo..hi.
    bool numbers(const cJSON* value, const std::string& where, std::size_t n, double lo, double hi,
                 std::vector<double>& out);

private:
    std::string path_;
    std::string fault_;
};

/// Coordinates and sizes stay well inside float range (a bigger value is a broken file).
inline constexpr double kMaxCoordinate = 1.0e7;

} // namespace engine::json
