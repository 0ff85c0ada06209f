/*
 * Gives audio tests a throwaway folder that serves as the resource root, with helpers that put
 * files into it. Construction remembers the current root and switches to the new folder;
 * destruction switches back before deleting it. The root is state of the FileUtils singleton, so
 * nested instances must end in reverse order of creation.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileUtils.h"

namespace engine::audiotest {

// A temporary folder made the resource root while it lives; removed afterwards with its files.
class TemporaryResources {
public:
    TemporaryResources() : oldRoot_(FileUtils::getInstance().getResourceRoot()) {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string
        // that outlives the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "vtl-audio-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        folder_ = made != nullptr ? made : "";
        FileUtils::getInstance().setResourceRoot(folder_);
    }
    ~TemporaryResources() {
        FileUtils::getInstance().setResourceRoot(oldRoot_);
        // With an error_code, remove_all reports failure instead of throwing, since an exception
        // leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TemporaryResources(const TemporaryResources&) = delete;
    TemporaryResources& operator=(const TemporaryResources&) = delete;

    // Returns the full path written.
    std::string add(const std::string& name, const std::string& bytes) const {
        std::string path = folder_ + "/" + name;
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string addCopy(const std::string& name, const std::string& source) const {
        std::string path = folder_ + "/" + name;
        std::filesystem::copy_file(source, path);
        return path;
    }

private:
    std::string oldRoot_;
    std::string folder_;
};

}  // namespace engine::audiotest
