/*
 * Turns float samples into complete sound files held in memory, and stores such bytes on disk. The
 * WAV path writes a fixed header followed by rounded integers. The Ogg path feeds the samples to
 * the Vorbis encoder in chunks, passes the resulting packets to an Ogg stream and collects the
 * finished pages in a string. Both results go through the same write step.
 */
#include "tools/assets/SoundFile.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assets {
namespace {

// The lowest byte goes first, as WAV requires: 44100 in four bytes becomes 44 AC 00 00 in hex.
// `bytes` must not exceed 4, the size of the value.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// The page only points into memory owned by the Ogg stream, which later calls may reuse, so its
// bytes are copied out at once.
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

std::string SoundFile::wav(const std::vector<float>& samples, int sampleRate) {
    std::string out = "RIFF";
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own eight-byte header: 4 for the WAVE tag, 24 for the format
    // chunk and 8 for the data chunk's header make 36.
    appendLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2);  // PCM
    appendLittleEndian(out, 1, 2);  // mono
    appendLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per sample frame and bits per sample. These must agree with
    // each other and with the two bytes written per sample below.
    appendLittleEndian(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    appendLittleEndian(out, 2, 2);
    appendLittleEndian(out, 16, 2);
    out += "data";
    appendLittleEndian(out, dataBytes, 4);
    for (float sample : samples) {
        // Clamping comes before the conversion, so loud samples flatten instead of wrapping round.
        // The scale is symmetric: 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        appendLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

std::string SoundFile::ogg(const std::vector<float>& samples, int sampleRate, long serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Sets up one channel at variable bit rate. When the encoder refuses the settings, the caller
    // gets an empty string.
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial within the positive range of an int.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));

    std::string out;
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out even when they don't fill a page, so the audio starts on a
    // new page as Vorbis in Ogg demands.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    constexpr std::size_t kChunk = 4096;
    std::size_t done = 0;
    bool finished = false;
    while (!finished) {
        std::size_t count = std::min(kChunk, samples.size() - done);
        // Writing zero samples tells the encoder that the input has ended. 10000 samples take
        // passes of 4096, 4096 and 1808, then this one; an empty input comes here at once.
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(done),
                      samples.begin() + static_cast<std::ptrdiff_t>(done + count), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // The encoder buffers its input, so one chunk may yield several blocks or none.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    finished = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (count == 0) {
            // Pushes out packets still waiting for a full page, so that the end of the sound isn't
            // lost.
            while (ogg_stream_flush(&stream, &page) != 0) {
                appendPage(out, page);
            }
            finished = true;
        }
    }
    // The block and the encoder state are cleared before the info they were set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool SoundFile::write(const std::string& bytes, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assets
