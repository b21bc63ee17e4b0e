#pragma once

// The tutorial overlay: a dark mask with the guided nodes cut out above it, a finger pointing at
// them, a text bubble and invisible tap areas whose tag chooses what a tap does (mostly passing
// it on to the node below). Each try-method is one tutorial step: it stores its next step value
// before it shows, so a step shows at most once.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ColorLayer;
class RenderTexture;
class Timeline;
} // namespace engine

class LayerGuide : public engine::Layer {
public:
    /// The guide of the scene that created one last; empty once it is gone.
    static std::weak_ptr<LayerGuide> instance;

    // The tap areas' actions.
    enum Tag : int {
        kTagBooster = 3,
        kTagOpenMerge = 5,
        kTagClose = 6,
        kTagPassOn = 8,
        kTagCloseKeepFinger = 9,
        kTagMergeOrder = 10,
        kTagMergeStorage = 11,
        kTagTapFirst = 12,
        kTagTapSecond = 13,
        kTagBoardFirst = 17,
    };

    static std::shared_ptr<LayerGuide> create();
    bool init();

    // --- the mechanism --------------------------------------------------------------------------
    void showGuide(const std::string& text, int lines, int textY, int fingerRotation,
                   engine::Vec2 fingerOffset, engine::Node* first, engine::Node* second = nullptr,
                   engine::Node* third = nullptr);
    /// targets: the first is required.
    void showGuideForNodes(const std::string& text, int lines, int textY, int fingerRotation,
                           engine::Vec2 fingerOffset, const std::vector<engine::Node*>& targets);
    /// Waits for a tap on each target, in either order.
    void showTapGuide(const std::string& text, int lines, int textY, int fingerRotation,
                      engine::Vec2 fingerOffset, engine::Node* first, engine::Node* second);
    /// A text alone that leaves the screen below playable.
    void showTextGuide(const std::string& text, int lines, int textY);
    void onGuideTouch(engine::Widget* sender, engine::TouchEventType type);
    /// Taps a design-space world point through the view, as a finger would.
    void simulateTap(engine::Vec2 point);

    // --- home scene and its features ------------------------------------------------------------
    bool tryShowLevelQuestGuide(engine::Node* questWidget);
    bool tryShowMergeGuide1(engine::Node* mergeIcon);
    bool tryShowMonthlyGuide1(engine::Node* monthlyIcon);
    bool tryShowTreasureExpressGuide1(engine::Node* expressIcon);
    bool tryShowJigsawGuide1(engine::Node* jigsawIcon);
    bool tryShowBuildPosterGuide(engine::Node* poster);
    bool tryShowBuildGuide(engine::Node* buildNode);
    bool tryShowMonthlyGuide2(engine::Node* target);
    bool tryShowTreasureExpressGuide2(engine::Node* target);
    bool tryShowTreasureExpressGuide3(engine::Node* target);
    bool tryShowJigsawGuide2(engine::Node* target);
    bool tryShowJigsawGuide3(engine::Node* target);

    // --- journey event --------------------------------------------------------------------------
    bool tryShowJourneyGuide1(engine::Node* target);
    bool tryShowJourneyGuide2(engine::Node* target);
    bool tryShowJourneyGuide3(engine::Node* target);
    bool tryShowJourneyGuide4(engine::Node* first, engine::Node* second);
    bool tryShowJourneyGuide5(engine::Node* first, engine::Node* second);
    bool tryShowJourneyGuide6(engine::Node* first, engine::Node* second);
    bool tryShowJourneyDirectoryGuide(engine::Node* target);
    bool tryShowJourneyBalloonGuide(engine::Node* target);

    // --- merge mode -----------------------------------------------------------------------------
    bool tryShowMergeGuide3(engine::Node* firstCell, engine::Node* secondCell);
    bool tryShowMergeStorageGuide1(engine::Node* storageIcon);
    bool tryShowMergeOrderGuide1(engine::Node* ordersIcon);
    bool tryShowMergeOrderGuide2(engine::Node* orderRow);
    bool tryShowMergeBuildGuide1(engine::Node* buildIcon);
    bool tryShowMergeBuildGuide2(engine::Node* target);
    bool tryShowMergeBuildGuide3(engine::Node* target);
    bool tryShowMergeBuyItemGuide(engine::Node* item, engine::Node* buyButton);

    // --- tile board and level start -------------------------------------------------------------
    bool tryShowTileBoardGuide0(engine::Node* firstTile, engine::Node* secondTile);
    void showBoardTextGuideA();
    void showBoardTextGuideB();
    bool tryShowTileBoardGuide7(engine::Node* firstTile, engine::Node* secondTile);
    bool tryShowTileBoardGuide8(engine::Node* firstTile, engine::Node* secondTile);
    void showBottomGuide(engine::Node* boosterSlot, int textRow, int lines);
    /// point: the slot's world position; kind: the pre-level booster's GameItem number.
    bool tryShowBoosterGuide(engine::Vec2 point, int kind);

    // --- members --------------------------------------------------------------------------------
    engine::Node* guideRoot = nullptr;
    engine::Text* text = nullptr;
    engine::Widget* maskPanel = nullptr;
    engine::Node* extraPanel = nullptr;
    engine::Node* bubble = nullptr;
    engine::Button* extraButton = nullptr;
    engine::Button* secondButton = nullptr;
    engine::Button* targetButton = nullptr;
    engine::ColorLayer* mask = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
    GameItem boosterKind = GameItem::Lightning;
    engine::Button* thirdButton = nullptr;
    /// The level-start popup the home scene opened; its booster slots take the booster guide's
    /// tap. Not owned.
    std::weak_ptr<engine::Node> levelStartPopup;
    int levelAtInit = 0;

    /// The picture of the last cut-out (what was drawn into it).
    engine::RenderTexture* getCutOutTexture() const { return cutOutTexture.get(); }

private:
    // How an own step sets its targets' scale once they are cut out.
    enum class TargetScale { Set, Multiply, Keep };
    // A guide built without the core: its tap area, finger and cut-out.
    struct OwnGuide {
        std::string text;
        int lines = 1;
        int textY = 0;
        std::vector<engine::Node*> targets;
        float tapScale = 1.0f;
        int tag = kTagPassOn;
        bool tapAtTargetPosition = false; // the first target's position in its parent
        bool tapAtPoint = false;
        engine::Vec2 tapPoint;
        bool finger = true;
        engine::Vec2 fingerOffset;
        int fingerRotation = 0;
        TargetScale targetScale = TargetScale::Set;
    };

    void showOwnGuide(const OwnGuide& guide);
    void setText(const std::string& string, int lines, int textY);
    void placeTapArea(engine::Button* button, engine::Vec2 position, float scale, int tag);
    engine::Node* placeFinger(const std::string& name, engine::Vec2 position, int rotation);
    void cutOut(const std::vector<engine::Node*>& targets);
    engine::Vec2 tapAreaPositionOf(engine::Node* target) const;
    void closeGuide(bool removeFinger);
    void passTapThroughMask(engine::Widget* sender);
    void finishTapGuide();
    void deliverBoosterTap();
    void showMergeStorageDrag(engine::Widget* sender);
    /// The core guide, then its tap area scaled (the journey steps).
    void showJourneyGuide(const std::string& text, int textY, int fingerRotation,
                          engine::Vec2 fingerOffset, engine::Node* first, engine::Node* second,
                          float tapScale);

    std::shared_ptr<engine::RenderTexture> cutOutTexture;
};
