#pragma once

// The wish wheel: its stored state as statics, and the wheel screen. Every 10 tickets buy a spin
// of eight sectors; the highest percent of the cycle is the pot, the bonus of the wheel's pack.
// A spin's tickets, its count and the pot's rise are stored when it starts; its screen shows
// them at the moments of its 8.33-s course.

#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <optional>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class LayerWishWheel : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kSpinTag = 1;
    static constexpr int kPackTag = 2;
    static constexpr int kRunLength = 86400;
    static constexpr int kPackMessage = 81;
    /// The node name, under which delivery finds the open wheel.
    static constexpr int kNameEntry = 2643;
    // -1 until first read from "wish_wheel_endtime".
    static int endTime;
    static int getLeftTime();
    /// A new cycle: no spins, pot 30, 10 tickets.
    static void reset();
    /// Tickets held; a stored negative value reads as 0.
    static int getTickets();
    /// Adds n to the tickets (a negative store counts as 0).
    static void addTickets(int n);
    /// The pot in percent; 30 or less reads as 30.
    static int getPot();
    static int getSpinTimes();

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Redraws from the stored state (what a running spin has not shown yet stays as it was).
    void refreshView();
    /// Starts a spin when 10 tickets or more are held.
    void spin();

    int refreshCount = 0; ///< redraws asked for by others (the delivery)
    bool isSpinning() const { return spinning_; }
    int getDrawnSector() const { return sector_; }
    engine::Node* getPanel() const { return panel_; }
    engine::Node* getWheel() const { return wheel_; }
    engine::Node* getPointer() const { return pointer_; }
    engine::Node* getHighlight() const { return highlight_; }
    engine::Widget* getSpinButton() const { return spinButton_; }
    engine::Widget* getPackButton() const { return packButton_; }
    engine::Widget* getCloseButton() const { return closeButton_; }
    engine::Text* getPotText() const { return potText_; }
    engine::Text* getTicketsText() const { return ticketsText_; }
    engine::Text* getPackLabel(int i) const;

private:
    void build();
    void redraw();
    void bindWheel();
    void bindButtons();
    void setButtonsEnabled(bool enabled);
    void playBurst();
    void sendPotParticle();
    void showCharge(int spin, bool raised);
    void showPotRise(int spin);

    engine::Node* panel_ = nullptr;
    engine::Node* wheel_ = nullptr;
    engine::Node* pointer_ = nullptr;
    engine::Node* highlight_ = nullptr;
    engine::Node* burstOrigin_ = nullptr;
    engine::Widget* spinButton_ = nullptr;
    engine::Widget* closeButton_ = nullptr;
    engine::Widget* packButton_ = nullptr;
    engine::Node* ready_ = nullptr;
    engine::Node* need_ = nullptr;
    engine::Text* ticketsText_ = nullptr;
    engine::Node* packPanel_ = nullptr;
    engine::Node* potPanel_ = nullptr;
    engine::Text* potText_ = nullptr;
    engine::Node* potLabel_ = nullptr;
    engine::Node* potEffect_ = nullptr;
    std::shared_ptr<engine::Timeline> potEffectTimeline_;
    std::array<engine::Text*, 5> packLabels_{};
    // What a running spin has stored but not shown yet.
    std::optional<int> shownTickets_;
    std::optional<int> shownPot_;
    int sector_ = 0;
    int spinCount_ = 0;
    bool spinning_ = false;
    bool built_ = false;
};
