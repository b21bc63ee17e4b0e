#include "merge/ItemMergeTips.h"

#include "engine/NotificationCenter.h"

std::string ItemMergeTips::contentString;

void ItemMergeTips::showTip(const std::string& text) {
    contentString = text;
    engine::NotificationCenter::getInstance().post(kShowNotice);
}
