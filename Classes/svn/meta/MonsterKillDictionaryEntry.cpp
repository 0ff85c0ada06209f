/*
 * Builds autoreleased kill entries and hands name, kills and points to the archive, each under its
 * own key. create fills the fields after default construction, the same constructor the object
 * factory needs.
 */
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

void MonsterKillDictionaryEntry::describe(RecordArchive& archive) {
    archive.field("monsterName", monsterName);
    archive.field("killCount", killCount);
    archive.field("xpYield", xpYield);
}
