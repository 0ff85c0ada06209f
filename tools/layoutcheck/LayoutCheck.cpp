/*
 * Checks layout files against LayoutRules and prints each distinct failure line once. run parses
 * the arguments, reads every template into a small LayoutRules::Template, then gives each layout's
 * text, its kind and all the templates to checkEverything. Files that cannot be read become
 * failure lines of their own and the run goes on, while bad arguments end it before any file is
 * opened. Reading a template goes through the engine's shared FileUtils and TextureCache, so it
 * changes state outside this code.
 */
#include "tools/layoutcheck/LayoutCheck.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TileMap.h"
#include "engine/scene/TileMapLayer.h"
#include "svn/world/LayoutRules.h"

namespace layoutcheck {

namespace {

const char* const kUsage =
    "usage: layoutcheck [--kind random|genie|pope|satan|tutorial] [--template FILE]... FILE...\n";

// An empty `kind` means that each layout's kind is told from its own file name.
struct Options {
    std::optional<LayoutKind> kind;
    std::vector<std::string> templates;
    std::vector<std::string> layouts;
};

std::optional<std::string> readWholeFile(const std::string& path) {
    // Binary mode keeps carriage returns in the text, so the rules see the file's real bytes. An
    // empty file gives an empty string, not none.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return text.str();
}

// The options, or none after a usage line on `err`.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::ostream& err) {
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool takesValue = argument == "--kind" || argument == "--template";
        // Tested before either option is handled, so the ++index below cannot run past the end.
        if (takesValue && index + 1 == arguments.size()) {
            err << "layoutcheck: " << argument << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        if (argument == "--kind") {
            options.kind = LayoutRules::kindForWord(arguments[++index]);
            if (!options.kind) {
                err << "layoutcheck: unknown kind \"" << arguments[index] << "\"\n" << kUsage;
                return std::nullopt;
            }
        } else if (argument == "--template") {
            // The option may be repeated; templates are kept in the order given.
            options.templates.push_back(arguments[++index]);
        } else if (argument.size() > 1 && argument.front() == '-') {
            // A lone "-" is not an option and goes on as a file name.
            err << "layoutcheck: unknown option \"" << argument << "\"\n" << kUsage;
            return std::nullopt;
        } else {
            options.layouts.push_back(argument);
        }
    }
    if (options.layouts.empty()) {
        err << "layoutcheck: no layout file given\n" << kUsage;
        return std::nullopt;
    }
    return options;
}

// What rule 4 needs of a template file; none when it cannot be read as a tile map.
std::optional<LayoutRules::Template> readTemplate(const std::string& path) {
    const std::optional<std::string> xml = readWholeFile(path);
    if (!xml) {
        return std::nullopt;
    }
    // The tile map and its pictures are needed only while their sizes are taken.
    engine::AutoreleasePool::Scope scope;
    // The tile set pictures are looked up beside the template.
    const std::size_t slash = path.rfind('/');
    // "maps/a.tmx" sets the root to "maps", and "a.tmx" sets it to ".". The root is shared by the
    // whole process and is not put back, so each template sets its own before loading.
    engine::FileUtils::getInstance().setResourceRoot(slash == std::string::npos ? "."
                                                                                : path.substr(0, slash));
    const engine::RefPtr<engine::TileMap> tileMap = engine::TileMap::createWithXML(*xml, path);
    if (!tileMap) {
        return std::nullopt;
    }
    LayoutRules::Template result;
    result.file = path;
    // A map without this layer is still a result, and the rules can tell it by hasLayer.
    if (engine::TileMapLayer* layer = tileMap->layerNamed("Tile Layer 1")) {
        result.hasLayer = true;
        result.columns = static_cast<int>(layer->getColumns());
        result.rows = static_cast<int>(layer->getRows());
    }
    for (const engine::TileSet& tileSet : tileMap->getTileSets()) {
        // Each pair is the set's first tile number and its count of tiles.
        result.tileSets.emplace_back(tileSet.firstGid, tileSet.tileCount);
    }
    // The cache is a singleton that outlives this call, so the template's pictures are dropped
    // from it here.
    engine::TextureCache::getInstance().removeAllTextures();
    return result;
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = parseOptions(arguments, err);
    if (!options) {
        return kBadUsage;
    }
    bool failed = false;
    // A template's own failures would otherwise repeat for every layout.
    std::set<std::string> printed;
    // `failed` is set before the duplicate test, so a line that is not printed again still counts.
    auto report = [&out, &printed, &failed](const std::string& line) {
        failed = true;
        if (printed.insert(line).second) {
            out << line << "\n";
        }
    };
    std::vector<LayoutRules::Template> templates;
    for (const std::string& path : options->templates) {
        if (std::optional<LayoutRules::Template> tileMap = readTemplate(path)) {
            templates.push_back(std::move(*tileMap));
        } else {
            // An unreadable template fails the run but the other templates are still used.
            report(path + ":0: rule 4: the template cannot be read as a tile map");
        }
    }
    for (const std::string& path : options->layouts) {
        const std::optional<std::string> text = readWholeFile(path);
        if (!text) {
            report(path + ":0: rule 1: the layout cannot be read");
            continue;
        }
        // --kind, when given, holds for all the layouts and overrides their file names.
        const LayoutKind kind = options->kind.value_or(LayoutRules::kindForFileName(path));
        for (const LayoutRules::Failure& failure : LayoutRules::checkEverything(*text, kind, templates)) {
            report(LayoutRules::describe(failure, path));
        }
    }
    return failed ? kSomethingFailed : kAllPassed;
}

}  // namespace layoutcheck
