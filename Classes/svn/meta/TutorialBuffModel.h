#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"

class Monster;
class Player;
class SuperItem;

// The tutorial's script, carried by the Wizard of a tutorial game. Its step number is the base level;
// each step waits for one event (a cell reached at an action end, an item equipped, a death, a menu, a
// level gained, the stairs), then shows the help pages of the next topic, holds or frees the Wizard and
// moves on. It also runs the four scripted scenes (the intro, the dead patron, the return to the tavern
// and the ending) as delayed steps on the level and actions on the tavern keeper's node. Only the base
// keys are saved, so a restored model keeps its step but none of its flags or borrowed actors.
class TutorialBuffModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 60;

    TutorialBuffModel() = default;

    // Named "Tutorial", Stack, permanent, ticking every action end, at step 0.
    static TutorialBuffModel* createTutorialBuffModel();

    // The pages of a help topic, in order; none for a title that is no topic.
    static const std::vector<std::string>& helpPages(const std::string& title);

    int getSerializeableType() const override { return kSerializeableType; }
    // The position tests of the current step, at each end of an action of the carrier.
    void tickForActor(Actor* actor) override;

    // --- Message handlers ---
    void gameBegan();
    void actorDied(Actor* dead);
    void itemEquipped(SuperItem* item);
    void statsMenuOpened();
    void statsMenuClosed();
    void skillPurchased();
    void playerLeveled();
    void stairsRequested();
    void itemUsed(SuperItem* item);

    // The level's Wizard; on first use its skill points become 0.
    Player* getWizard();
    // The first "Necromancer" of the level's monsters, found once, with the glass picture put on it.
    Monster* getBarkeep();

    int getStep() const { return getLevel(); }
    bool isIntroStarted() const { return introStarted_; }
    bool isMidtroStarted() const { return midtroStarted_; }
    bool isFoodTalkStarted() const { return foodTalkStarted_; }
    bool isDeadPatronShown() const { return deadPatronShown_; }
    engine::Sprite* getGlassSprite() const { return glassSprite_.get(); }

    // --- Scene steps, run by delayed calls and actions ---
    void introDialog1();
    void introDialog2();
    void crashSound();
    void introDialog4();
    void introDialog5();
    void panToDoor();
    void introFinished();
    void deadPatronCutsceneStarted();
    void deadPatronCutsceneFinished();
    void midtroSceneStarted();
    void midtroDialog1();
    void dropFood();
    void midtroTutorial1();
    void midtroDialog2();
    void midtroDialog2Five();
    void midtroDialog3();
    void midtroDialog4();
    void tavernkeepPace();
    void tavernkeepLeft();
    void tavernkeepRight();
    void tavernkeepScream();
    void tavernkeepJump();
    void glassBreakSound();
    void tavernkeepRunOff();
    void midtroEnded();
    void returnToTitle();

private:
    void setStep(int step);
    void showHelpPages(const char* title);
    void postCutsceneText(const std::string& text);
    void setWizardHeld(bool held);
    void setWizardSkillPoints(int points);
    void testPosition(MapPoint cell);
    void startIntro();
    void startDeadPatron();
    // The keeper while it lives; none otherwise.
    Monster* liveBarkeep();
    // The keeper's node position, or the Wizard's when there is no keeper.
    engine::Vec2 barkeepPositionOrWizard();
    void focusOn(const engine::Vec2& point);
    void spawnTutorialMonsters();
    void tavernkeepMove(float dx);

    engine::WeakRef<Player> wizard_;
    engine::WeakRef<Monster> barkeep_;
    bool introStarted_ = false;
    bool midtroStarted_ = false;
    bool foodTalkStarted_ = false;
    engine::RefPtr<engine::Sprite> glassSprite_;
    engine::RefPtr<VTLAnimationSet> glassAnimations_;
    bool deadPatronShown_ = false;
};
