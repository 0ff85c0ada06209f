/*
 * One field list serves both saving and restoring a loot entry.
 */
#include "svn/world/ItemDropData.h"

void ItemDropData::describe(RecordArchive& archive) {
    archive.field("itemName", itemName);
    archive.field("chanceToDrop", chanceToDrop);
}
