#pragma once

// Registers the saved types of the core (29 MapPoint, 30 MapPointObject, 37 VTLRange) with the object
// factory. Types already registered are left alone, so calling it again is harmless.
void registerCoreSerializeableTypes();
