/*
 * Checks how a player gains experience, rolls damage and counts weapon use. Points are fed in
 * through gainXP() or increaseWeaponProficiency(), and the results are read back from the player
 * or from its archive text. The expected values follow from the starting state that the shared
 * fixture gives a fresh player, so a change to the fixture's class or item files can move them.
 * The threshold test also edits an archive text and restores it, to see a bad value replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestSupport.h"
#include "engine/base/Log.h"

namespace {

class PlayerExperienceTest : public PlayerTest {};

TEST_F(PlayerExperienceTest, ExperienceRaisesLevelsThresholdsAndPoints) {
    Player* first = setUpPlayer(PlayerClassWizard);
    // The first threshold is 50, so 60 points buy one level and leave 10. The next threshold is 50
    // * 1.64 = 82.
    first->gainXP(60);
    EXPECT_EQ(first->getLevel(), 2);
    EXPECT_EQ(first->getXP(), 10);
    EXPECT_FLOAT_EQ(first->getExperienceToNextLevel(), 82.0f);
    EXPECT_EQ(first->getSkillPoints(), 2.0f);

    Player* crusader = setUpPlayer(PlayerClassCrusader);
    const float maxHealth = crusader->getMaxHealth();
    const float health = crusader->getHealth();
    // One call can pass several thresholds: 300 - 50 - 82 - 134.48 = 33.52 is left at level 4, and
    // the next threshold is 134.48 * 1.64 = 220.55. The three levels add only two skill points to
    // the starting one.
    crusader->gainXP(300);
    EXPECT_EQ(crusader->getLevel(), 4);
    EXPECT_NEAR(crusader->getExperience(), 33.52f, 0.001f);
    EXPECT_EQ(crusader->getXP(), 33);
    EXPECT_NEAR(crusader->getExperienceToNextLevel(), 220.55f, 0.01f);
    EXPECT_EQ(crusader->getSkillPoints(), 3.0f);
    EXPECT_FLOAT_EQ(crusader->getMaxHealth(), maxHealth + 10.5f);
    EXPECT_FLOAT_EQ(crusader->getHealth(), health + 10.5f);
    EXPECT_FLOAT_EQ(crusader->getMaxEnergy(), 20.0f + 2.4f);
    EXPECT_FLOAT_EQ(crusader->getStrength(), 7.9f + 5.25f);

    const std::string text = archiveOf(crusader);
    // The archive keeps whole numbers, so 33.52 and 220.55 lose their fractions here.
    EXPECT_NE(text.find("#xp:33\n"), std::string::npos);
    EXPECT_NE(text.find("#maxXP:220\n"), std::string::npos);
}

TEST_F(PlayerExperienceTest, ASavedThresholdOfZeroOrLessRestoresAsFifty) {
    const std::string text = archiveOf(setUpPlayer(PlayerClassWizard));
    ASSERT_NE(text.find("#maxXP:50\n"), std::string::npos);
    // The empty string takes the line out altogether, which covers a record without a threshold.
    for (const char* saved : {"#maxXP:0\n", "#maxXP:-7\n", ""}) {
        std::string damaged = text;
        // The 10 is the length of the replaced line, its line break included.
        damaged.replace(damaged.find("#maxXP:50\n"), 10, saved);
        engine::LogCapture log;
        engine::RefPtr<Player> restored = restorePlayer(damaged);
        ASSERT_TRUE(restored) << saved;
        EXPECT_TRUE(log.contains("threshold")) << saved;
        EXPECT_EQ(restored->getExperienceToNextLevel(), 50.0f) << saved;
        restored->gainXP(60);
        EXPECT_EQ(restored->getLevel(), 2) << saved;
    }
}

TEST_F(PlayerExperienceTest, MeleeDamageIsTenthsOfStrengthTimesTheRoll) {
    // The Crusader holds a sword that always rolls 5; strength 7.9 counts as 7: 3.5 rounds to 4.
    Player* crusader = setUpPlayer(PlayerClassCrusader);
    ASSERT_EQ(nameOf(crusader->getWeapon()), "Sword");
    EXPECT_EQ(crusader->rollMeleeDamage(), 4.0f);
    EXPECT_EQ(crusader->rollRangedDamage(), 3.0f);
}

TEST_F(PlayerExperienceTest, EachWeaponObjectHasItsOwnRecordNewestFirst) {
    Player* player = barePlayer(PlayerClassCrusader);
    SuperItem* first = item("Short Sword");
    // Same name, different object: records are told apart by the item itself, not by what it is
    // called.
    SuperItem* second = item("Short Sword");
    player->changeEquipItem(first, ItemSlotAutomatic, false);
    player->increaseWeaponProficiency();
    player->increaseWeaponProficiency();
    player->changeEquipItem(second, ItemSlotAutomatic, false);
    player->increaseWeaponProficiency();
    const auto& records = player->getWeaponProficiencies();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].getWeapon(), second);
    EXPECT_EQ(records[0].getXP(), 1);
    EXPECT_EQ(records[1].getWeapon(), first);
    EXPECT_EQ(records[1].getXP(), 2);

    // A copy comes back; asking about a weapon never used records it first.
    WeaponProficiency copy = player->proficiencyWithWeapon(first);
    copy.gainXP();
    EXPECT_EQ(player->getWeaponProficiencies()[1].getXP(), 2);
    SuperItem* fist = player->getFist();
    // This lookup puts the fist's record at the front, which moves the two swords to indexes 1 and
    // 2.
    EXPECT_EQ(player->proficiencyWithWeapon(fist).getXP(), 0);
    ASSERT_EQ(player->getWeaponProficiencies().size(), 3u);
    EXPECT_EQ(player->getWeaponProficiencies()[0].getWeapon(), fist);
    // No weapon named means the wielded one.
    EXPECT_EQ(player->proficiencyWithWeapon().getXP(), 1);
}

}  // namespace
