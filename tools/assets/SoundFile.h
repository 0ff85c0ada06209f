#pragma once

#include <string>
#include <vector>

namespace assets {

// Writes mono samples (-1..1) as 16-bit PCM WAV or as Ogg Vorbis. The Ogg
// stream's serial number comes from the file name, so the bytes repeat.
class SoundFile {
public:
    static std::string wav(const std::vector<float>& samples, int sampleRate);
    static std::string ogg(const std::vector<float>& samples, int sampleRate, long serial);
    // False with a line on stderr when the file cannot be written.
    static bool write(const std::string& bytes, const std::string& path);
};

}  // namespace assets
