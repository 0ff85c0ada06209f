#include "svn/world/WorldSerializeableTypes.h"

#include "svn/core/ObjectFactory.h"
#include "svn/items/SuperItem.h"

void registerWorldSerializeableTypes() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(55)) {
        factory.registerEngineType<SuperItem>(55, "SuperItem");
    }
}
