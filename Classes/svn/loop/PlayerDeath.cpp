/*
 * Handles what follows a death: experience and score for a kill, the record of how a run ended,
 * and the pictures and closing line shown at the end. Crediting experience compares the player's
 * level before and after the gain, and only a rise leads to the event over the player, the sound,
 * the log lines and the posted message. Tallies and run records are written straight into the
 * shared game settings, whose difficulty and multiplayer flag also steer the texts and points. The
 * closing display first gathers one picture per player and then moves them all into the running
 * scene, so a player's own sprite may leave its former parent.
 */
#include "svn/loop/PlayerDeath.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/time/Director.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kVantrel = 2;
constexpr int kNormal = 1;
// Matched exactly, so a player holding 6 points gets neither the teasing lines nor the deduction.
constexpr int kSkillPointsGivenAway = 5;

// Rows of one class must stay in ascending order of highestRoll, because the search stops at the
// first row that fits. A class's last row has to reach the largest draw, or high draws find no
// line.
struct LastWord {
    PlayerClass playerClass;
    int highestRoll;
    const char* line;
};

// Per class, the first row whose highest roll reaches the draw.
constexpr LastWord kLastWords[] = {
    {PlayerClassCrusader, 29, "Hey, God? Mind if I come over for a while?"},
    {PlayerClassCrusader, 65, "I sure do hope God wasn't watching that."},
    {PlayerClassCrusader, 100, "God, ol' buddy, I've got some bad news about Satan..."},
    {PlayerClassWizard, 29, "'The Power of Crystal Magic'? Figures..."},
    {PlayerClassWizard, 59, "A warm white light? This is completely depressing..."},
    {PlayerClassWizard, 100, "Crystal ball? Let my family know I died miserable and utterly alone..."},
    {PlayerClassScoundrel, 9, "I'll find you. Death won't stop that..."},
    {PlayerClassScoundrel, 29, "I'm coming, darling. I'm coming for you..."},
    {PlayerClassScoundrel, 65, "For vengeance... I won't ever rest."},
    {PlayerClassScoundrel, 85, "I'll come back again, my beloved. For you."},
    {PlayerClassScoundrel, 100, "Your marrow will only taste sweeter, my love..."},
    {PlayerClassBruiser, 29, "Hrarr gr GRAAAARRRrrrr..."},
    {PlayerClassBruiser, 65, "Ruhurr grurrrr hrgggrgr"},
    {PlayerClassBruiser, 100, "GHRAAAAAAAAARRRRR"},
};

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// The hints that follow a level-up, by the skill points left.
void addSkillPointHints(std::vector<std::string>& lines, Player& player, int difficulty) {
    // The cast drops any fraction, so 0.5 points counts as 0 and gives no hint, while 2.9 counts
    // as 2.
    const int points = static_cast<int>(player.getSkillPoints());
    if (points > 0) {
        lines.emplace_back("Skill points available!");
    }
    if (points > 1) {
        lines.emplace_back("Press L1 to learn powerful new skills!");
    }
    if (points == 3) {
        lines.emplace_back("No joke. Skills are how you win.");
    } else if (points == 4) {
        lines.emplace_back("What do cool kids use? Skills.");
    } else if (points == kSkillPointsGivenAway) {
        lines.emplace_back("Don't need skills, eh? Suuuure.");
        lines.emplace_back("Try Vantrel Mode.");
        if (difficulty == kVantrel) {
            lines.emplace_back("Oh. You're on Vantrel mode already?");
            lines.emplace_back("Since you apprently don't need Skills,");
            lines.emplace_back("I'm giving one of your points to orphans.");
            // Building the lines changes the player here: 5 points become 4. Calling this a second
            // time for the same level-up would then give the hints for 4 points.
            player.setSkillPoints(static_cast<float>(points - 1));
        }
    }
}

// The Bruiser's crater, or a frame of the class's own "dead-down": the Wizard's 13th (or its last, when
// the animation is shorter), everyone else's last. Without any frame the sprite stays as it is.
engine::Sprite* deathPictureOf(Player& player) {
    if (player.getPlayerClass() == PlayerClassBruiser) {
        engine::Sprite* crater = engine::Sprite::create("bruiser-death.png");
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance().spriteFrameByName("bruiser-death-crater.png")) {
            crater->setDisplayFrame(frame);
        }
        return crater;
    }
    engine::Sprite* sprite = player.getSprite();
    VTLAnimationSet* animations = player.getAnimationSet();
    engine::Animation* dying = animations != nullptr ? animations->getAnimation("dead-down") : nullptr;
    // The check for an empty frame list must come before the size() - 1 below, which would wrap
    // round to a huge index. A null sprite is returned as it is, and the caller leaves that player
    // out.
    if (sprite == nullptr || dying == nullptr || dying->getFrames().empty()) {
        return sprite;
    }
    const std::size_t last = dying->getFrames().size() - 1;
    // The frame number is an index from 0. With 8 frames the last index is 7, so a Wizard's larger
    // wanted index is cut down to 7.
    const std::size_t wanted = player.getPlayerClass() == PlayerClassWizard
                                   ? std::min(static_cast<std::size_t>(PlayerDeath::kWizardDeathFrame), last)
                                   : last;
    if (engine::SpriteFrame* frame = dying->getFrames()[wanted].spriteFrame.get()) {
        sprite->setDisplayFrame(frame);
    }
    return sprite;
}

}  // namespace

bool PlayerDeath::allPlayersDead(const VTLMap& map) {
    // Null entries count as dead, and an empty player list gives true.
    return std::none_of(
        map.getPlayers().begin(), map.getPlayers().end(),
        [](const engine::RefPtr<Player>& player) { return player && player->getHealth() > 0.0f; });
}

void PlayerDeath::recordEndOfRun(const Player& player, const VTLMap& map) {
    HighScoreEntry& run = getGameSettings()->currentRun;
    const SuperItem* armour = player.getArmorItem();
    // A player without armour is recorded as wearing robes, so the field is set for each run.
    run.armorClass = armour != nullptr ? armour->getArmorClass() : ArmorClassRobes;
    run.killer = killerOf(player);
    run.level = map.getLevelNum();
    run.world = map.getWorldNum();
    run.pc = player.getPlayerClass();
}

std::string PlayerDeath::killerOf(const Player& player) {
    // The last attacker takes precedence: a starving player who was attacked is put down to that
    // attacker, and the belly is looked at only when there is none.
    if (const Actor* killer = player.getLastAttacker()) {
        return killer->getName();
    }
    return player.getBelly() <= 0.0f ? "starvation" : "fate";
}

void PlayerDeath::creditExperience(Player& player, const Actor& victim, VTLMap& map) {
    // Must be read before gainXP, which can raise it. A gain that crosses several levels at once
    // is still announced a single time.
    const int levelBefore = player.getLevel();
    player.gainXP(victim.getXpValue());
    if (player.getLevel() <= levelBefore) {
        return;
    }
    map.displayEventOverActor(&player, kLevelUpEvent);
    playSoundEffect("Level Up.wav");
    const GameSettings* settings = getGameSettings();
    // Making these lines can take a skill point away, so it comes before the level-up message is
    // posted.
    for (const std::string& line : levelUpLines(player, settings->multiplayerGame, settings->difficulty)) {
        postLogText(line.c_str());
    }
    VTLMessage* leveledUp = VTLMessage::create(MessageTypePlayerLeveledUp);
    leveledUp->setObjectForArg(&player, MessageArgActor);
    post(leveledUp);
}

std::vector<std::string> PlayerDeath::levelUpLines(Player& player, bool multiplayer, int difficulty) {
    std::vector<std::string> lines;
    lines.push_back(multiplayer ? "Leveled up!" : player.getName() + " leveled up!");
    addSkillPointHints(lines, player, difficulty);
    return lines;
}

int PlayerDeath::difficultyMultiplier(int difficulty) {
    if (difficulty == kVantrel) {
        return 5;
    }
    return difficulty == kNormal ? 2 : 1;
}

void PlayerDeath::tallyKill(const Actor& victim) {
    GameSettings* settings = getGameSettings();
    // A victim worth 30 gives 150 points at difficulty 2, 60 at difficulty 1 and 30 at any other
    // value.
    const int points = victim.getXpValue() * difficultyMultiplier(settings->difficulty);
    auto* entry = settings->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>(victim.getName());
    // Entries are keyed by the victim's name, so victims with the same name share one count. A new
    // entry starts at zero and is raised just below, like one already present.
    if (entry == nullptr) {
        entry = MonsterKillDictionaryEntry::create(victim.getName(), 0, 0);
        settings->killDictionary->setObject(entry, victim.getName());
    }
    entry->killCount += 1;
    // Overwritten with the value of the latest kill, not summed; the running total is kept in the
    // score.
    entry->xpYield = points;
    settings->currentRun.score += points;
}

// A Scoundrel's roll of 40 passes over the rows ending at 9 and 29 and takes the one ending at 65.
// A roll above 100, or a class without rows, gives an empty string.
std::string PlayerDeath::lastWord(PlayerClass playerClass, int roll) {
    for (const LastWord& word : kLastWords) {
        if (word.playerClass == playerClass && roll <= word.highestRoll) {
            return std::string("\"") + word.line + "\"";
        }
    }
    return "";
}

void PlayerDeath::showDeathSprites(const VTLMap& map, const Player& own) {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // The references held here keep each sprite alive while it is taken from its old parent and
    // before the scene holds it.
    std::vector<engine::RefPtr<engine::Sprite>> pictures;
    for (const engine::RefPtr<Player>& player : map.getPlayers()) {
        if (player) {
            if (engine::Sprite* picture = deathPictureOf(*player)) {
                pictures.emplace_back(picture);
            }
        }
    }
    // Placed in design points: the scene is drawn in them whatever the window's pixels.
    const engine::Size visible = director.getWinSize();
    const std::string text = getGameSettings()->multiplayerGame
                                 ? "Some more vantrels died"
                                 : lastWord(own.getPlayerClass(), randomInt(0, 100));
    engine::Label* label =
        engine::Label::create(text, "PixAntiqua.ttf", kLastWordFontSize, engine::Size(512, 256),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setPosition(engine::Vec2(visible.width / 2.0f, 0.75f * visible.height));
    scene->addChild(label, kPictureZ);
    // The first picture is centred across the screen and later ones extend to its right, so the
    // row as a whole is not centred.
    engine::Vec2 point(0.5f * visible.width, 0.53f * visible.height);
    for (const engine::RefPtr<engine::Sprite>& picture : pictures) {
        picture->setScale(kDeathPictureScale);
        // A node can have only one parent, so a sprite still attached elsewhere must be detached
        // before addChild. The cleanup also stops its running actions, which is why the fade is
        // started only afterwards.
        if (picture->getParent() != nullptr) {
            picture->removeFromParentAndCleanup(true);
        }
        scene->addChild(picture.get(), kPictureZ);
        picture->setPosition(point);
        // The content size ignores the node's scale, so it is multiplied here: a 40 wide picture
        // at scale 2 moves the next one 80 to the right.
        point.x += picture->getContentSize().width * kDeathPictureScale;
        picture->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kPictureHoldSeconds), engine::FadeOut::create(kPictureFadeSeconds)));
    }
}
