/*
 * Saving and restoring run the same describe; only the mode of the archive passed in differs.
 */
#include "svn/core/DescribedObject.h"

void DescribedObject::serializeCustomData() {
    RecordArchive archive = RecordArchive::writing(*this);
    describe(archive);
}

void DescribedObject::initWithArchive(engine::Dictionary* dictionary) {
    RecordArchive archive = RecordArchive::reading(dictionary, *this);
    describe(archive);
}
