// Feeds bytes as a consume condition (the first line) and a loot file (the rest): reads the tables,
// draws names from each for a spread of rolls, and evaluates the condition on a player.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/items/ItemConsumption.h"
#include "svn/items/LootTables.h"
#include "svn/world/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = text.find('\n');
    const std::string condition(text.substr(0, lineEnd));
    const std::string_view lootText =
        lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);

    engine::RefPtr<Player> player = Player::create();
    player->setMaxHealth(50.0f);
    player->setHealth(20.0f);
    consumeConditionHolds(condition, player.get());

    resetLootTables();
    readLootTablesFromText(lootText);
    std::size_t start = 0;
    while (start < lootText.size()) {
        const std::size_t end = lootText.find('\n', start);
        const std::string line(
            lootText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (engine::Dictionary* table = lootTableForName(line.c_str())) {
            for (int roll : {1, 54, 55, 84, 85, 100}) {
                lootNamesForRoll(table, roll);
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    resetLootTables();
    player = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
