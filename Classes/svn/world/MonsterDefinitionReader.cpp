/*
 * Turns a monster's definition dictionary into state on a Monster through one pass of setters and
 * list additions. The name goes in first because later steps read it back from the monster, for
 * log lines and to tell bowmen from casters. An entry under "Abilities" becomes a turn-action
 * model when the model factory knows its name, and otherwise a trait that changes the monster
 * directly or adds a buff model. The built-in melee and ranged attacks follow, each behind its own
 * flag. Missing data travels through the helpers as null or empty text, so most steps need no
 * checks of their own.
 */
#include "svn/world/MonsterDefinitionReader.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "svn/Types.h"
#include "svn/core/ArchiveText.h"
#include "svn/core/Random.h"
#include "svn/core/VTLRange.h"
#include "svn/effects/FireStepModel.h"
#include "svn/effects/RegenBuffModel.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatLeechModel.h"
#include "svn/items/DefinitionText.h"
#include "svn/items/EffectSack.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/AggroModel.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/MeleeAttackCount.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitions.h"

namespace {

// "Resurrect" rolls for at most this many extra lives.
constexpr int kMaxExtraLives = 2;

// The result refers to one of the two arguments, so both must outlive its use. The calls in
// readNameAndLooks use it up within the same statement.
const std::string& orName(const std::string& text, const std::string& name) {
    return text.empty() ? name : text;
}

// The highest value of a range: its location plus its length, held to the int range.
int rangeMax(VTLRange range) {
    // Widening before the addition keeps it from overflowing an int. Location 5 with length 3
    // gives 8, while a sum past INT32_MAX gives INT32_MAX. Only the upper side is held.
    const long long most = static_cast<long long>(range.location) + range.length;
    return most > INT32_MAX ? INT32_MAX : static_cast<int>(most);
}

// Health and energy are the middle of their range, the half length truncated.
int middleOfRange(engine::Dictionary* range) {
    const VTLRange values = rangeFromDictionary(range);
    // Integer division drops the half: location 10 with length 5 gives 10 + 2 = 12. Nothing random
    // is involved, so monsters of one definition start with equal values.
    return values.location + values.length / 2;
}

// The parameter text of a trigger: the trigger's name, "|", then the buff's text.
std::string triggerParameter(const char* trigger, engine::Dictionary* buff) {
    // A "Connect" trigger gives "Connect|" followed by whatever text Monster makes of the buff.
    return std::string(trigger) + "|" + Monster::stringForBuff(buff);
}

}  // namespace

bool MonsterDefinitionReader::flagForText(const std::string& text) {
    // The comparison is with 1 and not with "anything but 0", so a text of "2" is false as well.
    return intForText(text) == 1;
}

engine::Array* MonsterDefinitionReader::arrayForKey(engine::Dictionary* dictionary, const char* key) {
    // Accepting a null dictionary lets callers pass the result of a failed lookup straight in;
    // they get null back and treat it as an absent list.
    return dictionary != nullptr ? dictionary->objectForKeyAs<engine::Array>(key) : nullptr;
}

const std::string& MonsterDefinitionReader::textAt(engine::Array* array, std::size_t index) {
    // The function returns a reference, so the empty text needs storage that outlives the call; a
    // local string would leave the caller with a dangling reference.
    static const std::string kMissing;
    if (array == nullptr || index >= array->count()) {
        return kMissing;
    }
    auto* text = engine::refAs<engine::String>(array->objectAtIndex(index));
    return text != nullptr ? text->getString() : kMissing;
}

engine::Dictionary* MonsterDefinitionReader::dictionaryAt(engine::Array* array, std::size_t index) {
    // The index is checked against the count before the element is touched, so callers may ask for
    // optional positions without knowing how long the list is.
    if (array == nullptr || index >= array->count()) {
        return nullptr;
    }
    return engine::refAs<engine::Dictionary>(array->objectAtIndex(index));
}

void MonsterDefinitionReader::read() {
    // Must stay ahead of readAbilities and readRangedAttack, which both use monster_.getName().
    readNameAndLooks();
    readVitals();
    readStatsAndLoot();
    readAbilities();
    readAmmo();
    monster_.setOriginalTeam(TeamMonsters);
    readMeleeAttack();
    readRangedAttack();
    monster_.getBuffModels()->addObject(AggroModel::createAggroModel());
}

// The sprite is built at once, so that the tint shows from the start. The animation prefix is always the
// monster's name.
void MonsterDefinitionReader::readNameAndLooks() {
    const std::string& name = textForKey(definition_, "Name");
    monster_.setName(name);
    engine::Dictionary* tint = dictionaryForKey(definition_, "Tint");
    // Without a "Tint" the monster keeps the tint it already has. Within a present one, a missing
    // component reads as 0, and that includes alpha.
    if (tint != nullptr) {
        monster_.setTint(intForKey(tint, "Red"), intForKey(tint, "Green"), intForKey(tint, "Blue"),
                         intForKey(tint, "Alpha"));
    }
    engine::Dictionary* spriteInfo = dictionaryForKey(definition_, "Sprite Info");
    // Texture and animations fall back to the monster's name separately, so a definition may
    // override one and leave the other out.
    monster_.setSprite(orName(textForKey(spriteInfo, "Packed Texture"), name), name,
                       orName(textForKey(spriteInfo, "Animations"), name));
}

void MonsterDefinitionReader::readVitals() {
    // Maximum and current health take the same number, so the monster starts at full health:
    // location 40 with length 15 gives 47 for both. Energy below works the same way.
    const int health = middleOfRange(dictionaryForKey(definition_, "Health"));
    monster_.setMaxHealth(static_cast<float>(health));
    monster_.setHealthWithOverheal(static_cast<float>(health));
    const int energy = middleOfRange(dictionaryForKey(definition_, "Energy"));
    monster_.setMaxEnergy(static_cast<float>(energy));
    monster_.setEnergy(static_cast<float>(energy));
    engine::Dictionary* energyRegen = dictionaryForKey(definition_, "Energy Regen");
    // The regeneration values are stored on the monster first and read back further down, where
    // the amounts decide whether a buff model is needed.
    monster_.setEpRegenAmt(Monster::regenAmountForStat(energyRegen));
    monster_.setEpRegenCounter(Monster::regenCounterForStat(energyRegen));
    engine::Dictionary* healthRegen = dictionaryForKey(definition_, "Health Regen");
    monster_.setHpRegenAmt(Monster::regenAmountForStat(healthRegen));
    monster_.setHpRegenCounter(Monster::regenCounterForStat(healthRegen));
    engine::Array* buffs = monster_.getBuffModels();
    // Energy and health get separate models because each has its own counter; the amount that does
    // not apply is passed as 0. A monster with both ends up with two models, energy first, and an
    // amount of 0 adds none.
    if (monster_.getEpRegenAmt() != 0.0f) {
        buffs->addObject(RegenBuffModel::createRegenBuffModel(monster_.getEpRegenAmt(), 0.0f,
                                                              monster_.getEpRegenCounter()));
    }
    if (monster_.getHpRegenAmt() != 0.0f) {
        buffs->addObject(RegenBuffModel::createRegenBuffModel(0.0f, monster_.getHpRegenAmt(),
                                                              monster_.getHpRegenCounter()));
    }
}

void MonsterDefinitionReader::readStatsAndLoot() {
    // The setters in this method, the item drops aside, run whether or not their key exists, so a
    // missing key overwrites the monster's earlier value with 0 or false. A definition without
    // "Player Can Target", for example, makes a monster that the player cannot target.
    monster_.setArmor(static_cast<float>(intForKey(definition_, "Armor")));
    monster_.setResistance(static_cast<float>(intForKey(definition_, "Magic Resistance")));
    monster_.setGodlyResistance(static_cast<float>(intForKey(definition_, "Godly Resistance")));
    monster_.setFireResistance(static_cast<float>(intForKey(definition_, "Fire Resistance")));
    monster_.setAccuracy(static_cast<float>(intForKey(definition_, "Accuracy")));
    if (engine::Array* drops = arrayForKey(definition_, "Item Drops")) {
        for (engine::Ref* element : *drops) {
            auto* drop = engine::refAs<engine::Dictionary>(element);
            const std::string& itemName = textForKey(drop, "Item Name");
            // An element that is no dictionary also reads as an empty name, so this one test drops
            // both malformed and nameless entries.
            if (!itemName.empty()) {
                monster_.addItemDrop(ItemDropData(itemName, intForKey(drop, "Chance to Drop")));
            }
        }
    }
    monster_.setChanceToDropItem(intForKey(definition_, "Chance to Drop Item"));
    monster_.setExplodesOnDeath(flagForText(textForKey(definition_, "Explodes on Death")));
    monster_.setIsBeast(flagForText(textForKey(definition_, "Beast")));
    monster_.setFlying(flagForText(textForKey(definition_, "Flying")));
    monster_.setXpValue(intForKey(definition_, "Experience Points"));
    monster_.setBehaviourF(
        static_cast<float>(behaviourForString(textForKey(definition_, "Behaviour").c_str())));
    monster_.setIntLevel(intLevelForString(textForKey(definition_, "Intelligence Level").c_str()));
    monster_.setBleeds(flagForText(textForKey(definition_, "Bleeds")));
    monster_.setPlayerCanTarget(flagForText(textForKey(definition_, "Player Can Target")));
}

// --- Abilities ---

void MonsterDefinitionReader::readAbilities() {
    engine::Array* abilities = arrayForKey(definition_, "Abilities");
    if (abilities == nullptr) {
        return;
    }
    for (engine::Ref* element : *abilities) {
        auto* ability = engine::refAs<engine::Dictionary>(element);
        // A bad entry is logged and passed over, and the entries after it are still read.
        if (ability == nullptr) {
            engine::log("Monster %s: an ability that is no dictionary is skipped",
                        monster_.getName().c_str());
            continue;
        }
        const std::string& name = textForKey(ability, "Name");
        if (name.empty()) {
            engine::log("Monster %s: an ability without a name is skipped", monster_.getName().c_str());
            continue;
        }
        // The parameters may be null here when the ability has none. Whatever handles them next
        // has to cope with that, as textAt and dictionaryAt do.
        readAbility(name, arrayForKey(ability, "Parameters"));
    }
}

void MonsterDefinitionReader::readAbility(const std::string& name, engine::Array* parameters) {
    // The factory is asked first, and a null answer is the normal route for traits, not an error.
    // A name known to the factory therefore never reaches applyTrait, even if a branch there
    // matches it.
    TurnActionModel* model = TurnActionModel::buildMonsterAbilityTaM(name.c_str());
    if (model == nullptr) {
        applyTrait(name, parameters);
        return;
    }
    // Both the type and the name have to match. A summoning model under another name takes its
    // parameters as plain texts, like the other models.
    if (auto* summoning = dynamic_cast<SummonTurnActionModel*>(model);
        summoning != nullptr && model->getName() == "SpawnMonster") {
        fillSummoning(summoning, parameters);
    } else if (parameters != nullptr) {
        for (engine::Ref* parameter : *parameters) {
            // Elements that are not text are left out without a gap, so the texts after them move
            // up one place in the model.
            if (auto* text = engine::refAs<engine::String>(parameter)) {
                model->addParam(text->getCString());
            }
        }
    }
    addTurnActionModel(model);
}

// Parameters by position: the names to summon with their counts, the energy cost, the level, the
// placement style and, when present, further texts for the model.
void MonsterDefinitionReader::fillSummoning(SummonTurnActionModel* model, engine::Array* parameters) {
    if (engine::Dictionary* names = dictionaryAt(parameters, 0)) {
        for (const auto& [summonName, countText] : *names) {
            auto* text = engine::refAs<engine::String>(countText);
            // The count decides how often the name is repeated: "3" puts it into summonTypes three
            // times. A count that is not text reads as 0, and a negative one adds nothing because
            // the loop below never runs.
            int count = text != nullptr ? intForText(text->getString()) : 0;
            // The limit holds for one name at a time, not for the whole list; two names with 5000
            // each still give 2000 entries.
            if (count > kMaxSummonCount) {
                engine::log("Monster %s: %d of %s to summon held to %d", monster_.getName().c_str(), count,
                            summonName.c_str(), kMaxSummonCount);
                count = kMaxSummonCount;
            }
            for (int copy = 0; copy < count; ++copy) {
                model->summonTypes.push_back(summonName);
            }
        }
    }
    // Positions past the end read as empty text, so a short parameter list gives a cost and a
    // level of 0.
    model->energyCost = intForText(textAt(parameters, 1));
    model->level = intForText(textAt(parameters, 2));
    model->spawnTargetStyle = spawnerPlacementTypeForString(textAt(parameters, 3).c_str());
    // The further texts sit in an array nested at position 4; they are not the elements from
    // position 4 onward. The count has to be tested first because objectAtIndex is called directly
    // here, without the bounds check of dictionaryAt.
    auto* extras = parameters != nullptr && parameters->count() > 4
                       ? engine::refAs<engine::Array>(parameters->objectAtIndex(4))
                       : nullptr;
    if (extras != nullptr) {
        for (engine::Ref* extra : *extras) {
            if (auto* text = engine::refAs<engine::String>(extra)) {
                model->addParam(text->getCString());
            }
        }
    }
}

// Names are compared exactly and with case, "Boss" being the one accepted in two spellings. A name
// that matches no branch is kept on the monster as a trait name, so a misspelt trait raises no log
// line here.
void MonsterDefinitionReader::applyTrait(const std::string& name, engine::Array* parameters) {
    engine::Array* buffs = monster_.getBuffModels();
    if (name == "Immobile") {
        monster_.setImmobilized(1.0f);
    } else if (name == "Boss" || name == "boss") {
        monster_.setIsBoss(true);
    } else if (name == "Proxies") {
        for (std::size_t index = 0; parameters != nullptr && index < parameters->count(); ++index) {
            // Each dictionary is an X and Y offset from the monster's origin, not a map position.
            // Other elements are skipped.
            if (engine::Dictionary* point = dictionaryAt(parameters, index)) {
                monster_.addTileLocationRelativeToOrigin(mapPointFromDictionary(point));
            }
        }
    } else if (name == "Shadowless") {
        monster_.setHasShadow(false);
        // The sprite was already built by readNameAndLooks, so a shadow that exists by now has to
        // be hidden as well as switched off by the flag.
        if (engine::Sprite* shadow = monster_.getShadowSprite()) {
            shadow->setVisible(false);
        }
    } else if (name == "Resurrect") {
        // One more life with an even chance, at most twice; the first failure ends the rolls.
        for (int extra = 0; extra < kMaxExtraLives && d100Check(50); ++extra) {
            // With even rolls, half of these monsters gain no life, a quarter gain one and a
            // quarter gain two. The bound is tested before the roll, so a third roll is never
            // made.
            monster_.setLives(monster_.getLives() + 1.0f);
        }
    } else if (name == "Stat Leech") {
        buffs->addObject(StatLeechModel::createStatLeechModel(textAt(parameters, 0).c_str(),
                                                              intForText(textAt(parameters, 1)), false));
    } else if (name == "Fire Step") {
        buffs->addObject(FireStepModel::createFireStepModel());
    } else if (name == "Heavy") {
        // The amount comes from the second parameter; the first is not read.
        buffs->addObject(
            SlowBuffModel::createSlowBuffModel(parseArchiveFloat(textAt(parameters, 1)), -1, StackTypeStack));
    } else if (name == "Melee Attack") {
        // This attack comes on top of the one readMeleeAttack may add from the definition's own
        // "Melee Attack" dictionary. A monster can have both, and this one stands earlier in the
        // list.
        addExtraMeleeAttack(parameters);
    } else {
        monster_.addTraitName(name);
    }
}

// Parameters by position: the area's name, one not read, the energy cost, the knock-back {"Chance to
// Knock Back", "Range of Tiles"}, then the buffs {"Name", "Parameters"} that every blow applies.
void MonsterDefinitionReader::addExtraMeleeAttack(engine::Array* parameters) {
    TurnActionModel* model = makeTurnActionModel("Attack", 1, 3, TurnActionPhaseAction, 0);
    // These parameters are texts of the form key, "|", value. A missing value leaves the key with
    // nothing after the bar.
    model->addParam(("TileMask|" + textAt(parameters, 0)).c_str());
    model->addParam(("EnergyCost|" + textAt(parameters, 2)).c_str());
    engine::Dictionary* knockback = dictionaryAt(parameters, 3);
    const VTLRange tiles = rangeFromDictionary(dictionaryForKey(knockback, "Range of Tiles"));
    // Two ints of at most 11 characters, the dash and the terminator need 24 bytes, so the text
    // always fits.
    char reach[32];
    std::snprintf(reach, sizeof reach, "%i-%i", tiles.location, rangeMax(tiles));
    // A chance of "40" with location 1 and length 2 gives "Knockback|40|1-3": the second number is
    // the highest value, not the length.
    model->addParam(("Knockback|" + textForKey(knockback, "Chance to Knock Back") + "|" + reach).c_str());
    for (std::size_t index = 4; parameters != nullptr && index < parameters->count(); ++index) {
        // The listed effect is wrapped in a new dictionary that adds the chance to apply, set to
        // 100 here and not read from the parameters. An element that is no dictionary still gives
        // a "Connect" parameter, made from a wrapper without "Buff".
        engine::Dictionary* buff = engine::Dictionary::create();
        if (engine::Dictionary* effect = dictionaryAt(parameters, index)) {
            buff->setObject(effect, "Buff");
        }
        buff->setObject(engine::String::create("100"), "Chance to Apply");
        model->addParam(triggerParameter("Connect", buff).c_str());
    }
    addTurnActionModel(model);
}

// --- Carried ammunition and the built-in attacks ---

void MonsterDefinitionReader::readAmmo() {
    engine::Dictionary* ammo = dictionaryForKey(definition_, "Ammo");
    const std::string& itemName = textForKey(ammo, "Name");
    // Covers a missing "Ammo" dictionary too, since that also reads as an empty name.
    if (itemName.empty()) {
        return;
    }
    SuperItem* item = itemWithName(itemName.c_str(), false);
    if (item == nullptr) {
        return;
    }
    // The count comes from dRange over the range, unlike health and energy, which take the fixed
    // middle.
    item->setCount(dRange(rangeFromDictionary(dictionaryForKey(ammo, "Count"))));
    monster_.getInventory()->addObject(item);
}

void MonsterDefinitionReader::readMeleeAttack() {
    engine::Dictionary* melee = dictionaryForKey(definition_, "Melee Attack");
    // Without the flag none of the melee setters below runs and no attack model is added, whatever
    // else the dictionary holds.
    if (!flagForText(textForKey(melee, "Has Melee Attack"))) {
        return;
    }
    const VTLRange damage = rangeFromDictionary(dictionaryForKey(melee, "Damage"));
    // Location 4 with length 6 means damage from 4 to 10: the length is added to the minimum and
    // is not itself the maximum.
    monster_.setMeleeDamageMin(damage.location);
    monster_.setMeleeDamageMax(rangeMax(damage));
    monster_.setMeleeBackstab(flagForText(textForKey(melee, "Can Backstab")));
    monster_.setMeleeCritMultiplier(intForKey(melee, "Crit Multiplier"));
    monster_.setMeleeCritChance(intForKey(melee, "Crit Percent"));
    monster_.setMeleeDamageType(dmgTypeForString(textForKey(melee, "Damage Type").c_str()));
    engine::Dictionary* knockback = dictionaryForKey(melee, "Knockback Data");
    monster_.setMeleeKnockbackRange(rangeFromDictionary(dictionaryForKey(knockback, "Range of Tiles")));
    monster_.setMeleeKnockbackChance(intForKey(knockback, "Chance to Knock Back"));
    monster_.setDelayBetweenMeleeAttacks(parseArchiveFloat(textForKey(melee, "Delay Between Attacks")));
    MeleeAttackCount count;
    count.initWithCounts(arrayForKey(melee, "Number of Attacks"));
    monster_.setMeleeAttackCount(count);
    // The energy cost is handed over as the definition's text, without conversion to a number.
    TurnActionModel* model = makeAttackTurnActionModel(textForKey(melee, "Energy Cost").c_str());
    addTurnActionModel(model);
    model->addParam(("TileMask|" + textForKey(melee, "Tile Mask")).c_str());
    model->addParam(triggerParameter("Connect", dictionaryForKey(melee, "Attack Connect Buff")).c_str());
    model->addParam(triggerParameter("Crit", dictionaryForKey(melee, "Critical Success Buff")).c_str());
}

void MonsterDefinitionReader::readRangedAttack() {
    engine::Dictionary* ranged = dictionaryForKey(definition_, "Ranged Attack");
    if (!flagForText(textForKey(ranged, "Has Ranged Attack"))) {
        return;
    }
    const VTLRange damage = rangeFromDictionary(dictionaryForKey(ranged, "Damage"));
    monster_.setRangedDamageMin(damage.location);
    monster_.setRangedDamageMax(rangeMax(damage));
    monster_.setRangedCritMultiplier(intForKey(ranged, "Crit Multiplier"));
    monster_.setRangedCritPercent(intForKey(ranged, "Crit Percent"));
    const std::string& projectile = textForKey(ranged, "Projectile Name");
    // Only these two projectiles give the monster an ammunition name; for others it is empty. The
    // model below still receives the projectile's own name in either case.
    monster_.setAmmoName(projectile == "Arrow" || projectile == "Dodgeball" ? projectile : "");
    monster_.setRangedDamageType(dmgTypeForString(textForKey(ranged, "Damage Type").c_str()));
    const std::string& name = monster_.getName();
    // The choice rests on the name alone and minds case: "Skeleton Archer" gets "bow", while a
    // name with "archer" in small letters gets "cast". Renaming a monster can therefore change its
    // attack.
    const bool bowman = name.find("Sniper") != std::string::npos || name.find("Archer") != std::string::npos;
    TurnActionModel* model = makeRangedAttackTurnActionModel(
        bowman ? "bow" : "cast", textForKey(ranged, "Energy Cost").c_str(), projectile.c_str(), false,
        monster_.getAmmoName().c_str(), "", "", false);
    addTurnActionModel(model);
    // These three values carry no key, so only their position tells them apart. Keep their number
    // and order, ahead of the keyed triggers.
    model->addParam("");
    model->addParam("");
    model->addParam("0");
    model->addParam(triggerParameter("Connect", dictionaryForKey(ranged, "Attack Connect Buff")).c_str());
    model->addParam(triggerParameter("Crit", dictionaryForKey(ranged, "Critical Success Buff")).c_str());
}

// The turn-action models made in this class enter the monster's list here, so the order of the
// calls is the order of the list.
void MonsterDefinitionReader::addTurnActionModel(TurnActionModel* model) {
    monster_.getTurnActionModels()->addObject(model);
}
