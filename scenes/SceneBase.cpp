#include "scenes/SceneBase.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"

#include <string>

namespace {

constexpr float kDeliveryInterval = 1.0f;
constexpr const char* kDeliveryKey = "scene_base_delivery";

} // namespace

std::shared_ptr<SceneBase> SceneBase::createScene() {
    auto scene = std::make_shared<SceneBase>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SceneBase::init() {
    addChild(RewardedVideoWatcher::create());
    engine::NotificationCenter::getInstance().addObserver(this, "show_coins_store",
                                                          [this] { onShowCoinsStore(); });
    schedule([this](float dt) { onTick(dt); }, kDeliveryInterval, kDeliveryKey);
    return true;
}

SceneBase::~SceneBase() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void SceneBase::onShowCoinsStore() {
    LayerCoinStore::open(this);
}

void SceneBase::onTick(float) {
    deliverPendingPurchases();
}

bool SceneBase::deliverCoinPack(bool refreshOpenStore) {
    for (int id = 1; id <= LayerCoinStore::kPackCount; ++id) {
        if (!LayerCoinStore::hasUndeliveredPurchase(id)) {
            continue;
        }
        const int coins = LayerCoinStore::coinsCount[id - 1];
        // The count-down and the coins are one transaction: a process killed between them
        // neither loses the purchase nor pays it twice.
        engine::KeyValueStore::instance().batch([&] {
            LayerCoinStore::countPurchase(id, false);
            ItemCoins::addCoins(coins);
        });
        if (refreshOpenStore) {
            if (auto* store =
                    getChildByName<LayerCoinStore>(getEncString(LayerCoinStore::kNodeNameEntry))) {
                store->refreshCoins();
            }
        }
        auto popup = LayerMessagePopup::create();
        addChild(popup, LayerMessagePopup::kCoinPackZ);
        const MessagePopupTexts& texts = LayerMessagePopup::kCoinPackTexts;
        popup->init(LayerMessagePopup::kCoinPackLayout, texts.titleId, texts.messageId,
                    texts.buttonId, texts.lineCount);
        if (engine::Text* amount = popup->getMessageText()) {
            amount->setString(std::to_string(coins));
            amount->setScale(1.0f);
        }
        return true;
    }
    return false;
}

void SceneBase::deliverPendingPurchases() {
    deliverCoinPack(true);
}
