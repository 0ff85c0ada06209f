/*
 * Checks an actor's numbers away from any scene: its defaults, the limits its setters apply, the
 * access to stats by name, and what its inventory accepts. The setter rules are a table of short
 * call sequences, each run on a new actor and compared with six stats and the state of the health
 * bar. The name tests go through getterForStat() and setterForStat(), which return member function
 * pointers and treat unknown names differently. The inventory tests take their items from
 * itemWithName().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "svn/items/SuperItem.h"

namespace {

class ActorTest : public WorldTest {};

// Later tests build on these values: a belly of 100 out of 100 fills the columns of cases that
// leave it alone, and an inventory size of 1 makes a single stack enough to fill it.
TEST_F(ActorTest, ANewActorHasTheDefaults) {
    TestActor* actor = TestActor::create();
    EXPECT_EQ(actor->getAccuracy(), 95.0f);
    EXPECT_EQ(actor->getBelly(), 100.0f);
    EXPECT_EQ(actor->getMaxBelly(), 100.0f);
    EXPECT_EQ(actor->getLives(), 1.0f);
    EXPECT_EQ(actor->getLevel(), 1);
    EXPECT_EQ(actor->getMaxInvSize(), 1);
    EXPECT_TRUE(actor->getBleeds());
    EXPECT_TRUE(actor->getHasShadow());
    EXPECT_EQ(actor->getDirection(), DirectionDown);
    ASSERT_NE(actor->getFist(), nullptr);
    EXPECT_EQ(actor->getFist()->getName(), "Fist");
    ASSERT_NE(actor->getMovementAction(), nullptr);
    ASSERT_NE(actor->getPassAction(), nullptr);
}

// One row of the setter table. The steps run on a new actor, the six numbers are the stats
// expected afterwards in the order declared, and bar tells whether the health bar timer must be
// running.
struct RuleCase {
    const char* what;
    std::function<void(Actor*)> steps;
    float health, maxHealth, energy, maxEnergy, belly, maxBelly;
    bool bar;
};

TEST_F(ActorTest, SettersFollowTheirRules) {
    const std::vector<RuleCase> cases{
        {"a fraction below 1 is 0, without bar",
         [](Actor* a) {
             a->setMaxHealth(40);
             // Health of 0.6 is stored as 0, and the bar stays hidden although it was asked for.
             a->setHealth(0.6f, true);
         },
         0, 40, 0, 0, 100, 100, false},
        {"negative health is kept, with bar",
         [](Actor* a) {
             a->setMaxHealth(40);
             // There is no lower limit of 0 for health: -3 is stored as it is, and the bar is
             // shown.
             a->setHealth(-3, true);
         },
         -3, 40, 0, 0, 100, 100, true},
        {"health is capped",
         [](Actor* a) {
             a->setMaxHealth(40);
             a->setHealth(500);
         },
         40, 40, 0, 0, 100, 100, false},
        {"raising max health raises health, lowering caps it",
         [](Actor* a) {
             a->setMaxHealth(40);
             a->setHealth(30);
             // Health rises by the same amount as the maximum: 30 + (50 - 40) = 40.
             a->setMaxHealth(50);
         },
         40, 50, 0, 0, 100, 100, false},
        {"lowered max health caps health",
         [](Actor* a) {
             a->setMaxHealth(40);
             a->setHealth(30);
             a->setMaxHealth(50);
             // Lowering does not take the difference away but only caps: health of 40 under a new
             // maximum of 20 becomes 20.
             a->setMaxHealth(20);
         },
         20, 20, 0, 0, 100, 100, false},
        {"energy above a lowered max stays",
         [](Actor* a) {
             a->setMaxEnergy(30);
             a->setEnergy(25);
             // Unlike health, energy is not capped when its maximum drops, so 25 out of 10 is a
             // state that other code can meet.
             a->setMaxEnergy(10);
         },
         0, 0, 25, 10, 100, 100, false},
        {"a negative max energy is 0",
         [](Actor* a) {
             a->setMaxEnergy(30);
             a->setEnergy(25);
             a->setMaxEnergy(10);
             a->setMaxEnergy(-5);
         },
         0, 0, 25, 0, 100, 100, false},
        {"energy stays within 0 and max",
         [](Actor* a) {
             a->setMaxEnergy(30);
             // Here the energy setter applies the limit itself, so -4 becomes 0.
             a->setEnergy(-4);
         },
         0, 0, 0, 30, 100, 100, false},
        {"raising max belly raises the belly",
         [](Actor* a) {
             a->setBelly(60);
             // The belly gains what its maximum gains: 60 + (120 - 100) = 80.
             a->setMaxBelly(120);
         },
         0, 0, 0, 0, 80, 120, false},
        {"lowering max belly leaves the belly",
         [](Actor* a) {
             a->setBelly(60);
             a->setMaxBelly(120);
             // The belly stays at 80 with a maximum of 50, so a belly above its maximum is
             // possible, as it is for energy.
             a->setMaxBelly(50);
         },
         0, 0, 0, 0, 80, 50, false},
        {"the belly has no lower bound", [](Actor* a) { a->setBelly(-7); }, 0, 0, 0, 0, -7, 100, false},
    };
    for (const RuleCase& rule : cases) {
        // Each case gets its own actor, since the expected numbers count on the defaults for
        // whatever the steps do not touch.
        TestActor* actor = TestActor::create();
        rule.steps(actor);
        EXPECT_EQ(actor->getHealth(), rule.health) << rule.what;
        EXPECT_EQ(actor->getMaxHealth(), rule.maxHealth) << rule.what;
        EXPECT_EQ(actor->getEnergy(), rule.energy) << rule.what;
        EXPECT_EQ(actor->getMaxEnergy(), rule.maxEnergy) << rule.what;
        EXPECT_EQ(actor->getBelly(), rule.belly) << rule.what;
        EXPECT_EQ(actor->getMaxBelly(), rule.maxBelly) << rule.what;
        EXPECT_EQ(actor->getHealthBarTimer() > 0.0f, rule.bar) << rule.what;
    }
}

// Every name of the table, with a value the stat keeps as written.
TEST_F(ActorTest, EveryNameReadsBackWhatItWrites) {
    // Each row holds the spellings of one stat. The match is by exact spelling, and not every
    // variant of upper and lower case is in the table, so a new spelling needs its own entry.
    const std::vector<std::vector<const char*>> rows{
        {"health", "Health"},
        {"maxHealth", "maxhealth"},
        {"energy", "Energy"},
        {"maxEnergy", "maxenergy"},
        {"armor", "Armor"},
        {"resistance", "Resistance", "Magic Resistance", "magicResist"},
        {"accuracy", "Accuracy"},
        {"belly", "Belly"},
        {"maxbelly", "maxBelly"},
        {"strength", "Strength"},
        {"team", "Team"},
        {"heavyarms", "HeavyArms"},
        {"chanceToBlock", "chancetoblock"},
        {"marksman", "Marksman"},
        {"lives", "Lives"},
        {"immobilized", "Immobilized"},
        {"stunned", "Stunned"},
        {"critBonus", "critbonus"},
        {"meleeBonus", "meleebonus"},
        {"meleeAttackCleaves", "meleeattackcleaves"},
        {"ironStomach", "ironstomach"},
        {"onlyAffectingSelf", "onlyaffectingself"},
        {"behaviour", "Behaviour", "Behavior", "behavior"},
        {"undead", "Undead"},
        {"skillCredits", "skillPoints"},
    };
    for (const auto& row : rows) {
        for (const char* name : row) {
            TestActor* actor = TestActor::create();
            // The maximums are raised first so that no cap gets in the way of the value written.
            // The value 1 also survives the setters that round: health below 1 becomes 0, and
            // critBonus loses its fraction.
            actor->setMaxHealth(1000);
            actor->setMaxEnergy(1000);
            actor->setMaxBelly(1000);
            Actor::StatGetter getter = Actor::getterForStat(name);
            ASSERT_NE(getter, nullptr) << name;
            (actor->*Actor::setterForStat(name))(1.0f);
            EXPECT_EQ((actor->*getter)(), 1.0f) << name;
            // The same stat under the row's first name.
            EXPECT_EQ((actor->*Actor::getterForStat(row.front()))(), 1.0f) << name;
        }
    }
    TestActor* actor = TestActor::create();
    (actor->*Actor::setterForStat("Magic Resistance"))(7.0f);
    EXPECT_EQ(actor->getResistance(), 7.0f);
}

// An unknown name gives a null getter but never a null setter here: "speed" yields setEnergy.
// Testing the setter for null therefore does not tell whether a name is known. maxBackstabCounter
// can be written by name but has no getter.
TEST_F(ActorTest, NamesOutsideTheTable) {
    EXPECT_EQ(Actor::getterForStat("HEALTH"), nullptr);
    EXPECT_EQ(Actor::getterForStat("speed"), nullptr);
    EXPECT_EQ(Actor::setterForStat("speed"), &Actor::setEnergy);
    EXPECT_EQ(Actor::getterForStat("maxBackstabCounter"), nullptr);
    EXPECT_EQ(Actor::setterForStat("maxBackstabCounter"), &Actor::setMaxBackstabCounter);

    TestActor* actor = TestActor::create();
    (actor->*Actor::setterForStat("critBonus"))(2.9f);
    EXPECT_EQ(actor->getCritBonus(), 2.0f);
    (actor->*Actor::setterForStat("health"))(-2.0f);
    EXPECT_EQ(actor->getHealthBarTimer(), 0.0f);
}

TEST_F(ActorTest, AFullInventoryStillTakesGoldAndCarriedStacks) {
    TestActor* actor = TestActor::create();
    SuperItem* arrows = itemWithName("Arrow", false);
    ASSERT_NE(arrows, nullptr);
    ASSERT_TRUE(actor->canAddItemToInventory(arrows));
    // This stack takes the only slot, so whatever is accepted from here on must do without a new
    // one.
    actor->addItemToInventory(arrows);

    SuperItem* gold = itemWithName("Gold", false);
    ASSERT_TRUE(actor->canAddItemToInventory(gold));
    actor->addItemToInventory(gold);
    // Gold goes to a counter and not to a slot, so it is accepted by a full inventory.
    EXPECT_EQ(actor->getGold(), 5);

    SuperItem* moreArrows = itemWithName("Arrow", false);
    ASSERT_TRUE(actor->canAddItemToInventory(moreArrows));
    actor->addItemToInventory(moreArrows);
    // The second stack is merged into the first: the object already carried holds the total of 6,
    // and the inventory still has one entry.
    EXPECT_EQ(arrows->getCount(), 6);
    EXPECT_EQ(actor->getInventory()->count(), 1u);

    // A buckler is neither gold nor more of a carried stack, so it would need a slot of its own
    // and is refused.
    EXPECT_FALSE(actor->canAddItemToInventory(itemWithName("Buckler", false)));
}

TEST_F(ActorTest, AnUnknownItemNameGivesNone) {
    engine::LogCapture log;
    EXPECT_EQ(itemWithName("Excalibur", false), nullptr);
    EXPECT_TRUE(log.contains("Excalibur"));
}

}  // namespace
