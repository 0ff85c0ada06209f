#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "svn/core/VTLSerializeableObject.h"

// A saved engine object whose keys a test writes itself, and that keeps the dictionary it is restored
// from, so a test can look at both sides of a value.
class ProbeNode : public engine::Ref, public VTLSerializeableObject {
public:
    static constexpr int kType = 41;
    static std::function<void(ProbeNode&)> writeKeys;
    static engine::RefPtr<engine::Dictionary> lastRestored;

    void serializeCustomData() override {
        if (writeKeys) {
            writeKeys(*this);
        }
    }
    void initWithArchive(engine::Dictionary* dictionary) override { lastRestored = dictionary; }
    int getSerializeableType() const override { return kType; }
};
