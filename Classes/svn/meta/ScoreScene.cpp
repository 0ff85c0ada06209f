/*
 * Closes a game: on entering, the scene adds up the kills, files the score, saves the settings,
 * shows the banner and lets go of the map. After that each draw polls controller 1 and turns a
 * button into its mapped character, which goes through insertText just as typed text does. The O
 * button moves on, first from the tally to the score table and then to the title; other buttons
 * reach the table once it is shown.
 */
#include "svn/meta/ScoreScene.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/time/Director.h"
#include "svn/core/FormattedText.h"
#include "svn/interface/HudElementBg.h"
#include "svn/loop/ConsoleController.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MonsterKillDictionaryCell.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/PolledButton.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";

}  // namespace

ScoreScene* ScoreScene::create() {
    auto* scene = new ScoreScene();
    scene->autorelease();
    return scene;
}

ScoreScene::ScoreScene() {
    init();
    createDefaultMappingForController(&mapping_, 1);
    attachWithIME();
}

void ScoreScene::onEnter() {
    engine::Scene::onEnter();
    initMenu();
}

void ScoreScene::onExit() {
    detachWithIME();
    engine::Scene::onExit();
}

void ScoreScene::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::Scene::draw(renderer, nodeToWindow);
    updateInput();
}

void ScoreScene::initMenu() {
    // The work below files the score and deletes the map file, so it must run once even if the
    // scene is entered again.
    if (menuBuilt_) {
        return;
    }
    menuBuilt_ = true;
    // Laid out in the part of the design area the window shows, so other window shapes keep it on screen.
    visibleArea_ = engine::View::getInstance().getVisibleRect();
    const float w = visibleArea_.size.width;
    const float h = visibleArea_.size.height;
    // With the scene moved to the corner of the visible area, the children can be placed by
    // fractions of w and h alone.
    setPosition(visibleArea_.origin);

    tally_ = engine::Node::create();
    addChild(tally_);
    HudElementBg* panel = HudElementBg::create(engine::Size(0.95f * w, 0.88f * h), false);
    panel->setPosition(w / 2.0f, 0.5f * h);
    tally_->addChild(panel, -1);
    // A tutorial death scores nothing, and the saved run and its record beside it are left alone.
    const bool tutorial = getGameSettings()->inTutorial;
    if (!tutorial) {
        // Also sets finalScore_, so it has to come before the score label and commitRun, which
        // both read it.
        layOutKillCells();
    }

    buttons_ = ButtonGroup::createForGameMenu(OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, OuyaButtonO,
                                              OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, 1);
    buttons_->setPosition(0.82f * w, 0.08f * h);
    addChild(buttons_, 1);

    finalScoreLabel_ = engine::Label::create(formattedText("Final Score: %i", finalScore_), kFont, 24.0f,
                                             engine::Size(512.0f, 24.0f), engine::TextHAlignment::Right);
    finalScoreLabel_->setColor(engine::Color3B{0, 0, 0});
    finalScoreLabel_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    finalScoreLabel_->setPosition(0.3f * w, 0.09f * h);
    addChild(finalScoreLabel_, 1);

    if (!tutorial) {
        // Sets rank_, which showOutcome needs to choose the banner. It also saves the settings
        // before the map file is deleted below.
        commitRun();
    }
    showOutcome(tutorial);
    if (!tutorial) {
        VTLMap::deleteMapFile();
    }
    VTLMap::destroySharedMap();
}

void ScoreScene::layOutKillCells() {
    const float w = visibleArea_.size.width;
    const float h = visibleArea_.size.height;
    // Cut to a whole number: a width of 1366 gives 136, not 136.6.
    const float x0 = static_cast<float>(static_cast<int>(0.1f * w));
    std::int64_t total = 0;
    int placed = 0;
    for (const auto& [name, object] : *getGameSettings()->killDictionary) {
        auto* entry = engine::refAs<MonsterKillDictionaryEntry>(object);
        if (entry == nullptr) {
            continue;
        }
        MonsterKillDictionaryCell* cell =
            MonsterKillDictionaryCell::create(entry->monsterName, entry->killCount, entry->xpYield);
        // placed counts only the entries that got a cell, so a skipped one leaves no gap in the
        // grid.
        cell->setPosition(x0 + kCellStep * static_cast<float>(placed % kCellsPerRow),
                          0.75f * h - kCellRowStep * static_cast<float>(placed / kCellsPerRow));
        tally_->addChild(cell, 1);
        ++placed;
        // Summed in 64 bits from the full products, not from the cells' totals, which are each cut
        // to the int range.
        total += static_cast<std::int64_t>(entry->xpYield) * entry->killCount;
    }
    // A restored file may hold any numbers: the score stays within the int range.
    finalScore_ = static_cast<int>(std::clamp<std::int64_t>(total, INT_MIN, INT_MAX));
}

void ScoreScene::commitRun() {
    GameSettings* settings = getGameSettings();
    settings->currentRun.score = finalScore_;
    // Copied before the commit, so the filed record carries it; showOutcome reads it from
    // currentRun afterwards.
    settings->currentRun.killedSatan = settings->killedSatan;
    const int committed = settings->commitScore(settings->currentRun);
    // A positive answer is the place in the table, counted from 1; anything else becomes -1, for a
    // run that did not get in.
    rank_ = committed > 0 ? committed : -1;
    saveGameSettings();
}

void ScoreScene::showOutcome(bool tutorial) {
    // A place in the table is enough for the winning banner, even with Satan alive. The tutorial
    // is ruled out first because currentRun is not updated for it and may hold an earlier result.
    const bool won = !tutorial && (rank_ > 0 || getGameSettings()->currentRun.killedSatan);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // Levels turn the music down; the banner's music plays at the engine's starting volume.
    audio.setBackgroundMusicVolume(1.0f);
    audio.playBackgroundMusic(won ? "You Win Orvane.mp3" : "HiScores.mp3", false);
    banner_ = engine::Sprite::create(won ? "you win.png" : "you lose.png");
    banner_->setPosition(visibleArea_.size.width / 2.0f, 0.85f * visibleArea_.size.height);
    addChild(banner_);
}

void ScoreScene::updateInput() {
    ConsoleController* record = getController(1);
    float leftX = 0.0f;
    float leftY = 0.0f;
    // Counted down once per draw, so the lock lasts a number of frames, not a fixed time. While it
    // runs the stick is not read and both values stay 0, so a held stick does not repeat on each
    // frame.
    if (record->getLockTimer() > 0.0f) {
        record->setLockTimer(record->getLockTimer() - kLockStep);
    } else {
        record->setLockTimer(0.0f);
        float rightX = 0.0f;
        float rightY = 0.0f;
        record->getJoystickValues(&leftX, &leftY, &rightX, &rightY);
    }
    if (std::optional<_ouyaControllerButton> button = polledMenuButton(*record, leftX, leftY)) {
        const char character = mapping_.buttonForMapping(*button);
        insertText(&character, 1);
        record->setLockTimer(kButtonLock);
    }
    record->clear();
}

void ScoreScene::insertText(const char* text, int length) {
    // Once leaving_ is set all input is dropped, so a second press cannot replace the scene again.
    // Of longer text only the first character counts.
    if (text == nullptr || length <= 0 || leaving_) {
        return;
    }
    const char c = text[0];
    // Checked before the lookup, since typed text can hold characters that stand for no button.
    if (!mapping_.containsMapping(c)) {
        return;
    }
    const _ouyaControllerButton button = mapping_.mappingForButton(c);
    if (button != OuyaButtonO) {
        if (tableShown_ && table_) {
            table_->buttonPressed(button);
        }
        return;
    }
    if (tableShown_) {
        leaveForTitle();
    } else {
        showTable();
    }
}

void ScoreScene::showTable() {
    tableShown_ = true;
    if (tally_) {
        tally_->removeFromParentAndCleanup(true);
        tally_ = nullptr;
    }
    GameSettings* settings = getGameSettings();
    table_ = HighScoreTable::create(false);
    table_->setScale(1.0f);
    // Has to come before the highlight: refresh hides it, and a row the table does not have yet
    // would be ignored.
    table_->refresh(settings->multiplayerGame, settings->gameMode);
    table_->setPosition(visibleArea_.size.width / 2.0f, 0.44f * visibleArea_.size.height);
    if (rank_ > 0) {
        // The rank counts from 1 and the rows from 0, so rank 3 marks row 2.
        table_->highlightCellAtIndex(rank_ - 1);
    }
    if (buttons_) {
        buttons_->removeFromParentAndCleanup(true);
        buttons_ = nullptr;
    }
    addChild(table_);
}

void ScoreScene::leaveForTitle() {
    leaving_ = true;
    auto* title = new TitleScene();
    title->autorelease();
    engine::Director::getInstance().replaceScene(title);
}
