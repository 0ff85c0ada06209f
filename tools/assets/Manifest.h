#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assets {

// One frame animation of a family: its name and, per frame, the family's frame index and delay.
struct AnimationLayout {
    std::string name;
    std::vector<int> frames;
    float delay = 0.1f;
};

// How a family's pictures are drawn: an actor's poses from a figure, or an effect style per animation.
struct AnimationSpec {
    std::string name;
    std::string style;
    int frames = 1;
    std::string colour;
    float delay = 0.1f;
};

// A run of frames named "<prefix>_NN.png" in one sheet, with the animation set that plays them.
struct FamilySpec {
    // The first prefix names the frames; every alias carries the same pictures under its own prefix.
    std::vector<std::string> prefixes;
    std::string animationFile;
    // Set for an actor: the figure its poses are drawn from.
    std::string figure;
    // Actors' animations beyond the standard set; a name ending in '-' is played per direction.
    std::vector<std::string> extraAnimations;
    std::vector<AnimationSpec> animations;

    bool isActor() const { return !figure.empty(); }
    // Every animation of the set with its frames, in file order.
    std::vector<AnimationLayout> layout() const;
    int frameCount() const;
};

// One recipe with its arguments: a single sheet frame, a picture, a sound or a track.
struct RecipeSpec {
    std::string name;
    std::string style;
    std::vector<std::string> arguments;
    int line = 0;
};

struct SheetSpec {
    std::string stem;
    std::vector<FamilySpec> families;
    std::vector<RecipeSpec> frames;
};

struct FontSpec {
    std::string name;
    std::string source;
};

// The committed table of every asset the game names, with how each is made.
// A line is `kind | field | field ...`; '#' starts a comment line.
//   sheet   | stem                          the sheet "stem.plist" with its texture "stem.png"
//   actor   | prefix | figure [| extras]    an actor's frames and its animation set "prefix.anim"
//   family  | prefix[, alias...] | file     effect frames, animated by the `anim` lines below it
//   anim    | name | style | frames | colour [| delay]
//   frame   | frame name | style [| args]   one named frame of the current sheet
//   picture | file | style [| args]
//   sound   | file | style [| args]         a short effect, written as WAV
//   music   | file | style [| args]         a looping track, written as Ogg Vorbis under the same stem
//   font    | file | source path
class Manifest {
public:
    // None, with the line and reason in `error`, for a malformed table.
    static std::optional<Manifest> parse(const std::string& text, std::string& error);
    static std::optional<Manifest> readFile(const std::string& path, std::string& error);

    const std::vector<SheetSpec>& sheets() const { return sheets_; }
    const std::vector<RecipeSpec>& pictures() const { return pictures_; }
    const std::vector<RecipeSpec>& sounds() const { return sounds_; }
    const std::vector<RecipeSpec>& music() const { return music_; }
    const std::vector<FontSpec>& fonts() const { return fonts_; }

    // Every file name the game may ask for: sheets and their textures, pictures, animation sets
    // (with ".anim"), sounds, music as named (".mp3" included) and fonts.
    std::vector<std::string> fileNames() const;
    // Every sprite frame name the sheets hold.
    std::vector<std::string> frameNames() const;
    // The file a music name is made as: the same stem with ".ogg".
    static std::string musicFileFor(const std::string& name);
    // "prefix_NN.png" for the 0-based index, as animation sets name their frames.
    static std::string frameName(const std::string& prefix, int index);

private:
    std::vector<SheetSpec> sheets_;
    std::vector<RecipeSpec> pictures_;
    std::vector<RecipeSpec> sounds_;
    std::vector<RecipeSpec> music_;
    std::vector<FontSpec> fonts_;
};

}  // namespace assets
