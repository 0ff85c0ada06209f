/*
 * Takes the passive skill models through purchase, saving, display and cleansing. A test makes a
 * model by name, puts it in an owner's buff list and raises it through a Skill, while a tap on the
 * buff-applied messages records the name and amount of each gain. The owner's stats are then read
 * back to show that message and effect agree. The tap keeps collecting for the length of a test,
 * so it is cleared before a step whose gains must be seen alone. The owner's controller is set up
 * before anything is bought, so that the messages find a receiver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "engine/io/FileUtils.h"
#include "svn/core/SkillLookups.h"
#include "svn/effects/FairyBlessingModel.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/effects/ShieldMasteryModel.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/WandMasteryModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/Skill.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

// Holds the gain tap and, for tests that use a Player instead of the base fixture's actor, that
// player's controller.
class PassiveStatSkillsTest : public EffectsTest {
protected:
    // The base set-up runs first, and the tap is registered before it is given priority. The type
    // registrations are there for the tests that write a model or a player to an archive and read
    // it back.
    void SetUp() override {
        EffectsTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/players");
        resetItemDict();
        registerLoopSerializeableTypes();
        registerItemsSerializeableTypes();
        Player::registerSerializeableType();
        registerPassiveStatSkills();
        gains = GainTap::create();
        gains->registerForMessages();
        // Priority puts the tap ahead of the other receivers of this message, so a gain is
        // recorded as it was posted, before a controller acts on it.
        VTLMessageRouter::sharedMessageController()->prioritizeController(gains.get(),
                                                                          MessageTypeBuffApplied);
    }
    void TearDown() override {
        // The tap is let go while the base fixture is still up. The shared map goes too, because
        // the Fairy Blessing test creates one and a later test expects to start without it.
        gains = nullptr;
        VTLMap::destroySharedMap();
        EffectsTest::TearDown();
    }

    // Gives null when the lookup finds nothing or finds something that is not a BuffModel; the
    // first test asserts against that for the eight names in its table.
    static BuffModel* passive(const char* name) {
        return dynamic_cast<BuffModel*>(passiveSkillBuffModelForName(name));
    }
    // The skill record of a passive model already in the actor's list.
    static Skill* skillFor(Actor* owner, BuffModel* model, int maxLevel = 3) {
        // The skill takes its name from the model and holds that same model, so gainLevel on the
        // skill raises the level of the object in the owner's list. The default maximum of 3
        // leaves room for the two purchases some tests make.
        return Skill::createSkill(owner, model->getName(), 0, maxLevel, model, nullptr, "", SkillSlotTopLeft2,
                                  false);
    }
    // A player of the class on no class file, with its controller rebuilt from its list and registered.
    ActorController* controllerFor(Player* player) {
        // The models a test wants covered from the start must be in the player's list before this
        // call. The fixture's reference keeps the controller alive; a second call replaces it, and
        // the returned pointer is not an owning one.
        playerController = ActorController::create(player);
        playerController->registerForMessages();
        return playerController.get();
    }

    engine::RefPtr<GainTap> gains;
    engine::RefPtr<ActorController> playerController;
};

TEST_F(PassiveStatSkillsTest, EachNameGivesAFreshUnboughtModel) {
    const struct {
        const char* name;
        int type;
        int period;
        // An empty string means that the model stays without an icon even at level 1.
        const char* iconWhenBought;
    } cases[] = {
        {"Heavy Armaments", 23, 100, "buffs-heavyarms-large.png"},
        {"Health Up", 22, 1, "buffs-hpuplarge.png"},
        {"Energy Up", 12, 100, ""},
        {"Fairy Blessing", 14, 1, ""},
        {"Critical Up", 6, 100, ""},
        {"Marksman", 28, 100, ""},
        {"Power Chew", 42, 100, "buffs-powerchew-large.png"},
        {"Cleaving Attack", 5, 100, "buffs-cleavingattack-large.png"},
    };
    // The table is checked at level 0 first and at level 1 last, because setLevel changes the very
    // model the earlier lines examine.
    for (const auto& c : cases) {
        BuffModel* model = passive(c.name);
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_EQ(model->getName(), c.name);
        EXPECT_EQ(model->getSerializeableType(), c.type) << c.name;
        EXPECT_EQ(model->getPeriod(), c.period) << c.name;
        EXPECT_EQ(model->getStackType(), StackTypeStack) << c.name;
        EXPECT_EQ(model->getDuration(), -1) << c.name;
        EXPECT_EQ(model->getLevel(), 0) << c.name;
        EXPECT_EQ(model->displayIconName(), "") << c.name;
        EXPECT_FALSE(model->isDebuff()) << c.name;
        // The level is stored on the model, so two owners sharing one object would share their
        // purchases. Each lookup must therefore make a new one.
        EXPECT_NE(passive(c.name), model) << c.name;
        // Saved at level 0, still unlisted when it comes back.
        BuffModel* restored = roundTrip<BuffModel>(model);
        ASSERT_NE(restored, nullptr) << c.name;
        EXPECT_EQ(restored->getName(), c.name);
        EXPECT_EQ(restored->displayIconName(), "") << c.name;
        // Bought, some are listed.
        model->setLevel(1, nullptr);
        EXPECT_EQ(model->displayIconName(), c.iconWhenBought) << c.name;
    }
}

// The amounts recorded are those of one level, not running totals: the second purchase posts
// critBonus 3 again, not 6, and the stat reaches 6 because both are added.
TEST_F(PassiveStatSkillsTest, BuyingALevelGivesItsGainsOnceMore) {
    BuffModel* critUp = passive("Critical Up");
    // This model is in the list before the controller is attached, while the loop further down
    // adds its models afterwards. Purchases must give their gains either way.
    actor->getBuffModels()->addObject(critUp);
    attachController();
    Skill* skill = skillFor(actor.get(), critUp);
    skill->gainLevel();
    skill->gainLevel();
    // The comparison covers order as well as amounts, so critBonus has to come before meleeBonus
    // within each level.
    EXPECT_EQ(gains->gains,
              (Gains{{"critBonus", 3.0f}, {"meleeBonus", 1.0f}, {"critBonus", 3.0f}, {"meleeBonus", 1.0f}}));
    EXPECT_EQ(actor->getCritBonus(), 6.0f);
    EXPECT_EQ(actor->getMeleeBonus(), 2.0f);
    EXPECT_EQ(critUp->getLevel(), 2);

    const struct {
        const char* name;
        Gains given;
    } others[] = {
        {"Health Up", {{"maxHealth", 5.0f}}},
        {"Energy Up", {{"maxEnergy", 5.0f}}},
        {"Marksman", {{"marksman", 1.0f}}},
        {"Power Chew", {{"ironStomach", 1.0f}}},
        {"Cleaving Attack", {{"meleeAttackCleaves", 1.0f}}},
    };
    for (const auto& other : others) {
        // Without this the comparison would also see the gains of the models bought earlier in the
        // test.
        gains->gains.clear();
        BuffModel* model = passive(other.name);
        actor->getBuffModels()->addObject(model);
        skillFor(actor.get(), model)->gainLevel();
        EXPECT_EQ(gains->gains, other.given) << other.name;
    }
    // The recorded gain names maxHealth alone, yet current health must also stand at the new
    // maximum of 25. Energy Up and Marksman are checked through their messages only.
    EXPECT_EQ(actor->getMaxHealth(), 25.0f);
    EXPECT_EQ(actor->getHealth(), 25.0f);
    EXPECT_EQ(actor->getIronStomach(), 1.0f);
    EXPECT_EQ(actor->getMeleeAttackCleaves(), 1.0f);
}

// These two change their stat without a gain reaching the tap, so the stat itself is the evidence.
// Two purchases must add exactly 1 each.
TEST_F(PassiveStatSkillsTest, HeavyArmamentsAndFairyBlessingApplyTheirStatPerLevel) {
    attachController();
    // The first pair spells out its type because the list's element type is deduced from it; the
    // second, a bare braced pair, is then converted to that type.
    for (const auto& [name, stat] :
         {std::pair<const char*, float (Actor::*)() const>{"Heavy Armaments", &Actor::getHeavyArms},
          {"Fairy Blessing", &Actor::getLives}}) {
        BuffModel* model = passive(name);
        actor->getBuffModels()->addObject(model);
        // Measuring from the starting value keeps the test independent of how many lives or how
        // much heavyArms the actor begins with.
        const float before = (actor.get()->*stat)();
        Skill* skill = skillFor(actor.get(), model);
        skill->gainLevel();
        EXPECT_EQ((actor.get()->*stat)(), before + 1.0f) << name;
        skill->gainLevel();
        EXPECT_EQ((actor.get()->*stat)(), before + 2.0f) << name;
        // Checked after both purchases, so neither of them may have posted a gain.
        EXPECT_TRUE(gains->gains.empty()) << name;
    }
}

// The bonuses are saved as part of the player's stats and the levels as part of the models, so
// loading must not turn those levels into gains a second time.
TEST_F(PassiveStatSkillsTest, LoadingAPlayerGivesNoGainAgain) {
    engine::RefPtr<Player> player = Player::create();
    BuffModel* critUp = passive("Critical Up");
    player->getBuffModels()->addObject(critUp);
    controllerFor(player.get());
    Skill* skill = skillFor(player.get(), critUp);
    // The skill has to be in the player's own list to be written to the archive; the purchases
    // alone do not need it there.
    player->getSkills()->addObject(skill);
    skill->gainLevel();
    skill->gainLevel();

    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(player.get());
    // The old player's controller is dropped and the router emptied, so that nothing of the first
    // player can answer messages meant for the restored one. Emptying the router also removes the
    // tap, which is why it registers again.
    playerController = nullptr;
    VTLMessageRouter::sharedMessageController()->clear();
    gains->registerForMessages();
    // Clears what the two purchases recorded, so that an empty list at the end speaks for the load
    // alone.
    gains->gains.clear();
    engine::RefPtr<Player> restored = dynamic_cast<Player*>(
        restoreObjectFromArchiveText(text, ArchivePolicy(40, {6, 29, 30, 37, 50, 55, 58, 59})));
    ASSERT_TRUE(restored);
    // The loaded player finishes its own set-up before a controller is built from its list.
    restored->postLoadInit();
    controllerFor(restored.get());
    // Ending an action lets the restored models run once, so a gain handed out on the first turn
    // after loading would be noticed too.
    endAction(restored.get());
    // Two levels at 3 and 1 give 6 and 2. Had loading applied them again, these would read 12 and
    // 4.
    EXPECT_EQ(restored->getCritBonus(), 6.0f);
    EXPECT_EQ(restored->getMeleeBonus(), 2.0f);
    EXPECT_TRUE(gains->gains.empty());
    auto* restoredSkill = restored->getSkills()->objectAtIndexAs<Skill>(0);
    EXPECT_EQ(restoredSkill->getLevel(), 2);
    EXPECT_EQ(restoredSkill->getBuff()->getLevel(), 2);
    // Skill and buff list shared one model before saving and must share one afterwards; with two
    // copies, a later purchase would raise a model the player's list does not hold.
    EXPECT_TRUE(restored->getBuffModels()->containsObject(restoredSkill->getBuff()));
}

// The text is read straight from models at level 1 with no owner, so none of these descriptions
// may depend on an actor. Critical Up shows that a bought skill can have a name and still no icon
// or description.
TEST_F(PassiveStatSkillsTest, BoughtSkillsAndInnateEffectsDescribeThemselves) {
    const struct {
        BuffModel* model;
        const char* icon;
        const char* name;
        const char* description;
    } cases[] = {
        {passive("Cleaving Attack"), "buffs-cleavingattack-large.png", "Cleaving Attack",
         "Your melee attacks also hit monsters adjacent to your target at reduced damage"},
        {passive("Power Chew"), "buffs-powerchew-large.png", "Power Chew",
         "Eating your equipment restores belly and provides permanent bonuses. Select items to eat in your "
         "inventory"},
        {passive("Health Up"), "buffs-hpuplarge.png", "Health Up", "Max Health permanently boosted by 5"},
        {passive("Heavy Armaments"), "buffs-heavyarms-large.png", "Heavy Armaments",
         "You can equip the largest, most effective weapons, shields, and armor."},
        {passive("Critical Up"), "", "Critical Up", ""},
        {ShieldMasteryModel::createShieldMasteryModel(), "buffs-shieldmastery-large.png", "Shield Mastery",
         "The Crusader has a natural affinity for shields, giving him an extra 10 chance to block"},
        {WandMasteryModel::createWandMasteryModel(), "buffs-wandmastery-large.png", "Wand Mastery",
         "The Wizard is able to equip and shoot wands. She also regains energy faster while equipping one."},
    };
    for (const auto& c : cases) {
        c.model->setLevel(1, nullptr);
        EXPECT_EQ(c.model->displayIconName(), c.icon) << c.name;
        EXPECT_EQ(c.model->displayName(), c.name);
        EXPECT_EQ(c.model->displayDescription(), c.description) << c.name;
    }
    // Unbought, the two with a stat of no name of their own say nothing at all.
    EXPECT_EQ(passive("Cleaving Attack")->displayName(), "");
    EXPECT_EQ(passive("Power Chew")->displayDescription(), "");
}

// The blessing is levelled on the fixture's actor, yet the lives it shows are those of the Wizard
// on the shared map. Changing the Wizard's lives must change the text without touching the
// blessing.
TEST_F(PassiveStatSkillsTest, FairyBlessingShowsTheWizardsExtraLives) {
    // The cast is unchecked and relies on this name giving a FairyBlessingModel.
    auto* blessing = static_cast<FairyBlessingModel*>(passive("Fairy Blessing"));
    blessing->setLevel(1, actor.get());
    // Without a level, or a Wizard on it, there are no lives to count.
    EXPECT_EQ(FairyBlessingModel::getWizardNumLives(), 0);
    EXPECT_EQ(blessing->displayIconName(), "");
    // From here a map exists but has no player on it, which must read as no lives just as having
    // no map did.
    VTLMap* map = VTLMap::createForLoading();
    EXPECT_EQ(blessing->displayDescription(), "");

    engine::RefPtr<Player> wizard = Player::create();
    wizard->initWithPlayerClass(PlayerClassWizard, nullptr);
    // The map gets its size before the player is put on it.
    map->setMapSize(10, 10);
    map->setPlayer(wizard.get());
    // The text counts lives beyond the first: 2 lives give "1 extra life", 3 give the plural "2
    // extra lives", and 1 leaves icon, name and description empty although the blessing is at
    // level 1.
    const struct {
        float lives;
        const char* icon;
        const char* name;
        const char* description;
    } cases[] = {
        {1.0f, "", "", ""},
        {2.0f, "buffs-fairyblessing-large.png", "Fairy Blessing",
         "1 extra life. When you die, you'll resurrect with a bit of health, energy and belly restored."},
        {3.0f, "buffs-fairyblessing-large.png", "Fairy Blessing",
         "2 extra lives. When you die, you'll resurrect with a bit of health, energy and belly restored."},
    };
    for (const auto& c : cases) {
        wizard->setLives(c.lives);
        EXPECT_EQ(blessing->displayIconName(), c.icon) << c.lives;
        EXPECT_EQ(blessing->displayName(), c.name) << c.lives;
        EXPECT_EQ(blessing->displayDescription(), c.description) << c.lives;
    }
}

// One wizard goes through the rows in order, so energy and the count of ended actions carry over
// from row to row.
TEST_F(PassiveStatSkillsTest, WandMasteryRegeneratesOnlyWithAWandAndAFullEnoughBelly) {
    engine::RefPtr<Player> wizard = Player::create();
    wizard->initWithPlayerClass(PlayerClassWizard, nullptr);
    wizard->setMaxEnergy(100.0f);
    // Starting at 0 of 100 leaves room for both gains of 7; near the maximum, a cap could hide one
    // of them.
    wizard->setEnergy(0.0f);
    // The class set-up comes first because the controller is built from the list the player has by
    // then.
    controllerFor(wizard.get());
    // Belly 9 gives nothing and belly 10 does, so the limit is 10 inclusive. A paying row also
    // records a health gain of 0 beside the energy.
    const struct {
        const char* wielded;
        float belly;
        Gains given;
    } cases[] = {
        {"Oak Wand", 100.0f, {{"health", 0.0f}, {"energy", 7.0f}}},
        {"Sword", 100.0f, {}},
        {"Oak Wand", 9.0f, {}},
        {"Oak Wand", 10.0f, {{"health", 0.0f}, {"energy", 7.0f}}},
    };
    for (const auto& c : cases) {
        wizard->changeEquipItem(itemWithName(c.wielded, true), ItemSlotAutomatic, true);
        wizard->setBelly(c.belly);
        gains->gains.clear();
        // Three ended actions must pass without a gain and the fourth pays. Rows that give nothing
        // also use up four, which keeps the next row in step with the same count.
        for (int end = 1; end < 4; ++end) {
            endAction(wizard.get());
        }
        EXPECT_TRUE(gains->gains.empty()) << c.wielded;
        endAction(wizard.get());
        EXPECT_EQ(gains->gains, c.given) << c.wielded << " " << c.belly;
    }
    // Two paying rows at 7 make 14; the sword row and the belly 9 row add nothing.
    EXPECT_FLOAT_EQ(wizard->getEnergy(), 14.0f);
}

// The cleansing is played out by hand: every carried model that calls itself a debuff is
// unapplied. The bought skills survive because isDebuff stays false for them at level 1.
TEST_F(PassiveStatSkillsTest, ACleansingSparesTheBoughtSkills) {
    for (const char* name : {"Cleaving Attack", "Power Chew"}) {
        BuffModel* model = passive(name);
        model->setLevel(1, nullptr);
        actor->getBuffModels()->addObject(model);
    }
    attachController();
    post(MessageTypeBuffApplied,
         StatBuffController::createNewStatBuffController("accuracy", -5.0f, 3, StackTypeStack, false));
    // Two bought skills and the accuracy penalty. The count is asserted first, since the final
    // check would mean little if the penalty had never arrived.
    ASSERT_EQ(actor->getBuffModels()->count(), 3u);
    // Unapplying takes models out of the actor's list, so the loop walks a copy; removing from the
    // list being iterated could skip entries or break the iteration.
    engine::RefPtr<engine::Array> carried = engine::Array::create();
    for (engine::Ref* model : *actor->getBuffModels()) {
        carried->addObject(model);
    }
    for (engine::Ref* model : *carried) {
        if (static_cast<BuffModel*>(model)->isDebuff()) {
            post(MessageTypeBuffModelUnapplied, model);
        }
    }
    std::vector<std::string> left;
    for (engine::Ref* model : *actor->getBuffModels()) {
        left.push_back(static_cast<BuffModel*>(model)->getName());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"Cleaving Attack", "Power Chew"}));
    EXPECT_EQ(actor->getAccuracy(), 95.0f);
}

}  // namespace
