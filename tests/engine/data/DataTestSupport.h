#pragma once

#include "engine/base/Ref.h"

namespace engine::datatest {

// Counts its own destructions, to see what a container retains and releases.
class Probe : public Ref {
public:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }

    // A new probe owned only by the autorelease pool.
    static Probe* create(int* deaths) {
        auto* probe = new Probe(deaths);
        probe->autorelease();
        return probe;
    }

private:
    int* deaths_;
};

}  // namespace engine::datatest
