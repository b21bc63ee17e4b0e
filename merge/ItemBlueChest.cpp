#include "merge/ItemBlueChest.h"

#include "engine/NotificationCenter.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

std::string countKey(int kind) {
    return "merge_chest_count" + std::to_string(kind);
}

bool isKind(int kind) {
    return kind >= 0 && kind < ItemBlueChest::kKindCount;
}

} // namespace

int ItemBlueChest::chestCount(int kind) {
    if (!isKind(kind)) {
        return 0;
    }
    return getStoredInt(countKey(kind), kind == 0 ? 2 : 0);
}

void ItemBlueChest::addChests(int delta, int kind) {
    if (!isKind(kind)) {
        return;
    }
    const long long count = static_cast<long long>(chestCount(kind)) + delta;
    setStoredInt(countKey(kind), static_cast<int>(std::clamp<long long>(count, 0, INT_MAX)));
    engine::NotificationCenter::getInstance().post(kChangedNotice);
}

int ItemBlueChest::getTickets() {
    return getStoredInt("merge_ticket", 0);
}
