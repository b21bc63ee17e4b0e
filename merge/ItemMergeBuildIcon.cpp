#include "merge/ItemMergeBuildIcon.h"

#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeStorage.h"

#include "engine/NotificationCenter.h"

#include <algorithm>

std::vector<std::pair<float, float>> ItemMergeBuildIcon::finishedItems;

void ItemMergeBuildIcon::addReadyItem(int type, int level) {
    if (!LayerMergeBuild::isNeededByBuild(type, level)) {
        return;
    }
    const std::pair<float, float> item{static_cast<float>(type), static_cast<float>(level)};
    if (std::ranges::find(finishedItems, item) == finishedItems.end()) {
        finishedItems.push_back(item);
    }
}

void ItemMergeBuildIcon::refreshReadyItems() {
    const std::size_t before = finishedItems.size();
    finishedItems.clear();
    LayerMergeBoard::collectBuildReadyItems();
    LayerMergeStorage::collectBuildReadyItems();
    if (finishedItems.size() != before) {
        engine::NotificationCenter::getInstance().post(kReadyNotice);
    }
}

std::shared_ptr<ItemMergeBuildIcon> ItemMergeBuildIcon::create() {
    return std::make_shared<ItemMergeBuildIcon>();
}

void ItemMergeBuildIcon::bindNode(engine::Node* node, engine::Node* parent) {
    iconNode = node;
    if (parent) {
        parent->addChild(self());
    }
}
