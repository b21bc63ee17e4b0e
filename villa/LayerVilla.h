#pragma once

// The home-decoration view; its star balance pays for the furniture.

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

#include <memory>

class LayerVilla : public engine::Layer {
public:
    static constexpr const char* kStarsKey = "top_star_num";
    static constexpr int kVillaCount = 5;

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
    /// The first villa guide is due: the view shows, more than two stars, the guide not done.
    static bool shouldShowGuide();

    static std::shared_ptr<LayerVilla> create();
    bool init();

    // The home scene forwards its touches here while the view exists.
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
};
