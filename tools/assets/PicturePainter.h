#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assets/Image.h"

namespace assets {

class TextRenderer;

// Draws the pictures and single sheet frames of the interface and the
// scenes from a style and its arguments (see `styles()` for the list).
class PicturePainter {
public:
    using FigureLookup = std::function<Image(const std::string&)>;

    PicturePainter(FigureLookup figures, TextRenderer& text);

    // The known styles with their arguments, for error messages and the manifest's own check.
    static const std::vector<std::string>& styles();
    static bool knowsStyle(const std::string& style);
    // An unknown style or bad arguments draw a magenta placeholder square, so a mistake shows.
    Image paint(const std::string& style, const std::vector<std::string>& arguments);

private:
    Image scene(const std::vector<std::string>& arguments);
    Image atlas(const std::vector<std::string>& arguments) const;

    FigureLookup figures_;
    TextRenderer& text_;
};

}  // namespace assets
