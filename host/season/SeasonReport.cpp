/*
 * Keeps one row of counters per feature and turns them into the summary lines. Callers raise the
 * counters through row, and lines joins them with the scheduler's run counts when it is called.
 * The rows run parallel to the feature table, so both must keep the same order and size.
 */
#include "host/season/SeasonReport.h"

#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "host/season/SeasonFeature.h"

#include <cstdio>

// The table is held by reference and must outlive the report.
SeasonReport::SeasonReport(const std::vector<SeasonFeature>& features)
    : features_(features), rows_(features.size()) {}

// The index is the entry's distance from the start of the table, so feature must be an element of
// that table; a copy would give a meaningless index.
SeasonReport::Row& SeasonReport::row(const SeasonFeature& feature) {
    return rows_[static_cast<std::size_t>(&feature - features_.data())];
}

namespace {

// An event whose scheduler rule starts above the level reached never ran: no fault of its player.
std::string unscheduledNote(const SeasonFeature& f) {
    if (f.activity < 0 || ActivityManager::getRunCount(f.activity) > 0) {
        return "";
    }
    const int from = ActivityManager::minLevelOf(f.activity);
    const int reached = LevelDataManager::getLevel();
    if (from <= reached) {
        return "";
    }
    return " never scheduled (from level " + std::to_string(from) + ", reached " +
           std::to_string(reached) + ")";
}

} // namespace

std::vector<std::string> SeasonReport::lines() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < features_.size(); ++i) {
        const SeasonFeature& f = features_[i];
        const Row& r = rows_[i];
        const std::string ran =
            f.activity >= 0 ? std::to_string(ActivityManager::getRunCount(f.activity)) : "-";
        char line[200];
        std::snprintf(line, sizeof line,
                      "season: %-16s ran %3s opened %4d played %4d paid %2d credited %9lld%s",
                      f.name, ran.c_str(), r.opened, r.played, r.paid, r.credited,
                      f.owns != nullptr ? "" : " no player");
        // The note is added outside the fixed buffer, so it is never cut short.
        out.emplace_back(std::string(line) + unscheduledNote(f));
    }
    return out;
}

std::vector<std::string> SeasonReport::neverOpened(const std::vector<std::string>& must) const {
    std::vector<std::string> missing;
    for (const std::string& name : must) {
        bool opened = false;
        for (std::size_t i = 0; i < features_.size(); ++i) {
            opened = opened || (features_[i].name == name && rows_[i].opened > 0);
        }
        // A name that is not in the table also ends up here.
        if (!opened) {
            missing.push_back(name);
        }
    }
    return missing;
}
