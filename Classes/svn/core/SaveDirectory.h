#pragma once

#include <string>

// The save directory the platform names, through the host's save-directory entry. It is kept for
// whoever asks but is part of no path: saved files live in the engine's writable directory. Safe to
// set from another thread.
std::string getSerializationFileDir();
void setSerializationFileDir(const std::string& directory);
