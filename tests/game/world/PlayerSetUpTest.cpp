/*
 * Creates players of each class and checks what the set-up gives them: stats, models, skills,
 * looks and equipment. The settings are read while the player is being set up, so a test changes
 * the difficulty or the tutorial flag before it calls setUpPlayer(). Values come from the
 * fixture's class file, from text built in a test, or from no file at all, which separates what
 * the file supplies from what a class has by itself. Problems in the data are expected to leave a
 * log line and a usable player, so each LogCapture is opened before the player is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "engine/base/Log.h"
#include "svn/effects/HeavyArmamentsModel.h"
#include "svn/effects/HungerModel.h"
#include "svn/effects/RegenBuffModel.h"
#include "svn/items/Skill.h"

namespace {

using Names = std::vector<std::string>;

class PlayerSetUpTest : public PlayerTest {};

// The order is part of the contract, since models are fetched by index below and in other tests.
// The buffs begin with the two regen models and Hunger, then come the passive skills from the
// class file, then the class's innate effects. For the Wizard, Fairy Blessing and Health Up come
// from the file, while Wand Mastery is there even without one.
TEST_F(PlayerSetUpTest, EachClassGetsItsModelsInOrder) {
    const struct {
        PlayerClass playerClass;
        Names turnActions;
        Names buffs;
    } cases[] = {
        {PlayerClassCrusader,
         {"Healing", "Whack of Glory", "Swap Places", "Attack", "RangedAttack"},
         {"regen", "regen", "Hunger", "Health Up", "Critical Up", "Shield Mastery", "Faith"}},
        {PlayerClassBruiser,
         {"Scales", "Charge", "Swap Places", "Attack", "RangedAttack"},
         {"regen", "regen", "Hunger", "Power Chew", "Cleaving Attack", "Heavy Armaments"}},
        {PlayerClassScoundrel,
         {"Pick-Pocket", "Smoke Bomb", "Swap Places", "Attack", "RangedAttack"},
         {"regen", "regen", "Hunger", "Marksman", "Energy Up", "stat-undead"}},
        {PlayerClassWizard,
         {"Teleport", "Purify", "Swap Places", "Attack", "RangedAttack"},
         {"regen", "regen", "Hunger", "Fairy Blessing", "Health Up", "Wand Mastery"}},
    };
    for (const auto& c : cases) {
        Player* player = setUpPlayer(c.playerClass);
        const char* name = stringForPlayerClass(c.playerClass);
        EXPECT_EQ(player->getName(), name);
        EXPECT_EQ(turnActionNames(player), c.turnActions) << name;
        EXPECT_EQ(buffNames(player), c.buffs) << name;
        // Both models are called "regen", so only the index and the values tell energy at 0 from
        // health at 1. Each must leave the other's amount at zero.
        auto* energyRegen = player->getBuffModels()->objectAtIndexAs<RegenBuffModel>(0);
        auto* healthRegen = player->getBuffModels()->objectAtIndexAs<RegenBuffModel>(1);
        EXPECT_FLOAT_EQ(energyRegen->getEnergyRegen(), 0.1f) << name;
        EXPECT_EQ(energyRegen->getHealthRegen(), 0.0f) << name;
        EXPECT_EQ(energyRegen->getPeriod(), 5) << name;
        EXPECT_EQ(healthRegen->getEnergyRegen(), 0.0f) << name;
        EXPECT_FLOAT_EQ(healthRegen->getHealthRegen(), 0.05f) << name;
        EXPECT_EQ(healthRegen->getPeriod(), 3) << name;
        EXPECT_FLOAT_EQ(player->getBuffModels()->objectAtIndexAs<HungerModel>(2)->getBellyPerTick(), 0.1f);
        // Index 3 is Attack in each class's list above, and it costs no energy.
        EXPECT_EQ(player->getTurnActionModels()->objectAtIndexAs<TurnActionModel>(3)->energyCost, 0) << name;
        EXPECT_EQ(player->getTeam(), 1.0f) << name;
        EXPECT_EQ(player->getOriginalTeam(), TeamPlayers) << name;
        EXPECT_FLOAT_EQ(player->getStrength(), 7.9f) << name;
        EXPECT_EQ(player->getMaxInvSize(), 16) << name;
        EXPECT_EQ(player->getSkillPoints(), 1.0f) << name;
        EXPECT_EQ(player->getAccuracy(), 0.0f) << name;
    }
}

TEST_F(PlayerSetUpTest, TheDifficultyPicksTheStats) {
    const struct {
        int difficulty;
        // Values outside 0 to 2, such as 7 and -1, fall back to the same 40 as difficulty 1.
        float health;
    } cases[] = {{0, 60.0f}, {1, 40.0f}, {2, 30.0f}, {7, 40.0f}, {-1, 40.0f}};
    for (const auto& c : cases) {
        // Must be set before the player is made: the stats are picked during set-up.
        getGameSettings()->difficulty = c.difficulty;
        Player* player = setUpPlayer(PlayerClassCrusader);
        EXPECT_EQ(player->getMaxHealth(), c.health) << c.difficulty;
        // A new player starts full, so the current value equals the maximum at each difficulty.
        EXPECT_EQ(player->getHealth(), c.health) << c.difficulty;
        EXPECT_EQ(player->getMaxEnergy(), 20.0f) << c.difficulty;
        EXPECT_EQ(player->getEnergy(), 20.0f) << c.difficulty;
    }
}

TEST_F(PlayerSetUpTest, ClassesHaveTheirTraitsLooksAndStartingKit) {
    Player* scoundrel = setUpPlayer(PlayerClassScoundrel);
    EXPECT_TRUE(scoundrel->isUndead());
    EXPECT_FALSE(scoundrel->getBleeds());
    EXPECT_EQ(scoundrel->getImageFilename(), "Scoundrel-Leather");
    EXPECT_EQ(nameOf(scoundrel->getItemEquippedToSlot(ItemSlotRingRight)), "Gold Ring");

    Player* wizard = setUpPlayer(PlayerClassWizard);
    EXPECT_TRUE(wizard->isFlying());
    EXPECT_TRUE(wizard->getBleeds());
    EXPECT_EQ(inventoryNames(wizard), (Names{"Yellow Potion", "Heal Meal"}));

    // Opened before the Bruiser is made, because the missing item is reported during the set-up.
    engine::LogCapture log;
    Player* bruiser = setUpPlayer(PlayerClassBruiser);
    EXPECT_EQ(bruiser->getBelly(), 75.0f);
    EXPECT_EQ(bruiser->getMaxBelly(), 75.0f);
    EXPECT_EQ(bruiser->getHeavyArms(), 1.0f);
    // Index 5 is the last of the Bruiser's buffs. It is innate and starts at level 1, unlike a
    // passive skill from the class file, which starts at 0.
    auto* heavyArms = bruiser->getBuffModels()->objectAtIndexAs<HeavyArmamentsModel>(5);
    EXPECT_EQ(heavyArms->getLevel(), 1);
    EXPECT_EQ(heavyArms->displayIconName(), "buffs-heavyarms-large.png");
    // The Bruiser uses one name for the picture and both animation values. The Crusader below does
    // not: its picture name has an extra "Leather" part.
    for (const std::string& look :
         {bruiser->getImageFilename(), bruiser->getAnimationPrefix(), bruiser->getAnimationFilename()}) {
        EXPECT_EQ(look, "Bruiser-Robes");
    }
    // The two-handed club is found in both hand slots.
    EXPECT_EQ(nameOf(bruiser->getItemEquippedToSlot(ItemSlotHandLeft)), "Great Club");
    EXPECT_EQ(nameOf(bruiser->getItemEquippedToSlot(ItemSlotHandRight)), "Great Club");
    // The catalogue has no "Drumstick": that starting item is skipped, and said so.
    EXPECT_EQ(inventoryNames(bruiser), (Names{"Heal Meal"}));
    EXPECT_TRUE(log.contains("no starting item \"Drumstick\""));

    Player* crusader = setUpPlayer(PlayerClassCrusader);
    EXPECT_EQ(crusader->getChanceToBlock(), 10.0f);
    EXPECT_EQ(inventoryNames(crusader), (Names{"Health Potion", "Roasted Food"}));
    EXPECT_EQ(nameOf(crusader->getArmorItem()), "Chain Mail");
    EXPECT_EQ(nameOf(crusader->getItemEquippedToSlot(ItemSlotHandLeft)), "Sword");
    EXPECT_EQ(nameOf(crusader->getItemEquippedToSlot(ItemSlotHandRight)), "Kite Shield");
    EXPECT_EQ(nameOf(crusader->getItemEquippedToSlot(ItemSlotRingRight)), "Copper Ring");
    EXPECT_EQ(nameOf(crusader->getItemEquippedToSlot(ItemSlotRingLeft)), "Silver Ring");
    EXPECT_EQ(crusader->getImageFilename(), "Crusader-Leather-Chain");
    EXPECT_EQ(crusader->getAnimationPrefix(), "Crusader-Chain");
    EXPECT_EQ(crusader->getAnimationFilename(), "Crusader-Chain");
    // Starting equipment comes without mods.
    EXPECT_EQ(crusader->getWeapon()->getEquipBuffs()->count(), 0u);
}

TEST_F(PlayerSetUpTest, SkillsFollowTheClassFile) {
    Player* crusader = setUpPlayer(PlayerClassCrusader);
    engine::Array* skills = crusader->getSkills();
    // "Holy Fires" names no slot ("topleft1" is not "TopLeft1"): no record, no model.
    ASSERT_EQ(skills->count(), 4u);
    const struct {
        const char* name;
        // Level 0 is a skill not yet bought. Whack of Glory has -1 for both level and maximum.
        int level;
        int maxLevel;
        _skillSlot slot;
        bool active;
        bool tinyIcon;
    } expected[] = {
        {"Healing", 0, 3, SkillSlotTopLeft1, true, true},
        {"Health Up", 0, 3, SkillSlotTopLeft2, false, false},
        {"Whack of Glory", -1, -1, SkillSlotTopLeft3, true, false},
        {"Critical Up", 0, 2, SkillSlotTopRightRoot, false, false},
    };
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        auto* skill = skills->objectAtIndexAs<Skill>(index);
        const auto& e = expected[index];
        EXPECT_EQ(skill->getName(), e.name);
        EXPECT_EQ(skill->getLevel(), e.level) << e.name;
        EXPECT_EQ(skill->getMaxLevel(), e.maxLevel) << e.name;
        EXPECT_EQ(skill->getSkillSlot(), e.slot) << e.name;
        EXPECT_EQ(skill->getHasTinyIcon(), e.tinyIcon) << e.name;
        EXPECT_EQ(skill->getDescription(), std::string(e.name) + " text");
        EXPECT_EQ(skill->getOwner(), crusader) << e.name;
        // An active skill has a turn action and no buff, a passive one the reverse. The skill and
        // the player's list must share the same model object, which is why containsObject() is
        // used and not a comparison of names.
        if (e.active) {
            EXPECT_EQ(skill->getBuff(), nullptr) << e.name;
            EXPECT_TRUE(crusader->getTurnActionModels()->containsObject(skill->getTurnActionModel()))
                << e.name;
        } else {
            EXPECT_EQ(skill->getTurnActionModel(), nullptr) << e.name;
            ASSERT_NE(skill->getBuff(), nullptr) << e.name;
            EXPECT_EQ(skill->getBuff()->getLevel(), 0) << e.name;
            EXPECT_TRUE(crusader->getBuffModels()->containsObject(skill->getBuff())) << e.name;
        }
    }
    // Unbought passives are in the list without having acted.
    EXPECT_EQ(crusader->getCritBonus(), 0.0f);
}

TEST_F(PlayerSetUpTest, TheTutorialStartsInArmourWithItsScriptAndNoFood) {
    getGameSettings()->inTutorial = true;
    for (PlayerClass playerClass : {PlayerClassCrusader, PlayerClassWizard}) {
        Player* player = setUpPlayer(playerClass);
        const char* name = stringForPlayerClass(playerClass);
        EXPECT_NE(player->getArmorItem(), nullptr) << name;
        // Armour is the only thing worn: both hands and both rings stay empty.
        for (_itemSlot slot : {ItemSlotHandLeft, ItemSlotHandRight, ItemSlotRingLeft, ItemSlotRingRight}) {
            EXPECT_EQ(player->getItemEquippedToSlot(slot), nullptr) << name << " slot " << slot;
        }
        EXPECT_EQ(player->getInventory()->count(), 0u) << name;
        const Names buffs = buffNames(player);
        // Checked first, because the next lines read indexes 0 to 3 directly.
        ASSERT_GE(buffs.size(), 4u);
        // The Tutorial model takes index 1 and moves health regen to 2 and Hunger to 3, so the
        // fixed indexes used in the other tests do not hold in the tutorial.
        EXPECT_EQ((Names{buffs[0], buffs[1], buffs[2], buffs[3]}),
                  (Names{"regen", "Tutorial", "regen", "Hunger"}))
            << name;
        // With empty hands the weapon is the fist, not null.
        EXPECT_EQ(player->getWeapon(), player->getFist()) << name;
    }
}

TEST_F(PlayerSetUpTest, AHungerCounterBelowOneDrainsNothingAndSaysSo) {
    // Difficulty 2 selects the stats in which the fixture gives the Wizard a counter of 0.
    getGameSettings()->difficulty = 2;
    engine::LogCapture log;
    Player* wizard = setUpPlayer(PlayerClassWizard);
    // Exactly one line: the problem is reported once for the player.
    EXPECT_EQ(log.count("\"Hunger Counter\" 0"), 1);
    auto* hunger = wizard->getBuffModels()->objectAtIndexAs<HungerModel>(2);
    EXPECT_EQ(hunger->getBellyPerTick(), 0.0f);
    // Finishing a turn is when hunger would be taken. With nothing per tick, the belly stays at
    // 100.
    hunger->actorFinishedTurn(wizard);
    EXPECT_EQ(wizard->getBelly(), 100.0f);
}

// Wraps the value of "Player Classes" in a minimal property list. The text goes in as it is, so
// the caller must pass well-formed elements; it need not be an array, which one case below relies
// on.
std::string classFile(const std::string& classes) {
    return "<plist><dict><key>Player Classes</key>" + classes + "</dict></plist>";
}

TEST_F(PlayerSetUpTest, ADamagedClassFileReadsAsAbsentWithALogLine) {
    // Health 33 serves as a marker: a row that expects 33 shows that the stats were still read
    // despite the damage, and 0 shows that they were not reached or not usable.
    const std::string normal =
        "<key>Normal Mode Stats</key><dict><key>Health</key><string>33</string>"
        "<key>Hunger Counter</key><string>10</string></dict>";
    // Each row breaks one level of the file, going inwards from the root to the classes, the
    // stats, the skills and the equipment. Damage costs only the part it touches: a bad class
    // entry is passed over and the Crusader after it is still read, and a bad skill list leaves
    // the health at 33.
    const struct {
        const char* what;
        std::string text;
        const char* logged;
        float health;
        // An unknown active skill still counts as 1, because its record is kept; an entry that is
        // not a dictionary gives no record.
        std::size_t skills;
    } cases[] = {
        {"no root dictionary", "<plist><array/></plist>", "root is not a dictionary", 0.0f, 0},
        {"classes not an array", classFile("<string>Crusader</string>"), "\"Player Classes\" is not an array",
         0.0f, 0},
        {"a class entry not a dictionary",
         classFile("<array><string>Crusader</string><dict><key>Name</key><string>Crusader</string>" + normal +
                   "</dict></array>"),
         "class entry that is not a dictionary", 33.0f, 0},
        {"no such class", classFile("<array><dict><key>Name</key><string>Wizard</string></dict></array>"),
         "no class Crusader", 0.0f, 0},
        {"stats not a dictionary",
         classFile("<array><dict><key>Name</key><string>Crusader</string><key>Normal Mode "
                   "Stats</key><string>40</string></dict></array>"),
         "\"Normal Mode Stats\" is not a dictionary", 0.0f, 0},
        {"a stat that is not text",
         classFile("<array><dict><key>Name</key><string>Crusader</string><key>Normal Mode Stats</key><dict>"
                   "<key>Health</key><dict/></dict></dict></array>"),
         "\"Health\" is not text", 0.0f, 0},
        {"skills not an array",
         classFile("<array><dict><key>Name</key><string>Crusader</string>" + normal +
                   "<key>Possible Skills</key><dict/></dict></array>"),
         "\"Possible Skills\" is not an array", 33.0f, 0},
        {"a skill entry not a dictionary",
         classFile("<array><dict><key>Name</key><string>Crusader</string>" + normal +
                   "<key>Possible Skills</key><array><string>Healing</string></array></dict></array>"),
         "skill entry that is not a dictionary", 33.0f, 0},
        {"an unknown active skill",
         classFile(
             "<array><dict><key>Name</key><string>Crusader</string>" + normal +
             "<key>Possible Skills</key><array><dict><key>Name</key><string>Juggling</string>"
             "<key>Skill Tree Position</key><string>Stat1</string><key>Type</key><string>Active</string>"
             "</dict></array></dict></array>"),
         "no active skill \"Juggling\"", 33.0f, 1},
        {"an unknown starting item",
         classFile("<array><dict><key>Name</key><string>Crusader</string>" + normal +
                   "<key>Starting Equipment</key><dict><key>Left Hand</key><string>Moon Blade</string>"
                   "</dict></dict></array>"),
         "no starting item \"Moon Blade\"", 33.0f, 0},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        Player* player = Player::create();
        // The file is handed in directly, so neither the fixture's class file nor its starting
        // equipment plays a part.
        player->initWithPlayerClass(PlayerClassCrusader, classFileFromText(c.text));
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_EQ(player->getMaxHealth(), c.health) << c.what;
        EXPECT_EQ(player->getSkills()->count(), c.skills) << c.what;
        // The class comes from the argument, so it holds even where the file has no such class.
        EXPECT_EQ(player->getPlayerClass(), PlayerClassCrusader) << c.what;
        EXPECT_EQ(player->getWeapon(), player->getFist()) << c.what;
    }
    // An unknown active skill keeps the pass model it was built as.
    Player* player = Player::create();
    // Index 8 is the row with "Juggling". A row added or removed before it must change this
    // number.
    player->initWithPlayerClass(PlayerClassCrusader, classFileFromText(cases[8].text));
    // The skill's action stands first in the list, where Healing would be for a Crusader set up
    // from the fixture's file.
    EXPECT_EQ(turnActionNames(player).front(), "Pass");
}

TEST_F(PlayerSetUpTest, WithoutAClassFileEveryClassStillStarts) {
    // This folder has items but no class file. SetUp() sets the root again for the next test.
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
    // The catalogue was reset for the old root, so it is reset again after the change.
    resetItemDict();
    engine::LogCapture log;
    Player* player = setUpPlayer(PlayerClassWizard);
    EXPECT_TRUE(log.contains("PlayerClasses.plist is missing"));
    EXPECT_EQ(player->getPlayerClass(), PlayerClassWizard);
    // Only what the class has by itself is left: the passives named in the class file are gone.
    EXPECT_EQ(buffNames(player), (Names{"regen", "regen", "Hunger", "Wand Mastery"}));
    EXPECT_EQ(player->getImageFilename(), "Wizard-Robes");
}

}  // namespace
