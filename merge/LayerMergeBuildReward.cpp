/*
 * Pays out a finished build. init() opens the layout with its button disabled and repeats
 * countUpStep() on the coin text; the last step enables the button, and its release leads to
 * claim(). That closes the popup, sends off the coins, stores the progress, and then turns an open
 * build screen to its next page. The static rewardCoins has to be set before the count starts,
 * since each step and the coin flight read it afresh.
 */
#include "merge/LayerMergeBuildReward.h"

#include "merge/ItemMergeBuildIcon.h"
#include "merge/LayerMergeBuild.h"
#include "merge/MergeBuildRules.h"
#include "merge/SceneMerge.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

int LayerMergeBuildReward::rewardCoins = 10000;

namespace {

constexpr int kLayoutEntry = 3295;
constexpr int kPanelEntry = 1;
constexpr int kOpenEnd = 55;
constexpr int kCoinTextEntry = 3031;
constexpr int kButtonEntry = 213;
constexpr int kTitleRow = 434;
constexpr int kButtonRow = 437;
constexpr int kCountUpBurstStep = 60;
constexpr float kBurstY = 38.0f;
constexpr float kButtonScaleSeconds = 0.3f;
constexpr const char* kRewardOpenSound = "qx_aut_commit";
constexpr const char* kBurstFile = "alone/braz_silent.plist";
constexpr engine::Vec2 kFlyFrom{360.0f, 640.0f};
constexpr engine::Vec2 kFlyFromTall{360.0f, 720.0f};
constexpr engine::Vec2 kCounterOffset{-84.0f, 0.0f};
constexpr const char* kIndexKey = "merge_build_index";
constexpr const char* kAllKey = "merge_build_all";

struct RewardText {
    int entry;
    int row;
};
constexpr RewardText kTexts[2] = {{296, 435}, {297, 436}};

// Restores the same 10000 as the definition above, so a reset leaves no amount from an earlier
// popup behind.
const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMergeBuildReward::rewardCoins = 10000; });

} // namespace

std::shared_ptr<LayerMergeBuildReward> LayerMergeBuildReward::create() {
    auto popup = std::make_shared<LayerMergeBuildReward>();
    return popup->init() ? popup : nullptr;
}

bool LayerMergeBuildReward::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kRewardOpenSound, kOpenEnd);
    if (!root) {
        return false;
    }
    engine::Node* panel = childByEntry(root, kPanelEntry);
    setTitle(panel, kTitleRow);
    for (const RewardText& text : kTexts) {
        setTextById(dynamic_cast<engine::Text*>(childByEntry(panel, text.entry)), text.row);
    }
    button = dynamic_cast<engine::Widget*>(childByEntry(panel, kButtonEntry));
    if (button) {
        button->setTag(0);
        setTextById(textChild(button), kButtonRow);
        // Disabled and scaled to zero until the count is over, so that claim() cannot be reached
        // by a tap while the number is still rising.
        button->setEnabled(false);
        button->setScale(0.0f);
        bindButton(button);
    }
    coinText = dynamic_cast<engine::BitmapText*>(childByEntry(panel, kCoinTextEntry));
    if (coinText) {
        coinText->setString("0");
        // countUpStep() keeps its step number in this tag; starting from 0, its first run shows
        // step 1.
        coinText->setTag(0);
        // The repeat runs on the coin text with a sixtieth of a second before each step. Its step
        // count has to match the limit that countUpStep() tests, because reaching that limit is
        // what brings up the button.
        coinText->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::DelayTime::create(1.0f / 60.0f),
                                     engine::CallFunc::create([this] { countUpStep(); })),
            kMergeCountUpSteps));
    }
    return true;
}

void LayerMergeBuildReward::countUpStep() {
    if (!coinText) {
        return;
    }
    const int n = coinText->getTag() + 1;
    coinText->setTag(n);
    coinText->setString(mergeCountUpText(rewardCoins, n));
    // Tested for equality, so the burst is added at step 60 alone and not again on the steps after
    // it.
    if (n == kCountUpBurstStep) {
        addParticleEffect(coinText, kBurstFile, {coinText->getContentSize().width / 2.0f, kBurstY},
                          {0.5f, 0.5f}, 1.0f);
    }
    // Reached on the last repeat: the button starts to take taps at once while it grows from 0 to
    // full size over 0.3 seconds.
    if (n >= kMergeCountUpSteps && button) {
        button->setEnabled(true);
        button->runAction(engine::ScaleTo::create(kButtonScaleSeconds, 1.0f));
    }
}

void LayerMergeBuildReward::onButtonTouch(engine::Widget* pressed, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !pressed || pressed->getTag() != 0) {
        return;
    }
    claim();
}

void LayerMergeBuildReward::claim() {
    // Closing comes first and decides the claim: when closePopup() returns false, no coins fly and
    // the stored build stays as it is.
    if (!closePopup(80, 100, false)) {
        return;
    }
    playSound(kCloseSound);
    if (button) {
        button->setEnabled(false);
    }
    auto* screen = dynamic_cast<SceneMerge*>(getParent());
    const engine::Vec2 from = isTallScreen() ? kFlyFromTall : kFlyFrom;
    // The coins head for the merge screen's counter if the parent is a SceneMerge; otherwise they
    // go to ItemCoins::endPos.
    const engine::Vec2 to = screen ? screen->coinFlyTarget(kCounterOffset) : ItemCoins::endPos;
    // Read before the batch changes the stored value, because the steps below still need the build
    // just finished. With index 3 the batch stores 4 and page 4 is shown; with index 4 the stored
    // index stays, kAllKey is set and the method returns early.
    const int index = LayerMergeBuild::buildIndex();
    // The coins in flight and the build they finish are one claim: stored together.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::flyCoins(getParent(), from, to, rewardCoins);
        if (index < LayerMergeBuild::kBuildCount - 1) {
            setStoredInt(kIndexKey, index + 1);
        } else {
            setStoredInt(kAllKey, 1);
        }
    });
    // The last build has no page after it, so neither the page switch nor the notice follows.
    if (index >= LayerMergeBuild::kBuildCount - 1) {
        return;
    }
    engine::Node* parent = getParent();
    auto* build = parent ? dynamic_cast<LayerMergeBuild*>(parent->getChildByName(
                               getEncString(LayerMergeBuild::kNodeNameEntry)))
                         : nullptr;
    // The build screen is looked up by name and may be absent. The switch comes after the batch,
    // when the new index is already stored, and asks for a rescan so the ready list is built again
    // for the new page.
    if (build) {
        build->showPage(index + 1, true);
    }
    engine::NotificationCenter::getInstance().post(ItemMergeBuildIcon::kReadyNotice);
}
