#include "events/offers/wheel/LayerTreasureWheel.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/offers/wheel/LayerSaleTreasureWheelComplete.h"
#include "events/offers/wheel/LayerSaleTreasureWheelHelp.h"
#include "events/offers/wheel/LayerTreasureWheelOffer.h"
#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"
#include "foundation/ActivityManager.h"
#include "foundation/EffectNodes.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdlib>
#include <utility>
#include <vector>

int LayerTreasureWheel::endTime = -1;
int LayerTreasureWheel::rewardIndexRight = 0;
int LayerTreasureWheel::rewardIndexLeft = 0;

namespace {

constexpr const char* kEndKey = "treasure_wheel_endtime";
constexpr const char* kBoughtKey = "treasure_wheel_bought";
constexpr const char* kBoughtTimesKey = "treasure_wheel_bought_times";
constexpr const char* kEliteKey = "treasure_wheel_elite";
constexpr const char* kCanShowKey = "treasure_wheel_canshow";
constexpr int kSteeredBigPrize = 4;
// The offers' shared countdown timeline.
constexpr int kBadgeTimelineEntry = 3525;
constexpr float kTickSeconds = 1.0f;
constexpr int kLayoutEntry = 3600;
// Node names of the two offers, which the purchase delivery looks up.
constexpr int kOfferEntry = 2640;
constexpr int kOfferX100Entry = 2641;
constexpr int kOpenEnd = 75;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kTurnDegrees = 4320;
constexpr int kSectorDegrees = 45;
constexpr const char* kTextTable = "display_treasure_wheel.csv";
constexpr int kBoughtRow = 3;
constexpr int kNotBoughtRow = 17;
constexpr const char* kSpinSound = "qx_fos_activity";

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerTreasureWheel::endTime = -1;
    LayerTreasureWheel::rewardIndexRight = 0;
    LayerTreasureWheel::rewardIndexLeft = 0;
});

int sectorDraw() {
    return randomInt() % LayerTreasureWheel::kSectorCount;
}

// A stored index outside the wheel reads as sector 0.
int validSector(int sector) {
    return sector >= 0 && sector < LayerTreasureWheel::kSectorCount ? sector : 0;
}

} // namespace

// [SECTION] Rules

int chooseWheelRightSector(int boughtTimes, const std::function<bool(int)>& isBigPrize,
                           const std::function<int()>& draw) {
    if (boughtTimes > kSteeredBigPrize) {
        return validSector(draw());
    }
    const bool wantBig = boughtTimes == kSteeredBigPrize;
    bool reachable = false;
    for (int sector = 0; sector < LayerTreasureWheel::kSectorCount; ++sector) {
        reachable = reachable || isBigPrize(sector) == wantBig;
    }
    int sector = validSector(draw());
    // With every sector x100 the ordinary wish could never be met: the draw stands.
    while (reachable && isBigPrize(sector) != wantBig) {
        sector = validSector(draw());
    }
    return sector;
}

bool listMarksBigPrize(const std::string& stored, int sector) {
    if (sector == 0) {
        return true;
    }
    if (sector < 0) {
        return false;
    }
    const std::vector<std::string> entries = splitString(stored, "*");
    return static_cast<std::size_t>(sector) < entries.size() &&
           std::atoi(entries[static_cast<std::size_t>(sector)].c_str()) != 0;
}

std::string markBigPrizeSector(const std::string& stored, int k) {
    // The empty text of a new run holds no entries, not one empty one.
    const std::vector<std::string> entries =
        stored.empty() ? std::vector<std::string>{} : splitString(stored, "*");
    std::string text;
    for (int i = 0; i < LayerTreasureWheel::kSectorCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (i == k) {
            text += "1";
        } else {
            text += index < entries.size() ? entries[index] : "0";
        }
        if (i + 1 < LayerTreasureWheel::kSectorCount) {
            text += "*";
        }
    }
    return text;
}

// [SECTION] Stored state

int LayerTreasureWheel::getLeftTime() {
    return eventLeftTime(endTime, kEndKey, kRunLength);
}

void LayerTreasureWheel::reset() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.batch([&] {
        storeEndTime(kEndKey, nowSeconds() + kRunLength);
        store.setString(kEliteKey, "");
        store.setInt(kBoughtTimesKey, 0);
    });
}

void LayerTreasureWheel::setBought(bool bought) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    if (!bought) {
        store.addInt(kBoughtKey, -1, 0);
        return;
    }
    store.batch([&] {
        store.addInt(kBoughtTimesKey, 1, 0);
        store.addInt(kBoughtKey, 1, 0);
    });
}

bool LayerTreasureWheel::isBought() {
    return getStoredInt(kBoughtKey, 0) > 0;
}

int LayerTreasureWheel::getBoughtTimes() {
    return getStoredInt(kBoughtTimesKey, 0);
}

bool LayerTreasureWheel::isBigPrizeSector(int sector) {
    return listMarksBigPrize(engine::KeyValueStore::instance().getString(kEliteKey), sector);
}

void LayerTreasureWheel::setBigPrizeSector(int sector) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.setString(kEliteKey, markBigPrizeSector(store.getString(kEliteKey), sector));
}

int LayerTreasureWheel::countBigPrizeSectors() {
    int count = 0;
    for (int sector = 0; sector < kSectorCount; ++sector) {
        count += isBigPrizeSector(sector) ? 1 : 0;
    }
    return count;
}

int LayerTreasureWheel::getBoosterPrize() {
    const int sector = validSector(rewardIndexRight);
    return isBigPrizeSector(sector) ? kBigPrizeBoosters
                                    : rewardBoosterCount[static_cast<std::size_t>(sector)];
}

int LayerTreasureWheel::getCoinsPrize() {
    return rewardCoinsCount[static_cast<std::size_t>(validSector(rewardIndexLeft))];
}

void LayerTreasureWheel::chooseSectors() {
    rewardIndexRight =
        chooseWheelRightSector(getBoughtTimes(), &LayerTreasureWheel::isBigPrizeSector, sectorDraw);
    rewardIndexLeft = sectorDraw();
}

bool LayerTreasureWheel::shouldAutoShow() {
    return getLeftTime() > 0 && getStoredInt(kCanShowKey, 0) == 0;
}

void LayerTreasureWheel::markShown() {
    setStoredInt(kCanShowKey, 1);
}

// [SECTION] Screen

LayerTreasureWheel::~LayerTreasureWheel() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LayerTreasureWheel::onEnter() {
    PopupBase::onEnter();
    if (getRoot()) {
        return;
    }
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    playFrames(0, kOpenEnd);
    addDimLayer(root->getChildByName("bg"));
    panel_ = root->getChildByName("panel");
    if (!panel_) {
        return;
    }
    if (engine::Node* bar = root->getChildByName("top_bar")) {
        ItemCoins::create()->bindNode(bar->getChildByName("coin_counter"), this);
    }
    closeButton_ = tagged(panel_->getChildByName("btn_close"), kCloseTag);
    buyButton_ = tagged(panel_->getChildByName("btn_buy"), kBuyTag);
    spinButton_ = tagged(panel_->getChildByName("btn_spin"), kSpinTag);
    for (engine::Node* button :
         {closeButton_, buyButton_, tagged(panel_->getChildByName("btn_help"), kHelpTag),
          spinButton_}) {
        bindButton(button);
    }
    setTextFitted(textChild(panel_->getChildByName("status")),
                  CsvTextTable::getString(kTextTable, kNotBoughtRow));
    engine::NotificationCenter::getInstance().addObserver(this, "treasure_wheel_claimed",
                                                          [this] { onPrizeClaimed(); });
    badge_ = NodeOfferCountdown::create();
    badge_->bindNode(panel_->getChildByName("badge"), this, getEncString(kBadgeTimelineEntry));
    badge_->refreshView(getLeftTime());
    schedule([this](float) { badge_->refreshView(getLeftTime()); }, kTickSeconds, "wheel_tick");
    refreshView();
}

void LayerTreasureWheel::refreshView() {
    if (!panel_) {
        return;
    }
    const bool bought = isBought();
    if (buyButton_) {
        buyButton_->setVisible(!bought);
    }
    if (auto* status = textChild(panel_->getChildByName("status"))) {
        setTextLines(status,
                     CsvTextTable::getString(kTextTable, bought ? kBoughtRow : kNotBoughtRow),
                     bought ? 3 : 2);
    }
    for (int sector = 0; sector < kSectorCount; ++sector) {
        const std::string label =
            isBigPrizeSector(sector)
                ? "x100"
                : "x" + std::to_string(rewardBoosterCount[static_cast<std::size_t>(sector)]);
        if (auto* text = textChild(panel_->getChildByName("sector" + std::to_string(sector)))) {
            text->setString(label);
        }
    }
}

void LayerTreasureWheel::setSpinning(bool spinning) {
    for (engine::Node* node : {closeButton_, spinButton_}) {
        if (auto* button = dynamic_cast<engine::Widget*>(node)) {
            button->setEnabled(!spinning);
        }
    }
}

void LayerTreasureWheel::spin() {
    setSpinning(true);
    chooseSectors();
    playSound(kSpinSound);
    // Sector i rests 45 x i degrees from the pointer after twelve whole turns.
    for (auto [name, sector] :
         {std::pair{"wheel_right", rewardIndexRight}, std::pair{"wheel_left", rewardIndexLeft}}) {
        if (engine::Node* wheel = panel_->getChildByName(name)) {
            wheel->setRotation(static_cast<float>(kTurnDegrees - kSectorDegrees * sector));
        }
    }
    runAfterDelay(
        this,
        [this] {
            addToParent(LayerSaleTreasureWheelComplete::create(), "LayerSaleTreasureWheelComplete");
        },
        kSpinToPrize);
}

void LayerTreasureWheel::onPrizeClaimed() {
    if (!isBigPrizeSector(rewardIndexRight)) {
        playSound("qx_sho_digital");
        setBigPrizeSector(rewardIndexRight);
    }
    setSpinning(false);
    refreshView();
}

void LayerTreasureWheel::addToParent(std::shared_ptr<engine::Node> popup, const std::string& name) {
    if (engine::Node* parent = getParent()) {
        parent->addChild(std::move(popup), 0, name);
    }
}

void LayerTreasureWheel::onClose() {
    // Each screen offers a spin once, on its first close, and stays open under the offer.
    if (!firstCloseDone) {
        firstCloseDone = true;
        if (countBigPrizeSectors() >= 2) {
            addToParent(LayerTreasureWheelOfferX100::create(), getEncString(kOfferX100Entry));
        } else {
            addToParent(LayerTreasureWheelOffer::create(), getEncString(kOfferEntry));
        }
        return;
    }
    closeResumingQueue(kCloseStart, kCloseEnd);
}

void LayerTreasureWheel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    playSound(kClickSound);
    switch (button->getTag()) {
    case kCloseTag:
        onClose();
        break;
    case kHelpTag:
        addToParent(LayerSaleTreasureWheelHelp::create(), "LayerSaleTreasureWheelHelp");
        break;
    case kBuyTag:
        sendPlatformMessage(kBuyMessage);
        break;
    case kSpinTag:
        if (isBought()) {
            spin();
        } else {
            playSound(kClickSound);
            sendPlatformMessage(kBuyMessage);
        }
        break;
    default:
        break;
    }
}
