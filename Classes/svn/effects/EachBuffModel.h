#pragma once

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "svn/effects/BuffController.h"

// Visits every model in effect on the controller that is of the class `Model`, over a snapshot, so
// that a visit may take a model off the controller.
template <typename Model, typename Visit>
void forEachBuffModel(const BuffController& controller, Visit visit) {
    const engine::RefPtr<engine::Array> models = controller.getBuffModels();
    for (engine::Ref* entry : *models) {
        if (auto* model = dynamic_cast<Model*>(entry)) {
            visit(model);
        }
    }
}
