/*
 * Answers the jackpot's rule questions as pure functions: what a pocket pays, how full the lucky
 * bar is, how a drop is paid, and where the ball pays or is caught. The functions keep no state,
 * so the scene passes in stored values, times and positions with each call.
 */
#include "events/minigames/jackpot/JackpotRules.h"

#include <algorithm>

namespace {

struct PocketRect {
    float x;
    float y;
    float width;
    float height;
};

// Lower-left corners in scene space; index 4 is the centre chute, which never pays by contact.
constexpr std::array<PocketRect, 9> kPocketRects{{
    {207.0f, 599.0f, 32.0f, 32.0f},
    {241.0f, 559.0f, 32.0f, 32.0f},
    {273.69f, 538.45f, 32.0f, 32.0f},
    {307.91f, 526.87f, 32.0f, 32.0f},
    {344.0f, 436.0f, 32.0f, 50.0f},
    {379.85f, 526.87f, 32.0f, 32.0f},
    {413.85f, 538.45f, 32.0f, 32.0f},
    {447.0f, 559.0f, 32.0f, 32.0f},
    {480.16f, 599.0f, 32.0f, 32.0f},
}};
// The scene raises its layout by the same 80 on tall screens; the two values must change together,
// or the rectangles no longer lie over the drawn pockets.
constexpr float kTallScreenShift = 80.0f;

constexpr float kChuteLeft = 53.0f;
constexpr float kChuteRight = 78.0f;
constexpr float kChuteBottom = -395.0f;
constexpr float kCupCentre = 65.0f;
constexpr float kSlowSlide = 0.64f;
constexpr float kFastSlide = 0.3f;

} // namespace

JackpotPocketReward jackpotPocketReward(int pocket, int boosterDraw) {
    JackpotPocketReward reward =
        kJackpotPocketRewards[static_cast<std::size_t>(std::clamp(pocket, 0, 9))];
    if (reward.kind == JackpotRewardKind::RandomBooster) {
        const JackpotBoosterDraw& draw =
            kJackpotRandomBoosters[static_cast<std::size_t>(std::clamp(boosterDraw, 0, 3))];
        reward.item = draw.item;
        reward.icon = draw.icon;
    }
    return reward;
}

// The sum runs over the filled steps: 1 gives 50 / 198 = 25.3, 2 gives 50.5, 3 gives 73.2 and 4
// gives 100.5. Other step counts are clamped into 0..4.
float jackpotLuckyPercent(int steps) {
    int sum = 0;
    const int filled = std::clamp(steps, 0, static_cast<int>(kJackpotStepTable.size()));
    for (int i = 0; i < filled; ++i) {
        sum += kJackpotStepTable[static_cast<std::size_t>(i)];
    }
    return static_cast<float>(sum) / 198.0f * 100.0f;
}

// With a last advance at 1000 the wait ends at 11800. A clock set back makes the difference
// negative, which still counts as waiting.
bool jackpotLuckyWaiting(int lastAdvance, int now) {
    return lastAdvance != 0 && static_cast<long long>(now) - lastAdvance < kJackpotLuckyWait;
}

JackpotPayment jackpotDropPayment(int freeDrops, int coins) {
    if (freeDrops >= 1) {
        return JackpotPayment::FreeDrop;
    }
    return coins >= kJackpotDropPrice ? JackpotPayment::Coins : JackpotPayment::None;
}

int jackpotPocketAt(engine::Vec2 p, bool tallScreen) {
    const float shift = tallScreen ? kTallScreenShift : 0.0f;
    for (std::size_t i = 0; i < kPocketRects.size(); ++i) {
        const PocketRect& r = kPocketRects[i];
        const bool inside = p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y + shift &&
                            p.y <= r.y + shift + r.height;
        if (inside) {
            return static_cast<int>(i) == kJackpotCentrePocket ? -1 : static_cast<int>(i);
        }
    }
    return -1;
}

bool jackpotInCatchWindow(engine::Vec2 p) {
    return p.x > kChuteLeft && p.x < kChuteRight && p.y <= kChuteBottom;
}

float jackpotCatchSeconds(float c, float last) {
    // A cup that has not moved since the last frame satisfies both direction tests, so its
    // position alone decides.
    const bool comingFromLeft = c < kCupCentre && c >= last && c > -20.0f && c < 46.0f;
    const bool comingFromRight = c >= kCupCentre && c <= last && c > 64.0f && c < 130.0f;
    return comingFromLeft || comingFromRight ? kSlowSlide : kFastSlide;
}
