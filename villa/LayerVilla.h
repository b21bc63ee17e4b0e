#pragma once

// The home-decoration view behind the home scene's widgets: one of five villas whose furniture
// pieces are bought in order with stars, the marker at the next piece with its buy panel, the
// star fly and reveal of a purchase, the villa's completion, the pet, and panning. The rules
// live in villa/VillaRules.h; this class reads the store, builds the nodes and animates them.

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SkeletonNode;
class Sprite;
class Text;
class Timeline;
} // namespace engine

class LayerVilla : public engine::Layer {
public:
    static constexpr const char* kStarsKey = "top_star_num";
    static constexpr int kVillaCount = 5;

    // String-table entries of the villa layouts' nodes and files.
    static constexpr int kViewEntry = 631;
    static constexpr int kTextEntry = 871;
    static constexpr int kCloseEntry = 877;
    static constexpr int kNotEnoughLayoutEntry = 1285;
    static constexpr int kNotEnoughCloseEntry = 1287;
    static constexpr int kNotEnoughPanelEntry = 1289;
    static constexpr int kMarkerEntry = 1292;
    static constexpr int kPanelEntry = 1293;
    static constexpr int kMarkerTimelineEntry = 1296;
    static constexpr int kPanelTimelineEntry = 1297;
    static constexpr int kBuyInnerEntry = 1345;
    static constexpr int kPriceButtonEntry = 1346;
    static constexpr int kPriceStarEntry = 1347;
    static constexpr int kPriceTextEntry = 1349;
    static constexpr int kPetEntry = 1350;
    static constexpr int kBubbleEntry = 1351;
    static constexpr int kNotEnoughNameEntry = 1354;
    static constexpr int kHomeStarsEntry = 1711;

    static constexpr int kNotEnoughRow = 150;
    static constexpr int kPanelRow = 304;
    static constexpr const char* kGameVillaViewName = "GameVillaView";

    /// The live view, or empty.
    static std::weak_ptr<LayerVilla> instance;
    /// The villa shown, 0..4.
    static int m_petIndex;
    /// The villa view shows (false once all villas are finished and none was picked: the home
    /// scene then shows the build area).
    static bool isShow;

    static int getStars();
    static void setStars(int stars);
    /// Chooses the villa to show before the home scene builds its view.
    static void prepareVillaData();
    /// Stars per piece of the villa on screen.
    static int getFurnitureStarCost();
    /// The first villa guide is due: the view shows, more than two stars, the guide not done.
    static bool shouldShowGuide();
    /// Pays the next piece of the villa on screen: the stars, the placed count and, with the last
    /// piece of the highest unlocked villa, its completion are stored in one batch. False (nothing
    /// stored) when the villa is complete or the balance is short. The view's buy and the guide's
    /// both pay through it before spendStarsAndPlace.
    static bool storePurchase();
    /// The same at a given price (the first villa guide's).
    static bool storePurchase(int price);

    static std::shared_ptr<LayerVilla> create();
    bool init();
    ~LayerVilla() override;

    /// Every touch phase of the villa's buttons, by tag.
    void onFurnitureButton(engine::Widget* button, engine::TouchEventType type);
    /// The star fly and reveal of the piece just paid (placed already stored).
    void spendStarsAndPlace();
    /// The same with one star flying per star of the price paid.
    void spendStarsAndPlace(int price);
    /// Opens the buy panel as a tap on the marker does.
    void openPanel();
    /// Closes the buy panel (its closing frames when it was open) and stops the marker's loops.
    void closePanel();
    /// The marker and the panel at the next piece, or hidden once the villa is complete.
    void showNextPieceMarker();
    /// Moves the view and the pet for the placed count: mode 1 at once, 2 over 0.5 s.
    void focusCamera(int mode);
    void playPetIdle();
    void showPetTip();
    void onShowVillaView();
    void onTick(float dt);

    // The home scene forwards its touches here while the view exists.
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);

    int getVilla() const { return villa_; }
    int getPlacedCount() const { return placed_; }
    bool isPanelOpen() const { return panelOpen_; }
    /// A purchase's fly and reveal run; the next buy waits for its end.
    bool isPurchaseRunning() const { return purchaseRunning_; }
    bool isTipShowing() const { return tipShowing_; }
    bool isPetBusy() const { return petBusy_; }
    engine::Node* getLayoutRoot() const { return root_; }
    engine::Node* getView() const { return view_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Widget* getMarkerButton() const { return markerButton_; }
    engine::Node* getPanel() const { return panel_; }
    engine::Widget* getBuyButton() const { return buyButton_; }
    engine::Node* getPiece(int piece) const;
    engine::Node* getOldNode(int piece) const;
    engine::Widget* getPet() const { return pet_; }
    engine::SkeletonNode* getPetSkeleton() const { return petSkeleton_; }
    engine::SkeletonNode* getHand() const { return hand_; }
    engine::Timeline* getPanelTimeline() const { return panelTimeline_.get(); }
    engine::Node* getBubble() const { return bubble_; }

private:
    struct Linked {
        int tag;
        int entry;
        engine::Node* node;
    };

    void findNodes();
    void bindButton(engine::Node* button, int tag);
    void applyPlacedVisibility();
    engine::Node* linkedPart(int entry) const;
    void onPiecePressed(int tag);
    void onPieceReleased(int tag);
    void bouncePiece(engine::Node* node);
    void buy();
    void showNotEnough();
    void refreshHand();
    void restartMarkerLoop();
    void makeStars();
    void flyStar(int index, engine::Vec2 from, engine::Vec2 to);
    void onStarArrived(engine::Vec2 at);
    void runPurchaseSequence();
    void reveal();
    void revealExtras(int placed);
    void removeOldNode(int piece);
    void popInPiece(engine::Node* node, float delay, bool small);
    void finishPurchase();
    void reactToPetTap();
    bool petContains(engine::Vec2 world) const;
    bool isHomeTouchable() const;
    void setHomeTouchable(bool touchable) const;
    engine::Vec2 homeStarsPoint() const;

    int villa_ = 0;
    int count_ = 0;
    int placed_ = 0;
    int max_ = 0;
    bool panelOpen_ = false;
    bool tipShowing_ = false;
    bool dragging_ = false;
    bool petBusy_ = false;
    bool firstCameraPending_ = true;
    bool firstStarArrived_ = false;
    bool purchaseRunning_ = false;
    bool purchaseOpensMap_ = false;
    float idleTimer_ = 0.0f;
    float idlePeriod_ = 0.0f;

    engine::Node* root_ = nullptr;
    engine::Node* view_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Widget* markerButton_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Widget* buyButton_ = nullptr;
    engine::Text* panelText_ = nullptr;
    engine::Widget* pet_ = nullptr;
    engine::SkeletonNode* petSkeleton_ = nullptr;
    engine::SkeletonNode* hand_ = nullptr;
    engine::Node* bubble_ = nullptr;
    engine::Text* bubbleText_ = nullptr;
    std::vector<engine::Node*> pieces_;
    std::vector<engine::Node*> oldNodes_;
    std::vector<Linked> linked_;
    std::vector<engine::Sprite*> stars_;
    std::shared_ptr<engine::Timeline> markerTimeline_;
    std::shared_ptr<engine::Timeline> panelTimeline_;
    std::shared_ptr<engine::Timeline> bubbleTimeline_;
};
