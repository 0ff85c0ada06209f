#pragma once

#include <bitset>
#include <initializer_list>

// Which saved types a file may hold and which type its root (record 1) must be. The level type (36)
// may stand only as record 1 and only once, in every file.
class ArchivePolicy {
public:
    static constexpr int kLevelType = 36;

    // The root type is always allowed.
    ArchivePolicy(int rootType, std::initializer_list<int> allowedTypes);

    // The settings file: the settings (19) at the root and score entries (24).
    static ArchivePolicy forSettings();
    // The saved run: the level at the root; every type but those of the settings file (19, 24, 33).
    static ArchivePolicy forRunFile();

    int getRootType() const { return rootType_; }
    bool allows(int type) const;

private:
    int rootType_;
    std::bitset<64> allowed_;
};
