/*
 * Turns the text of the asset table into lists of specs, then derives the file and frame names
 * those specs stand for. Manifest::readFile loads the text and hands it to parse, which splits
 * each line at '|' and passes the fields to a Parser that appends straight to the manifest's own
 * vectors. Line order matters: actor, family and frame lines attach to the newest sheet, and an
 * anim line to that sheet's newest family. After the last line, parse checks the derived names for
 * duplicates. Frame numbers come from FamilySpec::layout, on which frameCount and frameNames
 * build.
 */
#include "tools/assets/Manifest.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/assets/ActorLayout.h"

namespace assets {
namespace {

// Strips spaces, tabs and carriage returns from both ends, so a line ending in "\r\n" reads the
// same as one ending in "\n". Text made up of these characters alone becomes empty.
std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Cuts at every separator and trims each field, keeping empty fields so that later ones hold their
// positions. Empty text gives no fields at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    std::string field;
    while (std::getline(stream, field, separator)) {
        fields.push_back(trimmed(field));
    }
    // getline reports no field after a final separator, so it is added here: "a|b|" gives "a", "b"
    // and an empty third field.
    if (!text.empty() && text.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

// Unlike split, this drops empty items, so "a, ,b" gives two names.
std::vector<std::string> listOf(const std::string& text) {
    std::vector<std::string> items;
    for (const std::string& item : split(text, ',')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// The whole text must be a number: "12" passes, while "12x", " 12" and empty text fail.
bool parseInt(const std::string& text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The classic locale fixes '.' as the decimal point whatever the machine's settings. The eof test
// rejects trailing text, so "0.1" passes and "0.1s" does not.
bool parseFloat(const std::string& text, float& value) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> value;
    return !stream.fail() && stream.eof();
}

// A name the game looks up in one folder: no folder part, no line break.
bool isPlainName(const std::string& name) {
    // Two dots in a row are refused anywhere in the name, so "a..b.png" fails as well as "..".
    return !name.empty() && name.find_first_of("/\\\n") == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Handles one table line at a time and writes into lists it holds by reference, so those must
// outlive it. Its place in the table is kept in the lists themselves: sheets_.back() is the
// current sheet.
class Parser {
public:
    Parser(std::vector<SheetSpec>& sheets, std::vector<RecipeSpec>& pictures, std::vector<RecipeSpec>& sounds,
           std::vector<RecipeSpec>& music, std::vector<FontSpec>& fonts)
        : sheets_(sheets), pictures_(pictures), sounds_(sounds), music_(music), fonts_(fonts) {}

    // Expects at least one field, since it reads fields[0] at once. On false, `error` holds the
    // line number and the reason.
    bool line(const std::vector<std::string>& fields, int number, std::string& error) {
        const std::string& kind = fields[0];
        // Returns false so that a caller can set the message and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (fields.size() < 2 || fields[1].empty()) {
            return fail("'" + kind + "' needs a name");
        }
        // A family's second field is a comma list, so family() checks its prefixes one by one
        // instead.
        if (kind != "family" && !isPlainName(fields[1])) {
            return fail("'" + fields[1] + "' is not a plain file name");
        }
        if (kind == "sheet") {
            sheets_.push_back({fields[1], {}, {}});
            return true;
        }
        if (kind == "actor" || kind == "family" || kind == "frame") {
            if (sheets_.empty()) {
                return fail("'" + kind + "' before any sheet");
            }
            return kind == "frame"   ? frame(fields, number)
                   : kind == "actor" ? actor(fields, fail)
                                     : family(fields, fail);
        }
        if (kind == "anim") {
            return animation(fields, fail);
        }
        if (kind == "picture" || kind == "sound" || kind == "music") {
            if (fields.size() < 3 || fields[2].empty()) {
                return fail("'" + fields[1] + "' needs a style");
            }
            // The size test above guarantees three fields, so begin() + 3 is at worst end() and
            // gives an empty argument list.
            RecipeSpec recipe{fields[1], fields[2], {fields.begin() + 3, fields.end()}, number};
            (kind == "picture" ? pictures_ : kind == "sound" ? sounds_ : music_).push_back(recipe);
            return true;
        }
        if (kind == "font") {
            if (fields.size() != 3 || fields[2].empty()) {
                return fail("a font needs its source path");
            }
            fonts_.push_back({fields[1], fields[2]});
            return true;
        }
        return fail("unknown kind '" + kind + "'");
    }

private:
    template <typename Fail>
    bool actor(const std::vector<std::string>& fields, Fail fail) {
        if (fields.size() < 3 || fields[2].empty()) {
            return fail("actor '" + fields[1] + "' needs a figure");
        }
        // An actor's one prefix doubles as the name of its animation file. The non-empty figure is
        // what makes isActor() true, which in turn stops anim lines from attaching to it.
        FamilySpec family;
        family.prefixes = {fields[1]};
        family.animationFile = fields[1];
        family.figure = fields[2];
        if (fields.size() > 3) {
            family.extraAnimations = listOf(fields[3]);
        }
        sheets_.back().families.push_back(family);
        return true;
    }

    template <typename Fail>
    bool family(const std::vector<std::string>& fields, Fail fail) {
        // The figure stays empty, which marks this as an effect family, and the animations list
        // fills from the anim lines that follow.
        FamilySpec family;
        family.prefixes = listOf(fields[1]);
        for (const std::string& prefix : family.prefixes) {
            if (!isPlainName(prefix)) {
                return fail("'" + prefix + "' is not a plain prefix");
            }
        }
        if (fields.size() < 3 || !isPlainName(fields[2])) {
            return fail("family '" + fields[1] + "' needs an animation file");
        }
        family.animationFile = fields[2];
        sheets_.back().families.push_back(family);
        return true;
    }

    template <typename Fail>
    bool animation(const std::vector<std::string>& fields, Fail fail) {
        // The tests run from sheet to family to kind, because back() on an empty vector is
        // undefined. A new sheet line starts with no families, so an anim line cannot reach back
        // to the previous sheet.
        if (sheets_.empty() || sheets_.back().families.empty() || sheets_.back().families.back().isActor()) {
            return fail("'anim' outside an effect family");
        }
        AnimationSpec spec;
        spec.name = fields[1];
        if (fields.size() < 5 || fields[2].empty() || !parseInt(fields[3], spec.frames) || spec.frames < 1 ||
            spec.frames > 200) {
            return fail("anim '" + fields[1] + "' needs a style, 1 to 200 frames and a colour");
        }
        spec.style = fields[2];
        spec.colour = fields[4];
        // The delay is optional and keeps its default of 0.1 when absent. When present it must be
        // above 0 and at most 1.
        if (fields.size() > 5 &&
            (!parseFloat(fields[5], spec.delay) || spec.delay <= 0.0f || spec.delay > 1.0f)) {
            return fail("anim '" + fields[1] + "' has a bad delay");
        }
        sheets_.back().families.back().animations.push_back(spec);
        return true;
    }

    bool frame(const std::vector<std::string>& fields, int number) {
        std::string style = fields.size() > 2 ? fields[2] : "";
        // A frame line may stop after its name. With two fields the min gives begin() + 2, which
        // is end(), so the arguments are empty instead of the range starting past the end.
        sheets_.back().frames.push_back(
            {fields[1],
             style,
             {fields.begin() + std::min<std::size_t>(3, fields.size()), fields.end()},
             number});
        return true;
    }

    std::vector<SheetSpec>& sheets_;
    std::vector<RecipeSpec>& pictures_;
    std::vector<RecipeSpec>& sounds_;
    std::vector<RecipeSpec>& music_;
    std::vector<FontSpec>& fonts_;
};

}  // namespace

// Numbers frames in one run across the whole family, without restarting per animation: animations
// of 3 and 2 frames get {0, 1, 2} and {3, 4}. Reordering or resizing an animation therefore shifts
// the indices of those after it.
std::vector<AnimationLayout> FamilySpec::layout() const {
    std::vector<AnimationLayout> out;
    int next = 0;
    if (isActor()) {
        for (const ActorAnimation& animation : ActorLayout::animations(extraAnimations)) {
            AnimationLayout entry{animation.name, {}, animation.delay};
            for (int i = 0; i < animation.frames; ++i) {
                entry.frames.push_back(next++);
            }
            out.push_back(entry);
        }
        return out;
    }
    for (const AnimationSpec& animation : animations) {
        AnimationLayout entry{animation.name, {}, animation.delay};
        for (int i = 0; i < animation.frames; ++i) {
            entry.frames.push_back(next++);
        }
        out.push_back(entry);
    }
    return out;
}

int FamilySpec::frameCount() const {
    int count = 0;
    for (const AnimationLayout& animation : layout()) {
        count += static_cast<int>(animation.frames.size());
    }
    return count;
}

// The parser fills `manifest` in place, and a failure discards whatever was read so far. `error`
// is left untouched on success.
std::optional<Manifest> Manifest::parse(const std::string& text, std::string& error) {
    Manifest manifest;
    Parser parser(manifest.sheets_, manifest.pictures_, manifest.sounds_, manifest.music_, manifest.fonts_);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number matches the line in the text.
        ++number;
        std::string content = trimmed(line);
        // A '#' starts a comment only as the first character after trimming; later in a line it is
        // part of a field.
        if (content.empty() || content[0] == '#') {
            continue;
        }
        if (!parser.line(split(content, '|'), number, error)) {
            return std::nullopt;
        }
    }
    std::set<std::string> seen;
    // File names share one set across all kinds, so a sound "a.ogg" clashes with a music track
    // "a.mp3", which also yields "a.ogg".
    for (const std::string& name : manifest.fileNames()) {
        if (!seen.insert(name).second) {
            error = "'" + name + "' is made twice";
            return std::nullopt;
        }
    }
    // Frame names are checked apart from file names. A single frame called "hero_01.png" clashes
    // with the first frame of a family with prefix "hero".
    seen.clear();
    for (const std::string& name : manifest.frameNames()) {
        if (!seen.insert(name).second) {
            error = "frame '" + name + "' is made twice";
            return std::nullopt;
        }
    }
    return manifest;
}

std::optional<Manifest> Manifest::readFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

std::vector<std::string> Manifest::fileNames() const {
    std::vector<std::string> names;
    for (const SheetSpec& sheet : sheets_) {
        names.push_back(sheet.stem + ".plist");
        names.push_back(sheet.stem + ".png");
        for (const FamilySpec& family : sheet.families) {
            names.push_back(family.animationFile + ".anim");
        }
    }
    for (const RecipeSpec& picture : pictures_) {
        names.push_back(picture.name);
    }
    for (const RecipeSpec& sound : sounds_) {
        names.push_back(sound.name);
    }
    for (const RecipeSpec& track : music_) {
        names.push_back(track.name);
        // A track already named ".ogg" is listed once; adding it again would make parse report it
        // as a duplicate.
        if (musicFileFor(track.name) != track.name) {
            names.push_back(musicFileFor(track.name));
        }
    }
    for (const FontSpec& font : fonts_) {
        names.push_back(font.name);
    }
    return names;
}

std::vector<std::string> Manifest::frameNames() const {
    std::vector<std::string> names;
    for (const SheetSpec& sheet : sheets_) {
        for (const FamilySpec& family : sheet.families) {
            // Each prefix gets the full run of frames, so a family of 5 frames with 2 prefixes
            // adds 10 names.
            int count = family.frameCount();
            for (const std::string& prefix : family.prefixes) {
                for (int index = 0; index < count; ++index) {
                    names.push_back(frameName(prefix, index));
                }
            }
        }
        for (const RecipeSpec& frame : sheet.frames) {
            names.push_back(frame.name);
        }
    }
    return names;
}

std::string Manifest::musicFileFor(const std::string& name) {
    // The last dot counts, so "a.b.mp3" becomes "a.b.ogg"; a name without a dot has ".ogg"
    // appended.
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return name + ".ogg";
    }
    return name.substr(0, dot) + ".ogg";
}

std::string Manifest::frameName(const std::string& prefix, int index) {
    // Names count from 1 and are padded to two digits: index 0 gives "_01", index 9 gives "_10"
    // and index 99 gives "_100".
    int number = index + 1;
    return prefix + "_" + (number <= 9 ? "0" : "") + std::to_string(number) + ".png";
}

}  // namespace assets
