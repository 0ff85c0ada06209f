// Makes the game's art, animation sets, sounds, music and font into the
// build's resource folder from the committed manifest and tile mapping.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/assets/AssetBuilder.h"
#include "tools/assets/FigureTable.h"
#include "tools/assets/Manifest.h"

namespace {

constexpr const char* kUsage =
    "usage: vtl-assets --manifest FILE --figures FILE --tiles PNG --font FILE --out DIR [--committed DIR]\n";

// The bare names of the regular files directly in the directory, without their path and without
// looking into subfolders. An empty path or one that is no directory gives an empty set, so
// leaving out --committed is no error.
std::set<std::string> filesIn(const std::string& directory) {
    std::set<std::string> names;
    std::error_code error;
    if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
        return names;
    }
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file(error)) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath;
    std::string figuresPath;
    std::string committedDirectory;
    std::string outputDirectory;
    assets::AssetBuilder::Sources sources;
    // Options are read as name and value pairs. The bound i + 1 < argc keeps argv[i + 1] valid, so
    // a last option without a value is not read here but caught by the parity test below.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        std::string value = argv[i + 1];
        if (option == "--manifest") {
            manifestPath = value;
        } else if (option == "--figures") {
            figuresPath = value;
        } else if (option == "--tiles") {
            sources.tileSetPath = value;
        } else if (option == "--font") {
            sources.fontPath = value;
        } else if (option == "--out") {
            outputDirectory = value;
        } else if (option == "--committed") {
            committedDirectory = value;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // argc counts the program name, so whole pairs make it odd: four options give 9, and a stray
    // argument makes it 10. A missing --font or --committed does not stop the run.
    if (argc % 2 == 0 || manifestPath.empty() || figuresPath.empty() || sources.tileSetPath.empty() ||
        outputDirectory.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    std::optional<assets::Manifest> manifest = assets::Manifest::readFile(manifestPath, error);
    if (!manifest) {
        std::fprintf(stderr, "%s: %s\n", manifestPath.c_str(), error.c_str());
        return 1;
    }
    std::optional<assets::FigureTable> figures = assets::FigureTable::readFile(figuresPath, error);
    if (!figures) {
        std::fprintf(stderr, "%s: %s\n", figuresPath.c_str(), error.c_str());
        return 1;
    }
    sources.committed = filesIn(committedDirectory);
    // Tells SDL that the program brings its own main; this has to come before SDL is initialised.
    SDL_SetMainReady();
    assets::AssetBuilder builder(*manifest, *figures, sources);
    bool ok = builder.build(outputDirectory);
    // The count is printed after a failed build too; only the exit code tells the two apart.
    std::printf("vtl-assets: %zu files in %s\n", builder.written().size(), outputDirectory.c_str());
    return ok ? 0 : 1;
}
