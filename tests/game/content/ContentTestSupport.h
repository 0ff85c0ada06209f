/*
 * Parses the asset manifest on first use and shares that one copy with later callers.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/assets/Manifest.h"

namespace contenttest {

// The committed asset manifest, read once.
inline const assets::Manifest& manifest() {
    // A failed read is reported in the first caller's test and leaves a default manifest.
    static const assets::Manifest parsed = [] {
        std::string error;
        std::optional<assets::Manifest> read = assets::Manifest::readFile(VTL_MANIFEST_FILE, error);
        EXPECT_TRUE(read.has_value()) << error;
        return read.value_or(assets::Manifest());
    }();
    return parsed;
}

}  // namespace contenttest
