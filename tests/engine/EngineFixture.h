#pragma once

#include "engine/Director.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

/// A fresh engine with a running scene; torn down after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        engine::Director::getInstance().reset();
    }
    /// Steps the engine n times by dt.
    static void steps(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().step(dt);
        }
    }

    std::shared_ptr<engine::Scene> scene;
};
