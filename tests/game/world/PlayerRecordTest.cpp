/*
 * Saves players to archive text, restores them and compares the result, and plays the Bruiser's
 * death scene in a running level. A restore takes two steps: restorePlayer() rebuilds the objects
 * from the text, then postLoadInit() finishes the player, which the tests of the repeated save and
 * of the held item's picture call before they look. Damage is made by editing the text between
 * save and restore. The death scene depends on time, so it is driven by fixed frames through the
 * shared director, which is ended after each test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/interface/MaskNode.h"
#include "svn/items/Skill.h"
#include "svn/loop/ActorController.h"

namespace {

class PlayerRecordTest : public PlayerTest {
protected:
    // The director ends before the base class destroys the shared map and drains the autorelease
    // pool, so no scene is still running while those objects go.
    void TearDown() override {
        engine::Director::getInstance().end();
        PlayerTest::TearDown();
    }

    // A level in a running scene, so that timed steps run.
    static VTLMap* runningLevel() {
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(engine::Scene::create());
        // A frame of zero length passes before the running scene is asked for, so the scene is
        // started without using up any action time.
        director.mainLoop(0.0f);
        VTLMap* map = VTLMap::createForLoading();
        director.getRunningScene()->addChild(map);
        return map;
    }
    // Advances the clock by count steps of 1/30 s, so 12 frames are 0.4 s. The fixed step keeps
    // the timing independent of the machine.
    static void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            engine::Director::getInstance().mainLoop(1.0f / 30.0f);
        }
    }
    // Counts the entries instead of stopping at the first, so that a node added twice to the same
    // parent shows up as 2.
    static int childrenOf(engine::Node* parent, engine::Node* child) {
        int found = 0;
        for (const auto& node : parent->getChildren()) {
            found += node.get() == child ? 1 : 0;
        }
        return found;
    }
};

TEST_F(PlayerRecordTest, OnlyABruiserDiesUnderAMeteor) {
    VTLMap* map = runningLevel();
    MaskNode* mask = MaskNode::create(0, 0, 0, 0);
    engine::Director::getInstance().getRunningScene()->addChild(mask, 100000);
    map->setMaskOverlay(mask);
    Player* bruiser = setUpPlayer(PlayerClassBruiser);
    map->addChild(bruiser);
    bruiser->setPosition(100.0f, 200.0f);
    Player* crusader = setUpPlayer(PlayerClassCrusader);
    map->addChild(crusader);
    // A class without a meteor must get through the call as well.
    crusader->playDeathEffects();
    EXPECT_EQ(crusader->getMeteorSprite(), nullptr);

    engine::Sprite* meteor = bruiser->getMeteorSprite();
    ASSERT_NE(meteor, nullptr);
    EXPECT_EQ(meteor->getParent(), bruiser);
    EXPECT_FALSE(meteor->isVisible());
    bruiser->playDeathEffects();
    // The second call is deliberate: the meteor has already moved from the player to the map and
    // must not be added there again.
    bruiser->playDeathEffects();
    EXPECT_EQ(meteor->getParent(), map);
    EXPECT_EQ(childrenOf(map, meteor), 1);
    // The fall starts 640 to the right of the player and 360 above, here at (740, 560).
    EXPECT_EQ(meteor->getPosition(), engine::Vec2(100.0f + 640.0f, 200.0f + 360.0f));

    engine::LogCapture log;
    // 0.4 s in, the meteor is still falling: it is shown now and has the anchor used for the
    // flight.
    frames(12);
    EXPECT_TRUE(meteor->isVisible());
    EXPECT_EQ(meteor->getAnchorPoint(), engine::Vec2(0.25f, 0.0f));
    // After 0.8 s it has landed on the player and become a crater.
    frames(13);
    EXPECT_EQ(meteor->getPosition(), engine::Vec2(100.0f, 200.0f));
    EXPECT_EQ(meteor->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(meteor->numberOfRunningActions(), 0u);
    // The change of picture is observed through the log, which names the crater's file.
    EXPECT_TRUE(log.contains("bruiser-death-crater.png"));
    // The screen goes white for a moment.
    frames(6);
    EXPECT_EQ(mask->getOverlay()->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(mask->getOverlay()->getOpacity(), 255);
}

// A Wizard who has bought a skill, fought with two weapons and wears a modded sword: a second save of
// the restored player gives the very same text, and the sword's effects are the actor's own.
TEST_F(PlayerRecordTest, APlayerRestoresToTheSameRecord) {
    Player* wizard = setUpPlayer(PlayerClassWizard);
    engine::RefPtr<ActorController> controller = ActorController::create(wizard);
    controller->registerForMessages();
    SuperItem* wand = wizard->getWeapon();
    wizard->increaseWeaponProficiency();
    SuperItem* sword = item("Sword", true);
    wizard->getInventory()->addObject(sword);
    // An empty string is the answer when the item could be worn; any other text fails the test
    // here.
    ASSERT_EQ(wizard->changeEquipItem(sword, ItemSlotAutomatic, false), "");
    wizard->increaseWeaponProficiency();
    wizard->changeEquipItem(item("Copper Ring"), ItemSlotAutomatic, false);
    wizard->getSkills()->objectAtIndexAs<Skill>(1)->gainLevel();
    // 70 points pass the threshold of 50 once, so the record holds a raised level and a remainder
    // of 20.
    wizard->gainXP(70);
    ASSERT_EQ(wizard->getWeaponProficiencies().size(), 2u);
    // The wand that the sword replaced has gone back to the inventory, so the record has a weapon
    // that is carried but not worn.
    ASSERT_TRUE(wizard->getInventory()->containsObject(wand));

    const std::string first = archiveOf(wizard);
    engine::RefPtr<Player> restored = restorePlayer(first);
    ASSERT_TRUE(restored);
    restored->postLoadInit();
    EXPECT_EQ(archiveOf(restored.get()), first);
    EXPECT_EQ(restored->getPlayerClass(), PlayerClassWizard);
    EXPECT_EQ(restored->getSkills()->objectAtIndexAs<Skill>(1)->getOwner(), restored.get());
    // The sword was used last, so its record is first. Comparing pointers shows that the record
    // and the hand refer to one restored object, not to two equal ones.
    EXPECT_EQ(restored->getWeaponProficiencies()[0].getWeapon(), restored->getWeapon());

    engine::RefPtr<ActorController> restoredController = ActorController::create(restored.get());
    restoredController->registerForMessages();
    engine::RefPtr<PlayerMessageTap> tap = PlayerMessageTap::create({MessageTypeBuffModelUnapplied});
    tap->registerForMessages();
    // The list is copied before the sword comes off, because afterwards the removed models can no
    // longer be found in the player's own list.
    engine::RefPtr<engine::Array> carried = engine::Array::create();
    for (engine::Ref* model : *restored->getBuffModels()) {
        carried->addObject(model);
    }
    const float strength = restored->getStrength();
    restored->unequipItem(restored->getWeapon(), -1);
    ASSERT_EQ(tap->messages.size(), 2u);
    for (const auto& message : tap->messages) {
        // Each message must name the very object that was in the restored player's list, and that
        // object must be gone from it. An equal copy made during the restore would fail the first
        // check.
        EXPECT_TRUE(carried->containsObject(message->objectForArg(MessageArgBuff)));
        EXPECT_FALSE(restored->getBuffModels()->containsObject(message->objectForArg(MessageArgBuff)));
    }
    EXPECT_FLOAT_EQ(restored->getStrength(), strength - 1.0f);
}

// Each class carries its own innate effects from its creation; every one of them is restored with it.
TEST_F(PlayerRecordTest, APlayerOfEveryClassRestoresWithItsInnateEffects) {
    // The classes carry different model types, so each one tries another part of the type list in
    // restorePlayer().
    for (PlayerClass playerClass :
         {PlayerClassCrusader, PlayerClassWizard, PlayerClassScoundrel, PlayerClassBruiser}) {
        Player* player = setUpPlayer(playerClass);
        const std::string first = archiveOf(player);
        engine::RefPtr<Player> restored = restorePlayer(first);
        ASSERT_TRUE(restored) << "class " << playerClass;
        EXPECT_EQ(restored->getBuffModels()->count(), player->getBuffModels()->count())
            << "class " << playerClass;
    }
}

TEST_F(PlayerRecordTest, HeldItemsAreBackInHandAfterARestore) {
    Player* wizard = barePlayer(PlayerClassWizard);
    wizard->initializeSprite();
    wizard->changeEquipItem(item("Great Sword"), ItemSlotAutomatic, false);
    engine::RefPtr<Player> restored = restorePlayer(archiveOf(wizard));
    ASSERT_TRUE(restored);
    restored->postLoadInit();
    SuperItem* held = restored->getItemEquippedToSlot(ItemSlotHandLeft);
    // A Great Sword fills both hands, so both slots must lead to the same object after the
    // restore.
    ASSERT_EQ(held, restored->getItemEquippedToSlot(ItemSlotHandRight));
    engine::Sprite* picture = held->getEquipSprite(false);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), restored.get());
    // Two slots hold the item, yet its picture may hang on the player only once.
    EXPECT_EQ(childrenOf(restored.get(), picture), 1);
    EXPECT_EQ(picture->getZOrder(), 1);
    EXPECT_EQ(picture->getPosition(), restored->getSprite()->getPosition());
}

TEST_F(PlayerRecordTest, ADamagedRecordReadsTheDefaultsWithALogLine) {
    const std::string text = archiveOf(setUpPlayer(PlayerClassWizard));
    std::smatch armour;
    std::smatch skill;
    // Both patterns capture the number by which the archive refers to an object. Putting the
    // skill's number into the armour slot gives a reference that resolves, but to the wrong type.
    ASSERT_TRUE(std::regex_search(text, armour, std::regex("#armorSlot>(\\d+)")));
    ASSERT_TRUE(std::regex_search(text, skill, std::regex("#skills:\\{\n##::(\\d+)")));
    const struct {
        const char* what;
        std::string from;
        std::string to;
        const char* logged;
        std::function<void(Player*)> check;
    } cases[] = {
        {"a class that is none", "#pc:4\n", "#pc:9\n", "pc 9",
         [](Player* p) { EXPECT_EQ(p->getPlayerClass(), NoPlayerClass); }},
        {"a negative class", "#pc:4\n", "#pc:-1\n", "pc -1",
         [](Player* p) { EXPECT_EQ(p->getPlayerClass(), NoPlayerClass); }},
        {"a slot holding a skill", armour.str(), "#armorSlot>" + skill[1].str(), "armorSlot",
         [](Player* p) { EXPECT_EQ(p->getArmorItem(), nullptr); }},
    };
    for (const auto& c : cases) {
        std::string damaged = text;
        // If the wanted text were not in the archive, find() would give npos and replace() would
        // throw, so a changed format cannot pass unnoticed.
        damaged.replace(damaged.find(c.from), c.from.size(), c.to);
        engine::LogCapture log;
        engine::RefPtr<Player> restored = restorePlayer(damaged);
        ASSERT_TRUE(restored) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        c.check(restored.get());
        // A player with defaults in place of damaged values must also get through the second step
        // of loading.
        restored->postLoadInit();
    }
}

}  // namespace
