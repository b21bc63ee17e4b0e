/*
 * Reads the balances, pending credits, event windows and diagnostics, and turns each broken rule
 * into one line of text. The checks share no state and change nothing; an empty result means that
 * nothing was found. checkQuietPoint joins the four checks of the present state. ledger and
 * storedBalances instead take a picture of the balances to be compared across a launch, and both
 * add pending credits so that paying one does not change the total.
 */
#include "host/season/SeasonInvariants.h"

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "foundation/ActivityManager.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"

#include <cstdint>

namespace {

// The raw keys of the balances the game clamps when it reads them: a stored negative value is a
// fault a clamped read would hide.
constexpr const char* kBalanceKeys[] = {"goldCount", "top_star_num", "livesNum"};
constexpr const char* kItemCountPrefix = "booster_count";

// Zero passes. A goldCount of -5 gives the line "goldCount is -5".
void checkNotNegative(const std::string& what, long long value, std::vector<std::string>& out) {
    if (value < 0) {
        out.push_back(what + " is " + std::to_string(value));
    }
}

// The range test relies on the order of the GameItem values, with UnlimitedLives tested apart
// because it is not covered by the range. A timed kind that this misses would be compared as a
// plain count, and would differ as soon as the clock moved.
bool isTimedKind(GameItem kind) {
    return (kind >= GameItem::UnlimitedLightning && kind <= GameItem::UnlimitedBucketTiles) ||
           kind == GameItem::UnlimitedLives;
}

} // namespace

namespace SeasonInvariants {

std::vector<std::string> checkBalances() {
    auto& store = engine::KeyValueStore::instance();
    std::vector<std::string> faults;
    for (const char* key : kBalanceKeys) {
        // A key not stored yet reads as 0 and passes.
        checkNotNegative(key, store.getInt(key, 0), faults);
    }
    // Each kind is read twice: raw under its inventory key, then through ItemManager.
    for (int kind = 0; kind < kGameItemCount; ++kind) {
        const std::string key = kItemCountPrefix + std::to_string(kind);
        checkNotNegative(key, store.getInt(key, 0), faults);
        // The kinds a feature keeps under its own keys (dice, tickets) answer through it.
        checkNotNegative("item " + std::to_string(kind),
                         ItemManager::getItemCount(static_cast<GameItem>(kind)), faults);
    }
    return faults;
}

std::vector<std::string> checkSettled() {
    auto& store = engine::KeyValueStore::instance();
    std::vector<std::string> faults;
    // Each registered kind's name is also the store key of its pending amount. Any value but 0 is
    // reported, a negative one too.
    for (const std::string& key : FlyCredit::registeredKinds()) {
        const int pending = store.getInt(key, 0);
        if (pending != 0) {
            faults.push_back(key + " still holds " + std::to_string(pending));
        }
    }
    return faults;
}

std::vector<std::string> checkEvents() {
    std::vector<std::string> faults;
    const std::int64_t now = nowSeconds();
    for (int type = 0; type < kActivityCount; ++type) {
        const int end = readStoredEndTime(ActivityManager::endKeyOf(type));
        // An end time of 0 means no window was stored, and a window whose end has been reached
        // needs no check.
        if (end == 0 || now >= end) {
            continue;
        }
        const std::string name = "event " + std::to_string(type);
        // The window can't have more time left than a whole run. With a run of 3600 s, an end 4000
        // s away is reported here, and an end 3000 s away goes on to the test that the event is
        // really running.
        if (end - now > ActivityManager::runLengthOf(type)) {
            faults.push_back(name + " ends in " + std::to_string(end - now) +
                             " s, beyond its run of " +
                             std::to_string(ActivityManager::runLengthOf(type)) + " s");
        } else if (ActivityManager::leftTimeOf(type) <= 0) {
            faults.push_back(name + " has not ended and does not run");
        }
    }
    return faults;
}

std::vector<std::string> checkResources() {
    std::vector<std::string> faults;
    for (const auto& d : engine::Diagnostics::all()) {
        // Diagnostics of other categories are passed over.
        if (d.category == "missing") {
            faults.push_back("missing " + d.subject + " " + d.message);
        }
    }
    return faults;
}

// Balances and pending credits are summed, so 900 coins with 100 pending read "coins 1000", the
// same as after the credit is paid. The item counts carry no names, only their order, so two
// ledgers compare only while the set and order of the kinds are the same.
std::string ledger() {
    auto& store = engine::KeyValueStore::instance();
    std::string text =
        "coins " + std::to_string(ItemCoins::getCoins() + store.getInt(ItemCoins::kPendingKey, 0)) +
        " stars " + std::to_string(store.getInt(kBalanceKeys[1], 0)) + " items";
    for (int kind = 0; kind < kGameItemCount; ++kind) {
        const auto item = static_cast<GameItem>(kind);
        // Coins are counted above; a timed kind's count is the time left, which the clock moves.
        if (item == GameItem::Coins || isTimedKind(item)) {
            continue;
        }
        text += " " + std::to_string(
                          ItemManager::getItemCount(item) +
                          store.getInt(ItemManager::kPendingKeyPrefix + std::to_string(kind), 0));
    }
    return text;
}

std::map<std::string, long long> storedBalances() {
    auto& store = engine::KeyValueStore::instance();
    // Each pair holds a balance's key and the key of its pending credit. Timed kinds are left out
    // because their value changes with the clock.
    std::vector<std::pair<std::string, std::string>> pairs = {
        {kBalanceKeys[0], ItemCoins::kPendingKey}, {kBalanceKeys[1], ""}};
    for (int kind = 0; kind < kGameItemCount; ++kind) {
        if (!isTimedKind(static_cast<GameItem>(kind))) {
            pairs.emplace_back(kItemCountPrefix + std::to_string(kind),
                               ItemManager::kPendingKeyPrefix + std::to_string(kind));
        }
    }
    std::map<std::string, long long> balances;
    for (const auto& [key, pending] : pairs) {
        // A balance not stored yet reads as its default, which only the game knows.
        if (store.has(key)) {
            // The first value is widened before the addition, so two large ints can't overflow. A
            // pair without a pending key counts its balance alone.
            balances[key] = static_cast<long long>(store.getInt(key, 0)) +
                            (pending.empty() ? 0 : store.getInt(pending, 0));
        }
    }
    return balances;
}

// A balance of 500 with 50 pending is 550 before the launch. Paid once it is still 550, paid twice
// it is 600 and is reported.
std::vector<std::string> compareBalances(const std::map<std::string, long long>& before) {
    const std::map<std::string, long long> now = storedBalances();
    std::vector<std::string> faults;
    for (const auto& [key, value] : before) {
        const auto it = now.find(key);
        // A key that has disappeared counts as 0. Keys found only after the launch are not looked
        // at, because the loop goes over the earlier ones.
        const long long after = it != now.end() ? it->second : 0;
        if (after != value) {
            faults.push_back(key + " with its pending credit was " + std::to_string(value) +
                             " before the launch, " + std::to_string(after) + " after");
        }
    }
    return faults;
}

std::vector<std::string> checkQuietPoint() {
    std::vector<std::string> faults = checkBalances();
    for (auto* check : {checkSettled, checkEvents, checkResources}) {
        for (std::string& fault : check()) {
            faults.push_back(std::move(fault));
        }
    }
    return faults;
}

} // namespace SeasonInvariants
