/*
 * Makes four saved types known to the object factory, each under its own number and name. Each
 * registration stands behind its own check, so a type that is already there does not keep the
 * others from being added.
 */
#include "svn/meta/MetaSerializeableTypes.h"

#include "svn/core/ObjectFactory.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/HighScoreEntry.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/TutorialBuffModel.h"

void registerMetaSerializeableTypes() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(GameSettings::kSerializeableType)) {
        factory.registerEngineType<GameSettings>(GameSettings::kSerializeableType, "GameSettings");
    }
    // The one type here that goes in as a plain type; the other three, among them
    // MonsterKillDictionaryEntry with its engine::Ref base, use registerEngineType.
    if (!factory.isRegistered(HighScoreEntry::kSerializeableType)) {
        factory.registerPlainType<HighScoreEntry>(HighScoreEntry::kSerializeableType, "HighScoreEntry");
    }
    if (!factory.isRegistered(MonsterKillDictionaryEntry::kSerializeableType)) {
        factory.registerEngineType<MonsterKillDictionaryEntry>(MonsterKillDictionaryEntry::kSerializeableType,
                                                               "MonsterKillDictionaryEntry");
    }
    if (!factory.isRegistered(TutorialBuffModel::kSerializeableType)) {
        factory.registerEngineType<TutorialBuffModel>(TutorialBuffModel::kSerializeableType,
                                                      "TutorialBuffModel");
    }
}
