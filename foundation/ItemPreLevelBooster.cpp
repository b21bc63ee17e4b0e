#include "foundation/ItemPreLevelBooster.h"

void ItemPreLevelBooster::useItem(GameItem kind) {
    if (ItemManager::isUnlimitedActive(kind) || ItemManager::getItemCount(kind) < 1) {
        return;
    }
    ItemManager::addItemCount(kind, -1);
}
