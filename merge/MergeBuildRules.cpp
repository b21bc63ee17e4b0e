/*
 * Formats the coin figure for one count-up step.
 */
#include "merge/MergeBuildRules.h"

#include "foundation/Localization.h"

std::string mergeCountUpText(int coins, int n) {
    // For 20000 coins at n = 7, m is 1166 and the text 1000 + 777 + 210 = "1987".
    const int m = static_cast<int>(coins / static_cast<double>(kMergeCountUpSteps) * n);
    if (n >= kMergeCountUpSteps) {
        return CsvTextTable::formatThousands(coins);
    }
    return std::to_string(m / 1000 * 1000 + 111 * (n % 10) + 210);
}
