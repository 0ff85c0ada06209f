#pragma once

#include <functional>

#include "engine/base/WeakRef.h"
#include "svn/core/VTLController.h"

// Counts the reports of a run that holds the turn engine, which ignores them meanwhile: every step
// report (17), and every hold (53) that the run itself did not send, which is how a struck player that
// rises from an extra life answers its blow. Tells its listener after each one. Counts only while
// registered.
class ReportCounter : public VTLController {
public:
    // `sender` is whatever the run's own holds carry as their turn action.
    static ReportCounter* create(engine::Ref* sender, std::function<void()> listener);

    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    // Starts from none and registers.
    void start();
    int getCount() const { return count_; }

private:
    ReportCounter() = default;

    engine::WeakRef<engine::Ref> sender_;
    std::function<void()> listener_;
    int count_ = 0;
};
