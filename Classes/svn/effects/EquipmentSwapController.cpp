/*
 * Builds the controller for the skill that swaps the player's fist, either from a save or new
 * around a named catalogue item. Both ways end in an autoreleased controller, so a caller that
 * wants to keep it must retain it.
 */
#include "svn/effects/EquipmentSwapController.h"

#include "engine/base/Log.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"

EquipmentSwapController* EquipmentSwapController::createEquipmentSwapController(Actor* actor,
                                                                                engine::Array* models,
                                                                                const char* itemName) {
    auto* controller = new EquipmentSwapController();
    if (actor != nullptr) {
        controller->initWithActor(actor, models);
        // This has to follow `initWithActor`, which brings the saved models in. A model without an
        // item has nothing to finish and is skipped.
        forEachBuffModel<EquipmentSwapModel>(*controller, [](EquipmentSwapModel* model) {
            if (SuperItem* item = model->getItem()) {
                item->postLoadInit();
            }
        });
    } else {
        SuperItem* item = itemWithName(itemName != nullptr ? itemName : "", false);
        if (item == nullptr) {
            engine::log("Super Punch: the item catalogue has no \"%s\"; the skill gives no fist",
                        itemName != nullptr ? itemName : "");
        }
        controller->initWithInitialModel(EquipmentSwapModel::createEquipmentSwapModel(item));
    }
    controller->autorelease();
    return controller;
}
