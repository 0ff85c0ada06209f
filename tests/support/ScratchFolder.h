#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A folder of this test program's own run (under the run's temporary folder, which the test main makes
// and removes), so that tests of programs running side by side never share files.
inline std::string scratchFolder(const std::string& name) {
    const char* temporary = std::getenv("TMPDIR");
    std::filesystem::path folder =
        std::filesystem::path(temporary != nullptr ? temporary : VTL_BINARY_DIR) / name;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}
