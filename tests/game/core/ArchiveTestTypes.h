#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLSerializeableObject.h"

// A plain saved value for the archive tests that counts its destructions.
class TestValue : public VTLSerializeableObject {
public:
    static constexpr int kType = 26;
    static int destroyed;

    TestValue() = default;
    TestValue(const TestValue&) = default;
    TestValue& operator=(const TestValue&) = default;
    ~TestValue() override { ++destroyed; }

    void serializeCustomData() override { serializeInt("n", n); }
    void initWithArchive(engine::Dictionary* dictionary) override { n = deserializeInt(dictionary, "n"); }
    int getSerializeableType() const override { return kType; }

    int n = 0;
};

// A saved engine object for the archive tests: a label, numbered references to further nodes and a
// plain value it takes when its record names one under "take". Restored constructions and builds are
// counted, in order.
class TestNode : public engine::Ref, public VTLSerializeableObject {
public:
    static constexpr int kType = 40;
    static int constructed;
    static std::vector<std::string> buildOrder;

    TestNode() { ++constructed; }
    explicit TestNode(std::string name) : label(std::move(name)) {}

    void serializeCustomData() override {
        serializeString("label", label);
        for (std::size_t index = 0; index < refs.size(); ++index) {
            serializeObj("ref" + std::to_string(index + 1), refs[index]);
        }
    }
    void initWithArchive(engine::Dictionary* dictionary) override {
        label = deserializeString(dictionary, "label");
        for (int index = 1;; ++index) {
            auto* node = deserializeObject<TestNode>(dictionary, "ref" + std::to_string(index));
            if (node == nullptr) {
                break;
            }
            refs.emplace_back(node);
        }
        taken = takeValue<TestValue>(dictionary, "take");
        buildOrder.push_back(label);
    }
    int getSerializeableType() const override { return kType; }

    std::string label;
    std::vector<engine::RefPtr<TestNode>> refs;
    std::unique_ptr<TestValue> taken;
};
