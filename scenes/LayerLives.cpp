/*
 * Stores the count of lives, the start of the running regeneration period and the end of unlimited
 * lives as integers in the key-value store, and draws them in a popup. Regeneration is worked out
 * on demand: updateRegeneration compares the stored start with the current time and credits the
 * whole periods that have passed. The open popup drives this through refreshView, once from init
 * and then on a one-second tick. While unlimited lives run, refreshView returns before that step,
 * so it credits nothing.
 */
#include "scenes/LayerLives.h"

#include "engine/KeyValueStore.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <climits>

namespace {

// Saved values are found by these exact strings, so a changed spelling would make existing saves
// read as the defaults.
constexpr const char* kLivesKey = "livesNum";
constexpr const char* kPeriodStartKey = "lose_lives_time";
constexpr const char* kUnlimitedEndKey = "unlimitied_live_end_time";

// String-table entries of the popup's layout and nodes.
constexpr int kLayoutEntry = 1634;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kLivesPanelEntry = 1639;
constexpr int kCountdownEntry = 68;
constexpr int kNextCaptionEntry = 1642;
constexpr int kFullCaptionEntry = 1643;
constexpr int kLivesTextEntry = 69;
constexpr int kSpeedBadgeEntry = 67;
constexpr int kTitleEntry = 300;
constexpr int kCloseEntry = 213;
constexpr int kOkEntry = 440;

// Main-table rows.
constexpr int kTitleRow = 0;
constexpr int kNextCaptionRow = 1;
constexpr int kFullCaptionRow = 2;
constexpr int kOkRow = 3;
constexpr int kUnlimitedCaptionRow = 4;

// An "8" turned upright reads as the infinity sign of unlimited lives.
constexpr float kInfinityRotation = 90.0f;

void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// Sums and differences of times are formed in long long and narrowed here, so an extreme value
// stops at the int limit instead of wrapping.
int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

int LayerLives::getLives() {
    // The count is always 0..5: an edited or damaged store must not grant lives beyond them.
    return std::clamp(getStoredInt(kLivesKey, kMaxLives), 0, kMaxLives);
}

void LayerLives::setLives(int n) {
    // The old count must be read before the write, because the test below compares the two. Going
    // from 5 to 4 starts a period; going from 3 to 4 does not, since the count rose.
    const int before = getLives();
    const int lives = std::clamp(n, 0, kMaxLives);
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kLivesKey, lives);
        // Only the first loss from a full set starts the period; later losses leave it running.
        if (lives < before && lives == kMaxLives - 1) {
            setStoredInt(kPeriodStartKey, nowSeconds());
        }
    });
}

int LayerLives::regenerationPeriod() {
    const int percent = ItemManager::getItemCount(GameItem::PercentLifeRegeneration);
    if (percent < 1) {
        return kBasePeriodSeconds;
    }
    // The percent is a gain in speed, so it divides the period: 50 gives 1800 / 1.5 = 1200
    // seconds, and 100 gives 900.
    const float period =
        static_cast<float>(kBasePeriodSeconds) / (static_cast<float>(percent) / 100.0f + 1.0f);
    // A huge percent must not make the period zero (it divides the elapsed time).
    return std::max(1, static_cast<int>(period));
}

int LayerLives::updateRegeneration() {
    const int start = getStoredInt(kPeriodStartKey, 0);
    const int now = nowSeconds();
    const long long period = regenerationPeriod();
    const long long elapsed = static_cast<long long>(now) - start;
    // A start of 0 means that no period is running. A negative elapsed time means the clock now
    // reads earlier than the start, and nothing is credited until it catches up.
    if (start <= 0 || elapsed < 0) {
        return -1;
    }
    // With a period of 1800 and 1000 seconds elapsed, 800 are left. The result here is at least 1,
    // so it can't be confused with the -1 of the other paths.
    if (elapsed < period) {
        return static_cast<int>(period - elapsed);
    }
    // For example, 4000 seconds at a period of 1800 give 2 lives, and the 400 left over do not
    // count towards the next one.
    const long long regenerated = elapsed / period;
    engine::KeyValueStore::instance().batch([&] {
        // The lives go first, because the next write reads the new count to choose between a fresh
        // period and 0, which stops regeneration at a full set.
        setLives(clampToInt(getLives() + regenerated));
        // The remainder is dropped: the next period starts now.
        setStoredInt(kPeriodStartKey, getLives() < kMaxLives ? now : 0);
    });
    return -1;
}

bool LayerLives::isUnlimited() {
    return nowSeconds() < getStoredInt(kUnlimitedEndKey, 0);
}

int LayerLives::getUnlimitedLeftTime() {
    // Widened before subtracting, since the difference of two ints may not fit an int.
    const long long left = static_cast<long long>(getStoredInt(kUnlimitedEndKey, 0)) - nowSeconds();
    return left > 0 ? clampToInt(left) : 0;
}

void LayerLives::addUnlimitedTime(int seconds) {
    const int end = getStoredInt(kUnlimitedEndKey, 0);
    const int now = nowSeconds();
    // Time still running is extended, not replaced: at 1000 with an end of 1600, adding 300 gives
    // 1900. With an expired end of 400 it gives 1300.
    const long long base = end > now ? end : now;
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kUnlimitedEndKey, clampToInt(base + seconds));
        setLives(kMaxLives);
    });
}

// [SECTION] popup ------------------------------------------------------------------------------

std::shared_ptr<LayerLives> LayerLives::create() {
    auto popup = std::make_shared<LayerLives>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

bool LayerLives::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = childByEntry(childByEntry(root, kPanelEntry), kControlsEntry);
    engine::Node* panel = childByEntry(controls, kLivesPanelEntry);
    // The casts give null for a node that is absent or is no Text, which is why refreshView tests
    // these pointers before use.
    countdownText_ = dynamic_cast<engine::Text*>(childByEntry(panel, kCountdownEntry));
    nextCaption_ = dynamic_cast<engine::Text*>(childByEntry(panel, kNextCaptionEntry));
    fullCaption_ = dynamic_cast<engine::Text*>(childByEntry(panel, kFullCaptionEntry));
    livesText_ = dynamic_cast<engine::Text*>(childByEntry(panel, kLivesTextEntry));
    speedBadge_ = childByEntry(panel, kSpeedBadgeEntry);
    setTextById(textChild(childByEntry(controls, kTitleEntry)), kTitleRow);

    engine::Node* ok = childByEntry(controls, kOkEntry);
    bindButton(childByEntry(controls, kCloseEntry));
    bindButton(ok);
    setTextById(textChild(ok), kOkRow);

    refreshView();
    schedule([this](float) { refreshView(); }, 1.0f, "on_tick");
    return true;
}

void LayerLives::refreshView() {
    setTextById(nextCaption_, kNextCaptionRow);
    if (isUnlimited()) {
        setTextByIdLines(fullCaption_, kUnlimitedCaptionRow, 2);
        if (livesText_) {
            livesText_->setString("8");
            livesText_->setRotation(kInfinityRotation);
        }
        showNode(nextCaption_, false);
        showNode(fullCaption_, true);
        showNode(countdownText_, false);
        showNode(speedBadge_, false);
        return;
    }
    setTextByIdLines(fullCaption_, kFullCaptionRow, 2);
    // Must run before getLives below, so that the count drawn includes the lives credited by this
    // very call.
    const int left = updateRegeneration();
    if (left >= 0 && countdownText_) {
        countdownText_->setString(formatCountdown(left));
    }
    const int lives = getLives();
    if (livesText_) {
        livesText_->setString(std::to_string(lives));
        // Undoes the quarter turn of the unlimited state, which uses the same text node.
        livesText_->setRotation(0.0f);
    }
    const bool full = lives >= kMaxLives;
    showNode(nextCaption_, !full);
    showNode(countdownText_, !full);
    showNode(fullCaption_, full);
    showNode(speedBadge_, ItemManager::getItemCount(GameItem::PercentLifeRegeneration) > 0);
}

// The close and OK buttons are both bound here and do the same thing, so the button itself is not
// looked at.
void LayerLives::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    closePopup(kCloseStart, kCloseEnd);
}
