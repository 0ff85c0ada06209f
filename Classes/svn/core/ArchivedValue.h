#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "svn/core/VTLSerializeableObject.h"

// The box in which a restore holds a plain saved value (one without a reference count) so that it can
// stand in records' dictionaries and arrays. The box owns the value until a parent takes it; a value
// nobody takes dies with the box when the restore ends.
class ArchivedValue : public engine::Ref {
public:
    // A new autoreleased box owning the value.
    static ArchivedValue* create(std::unique_ptr<VTLSerializeableObject> value);

    // The value while it is still in the box, else none.
    const VTLSerializeableObject* peek() const { return value_.get(); }
    // Hands the value over; the box is empty afterwards.
    std::unique_ptr<VTLSerializeableObject> take();
    bool wasTaken() const { return taken_; }

private:
    explicit ArchivedValue(std::unique_ptr<VTLSerializeableObject> value) : value_(std::move(value)) {}

    std::unique_ptr<VTLSerializeableObject> value_;
    bool taken_ = false;
};
