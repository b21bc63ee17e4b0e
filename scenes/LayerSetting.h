#pragma once

// The settings popup (sound, music, language, and the inbox at home or quitting inside a level)
// and the one background-music loop of the game.

#include "foundation/PopupBase.h"

#include <memory>

class LayerSetting : public PopupBase {
public:
    static constexpr const char* kSoundOffKey = "asound";
    static constexpr const char* kMusicOffKey = "amusic";
    static constexpr const char* kMusicFile = "wonderful/qx_sil_roll.mp3";
    static constexpr const char* kNodeName = "LayerSetting";

    static constexpr int kCloseTag = 0;
    static constexpr int kLanguagesTag = 1;
    static constexpr int kSoundTag = 2;
    static constexpr int kMusicTag = 3;
    static constexpr int kQuitLevelTag = 4;
    static constexpr int kInboxTag = 5;

    enum OpenedFrom : int { kAtHome = 0, kInLevel = 1 };

    /// Where the next popup is opened; set by the opener just before creating it.
    static int type;
    /// The audio id of the music loop, -1 before the first loop.
    static int musicId;

    static bool isSoundOn();
    static bool isMusicOn();
    /// Starts the loop while music is on and no loop of ours plays.
    static void playBackgroundMusic();
    /// Something collected in the running level that quitting would lose.
    static bool collectedInLevel();

    static std::shared_ptr<LayerSetting> create();
    ~LayerSetting() override;

    void refreshView();
    void onLanguageChanged();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Node* getInboxButton() const { return inboxButton_; }
    engine::Node* getQuitButton() const { return quitButton_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Node* getSoundOffMark() const { return soundOffMark_; }
    engine::Node* getMusicOffMark() const { return musicOffMark_; }

private:
    void init();
    void quitLevel();

    engine::Node* panel_ = nullptr;
    engine::Node* inboxButton_ = nullptr;
    engine::Node* quitButton_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
    engine::Node* soundOffMark_ = nullptr;
    engine::Node* musicOffMark_ = nullptr;
    engine::Sprite* flag_ = nullptr;
    engine::Text* titleText_ = nullptr;
    engine::Text* labelText_ = nullptr;
    engine::Text* buttonLabel_ = nullptr;
};
