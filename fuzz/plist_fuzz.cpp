#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/PropertyList.h"

// Property lists come from outside: any bytes must give a value or none, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PropertyList::readData(reinterpret_cast<const char*>(data), size);
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
