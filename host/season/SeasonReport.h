#pragma once

// The season's account per feature: how often its screen opened, how many of those openings it
// played, the purchases completed while it was open and the coins credited meanwhile.

#include <cstddef>
#include <string>
#include <vector>

struct SeasonFeature;

class SeasonReport {
public:
    struct Row {
        int opened = 0;
        int played = 0;
        int paid = 0;
        long long credited = 0;
    };

    /// One row per feature of the table, in its order.
    explicit SeasonReport(const std::vector<SeasonFeature>& features);

    Row& row(const SeasonFeature& feature);
    const Row& row(std::size_t index) const { return rows_[index]; }
    /// "season: <feature> ran R opened O played P paid B credited C", one line per feature; R is
    /// the scheduler's run count ("-" outside the scheduler), "no player" ends the line of a
    /// feature the season cannot open yet, "never scheduled (from level F, reached L)" the line of
    /// an event that never ran because its rule starts above the level reached.
    std::vector<std::string> lines() const;
    /// The names among must that never opened.
    std::vector<std::string> neverOpened(const std::vector<std::string>& must) const;

private:
    const std::vector<SeasonFeature>& features_;
    std::vector<Row> rows_;
};
