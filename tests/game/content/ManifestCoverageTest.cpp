#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentTestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = VTL_SOURCE_DIR;
const std::string kExpectedUnused = kSource + "/tools/assets/unused-yet.txt";

std::string readWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every file of the game's code and of the committed content that can name an asset.
std::vector<fs::path> namingFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"Classes", "jni", "Resources"}) {
        fs::path root = fs::path(kSource) / folder;
        if (!fs::is_directory(root)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

struct Reference {
    std::string name;
    std::string where;
};

// Asset names written in quotes or as property-list strings, patterns ("items_0%i.png") included, and
// the animation files that sets are asked for by name, in the code or in a monster definition.
std::vector<Reference> referencedNames() {
    static const std::regex kQuoted(R"re(["<>]([^"<>\n]{1,120}\.(png|plist|wav|mp3|ogg|ttf|anim))["<])re");
    static const std::regex kSetRequest(R"re(animationSetWithName\(\s*"[^"]*"\s*,\s*"([^"]+)"\s*\))re");
    // A monster definition names its animation set by file name without ".anim".
    static const std::regex kMonsterSet(R"re(<key>Animations</key><string>([^<]+)</string>)re");
    std::vector<Reference> found;
    for (const fs::path& file : namingFiles()) {
        std::string text = readWhole(file);
        std::string where = fs::relative(file, kSource).string();
        for (std::sregex_iterator it(text.begin(), text.end(), kQuoted), end; it != end; ++it) {
            found.push_back({(*it)[1].str(), where});
        }
        for (const std::regex* set : {&kSetRequest, &kMonsterSet}) {
            for (std::sregex_iterator it(text.begin(), text.end(), *set), end; it != end; ++it) {
                found.push_back({(*it)[1].str() + ".anim", where});
            }
        }
    }
    return found;
}

// Definition tables ship as content data, not as art: they are not the manifest's.
bool isDataTable(const std::string& name) {
    static const std::set<std::string> kTables = {"Armors.plist",        "Consumables.plist",
                                                  "Miscellaneous.plist", "ShieldDefinitions.plist",
                                                  "Weapons.plist",       "PlayerClasses.plist"};
    return kTables.count(name) != 0 || name.ends_with(" Def.plist") ||
           fs::exists(fs::path(kSource) / "Resources" / name);
}

std::set<std::string> everyManifestName() {
    std::set<std::string> names;
    for (const std::string& name : contenttest::manifest().fileNames()) {
        names.insert(name);
    }
    for (const std::string& name : contenttest::manifest().frameNames()) {
        names.insert(name);
    }
    return names;
}

bool isPattern(const std::string& name) {
    return name.find('%') != std::string::npos;
}

// "items_0%i.png" as a regular expression over names: %i and %d a number, %s any text.
std::regex patternFor(const std::string& name) {
    std::string expression;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%' && i + 1 < name.size()) {
            char kind = name[++i];
            expression += kind == 's' ? ".+" : "[0-9]+";
            continue;
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            expression += '\\';
        }
        expression += c;
    }
    return std::regex(expression);
}

bool matchesAny(const std::regex& pattern, const std::set<std::string>& names) {
    for (const std::string& name : names) {
        if (std::regex_match(name, pattern)) {
            return true;
        }
    }
    return false;
}

std::set<std::string> expectedUnused() {
    std::set<std::string> names;
    std::istringstream lines(readWhole(kExpectedUnused));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#') {
            names.insert(line);
        }
    }
    return names;
}

// Names the content tables and data carry rather than the code: content files refer to them
// by name, the code by a pattern or not at all until the content exists.
bool isUsedBy(const std::string& name, const std::vector<Reference>& references) {
    for (const Reference& reference : references) {
        if (reference.name == name) {
            return true;
        }
        if (isPattern(reference.name) && std::regex_match(name, patternFor(reference.name))) {
            return true;
        }
    }
    return false;
}

TEST(ManifestCoverage, EveryAssetNamedByTheCodeOrTheContentIsInTheManifest) {
    std::set<std::string> names = everyManifestName();
    for (const Reference& reference : referencedNames()) {
        if (isDataTable(reference.name)) {
            continue;
        }
        bool known = isPattern(reference.name) ? matchesAny(patternFor(reference.name), names)
                                               : names.count(reference.name) != 0;
        EXPECT_TRUE(known) << "'" << reference.name << "' (named in " << reference.where
                           << ") is made by no line of tools/assets/manifest.txt";
    }
}

// The other direction: a manifest name no code or content asks for is either listed as not yet
// used, or the manifest carries dead weight. Listed names that have come into use must leave the list.
TEST(ManifestCoverage, EveryManifestFileIsUsedOrListedAsNotYetUsed) {
    std::vector<Reference> references = referencedNames();
    std::set<std::string> unused = expectedUnused();
    std::set<std::string> files;
    for (const std::string& name : contenttest::manifest().fileNames()) {
        files.insert(name);
    }
    for (const std::string& name : files) {
        // Sheet textures and the Ogg files made for ".mp3" names are reached through another name.
        bool madeFor =
            (name.ends_with(".png") && files.count(name.substr(0, name.size() - 4) + ".plist") != 0) ||
            (name.ends_with(".ogg") && files.count(name.substr(0, name.size() - 4) + ".mp3") != 0);
        if (madeFor) {
            continue;
        }
        bool used = isUsedBy(name, references);
        if (used) {
            EXPECT_EQ(unused.count(name), 0u)
                << "'" << name << "' is used now: remove it from " << kExpectedUnused;
        } else {
            EXPECT_EQ(unused.count(name), 1u)
                << "'" << name << "' is used by no code or content and is not listed in " << kExpectedUnused;
        }
    }
    for (const std::string& name : unused) {
        EXPECT_EQ(files.count(name), 1u)
            << "'" << name << "' in " << kExpectedUnused << " is not in the manifest";
    }
}

}  // namespace
