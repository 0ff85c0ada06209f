/*
 * Reads the tile set, then walks the manifest's sheets, pictures, sounds, music and fonts in turn,
 * making each entry into bytes that go out through emit. That shared path records every name it
 * handles in written_ and clears ok_ when a write fails, after which the run carries on with the
 * next entry. Only an unreadable tile set ends the run at once. Pruning has to come last, because
 * it compares the finished written_ list with the stamp the previous run left in the folder.
 */
#include "tools/assets/AssetBuilder.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/assets/ActorFrames.h"
#include "tools/assets/ActorLayout.h"
#include "tools/assets/EffectFrames.h"
#include "tools/assets/PicturePainter.h"
#include "tools/assets/PngFile.h"
#include "tools/assets/SheetBuilder.h"
#include "tools/assets/SoundFile.h"
#include "tools/assets/Synth.h"
#include "tools/assets/TextRenderer.h"

namespace assets {
namespace {

constexpr const char* kStampName = ".generated";

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// to_chars gives the shortest text that reads back as the same float and ignores the locale, so
// 0.1f becomes "0.1" and the output bytes stay stable.
std::string formatDelay(float delay) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), delay);
    return error == std::errc() ? std::string(buffer, end) : "0.1";
}

// The whole argument has to be a number: "12x", an empty string, a value too large for int and a
// missing index all give the fallback.
int intArgument(const std::vector<std::string>& arguments, std::size_t index, int fallback) {
    if (index >= arguments.size()) {
        return fallback;
    }
    int value = fallback;
    const std::string& text = arguments[index];
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

AssetBuilder::AssetBuilder(const Manifest& manifest, const FigureTable& figures, Sources sources)
    : manifest_(manifest), figures_(figures), sources_(std::move(sources)) {}

// Cuts from tiles_, which build fills. A miss is printed but does not touch ok_.
Image AssetBuilder::figure(const std::string& name) const {
    Image image = figures_.cut(tiles_, name);
    if (image.empty()) {
        std::fprintf(stderr, "figure '%s' is not in the tile mapping or lies outside the tile set\n",
                     name.c_str());
    }
    return image;
}

bool AssetBuilder::emit(const std::string& name, const std::string& bytes) {
    if (sources_.committed.count(name) != 0) {
        return true;
    }
    // Recorded before the comparison below, so that an unchanged file still counts as made;
    // otherwise removeStaleFiles would delete it.
    written_.push_back(name);
    std::string path = directory_ + "/" + name;
    std::error_code ignored;
    // The existence test is needed because readWhole returns the same empty string for a missing
    // file and an empty one.
    if (std::filesystem::exists(path, ignored) && readWhole(path) == bytes) {
        return true;
    }
    if (!SoundFile::write(bytes, path)) {
        ok_ = false;
        return false;
    }
    return true;
}

// An animation with frames 0 and 1 and a delay of 0.1 becomes its name, "0 0.1", "1 0.1" and a
// blank line that closes the block.
std::string AssetBuilder::animationText(const FamilySpec& family) {
    std::string text;
    for (const AnimationLayout& animation : family.layout()) {
        text += animation.name + "\n";
        for (int index : animation.frames) {
            text += std::to_string(index) + " " + formatDelay(animation.delay) + "\n";
        }
        text += "\n";
    }
    return text;
}

// Gathers the frames of all animations in one list first, so numbering runs on between them: after
// an animation of 4 frames the next one starts at 4. Each prefix then gets the same pictures under
// its own names.
void AssetBuilder::addFamilyFrames(const FamilySpec& family, SheetBuilder& builder) const {
    std::vector<Image> frames;
    if (family.isActor()) {
        Image source = figure(family.figure);
        if (source.empty()) {
            // An opaque magenta square replaces a missing figure, so the family keeps its full
            // count of frames.
            source = Image(32, 32, Rgba{255, 0, 255, 255});
        }
        for (const ActorAnimation& animation : ActorLayout::animations(family.extraAnimations)) {
            for (int step = 0; step < animation.frames; ++step) {
                frames.push_back(
                    ActorFrames::frame(source, animation.pose, animation.facing, step, animation.frames));
            }
        }
    } else {
        auto lookup = [this](const std::string& name) { return figure(name); };
        for (const AnimationSpec& animation : family.animations) {
            Rgba colour = Rgba::fromHex(animation.colour.c_str());
            for (int step = 0; step < animation.frames; ++step) {
                frames.push_back(
                    EffectFrames::frame(animation.style, colour, step, animation.frames, lookup));
            }
        }
    }
    for (const std::string& prefix : family.prefixes) {
        for (std::size_t index = 0; index < frames.size(); ++index) {
            builder.add(Manifest::frameName(prefix, static_cast<int>(index)), frames[index]);
        }
    }
}

// The result is ok_ for the whole run so far, so an earlier failure makes it false for later
// sheets too.
bool AssetBuilder::buildSheet(const SheetSpec& sheet) {
    TextRenderer text(sources_.fontPath);
    PicturePainter painter([this](const std::string& name) { return figure(name); }, text);
    SheetBuilder builder;
    for (const FamilySpec& family : sheet.families) {
        addFamilyFrames(family, builder);
        emit(family.animationFile + ".anim", animationText(family));
    }
    for (const RecipeSpec& frame : sheet.frames) {
        builder.add(frame.name, painter.paint(frame.style, frame.arguments));
    }
    Image texture = builder.texture();
    emit(sheet.stem + ".png", PngFile::encode(texture));
    emit(sheet.stem + ".plist", builder.description(sheet.stem + ".png"));
    return ok_;
}

bool AssetBuilder::build(const std::string& outputDirectory) {
    directory_ = outputDirectory;
    written_.clear();
    ok_ = true;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    std::optional<Image> tiles = PngFile::read(sources_.tileSetPath);
    if (!tiles) {
        std::fprintf(stderr, "cannot read the tile set %s\n", sources_.tileSetPath.c_str());
        // Leaving here skips removeStaleFiles. With written_ still empty, that step would delete
        // what the last run made.
        return false;
    }
    tiles_ = *tiles;

    for (const SheetSpec& sheet : manifest_.sheets()) {
        buildSheet(sheet);
    }
    TextRenderer text(sources_.fontPath);
    PicturePainter painter([this](const std::string& name) { return figure(name); }, text);
    for (const RecipeSpec& picture : manifest_.pictures()) {
        emit(picture.name, PngFile::encode(painter.paint(picture.style, picture.arguments)));
    }
    for (const RecipeSpec& sound : manifest_.sounds()) {
        // The argument is a percentage: 150 gives 1.5, and a missing one gives 1.0.
        float pitch = static_cast<float>(intArgument(sound.arguments, 0, 100)) / 100.0f;
        emit(sound.name, SoundFile::wav(Synth::effect(sound.style, sound.name, pitch), Synth::kSampleRate));
    }
    for (const RecipeSpec& track : manifest_.music()) {
        // Arguments go by position, so the number after the mode can only be given together with a
        // mode.
        std::string mode = track.arguments.size() > 2 ? track.arguments[2] : "minor";
        std::vector<float> samples =
            Synth::track(track.name, intArgument(track.arguments, 0, 100),
                         intArgument(track.arguments, 1, 57), mode, intArgument(track.arguments, 3, 24));
        emit(Manifest::musicFileFor(track.name),
             SoundFile::ogg(samples, Synth::kSampleRate, Synth::seedFor(track.name)));
    }
    for (const FontSpec& font : manifest_.fonts()) {
        std::string bytes = readWhole(font.source);
        // An empty source counts as unreadable too, and the remaining fonts are still made.
        if (bytes.empty()) {
            std::fprintf(stderr, "cannot read the font %s\n", font.source.c_str());
            ok_ = false;
            continue;
        }
        emit(font.name, bytes);
    }
    removeStaleFiles();
    return ok_;
}

// If the stamp lists a and b and this run made b and c, a is deleted and the new stamp lists b and
// c. Files that no stamp listed are left alone, and a first run finds no stamp and removes
// nothing.
void AssetBuilder::removeStaleFiles() {
    std::string stampPath = directory_ + "/" + kStampName;
    std::set<std::string> now(written_.begin(), written_.end());
    std::istringstream before(readWhole(stampPath));
    std::string name;
    while (std::getline(before, name)) {
        // A name that became committed since the last run is absent from now, so it needs its own
        // test to be kept.
        if (!name.empty() && now.count(name) == 0 && sources_.committed.count(name) == 0) {
            std::error_code ignored;
            std::filesystem::remove(directory_ + "/" + name, ignored);
        }
    }
    std::string stamp;
    for (const std::string& written : written_) {
        stamp += written + "\n";
    }
    if (readWhole(stampPath) != stamp) {
        SoundFile::write(stamp, stampPath);
    }
}

}  // namespace assets
