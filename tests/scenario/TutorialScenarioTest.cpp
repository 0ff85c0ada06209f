#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "engine/data/String.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/HighScoreEntry.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/TitleScene.h"
#include "svn/meta/TutorialHelpNode.h"
#include "svn/meta/VTLMainMenu.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

// The tutorial opened from the title in the middle of a saved run: the run's file, its record and its
// kills must come out of it exactly as they went in.
class TutorialScenario : public ScenarioStage {
protected:
    void SetUp() override {
        ScenarioStage::SetUp();
        GameSettings* settings = getGameSettings();
        settings->pcMap = {PlayerClassWizard, NoPlayerClass, NoPlayerClass, NoPlayerClass};
        settings->currentRun.turnCount = 321;
        settings->currentRun.score = 40;
        settings->currentRun.killer = "Ogre";
        settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Rat", 2, 1), "Rat");
        ASSERT_TRUE(saveGameSettings());
        savedRun_ = std::string(200, 'r');
        writeFile(VTLMap::kRunSaveFile, savedRun_);
        VTLMessageRouter::sharedMessageController()->setTap([this](VTLMessage& message) {
            if (auto* node = dynamic_cast<TutorialHelpNode*>(message.objectForArg(MessageArgNode))) {
                if (message.getType() == MessageTypeTutorialNodeRequested) {
                    titles.push_back(node->getTitleLabel()->getString());
                }
            }
        });
    }
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->setTap(nullptr);
        ScenarioStage::TearDown();
    }

    // From the title's main menu, down to the Tutorial entry and in.
    void openTutorial() {
        auto* opening = new TitleScene();
        opening->autorelease();
        show(opening);
        TitleScene* title = running<TitleScene>();
        ASSERT_NE(title, nullptr);
        play(20);
        ASSERT_NE(title->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr);
        for (int i = 0; i < 8 && title->getMainMenu()->getSelectedIndex() != VTLMainMenu::kTutorialSlot;
             ++i) {
            type("q");
        }
        ASSERT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kTutorialSlot);
        type("v");
        ASSERT_GT(playUntil<GameScene>(30 * 20), 0);
        play(2);
    }
    static Player* wizard() { return VTLMap::getSharedMap()->getPlayer(PlayerClassWizard); }
    static Monster* monsterAt(MapPoint cell) {
        return dynamic_cast<Monster*>(VTLMap::getSharedMap()->actorAtPoint(cell));
    }
    static void killedByTheWizard(Monster* monster) {
        monster->setLastAttacker(wizard());
        monster->setHealth(0.0f);
        VTLMessage* died = VTLMessage::create(MessageTypeActorDied);
        died->setObjectForArg(monster, MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(died);
    }
    std::string runFile() const {
        std::ifstream in(writable(VTLMap::kRunSaveFile), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void expectTheSavedRunAsItWas() {
        EXPECT_EQ(runFile(), savedRun_);
        resetGameSettings();
        GameSettings* settings = getGameSettings();
        EXPECT_EQ(settings->currentRun.turnCount, 321);
        EXPECT_EQ(settings->currentRun.score, 40);
        EXPECT_EQ(settings->currentRun.killer, "Ogre");
        ASSERT_EQ(settings->killDictionary->count(), 1u);
        EXPECT_TRUE(VTLMap::saveDataExists()) << "the title offers Continue";
    }

    std::vector<std::string> titles;

private:
    std::string savedRun_;
};

TEST_F(TutorialScenario, TheTitlesTutorialEntryBuildsTheTutorialAndHomeLeavesTheSavedRunAlone) {
    openTutorial();
    ASSERT_NE(wizard(), nullptr);
    EXPECT_FLOAT_EQ(wizard()->getEnergy(), 40.0f);
    EXPECT_FLOAT_EQ(wizard()->getMaxEnergy(), 40.0f);
    EXPECT_FLOAT_EQ(wizard()->getHealth(), 30.0f);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "The Tutorial! 1 / 2");
    VTLMap* level = VTLMap::getSharedMap();
    ASSERT_NE(level->getTileAtPoint(MapPoint(13, 18))->getItem(), nullptr);
    EXPECT_EQ(level->getTileAtPoint(MapPoint(13, 18))->getItem()->getName(), "Rock");
    const std::vector<std::pair<MapPoint, const char*>> monsters = {{MapPoint(15, 19), "Bat"},
                                                                    {MapPoint(21, 21), "Fortuneteller"},
                                                                    {MapPoint(25, 17), "Beetle"},
                                                                    {MapPoint(29, 17), "Beetle"}};
    for (const auto& [cell, name] : monsters) {
        Monster* monster = monsterAt(cell);
        ASSERT_NE(monster, nullptr) << name;
        EXPECT_EQ(monster->getName(), name);
    }
    EXPECT_FLOAT_EQ(monsterAt(MapPoint(15, 19))->getHealth(), 1.0f);
    EXPECT_EQ(monsterAt(MapPoint(29, 17))->getXpValue(), 50);

    killedByTheWizard(monsterAt(MapPoint(15, 19)));
    killedByTheWizard(monsterAt(MapPoint(21, 21)));
    play(5);
    Buttons home;
    home.home = true;
    report(1, home);
    play(1);
    report(1, Buttons{});
    ASSERT_GT(playUntil<TitleScene>(30 * 5), 0);
    play(2);
    expectTheSavedRunAsItWas();
}

}  // namespace
