#pragma once

#include <array>
#include <cstddef>
#include <string>

class Actor;
class BuffController;

namespace engine {
class Array;
}

// The buff names that saves, definitions and items may carry, each with the controller class that is
// rebuilt for it. The rows and their order are fixed here; each effect class fills its own row with a
// restore factory from its subsystem's registration function. A name is matched against the rows in
// order and the first match wins: "stat-" and "EquipSwap" match any name containing them, every other
// row the whole name, case-sensitively.
class BuffNameRegistry {
public:
    // Rebuilds a controller from the saved models of one name on one actor.
    using RestoreFactory = BuffController* (*)(Actor* actor, engine::Array* models);

    struct Row {
        const char* name;
        // Matches a name holding the row's text anywhere, not only the whole name.
        bool matchesContained;
        const char* controllerClass;
    };

    static constexpr std::size_t kRowCount = 38;

    static BuffNameRegistry& getInstance();
    static const std::array<Row, kRowCount>& rows();
    // The index of the first row that the buff name matches, or kRowCount for none.
    static std::size_t rowIndexForName(const std::string& buffName);

    // Fills the row of exactly that name. A name that is no row is an assertion and changes nothing.
    bool registerFactory(const std::string& rowName, RestoreFactory factory);
    bool isFilled(const std::string& rowName) const;
    // The restored controller for the models, chosen by the buff name; none, with a log line, for a
    // name no row matches or whose row is not filled.
    BuffController* restore(const std::string& buffName, Actor* actor, engine::Array* models) const;

private:
    BuffNameRegistry() = default;
    static std::size_t rowIndexForRowName(const std::string& rowName);

    std::array<RestoreFactory, kRowCount> factories_{};
};
