#include "svn/effects/EffectsSerializeableTypes.h"

#include "svn/core/ObjectFactory.h"
#include "svn/effects/PeriodicHealthChangeModel.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/effects/StatLeechModel.h"

namespace {

template <typename T>
void registerModel(int type, const char* className) {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(type)) {
        factory.registerEngineType<T>(type, className);
    }
}

}  // namespace

void registerEffectsSerializeableTypes() {
    registerModel<PeriodicHealthChangeModel>(39, "PeriodicHealthChangeModel");
    registerModel<SlowBuffModel>(51, "SlowBuffModel");
    registerModel<StatBuffModel>(53, "StatBuffModel");
    registerModel<StatLeechModel>(54, "StatLeechModel");
}
