#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>

// Which saved types a file may hold, which type its root (record 1) must be, and how large the file
// and how many its records may be. The level type (36) may stand only as record 1 and only once, in
// every file.
class ArchivePolicy {
public:
    static constexpr int kLevelType = 36;

    // A settings file is a few kilobytes; a run save well under a megabyte.
    static constexpr std::size_t kSettingsMaxBytes = std::size_t{16} << 20;
    static constexpr std::size_t kRunFileMaxBytes = std::size_t{64} << 20;
    // The settings own the running game's row and four score tables of ten rows.
    static constexpr std::size_t kSettingsMaxRecords = 1 + 1 + 4 * 10;
    // The largest level has 80 by 80 cells; a run save holds far fewer than 16 records for each.
    static constexpr std::size_t kRunFileMaxRecords = std::size_t{80} * 80 * 16;

    // No saved class writes more than a few hundred keys in one record.
    static constexpr std::size_t kMaxKeyLinesPerRecord = 4096;

    // The root type is always allowed. Without limits of its own, a policy has the run save's.
    ArchivePolicy(int rootType, std::initializer_list<int> allowedTypes,
                  std::size_t maxBytes = kRunFileMaxBytes, std::size_t maxRecords = kRunFileMaxRecords);

    // The settings file: the settings (19) at the root and score entries (24).
    static ArchivePolicy forSettings();
    // The saved run: the level at the root; every type but those of the settings file (19, 24, 33).
    static ArchivePolicy forRunFile();

    int getRootType() const { return rootType_; }
    bool allows(int type) const;
    std::size_t getMaxBytes() const { return maxBytes_; }
    std::size_t getMaxRecords() const { return maxRecords_; }

private:
    int rootType_;
    std::bitset<64> allowed_;
    std::size_t maxBytes_;
    std::size_t maxRecords_;
};
