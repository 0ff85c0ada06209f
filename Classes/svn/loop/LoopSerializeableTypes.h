#pragma once

// Registers the saved types of the game loop (2 AggroModel, 16 FamiliarBehaviourModel, 58 TurnActionModel,
// 59 SummonTurnActionModel) with the object factory. Types already registered are left alone, so calling
// it again is harmless.
void registerLoopSerializeableTypes();
