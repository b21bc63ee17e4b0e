/*
 * Parses JSON text and checks its values, keeping the first fault in the reader instead of
 * throwing. The opt methods look a key up, treat absence as success, and pass a present value to
 * the type and range checks, which call fail with a dotted place name. parseFile and parseText
 * report a parse fault at once, whereas faults from the value checks wait until the caller calls
 * report. Output arguments change only when a check succeeds, so callers can load them with
 * defaults first.
 */
#include "engine/JsonFile.h"

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"

#include <cmath>

namespace engine::json {
namespace {

// Builds the place shown in a fault: "root" and "size" give "root.size", and a top-level key
// stands alone.
std::string member(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

} // namespace

Document Reader::parseFile() {
    // Empty text alone does not tell a missing file from an empty one. Only a missing one returns
    // here, with no fault set, so ok() stays true and the null document is the sign of failure; an
    // empty file goes on to become an "empty file" fault.
    std::string text = FileUtils::getString(path_);
    // An unreadable file is recorded as missing by the file utilities.
    if (text.empty() && !FileUtils::isFileExist(path_)) {
        return nullptr;
    }
    return parseText(text);
}

Document Reader::parseText(const std::string& text) {
    Document doc = parseTextQuietly(text);
    if (!doc) {
        report();
    }
    return doc;
}

Document Reader::parseTextQuietly(const std::string& text) {
    Document doc(cJSON_ParseWithLength(text.data(), text.size()));
    if (!doc) {
        fail("", text.empty() ? "empty file" : "not valid JSON");
    }
    return doc;
}

void Reader::fail(const std::string& where, const std::string& what) {
    // Later faults are often consequences of the first, so they are dropped. A reader that already
    // holds a fault therefore reports that one even if a later parse fails.
    if (fault_.empty()) {
        fault_ = where.empty() ? what : where + ": " + what;
    }
}

bool Reader::report() const {
    if (fault_.empty()) {
        return false;
    }
    Diagnostics::report("malformed", path_, fault_);
    return true;
}

bool Reader::number(const cJSON* value, const std::string& where, double lo, double hi,
                    double& out) {
    if (!cJSON_IsNumber(value)) {
        fail(where, "expected a number");
        return false;
    }
    const double v = value->valuedouble;
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi) {
        fail(where, "number out of range");
        return false;
    }
    out = v;
    return true;
}

bool Reader::numbers(const cJSON* value, const std::string& where, std::size_t n, double lo,
                     double hi, std::vector<double>& out) {
    if (!cJSON_IsArray(value) || static_cast<std::size_t>(cJSON_GetArraySize(value)) != n) {
        fail(where, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    // Gathered in a local list so that a bad element halfway leaves out as it was. An element's
    // fault names the array's place, not its index.
    std::vector<double> values;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, value) {
        double v = 0;
        if (!number(item, where, lo, hi, v)) {
            return false;
        }
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

bool Reader::optNumber(const cJSON* obj, const char* key, const std::string& where, double lo,
                       double hi, double& out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(obj, key);
    return !item || number(item, member(where, key), lo, hi, out);
}

bool Reader::optFloat(const cJSON* obj, const char* key, const std::string& where, float& out) {
    // Starting from the current value lets an absent key write the same value back.
    double v = out;
    if (!optNumber(obj, key, where, -kMaxCoordinate, kMaxCoordinate, v)) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool Reader::optInt(const cJSON* obj, const char* key, const std::string& where, int lo, int hi,
                    int& out) {
    double v = out;
    if (!optNumber(obj, key, where, lo, hi, v)) {
        return false;
    }
    // Checked after the range, so the cast below fits an int: 3.0 passes as 3, while 3.5 is a
    // fault.
    if (v != std::floor(v)) {
        fail(member(where, key), "expected a whole number");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool Reader::optBool(const cJSON* obj, const char* key, const std::string& where, bool& out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(obj, key);
    if (!item) {
        return true;
    }
    // A JSON null counts as present, so it is a fault here rather than a way to ask for the
    // default.
    if (!cJSON_IsBool(item)) {
        fail(member(where, key), "expected true or false");
        return false;
    }
    out = cJSON_IsTrue(item);
    return true;
}

bool Reader::optString(const cJSON* obj, const char* key, const std::string& where,
                       std::string& out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(obj, key);
    if (!item) {
        return true;
    }
    if (!cJSON_IsString(item)) {
        fail(member(where, key), "expected a string");
        return false;
    }
    // Copies the characters, so the result outlives the document that owns them.
    out = item->valuestring;
    return true;
}

bool Reader::optNumbers(const cJSON* obj, const char* key, const std::string& where, std::size_t n,
                        double lo, double hi, std::vector<double>& out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(obj, key);
    return !item || numbers(item, member(where, key), n, lo, hi, out);
}

} // namespace engine::json
