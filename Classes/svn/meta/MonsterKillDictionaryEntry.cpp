#include "svn/meta/MonsterKillDictionaryEntry.h"

#include <utility>

MonsterKillDictionaryEntry* MonsterKillDictionaryEntry::create(std::string monsterName, int killCount,
                                                               int xpYield) {
    auto* entry = new MonsterKillDictionaryEntry();
    entry->monsterName = std::move(monsterName);
    entry->killCount = killCount;
    entry->xpYield = xpYield;
    entry->autorelease();
    return entry;
}

void MonsterKillDictionaryEntry::serializeCustomData() {
    serializeString("monsterName", monsterName);
    serializeInt("killCount", killCount);
    serializeInt("xpYield", xpYield);
}

void MonsterKillDictionaryEntry::initWithArchive(engine::Dictionary* dictionary) {
    monsterName = deserializeString(dictionary, "monsterName");
    killCount = deserializeInt(dictionary, "killCount");
    xpYield = deserializeInt(dictionary, "xpYield");
}
