#pragma once

// Installs the builders of the passive skills that only raise stats ("Heavy Armaments", "Health Up",
// "Energy Up", "Fairy Blessing", "Critical Up", "Marksman", "Power Chew", "Cleaving Attack") behind
// `passiveSkillBuffModelForName`: each makes a fresh controller of its effect and gives its model.
void registerPassiveStatSkills();
