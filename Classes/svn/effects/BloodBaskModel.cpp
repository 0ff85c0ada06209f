/*
 * Heals the actor a fixed amount per bleeding blow and reports the whole points gained in two log
 * lines and over the actor's head. The report rests on health measured before and after the
 * setter, and the display is skipped when there is no shared map.
 */
#include "svn/effects/BloodBaskModel.h"

#include <array>
#include <cmath>
#include <string>

#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kCriticalHeal = 6.0f;
constexpr float kHeal = 1.0f;

constexpr std::array<const char*, 11> kTastes = {
    "savoury.",
    "bitter.",
    "extroverted and blowzy.",
    "oaky, with fine tannins.",
    "like fowl turkey.",
    "like victory!",
    "almost, but not quite entirely unlike blood.",
    "like your mom used to make.",
    "salty.",
    "like a tangerine dream.",
    "like almonds.",
};

}  // namespace

BloodBaskModel* BloodBaskModel::createBloodBaskModel() {
    auto* model = new BloodBaskModel();
    model->initBuffModel("Blood Bask", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void BloodBaskModel::actorBled(Actor* actor, bool critical) {
    if (getLevel() == 0 || actor == nullptr) {
        return;
    }
    // Only the old health is cut to whole points: from 9.5 a heal of 1 gives 10.5, and trunc(10.5
    // - 9) is a gain of 1.
    const float oldHealth = std::trunc(actor->getHealth());
    actor->setHealth(actor->getHealth() + (critical ? kCriticalHeal : kHeal));
    const int gain = static_cast<int>(std::trunc(actor->getHealth() - oldHealth));
    if (gain < 1) {
        return;
    }
    // The draw starts at 1, so one is taken off to reach the table's indices 0 to 10.
    const char* taste = kTastes[static_cast<std::size_t>(randomInt(1, static_cast<int>(kTastes.size())) - 1)];
    postLogText(
        (actor->getName() + " soaked up some blood, restoring " + std::to_string(gain) + " health").c_str());
    postLogText((std::string("Tasted ") + taste).c_str());
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->displayHealOverActor(actor, gain, critical);
    }
}
