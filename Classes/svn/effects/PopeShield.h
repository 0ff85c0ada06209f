#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The node on the Dark Pope that shows how strong his armour is: a shield picture in four grades that
// flickers between two opacities every 0.1 s, a short pulse when he is hit or a channelling acolyte
// falls, and a hum once a second while the armour is above 0. Made at each level set-up; it lives as a
// child of the Pope's node.
class PopeShield : public engine::Node {
public:
    static PopeShield* create();

    // The node's own entry, then the flicker every 0.1 s and the hum every 1.0 s.
    void onEnter() override;
    // Every scheduled call stops.
    void onExit() override;

    // Shows the grade of the level: up to 25 "_05", to 50 "_04", to 75 "_02", above "_01"; the picture
    // only from 25 on, the brighter opacities from 50 on. The same level again changes nothing.
    void setArmorLevel(int level);
    void updateFrame();
    // "Pope_Shield_02.png" for one flicker; nothing while a pulse shows.
    void pulse();
    void hum(float dt);
    void flipShieldOpacity(float dt);

    bool isArmorLevelSet() const { return armorLevelSet_; }
    int getArmorLevel() const { return armorLevel_; }
    engine::Sprite* getShieldSprite() const { return shieldSprite_.get(); }
    std::uint8_t getLowOpacity() const { return lowOpacity_; }
    std::uint8_t getHighOpacity() const { return highOpacity_; }
    const std::string& getFrameName() const { return frameName_; }
    bool isPulseReady() const { return pulseReady_; }

private:
    PopeShield();

    bool armorLevelSet_ = false;
    int armorLevel_ = 0;
    engine::RefPtr<engine::Sprite> shieldSprite_;
    std::uint8_t lowOpacity_ = 0;
    std::uint8_t highOpacity_ = 0;
    std::string frameName_ = "Pope_Shield_01.png";
    bool pulseReady_ = true;
};
