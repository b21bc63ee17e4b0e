#include "host/season/SeasonReport.h"

#include "foundation/ActivityManager.h"
#include "host/season/SeasonFeature.h"

#include <cstdio>

SeasonReport::SeasonReport(const std::vector<SeasonFeature>& features)
    : features_(features), rows_(features.size()) {}

SeasonReport::Row& SeasonReport::row(const SeasonFeature& feature) {
    return rows_[static_cast<std::size_t>(&feature - features_.data())];
}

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
        out.emplace_back(line);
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
        if (!opened) {
            missing.push_back(name);
        }
    }
    return missing;
}
