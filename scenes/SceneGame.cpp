/*
 * Builds the level scene from a background picked by the level number and the tile board, and
 * connects notices to the handlers that open the coin store, show the lost level or go home. The
 * base's init() has to succeed first, because its observer and its scheduled pass are meant to
 * come before the ones added here. The scene tree owns the board, and the scene itself keeps a
 * weak reference.
 */
#include "scenes/SceneGame.h"

#include "board/LayerLose.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerQuitLevel.h"
#include "board/LayerQuitLevelOffer.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerSetting.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {

constexpr float kCoinPackInterval = 1.0f;
constexpr const char* kCoinPackKey = "scene_game_coin_packs";
constexpr engine::Color3B kBackgroundTint{128, 128, 128};
constexpr int kQuitOfferEntry = 2626;

} // namespace

std::shared_ptr<SceneGame> SceneGame::createScene() {
    auto scene = std::make_shared<SceneGame>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SceneGame::init() {
    if (!SceneBase::init()) {
        return false;
    }
    setName("SceneGame");
    LayerSetting::playBackgroundMusic();

    const int picture = backgroundIndex(LevelDataManager::getLevel());
    auto background =
        engine::Sprite::create("translate/activate" + std::to_string(picture) + ".jpg");
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The anchor is the middle of the picture's top edge and is pinned to the top centre of the
    // visible area, so surplus height runs off at the bottom.
    background->setAnchorPoint({0.5f, 1.0f});
    background->setColor(kBackgroundTint);
    background->setPosition({visible.width / 2, visible.height});
    background->setScaleY(1.0f);
    addChild(background);

    if (auto board = LayerMahjongBoard::create()) {
        board_ = board;
        addChild(board);
    }

    // Once per level scene.
    LayerQuitLevelOffer::hasShowAdd3 = false;
    LayerQuitLevel::hasPlayed = false;

    auto& notices = engine::NotificationCenter::getInstance();
    // The base registered this notice first, so its handler stays the one that runs.
    notices.addObserver(this, "show_coins_store", [this] { onShowCoinsStore(); });
    notices.addObserver(this, "go_to_level", [this] { onGoToLevel(); });
    notices.addObserver(this, "show_lose", [this] { onShowLose(); });
    addChild(RewardedVideoWatcher::create());
    notices.addObserver(this, RewardedVideoWatcher::kWatchedNotice, [this] { onVideoFinished(); });

    // Scheduled after the base's pass, so the full pass runs first in each second.
    schedule([this](float dt) { onTick(dt); }, kCoinPackInterval, kCoinPackKey);
    return true;
}

SceneGame::~SceneGame() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

int SceneGame::backgroundIndex(int level) {
    // Level 20 gives 20 / 7 = 2. Level 85 gives 12, which wraps round to 0. C++ keeps the sign of
    // a negative remainder, so level -7 gives -1, and the next line lifts it to 11.
    const int index = (level / kLevelsPerBackground) % kBackgroundCount;
    return index < 0 ? index + kBackgroundCount : index;
}

void SceneGame::onGoToLevel() {
    // Uses createScene() and not enterFrom(), so SceneHome::fromType keeps the value it already
    // has.
    engine::Director::getInstance().replaceScene(SceneHome::createScene(), kFadeSeconds);
}

void SceneGame::onShowLose() {
    if (auto lose = LayerLose::create()) {
        addChild(lose, 0, LayerLose::kNodeName);
    }
}

void SceneGame::onVideoFinished() {
    // The notice says only that a video was watched; the pending request tells for which purpose.
    // Requests other than the two quit offers are none of this handler's business.
    const VideoRequestType request = RewardedVideoWatcher::pendingRequest;
    if (request != VideoRequestType::QuitOffer && request != VideoRequestType::QuitOfferVariant) {
        return;
    }
    const std::string name = getEncString(kQuitOfferEntry);
    if (name.empty()) {
        return;
    }
    if (auto* offer = getChildByName<LayerQuitLevelOffer>(name)) {
        offer->close();
    }
}

void SceneGame::onShowCoinsStore() {
    LayerCoinStore::open(this);
}

void SceneGame::onTick(float) {
    deliverPendingPurchases();
}

// Hides the base's method of the same name without overriding it. The base's tick still runs the
// full pass.
void SceneGame::deliverPendingPurchases() {
    if (!isDeliveringScene()) {
        return;
    }
    deliverCoinPack(this, false);
}

LayerMahjongBoard* SceneGame::getBoard() const {
    // The pointer does not own the board and is null once the board is gone, so fetch it anew for
    // each use.
    return board_.lock().get();
}
