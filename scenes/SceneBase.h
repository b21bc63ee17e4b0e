#pragma once

// The base of the two game scenes: the rewarded-video relay, the coin store on
// "show_coins_store" and, once a second, the delivery of every store product the Java part has
// reported bought.

#include "engine/Node.h"

#include <memory>

class SceneBase : public engine::Scene {
public:
    /// The highest store product number; products are 1..kLastProduct.
    static constexpr int kLastProduct = 46;

    static std::shared_ptr<SceneBase> createScene();
    virtual bool init();
    ~SceneBase() override;

    void onShowCoinsStore();
    void onTick(float dt);
    /// One pass over the bought products in their fixed order: counts each delivered purchase
    /// down, credits its goods in the same store batch and opens its completion popup on this
    /// scene. Only the running scene delivers.
    void deliverPendingPurchases();

protected:
    /// False for a scene fading out: a popup opened there would go with it, so the incoming scene
    /// delivers instead.
    bool isDeliveringScene() const;

public:
    /// Delivers the first bought coin pack (1..6), if any, with its message popup on scene (also
    /// the jackpot's scene, which has no scene base); refreshOpenStore redraws an open coin
    /// store's total first. True when one was delivered.
    static bool deliverCoinPack(engine::Node* scene, bool refreshOpenStore);
};
