/*
 * Builds items from small property-list definitions written in code and checks what SuperItem
 * reads, rolls and derives from them. The helpers return pieces of plist text that nest into one
 * another, and definition turns the finished body into the dictionary that SuperItem::create
 * takes, together with a flag for whether mods are drawn. Random draws repeat because SetUp seeds
 * them, and one test replays them to fix their order. The last test uses a temporary resource
 * folder and a recording audio device to follow held-item sprites and sounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/core/Random.h"
#include "svn/items/EffectSack.h"
#include "svn/items/SuperItem.h"

namespace {

// A definition from the body of a plist dictionary.
engine::Dictionary* definition(const std::string& body) {
    // The body must be well-formed plist text, as nothing is escaped on the way. If the parsed
    // root isn't a dictionary, the cast gives null.
    const std::string text = "<plist><dict>" + body + "</dict></plist>";
    return dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
}

std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

std::string range(const std::string& key, int least, int most) {
    return "<key>" + key + "</key><dict>" + entry("Min", std::to_string(least)) +
           entry("Max", std::to_string(most)) + "</dict>";
}

// No names give an empty array, while one empty name gives an array holding an empty string. The
// class tests treat these as different cases.
std::string classList(const std::string& key, std::initializer_list<const char*> names) {
    std::string text = "<key>" + key + "</key><array>";
    for (const char* name : names) {
        text += std::string("<string>") + name + "</string>";
    }
    return text + "</array>";
}

// A sack of one marble per named effect.
std::string sack(const std::string& key, int least, int most, std::initializer_list<const char*> effectNames,
                 const std::string& adjective = "") {
    // Least and most bound how many effects are drawn. Each effect gets the same duration 3,
    // chance 25 and argument 4, so a summary such as Poison %0 reads Poison 4 once its placeholder
    // is filled.
    std::string text = "<key>" + key + "</key><dict>" + range("Number of Effects to Grab", least, most) +
                       "<key>Effects in Sack</key><array>";
    for (const char* name : effectNames) {
        text += "<dict>" + entry("Number of Marbles", "1") + "<key>Type of Marble</key><dict>" +
                entry("Effect Type", "Buff") + entry("Effect Name", name) + entry("Duration", "3") +
                entry("Chance to Occur", "25") + entry("Summary", std::string(name) + " %0") +
                entry("Primary Adjective", adjective) +
                "<key>Arguments</key><array><string>4</string></array>" + "</dict></dict>";
    }
    return text + "</array></dict>";
}

// The rest goes inside Equip Data, so weapon data, sprite data, allowed classes and equip effects
// belong here, while consume effects and thrown data stand beside it.
std::string equipData(const std::string& type, const std::string& rest = "") {
    return "<key>Equip Data</key><dict>" + entry("Type", type) + rest + "</dict>";
}

class SuperItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        srand48(7);
    }
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

// With a range of 0 to 5 the item isn't stackable and counts 1, while 3 to 5 gives a stackable
// item that rolls its count.
TEST_F(SuperItemTest, StackSizeGivesCountAndStackability) {
    SuperItem* single =
        SuperItem::create(definition(entry("Name", "Rock") + range("Stack Size", 0, 5)), true);
    EXPECT_FALSE(single->isStackable());
    EXPECT_EQ(single->getCount(), 1);

    std::set<int> counts;
    // Each value from 3 to 5 has to turn up, bounds included. With uniform draws, the chance that
    // 60 of them miss one is below one in ten billion.
    for (int draw = 0; draw < 60; ++draw) {
        SuperItem* stack =
            SuperItem::create(definition(entry("Name", "Arrow") + range("Stack Size", 3, 5)), true);
        EXPECT_TRUE(stack->isStackable());
        counts.insert(stack->getCount());
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));

    // A range written the wrong way round rolls its least count.
    EXPECT_EQ(
        SuperItem::create(definition(entry("Name", "Arrow") + range("Stack Size", 4, 2)), true)->getCount(),
        4);
}

TEST_F(SuperItemTest, SpriteIndicesNameZeroPaddedFrames) {
    engine::Texture* texture = engine::Texture::createWithSize("sheet.png", {64, 64});
    // The frames go into the cache under these names before an item asks for its sprites. They can
    // share one rectangle, because the test compares just the names.
    for (const char* name :
         {"items_09.png", "items_10.png", "items-dropped_10.png", "items-dropped_03.png"}) {
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::create(texture, {0, 0, 8, 8}), name);
    }
    struct Case {
        int invIndex, dropIndex;
        const char* invFrame;
        const char* dropFrame;
    };
    // The stored index counts from 0 and the frame from 1: index 8 becomes 09 and index 9 becomes
    // 10, so both sides of the zero padding are covered.
    for (const Case& c : {Case{8, 9, "items_09.png", "items-dropped_10.png"},
                          Case{9, 2, "items_10.png", "items-dropped_03.png"}}) {
        SuperItem* item = SuperItem::create(
            definition(entry("Name", "Ring") + "<key>Sprite Indices</key><dict>" +
                       entry("Items.png Index", std::to_string(c.invIndex)) +
                       entry("items-dropped.png Index", std::to_string(c.dropIndex)) + "</dict>"),
            true);
        EXPECT_EQ(item->getInvSprite(false)->getDisplayName(), c.invFrame);
        EXPECT_EQ(item->getDropSprite(false)->getDisplayName(), c.dropFrame);
    }
}

// The first seven items allow All, so a refusal among them comes from the Bruiser's own rules.
// Shields and weapons need Heavy Armaments, where 2 counts as well as 1, and armour passes here
// with Bruiser in its name. The rings go by the class list.
TEST_F(SuperItemTest, BruiserRulesComeBeforeTheClassList) {
    const std::string everyone = classList("Allowed Classes", {"All"});
    struct Case {
        const char* name;
        std::string equip;
        bool bruiser;
    };
    for (const Case& c : {
             Case{"Plain Ring", equipData("Ring", everyone), true},
             Case{"Buckler", equipData("Shield", everyone), false},
             Case{"Tower Shield", equipData("Shield", everyone + entry("Heavy Armaments", "1")), true},
             Case{"Chain Mail", equipData("Armor", everyone), false},
             Case{"Bruiser Hide", equipData("Armor", everyone), true},
             Case{"Sword", equipData("Weapon", everyone), false},
             Case{"Maul", equipData("Weapon", everyone + entry("Heavy Armaments", "2")), true},
             Case{"Wizard Ring", equipData("Ring", classList("Allowed Classes", {"Wizard"})), false},
         }) {
        SuperItem* item = SuperItem::create(definition(entry("Name", c.name) + c.equip), true);
        EXPECT_EQ(item->playerClassCanEquip(PlayerClassBruiser), c.bruiser) << c.name;
    }
}

// All opens the item to both classes wherever it stands in the list. An empty name does too, but
// an empty list shuts both out. Both of these give an empty text, so the text can't tell everyone
// from no one.
TEST_F(SuperItemTest, ClassListsAndRestrictionTexts) {
    struct Case {
        std::initializer_list<const char*> names;
        bool crusader, wizard;
        const char* text;
    };
    for (const Case& c : {Case{{"All"}, true, true, ""}, Case{{"Wizard", "All"}, true, true, ""},
                          Case{{"Crusader", "Wizard"}, true, true, "Equippable by Crusader, Wizard"},
                          Case{{""}, true, true, ""}, Case{{}, false, false, ""}}) {
        SuperItem* item = SuperItem::create(
            definition(entry("Name", "Band") + equipData("Ring", classList("Allowed Classes", c.names))),
            true);
        EXPECT_EQ(item->playerClassCanEquip(PlayerClassCrusader), c.crusader);
        EXPECT_EQ(item->playerClassCanEquip(PlayerClassWizard), c.wizard);
        EXPECT_EQ(item->getEquippabilityString(), c.text);
    }

    // The capture has to start before the item is created, because the misspelt class is logged
    // then. That name is dropped and the valid one after it is kept.
    engine::LogCapture log;
    SuperItem* scroll = SuperItem::create(
        definition(entry("Name", "Scroll") + "<key>Consume Effects</key><dict>" + entry("Target", "Actor") +
                   classList("Allowed Player Classes", {"Wizzard", "Scoundrel"}) + "</dict>"),
        true);
    EXPECT_EQ(scroll->getClassesAbleToConsume(), std::vector<int>{PlayerClassScoundrel});
    EXPECT_EQ(scroll->getConsumptionString(), "Consumable by Scoundrel");
    EXPECT_TRUE(log.contains("Wizzard"));
    EXPECT_FALSE(scroll->playerClassCanConsume(PlayerClassWizard));
}

TEST_F(SuperItemTest, DisplayNameAndSplitStacks) {
    SuperItem* food =
        SuperItem::create(definition(entry("Name", "Drumstick") + range("Stack Size", 3, 3) +
                                     "<key>Consume Effects</key><dict>" + entry("Target", "Actor") +
                                     classList("Allowed Player Classes", {"Bruiser", "Wizard"}) + "</dict>"),
                          true);
    // Takes one from a stack fixed at 3, leaving 2 in the original. The display name shows the
    // count for the 2 but not for the single piece.
    SuperItem* piece = SuperItem::createByDividingStack(food, 1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getDisplayName(), "Drumstick");
    EXPECT_EQ(food->getDisplayName(), "Drumstick (2)");
    for (PlayerClass playerClass :
         {PlayerClassBruiser, PlayerClassCrusader, PlayerClassScoundrel, PlayerClassWizard}) {
        EXPECT_EQ(piece->playerClassCanConsume(playerClass), food->playerClassCanConsume(playerClass));
    }

    // A split that would leave nothing, or take nothing, is refused and leaves the stack alone.
    for (int pieces : {0, -1, 2, 5}) {
        EXPECT_EQ(SuperItem::createByDividingStack(food, pieces), nullptr) << pieces;
    }
    EXPECT_EQ(food->getCount(), 2);
}

TEST_F(SuperItemTest, ArmourClassComesFromItsPicture) {
    struct Case {
        const char* picture;
        _armorClass armorClass;
    };
    for (const Case& c : {Case{"Plate.png", ArmorClassPlate}, Case{"Chain.png", ArmorClassChain},
                          Case{"Leather.png", ArmorClassLeather}, Case{"Cloak.png", ArmorClassRobes}}) {
        // The item is called Mail each time, so the difference comes from the picture. Cloak.png
        // doesn't name its class and gives robes.
        SuperItem* armour = SuperItem::create(
            definition(entry("Name", "Mail") +
                       equipData("Armor", "<key>Sprite Data</key><dict>" +
                                              entry("Texture Atlas Filename", c.picture) + "</dict>")),
            true);
        EXPECT_EQ(armour->getArmorClass(), c.armorClass) << c.picture;
    }
}

TEST_F(SuperItemTest, ModsDrawTriggersEquipBuffsAndRenameTheItem) {
    const std::string weaponData = "<key>Weapon Data</key><dict>" +
                                   sack("Attack Success Buffs", 1, 1, {"Poison"}, "Venom") +
                                   sack("Critical Attack Buffs", 1, 1, {"Slow"}) + "</dict>";
    const std::string body =
        entry("Name", "Sword") +
        equipData("Weapon", weaponData + sack("Equip Effects", 1, 1, {"Immobilization"}));

    SuperItem* plain = SuperItem::create(definition(body), false);
    EXPECT_EQ(plain->getName(), "Sword");
    EXPECT_EQ(plain->getAttackConnectBuffTriggers()->count(), 0u);
    EXPECT_EQ(plain->getCritSuccessBuffTriggers()->count(), 0u);
    EXPECT_EQ(plain->getEquipBuffs()->count(), 0u);

    engine::LogCapture log;
    // Each sack holds one marble and draws one, so the result is certain. The adjective of the
    // attack sack turns Sword into Sword of Venom; the other two sacks have an empty adjective.
    SuperItem* modded = SuperItem::create(definition(body), true);
    EXPECT_EQ(modded->getName(), "Sword of Venom");
    EXPECT_EQ(modded->getAttackConnectBuffTriggers()->count(), 1u);
    EXPECT_EQ(modded->getCritSuccessBuffTriggers()->count(), 1u);
    EXPECT_EQ(modded->getEquipBuffs()->count(), 1u);
    // Trigger summaries stand as written; equip lines have their placeholders filled.
    EXPECT_EQ(modded->getEffectsDescriptions(),
              (std::vector<std::string>{"Poison %0", "Slow %0", "Immobilization 4"}));
    // The held-item pictures are named after the definition, not the mod words.
    EXPECT_EQ(modded->getEquipSpriteName(), "Sword.png");
    EXPECT_EQ(modded->getEquipAnimsName(), "Sword.anim");
    EXPECT_FALSE(log.contains("Sword.anim.anim"));
    EXPECT_FALSE(log.contains("Sword of Venom.png"));
}

TEST_F(SuperItemTest, AnUnknownEquipBuffGivesNoBuff) {
    SuperItem* ring = SuperItem::create(
        definition(entry("Name", "Ring") + equipData("Ring", sack("Equip Effects", 1, 1, {"Nonsense"}))),
        true);
    // Buff and description are independent: the name yields no buff, yet the summary is still
    // listed, with its placeholder filled by 4.
    EXPECT_EQ(ring->getEquipBuffs()->count(), 0u);
    EXPECT_EQ(ring->getEffectsDescriptions(), std::vector<std::string>{"Nonsense 4"});
}

// Creates an item, then reseeds and makes the same draws by hand. The order is the three consume
// sacks, connect, critical, equip, thrown impact and finally the stack size. A draw added, dropped
// or moved in creation shifts the ones after it and changes what a given seed produces.
TEST_F(SuperItemTest, DrawsFollowTheCreationOrder) {
    const std::string consume = "<key>Consume Effects</key><dict>" + entry("Target", "Actor") +
                                sack("EffectsIf", 1, 1, {"Poison", "Burn"}) +
                                sack("EffectsElse", 1, 1, {"Slow", "Sleep"}) +
                                sack("EffectsDefault", 1, 1, {"Poison", "Slow"}) + "</dict>";
    const std::string weaponData = "<key>Weapon Data</key><dict>" +
                                   sack("Attack Success Buffs", 0, 3, {"Poison", "Burn", "Slow"}) +
                                   sack("Critical Attack Buffs", 0, 3, {"Slow", "Sleep", "Burn"}) + "</dict>";
    const std::string thrown =
        "<key>Thrown Data</key><dict>" + sack("Impact Effect", 0, 3, {"Slow", "Burn"}) + "</dict>";
    engine::Dictionary* sword =
        definition(entry("Name", "Sword") + consume +
                   equipData("Weapon", weaponData + sack("Equip Effects", 0, 3, {"Sleep"})) + thrown +
                   range("Stack Size", 1, 1000));

    for (long seed : {1L, 2L, 3L, 99L}) {
        srand48(seed);
        SuperItem* item = SuperItem::create(sword, true);
        srand48(seed);
        engine::Dictionary* consumeData = sword->objectForKeyAs<engine::Dictionary>("Consume Effects");
        engine::Dictionary* equip = sword->objectForKeyAs<engine::Dictionary>("Equip Data");
        engine::Dictionary* weapon = equip->objectForKeyAs<engine::Dictionary>("Weapon Data");
        for (const char* key : {"EffectsIf", "EffectsElse", "EffectsDefault"}) {
            // The results are discarded, but the calls must be made to move the generator on as
            // creation does. Consume sacks take 0 as second argument and the others take 6.
            effectSetForEffectSack(consumeData->objectForKeyAs<engine::Dictionary>(key), 0);
        }
        const auto connect =
            effectSetForEffectSack(weapon->objectForKeyAs<engine::Dictionary>("Attack Success Buffs"), 6);
        const auto crit =
            effectSetForEffectSack(weapon->objectForKeyAs<engine::Dictionary>("Critical Attack Buffs"), 6);
        effectSetForEffectSack(equip->objectForKeyAs<engine::Dictionary>("Equip Effects"), 6);
        const auto impact = effectSetForEffectSack(sword->objectForKeyAs<engine::Dictionary>("Thrown Data")
                                                       ->objectForKeyAs<engine::Dictionary>("Impact Effect"),
                                                   6);
        EXPECT_EQ(item->getAttackConnectBuffTriggers()->count(), connect.size());
        EXPECT_EQ(item->getCritSuccessBuffTriggers()->count(), crit.size());
        EXPECT_EQ(item->getThrownImpactBuffSet()->count(), impact.size());
        // The last draw shows whether the draws before it used up as many random numbers as
        // creation did; out of step, a roll from 1 to 1000 would seldom match.
        EXPECT_EQ(item->getCount(), randomInt(1, 1000)) << seed;
    }
}

TEST_F(SuperItemTest, ADefinitionWithoutItsDictionariesStillBuilds) {
    SuperItem* bare = SuperItem::create(definition(entry("Name", "Pebble")), true);
    EXPECT_EQ(bare->getName(), "Pebble");
    EXPECT_FALSE(bare->getIsEquippable());
    EXPECT_FALSE(bare->getIsConsumable());
    EXPECT_EQ(bare->getCount(), 1);
    EXPECT_EQ(bare->getInvIndex(), 1);
}

TEST_F(SuperItemTest, DefinitionTextsReadAsTheGameReadsThem) {
    struct Case {
        const char* text;
        bool flag;
        bool integerOne;
    };
    // One text is read in two ways. As a flag, it is false when empty, 0 or false, and true for
    // the others here, even NO. As an integer it must equal 1: 01 does, 2 doesn't.
    for (const Case& c :
         {Case{"", false, false}, Case{"0", false, false}, Case{"false", false, false},
          Case{"NO", true, false}, Case{"1", true, true}, Case{"01", true, true}, Case{"2", true, false}}) {
        SuperItem* item =
            SuperItem::create(definition(entry("Name", "Knife") + entry("Show Mod Descriptions", c.text) +
                                         entry("Unique", c.text)),
                              true);
        EXPECT_EQ(item->getShowEffectsDescriptions(), c.flag) << c.text;
        EXPECT_EQ(item->getIsUnique(), c.integerOne) << c.text;
    }
}

// Held-item animations come from a set file and a sprite sheet of their own.
class SuperItemAnimationTest : public SuperItemTest {
protected:
    void SetUp() override {
        SuperItemTest::SetUp();
        std::string folder = (std::filesystem::temp_directory_path() / "vtl-held-XXXXXX").string();
        // mkdtemp creates the folder and replaces the six X's in place, so it needs the writable
        // buffer of a string.
        root_ = mkdtemp(folder.data());
        // Each block is a set name followed by a line that begins with a frame index, with a blank
        // line between blocks. Index 0 is Scimitar_01.png and index 1 is Scimitar_02.png. The file
        // has an attack to the right but none to the left, so a left attack has to borrow the
        // right one and flip it.
        std::ofstream(root_ + "/Scimitar.anim") << "wizard-attack-right\n0 0.1\n\nwizard-block-left\n1 0.1\n";
        std::ofstream(root_ + "/swing.wav") << "RIFF";
        engine::FileUtils::getInstance().setResourceRoot(root_);
        engine::Texture* texture = engine::Texture::createWithSize("Scimitar.png", {64, 64});
        for (const char* name : {"Scimitar_01.png", "Scimitar_02.png"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture, {0, 0, 8, 8}), name);
        }
        engine::AudioEngine::getInstance().setDevice(&audio_);
    }
    void TearDown() override {
        // The engine was given a pointer to audio_, a member of this fixture, so it must be
        // cleared before the fixture is destroyed.
        engine::AudioEngine::getInstance().setDevice(nullptr);
        std::filesystem::remove_all(root_);
        SuperItemTest::TearDown();
    }

    std::string root_;
    engine::RecordingAudioDevice audio_;
};

TEST_F(SuperItemAnimationTest, LeftAttackMirrorsTheRightOneAndBlocksKeepTheirDirection) {
    SuperItem* scimitar =
        SuperItem::create(definition(entry("Name", "Scimitar") +
                                     equipData("Weapon", "<key>Weapon Data</key><dict>" +
                                                             entry("Attack Sound", "swing.wav") + "</dict>")),
                          true);
    // Fetched before the attack and hidden until then. The attack and the block both act on this
    // same sprite, so the pointer serves the checks below.
    engine::Sprite* held = scimitar->getEquipSprite(false);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->isVisible());

    scimitar->attackToDirection(DirectionLeft, PlayerClassWizard);
    EXPECT_EQ(held->getDisplayName(), "Scimitar_01.png");
    EXPECT_TRUE(held->isFlipX());
    EXPECT_TRUE(held->isVisible());
    ASSERT_FALSE(audio_.calls().empty());
    EXPECT_EQ(audio_.calls().back().fileName(), "swing.wav");

    // The count is taken after the attack, so an unchanged number means the block played no sound.
    // The left block has its own set and shows index 1, Scimitar_02.png.
    const std::size_t callsBefore = audio_.calls().size();
    scimitar->blockToDirection(DirectionLeft, PlayerClassWizard);
    EXPECT_EQ(held->getDisplayName(), "Scimitar_02.png");
    EXPECT_EQ(audio_.calls().size(), callsBefore);
}

}  // namespace
