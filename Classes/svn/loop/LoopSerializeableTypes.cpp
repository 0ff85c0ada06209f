/*
 * Links each saved type's number to the model class the object factory builds for it, testing
 * every number before registering it.
 */
#include "svn/loop/LoopSerializeableTypes.h"

#include "svn/core/ObjectFactory.h"
#include "svn/loop/AggroModel.h"
#include "svn/loop/FamiliarBehaviourModel.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"

void registerLoopSerializeableTypes() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(AggroModel::kSerializeableType)) {
        factory.registerEngineType<AggroModel>(AggroModel::kSerializeableType, "AggroModel");
    }
    if (!factory.isRegistered(FamiliarBehaviourModel::kSerializeableType)) {
        factory.registerEngineType<FamiliarBehaviourModel>(FamiliarBehaviourModel::kSerializeableType,
                                                           "FamiliarBehaviourModel");
    }
    // This number and the next are written out here instead of coming from the model class, so the
    // test and the registration must be changed together.
    if (!factory.isRegistered(58)) {
        factory.registerEngineType<TurnActionModel>(58, "TurnActionModel");
    }
    if (!factory.isRegistered(59)) {
        factory.registerEngineType<SummonTurnActionModel>(59, "SummonTurnActionModel");
    }
}
