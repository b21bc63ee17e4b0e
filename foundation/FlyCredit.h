#pragma once

// The one credit mechanism of every fly that pays on arrival (coins, item kinds and whatever goods
// a feature flies). The amount about to fly is stored as a pending credit first; each arrival moves
// its share from the pending credit to the balance in one store batch; a fly cut short pays what it
// still owes from the engine's cleanup; the launch pays whatever a killed process left pending, for
// every kind registered by then. Features register their kinds from the game's wiring, so this
// file knows none of them.

#include "engine/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlyCredit : public engine::Node {
public:
    /// Credits an amount to its balance (coins, an item kind).
    using Pay = std::function<void(int)>;

    /// Registers a kind of goods that flies: its pending key and the function that credits it
    /// (replacing an earlier one of that key; a null pay removes the kind).
    static void registerKind(const std::string& pendingKey, Pay pay);
    static bool isRegistered(const std::string& pendingKey);
    /// The pending keys of every registered kind, in registration order.
    static std::vector<std::string> registeredKinds();

    /// A holder of a fly's debt: adds amount to the pending credit under pendingKey (one store
    /// batch, joining the caller's, so a claim stored with it is never half done).
    static std::shared_ptr<FlyCredit> create(const std::string& pendingKey, int amount, Pay pay);
    /// A fly of a registered kind, paid by the kind's credit function. An unknown kind is reported
    /// and its amount stays pending until a launch that knows the kind.
    static std::shared_ptr<FlyCredit> create(const std::string& pendingKey, int amount);
    ~FlyCredit() override;

    /// Moves share from the pending credit to the balance in one batch (a zero share still pays,
    /// so its notice is posted). Nothing once the debt was settled.
    void payShare(int share);
    /// Pays whatever is still owed, even zero (nothing once the debt is settled).
    void payRest();
    /// What this fly still owes.
    long long owed() const { return owed_; }
    bool settled() const { return settled_; }

    /// A fly cut short (its node or scene removed) pays what it still owes at once.
    void onCleanup() override;

    /// Pays the pending credit under pendingKey that no fly of this process still owes (what a
    /// killed process left), and clears it.
    static void payPending(const std::string& pendingKey, const Pay& pay);
    /// The launch pass: payPending for every registered kind, in the order they were registered.
    static void payAllPending();

private:
    void settle();

    std::string key_;
    Pay pay_;
    long long owed_ = 0;
    bool settled_ = false;
};
