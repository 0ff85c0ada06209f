#pragma once

#include "svn/loop/ConsoleController.h"

// The four process-wide controller records as a new process has them: no button, centred sticks and
// no lock.
inline void resetControllerRecords() {
    for (int n = 1; n <= ConsoleController::kControllers; ++n) {
        ConsoleController* record = getController(n);
        record->clear();
        record->updateJoystick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        record->setLockTimer(0.0f);
    }
}
