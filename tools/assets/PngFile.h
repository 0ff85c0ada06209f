#pragma once

#include <optional>
#include <string>

#include "tools/assets/Image.h"

namespace assets {

// Pictures to and from PNG files. Encoding is ours (8-bit RGBA, no
// filtering, zlib at a fixed level, no time stamp), so the same picture
// always gives the same bytes.
class PngFile {
public:
    static std::string encode(const Image& image);
    // False with a line on stderr when the file cannot be written.
    static bool write(const Image& image, const std::string& path);
    // Any picture SDL_image reads, as RGBA; none when it cannot be read.
    static std::optional<Image> read(const std::string& path);
};

}  // namespace assets
