#pragma once

#include <optional>

#include "svn/loop/ConsoleController.h"
#include "svn/loop/OuyaControllerButton.h"

// The button that the title and score screens take from one poll of a controller record: the first of
// face up (Y), face down (O), face right (A), face left (U), the d-pad or the left stick's direction (up,
// right, down, left), R1, R2, L1, L2 and Home. Asking the record for a button starts its lock as
// isKeyDown does.
std::optional<_ouyaControllerButton> polledMenuButton(ConsoleController& record, float leftX, float leftY);
