#pragma once

// The one-time guide over the villa view that walks the player through the first purchase: a
// pet and a pointing hand with a speech bubble, a button over the marker that opens the view's
// buy panel, and one over the panel that buys. Its closing resumes the arrival queue.

#include "engine/Node.h"
#include "foundation/PopupBase.h"

#include <memory>

namespace engine {
class SkeletonNode;
class Text;
} // namespace engine

class LayerVillaGuide : public PopupBase {
public:
    // String-table entries of the guide's layout and nodes.
    static constexpr int kLayoutEntry = 1260;
    static constexpr int kNextEntry = 1042;
    static constexpr int kBuyEntry = 1043;
    static constexpr int kSkipEntry = 1266;
    static constexpr int kSkipTextEntry = 1267;
    static constexpr int kActorsEntry = 1268;
    static constexpr int kTextEntry = 871;

    static constexpr int kSkipTag = 3;
    /// The layout may give a second skip button this tag.
    static constexpr int kOtherSkipTag = 2;
    static constexpr int kNextTag = 16;
    static constexpr int kBuyTag = 17;
    static constexpr int kSkipRow = 149;
    static constexpr int kMarkerStepRow = 237;
    static constexpr int kPanelStepRow = 238;
    static constexpr int kDoneStepRow = 240;
    /// The guide's closing waits for its bubble to fold away before the queue goes on.
    static constexpr float kCloseSeconds = 0.33f + 3.7f;
    /// The home scene takes no touch for this long after the panel opens.
    static constexpr float kNextLockSeconds = 0.75f;

    static std::shared_ptr<LayerVillaGuide> create();
    bool init();
    /// Shows guide step 1 (at the marker), 3 (done) or another (at the open panel); the guide
    /// never returns once shown.
    void show(int step);
    int getStep() const { return step_; }
    /// Posts "check_show_layer" and removes the guide after kCloseSeconds; the first call acts.
    void close();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Node* getSkipButton() const { return skip_; }
    engine::Node* getNextButton() const { return next_; }
    engine::Node* getBuyButton() const { return buy_; }
    engine::SkeletonNode* getHand() const { return hand_; }
    engine::SkeletonNode* getPet() const { return pet_; }
    engine::Text* getText() const { return text_; }

private:
    void setUpSkip(engine::Node* bubble);
    void addActors(engine::Node* holder);
    void place(engine::Vec2 hand, int textRow);
    void onNext();
    void onBuy();

    int step_ = 0;
    engine::Node* next_ = nullptr;
    engine::Node* buy_ = nullptr;
    engine::Node* skip_ = nullptr;
    engine::SkeletonNode* hand_ = nullptr;
    engine::SkeletonNode* pet_ = nullptr;
    engine::Text* text_ = nullptr;
};
