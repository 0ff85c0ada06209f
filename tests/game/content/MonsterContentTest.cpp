/*
 * Reads the property list of each defined monster and checks that its words, numbers and
 * references are ones the game can act on. The permitted words stand in sets near the top, and two
 * helpers check buffs wherever an attack or ability carries them. The tests look both ways: what a
 * definition says must be known to the game, and the kinds and abilities the game expects must
 * occur in some definition. Each test reads the definitions anew, so none depends on another
 * having run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "ContentTestSupport.h"
#include "svn/Types.h"
#include "svn/effects/BuffForName.h"
#include "svn/loop/TurnActionModel.h"

namespace {

using contenttest::arrayFor;
using contenttest::dictionaryFor;
using contenttest::textFor;
using contenttest::textsOf;

// Adds to the shared content fixture the two look-ups these tests need: a monster's definition by
// name, and the item names as a set.
class MonsterContent : public contenttest::ContentTest {
protected:
    // "Rat" is read from "Rat Def.plist". The tests keep the returned RefPtr for as long as they
    // use the plain pointers taken out of the definition.
    static engine::RefPtr<engine::Dictionary> definitionOf(const std::string& name) {
        return contenttest::propertyList(name + " Def.plist");
    }

    // Turned from a list into a set, since the callers only ask whether a name is in it.
    std::set<std::string> items() const {
        std::vector<std::string> names = contenttest::definedItems();
        return {names.begin(), names.end()};
    }
};

// Ability names that are traits rather than turn actions; "Love" and "Peace" show their icons.
const std::set<std::string> kTraits = {"Immobile",   "Boss",         "boss",       "Proxies",
                                       "Shadowless", "Resurrect",    "Stat Leech", "Fire Step",
                                       "Heavy",      "Melee Attack", "Love",       "Peace"};
// Used for the mask of a melee attack and for the first parameter of the "Melee Attack" ability.
// Spelling and case must match exactly: "FoV" and "BossFov" are both right as written. A new mask
// has to be added here before a definition can use it.
const std::set<std::string> kTileMasks = {"Cross",        "Plus",         "Ranged",      "3x3",
                                          "4x4",          "FoV",          "Fog",         "FogLos",
                                          "BossFov",      "SatanSwipe",   "UnholyFires", "RangedCross",
                                          "TwoLongCross", "StraightLine", "Diamond",     "AssassinTeleport",
                                          "Knight"};
// The projectiles a ranged attack may name. "Arrow" and "Dodgeball" also oblige the monster to
// carry matching ammo.
const std::set<std::string> kProjectiles = {"Orange Fireball", "Wand-Blast", "Purple Fireball", "Smoke Bomb",
                                            "Arrow",           "Jib",        "Yellow Fireball", "Dodgeball"};
// Permitted values for the fourth parameter of "SpawnMonster".
const std::set<std::string> kPlacements = {"SpawnerLocationAndAdjacentLocations",
                                           "SpawnerPlacementTypeOffscreen", "SpawnerPlacementTypeCustom"};

// A buff of a definition: its parameters end with the duration and the stack type, as the attacks read
// them back, and the game builds it by name.
void expectBuildableBuff(engine::Dictionary* buff) {
    const std::string& name = textFor(buff, "Name");
    std::vector<std::string> parameters = textsOf(arrayFor(buff, "Parameters"));
    // Guards the two reads from the end below, which need at least two entries.
    ASSERT_GE(parameters.size(), 2u) << name << " needs a duration and a stack type";
    // Read from the end, because the number of parameters before these two depends on the buff.
    // From {"3", "5", "replace"} the stack type is "replace", the duration "5", and {"3"} is left
    // for the buff itself.
    const std::string stack = parameters.back();
    const std::string duration = parameters[parameters.size() - 2];
    // Compared as text, before stackTypeForString turns it into a value, so a misspelt word shows
    // up here under its own name.
    EXPECT_TRUE(stack == "stack" || stack == "replace" || stack == "extend") << name << ": " << stack;
    // Whole numbers, with a minus sign let through: "-1" passes, "2.5" or "long" do not.
    EXPECT_EQ(duration.find_first_not_of("-0123456789"), std::string::npos) << name << ": " << duration;
    // Drops the duration and the stack type, since buffForName takes them as arguments of their
    // own.
    parameters.resize(parameters.size() - 2);
    EXPECT_NE(
        buffForName(name.c_str(), parameters, std::atoi(duration.c_str()), stackTypeForString(stack.c_str())),
        nullptr)
        << name;
}

// Both buffs are optional: an attack without the key is skipped. Where the key exists, it holds a
// wrapper with the buff under "Buff" and its chance beside it.
void expectAttackBuffs(engine::Dictionary* attack) {
    for (const char* key : {"Attack Connect Buff", "Critical Success Buff"}) {
        if (engine::Dictionary* buff = dictionaryFor(attack, key)) {
            expectBuildableBuff(dictionaryFor(buff, "Buff"));
            // atoi gives 0 for text that is no number, so this catches a missing or misspelt
            // chance as well as a buff that could not be applied.
            EXPECT_GT(std::atoi(textFor(buff, "Chance to Apply").c_str()), 0) << key;
        }
    }
}

// Goes through the fields a definition has outside its abilities and art, which have tests of
// their own below.
TEST_F(MonsterContent, EveryDefinitionIsWhollyUnderstood) {
    std::set<std::string> monsters = contenttest::definedMonsters();
    std::set<std::string> itemNames = items();
    for (const std::string& name : monsters) {
        SCOPED_TRACE(name);
        engine::RefPtr<engine::Dictionary> definition = definitionOf(name);
        // A definition that cannot be read ends the whole test here, since everything after it
        // reads from the definition. The other checks let the loop go on to the next monster.
        ASSERT_NE(definition, nullptr);
        // The name inside the file must be the one the file was found by.
        EXPECT_EQ(textFor(definition.get(), "Name"), name);
        engine::Dictionary* health = dictionaryFor(definition.get(), "Health");
        // Also fails when "Min" is absent or no number, as atoi then gives 0.
        EXPECT_GT(std::atoi(textFor(health, "Min").c_str()), 0);
        // Equal values are fine and give a monster of fixed health; 5 to 4 would be an empty
        // range.
        EXPECT_LE(std::atoi(textFor(health, "Min").c_str()), std::atoi(textFor(health, "Max").c_str()));
        EXPECT_TRUE(std::set<std::string>({"Melee", "Ranged", "Coward", "none"})
                        .count(textFor(definition.get(), "Behaviour")));
        EXPECT_TRUE(std::set<std::string>({"Smart", "Normal", "Vegetable"})
                        .count(textFor(definition.get(), "Intelligence Level")));
        // Each drop must name a defined item. A monster with no drops passes without a check.
        for (engine::Dictionary* drop :
             contenttest::dictionariesOf(arrayFor(definition.get(), "Item Drops"))) {
            EXPECT_EQ(itemNames.count(textFor(drop, "Item Name")), 1u);
        }
        // Ammo is optional, so an empty name passes; any other must be a defined item. The name is
        // kept for the ranged attack below, which may demand a particular kind.
        const std::string& ammo = textFor(dictionaryFor(definition.get(), "Ammo"), "Name");
        EXPECT_TRUE(ammo.empty() || itemNames.count(ammo)) << ammo;
        // The mask and the buffs are looked at only when the attack is switched on with "1", so a
        // monster without a melee attack may leave them unfilled.
        if (engine::Dictionary* melee = dictionaryFor(definition.get(), "Melee Attack");
            textFor(melee, "Has Melee Attack") == "1") {
            EXPECT_EQ(kTileMasks.count(textFor(melee, "Tile Mask")), 1u) << textFor(melee, "Tile Mask");
            expectAttackBuffs(melee);
        }
        if (engine::Dictionary* ranged = dictionaryFor(definition.get(), "Ranged Attack");
            textFor(ranged, "Has Ranged Attack") == "1") {
            const std::string& projectile = textFor(ranged, "Projectile Name");
            EXPECT_EQ(kProjectiles.count(projectile), 1u) << projectile;
            // These two projectiles are items as well, so the ammo must have the same name: a
            // monster that shoots "Arrow" with its ammo left empty fails. The other projectiles
            // need none.
            if (projectile == "Arrow" || projectile == "Dodgeball") {
                EXPECT_EQ(ammo, projectile) << "a shooter of " << projectile << " must carry some";
            }
            expectAttackBuffs(ranged);
        }
    }
}

// Each ability name must be known, and the parameters of some abilities are checked position by
// position. A wrong order in a definition would otherwise put a value where another is read.
TEST_F(MonsterContent, AbilitiesAreActionsOrTraitsWithTheParametersTheyRead) {
    std::set<std::string> monsters = contenttest::definedMonsters();
    for (const std::string& name : monsters) {
        engine::RefPtr<engine::Dictionary> definition = definitionOf(name);
        for (engine::Dictionary* ability :
             contenttest::dictionariesOf(arrayFor(definition.get(), "Abilities"))) {
            const std::string& abilityName = textFor(ability, "Name");
            SCOPED_TRACE(name + ": " + abilityName);
            engine::Array* parameters = arrayFor(ability, "Parameters");
            // Asks the game itself instead of a list: a name it can build a turn action for gives
            // a non-null result. The action is not run.
            bool action = TurnActionModel::buildMonsterAbilityTaM(abilityName.c_str()) != nullptr;
            // A name that is neither an action nor in kTraits is most often a spelling mistake in
            // the definition.
            EXPECT_TRUE(action || kTraits.count(abilityName));
            if (abilityName == "SpawnMonster") {
                // Position 0 holds the kinds to summon with their numbers, 2 the limit on living
                // summons and 3 the placement. Position 1 is not checked here. The count is
                // asserted first because the reads below go up to index 3.
                ASSERT_GE(parameters->count(), 4u);
                auto* kinds = parameters->objectAtIndexAs<engine::Dictionary>(0);
                ASSERT_NE(kinds, nullptr);
                for (const auto& [kind, count] : *kinds) {
                    // A summoned kind must itself be a defined monster, so {"Rat": "2"} passes
                    // while "Rat" has a definition.
                    EXPECT_EQ(monsters.count(kind), 1u) << kind;
                    // The cast does no check of its own, so the numbers must be written as strings
                    // in the property list.
                    EXPECT_GT(std::atoi(static_cast<engine::String*>(count)->getCString()), 0) << kind;
                }
                EXPECT_GT(std::atoi(parameters->objectAtIndexAs<engine::String>(2)->getCString()), 0)
                    << "the level is the most summons alive at once";
                EXPECT_EQ(kPlacements.count(parameters->objectAtIndexAs<engine::String>(3)->getString()), 1u);
            } else if (abilityName == "Melee Attack") {
                // The first four positions are fixed, with the tile mask in front; whatever
                // follows is a buff. Four parameters therefore mean no buff, and six mean two, at
                // positions 4 and 5.
                ASSERT_GE(parameters->count(), 4u);
                EXPECT_EQ(kTileMasks.count(parameters->objectAtIndexAs<engine::String>(0)->getString()), 1u);
                for (std::size_t index = 4; index < parameters->count(); ++index) {
                    expectBuildableBuff(parameters->objectAtIndexAs<engine::Dictionary>(index));
                }
            } else if (abilityName == "Stat Leech" || abilityName == "Heavy") {
                // Exactly two, unlike the lower limits above: an extra parameter fails too.
                ASSERT_EQ(textsOf(parameters).size(), 2u);
            } else if (abilityName == "Proxies") {
                // At least one entry; what the entries say is not checked here.
                EXPECT_GT(parameters->count(), 0u);
            }
        }
    }
}

// The sprite a definition names is an actor of the manifest: its sheet's texture and its set, whose
// frames carry the monster's name, since the animation prefix is always the monster's name.
TEST_F(MonsterContent, EveryMonsterHasItsArt) {
    for (const std::string& name : contenttest::definedMonsters()) {
        SCOPED_TRACE(name);
        engine::RefPtr<engine::Dictionary> definition = definitionOf(name);
        engine::Dictionary* sprite = dictionaryFor(definition.get(), "Sprite Info");
        // An empty "Animations" or "Packed Texture" stands for the monster's own name, so a
        // monster with a sheet and a set named after it can leave both out.
        std::string animations = textFor(sprite, "Animations").empty() ? name : textFor(sprite, "Animations");
        std::string texture =
            textFor(sprite, "Packed Texture").empty() ? name : textFor(sprite, "Packed Texture");
        bool found = false;
        for (const assets::SheetSpec& sheet : contenttest::manifest().sheets()) {
            for (const assets::FamilySpec& family : sheet.families) {
                // All four conditions must hold for one and the same family: the right sheet with
                // the wrong set does not count. Of the prefixes only the first is compared, and it
                // is read only after isActor has said yes. Starting with found keeps an earlier
                // hit through the rest of the loop.
                found = found || (sheet.stem == texture && family.isActor() &&
                                  family.prefixes.front() == name && family.animationFile == animations);
            }
        }
        EXPECT_TRUE(found) << "no actor " << name << " with the set " << animations << " in the sheet "
                           << texture;
    }
}

// Kinds the code or the scripted levels build by name, and the names the game treats specially.
TEST_F(MonsterContent, EveryKindTheGameNamesIsDefinedAndEveryNamedBehaviourHasAKind) {
    std::set<std::string> monsters = contenttest::definedMonsters();
    // Whole names, compared exactly. Renaming one of these monsters in the content means changing
    // the code that asks for it and this list together.
    for (const char* name : {"Rat",
                             "Bandit",
                             "Necromancer",
                             "Bat",
                             "Fortuneteller",
                             "Beetle",
                             "Genie",
                             "Lamp",
                             "Golden Beetle",
                             "Peace Beetle",
                             "Love Beetle",
                             "Dark Pope",
                             "Acolyte",
                             "Acolyte Spawner",
                             "Dark Pope Spawner",
                             "Satan",
                             "Satan Vampire Bat",
                             "Satan's Bodyguard",
                             "Crystal Ball",
                             "Candy Clown",
                             "Skeleton Archer",
                             "Skeleton Bot"}) {
        EXPECT_EQ(monsters.count(name), 1u) << name;
    }
    // Parts of names, looked for anywhere in a name and with case: "Bot" is met by "Skeleton Bot"
    // but not by "Robot", and "Archer" by "Skeleton Archer". One matching kind is enough for each
    // part.
    for (const char* part : {"Robot", "Bot", "Head", "Mini Satan", "Flour", "Succubus", "Vandella", "Sniper",
                             "Archer", "Bone Demon", "Acolyte", "Bully"}) {
        bool named = false;
        for (const std::string& name : monsters) {
            named = named || name.find(part) != std::string::npos;
        }
        EXPECT_TRUE(named) << "no kind is named with " << part;
    }
}

// The reverse of the ability test above: an ability in the list below that no monster has would be
// code the content never reaches.
TEST_F(MonsterContent, EveryAbilityNameOfTheGameIsUsedSomewhere) {
    std::set<std::string> used;
    for (const std::string& name : contenttest::definedMonsters()) {
        engine::RefPtr<engine::Dictionary> definition = definitionOf(name);
        for (engine::Dictionary* ability :
             contenttest::dictionariesOf(arrayFor(definition.get(), "Abilities"))) {
            // Gathered over all monsters before anything is checked, since an ability need belong
            // to just one of them. The set drops repeats.
            used.insert(textFor(ability, "Name"));
        }
    }
    // Kept by hand, so a new ability has to be added here to be required. The lower-case "boss"
    // that kTraits accepts is not asked for.
    for (const char* ability :
         {"Crystal Ball Bash", "Teleswap",   "RocketLauncher", "Morph Ball",  "Ninja Port", "SpawnMonster",
          "Pope Lightning",    "Head Laser", "Unholy Fires",   "Satan Swipe", "Immobile",   "Boss",
          "Proxies",           "Shadowless", "Resurrect",      "Stat Leech",  "Fire Step",  "Heavy",
          "Melee Attack",      "Love",       "Peace"}) {
        EXPECT_EQ(used.count(ability), 1u) << ability;
    }
}

}  // namespace
