#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "svn/core/DescribedObject.h"

// A plain saved value for the archive tests that counts its destructions.
class TestValue : public DescribedObject {
public:
    static constexpr int kType = 26;
    static int destroyed;

    TestValue() = default;
    TestValue(const TestValue&) = default;
    TestValue& operator=(const TestValue&) = default;
    ~TestValue() override { ++destroyed; }

    int getSerializeableType() const override { return kType; }

    int n = 0;

protected:
    void describe(RecordArchive& archive) override { archive.field("n", n); }
};

// A saved engine object for the archive tests: a label, numbered references to further nodes and a
// plain value it takes when its record names one under "take". Restored constructions and builds are
// counted, in order.
class TestNode : public engine::Ref, public DescribedObject {
public:
    static constexpr int kType = 40;
    static int constructed;
    static std::vector<std::string> buildOrder;

    TestNode() { ++constructed; }
    explicit TestNode(std::string name) : label(std::move(name)) {}

    int getSerializeableType() const override { return kType; }

    std::string label;
    std::vector<engine::RefPtr<TestNode>> refs;
    std::unique_ptr<TestValue> taken;

protected:
    static std::string refKey(std::size_t index) { return "ref" + std::to_string(index + 1); }

    // The references go under "ref1", "ref2", …, read up to the first one missing.
    void describe(RecordArchive& archive) override {
        archive.field("label", label);
        if (archive.isWriting()) {
            for (std::size_t index = 0; index < refs.size(); ++index) {
                archive.field(refKey(index), refs[index]);
            }
        } else {
            for (;;) {
                engine::RefPtr<TestNode> ref;
                archive.field(refKey(refs.size()), ref);
                if (!ref) {
                    break;
                }
                refs.push_back(ref);
            }
        }
        archive.field("take", taken);
        if (archive.isReading()) {
            buildOrder.push_back(label);
        }
    }
};
