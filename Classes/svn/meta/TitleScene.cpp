/*
 * Builds the title screen, turns controller and keyboard input into menu presses, and leads into
 * the game. Each poll maps a controller's button to a character of that player's mapping;
 * insertText takes it from there, as it does typed text, and hands it to the menu in currentMenu_.
 * The menus answer through callbacks that run here as actions. currentMenu_ is null while menus
 * swap or the scene leaves, which drops input in between. A new game goes through difficulty,
 * class panels and intro, while continuing and the tutorial skip these; all end in
 * transitionToGameScene, which acts once.
 */
#include "svn/meta/TitleScene.h"

#include <optional>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/time/Director.h"
#include "svn/core/GameArtPool.h"
#include "svn/interface/MaskNode.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/PolledButton.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr const char* kTitleSheets[] = {"hud-border.plist", "title-screen-buttons.plist", "intro-1.plist"};
// Also the dividing line in sideTiles_: indices 0 to 2 are the left column and 3 to 5 the right,
// which the later tile moves rely on.
constexpr int kTilesPerColumn = 3;

// The menu button each byte of a mapping stands for on the title; bytes not listed reach no menu.
struct ByteButton {
    int byte;
    _ouyaControllerButton button;
};
// A direction has two bytes, so two different characters of one mapping can give the same button:
// those at bytes 0 and 14 both mean up.
constexpr ByteButton kMenuBytes[] = {
    {0, OuyaButtonDpadUp},   {14, OuyaButtonDpadUp},   {2, OuyaButtonDpadRight}, {13, OuyaButtonDpadRight},
    {1, OuyaButtonDpadDown}, {15, OuyaButtonDpadDown}, {3, OuyaButtonDpadLeft},  {12, OuyaButtonDpadLeft},
    {6, OuyaButtonO},        {5, OuyaButtonA},         {8, OuyaButtonL1},        {9, OuyaButtonL2},
    {10, OuyaButtonR1},      {11, OuyaButtonR2},
};
// Has to stay the byte listed for OuyaButtonO above, since skipping the intro compares with it
// directly.
constexpr int kOByte = 6;

engine::ActionInterval* easedIn(engine::ActionInterval* action) {
    return engine::EaseIn::create(action, TitleScene::kEaseRate);
}

engine::ActionInterval* easedInOut(engine::ActionInterval* action) {
    return engine::EaseInOut::create(action, TitleScene::kEaseRate);
}

}  // namespace

// The order matters: the art is loaded before the sprites are made, the scene size is known before
// anything is placed, and the title picture exists before the tiles and menus, which measure it.
TitleScene::TitleScene() {
    init();
    initializeTitleArtPool();
    // Nothing of a level survives on the title.
    VTLMap::destroySharedMap();
    engine::Director::getInstance().setAnimationInterval(1.0 / 30.0);
    const float sceneScale = kBaseScale * kSceneScale;
    setScale(sceneScale);
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // Positions inside the scene are multiplied by its scale, so the window size is divided by it.
    // At a scale of 1.5, a window 1920 wide would be 1280 scene units wide.
    sceneSize_ = engine::Size(window.width / sceneScale, window.height / sceneScale);
    addTitlePicture();
    addSideTiles();
    for (int i = 0; i < kPanels; ++i) {
        createDefaultMappingForController(&keyMappings_[static_cast<std::size_t>(i)], i + 1);
    }
    addMenus();
    addClassPanels();
    attachWithIME();
    currentMenu_ = mainMenu_.get();
}

TitleScene::~TitleScene() {
    // Covers a title that is deleted without having been entered, as the constructor already
    // attached it.
    detachWithIME();
}

void TitleScene::initializeTitleArtPool() {
    initializeGameArtPool();
    // Shared by all titles, so the sheets and the monster are loaded once per process, while the
    // call above is made for each title.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    for (const char* sheet : kTitleSheets) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    }
    // Reads the first monster's definition into the cache before the first level needs it.
    Monster::createMonsterWithName("Rat");
}

void TitleScene::addTitlePicture() {
    titlePicture_ = engine::Sprite::create("title.png");
    titlePicture_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    titlePicture_->setScale(kTitleScale);
    titlePicture_->setPosition(kSidePadding / 2.0f, 0.0f);
    addChild(titlePicture_, -1);
}

float TitleScene::titleWidth() const {
    return titlePicture_->getContentSize().width;
}

float TitleScene::titleHeight() const {
    return titlePicture_->getContentSize().height;
}

void TitleScene::addSideTiles() {
    sideTileNode_ = engine::Node::create();
    sideTileNode_->setPosition(kSidePadding / 2.0f, 0.0f);
    addChild(sideTileNode_, -2);
    // In the coordinates of the tile node, which starts at the same x as the picture. Both columns
    // therefore stand kSidePadding away from the picture's edges.
    const float rightX = titleWidth() * kTitleScale + kSidePadding;
    for (int column = 0; column < 2; ++column) {
        float y = 0.0f;
        for (int row = 0; row < kTilesPerColumn; ++row) {
            engine::Sprite* tile = engine::Sprite::create("title-menu-bg-cropped.png");
            const bool left = column == 0;
            // Left tiles hang from their right edge and right tiles from their left edge, so both
            // columns grow outward whatever the tile's width. The left ones are mirrored to match.
            tile->setAnchorPoint(left ? engine::Vec2(1.0f, 0.0f) : engine::Vec2(0.0f, 0.0f));
            tile->setFlipX(left);
            tile->setScaleX(kMenuScale);
            tile->setOpacity(240);
            tile->setPosition(left ? -kSidePadding : rightX, y);
            // Only the x scale was changed, so the content height is also the height the tile
            // takes up in the column. Tiles 400 high would stand at 0, 400 and 800.
            y += tile->getContentSize().height;
            sideTileNode_->addChild(tile);
            sideTiles_[static_cast<std::size_t>(column * kTilesPerColumn + row)] = tile;
        }
    }
}

void TitleScene::addMenus() {
    menuNode_ = engine::Node::create();
    menuNode_->setPosition((titleWidth() * kTitleScale + kSidePadding) * 1.35f + titleWidth() / 2.0f,
                           sceneSize_.height * 0.66f);
    addChild(menuNode_, -1);
    logo_ = engine::Sprite::create("logo.png");
    logo_->setScale(kMenuScale);
    menuNode_->addChild(logo_, 1);

    // Decided once, when the title is built. Without a saved run the callback stays unset, and
    // running it does nothing.
    const TitleMenuCallback continueGame =
        VTLMap::saveDataExists() ? TitleMenuCallback(this, &TitleScene::continueGame) : TitleMenuCallback();
    mainMenu_ = VTLMainMenu::create(TitleMenuCallback(this, &TitleScene::newGame),
                                    TitleMenuCallback(this, &TitleScene::showHighScores),
                                    TitleMenuCallback(this, &TitleScene::tutorial),
                                    TitleMenuCallback(this, &TitleScene::showSettings), continueGame);
    mainMenu_->setScale(kMenuScale);
    mainMenu_->setPosition(0.0f, sceneSize_.height * -0.33f);
    menuNode_->addChild(mainMenu_, 1);

    settingsMenu_ = SettingsMenu::create(nullptr);
    settingsMenu_->setPosition(-480.0f, -80.0f);
    menuNode_->addChild(settingsMenu_, 5);

    difficultyMenu_ =
        VTLDifficultySelectMenu::create(TitleMenuCallback(this, &TitleScene::difficultySelected),
                                        TitleMenuCallback(this, &TitleScene::difficultySelectionCanceled));
    difficultyMenu_->setPosition(mainMenu_->getPosition());
    // The small size from which newGame grows this menu. newGame also reads it as the size to
    // shrink the main menu to.
    difficultyMenu_->setScale(0.1f);
    difficultyMenu_->setVisible(false);
    menuNode_->addChild(difficultyMenu_);
}

void TitleScene::addClassPanels() {
    for (int n = 1; n <= kPanels; ++n) {
        VTLCharSelectMenu* panel = VTLCharSelectMenu::create(n);
        panel->setPosition(sceneSize_.width / 2.0f, sceneSize_.height * 0.5f);
        panel->setVisible(false);
        addChild(panel, 2);
        classPanels_[static_cast<std::size_t>(n - 1)] = panel;
    }
    classPanels_[0]->setCannotDeactivate();
}

VTLCharSelectMenu* TitleScene::getClassPanel(int playerNumber) const {
    // Player numbers start at 1 and the array at 0; a number out of range gives null.
    return playerNumber >= 1 && playerNumber <= kPanels
               ? classPanels_[static_cast<std::size_t>(playerNumber - 1)].get()
               : nullptr;
}

// --- Entering, leaving and polling ---

void TitleScene::onEnter() {
    engine::Scene::onEnter();
    scheduleUpdate();
    // titleMusic also turns input on, so its delay holds back the first button presses as well as
    // the music.
    runAction(engine::Sequence::create(engine::DelayTime::create(kMusicDelay),
                                       engine::CallFunc::create(this, &TitleScene::titleMusic)));
}

void TitleScene::onExit() {
    unscheduleUpdate();
    // Typed text must stop reaching this scene once another one has taken its place.
    detachWithIME();
    engine::Scene::onExit();
}

void TitleScene::titleMusic() {
    inputEnabled_ = true;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // A level leaves the music turned down; the title plays at the engine's starting volume.
    audio.setBackgroundMusicVolume(1.0f);
    audio.playBackgroundMusic("Title.mp3", true);
}

void TitleScene::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::Scene::draw(renderer, nodeToWindow);
    updateInput();
}

void TitleScene::updateInput() {
    for (int n = 1; n <= kPanels; ++n) {
        ConsoleController* record = getController(n);
        float leftX = 0.0f;
        float leftY = 0.0f;
        float rightX = 0.0f;
        float rightY = 0.0f;
        record->getJoystickValues(&leftX, &leftY, &rightX, &rightY);
        // A fixed step per poll, whatever the frame took.
        const float lock = record->getLockTimer() - kLockStep;
        // Held at zero, so idle polls do not pile up a negative lock.
        record->setLockTimer(lock > 0.0f ? lock : 0.0f);
        if (std::optional<_ouyaControllerButton> button = polledMenuButton(*record, leftX, leftY)) {
            // A single character with no terminator, so the length of 1 has to go with it. The
            // lock is set after delivery, whether or not a menu took the character.
            const char character = keyMappings_[static_cast<std::size_t>(n - 1)].buttonForMapping(*button);
            insertText(&character, 1);
            record->setLockTimer(kCharacterLock);
        }
        record->clear();
    }
}

// --- Characters to menus ---

std::optional<_ouyaControllerButton> TitleScene::menuButtonForCharacter(const KeyMapping& mapping, char c) {
    // The first match wins. A character found at none of the listed bytes gives no button, even if
    // the mapping holds it elsewhere.
    for (const ByteButton& entry : kMenuBytes) {
        if (mapping.characters[static_cast<std::size_t>(entry.byte)] == c) {
            return entry.button;
        }
    }
    return std::nullopt;
}

void TitleScene::insertText(const char* text, int length) {
    if (text == nullptr || length <= 0 || !inputEnabled_) {
        return;
    }
    // A longer text counts as one press: the rest of it is ignored.
    const char c = text[0];
    // During the intro, player one's spare or O character skips it. Other characters are swallowed
    // here, so none reaches a menu.
    if (cutsceneRunning_) {
        const KeyMapping& first = keyMappings_[0];
        if (c == first.characters[KeyMapping::kSpareByte] || c == first.characters[kOByte]) {
            skipCutscene();
        }
        return;
    }
    if (currentMenu_ == nullptr) {
        return;
    }
    deliverToMenus(c);
    startIfPanelOneClaimed();
}

void TitleScene::deliverToMenus(char c) {
    VTLCharSelectMenu* panelOne = classPanels_[0].get();
    for (int i = 0; i < kPanels; ++i) {
        const KeyMapping& mapping = keyMappings_[static_cast<std::size_t>(i)];
        // Read again for each mapping, because a delivery can change the current menu, as
        // finishClosingSettings does. Outside the class panels, a character that several mappings
        // share is delivered once for each of them.
        MenuResponder* receiver = currentMenu_;
        if (currentMenu_ == panelOne) {
            // showCharSelect has normally shown the panels by now; this covers panel one being
            // current while still hidden.
            if (!panelOne->isVisible()) {
                for (const engine::RefPtr<VTLCharSelectMenu>& panel : classPanels_) {
                    panel->setVisible(true);
                }
                panelOne->activate(true);
            }
            // On the class panels each player's characters go to that player's own panel.
            receiver = mapping.containsMapping(c) ? classPanels_[static_cast<std::size_t>(i)].get() : nullptr;
        }
        if (receiver == nullptr) {
            continue;
        }
        const std::optional<_ouyaControllerButton> button = menuButtonForCharacter(mapping, c);
        if (!button) {
            continue;
        }
        receiver->buttonPressed(*button);
        // The settings menu does not call back when it closes. Finding it hidden right after an O
        // or A press is how the title learns of it.
        if ((*button == OuyaButtonO || *button == OuyaButtonA) && receiver == settingsMenu_.get() &&
            !settingsMenu_->isVisible()) {
            finishClosingSettings();
        }
    }
}

void TitleScene::finishClosingSettings() {
    currentMenu_ = mainMenu_.get();
    // The menu has just hidden itself, so it is shown again for the length of the shrinking and
    // hidden at its end. The main menu already takes input meanwhile.
    settingsMenu_->setVisible(true);
    settingsMenu_->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kMenuSwapSeconds, 0.1f), engine::Hide::create()));
    saveGameSettings();
}

void TitleScene::startIfPanelOneClaimed() {
    VTLCharSelectMenu* panelOne = classPanels_[0].get();
    if (currentMenu_ != panelOne) {
        return;
    }
    // Only the first panel is counted: every game from the title starts with one player.
    const int activated = panelOne->isActivated() ? 1 : 0;
    const int claimed = panelOne->getIsCharacterSelected() ? 1 : 0;
    // The test for more than zero matters because an inactive, unclaimed panel gives 0 and 0,
    // which are equal. 1 and 0 keeps waiting; 1 and 1 starts the intro.
    if (activated > 0 && activated == claimed) {
        GameSettings* settings = getGameSettings();
        settings->currentRun.pc = settings->pcMap[0];
        beginCutscene();
    }
}

// --- The main menu's operations ---

void TitleScene::continueGame() {
    // Callbacks run after the press that queued them, so two may be waiting at once. The first
    // clears currentMenu_ and the second then stops here; the other menu operations use the same
    // guard.
    if (!isCurrentMenu(mainMenu_.get())) {
        return;
    }
    currentMenu_ = nullptr;
    // An earlier tutorial may have left this set.
    getGameSettings()->inTutorial = false;
    transitionToGameScene();
}

void TitleScene::tutorial() {
    if (!isCurrentMenu(mainMenu_.get())) {
        return;
    }
    currentMenu_ = nullptr;
    getGameSettings()->inTutorial = true;
    transitionToGameScene();
}

void TitleScene::newGame() {
    if (!isCurrentMenu(mainMenu_.get())) {
        return;
    }
    // Input is dropped until diffSelectFinishedAppearing names the new menu. The main menu's
    // target size is read before the difficulty menu starts to grow, so it shrinks to 0.1 and not
    // to a size in between.
    currentMenu_ = nullptr;
    mainMenu_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kMenuSwapSeconds, difficultyMenu_->getScale()),
        engine::CallFunc::create(this, &TitleScene::diffSelectFinishedAppearing), engine::Hide::create()));
    difficultyMenu_->setVisible(true);
    difficultyMenu_->runAction(engine::ScaleTo::create(kMenuSwapSeconds, 1.0f));
}

void TitleScene::diffSelectFinishedAppearing() {
    currentMenu_ = difficultyMenu_.get();
}

void TitleScene::showHighScores() {
    if (!isCurrentMenu(mainMenu_.get())) {
        return;
    }
    // Built on first use and kept, hidden, for later openings.
    if (!highScoreTable_) {
        highScoreTable_ = HighScoreTable::create(true);
        highScoreTable_->setScale(kTableScale);
        highScoreTable_->refresh(false, GameModeAdventure);
        highScoreTable_->setDelegate(this);
        addChild(highScoreTable_);
    }
    const float x = sceneSize_.width * 0.72f;
    // Reopening during the closing slide would otherwise leave the old Hide waiting, and it would
    // make the table vanish. In a scene 800 high, the table starts above the top at 1200 and comes
    // down to 424.
    highScoreTable_->stopAllActions();
    highScoreTable_->setPosition(x, sceneSize_.height * 1.5f);
    highScoreTable_->runAction(engine::Sequence::create(
        engine::Show::create(), engine::EaseSineIn::create(engine::MoveTo::create(
                                    0.8f, engine::Vec2(x, sceneSize_.height * 0.53f)))));
    currentMenu_ = highScoreTable_.get();
}

// The table calls this as its delegate. Buttons go back to the main menu at once, while the table
// is still sliding up.
void TitleScene::leaderboardWillClose() {
    if (!highScoreTable_) {
        return;
    }
    highScoreTable_->stopAllActions();
    highScoreTable_->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(
            0.8f, engine::Vec2(highScoreTable_->getPositionX(), sceneSize_.height * 1.5f))),
        engine::Hide::create()));
    currentMenu_ = mainMenu_.get();
}

void TitleScene::showSettings() {
    if (!isCurrentMenu(mainMenu_.get())) {
        return;
    }
    // Drops a closing animation still under way, whose final Hide would otherwise hide the
    // reopened menu.
    settingsMenu_->stopAllActions();
    settingsMenu_->setScale(0.1f);
    settingsMenu_->setVisible(true);
    currentMenu_ = settingsMenu_.get();
    settingsMenu_->runAction(engine::ScaleTo::create(kMenuSwapSeconds, kMenuScale));
}

// --- The difficulty menu's operations ---

void TitleScene::difficultySelectionCanceled() {
    if (!isCurrentMenu(difficultyMenu_.get())) {
        return;
    }
    currentMenu_ = nullptr;
    // newGame left the main menu hidden and small, so it has to be shown before it grows.
    mainMenu_->runAction(engine::Sequence::create(engine::Show::create(),
                                                  engine::ScaleTo::create(kMenuSwapSeconds, kMenuScale)));
    // Shrinks back to 0.1, the size newGame expects to find next time. Input returns through the
    // callback at the end.
    difficultyMenu_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kMenuSwapSeconds, 0.1f),
        engine::CallFunc::create(this, &TitleScene::diffSelectFinishedDisappearing), engine::Hide::create()));
}

void TitleScene::diffSelectFinishedDisappearing() {
    currentMenu_ = mainMenu_.get();
}

engine::Vec2 TitleScene::titleMoveForCharSelect() const {
    // An offset and not a position. It centres the picture, which starts at half the padding: with
    // a scene 1280 wide, a drawn width of 600 and a padding of 40, x is 640 - 300 - 20 = 320, and
    // the picture spans 340 to 940. The y part is negative, moving the picture down, when nine
    // tenths of its drawn height exceeds the scene's height.
    return engine::Vec2(sceneSize_.width / 2.0f - titleWidth() * kTitleScale * 0.5f - kSidePadding / 2.0f,
                        0.95f * (sceneSize_.height - titleHeight() * 0.9f * kTitleScale));
}

void TitleScene::difficultySelected() {
    if (!isCurrentMenu(difficultyMenu_.get())) {
        return;
    }
    currentMenu_ = nullptr;
    const float sceneScale = kBaseScale * kSceneScale;
    menuNode_->runAction(
        easedIn(engine::MoveBy::create(0.5f, engine::Vec2(sceneSize_.width / sceneScale / 2.0f, 0.0f))));
    const engine::Vec2 d = titleMoveForCharSelect();
    // showCharSelect runs 2.6 seconds from here, after the 2 second move and the pause.
    // currentMenu_ stays null until then.
    titlePicture_->runAction(
        engine::Sequence::create(easedInOut(engine::MoveBy::create(2.0f, d)), engine::DelayTime::create(0.6f),
                                 engine::CallFunc::create(this, &TitleScene::showCharSelect)));
    sideTileNode_->runAction(engine::EaseSineIn::create(
        engine::EaseSineOut::create(engine::MoveTo::create(2.0f, engine::Vec2(0.0f, 0.0f)))));
    for (std::size_t i = 0; i < sideTiles_.size(); ++i) {
        // The tile node itself moves left by half the padding, and the extra padding for the left
        // column makes up for that. With the numbers above, the left tiles end at 320 and the
        // right ones begin at 960, so the gap to the picture shrinks from 40 to 20 on both sides.
        const float dx = i < kTilesPerColumn ? d.x + kSidePadding : d.x;
        sideTiles_[i]->runAction(easedInOut(engine::MoveBy::create(2.0f, engine::Vec2(dx, 0.0f))));
    }
}

void TitleScene::showCharSelect() {
    GameSettings* settings = getGameSettings();
    // Has to come before panel one is used: clearing the classes later would wipe a choice that
    // startIfPanelOneClaimed reads from the first entry.
    settings->pcMap.fill(NoPlayerClass);
    for (const engine::RefPtr<VTLCharSelectMenu>& panel : classPanels_) {
        panel->setVisible(true);
    }
    currentMenu_ = classPanels_[0].get();
    classPanels_[0]->activate(true);
    // This press goes straight to the panel, past insertText, so it does not run the check that
    // starts the intro.
    classPanels_[0]->buttonPressed(OuyaButtonDpadRight);
}

// --- The intro ---

void TitleScene::beginCutscene() {
    GameSettings* settings = getGameSettings();
    settings->currentRun.score = 0;
    settings->currentRun.turnCount = 0;
    // A new game is not won yet, whatever the last one was.
    settings->currentRun.killedSatan = false;
    settings->killedSatan = false;
    settings->inTutorial = false;
    settings->killDictionary->removeAllObjects();
    // From here on insertText treats characters as requests to skip, which also keeps a second
    // press from starting the intro again.
    cutsceneRunning_ = true;
    currentMenu_ = nullptr;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string runSave = files.getWritablePath() + VTLMap::kRunSaveFile;
    // The old run goes as soon as a new one begins, not when the game scene opens. A missing file
    // is no error; one that cannot be removed is emptied instead.
    if (files.isFileExist(runSave) && !files.removeFile(runSave)) {
        engine::log("TitleScene: the saved run \"%s\" could not be removed; emptying it", runSave.c_str());
        VTLMap::deleteMapFile();
    }
    for (const engine::RefPtr<VTLCharSelectMenu>& panel : classPanels_) {
        panel->runAction(easedIn(engine::MoveBy::create(0.4f, engine::Vec2(0.0f, sceneSize_.height))));
    }
    for (std::size_t i = 0; i < sideTiles_.size(); ++i) {
        // Left tiles move left and right tiles move right, by half the scene's width.
        const float outward = i < kTilesPerColumn ? -sceneSize_.width / 2.0f : sceneSize_.width / 2.0f;
        sideTiles_[i]->runAction(engine::Sequence::create(
            easedIn(engine::MoveBy::create(2.0f, engine::Vec2(outward, 0.0f))), engine::Hide::create()));
    }
    // Must exist before startCutscene, because the overrides below pass nothing on to the intro
    // without it.
    intro_ = std::make_unique<IntroCutscene>(*this);
    frameCount = IntroCutscene::kFrameCount;
    startCutscene();
}

void TitleScene::populateAssetsForFrame(int frame) {
    if (intro_) {
        IntroCutscene::populateAssetsForFrame(frame, pendingAssets.get());
    }
}

void TitleScene::runNextFrame() {
    // The base class goes first; the intro then plays the frame that currentFrame holds after that
    // call.
    Cutscene::runNextFrame();
    if (intro_) {
        intro_->runFrame(currentFrame);
    }
}

void TitleScene::frameWillEnd() {
    endCurrentFrame();
}

void TitleScene::cutsceneFinished() {
    transitionToGameScene();
}

void TitleScene::skipCutscene() {
    // More presses during the fade would each add another mask and another transition. The second
    // flag covers an intro that has already reached its own end.
    if (skipping_ || gameSceneBuilt_) {
        return;
    }
    skipping_ = true;
    // The rest of the intro never plays: its loads are let go and its end no longer counts.
    stopCutscene();
    MaskNode* mask = MaskNode::create(0.0f, 0.0f, 0.0f, 255.0f);
    addChild(mask, 100);
    mask->fadeIn(1.0f);
    // The wait equals the fade's length, so the scene is replaced once the screen is black; change
    // both together. The mask's z order of 100 puts it above everything this scene adds.
    mask->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create(this, &TitleScene::transitionToGameScene)));
}

void TitleScene::transitionToGameScene() {
    // The intro's end, a skip, continuing and the tutorial all arrive here, and a second arrival
    // would build a second game scene. The flag is set before the cutscene is stopped, so a call
    // back into this method would return at once.
    if (gameSceneBuilt_) {
        return;
    }
    gameSceneBuilt_ = true;
    currentMenu_ = nullptr;
    stopCutscene();
    engine::log("TitleScene: starting the game");
    auto* game = new GameScene(nullptr);
    game->autorelease();
    engine::Director::getInstance().replaceScene(game);
}
