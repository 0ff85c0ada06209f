/*
 * Boxes a plain value and hands it out once.
 */
#include "svn/core/ArchivedValue.h"

ArchivedValue* ArchivedValue::create(std::unique_ptr<VTLSerializeableObject> value) {
    auto* box = new ArchivedValue(std::move(value));
    box->autorelease();
    return box;
}

std::unique_ptr<VTLSerializeableObject> ArchivedValue::take() {
    // Must come before the move, which empties value_; taking from an empty box never sets the
    // flag.
    taken_ = taken_ || value_ != nullptr;
    return std::move(value_);
}
