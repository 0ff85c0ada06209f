/*
 * Builds the shield's turn counter; its tick and impact calls are empty, so the model carries just
 * what `initBuffModel` is given, and the shielding itself is done by the controller.
 */
#include "svn/effects/ProjectileReflectorModel.h"

ProjectileReflectorModel* ProjectileReflectorModel::createProjectileReflectorModel(int turns, bool) {
    auto* model = new ProjectileReflectorModel();
    model->initBuffModel("ProjectileReflector", StackTypeStack, turns, 1, "");
    model->autorelease();
    return model;
}

void ProjectileReflectorModel::tickForActor(Actor*) {}

void ProjectileReflectorModel::projectileImpacted() {}
