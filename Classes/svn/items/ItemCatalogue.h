#pragma once

class SuperItem;

// Builds the process-wide catalogue of item definitions from the item files in the resource root,
// read in the order "Armors.plist", "Consumables.plist", "Miscellaneous.plist",
// "ShieldDefinitions.plist", "Weapons.plist"; a later definition of a name replaces an earlier one.
// Only the first call builds it; a missing file is skipped with a log line. Any text of a definition
// holding a line feed, '>' or '{' is logged: the save format cannot carry it.
void initItemDict();
// A new autoreleased item built from the named definition (with its random effects unless `noMods`),
// building the catalogue first when needed; none, with a log line, for a name it does not hold.
SuperItem* itemWithName(const char* name, bool noMods);
// Forgets the catalogue, so that the next use reads the files again (tests).
void resetItemDict();
