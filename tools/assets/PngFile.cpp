/*
 * Converts between Image and PNG data. Encoding builds the signature and the three chunks in
 * memory by hand, with zlib supplying the compression and the checksums; writing to disk encodes
 * first and then stores the bytes in one go. Reading takes another route: SDL_image decodes the
 * file, and the surface is copied pixel by pixel into an Image.
 */
#include "tools/assets/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assets {
namespace {

// PNG stores its integers with the highest byte first, so 258 becomes 00 00 01 02.
void appendBigEndian(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>((value >> 24) & 0xff));
    out.push_back(static_cast<char>((value >> 16) & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
    out.push_back(static_cast<char>(value & 0xff));
}

// The length counts the data alone, while the checksum covers the four type letters as well, hence
// the joined string.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::string compressed(const std::string& raw) {
    // compressBound gives the worst case, so the buffer is large enough. compress2 then puts the
    // real length into `size`, and the resize cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

}  // namespace

std::string PngFile::encode(const Image& image) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    // The explicit length is needed because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    appendChunk(out, "IHDR", header);

    std::string raw;
    // Each row takes one filter byte and four bytes per pixel, so a 2x2 picture needs 18 bytes.
    raw.reserve(static_cast<std::size_t>(image.height()) * (1 + 4 * static_cast<std::size_t>(image.width())));
    for (int y = 0; y < image.height(); ++y) {
        // Every scanline starts with its filter type; zero means the bytes follow unfiltered.
        raw.push_back('\0');
        for (int x = 0; x < image.width(); ++x) {
            Rgba pixel = image.at(x, y);
            raw.push_back(static_cast<char>(pixel.r));
            raw.push_back(static_cast<char>(pixel.g));
            raw.push_back(static_cast<char>(pixel.b));
            raw.push_back(static_cast<char>(pixel.a));
        }
    }
    appendChunk(out, "IDAT", compressed(raw));
    appendChunk(out, "IEND", "");
    return out;
}

bool PngFile::write(const Image& image, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string bytes = encode(image);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open as well as a failed write, since both leave the stream in a
    // failed state.
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::optional<Image> PngFile::read(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // RGBA32 means the byte order R, G, B, A in memory on any machine, which the indices 0 to 3
    // below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the null check, so the loaded surface is released on both paths.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, because SDL may pad them beyond 4 * w bytes.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* pixel = row + 4 * x;
            image.set(x, y, {pixel[0], pixel[1], pixel[2], pixel[3]});
        }
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace assets
