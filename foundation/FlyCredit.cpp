#include "foundation/FlyCredit.h"

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// What the live flies of this process still owe, per pending key: the launch's payment leaves
// these alone, so a fly in the air is never paid twice.
std::unordered_map<std::string, long long>& inFlight() {
    static std::unordered_map<std::string, long long> owed;
    return owed;
}

struct Kind {
    std::string pendingKey;
    FlyCredit::Pay pay;
};

// In registration order: the launch pass pays the kinds in the order the wiring lists them.
std::vector<Kind>& kinds() {
    static std::vector<Kind> registered;
    return registered;
}

std::vector<Kind>::iterator findKind(const std::string& pendingKey) {
    return std::find_if(kinds().begin(), kinds().end(),
                        [&](const Kind& kind) { return kind.pendingKey == pendingKey; });
}

int clampToInt(long long v) {
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

void addPending(const std::string& key, long long delta) {
    engine::KeyValueStore::instance().addInt(key, clampToInt(delta), INT_MIN);
}

} // namespace

void FlyCredit::registerKind(const std::string& pendingKey, Pay pay) {
    auto it = findKind(pendingKey);
    if (!pay) {
        if (it != kinds().end()) {
            kinds().erase(it);
        }
        return;
    }
    if (it != kinds().end()) {
        it->pay = std::move(pay);
        return;
    }
    kinds().push_back({pendingKey, std::move(pay)});
}

bool FlyCredit::isRegistered(const std::string& pendingKey) {
    return findKind(pendingKey) != kinds().end();
}

std::vector<std::string> FlyCredit::registeredKinds() {
    std::vector<std::string> keys;
    for (const Kind& kind : kinds()) {
        keys.push_back(kind.pendingKey);
    }
    return keys;
}

std::shared_ptr<FlyCredit> FlyCredit::create(const std::string& pendingKey, int amount) {
    auto it = findKind(pendingKey);
    if (it == kinds().end()) {
        engine::Diagnostics::report("fly credit", pendingKey,
                                    "no kind registered; the amount stays pending");
        return create(pendingKey, amount, nullptr);
    }
    return create(pendingKey, amount, it->pay);
}

std::shared_ptr<FlyCredit> FlyCredit::create(const std::string& pendingKey, int amount, Pay pay) {
    auto credit = std::make_shared<FlyCredit>();
    credit->key_ = pendingKey;
    credit->pay_ = std::move(pay);
    credit->owed_ = amount;
    engine::KeyValueStore::instance().batch([&] { addPending(pendingKey, amount); });
    // Without a credit function nothing could pay it here: it waits, stored, for a launch whose
    // wiring registers the kind.
    if (!credit->pay_) {
        credit->owed_ = 0;
        credit->settled_ = true;
        return credit;
    }
    inFlight()[pendingKey] += amount;
    return credit;
}

FlyCredit::~FlyCredit() {
    // A fly dropped without cleanup pays nothing here; its debt stays pending in the store, and
    // no longer counts as in flight, so the next payPending pays it.
    if (!settled_) {
        inFlight()[key_] -= owed_;
    }
}

void FlyCredit::payShare(int share) {
    if (settled_) {
        return;
    }
    owed_ -= share;
    inFlight()[key_] -= share;
    engine::KeyValueStore::instance().batch([&] {
        addPending(key_, -static_cast<long long>(share));
        if (pay_) {
            pay_(share);
        }
    });
}

void FlyCredit::payRest() {
    if (settled_) {
        return;
    }
    // Even a zero rest is paid: its notice is one of the fly's credits.
    payShare(clampToInt(owed_));
    settle();
}

void FlyCredit::settle() {
    settled_ = true;
    inFlight()[key_] -= owed_;
    owed_ = 0;
}

void FlyCredit::onCleanup() {
    payRest();
    Node::onCleanup();
}

void FlyCredit::payPending(const std::string& pendingKey, const Pay& pay) {
    auto& store = engine::KeyValueStore::instance();
    store.batch([&] {
        const long long stored = store.getInt(pendingKey, 0);
        const long long live = inFlight()[pendingKey];
        const long long orphaned = stored - live;
        if (orphaned == 0) {
            return;
        }
        addPending(pendingKey, -orphaned);
        if (pay) {
            pay(clampToInt(orphaned));
        }
    });
}

void FlyCredit::payAllPending() {
    // A copy: a credit function may register a kind.
    const std::vector<Kind> registered = kinds();
    for (const Kind& kind : registered) {
        payPending(kind.pendingKey, kind.pay);
    }
}
