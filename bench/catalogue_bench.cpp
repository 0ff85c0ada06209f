/*
 * Measures how the time to build the item catalogue grows with the number of definitions. It
 * writes generated property lists to a temporary directory, points the resource root there, and
 * times repeated resets and builds. The directory is removed at the end.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "svn/items/ItemCatalogue.h"

namespace {

const char* const kItemFiles[] = {"Armors.plist", "Consumables.plist", "Miscellaneous.plist",
                                  "ShieldDefinitions.plist", "Weapons.plist"};

std::string definitionText(int number) {
    // The running number makes every name different, so no definition repeats another's name.
    const std::string name = "Item " + std::to_string(number);
    return "<dict><key>Name</key><string>" + name +
           "</string><key>Description</key><string>A thing.</string>"
           "<key>Equip Data</key><dict><key>Type</key><string>Weapon</string><key>Weapon Data</key><dict>"
           "<key>Accuracy</key><string>90</string><key>Damage</key><dict><key>Min</key><string>2</string>"
           "<key>Max</key><string>5</string></dict></dict></dict>"
           "<key>Stack "
           "Size</key><dict><key>Min</key><string>0</string><key>Max</key><string>0</string></dict>"
           "</dict>\n";
}

// Five item files holding `definitions` definitions between them, in a directory of their own.
std::string writeItemFiles(int definitions) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vtl-catalogue-bench-" + std::to_string(definitions));
    std::filesystem::create_directories(root);
    int number = 0;
    for (int file = 0; file < 5; ++file) {
        std::ofstream out(root / kItemFiles[file]);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
               "version=\"1.0\"><dict><key>Items</key><array>\n";
        // Whole division: 250 definitions give 50 to a file. Sizes should be multiples of five,
        // since 252 would also write 250.
        for (int index = 0; index < definitions / 5; ++index) {
            // The number runs on across the files, so the second file continues where the first
            // stopped.
            out << definitionText(number++);
        }
        out << "</array></dict></plist>\n";
    }
    return root.string();
}

void BM_BuildCatalogue(benchmark::State& state) {
    const int definitions = static_cast<int>(state.range(0));
    const std::string root = writeItemFiles(definitions);
    engine::FileUtils::getInstance().setResourceRoot(root);
    for (auto _ : state) {
        // Empties the catalogue so that every pass builds it anew; the reset is included in the
        // measured time.
        resetItemDict();
        initItemDict();
        engine::AutoreleasePool::getInstance().drain();
    }
    resetItemDict();
    std::filesystem::remove_all(root);
    state.SetComplexityN(definitions);
}
BENCHMARK(BM_BuildCatalogue)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
