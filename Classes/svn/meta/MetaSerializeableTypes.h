#pragma once

// Registers the saved types of the settings file and the kill tally (19 GameSettings, 24 HighScoreEntry,
// 33 MonsterKillDictionaryEntry) and the tutorial's
// script (60 TutorialBuffModel) with the object factory. Types already registered are left alone, so
// calling it again is harmless.
void registerMetaSerializeableTypes();
