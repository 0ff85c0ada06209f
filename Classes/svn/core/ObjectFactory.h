#pragma once

#include <array>
#include <string>

#include "engine/data/Dictionary.h"

class VTLSerializeableObject;

// How a restored object of a type is held.
enum class SerializeableKind {
    // No reference count: the restore owns it in an ArchivedValue box until a parent takes it.
    PlainValue,
    // An engine object handed over with the one reference of its construction.
    EngineObject,
    // An engine object that someone else already owns (the shared level): handed over without a
    // reference of its own.
    SharedEngineObject,
};

// Makes a fresh default object of one type: no registration, placement or scheduling.
using SerializeableCreator = VTLSerializeableObject* (*)();

struct SerializeableTypeEntry {
    const char* className = nullptr;
    SerializeableKind kind = SerializeableKind::EngineObject;
    SerializeableCreator creator = nullptr;
};

// The table from a saved type number (1 to 63) to its class. Each subsystem fills in its own types
// by an explicit call at program start (and in tests).
class ObjectFactory {
public:
    static constexpr int kFirstType = 1;
    static constexpr int kLastType = 63;

    static ObjectFactory& getInstance();

    // False, with an assertion line, for a number outside 1 to 63, a missing creator, or a number
    // already registered (the first registration stays).
    bool registerType(int type, const char* className, SerializeableKind kind, SerializeableCreator creator);
    template <typename T>
    bool registerEngineType(int type, const char* className) {
        return registerType(type, className, SerializeableKind::EngineObject, &createDefault<T>);
    }
    template <typename T>
    bool registerPlainType(int type, const char* className) {
        return registerType(type, className, SerializeableKind::PlainValue, &createDefault<T>);
    }
    // For tests: forget one type, or every type.
    void unregisterType(int type);
    void reset();

    bool isRegistered(int type) const;
    // The entry of a registered number; none, with a log line, for any other number.
    const SerializeableTypeEntry* entryForType(int type) const;

    // A new object of the type, filled once by its `initWithArchive`; none (with a log line, and no
    // creator run) for a number that names no registered type. An engine object comes with the
    // reference of its construction, except for a shared one.
    VTLSerializeableObject* objectForEnumeration(int type, engine::Dictionary* dictionary) const;

private:
    ObjectFactory() = default;
    template <typename T>
    static VTLSerializeableObject* createDefault() {
        return new T();
    }

    std::array<SerializeableTypeEntry, kLastType + 1> entries_{};
};

// The factory's making of one record's object (see ObjectFactory::objectForEnumeration).
VTLSerializeableObject* objectForEnumeration(int type, engine::Dictionary* dictionary);
