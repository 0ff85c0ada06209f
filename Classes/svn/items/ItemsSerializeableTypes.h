#pragma once

// Registers the saved types of items (55 SuperItem, 56 SuperItemEffect, 57 TriggeredBuff,
// 63 WeaponProficiency) with the object factory. Types already registered are left alone, so calling
// it again is harmless.
void registerItemsSerializeableTypes();
