#pragma once

#include <string>
#include <vector>

#include "svn/Types.h"

class Actor;
class Player;
class VTLMap;

// What the deaths of a level mean for its players: the record of how the run ended, the experience and
// kill tally a kill earns, and the death pictures with the last word at the end of the game.
class PlayerDeath {
public:
    static constexpr int kLevelUpEvent = 4;
    static constexpr int kWizardDeathFrame = 12;
    static constexpr float kDeathPictureScale = 3.0f;
    static constexpr float kPictureHoldSeconds = 5.0f;
    static constexpr float kPictureFadeSeconds = 4.0f;
    static constexpr int kPictureZ = 200000;
    static constexpr float kLastWordFontSize = 24.0f;

    // No player of the level's four places is alive.
    static bool allPlayersDead(const VTLMap& map);
    // The run record gets the worn armour's class (Robes without armour), the killer, the level, the
    // world and the player's class.
    static void recordEndOfRun(const Player& player, const VTLMap& map);
    // The last attacker's name; without one (never attacked, or gone since) "starvation" for an empty
    // belly, else "fate".
    static std::string killerOf(const Player& player);
    // The player gains the victim's experience; a level gained is announced with its hints.
    static void creditExperience(Player& player, const Actor& victim, VTLMap& map);
    // The log lines of a level-up, in order; with exactly 5 skill points on Vantrel the player gives one
    // of them away.
    static std::vector<std::string> levelUpLines(Player& player, bool multiplayer, int difficulty);
    // The kill dictionary and the run's score gain the victim's experience times 1, 2 or 5.
    static void tallyKill(const Actor& victim);
    static int difficultyMultiplier(int difficulty);
    // The last word of a single player of the class for a draw of 0 to 100, between double quotes.
    static std::string lastWord(PlayerClass playerClass, int roll);
    // Every player's death picture and the last word of `own`, placed by the visible design size.
    static void showDeathSprites(const VTLMap& map, const Player& own);
};
