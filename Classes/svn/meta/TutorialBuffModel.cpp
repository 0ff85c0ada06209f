/*
 * Runs the tutorial as a numbered script. Events from the controller and tests of the Wizard's
 * cell are matched against the current step; a match shows help pages, holds or frees the Wizard,
 * and sets the next step. The steps run from 0 to 8 and from 10 to 16, with 9 never set. The
 * spoken scenes are chains of delayed calls, each method scheduling the next, and flags keep the
 * intro, the dead patron, the return to the tavern and the ending from starting twice. The ending
 * destroys the map and replaces the scene with the title.
 */
#include "svn/meta/TutorialBuffModel.h"

#include <utility>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "engine/scene/Label.h"
#include "engine/time/Director.h"
#include "svn/core/Delay.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/MenuSupport.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/meta/TitleScene.h"
#include "svn/meta/TutorialHelpNode.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

// The title is both the heading shown and the key helpPages searches by, so a changed title must
// also be changed where showHelpPages is called with it.
struct HelpTopic {
    const char* title;
    std::vector<std::string> pages;
};

const std::vector<HelpTopic>& helpTopics() {
    // Built once, on the first call, and kept, so references to the pages stay valid. Long pages
    // are adjacent literals joined by the compiler; a comma lost between two pages would silently
    // merge them into one.
    static const std::vector<HelpTopic> topics = {
        {"The Tutorial!",
         {"Welcome to the Tavern! Here you'll learn the basics of Vantrels' gameplay.\nTo move around, tilt "
          "the "
          "control stick in one of four directions.",
          "Now, walk over to the Tavern owner to say hello.\nIf you need help, press right thumbstick R2 to "
          "review "
          "this message."}},
        {"Doors",
         {"To open doors, move to an adjacent space and tilt the left stick in the direction of the door."}},
        {"Thrown Weapons",
         {"A bat! Gosh! Better grab that rock on the floor in front of you.",
          "Walk on top of the rock to pick it up. Press R to open your inventory. You can then highlight the "
          "rock "
          "and press 'A' to select it. Then Press 'Y' to throw it.",
          "You can then select the Bat by pressing 'A'. The targeting crosshair indicates that the bat will "
          "be the "
          "target of the rock."}},
        {"Melee Weapons",
         {"You did it! And the Bat was carrying a dagger. Who could have guessed?",
          "Daggers can be thrown, just like rocks, or they can be equipped to make melee attacks. To use a "
          "melee "
          "weapon, equip it, then tilt the left stick towards an adjacent monster.",
          "Pick up the Dagger now, and Equip it by opening your inventory, selecting the Dagger and pressing "
          "'X'."}},
        {"Damage, Death",
         {"Monsters will attack you with different abilities. Bats bite, Fortunetellers lob fireballs. If "
          "attacks "
          "take away too much of your health (red bar) you will die, and the game will end.",
          "Should you die, you will need to restart from the beginning of the game."}},
        {"Ranged Attacks",
         {"The Fortuneteller was guarding a treasure chest! Neat! This treasure contains a wand.",
          "Generally, Wands make for better ranged weapons than rocks. The MAGIC Damage they deal can also "
          "get "
          "around the thick, ARMORED carapace of beetles.",
          "To attack with a ranged weapon like a Wand, equip the weapon and press 'B'. You will be able to "
          "target "
          "enemies you have a clear shot at.",
          "Equip the wand now. Target enemies with 'B', fire at enemies with 'A'."}},
        {"Leveling Up",
         {"Kill a lot of monsters and you'll gain enough Experience Points (XP) to gain a Level.",
          "Each level gained increases your Health, Energy and Strength. For a Wizard, the attribute that "
          "improves "
          "her magical power (Energy) grows the most."}},
        {"Stats Menu",
         {"The Stats menu will show you how effective the Wizard is in combat.",
          "Strength correllates to melee damage. Armor reduces a percentage of incoming Physical damage. "
          "Resistance does the same for Magic damage.",
          "The Belly stat can also be seen here, indicating your hunger level. Hunger will be explained in a "
          "bit. "
          "For now, close the menu by pressing R2."}},
        {"Skill Points",
         {"Of all the benefits gained from Leveling Up, none are so important as Skill Points, which allow "
          "you to "
          "purchase Skills.",
          "Skills are special abilities you can use in combat. Each skill has unique benefits that you can "
          "use in "
          "forming strategies.",
          "More than anything else, using skills is vital to success in Vantrels. Remember that.",
          "Skills Points are gained at even levels. You begin the game with one Skill Point to spend, too.",
          "Skills Points can be traded for Skills from the Skills Menu (L). Open the skills menu now, and "
          "then "
          "purchase the Wizard's Teleport skill"}},
        {"Skills",
         {"Barrels block your path! Luckily, the Fairy can learn a Teleport skill to get around them.",
          "When you start a game of Vantrels, you will be able to purchase one skill. As you gain experience "
          "levels "
          "by fighting monsters, you will be able to purchase more skills.",
          "To get the Teleport ability, press L, which will open the Skills menu. Select the teleport skill, "
          "then "
          "press A to purchase it."}},
        {"Using Skills",
         {"Some skills are passive, meaning their effects apply automatically when the skill is purchased.",
          "Fairy Blessing is one example. When purchased, the Fairy Blessing will automatically resurrect "
          "you, "
          "should you die.",
          "If a skill is Active, rather than Passive, you must choose when to use it.",
          "Some skills can only be used when a monster is next to you, or when you are next to an empty "
          "space.",
          "If you try to use a skill and the right conditions don't exist, nothing will happen.",
          "To use an Active skill like teleport, press 'Y' to open the radial menu. Then press the button "
          "shown "
          "next to the skill you want to use.",
          "After selecting a skill, you will be able to choose a target location for skills that require it. "
          "You "
          "can cancel skill targeting by pressing 'B'.",
          "Teleport automatically moves the Wizard to an empty space to her left or right. Use Teleport now "
          "to get "
          "around that wall of barrels."}},
        {"Energy",
         {"You made it! When you use Teleport you will spend some of your energy (blue bar).",
          "Active skills will appear darkened in the radial menu if you do not have enough energy to use the "
          "skill.",
          "Both your health and energy will regenerate a bit every few turns. Potions also restore health "
          "and "
          "energy."}},
        {"Stairs",
         {"Stairs take you further in Vantrels. Each staircase leads you down to a lower level of the "
          "underground "
          "worlds.",
          "Lower levels have stronger monsters. The tougher challenges you face will require careful use of "
          "every "
          "resource you have!",
          "Always remember what skills, potions, and equipment you have. Efficiency in combat could save "
          "your "
          "life!",
          "These stairs are a shortcut back to the tavern, however. Take them now, and go talk to the "
          "barkeep."}},
        {"Hunger",
         {"As you explore and fight in Vantrels, you will get hungry. If you are hungry enough, you will "
          "stop "
          "regenerating health and energy.",
          "Eventually, you will begin taking damage each turn. You can die from starvation if you don't eat "
          "food or "
          "drink potions regularly enough.",
          "The Taverkeep has given you a Roasted Food that looks good enough to eat off the floor! Pick it "
          "up, and "
          "use it from your inventory to eat it."}},
    };
    return topics;
}

// The cells the script reacts to or places things on. They belong to one particular map layout, so
// moving a room or a door means changing them too. The first two are the same cell in two roles:
// blocked until the intro ends, then the place where the lesson on doors is given.
const MapPoint kIntroDoor(13, 14);
const MapPoint kFirstDoorCheck(13, 14);
const MapPoint kRockCell(13, 18);
// One cell left of the bat's place at (15, 19), which is where its death leaves the dagger.
const MapPoint kDaggerHold(14, 19);
const MapPoint kChestCell(21, 20);
// On the row of the immobilized beetle at (25, 17), three cells to its left.
const MapPoint kBeetleHold(22, 17);
const MapPoint kBarrelsCell(30, 20);
const MapPoint kStairsCell(28, 23);
const MapPoint kTavernCell(8, 12);
// About a quarter of the full 255, so a corpse stays faintly visible.
constexpr std::uint8_t kCorpseOpacity = 64;
constexpr int kCaptionZ = 200000;

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void post(_messageType type) {
    post(VTLMessage::create(type));
}

bool sameCell(MapPoint a, MapPoint b) {
    return a.x == b.x && a.y == b.y;
}

// Without a shared map this does nothing, and the tile keeps its state.
void setTileTraversable(MapPoint cell, bool traversable) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->getTileAtPoint(cell)->setTraversable(traversable);
    }
}

// A monster placed on its cell and announced to the game scene, which puts it on the level.
void announce(Monster* monster, MapPoint cell) {
    monster->setMapPoint(cell);
    VTLMessage* spawned = VTLMessage::create(MessageTypeAgentSpawned);
    spawned->setObjectForArg(monster, MessageArgActor);
    post(spawned);
}

// A missing definition is logged and returned as null; callers then leave that monster out and the
// tutorial goes on.
Monster* tutorialMonster(const char* name) {
    Monster* monster = Monster::createMonsterWithName(name);
    if (monster == nullptr) {
        engine::log("Tutorial: no monster definition named %s", name);
    }
    return monster;
}

}  // namespace

TutorialBuffModel* TutorialBuffModel::createTutorialBuffModel() {
    // Returned autoreleased, so a caller that keeps the model needs its own reference to it.
    auto* model = new TutorialBuffModel();
    model->initBuffModel("Tutorial", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

const std::vector<std::string>& TutorialBuffModel::helpPages(const std::string& title) {
    // Static because the function returns a reference; an unknown title yields this empty list
    // instead of a dangling one.
    static const std::vector<std::string> none;
    for (const HelpTopic& topic : helpTopics()) {
        if (title == topic.title) {
            return topic.pages;
        }
    }
    return none;
}

// --- Borrowed actors ---

Player* TutorialBuffModel::getWizard() {
    // The first successful lookup also sets the Wizard's skill points to 0, so none can be spent
    // before the script grants one. Until the map and its Wizard exist the result is null, and the
    // next call tries again.
    if (!wizard_) {
        VTLMap* map = VTLMap::getSharedMap();
        Player* wizard = map != nullptr ? map->getPlayer(PlayerClassWizard) : nullptr;
        if (wizard != nullptr) {
            wizard->setSkillPoints(0.0f);
            wizard_ = wizard;
        }
    }
    return wizard_.get();
}

Monster* TutorialBuffModel::getBarkeep() {
    if (barkeep_) {
        return barkeep_.get();
    }
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return nullptr;
    }
    for (engine::Ref* object : *map->getMonsters()) {
        auto* monster = engine::refAs<Monster>(object);
        // The tavern keeper is found by this monster name, and the first match is kept. The
        // breaking glass is prepared along with him, once: a hidden sprite made his child, so it
        // moves with him until tavernkeepJump shows it.
        if (monster != nullptr && monster->getName() == "Necromancer") {
            barkeep_ = monster;
            glassSprite_ = engine::Sprite::create("glassbreak.png");
            showSpriteFrame(glassSprite_.get(), "glassbreak_01.png");
            glassSprite_->setVisible(false);
            glassAnimations_ = VTLAnimationLoader::animationSetWithName("glassbreak", "glassbreak");
            monster->addChild(glassSprite_.get());
            return monster;
        }
    }
    return nullptr;
}

// getBarkeep goes on returning a keeper who has died, so the scenes ask here instead. On null they
// drop his gestures but still show their text and schedule the next part, which keeps the script
// from stalling.
Monster* TutorialBuffModel::liveBarkeep() {
    Monster* keeper = getBarkeep();
    return keeper != nullptr && keeper->getHealth() > 0.0f ? keeper : nullptr;
}

// Falls back from the living keeper to the Wizard, and then to the origin, so a scene has a point
// to focus on in any case.
engine::Vec2 TutorialBuffModel::barkeepPositionOrWizard() {
    if (Monster* keeper = liveBarkeep()) {
        return keeper->getPosition();
    }
    Player* wizard = getWizard();
    return wizard != nullptr ? wizard->getPosition() : engine::Vec2(0.0f, 0.0f);
}

// --- Small script operations ---

void TutorialBuffModel::setStep(int step) {
    // The step is stored as the buff's level. The qualified call goes to the base class's setter,
    // past any override.
    BuffModel::setLevel(step, getWizard());
}

void TutorialBuffModel::showHelpPages(const char* title) {
    const std::vector<std::string>& pages = helpPages(title);
    // An unknown title would still post a node, with zero pages.
    TutorialHelpNode* node = TutorialHelpNode::create(pages, static_cast<int>(pages.size()), title);
    VTLMessage* message = VTLMessage::create(MessageTypeTutorialNodeRequested);
    message->setObjectForArg(getWizard(), MessageArgActor);
    message->setObjectForArg(node, MessageArgNode);
    post(message);
}

void TutorialBuffModel::postCutsceneText(const std::string& text) {
    VTLMessage* message = VTLMessage::create(MessageTypeCutsceneTextRequested);
    message->setObjectForArg(engine::String::create(text), MessageArgText);
    post(message);
}

// The immobilized value serves as a switch here, 1 for held and 0 for free. A hold set by one step
// has to be lifted by the event that ends that step, or the Wizard stays where she is.
void TutorialBuffModel::setWizardHeld(bool held) {
    if (Player* wizard = getWizard()) {
        wizard->setImmobilized(held ? 1.0f : 0.0f);
    }
}

void TutorialBuffModel::setWizardSkillPoints(int points) {
    if (Player* wizard = getWizard()) {
        wizard->setSkillPoints(static_cast<float>(points));
    }
}

void TutorialBuffModel::focusOn(const engine::Vec2& point) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->setFocusPoint(point);
        // The map stops following its default focus until tracking is turned on again. The intro
        // and the dead patron scene do that when they finish; the ending does not, as the title
        // replaces the scene.
        map->setTrackDefFocusPoint(false);
    }
}

// --- The step table ---

void TutorialBuffModel::tickForActor(Actor* /*actor*/) {
    // The actor passed in is ignored; it is always the Wizard's cell that is tested.
    if (Player* wizard = getWizard()) {
        testPosition(wizard->getMapPoint());
    }
}

// One branch at most runs per test, so a step set here is first acted on by the next test. At step
// 13 on (28, 23), for example, the first test shows the energy pages and sets 14, and a second one
// on the same cell shows the stairs pages.
void TutorialBuffModel::testPosition(MapPoint cell) {
    const int step = getStep();
    if (step == 0 && !introStarted_) {
        // Repeated at each test before the intro starts, which keeps the door shut; introFinished
        // opens it.
        setTileTraversable(kIntroDoor, false);
        if (cell.y == 12 && cell.x <= 9) {
            // The step stays 0 until the intro ends, so this flag is what stops the next test from
            // starting it again.
            introStarted_ = true;
            startIntro();
        }
    } else if (step == 1 && sameCell(cell, kFirstDoorCheck)) {
        showHelpPages("Doors");
        setStep(2);
    } else if (step == 2 && cell.y == kRockCell.y) {
        // Any cell of row 18 counts, not just the rock's. The Wizard stays held until the next
        // death, which actorDied handles at step 3.
        setWizardHeld(true);
        setStep(3);
    } else if (step == 2 && cell.y == kRockCell.y - 1) {
        // The row before the rock's. The step does not change, so the pages come again at each
        // test on this row, and row 18 can still trigger the hold.
        showHelpPages("Thrown Weapons");
    } else if (step == 4 && sameCell(cell, kDaggerHold)) {
        // Lifted by itemEquipped when a dagger is equipped. The step stays 4 until then.
        setWizardHeld(true);
    } else if (step == 6 && sameCell(cell, kChestCell)) {
        showHelpPages("Ranged Attacks");
        // Held beside the teller's place at (21, 21) until a wand is equipped.
        setWizardHeld(true);
        setStep(7);
    } else if (step == 8 && sameCell(cell, kBeetleHold)) {
        // Lifted by the next death, which also moves the script from 8 to 10.
        setWizardHeld(true);
    } else if (step == 11 && sameCell(cell, kBarrelsCell)) {
        // The second way out of step 11, for a player who reaches the barrels without closing the
        // stats menu. Both ways grant one skill point and set 12, so whichever comes first shuts
        // out the other.
        showHelpPages("Skills");
        setWizardSkillPoints(1);
        setStep(12);
    } else if (step == 13 &&
               ((cell.x >= 27 && cell.y >= 22) || (cell.x == 27 && (cell.y == 20 || cell.y == 21)))) {
        showHelpPages("Energy");
        setStep(14);
    } else if (step == 14 && sameCell(cell, kStairsCell)) {
        showHelpPages("Stairs");
        setStep(15);
    } else if (step >= 15 && sameCell(cell, kTavernCell)) {
        engine::log("on roasted food. immobilizing");
        // stairsRequested puts the Wizard on this cell, so a test there holds her until dropFood
        // sets her free.
        setWizardHeld(true);
    }
}

void TutorialBuffModel::gameBegan() {
    if (Player* wizard = getWizard()) {
        // Fixed values replace whatever the Wizard started with, so the lessons begin from 40
        // energy and 30 health.
        wizard->setMaxEnergy(40.0f);
        wizard->setEnergy(40.0f);
        wizard->setMaxHealth(30.0f);
        wizard->setHealth(30.0f);
    }
    showHelpPages("The Tutorial!");
    if (SuperItem* rock = itemWithName("Rock", false)) {
        // The rock lies on the row where step 2 holds the Wizard.
        dropItemOnMap(rock, kRockCell);
    } else {
        engine::log("Tutorial: no item named Rock");
    }
    spawnTutorialMonsters();
}

// The bat, the teller and the first beetle are immobilized so they wait where the script needs
// them; the second beetle is not. The teller and both beetles have their inventories emptied,
// while the bat keeps its own. The order of the list does not matter, since each monster is placed
// by its own cell.
void TutorialBuffModel::spawnTutorialMonsters() {
    if (Monster* bat = tutorialMonster("Bat")) {
        bat->setHealth(1.0f);
        bat->setImmobilized(1.0f);
        announce(bat, MapPoint(15, 19));
    }
    if (Monster* teller = tutorialMonster("Fortuneteller")) {
        teller->setImmobilized(1.0f);
        teller->getInventory()->removeAllObjects();
        announce(teller, MapPoint(21, 21));
    }
    if (Monster* beetle = tutorialMonster("Beetle")) {
        beetle->setImmobilized(1.0f);
        beetle->getInventory()->removeAllObjects();
        announce(beetle, MapPoint(25, 17));
    }
    if (Monster* beetle = tutorialMonster("Beetle")) {
        beetle->getInventory()->removeAllObjects();
        // Set on this beetle alone. Once a death has moved the script from 8 to 10, step 10 waits
        // for a level-up.
        beetle->setXpValue(50);
        announce(beetle, MapPoint(29, 17));
    }
}

void TutorialBuffModel::actorDied(Actor* dead) {
    // Read once on entry, so a death that moves the script on is not judged a second time by its
    // new step. Who died is not checked for the steps: any death advances 3, 5 or 8.
    const int step = getStep();
    if (step == 3) {
        showHelpPages("Melee Weapons");
        VTLMap* map = VTLMap::getSharedMap();
        if (dead != nullptr && map != nullptr) {
            if (engine::Sprite* sprite = dead->getSprite()) {
                // A fog fade still running would bring the corpse back to full opacity.
                sprite->stopActionByTag(AgentActionsController::kFogFadeTag);
                sprite->setOpacity(kCorpseOpacity);
            }
            const MapPoint cell = dead->getMapPoint();
            if (SuperItem* lying = map->getTileAtPoint(cell)->getItem()) {
                // Whatever already lies on the cell of the dead is taken off the map first.
                map->removeItem(lying);
            }
            setWizardHeld(false);
            if (SuperItem* dagger = itemWithName("Dagger", false)) {
                // A bat killed at (15, 19) leaves the dagger at (14, 19), the cell where step 4
                // holds the Wizard until she equips it.
                dropItemOnMap(dagger, MapPoint(cell.x - 1, cell.y));
            }
        } else {
            // Without the actor or the map there is no dagger, but the hold from step 2 is still
            // lifted.
            setWizardHeld(false);
        }
        setStep(4);
    } else if (step == 5) {
        showHelpPages("Damage, Death");
        setStep(6);
    } else if (step == 8) {
        setWizardHeld(false);
        setStep(10);
    }
    // At steps 3 and 5 a Bandit's death counts for the lesson and leaves the flag unset, so a
    // later one can still start the scene. At step 8 both happen: the script moves to 10 and the
    // scene plays.
    if (step != 3 && step != 5 && dead != nullptr && dead->getName() == "Bandit" && !deadPatronShown_) {
        deadPatronShown_ = true;
        startDeadPatron();
    }
}

void TutorialBuffModel::itemEquipped(SuperItem* item) {
    // A null item becomes an empty name, which matches neither weapon.
    const std::string name = item != nullptr ? item->getName() : "";
    const int step = getStep();
    // A search within the name, so any item whose name contains the word will do.
    if (step == 4 && name.find("Dagger") != std::string::npos) {
        setWizardHeld(false);
        setStep(5);
    } else if (step == 7 && name.find("Wand") != std::string::npos) {
        setWizardHeld(false);
        setStep(8);
    }
}

void TutorialBuffModel::statsMenuOpened() {
    if (getStep() == 10) {
        // The step is left at 10, so each opening of the menu during it shows the pages again.
        showHelpPages("Stats Menu");
    }
}

void TutorialBuffModel::statsMenuClosed() {
    if (getStep() == 11) {
        // One of the two ways out of step 11; the other is reaching the barrels in testPosition.
        setWizardSkillPoints(1);
        showHelpPages("Skill Points");
        setStep(12);
    }
}

void TutorialBuffModel::skillPurchased() {
    if (getStep() == 12) {
        showHelpPages("Using Skills");
        setStep(13);
    }
}

void TutorialBuffModel::playerLeveled() {
    if (getStep() == 10) {
        showHelpPages("Leveling Up");
        // Cleared here and set to 1 when step 11 ends, so the lesson on skills starts from exactly
        // one point.
        setWizardSkillPoints(0);
        setStep(11);
    }
}

void TutorialBuffModel::stairsRequested() {
    // Stairs do nothing in the tutorial's script before step 15 or after the food scene has set
    // 16.
    if (getStep() != 15) {
        return;
    }
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    map->fadeOut(2.0f);
    // Released in midtroTutorial1, once the keeper has spoken and the food is down.
    post(MessageTypeHoldTurns);
    if (Player* wizard = getWizard()) {
        // The map's record and the drawn position are both set, so the Wizard is at the tavern
        // cell at once, without walking there.
        map->moveActorToPoint(wizard, kTavernCell);
        wizard->setPosition(VTLMap::centerOfPoint(kTavernCell));
    }
    // Longer than the fade of 2, so the screen stays dark for a while before the scene. The step
    // is still 15 meanwhile, and a second request would schedule this again; midtroStarted_ drops
    // the repeat.
    delay(5.0f, this, &TutorialBuffModel::midtroSceneStarted);
}

void TutorialBuffModel::itemUsed(SuperItem* item) {
    // Not tied to a step: using the food at any time starts the ending, and foodTalkStarted_ lets
    // that happen once.
    if (item != nullptr && item->getName() == "Roasted Food") {
        midtroDialog2();
    }
}

// --- The intro ---

void TutorialBuffModel::startIntro() {
    post(MessageTypeHoldTurns);
    post(MessageTypeCutsceneBegan);
    Player* wizard = getWizard();
    // The Wizard is turned to face up; if she already does, her current animation is left alone.
    if (wizard != nullptr && wizard->getDirection() != DirectionUp) {
        wizard->setDirection(DirectionUp);
        wizard->idle();
    }
    delay(1.0f, this, &TutorialBuffModel::introDialog1);
}

void TutorialBuffModel::introDialog1() {
    postCutsceneText(
        "Good evening, young lady. Welcome to \"@ Your Service\".\nYou new to Mine Town? We don't get many "
        "Fairies.");
    delay(8.0f, this, &TutorialBuffModel::introDialog2);
}

void TutorialBuffModel::introDialog2() {
    postCutsceneText(
        "Shady quest-giver? Oh, no, I'm merely a humble barkeep.\nMy name's Eugene. Don't mind the robe, I'm "
        "just-");
    // Both are counted from this line's start, so the crash comes 2 before the keeper reacts to
    // it.
    delay(6.0f, this, &TutorialBuffModel::crashSound);
    delay(8.0f, this, &TutorialBuffModel::introDialog4);
}

void TutorialBuffModel::crashSound() {
    engine::AudioEngine::getInstance().playEffect("BoulderCrash.wav");
}

void TutorialBuffModel::introDialog4() {
    if (Monster* keeper = liveBarkeep()) {
        keeper->setDirection(DirectionRight);
        // The idle call at the end of the sequence stops the walking animation when the short move
        // is over.
        keeper->runAction(engine::Sequence::create(engine::MoveBy::create(0.3f, engine::Vec2(40.0f, 0.0f)),
                                                   engine::CallFunc::create(keeper, &Actor::idle)));
        keeper->playAnimation("move-right", false);
    }
    // The backslash keeps the two question marks and the exclamation mark from being read as a
    // trigraph, which before C++17 stood for a vertical bar.
    postCutsceneText(
        "What was that?\?! I swear, if it's another Kobold attack I'll-!\nI'll let this place BURN before I "
        "pay another "
        "adventurer to help!");
    delay(8.0f, this, &TutorialBuffModel::introDialog5);
}

void TutorialBuffModel::introDialog5() {
    if (Monster* keeper = liveBarkeep()) {
        keeper->setDirection(DirectionDown);
        keeper->idle();
    }
    postCutsceneText(
        "I need a tonic. You don't look like an adventurer.\nCould you please go check on it? The basement "
        "is that way.");
    delay(6.0f, this, &TutorialBuffModel::panToDoor);
}

void TutorialBuffModel::panToDoor() {
    if (liveBarkeep() != nullptr) {
        // The view goes 200 to the right of the keeper, towards the door he speaks of. Without him
        // it settles on the Wizard.
        focusOn(barkeepPositionOrWizard() + engine::Vec2(200.0f, 0.0f));
    } else {
        focusOn(barkeepPositionOrWizard());
    }
    delay(3.0f, this, &TutorialBuffModel::introFinished);
}

void TutorialBuffModel::introFinished() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->setTrackDefFocusPoint(true);
    }
    post(MessageTypeCutsceneEnded);
    post(MessageTypeReleaseTurns);
    // The step moves on before the door opens, and from step 1 the position test no longer blocks
    // it. The same cell now leads to the lesson on doors.
    setStep(1);
    setTileTraversable(kIntroDoor, true);
}

// --- The dead patron ---

void TutorialBuffModel::startDeadPatron() {
    post(MessageTypeHoldTurns);
    post(MessageTypeCutsceneBegan);
    postCutsceneText(
        "The tavern owner yells over to you,\n\"Don't worry about the tourists, they're paid up.\"");
    focusOn(barkeepPositionOrWizard());
    if (Monster* keeper = liveBarkeep()) {
        // Both branches reach the same next method, the keeper's action or a delay of zero;
        // without the second, turns would stay held when no keeper is alive.
        keeper->runAction(engine::CallFunc::create(this, &TutorialBuffModel::deadPatronCutsceneStarted));
    } else {
        engine::log("Tutorial: no tavern keeper; the scene goes on without one");
        delay(0.0f, this, &TutorialBuffModel::deadPatronCutsceneStarted);
    }
}

void TutorialBuffModel::deadPatronCutsceneStarted() {
    delay(4.0f, this, &TutorialBuffModel::deadPatronCutsceneFinished);
}

void TutorialBuffModel::deadPatronCutsceneFinished() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->setTrackDefFocusPoint(true);
    }
    post(MessageTypeCutsceneEnded);
    post(MessageTypeReleaseTurns);
}

// --- The return to the tavern ---

void TutorialBuffModel::midtroSceneStarted() {
    // More than one delayed call may arrive, one for each stairs request made at step 15; the
    // first plays the scene. Turns are not held here because stairsRequested already did so.
    if (midtroStarted_) {
        return;
    }
    midtroStarted_ = true;
    post(MessageTypeCutsceneBegan);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->fadeIn(1.4f);
    }
    delay(2.0f, this, &TutorialBuffModel::midtroDialog1);
}

void TutorialBuffModel::midtroDialog1() {
    postCutsceneText(
        "Hello again. *hic* You look hungry, why don't you have a bite. On the house.\nGo on, eat up, and "
        "*hic* tell "
        "me what you found.");
    // The food falls halfway through the speech, and the hunger pages follow 4 later.
    delay(4.0f, this, &TutorialBuffModel::dropFood);
    delay(8.0f, this, &TutorialBuffModel::midtroTutorial1);
}

void TutorialBuffModel::dropFood() {
    // Comes before the item is looked up, so the Wizard is freed even if there is no food to drop.
    // The food lands on the cell she was moved to.
    setWizardHeld(false);
    if (SuperItem* food = itemWithName("Roasted Food", false)) {
        dropItemOnMap(food, kTavernCell);
    } else {
        engine::log("Tutorial: no item named Roasted Food");
    }
    if (Monster* keeper = liveBarkeep()) {
        keeper->playAnimation("cast-down", false);
    }
}

void TutorialBuffModel::midtroTutorial1() {
    // Setting 16 below makes a second call do nothing.
    if (getStep() != 15) {
        return;
    }
    post(MessageTypeCutsceneEnded);
    post(MessageTypeReleaseTurns);
    setStep(16);
    setWizardSkillPoints(1);
    showHelpPages("Hunger");
}

// --- The ending ---

void TutorialBuffModel::midtroDialog2() {
    if (foodTalkStarted_) {
        return;
    }
    foodTalkStarted_ = true;
    post(MessageTypeCutsceneBegan);
    post(MessageTypeHoldTurns);
    Player* wizard = getWizard();
    const engine::Vec2 wizardAt = wizard != nullptr ? wizard->getPosition() : engine::Vec2(0.0f, 0.0f);
    // The midpoint between the two: with the keeper at x 100 and the Wizard at 300 the view
    // centres on 200. Without a living keeper both terms are the Wizard's position, so it centres
    // on her.
    focusOn((barkeepPositionOrWizard() + wizardAt) * 0.5f);
    postCutsceneText(
        "Bats, Beetles, and a Fortuneteller? And you showed 'em all what's what, eh?\n Sounds like you had "
        "quite "
        "the...\n");
    delay(8.0f, this, &TutorialBuffModel::midtroDialog2Five);
}

void TutorialBuffModel::midtroDialog2Five() {
    postCutsceneText(
        "Oh... no. No. You... you *are* an adventurer. I thought I could stop, and I still did it.\nI- I "
        "gave you a... "
        "*quest*.\n");
    if (Monster* keeper = liveBarkeep()) {
        keeper->playAnimation("wallow", true);
    }
    delay(8.0f, this, &TutorialBuffModel::midtroDialog3);
}

void TutorialBuffModel::midtroDialog3() {
    tavernkeepScream();
    postCutsceneText(
        "Listen, here! I don't exist to jumpstart your story! I have a son! Dreams!\nYou want a quest? You "
        "can go "
        "somewhere else! GO ASK THE HIGH COUNCIL FOR ALL I CARE!");
    // The pacing runs on under the next speech, which comes after 8, while its last move starts 13
    // after this speech began.
    delay(2.0f, this, &TutorialBuffModel::tavernkeepPace);
    delay(8.0f, this, &TutorialBuffModel::midtroDialog4);
}

void TutorialBuffModel::midtroDialog4() {
    postCutsceneText("...\nDAG NABBIT! I am NOT a quest-giver. I'm free, I tell you! FREEEEEEE!");
    // Counted from the speech before, this is at 14, just after the last paced move has ended at
    // 13.4. The scene closes 2 after the jump begins.
    delay(6.0f, this, &TutorialBuffModel::tavernkeepJump);
    delay(8.0f, this, &TutorialBuffModel::midtroEnded);
}

void TutorialBuffModel::tavernkeepPace() {
    Monster* keeper = liveBarkeep();
    if (keeper == nullptr) {
        return;
    }
    // Left, right, left, right by 40 each, so the keeper ends where he began and the jump starts
    // from his old place.
    keeper->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::CallFunc::create(this, &TutorialBuffModel::tavernkeepLeft),
        engine::DelayTime::create(1.0f), engine::CallFunc::create(this, &TutorialBuffModel::tavernkeepRight),
        engine::DelayTime::create(3.0f), engine::CallFunc::create(this, &TutorialBuffModel::tavernkeepLeft),
        engine::DelayTime::create(5.0f),
        engine::CallFunc::create(this, &TutorialBuffModel::tavernkeepRight)));
}

void TutorialBuffModel::tavernkeepMove(float dx) {
    if (Monster* keeper = liveBarkeep()) {
        keeper->runAction(
            engine::Sequence::create(engine::MoveBy::create(0.4f, engine::Vec2(dx, 0.0f)),
                                     engine::CallFunc::create(this, &TutorialBuffModel::tavernkeepScream)));
    }
}

void TutorialBuffModel::tavernkeepLeft() {
    tavernkeepMove(-40.0f);
}

void TutorialBuffModel::tavernkeepRight() {
    tavernkeepMove(40.0f);
}

void TutorialBuffModel::tavernkeepScream() {
    if (Monster* keeper = liveBarkeep()) {
        keeper->playAnimation("scream", true);
    }
}

void TutorialBuffModel::tavernkeepJump() {
    Monster* keeper = liveBarkeep();
    if (keeper == nullptr) {
        return;
    }
    keeper->playAnimation("jump", false);
    if (engine::Sprite* glass = glassSprite_.get()) {
        // If the animation set or its entry is missing, a delay of zero takes its place, so the
        // sound plays and the glass is hidden again just the same. The cast gives both branches of
        // the conditional a common pointer type.
        engine::Animation* breaking = glassAnimations_ ? glassAnimations_->getAnimation("break") : nullptr;
        engine::FiniteTimeAction* breakStep =
            breaking != nullptr ? static_cast<engine::FiniteTimeAction*>(engine::Animate::create(breaking))
                                : engine::DelayTime::create(0.0f);
        glass->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.4f), engine::Show::create(),
                                     engine::CallFunc::create(this, &TutorialBuffModel::glassBreakSound),
                                     breakStep, engine::Hide::create()));
    }
    // Three actions overlap from here. The keeper rises 80 in 0.8, the glass appears at 0.4, and
    // his picture fades out from 0.5 to 0.8, returns between 1.2 and 1.5 and then starts the run.
    keeper->runAction(engine::MoveBy::create(0.8f, engine::Vec2(0.0f, 80.0f)));
    if (engine::Sprite* sprite = keeper->getSprite()) {
        // The fades act on the picture while the move acts on the keeper's own node, so neither
        // has to wait for the other. The run hangs on this sequence and does not happen without a
        // sprite.
        sprite->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.3f),
                                     engine::DelayTime::create(0.4f), engine::FadeIn::create(0.3f),
                                     engine::CallFunc::create(this, &TutorialBuffModel::tavernkeepRunOff)));
    }
}

void TutorialBuffModel::glassBreakSound() {
    engine::AudioEngine::getInstance().playEffect("skill-amafyst-hit.wav");
}

void TutorialBuffModel::tavernkeepRunOff() {
    if (Monster* keeper = liveBarkeep()) {
        keeper->playAnimation("move-up", true);
        // The same speed as the jump, 100 per unit of time. It ends 4.7 after the jump began,
        // while the fade to black from midtroEnded is still under way.
        keeper->runAction(engine::MoveBy::create(3.2f, engine::Vec2(0.0f, 320.0f)));
    }
}

void TutorialBuffModel::midtroEnded() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->fadeOut(5.0f);
    }
    engine::Director& director = engine::Director::getInstance();
    if (engine::Scene* scene = director.getRunningScene()) {
        engine::Label* caption = engine::Label::create(
            "With that, the strange tavern owner disappeared into the shadows, leaving you to begin your "
            "quest...",
            "PixAntiqua.ttf", 24.0f, engine::Size(512.0f, 128.0f), engine::TextHAlignment::Center);
        caption->setScale(2.0f);
        const engine::Size visible = director.getWinSize();
        caption->setPosition(engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        // Starts invisible, so the caption does not flash up before its fade begins.
        caption->setOpacity(0);
        // The high order draws the caption above the scene's other children.
        scene->addChild(caption, kCaptionZ);
        caption->runAction(
            engine::Sequence::create(engine::FadeIn::create(5.0f), engine::DelayTime::create(2.0f),
                                     engine::EaseSineOut::create(engine::FadeOut::create(3.0f))));
    }
    // Matches the caption's length, 5 in, 2 held and 3 out; changing one of them means changing
    // this too. It is scheduled outside the check for a running scene, so the title comes even
    // when no caption could be shown.
    delay(10.0f, this, &TutorialBuffModel::returnToTitle);
}

void TutorialBuffModel::returnToTitle() {
    // The level's map is gone before the title is built, so nothing of the tutorial's map carries
    // over into the next game.
    VTLMap::destroySharedMap();
    auto* title = new TitleScene();
    title->autorelease();
    engine::Director::getInstance().replaceScene(title);
}
