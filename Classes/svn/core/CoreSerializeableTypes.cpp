/*
 * Tells the object factory how to make the core's saved types. Each number is checked on its own,
 * so a type registered earlier does not keep the others from being added.
 */
#include "svn/core/CoreSerializeableTypes.h"

#include "svn/core/MapPoint.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLRange.h"

void registerCoreSerializeableTypes() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(29)) {
        factory.registerPlainType<MapPoint>(29, "MapPoint");
    }
    if (!factory.isRegistered(30)) {
        factory.registerEngineType<MapPointObject>(30, "MapPointObject");
    }
    if (!factory.isRegistered(37)) {
        factory.registerPlainType<VTLRange>(37, "VTLRange");
    }
}
