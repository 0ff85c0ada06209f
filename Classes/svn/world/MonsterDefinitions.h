#pragma once

#include <string>

#include "engine/data/Dictionary.h"
#include "svn/core/MapPoint.h"

// The process-wide cache of monster definitions, monster name to definition dictionary: created empty
// on first use and kept for the life of the process, so each definition file is read at most once.
engine::Dictionary* sharedMonsterDefinitions();

// The cached definition of the monster; on a miss, the file "<name> Def.plist" is read from the
// resource root (`initializeMonsterDefinitionFromFile`) and kept under the name. A name that is no
// bare file name (with '/', '\' or ".."), a missing file or one whose root is no dictionary gives an
// empty definition, kept too, and one log line naming the file.
engine::Dictionary* monsterDefinitionNamed(const std::string& name);
// The definition dictionary of the file, or none, with the log line, when it cannot be read.
engine::Dictionary* initializeMonsterDefinitionFromFile(const std::string& name);
// Whether the definition of the name was read from its file; false for a name never asked for and for
// one whose file could not be read.
bool hasMonsterDefinition(const std::string& name);
// Forgets every cached definition, so that the files are read again (tests).
void resetMonsterDefinitions();

// The point (X, Y) of a dictionary of integer texts; missing keys read as 0.
MapPoint mapPointFromDictionary(engine::Dictionary* dictionary);
