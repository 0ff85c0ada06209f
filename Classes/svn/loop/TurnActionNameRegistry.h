#pragma once

#include <array>
#include <cstddef>
#include <string>

class Actor;
class TurnAction;
class TurnActionModel;

// The turn-action model names that skills, definitions and items may carry, each with the action class
// built for it. The rows and their order are fixed here; each action class fills its own row with its
// factory from its subsystem's registration function. Names match whole and case-sensitively.
class TurnActionNameRegistry {
public:
    // Makes, initialises and autoreleases the action for the actor and model.
    using Factory = TurnAction* (*)(Actor* actor, TurnActionModel* model);

    struct Row {
        const char* name;
        const char* actionClass;
    };

    static constexpr std::size_t kRowCount = 34;

    static TurnActionNameRegistry& getInstance();
    static const std::array<Row, kRowCount>& rows();
    // The index of the row of exactly that name, or kRowCount for none.
    static std::size_t rowIndexForName(const std::string& modelName);

    // Fills the row of exactly that name. A name that is no row is an assertion and changes nothing.
    bool registerFactory(const std::string& rowName, Factory factory);
    bool isFilled(const std::string& rowName) const;
    // The action built for the model's name; none, with a log line, for a name that is no row or whose
    // row is not filled.
    TurnAction* build(Actor* actor, TurnActionModel* model) const;

private:
    TurnActionNameRegistry() = default;

    std::array<Factory, kRowCount> factories_{};
};
