/*
 * Sets up a player from the class file, raises it by experience, tracks its weapon skill and
 * equipment, and stages its death. initWithPlayerClass runs the set-up in a fixed order: stats,
 * skills and innate effects, then the class's looks, worn items, food and finally the attacks,
 * which depend on the weapon worn. playerClass_ then steers level gains, pictures, blocking and
 * the Bruiser's meteor. A player read from a record skips that set-up and needs postLoadInit to
 * restore its worn items and the owner of its skills.
 */
#include "svn/world/Player.h"

#include <climits>
#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/time/Director.h"
#include "svn/core/Delay.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/Random.h"
#include "svn/core/SkillLookups.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/FaithModel.h"
#include "svn/effects/HeavyArmamentsModel.h"
#include "svn/effects/HungerModel.h"
#include "svn/effects/RegenBuffModel.h"
#include "svn/effects/ShieldMasteryModel.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/effects/WandMasteryModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/Skill.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/world/PlayerClassDefinition.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kPlayerInventorySize = 16;
constexpr float kThresholdGrowth = 1.64f;
constexpr float kStartingBelly = 100.0f;
constexpr float kBruiserBelly = 75.0f;
constexpr int kMeteorZ = 200;
constexpr float kMeteorFallSeconds = 0.8f;

// "Armor" has to stay first: the tutorial takes just the first key.
const char* const kEquipmentKeys[] = {"Armor", "Left Hand", "Right Hand", "Left Finger", "Right Finger"};

struct LevelGains {
    float maxHealth;
    float maxEnergy;
    float strength;
};

// A value that is no class gains nothing, so its level and threshold can rise while these stats
// stay the same.
LevelGains levelGainsFor(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return {4.0f, 0.5f, 2.0f};
        case PlayerClassCrusader:
            return {3.5f, 0.8f, 1.75f};
        case PlayerClassScoundrel:
            return {2.8f, 0.8f, 1.1f};
        case PlayerClassWizard:
            return {2.5f, 1.5f, 0.8f};
        default:
            return {0.0f, 0.0f, 0.0f};
    }
}

struct StartingFood {
    const char* first;
    const char* second;
};

StartingFood startingFoodFor(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return {"Heal Meal", "Drumstick"};
        case PlayerClassScoundrel:
            return {"Sleepy Dart", "Rotten Food"};
        case PlayerClassWizard:
            return {"Yellow Potion", "Heal Meal"};
        case PlayerClassCrusader:
            return {"Health Potion", "Roasted Food"};
        default:
            return {nullptr, nullptr};
    }
}

// Saved whole numbers of a float field, held within the int range.
int truncatedToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, whose result would then be
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // The bound is 2^31 because INT_MAX has no exact float. The next smaller float, 2147483520,
    // still fits an int.
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

Player::Player() : skills_(engine::Array::create()), equipment_(*this) {
    setMaxInvSize(kPlayerInventorySize);
    setSkillPoints(1.0f);
    setAccuracy(0.0f);
}

Player* Player::create() {
    // The pool holds the first reference, so a caller that wants to keep the player must retain
    // it.
    auto* player = new Player();
    player->autorelease();
    return player;
}

// --- Class set-up ---

void Player::initWithPlayerClass(PlayerClass playerClass) {
    initWithPlayerClass(playerClass, PlayerClassDefinition::readClassFile());
}

void Player::initWithPlayerClass(PlayerClass playerClass, engine::Ref* classFile) {
    // Holds the file for the whole set-up, since the definition is read from it in several steps.
    const engine::RefPtr<engine::Ref> keepFile(classFile);
    const GameSettings* settings = getGameSettings();
    // Set before the stats and skills, whose log lines may print the name.
    setName(stringForPlayerClass(playerClass));
    const PlayerClassDefinition definition(classFile, playerClass);
    setUpStats(definition);
    setUpSkills(definition);
    applyInnateEffects(playerClass);
    getTurnActionModels()->addObject(makeSwapPlacesTurnActionModel());
    setStrength(
        PlayerClassDefinition::decimalStat(definition.statsForDifficulty(settings->difficulty), "Strength"));
    // Must be set before the looks, the food, the armour change and the meteor, which read this
    // field. The innate effects above run earlier and are therefore given the class as an
    // argument.
    playerClass_ = playerClass;
    setOriginalTeam(TeamPlayers);
    setBleeds(true);
    setBelly(kStartingBelly);
    // A value that is no class stops here: it has stats, but gets no worn items, food, attack
    // models or meteor.
    if (!setUpClassLooks()) {
        return;
    }
    setUpStartingEquipment(definition, settings->inTutorial);
    if (!settings->inTutorial) {
        addStartingFood();
    }
    // Comes after the equipment because the ranged model is made by the weapon the player wears.
    addAttackModels();
    initMeteor();
    initializeSprite();
}

// Energy with its regeneration, the tutorial's script, health with its regeneration, then hunger.
void Player::setUpStats(const PlayerClassDefinition& definition) {
    const GameSettings* settings = getGameSettings();
    engine::Dictionary* stats = definition.statsForDifficulty(settings->difficulty);
    if (stats == nullptr) {
        engine::log("%s: %s has no stats for difficulty %d; they read as 0", PlayerClassDefinition::kFileName,
                    getName().c_str(), settings->difficulty);
    }
    engine::Array* buffs = getBuffModels();
    const float energy = static_cast<float>(PlayerClassDefinition::integerStat(stats, "Energy"));
    setMaxEnergy(energy);
    setEnergy(energy);
    setEpRegenAmt(PlayerClassDefinition::decimalStat(stats, "Energy Regen Percent"));
    setEpRegenCounter(PlayerClassDefinition::integerStat(stats, "Energy Regen Turn Counter"));
    // Energy and health regenerate through separate models, each with 0 for the other's amount,
    // because each has its own turn counter.
    buffs->addObject(RegenBuffModel::createRegenBuffModel(getEpRegenAmt(), 0.0f, getEpRegenCounter()));
    if (settings->inTutorial) {
        buffs->addObject(TutorialBuffModel::createTutorialBuffModel());
    }
    const float health = static_cast<float>(PlayerClassDefinition::integerStat(stats, "Health"));
    setMaxHealth(health);
    setHealth(health);
    setHpRegenAmt(PlayerClassDefinition::decimalStat(stats, "Health Regen Percent"));
    setHpRegenCounter(PlayerClassDefinition::integerStat(stats, "Health Regen Turn Counter"));
    buffs->addObject(RegenBuffModel::createRegenBuffModel(0.0f, getHpRegenAmt(), getHpRegenCounter()));
    const int hungerCounter = PlayerClassDefinition::integerStat(stats, "Hunger Counter");
    float bellyPerTick = 0.0f;
    // The check keeps the division below from a zero or negative counter. A counter of 4 drains
    // 0.25 per tick; one below 1 leaves the rate at 0, and the hunger model is added all the same.
    if (hungerCounter < 1) {
        engine::log("%s: %s has \"Hunger Counter\" %d; its belly does not drain",
                    PlayerClassDefinition::kFileName, getName().c_str(), hungerCounter);
    } else {
        bellyPerTick = 1.0f / static_cast<float>(hungerCounter);
    }
    buffs->addObject(HungerModel::createHungerModel(bellyPerTick));
}

// Each skill with a place in the tree: an active one's model joins the turn-action models, a passive
// one's model the buff models, unapplied; the record keeps either.
void Player::setUpSkills(const PlayerClassDefinition& definition) {
    for (const PlayerSkillEntry& entry : definition.possibleSkills()) {
        const _skillSlot slot = Skill::skillSlotForString(entry.treePosition.c_str());
        // Checked before a model is built, so a skipped skill leaves no model behind in the
        // player's lists.
        if (slot == SkillSlotNone) {
            engine::log("%s: skill \"%s\" has no place \"%s\" in the tree; skipped",
                        PlayerClassDefinition::kFileName, entry.name.c_str(), entry.treePosition.c_str());
            continue;
        }
        BuffModel* buff = nullptr;
        TurnActionModel* model = nullptr;
        if (entry.type == "Active") {
            model = TurnActionModel::buildPlayerSkillTaM(entry.name.c_str());
            // An unknown name shows itself by a "Pass" model coming back for a skill not called
            // "Pass". The skill is kept and that model joins the list.
            if (model->getName() == "Pass" && entry.name != "Pass") {
                engine::log("%s: no active skill \"%s\"; it passes", PlayerClassDefinition::kFileName,
                            entry.name.c_str());
            }
            getTurnActionModels()->addObject(model);
        } else if (entry.type == "Passive") {
            // The cast gives null both for a missing model and for one that is not a buff, so both
            // cases end in the log line. The skill itself is still created below, without a model.
            buff = dynamic_cast<BuffModel*>(passiveSkillBuffModelForName(entry.name.c_str()));
            if (buff != nullptr) {
                getBuffModels()->addObject(buff);
            } else {
                engine::log("%s: no passive effect \"%s\"", PlayerClassDefinition::kFileName,
                            entry.name.c_str());
            }
        }
        // A negative maximum marks a skill without a limit, which starts at kUnlimitedLevel; a
        // skill with a maximum of 5 starts at level 0. An entry that is neither "Active" nor
        // "Passive" also gets its skill here, with neither model.
        const int level = entry.maxLevel < 0 ? Skill::kUnlimitedLevel : 0;
        skills_->addObject(Skill::createSkill(this, entry.name, level, entry.maxLevel, buff, model,
                                              entry.description, slot, entry.tinyIcon));
    }
}

// These effects belong to the class and act on the player at once, unlike the passive skills,
// whose models are merely listed by setUpSkills.
void Player::applyInnateEffects(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassCrusader:
            ShieldMasteryModel::createShieldMasteryModel()->applyToActor(this);
            FaithModel::createFaithModel()->applyToActor(this);
            break;
        case PlayerClassWizard:
            WandMasteryModel::createWandMasteryModel()->applyToActor(this);
            break;
        case PlayerClassScoundrel:
            StatBuffModel::createStatBuffModel("undead", 1.0f, -1, StackTypeStack, 100, "")
                ->applyToActor(this);
            break;
        case PlayerClassBruiser:
            HeavyArmamentsModel::createHeavyArmamentsModel()->setLevel(1, this);
            break;
        default:
            break;
    }
}

// The looks before any armour is worn, and the class's own traits. False for a value that is no class.
bool Player::setUpClassLooks() {
    switch (playerClass_) {
        case PlayerClassBruiser:
            // Replaces the 100 that initWithPlayerClass has just set, so the Bruiser starts full
            // at 75.
            setMaxBelly(kBruiserBelly);
            setBelly(kBruiserBelly);
            setSprite("Bruiser-Robes", "Bruiser-Robes", "Bruiser-Robes");
            return true;
        case PlayerClassCrusader:
            setSprite("Crusader-Robes-Plate", "Crusader-Robes", "Crusader-Robes");
            return true;
        case PlayerClassScoundrel:
            setBleeds(false);
            setSprite("Scoundrel-Leather", "Scoundrel-Leather", "Scoundrel-Leather");
            return true;
        case PlayerClassWizard:
            setFlying(true);
            setSprite("Wizard-Robes", "Wizard-Robes", "Wizard-Robes");
            return true;
        default:
            return false;
    }
}

// Built without mods; the item's kind, not the key, chooses the slot. The tutorial starts in armour only.
void Player::setUpStartingEquipment(const PlayerClassDefinition& definition, bool inTutorial) {
    const std::size_t keys = inTutorial ? 1 : std::size(kEquipmentKeys);
    for (std::size_t key = 0; key < keys; ++key) {
        const std::string name = definition.startingEquipment(kEquipmentKeys[key]);
        if (name.empty()) {
            continue;
        }
        SuperItem* item = itemWithName(name.c_str(), true);
        if (item == nullptr) {
            engine::log("Player: no starting item \"%s\"; skipped", name.c_str());
            continue;
        }
        // An empty result means the item is worn. A refusal is logged and the loop goes on with
        // the remaining keys.
        const std::string refusal = changeEquipItem(item, ItemSlotAutomatic, false);
        if (!refusal.empty()) {
            engine::log("Player: starting item \"%s\" not worn: %s", name.c_str(), refusal.c_str());
        }
    }
}

void Player::addStartingFood() {
    const StartingFood food = startingFoodFor(playerClass_);
    for (const char* name : {food.first, food.second}) {
        // A class without food has null names, which take the same path as an unknown item; the
        // log line swaps null for empty text because %s needs a string.
        SuperItem* item = name != nullptr ? itemWithName(name, false) : nullptr;
        if (item == nullptr) {
            engine::log("Player: no starting item \"%s\"; skipped", name != nullptr ? name : "");
            continue;
        }
        addItemToInventory(item);
    }
}

void Player::addAttackModels() {
    getTurnActionModels()->addObject(makeAttackTurnActionModel("0"));
    // Without a weapon, or with one that offers no ranged model, the melee attack above is the one
    // attack added here.
    SuperItem* weapon = getWeapon();
    TurnActionModel* ranged = weapon != nullptr ? weapon->makeRangedAttackModel() : nullptr;
    if (ranged != nullptr) {
        getTurnActionModels()->addObject(ranged);
    }
}

// --- Experience ---

void Player::gainXP(int amount) {
    xp_ += static_cast<float>(amount);
    // One gain can bring several levels. With a threshold of 100 and no experience, 300 points
    // leave 200 against 164, then 36 against about 269, so the player rises twice. The test for a
    // positive threshold prevents an endless loop: a threshold of 0 stays 0 when multiplied.
    while (maxXP_ > 0.0f && xp_ >= maxXP_) {
        riseOneLevel();
    }
}

void Player::riseOneLevel() {
    setLevel(getLevel() + 1);
    // The old threshold is paid before it grows; the other way round, the level would cost the
    // price of the next one.
    xp_ -= maxXP_;
    maxXP_ *= kThresholdGrowth;
    const LevelGains gains = levelGainsFor(playerClass_);
    setMaxHealth(getMaxHealth() + gains.maxHealth);
    setMaxEnergy(getMaxEnergy() + gains.maxEnergy);
    setStrength(getStrength() + gains.strength);
    // Looks at the level just reached: arriving at 2 gives a point, arriving at 3 does not.
    if (getLevel() % 2 == 0) {
        setSkillPoints(getSkillPoints() + 1.0f);
    }
}

int Player::getXP() const {
    return truncatedToInt(xp_);
}

// --- Weapon proficiency ---

WeaponProficiency* Player::proficiencyRecordFor(SuperItem* weapon) {
    // The pointer leads into the vector and becomes invalid with the next insertion, so callers
    // use it at once and do not store it.
    for (WeaponProficiency& record : weaponProficiencies_) {
        if (record.isForWeapon(weapon)) {
            return &record;
        }
    }
    return nullptr;
}

void Player::increaseWeaponProficiency() {
    SuperItem* weapon = getWeapon();
    if (weapon == nullptr) {
        return;
    }
    if (WeaponProficiency* record = proficiencyRecordFor(weapon)) {
        record->gainXP();
        return;
    }
    WeaponProficiency record(weapon);
    // Must come before the insertion, because the vector stores a copy and a later gain on the
    // local record would be lost.
    record.gainXP();
    weaponProficiencies_.insert(weaponProficiencies_.begin(), record);
}

// Asking can also write: a weapon without a record gets a fresh one at the front, which is then
// saved with the player. Null asks about the weapon in use, and without one a default record is
// returned and nothing is stored. The result is a copy, so changing it does not change the
// player's record.
WeaponProficiency Player::proficiencyWithWeapon(SuperItem* weapon) {
    SuperItem* asked = weapon != nullptr ? weapon : getWeapon();
    if (asked == nullptr) {
        return WeaponProficiency();
    }
    if (WeaponProficiency* record = proficiencyRecordFor(asked)) {
        return *record;
    }
    weaponProficiencies_.insert(weaponProficiencies_.begin(), WeaponProficiency(asked));
    return weaponProficiencies_.front();
}

// --- Equipment ---

std::string Player::changeEquipItem(SuperItem* item, _itemSlot /*slot*/, bool force) {
    // The slot asked for is not passed on. The returned text is empty on success and otherwise
    // holds the reason for the refusal.
    return equipment_.changeEquipItem(item, force);
}

void Player::setFist(SuperItem* fist) {
    if (fist == nullptr) {
        engine::log("Player: a fist must be an item; the old one stays");
        return;
    }
    // The current fist again changes nothing: swapping it for itself could let go of its last holder.
    if (fist == getFist()) {
        return;
    }
    // Looked up before the fist is replaced, since getFist() would afterwards return the new item
    // and the hand holding the old one could not be found. If neither hand holds the old fist, the
    // hands stay as they are.
    const std::optional<_itemSlot> hand = equipment_.handHolding(getFist());
    setFistItem(fist);
    if (hand) {
        equipment_.setItemEquippedToSlot(*hand, fist);
    }
}

// The Bruiser, the Scoundrel and the Wizard animate with their picture's name; every class's
// animation file is its prefix.
void Player::armorSwitched() {
    SuperItem* armor = getArmorItem();
    if (armor == nullptr) {
        return;
    }
    const _armorClass armorClass = armor->getArmorClass();
    // Starts from the current picture, which stays when no case below sets another, as for a
    // Scoundrel or Wizard in plate.
    std::string image = getImageFilename();
    std::string prefix = getAnimationPrefix();
    switch (playerClass_) {
        case PlayerClassBruiser:
            if (armorClass == ArmorClassRobes) {
                image = "Bruiser-Robes";
            }
            prefix = image;
            break;
        case PlayerClassCrusader:
            // The Crusader's armour classes share two pictures, while the animation prefix below
            // is made from the armour class itself.
            image = armorClass == ArmorClassLeather || armorClass == ArmorClassChain
                        ? "Crusader-Leather-Chain"
                        : "Crusader-Robes-Plate";
            prefix = "Crusader-" + stringForArmorClass(armorClass);
            break;
        case PlayerClassScoundrel:
        case PlayerClassWizard:
            if (armorClass != ArmorClassPlate) {
                image =
                    std::string(stringForPlayerClass(playerClass_)) + "-" + stringForArmorClass(armorClass);
            }
            prefix = image;
            break;
        default:
            break;
    }
    setSprite(image, prefix, prefix);
    initMeteor();
    idle();
}

void Player::blockToDirection(_VTLDirection direction) {
    // The base class goes first; the shield then gets the direction the player holds afterwards
    // rather than the argument.
    Actor::blockToDirection(direction);
    if (SuperItem* shield = getShield()) {
        shield->blockToDirection(getDirection(), playerClass_);
    }
}

// --- Combat and death ---

float Player::rollMeleeDamage() {
    SuperItem* weapon = getWeapon();
    // Strength loses its fraction before the product: 12.75 counts as 12, and with a roll of 7
    // gives 8.4 before rounding. Without a weapon the roll is 0, and so is the damage.
    const float strength = static_cast<float>(truncatedToInt(getStrength()));
    const float roll = weapon != nullptr ? static_cast<float>(weapon->rollWeaponDamage()) : 0.0f;
    return static_cast<float>(roundFloat(strength * roll * 0.1f));
}

void Player::playDeathEffects() {
    // Keeps a repeated call from dropping the meteor and scheduling the whiteout again.
    if (hasPlayedDeathEffects()) {
        return;
    }
    Actor::playDeathEffects();
    if (playerClass_ != PlayerClassBruiser) {
        return;
    }
    // Does nothing if the meteor already exists; otherwise it is built now, as for a player whose
    // set-up did not create it.
    initMeteor();
    if (meteorSprite_) {
        dropMeteor();
    }
}

void Player::initMeteor() {
    // Set-up, armour changes and death all call this, so an existing sprite is kept rather than a
    // second one added.
    if (playerClass_ != PlayerClassBruiser || meteorSprite_) {
        return;
    }
    meteorAnimations_ = VTLAnimationLoader::animationSetWithName("bruiser-death", "bruiser-death");
    meteorSprite_ = engine::Sprite::create("bruiser-death.png");
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().spriteFrameByName("bruiser-death_01.png")) {
        meteorSprite_->setDisplayFrame(frame);
    }
    meteorSprite_->setVisible(false);
    // Puts the anchor a quarter of the way across the bottom edge, so that this point of the
    // picture lands on the player.
    meteorSprite_->setAnchorPoint(engine::Vec2(0.25f, 0.0f));
    addChild(meteorSprite_.get(), kMeteorZ);
}

// From half a window up and to the right, the meteor falls onto the player on the level.
void Player::dropMeteor() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        engine::log("Player: no level for the meteor to fall on");
        return;
    }
    const engine::RefPtr<engine::Sprite> meteor = meteorSprite_;
    // A node has one parent at a time, so the meteor leaves the player before it joins the level.
    // From then on its position counts in the level's coordinates and the player's own transform
    // no longer affects it.
    meteor->removeFromParentAndCleanup(false);
    map->addChild(meteor.get(), kMeteorZ);
    const engine::Size window = engine::Director::getInstance().getWinSizeInPixels();
    meteor->setPosition(getPosition() + engine::Vec2(window.width / 2.0f, window.height / 2.0f));
    meteor->stopAllActions();
    // The meteor was created hidden and is shown once it stands at its starting point. In a window
    // of 960 x 640 pixels that point is (480, 320) away from the player.
    meteor->runAction(engine::Sequence::create(
        engine::Show::create(), engine::MoveTo::create(kMeteorFallSeconds, getPosition()), nullptr));
    // Runs alongside the fall and has no end of its own; meteorWhiteout stops it.
    if (engine::Animation* fall = meteorAnimations_ ? meteorAnimations_->getAnimation("fall") : nullptr) {
        meteor->runAction(engine::RepeatForever::create(engine::Animate::create(fall)));
    }
    // The same time as the fall, so the whiteout is due as the meteor lands.
    delay(kMeteorFallSeconds, this, &Player::meteorWhiteout);
}

void Player::meteorWhiteout() {
    // Asked for again because the level may have gone during the delay.
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->dramaticWhiteout(0.2f, 0.6f, 0.5f);
    }
    if (!meteorSprite_) {
        return;
    }
    // Ends the looping fall animation, whose next frame would otherwise replace the crater.
    meteorSprite_->stopAllActions();
    if (engine::SpriteFrame* crater =
            engine::SpriteFrameCache::getInstance().spriteFrameByName("bruiser-death-crater.png")) {
        meteorSprite_->setDisplayFrame(crater);
    } else {
        engine::logOnce("bruiser-death-crater", "Player: the frame bruiser-death-crater.png is missing");
    }
    // The crater is centred on the point of impact, unlike the falling meteor, which touches it
    // with its bottom edge.
    meteorSprite_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

// --- Record ---

void Player::describe(RecordArchive& archive) {
    Actor::describe(archive);
    archive.field("pc", playerClass_, within(NoPlayerClass, PlayerClassWizard, NoPlayerClass));
    archive.field("skills", skills_, holding<Skill>);
    describeEquippedSlot(archive, "armorSlot", ItemSlotArmor);
    describeEquippedSlot(archive, "handLeftSlot", ItemSlotHandLeft);
    describeEquippedSlot(archive, "handRightSlot", ItemSlotHandRight);
    describeEquippedSlot(archive, "ringLeftSlot", ItemSlotRingLeft);
    describeEquippedSlot(archive, "ringRightSlot", ItemSlotRingRight);
    archive.field("weaponProficiencies", weaponProficiencies_);
    // The fraction is lost in the record: a threshold of 268.96 comes back as 268.
    archive.field("xp", xp_, savedAsInt);
    archive.field("maxXP", maxXP_, savedAsInt);
    // gainXP raises no level while the threshold is 0 or less, so a record with such a value would
    // stop the player from ever rising.
    if (archive.isReading() && maxXP_ <= 0.0f) {
        engine::log("Player: saved threshold %d of the next level reads as %d", truncatedToInt(maxXP_),
                    truncatedToInt(kFirstLevelThreshold));
        maxXP_ = kFirstLevelThreshold;
    }
}

void Player::describeEquippedSlot(RecordArchive& archive, const char* key, _itemSlot slot) {
    // Reading puts the item straight into its slot without going through changeEquipItem;
    // postLoadInit later lets equipment_ restore what is worn.
    archive.computed(
        key, [this, slot] { return engine::RefPtr<SuperItem>(getItemEquippedToSlot(slot)); },
        [this, slot](const engine::RefPtr<SuperItem>& item) {
            equipment_.setItemEquippedToSlot(slot, item.get());
        });
}

void Player::postLoadInit() {
    Actor::postLoadInit();
    equipment_.restoreWornItems();
    // setUpSkills names the owner when it creates a skill; skills that come from a record are
    // given theirs here.
    for (engine::Ref* skill : *skills_) {
        static_cast<Skill*>(skill)->setOwner(this);
    }
}

void Player::registerSerializeableType() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    // Lets the registration be called repeatedly without entering the type a second time.
    if (!factory.isRegistered(40)) {
        factory.registerEngineType<Player>(40, "Player");
    }
}
