#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "svn/interface/SettingsMenu.h"
#include "svn/loop/KeyMapping.h"
#include "svn/loop/MenuResponder.h"
#include "svn/meta/Cutscene.h"
#include "svn/meta/HighScoreTable.h"
#include "svn/meta/HighScoreTableDelegate.h"
#include "svn/meta/IntroCutscene.h"
#include "svn/meta/SceneKeyboard.h"
#include "svn/meta/VTLCharSelectMenu.h"
#include "svn/meta/VTLDifficultySelectMenu.h"
#include "svn/meta/VTLMainMenu.h"

// The scene between runs: the title picture with the logo and the main menu, from which a player
// continues the saved run, starts a new game (difficulty, then class, then the intro), plays the
// tutorial, or opens the score table or the settings. A new one is made every time the title is
// reached; making it ends whatever is left of the last level. The caller autoreleases it and hands it
// to the director. It leaves only for a game scene, and builds at most one.
//
// It polls the four controllers once per drawn frame and turns a press into that player's character,
// so pads and the keyboard reach insertText alike. Input is dropped until the title music starts,
// 0.6 s after each arrival, and while menus move. The menus run their operations as callback actions
// one action update after the press; an operation whose menu is no longer the current one by then does
// nothing, so two presses in one frame start one thing.
class TitleScene : public engine::Scene,
                   public Cutscene,
                   public SceneKeyboard,
                   public HighScoreTableDelegate {
public:
    static constexpr float kSceneScale = 0.666f;
    static constexpr float kTitleScale = 2.5f;
    static constexpr float kMenuScale = 2.0f;
    static constexpr float kTableScale = 1.5f;
    static constexpr float kBaseScale = 1.0f;
    static constexpr float kSidePadding = 92.0f;
    static constexpr float kMusicDelay = 0.6f;
    static constexpr float kLockStep = 0.05f;
    static constexpr float kCharacterLock = 1.0f;
    static constexpr float kMenuSwapSeconds = 0.4f;
    // The ease rate of plain "eased in" and "eased in and out" moves.
    static constexpr float kEaseRate = 2.0f;
    static constexpr int kPanels = 4;

    TitleScene();
    ~TitleScene() override;

    void onEnter() override;
    void onExit() override;
    // Draws nothing of its own, then polls the controllers.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    // --- the score table ---
    void leaderboardWillClose() override;

    // --- the intro ---
    void runNextFrame() override;
    void cutsceneFinished() override;
    void populateAssetsForFrame(int frame) override;
    // The end of a frame's timeline.
    void frameWillEnd();

    // --- typed and polled characters ---
    void insertText(const char* text, int length) override;
    void deleteBackward() override {}
    void updateInput();

    // --- the menus' operations ---
    void continueGame();
    void newGame();
    void showHighScores();
    void tutorial();
    void showSettings();
    void difficultySelected();
    void difficultySelectionCanceled();

    // --- its own steps ---
    void titleMusic();
    void diffSelectFinishedAppearing();
    void diffSelectFinishedDisappearing();
    void showCharSelect();
    // A new game: the run record and the kill tally start afresh, the saved run is removed and the
    // intro begins.
    void beginCutscene();
    // Fades to black and goes to the game; only the first skip counts.
    void skipCutscene();
    // Replaces the title with a game scene, once.
    void transitionToGameScene();

    // --- what the scene shows ---
    const engine::Size& getSceneSize() const { return sceneSize_; }
    engine::Sprite* getTitlePicture() const { return titlePicture_.get(); }
    engine::Sprite* getLogo() const { return logo_.get(); }
    engine::Node* getMenuNode() const { return menuNode_.get(); }
    engine::Node* getSideTileNode() const { return sideTileNode_.get(); }
    VTLMainMenu* getMainMenu() const { return mainMenu_.get(); }
    VTLDifficultySelectMenu* getDifficultyMenu() const { return difficultyMenu_.get(); }
    // Panels of players 1 to 4; none for another number.
    VTLCharSelectMenu* getClassPanel(int playerNumber) const;
    SettingsMenu* getSettingsMenu() const { return settingsMenu_.get(); }
    HighScoreTable* getHighScoreTable() const { return highScoreTable_.get(); }
    MenuResponder* getCurrentMenu() const { return currentMenu_; }
    bool isInputEnabled() const { return inputEnabled_; }
    bool isCutsceneRunning() const { return cutsceneRunning_; }
    IntroCutscene* getIntro() const { return intro_.get(); }

private:
    static void initializeTitleArtPool();
    void addTitlePicture();
    void addSideTiles();
    void addMenus();
    void addClassPanels();
    void deliverToMenus(char c);
    void finishClosingSettings();
    void startIfPanelOneClaimed();
    // The button a mapping's character stands for in the title's menus; none for Y, U, Home and
    // characters the mapping does not hold.
    static std::optional<_ouyaControllerButton> menuButtonForCharacter(const KeyMapping& mapping, char c);
    bool isCurrentMenu(const MenuResponder* menu) const {
        return currentMenu_ != nullptr && currentMenu_ == menu;
    }
    engine::Vec2 titleMoveForCharSelect() const;
    float titleWidth() const;
    float titleHeight() const;

    engine::Size sceneSize_;
    engine::RefPtr<engine::Sprite> titlePicture_;
    engine::RefPtr<engine::Sprite> logo_;
    bool inputEnabled_ = false;
    bool cutsceneRunning_ = false;
    MenuResponder* currentMenu_ = nullptr;
    engine::RefPtr<VTLMainMenu> mainMenu_;
    engine::RefPtr<VTLDifficultySelectMenu> difficultyMenu_;
    std::array<engine::RefPtr<VTLCharSelectMenu>, kPanels> classPanels_;
    engine::RefPtr<SettingsMenu> settingsMenu_;
    engine::RefPtr<HighScoreTable> highScoreTable_;
    engine::RefPtr<engine::Node> menuNode_;
    engine::RefPtr<engine::Node> sideTileNode_;
    std::array<engine::RefPtr<engine::Sprite>, 6> sideTiles_;
    std::array<KeyMapping, kPanels> keyMappings_;
    std::unique_ptr<IntroCutscene> intro_;
    bool skipping_ = false;
    bool gameSceneBuilt_ = false;
};
