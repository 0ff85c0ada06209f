/*
 * Turns an item definition into a working item, splits stacks, decides which classes may use an
 * item, plays its held animations and builds its attack models. A new item goes through the
 * Builder, whose steps gather words from the effects before the name is made from them. A restored
 * item skips the Builder: its record fills the fields, and the sprites, which are not saved, are
 * made again afterwards. On each path initSprites runs after the picture indexes, file names and
 * equipment type are set, as it works from them.
 */
#include "svn/items/SuperItem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffModel.h"
#include "svn/items/DefinitionText.h"
#include "svn/items/EffectSack.h"
#include "svn/items/ItemEffectBuffs.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"

namespace {

// Only the number 1 means yes; 2 or another non-zero number does not.
bool isIntegerOne(engine::Dictionary* dictionary, const char* key) {
    return intForKey(dictionary, key) == 1;
}

bool boolForKey(engine::Dictionary* dictionary, const char* key) {
    const std::string text = textForKey(dictionary, key);
    // The words are compared exactly, so apart from an empty text, "0" and "false", everything
    // counts as true, "False" included.
    return !text.empty() && text != "0" && text != "false";
}

VTLRange rangeForKey(engine::Dictionary* dictionary, const char* key) {
    engine::Dictionary* range = dictionaryForKey(dictionary, key);
    // A missing range gives a default-built one, so callers need no check of their own.
    return range != nullptr ? rangeFromDictionary(range) : VTLRange();
}

_equipmentType equipmentTypeForString(const std::string& text) {
    if (text == "Armor") {
        return EquipmentTypeArmor;
    }
    if (text == "Weapon") {
        return EquipmentTypeWeapon;
    }
    if (text == "Shield") {
        return EquipmentTypeShield;
    }
    // Matching is exact and case-sensitive. A word that is not known gives no type, and that in
    // turn makes the item not equippable.
    return text == "Ring" ? EquipmentTypeRing : EquipmentTypeNone;
}

_consumptionTargetType consumptionTargetForString(const std::string& text) {
    if (text == "Actor") {
        return ConsumptionTargetActor;
    }
    if (text == "Weapon") {
        return ConsumptionTargetWeapon;
    }
    // As with the equipment type, an unknown word gives none, which makes readConsumption treat
    // the item as not consumable.
    return text == "Armor" ? ConsumptionTargetArmor : ConsumptionTargetNone;
}

// A class list: "All" or an empty text stands for every class and ends the list; a name no class
// has is skipped, since a class 0 would admit nobody and could not be saved.
std::vector<int> classListForKey(engine::Dictionary* dictionary, const char* key) {
    std::vector<int> classes;
    auto* names = dictionary != nullptr ? dictionary->objectForKeyAs<engine::Array>(key) : nullptr;
    // A missing list comes back empty, and listAdmits then refuses every class; it does not mean
    // the same as "All".
    if (names == nullptr) {
        return classes;
    }
    for (engine::Ref* entry : *names) {
        auto* text = dynamic_cast<engine::String*>(entry);
        // An entry that is not a string becomes "?", because an empty text would open the item to
        // all classes.
        const std::string name = text != nullptr ? text->getString() : "?";
        if (name.empty() || name == "All") {
            // Names collected before this entry are dropped, since the single value already covers
            // them.
            return {AllPlayerClasses};
        }
        const PlayerClass playerClass = playerClassForString(name.c_str());
        if (playerClass == NoPlayerClass) {
            engine::log("Item class list \"%s\": unknown class %s skipped", key, name.c_str());
            continue;
        }
        classes.push_back(playerClass);
    }
    return classes;
}

bool listAdmits(const std::vector<int>& classes, PlayerClass playerClass) {
    return std::find_if(classes.begin(), classes.end(), [playerClass](int entry) {
               return entry == AllPlayerClasses || entry == playerClass;
           }) != classes.end();
}

// Makes a new list over the same objects: adding to one list leaves the other alone, but a change
// to an effect shows in both.
engine::Array* copyOf(const engine::Array* array) {
    engine::Array* copy = engine::Array::createWithCapacity(array->count());
    for (std::size_t index = 0; index < array->count(); ++index) {
        copy->addObject(array->objectAtIndex(index));
    }
    return copy;
}

std::string frameName(const char* sheet, int index) {
    // Pads to two digits: "items" with 5 gives "items_05.png" and with 12 "items_12.png".
    return std::string(sheet) + (index <= 9 ? "_0" : "_") + std::to_string(index) + ".png";
}

void showFrame(engine::Sprite* sprite, const std::string& name) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(name)) {
        sprite->setDisplayFrame(frame);
    } else {
        // The sprite keeps the picture it had, and the key with the frame's name keeps a repeated
        // miss from filling the log.
        engine::logOnce("item frame " + name, "Item frame %s is missing", name.c_str());
    }
}

engine::Sprite* aliasedSprite(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (engine::Texture* texture = sprite->getTexture()) {
        // Turns smoothing off for the texture, so pixel edges stay hard when the picture is
        // scaled.
        texture->setAliasTexParameters();
    }
    return sprite;
}

engine::Sprite* detached(engine::Sprite* sprite, bool detach) {
    if (detach && sprite != nullptr && sprite->getParent() != nullptr) {
        // The sprite is taken out without cleanup, since it is meant to be added to another parent
        // and not thrown away.
        sprite->removeFromParentAndCleanup(false);
    }
    return sprite;
}

// The animation loader adds ".anim" itself, so a stored file name ending in it is asked for without.
std::string animationSetName(const std::string& fileName) {
    const std::string suffix = ".anim";
    // The length is tested first, because the subtraction would wrap round for a name shorter than
    // the suffix. "Axe.anim" gives "Axe", and "Axe" stays as it is.
    if (fileName.size() >= suffix.size() &&
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return fileName.substr(0, fileName.size() - suffix.size());
    }
    return fileName;
}

bool nameContains(const std::string& name, const char* word) {
    // Case counts and the word may stand anywhere: "Long Bow" contains "Bow", "Crossbow" does not.
    return name.find(word) != std::string::npos;
}

// Keeps the classes 1 to 5 of a restored class list; any other number admits nobody.
void keepKnownClasses(const char* key, std::vector<int>& classes) {
    std::erase_if(classes, [key](int entry) {
        const bool known = entry >= PlayerClassBruiser && entry <= AllPlayerClasses;
        if (!known) {
            engine::log("Item record: %s holds no class %d", key, entry);
        }
        return !known;
    });
}

}  // namespace

// Runs the creation steps on a fresh item, keeping the word lists that rename it.
class SuperItem::Builder {
public:
    Builder(SuperItem* item, engine::Dictionary* definition, bool withMods)
        : item_(item), definition_(definition), withMods_(withMods) {}

    // The order of the steps matters. The equipment type must be known before the equip effects
    // and sprite data are read, and the effects must be read before the item is renamed.
    void build() {
        readIdentity();
        readConsumption(dictionaryForKey(definition_, "Consume Effects"));
        readSpriteIndices(dictionaryForKey(definition_, "Sprite Indices"));
        item_->shopValue_ = intForKey(dictionaryForKey(definition_, "Shop Data"), "Base Value");
        engine::Dictionary* equipData = dictionaryForKey(definition_, "Equip Data");
        readEquipData(equipData);
        readEquipEffects(equipData);
        // Made once, after consume effects, weapon triggers and equip effects have all added their
        // words; an effect read later could no longer change the name.
        item_->name_ = renamedItemName(item_->name_, words_);
        readSpriteData(dictionaryForKey(equipData, "Sprite Data"));
        readThrownData(dictionaryForKey(definition_, "Thrown Data"));
        engine::Dictionary* sounds = dictionaryForKey(definition_, "Sounds");
        item_->pickupSound_ = textForKey(sounds, "Pickup Sound");
        item_->dropSound_ = textForKey(sounds, "Drop Sound");
        // Needs the type, the indexes and the picture names read above. Called earlier, it would
        // build the sprites from default values.
        item_->initSprites();
        item_->twoHanded_ = textForKey(equipData, "Handedness") == "Twohanded";
        readStackSize();
    }

private:
    void readIdentity() {
        // Both names start out equal. Only name_ is changed by mod words later, while baseName_
        // stays as the source of the picture file names.
        item_->baseName_ = textForKey(definition_, "Name");
        item_->name_ = item_->baseName_;
        item_->description_ = textForKey(definition_, "Description");
        item_->unique_ = isIntegerOne(definition_, "Unique");
        item_->showEffectsDescriptions_ = boolForKey(definition_, "Show Mod Descriptions");
    }

    void readConsumption(engine::Dictionary* consume) {
        item_->consumptionTargetType_ = consumptionTargetForString(textForKey(consume, "Target"));
        // Not read from the definition but derived from the target. With no valid target the
        // remaining consume data is ignored, and the lists stay empty.
        item_->consumable_ = item_->consumptionTargetType_ != ConsumptionTargetNone;
        if (!item_->consumable_) {
            return;
        }
        item_->classesAbleToConsume_ = classListForKey(consume, "Allowed Player Classes");
        fillFromSack(item_->consumeEffectsIf_.get(), dictionaryForKey(consume, "EffectsIf"), 0);
        fillFromSack(item_->consumeEffectsElse_.get(), dictionaryForKey(consume, "EffectsElse"), 0);
        fillFromSack(item_->consumeEffectsDefault_.get(), dictionaryForKey(consume, "EffectsDefault"), 0);
        for (engine::Array* list : {item_->consumeEffectsIf_.get(), item_->consumeEffectsElse_.get(),
                                    item_->consumeEffectsDefault_.get()}) {
            for (engine::Ref* entry : *list) {
                // The cast is unchecked and rests on these three lists being filled by
                // fillFromSack, which adds nothing but SuperItemEffect objects.
                auto* effect = static_cast<SuperItemEffect*>(entry);
                // A consume effect gets a description line only when it also gives words to the
                // name; equip effects get theirs in either case.
                if (addAdjectiveWords(*effect, words_)) {
                    item_->effectsDescriptions_.push_back(effect->getEffectLine());
                }
            }
        }
        item_->consumptionEffectConditional_ = textForKey(consume, "Condition");
        item_->consumeEffectSound_ = textForKey(consume, "Sound");
    }

    void readSpriteIndices(engine::Dictionary* indices) {
        // The definition counts pictures from 0 and the frame names count from 1, so an index of 4
        // is stored as 5 and shows "items_05.png". The dropped picture follows the same rule.
        item_->invIndex_ = intForKey(indices, "Items.png Index") + 1;
        item_->dropIndex_ = intForKey(indices, "items-dropped.png Index") + 1;
    }

    void readEquipData(engine::Dictionary* equipData) {
        item_->equipmentType_ = equipmentTypeForString(textForKey(equipData, "Type"));
        // Derived from the type, so the two agree on a newly built item; set them together.
        item_->equippable_ = item_->equipmentType_ != EquipmentTypeNone;
        item_->equipRequiresHeavyArms_ = intForKey(equipData, "Heavy Armaments") != 0;
        engine::Dictionary* weaponData = dictionaryForKey(equipData, "Weapon Data");
        // Read before the split by type, so an item of another type can carry an ammo picture too.
        item_->ammoSpriteName_ = textForKey(weaponData, "Ammo Sprite");
        if (item_->isWeapon()) {
            readWeaponData(weaponData);
        } else if (item_->isArmor()) {
            engine::Dictionary* armorData = dictionaryForKey(equipData, "Armor Data");
            item_->armor_ = intForKey(armorData, "Armor");
            // Armour stores this value under "Resistance" and shields under "Magic Resistance";
            // both end up in the same field.
            item_->magicResistance_ = intForKey(armorData, "Resistance");
        } else if (item_->isShield()) {
            engine::Dictionary* shieldData = dictionaryForKey(equipData, "Shield Data");
            item_->armor_ = intForKey(shieldData, "Armor");
            item_->chanceToBlock_ = intForKey(shieldData, "Chance to Block");
            item_->magicResistance_ = intForKey(shieldData, "Magic Resistance");
        }
    }

    void readWeaponData(engine::Dictionary* weaponData) {
        item_->weaponBackstab_ = isIntegerOne(weaponData, "Can Backstab");
        // Read as a whole number though the field is a float, which is why describe can save it as
        // an integer without loss.
        item_->weaponCritMultiplier_ = static_cast<float>(intForKey(weaponData, "Crit Multiplier"));
        item_->weaponCritChance_ = intForKey(weaponData, "Crit Percent");
        item_->weaponSwingSound_ = textForKey(weaponData, "Attack Sound");
        item_->weaponHitSound_ = textForKey(weaponData, "Attack Connect Sound");
        item_->weaponAccuracy_ = intForKey(weaponData, "Accuracy");
        item_->weaponDamage_ = rangeForKey(weaponData, "Damage");
        item_->weaponAmmo_ = textForKey(weaponData, "Ammo Name");
        engine::Dictionary* knockback = dictionaryForKey(weaponData, "KnockbackData");
        item_->weaponKnockbackRange_ = rangeForKey(knockback, "Range of Tiles");
        item_->weaponKnockbackChance_ = intForKey(knockback, "Chance to Knock Back");
        item_->weaponOnlyKnocksBackOnCrit_ = boolForKey(knockback, "Only Knock Back on Crit");
        item_->weaponAttackRange_ = isIntegerOne(weaponData, "Ranged") ? AttackRangeRanged : AttackRangeMelee;
        item_->weaponDamageType_ = dmgTypeForString(textForKey(weaponData, "Damage Type").c_str());
        // Without mods a weapon keeps its plain numbers but gets no triggered buffs, and so no
        // name words or description lines from them.
        if (withMods_) {
            addTriggers(item_->attackConnectBuffTriggers_.get(),
                        dictionaryForKey(weaponData, "Attack Success Buffs"), BuffTriggerConnect);
            addTriggers(item_->critSuccessBuffTriggers_.get(),
                        dictionaryForKey(weaponData, "Critical Attack Buffs"), BuffTriggerCrit);
        }
    }

    void addTriggers(engine::Array* triggers, engine::Dictionary* sack, _buffTrigger trigger) {
        for (const engine::RefPtr<SuperItemEffect>& effect : effectSetForEffectSack(sack, 6)) {
            // A trigger without a summary still works and still adds its words; it is just not
            // listed among the descriptions.
            if (!effect->getSummary().empty()) {
                item_->effectsDescriptions_.push_back(effect->getSummary());
            }
            addAdjectiveWords(*effect, words_);
            // The effect is only a source here. Its name, duration, stacking, chance and arguments
            // are carried over into a new trigger object, and that object is what the weapon
            // keeps.
            TriggeredBuff* triggered =
                TriggeredBuff::create(effect->getName(), trigger, effect->getDuration(),
                                      effect->getStackType(), effect->getChanceToApply());
            // The arguments go over in their order, so a reader that takes them by position finds
            // them where the effect had them.
            for (const std::string& argument : effect->getArguments()) {
                triggered->addArg(argument);
            }
            triggers->addObject(triggered);
        }
    }

    void readEquipEffects(engine::Dictionary* equipData) {
        // An item that cannot be equipped keeps an empty class list, which admits nobody.
        if (!item_->equippable_) {
            return;
        }
        // Read before the test for mods, so that an item built without them still knows who may
        // equip it.
        item_->classesAbleToEquip_ = classListForKey(equipData, "Allowed Classes");
        engine::Dictionary* sack = dictionaryForKey(equipData, "Equip Effects");
        if (!withMods_ || sack == nullptr) {
            return;
        }
        for (const engine::RefPtr<SuperItemEffect>& effect : effectSetForEffectSack(sack, 6)) {
            // A name no buff answers to gives no equip buff, like an empty one.
            BuffController* controller = buffForSuperItemEffect(effect.get());
            // The controller is only asked for its models. If there are several, the last one
            // becomes the equip buff, and that model is kept on the item.
            engine::Array* models = controller != nullptr ? controller->getBuffModels() : nullptr;
            if (models != nullptr && models->count() > 0) {
                item_->equipBuffs_->addObject(models->lastObject());
            }
            // Runs even when no buff was found, so an effect without a model still shapes the name
            // and shows its line.
            addAdjectiveWords(*effect, words_);
            item_->effectsDescriptions_.push_back(effect->getEffectLine());
        }
    }

    // The held item's fallback pictures are named after the definition's name: mod words name no art.
    void readSpriteData(engine::Dictionary* spriteData) {
        // Only weapons and shields are drawn in the hand. A weapon named "Axe" without file names
        // falls back to "Axe.anim" and "Axe.png", while armour and rings are left without.
        const bool holdsPicture = item_->isWeapon() || item_->isShield();
        const std::string animations = textForKey(spriteData, "Animation Data Filename");
        if (!animations.empty()) {
            item_->equipAnimsName_ = animations;
        } else if (holdsPicture) {
            item_->equipAnimsName_ = item_->baseName_ + ".anim";
        }
        const std::string atlas = textForKey(spriteData, "Texture Atlas Filename");
        if (!atlas.empty()) {
            item_->equipSpriteName_ = atlas;
            if (item_->isArmor()) {
                // The armour class comes from the atlas file name alone; armour without an atlas
                // keeps the field's default.
                item_->armorClass_ = armorClassForImageName(atlas.c_str());
            }
        } else if (holdsPicture) {
            item_->equipSpriteName_ = item_->baseName_ + ".png";
        }
    }

    void readThrownData(engine::Dictionary* thrown) {
        item_->thrownAccuracy_ = intForKey(thrown, "Accuracy");
        item_->thrownChanceToBreak_ = intForKey(thrown, "Chance to Break");
        item_->thrownDamage_ = rangeForKey(thrown, "Damage");
        engine::Dictionary* impact = dictionaryForKey(thrown, "Static Impact Data");
        item_->thrownEffectName_ = textForKey(impact, "Effect Name");
        item_->thrownEffectAoEIdentifier_ = textForKey(impact, "Area of Effect");
        fillFromSack(item_->thrownImpactBuffSet_.get(), dictionaryForKey(thrown, "Impact Effect"), 6);
    }

    void readStackSize() {
        const VTLRange pieces = rangeForKey(definition_, "Stack Size");
        // A range that starts at 1 or more makes the item stackable and dRange picks its count;
        // otherwise the item is a single piece.
        item_->stackable_ = pieces.location > 0;
        item_->count_ = item_->stackable_ ? dRange(pieces) : 1;
    }

    static void fillFromSack(engine::Array* list, engine::Dictionary* sack, int bias) {
        // The set returned here is temporary; the list is what keeps the effects after the loop.
        for (const engine::RefPtr<SuperItemEffect>& effect : effectSetForEffectSack(sack, bias)) {
            list->addObject(effect.get());
        }
    }

    // Plain pointers are enough, because the builder lives for one statement in create, while the
    // item and the definition exist on either side of it.
    SuperItem* item_;
    engine::Dictionary* definition_;
    bool withMods_;
    ItemNameWords words_;
};

// The lists start out empty and not null, so the code that walks or copies them needs no check.
// Both pictures begin as the whole sheet until initSprites gives each its own frame.
SuperItem::SuperItem()
    : invSprite_(aliasedSprite("items.png")),
      dropSprite_(aliasedSprite("items.png")),
      consumeEffectsIf_(engine::Array::create()),
      consumeEffectsElse_(engine::Array::create()),
      consumeEffectsDefault_(engine::Array::create()),
      equipBuffs_(engine::Array::create()),
      attackConnectBuffTriggers_(engine::Array::create()),
      critSuccessBuffTriggers_(engine::Array::create()),
      thrownImpactBuffSet_(engine::Array::create()) {}

SuperItem::~SuperItem() = default;

SuperItem* SuperItem::create(engine::Dictionary* definition, bool withMods) {
    auto* item = new SuperItem();
    {
        // What building makes and the item does not keep dies here, not at the end of the frame.
        engine::AutoreleasePool::Scope buildScope;
        Builder(item, definition, withMods).build();
    }
    // Done after the inner pool has closed. Inside the scope that pool would drop the item's only
    // reference when it ends.
    item->autorelease();
    return item;
}

SuperItem* SuperItem::createByDividingStack(SuperItem* stack, int n) {
    // A stack of 5 can give 1 to 4 pieces. Giving all of them is refused, so neither side ends up
    // with a count of 0; callers must be ready for null.
    if (stack == nullptr || n < 1 || n >= stack->count_) {
        engine::log("A stack of %d cannot give %d pieces", stack != nullptr ? stack->count_ : 0, n);
        return nullptr;
    }
    auto* piece = new SuperItem();
    piece->autorelease();
    // Written out field by field, so a new field reaches a split piece only if a line for it is
    // added here.
    piece->name_ = stack->name_;
    piece->baseName_ = stack->baseName_;
    piece->description_ = stack->description_;
    piece->unique_ = stack->unique_;
    piece->showEffectsDescriptions_ = stack->showEffectsDescriptions_;
    piece->consumable_ = stack->consumable_;
    piece->consumptionTargetType_ = stack->consumptionTargetType_;
    // Each piece gets a list of its own, so that adding to or removing from one item's effects
    // leaves the other's alone.
    piece->consumeEffectsIf_ = copyOf(stack->consumeEffectsIf_.get());
    piece->consumeEffectsElse_ = copyOf(stack->consumeEffectsElse_.get());
    piece->consumeEffectsDefault_ = copyOf(stack->consumeEffectsDefault_.get());
    piece->consumptionEffectConditional_ = stack->consumptionEffectConditional_;
    piece->consumeEffectSound_ = stack->consumeEffectSound_;
    piece->classesAbleToConsume_ = stack->classesAbleToConsume_;
    piece->classesAbleToEquip_ = stack->classesAbleToEquip_;
    piece->invIndex_ = stack->invIndex_;
    piece->dropIndex_ = stack->dropIndex_;
    piece->dropSound_ = stack->dropSound_;
    piece->pickupSound_ = stack->pickupSound_;
    piece->equippable_ = stack->equippable_;
    piece->equipRequiresHeavyArms_ = stack->equipRequiresHeavyArms_;
    piece->equipmentType_ = stack->equipmentType_;
    piece->weaponDamage_ = stack->weaponDamage_;
    piece->weaponDamageType_ = stack->weaponDamageType_;
    piece->weaponAccuracy_ = stack->weaponAccuracy_;
    piece->weaponBackstab_ = stack->weaponBackstab_;
    piece->weaponCritMultiplier_ = stack->weaponCritMultiplier_;
    piece->weaponCritChance_ = stack->weaponCritChance_;
    piece->weaponSwingSound_ = stack->weaponSwingSound_;
    piece->weaponHitSound_ = stack->weaponHitSound_;
    piece->weaponKnockbackRange_ = stack->weaponKnockbackRange_;
    piece->weaponKnockbackChance_ = stack->weaponKnockbackChance_;
    piece->weaponOnlyKnocksBackOnCrit_ = stack->weaponOnlyKnocksBackOnCrit_;
    piece->weaponAttackRange_ = stack->weaponAttackRange_;
    piece->weaponAmmo_ = stack->weaponAmmo_;
    piece->armor_ = stack->armor_;
    piece->chanceToBlock_ = stack->chanceToBlock_;
    piece->magicResistance_ = stack->magicResistance_;
    piece->equipSpriteName_ = stack->equipSpriteName_;
    piece->equipAnimsName_ = stack->equipAnimsName_;
    piece->ammoSpriteName_ = stack->ammoSpriteName_;
    piece->thrownAccuracy_ = stack->thrownAccuracy_;
    piece->thrownChanceToBreak_ = stack->thrownChanceToBreak_;
    piece->thrownDamage_ = stack->thrownDamage_;
    piece->thrownEffectName_ = stack->thrownEffectName_;
    piece->thrownEffectAoEIdentifier_ = stack->thrownEffectAoEIdentifier_;
    piece->thrownImpactBuffSet_ = copyOf(stack->thrownImpactBuffSet_.get());
    piece->shopValue_ = stack->shopValue_;
    piece->twoHanded_ = stack->twoHanded_;
    piece->stackable_ = stack->stackable_;
    // The piece needs its own sprites, since one node cannot hang under two parents. They are made
    // from the copied names, type and indexes, so this follows the copying.
    piece->initSprites();
    // The total stays the same: 2 taken from 5 leaves 3.
    piece->count_ = n;
    stack->count_ -= n;
    return piece;
}

std::string SuperItem::getDisplayName() const {
    // A single piece shows the bare name; twelve pieces named "Arrow" show "Arrow (12)".
    if (count_ < 2) {
        return name_;
    }
    return name_ + " (" + std::to_string(count_) + ")";
}

std::string SuperItem::restrictionString(const char* lead, const std::vector<int>& classes) const {
    // A list open to all classes gives no text, and neither does an empty one, so the text alone
    // cannot tell the two apart.
    if (classes.empty() || std::find(classes.begin(), classes.end(), AllPlayerClasses) != classes.end()) {
        return "";
    }
    std::string text = lead;
    for (std::size_t index = 0; index < classes.size(); ++index) {
        // A space follows the lead and commas part the rest: classes A and B after "Consumable by"
        // give "Consumable by A, B".
        text += index == 0 ? " " : ", ";
        text += stringForPlayerClass(static_cast<PlayerClass>(classes[index]));
    }
    return text;
}

std::string SuperItem::getEquippabilityString() const {
    return restrictionString("Equippable by", classesAbleToEquip_);
}

std::string SuperItem::getConsumptionString() const {
    return restrictionString("Consumable by", classesAbleToConsume_);
}

bool SuperItem::playerClassCanEquip(PlayerClass playerClass) const {
    // An extra bar in front of the class list: passing it is not enough, as a Bruiser must still
    // be admitted by the list below.
    if (playerClass == PlayerClassBruiser && bruiserRestrictionsApply()) {
        return false;
    }
    return listAdmits(classesAbleToEquip_, playerClass);
}

bool SuperItem::playerClassCanConsume(PlayerClass playerClass) const {
    // The target is tested as well, so an item with nothing to act on is refused even if its list
    // names the class.
    return consumptionTargetType_ != ConsumptionTargetNone && listAdmits(classesAbleToConsume_, playerClass);
}

bool SuperItem::bruiserRestrictionsApply() const {
    if (isArmor()) {
        // Armour goes by its current name, mod words included, and case counts.
        return !nameContains(name_, "Bruiser");
    }
    if (isRing()) {
        return false;
    }
    // Applies to whatever is neither armour nor ring: weapons, shields and items without a type
    // are barred unless marked for heavy arms.
    return !equipRequiresHeavyArms_;
}

engine::Array* SuperItem::getConsumeEffectsIf() const {
    // Handing out a copy lets a caller change the list while the item's own stays as it is; the
    // two getters below do the same.
    return copyOf(consumeEffectsIf_.get());
}

engine::Array* SuperItem::getConsumeEffectsElse() const {
    return copyOf(consumeEffectsElse_.get());
}

engine::Array* SuperItem::getConsumeEffectsDefault() const {
    return copyOf(consumeEffectsDefault_.get());
}

bool SuperItem::weaponRollKnockback() const {
    // The chance is turned into a threshold: 30 percent checks against 70, and a greater chance
    // gives a lower number.
    return d100Check(100 - weaponKnockbackChance_);
}

engine::Sprite* SuperItem::getInvSprite(bool detach) {
    return detached(invSprite_.get(), detach);
}

engine::Sprite* SuperItem::getDropSprite(bool detach) {
    return detached(dropSprite_.get(), detach);
}

engine::Sprite* SuperItem::getAmmoSprite(bool detach) {
    return detached(ammoSprite_.get(), detach);
}

engine::Sprite* SuperItem::getEquipSprite(bool detach) {
    return detached(equipSprite_.get(), detach);
}

void SuperItem::initSprites() {
    // Armour may carry a sprite name too, but it gets no held sprite and no animation set from
    // this method.
    if (isWeapon() || isShield()) {
        if (!equipAnimsName_.empty()) {
            const std::string setName = animationSetName(equipAnimsName_);
            equipAnimations_ = VTLAnimationLoader::animationSetWithName(setName, setName);
        }
        if (!equipSpriteName_.empty()) {
            equipSprite_ = aliasedSprite(equipSpriteName_);
            // Hidden until playHeldAnimation shows it, so the unframed picture is not seen between
            // attacks.
            equipSprite_->setVisible(false);
        }
    }
    if (!ammoSpriteName_.empty()) {
        ammoSprite_ = aliasedSprite(ammoSpriteName_);
    }
    // The indexes already count from 1 here, so they go into the frame names unchanged.
    showFrame(invSprite_.get(), frameName("items", invIndex_));
    showFrame(dropSprite_.get(), frameName("items-dropped", dropIndex_));
}

void SuperItem::attackToDirection(_VTLDirection direction, PlayerClass playerClass) {
    // An attack to the left asks for the animation to the right and flips the sprite, so an
    // animation set needs none for the left.
    const bool mirrored = direction == DirectionLeft;
    const std::string animationName = std::string(lowercaseStringForPlayerClass(playerClass)) + "-attack-" +
                                      stringForDirection(mirrored ? DirectionRight : direction);
    // The sound comes before the animation is looked up, so a weapon without a matching animation
    // is still heard.
    playSoundEffect(weaponSwingSound_.c_str());
    if (equipSprite_) {
        // Set on every attack and not just for the left, as the flip of an earlier attack would
        // otherwise remain.
        equipSprite_->setFlipX(mirrored);
    }
    playHeldAnimation(animationName);
}

void SuperItem::blockToDirection(_VTLDirection direction, PlayerClass playerClass) {
    // Unlike an attack, a block asks for its true direction, so a set needs a block animation for
    // the left as well.
    playHeldAnimation(std::string(lowercaseStringForPlayerClass(playerClass)) + "-block-" +
                      stringForDirection(direction));
}

void SuperItem::playHeldAnimation(const std::string& animationName) {
    engine::Animation* animation = equipAnimations_ ? equipAnimations_->getAnimation(animationName) : nullptr;
    // The empty-frames test protects the read of the first frame below. A missing picture or
    // animation only skips the show and is logged once for that pair.
    if (!equipSprite_ || animation == nullptr || animation->getFrames().empty()) {
        engine::logOnce("held " + equipAnimsName_ + animationName, "Item %s has no animation %s",
                        name_.c_str(), animationName.c_str());
        return;
    }
    // The first frame goes in before the sprite becomes visible, so the picture left from earlier
    // does not flash up.
    equipSprite_->setDisplayFrame(animation->getFrames().front().spriteFrame.get());
    equipSprite_->setVisible(true);
    // Hiding is the last part of the sequence, which returns the sprite to the hidden state it had
    // before the swing.
    equipSprite_->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::Hide::create()));
}

void SuperItem::appendTriggerParameters(TurnActionModel* model) const {
    // Critical triggers are added ahead of the connect ones, and both after the parameters the
    // model was made with; keep that order for readers that go by position.
    for (engine::Array* triggers : {critSuccessBuffTriggers_.get(), attackConnectBuffTriggers_.get()}) {
        for (engine::Ref* entry : *triggers) {
            // The unchecked cast holds because addTriggers and the restore in describe both keep
            // other classes out of these lists.
            model->addParam(static_cast<TriggeredBuff*>(entry)->getDescription().c_str());
        }
    }
}

TurnActionModel* SuperItem::makeMeleeWeaponTurnActionModel() const {
    TurnActionModel* model = makeAttackTurnActionModel("0");
    appendTriggerParameters(model);
    return model;
}

TurnActionModel* SuperItem::makeRangedAttackModel() const {
    // Other items give null, so the result must be checked before use.
    if (!isWeapon()) {
        return nullptr;
    }
    // The choices go by the current name: one with "Bow" passes "bow" and no blast, one with
    // "Wand" passes "attack" and "Wand-Blast". Renaming an item or its mod words can therefore
    // change how it attacks.
    TurnActionModel* model = makeRangedAttackTurnActionModel(
        nameContains(name_, "Bow") ? "bow" : "attack", "0", nameContains(name_, "Wand") ? "Wand-Blast" : "",
        true, weaponAmmo_.c_str(), "", "", true);
    appendTriggerParameters(model);
    return model;
}

TurnActionModel* SuperItem::makeThrownRangedAttackModel() const {
    // The name decides the last argument, which makeRangedAttackModel sets to true for its
    // weapons. The weapon's triggered buffs are not added to a throw.
    const bool marksman = nameContains(name_, "Dagger") || nameContains(name_, "Throwing Knife");
    return makeRangedAttackTurnActionModel("attack", "0", "", false, "", thrownEffectName_.c_str(),
                                           thrownEffectAoEIdentifier_.c_str(), marksman);
}

void SuperItem::describe(RecordArchive& archive) {
    Placeable::describe(archive);
    archive.field("name", name_);
    // The base name is not in the record, so a restored item takes its full name, mod words
    // included. Its pictures do not suffer, because their file names are saved on their own.
    if (archive.isReading()) {
        baseName_ = name_;
    }
    archive.field("description", description_);
    archive.field("invIndex", invIndex_);
    archive.field("dropIndex", dropIndex_);
    archive.field("equippable", equippable_);
    archive.field("consumable", consumable_);
    archive.field("unique", unique_);
    archive.field("showEffectsDescriptions", showEffectsDescriptions_);
    archive.field("effectsDescriptions", effectsDescriptions_);
    archive.field("equipmentBuffsLoader", equipBuffs_, holding<BuffModel>);
    archive.field("consumeEffectsIf", consumeEffectsIf_, holding<SuperItemEffect>);
    archive.field("consumeEffectsElse", consumeEffectsElse_, holding<SuperItemEffect>);
    archive.field("consumeEffectsDefault", consumeEffectsDefault_, holding<SuperItemEffect>);
    archive.field("consumptionEffectConditional", consumptionEffectConditional_);
    archive.field("consumptionTargetType", consumptionTargetType_,
                  within(ConsumptionTargetNone, ConsumptionTargetArmor, ConsumptionTargetNone));
    auto classList = [&archive](const char* key, std::vector<int>& classes) {
        archive.field(key, classes);
        // Only a restored list is filtered; saving writes the list as it stands.
        if (archive.isReading()) {
            keepKnownClasses(key, classes);
        }
    };
    classList("classesAbleToConsume", classesAbleToConsume_);
    classList("classesAbleToEquip", classesAbleToEquip_);
    // The last value is the fallback: a number outside the range is restored as no equipment type.
    archive.field("equipmentType", equipmentType_,
                  within(EquipmentTypeArmor, EquipmentTypeNone, EquipmentTypeNone));
    archive.field("thrownEffectName", thrownEffectName_);
    archive.field("thrownEffectAoEIdentifier", thrownEffectAoEIdentifier_);
    archive.field("thrownImpactBuffSet", thrownImpactBuffSet_, holding<SuperItemEffect>);
    archive.field("thrownDamage", thrownDamage_);
    archive.field("thrownAccuracy", thrownAccuracy_);
    archive.field("thrownChanceToBreak", thrownChanceToBreak_);
    archive.field("equipRequiresHeavyArms", equipRequiresHeavyArms_);
    archive.field("weaponDamage", weaponDamage_);
    archive.field("weaponDamageType", weaponDamageType_,
                  within(DmgTypePhysical, DmgTypeFire, DmgTypePhysical));
    archive.field("weaponAttackRange", weaponAttackRange_,
                  within(AttackRangeMelee, AttackRangeRanged, AttackRangeMelee));
    archive.field("weaponAccuracy", weaponAccuracy_);
    archive.field("weaponBackstab", weaponBackstab_);
    // Saved as a whole number, which matches how readWeaponData sets it; a multiplier of 1.5 would
    // not survive a save.
    archive.field("weaponCritMultiplier", weaponCritMultiplier_, savedAsInt);
    archive.field("weaponCritChance", weaponCritChance_);
    archive.field("weaponSwingSound", weaponSwingSound_);
    archive.field("weaponHitSound", weaponHitSound_);
    archive.field("weaponKnockbackRange", weaponKnockbackRange_);
    archive.field("weaponKnockbackChance", weaponKnockbackChance_);
    archive.field("weaponOnlyKnocksBackOnCrit", weaponOnlyKnocksBackOnCrit_);
    archive.field("weaponAmmo", weaponAmmo_);
    // Restricting the class matters here, since appendTriggerParameters casts the entries without
    // looking.
    archive.field("attackConnectBuffTriggers", attackConnectBuffTriggers_, holding<TriggeredBuff>);
    archive.field("critSuccessBuffTriggers", critSuccessBuffTriggers_, holding<TriggeredBuff>);
    archive.field("chanceToBlock", chanceToBlock_);
    archive.field("armorClass", armorClass_, within(ArmorClassRobes, ArmorClassPlate, ArmorClassRobes));
    archive.field("armor", armor_);
    archive.field("magicResistance", magicResistance_);
    archive.field("count", count_);
    archive.field("stackable", stackable_);
    archive.field("twoHanded", twoHanded_);
    archive.field("equipSpriteName", equipSpriteName_);
    archive.field("equipAnimsName", equipAnimsName_);
    archive.field("ammoSpriteName", ammoSpriteName_);
    archive.field("shopValue", shopValue_);
    archive.field("pickupSound", pickupSound_);
    archive.field("dropSound", dropSound_);
}

// The record writes the equip buffs straight from the item, so nothing needs gathering before a save.
void SuperItem::preSave() {}

void SuperItem::postLoadInit() {
    // Must run after describe has filled the fields, because the sprites and the animation set are
    // made from the restored names, type and indexes.
    initSprites();
}

void SuperItem::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    // Tested first, so that calling this more than once registers the type a single time.
    if (!factory.isRegistered(55)) {
        factory.registerEngineType<SuperItem>(55, "SuperItem");
    }
}
