#pragma once

// Installs the builders of the passive skills that act in combat ("Faith", "Weapon Focus", "Aura
// Siphon", "Quick Step", "Blood Bask", "Adrenaline", "Super Punch") behind
// `passiveSkillBuffModelForName`: each makes a fresh controller of its effect and gives its model.
void registerPassiveSkillEffects();
