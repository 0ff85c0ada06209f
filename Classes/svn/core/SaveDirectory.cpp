/*
 * Guards one process-wide string with a mutex, both built on first use; the getter's copy is made
 * while the lock is still held.
 */
#include "svn/core/SaveDirectory.h"

#include <mutex>

namespace {

std::mutex& directoryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& storedDirectory() {
    static std::string directory;
    return directory;
}

}  // namespace

std::string getSerializationFileDir() {
    std::lock_guard<std::mutex> lock(directoryMutex());
    return storedDirectory();
}

void setSerializationFileDir(const std::string& directory) {
    std::lock_guard<std::mutex> lock(directoryMutex());
    storedDirectory() = directory;
}
