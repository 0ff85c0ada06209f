#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/assets/FigureTable.h"
#include "tools/assets/Image.h"
#include "tools/assets/Manifest.h"

namespace assets {

// Makes every asset of the manifest into one folder: sheets with their
// textures and animation sets, pictures, sounds, music and fonts. A name
// that the committed resources already hold is left to them. A file whose
// bytes are unchanged is not rewritten, and files made by an earlier run
// that the manifest no longer names are removed, so the folder always
// matches the manifest.
class AssetBuilder {
public:
    struct Sources {
        std::string tileSetPath;
        std::string fontPath;
        // Files of these names are not made here.
        std::set<std::string> committed;
    };

    AssetBuilder(const Manifest& manifest, const FigureTable& figures, Sources sources);

    // False, after a line on stderr per problem, when something could not be made.
    bool build(const std::string& outputDirectory);
    const std::vector<std::string>& written() const { return written_; }

    // The text of a family's animation set.
    static std::string animationText(const FamilySpec& family);
    // The figure for a name, or an empty picture (with a line on stderr) when the table lacks it.
    Image figure(const std::string& name) const;

private:
    bool emit(const std::string& name, const std::string& bytes);
    bool buildSheet(const SheetSpec& sheet);
    void addFamilyFrames(const FamilySpec& family, class SheetBuilder& builder) const;
    void removeStaleFiles();

    const Manifest& manifest_;
    const FigureTable& figures_;
    Sources sources_;
    Image tiles_;
    std::string directory_;
    std::vector<std::string> written_;
    bool ok_ = true;
};

}  // namespace assets
