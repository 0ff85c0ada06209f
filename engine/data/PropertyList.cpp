/*
 * Turns the bytes of an XML property list into a tree of autoreleased objects. Both entry points
 * end in readDocument, which parses with pugixml, checks the root element and hands the first
 * element inside it to readValue. From there readValue picks a branch by element name and recurses
 * through readDictionary and readArray, which pass the depth down plus one. A single Reading goes
 * by reference through the whole recursion; once its tooDeep flag is set, the callers return at
 * once and the partial tree is dropped.
 */
#include "engine/data/PropertyList.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"

namespace engine {
namespace {

// What a conversion is reading, for log lines, and whether it must give up.
struct Reading {
    // Borrowed, not copied: the text it points to must outlive the conversion.
    const char* source;
    bool tooDeep = false;
};

// Declared ahead because it and the two container readers call each other.
Ref* readValue(const pugi::xml_node& node, int depth, Reading& reading);

bool isNamed(const pugi::xml_node& node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

// All the character data directly inside an element, comments and child elements left out.
std::string textOf(const pugi::xml_node& node) {
    // Pieces split by a comment are joined: "a", a comment, then "b" gives "ab".
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    // Blank text must leave here, since substr throws when started at npos.
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(blanks);
    // For " 42\n", first is 1 and last is 2, so two characters, "42", are kept.
    return text.substr(first, last - first + 1);
}

std::optional<std::string> leafText(const pugi::xml_node& node) {
    if (isNamed(node, "string")) {
        return textOf(node);
    }
    if (isNamed(node, "integer") || isNamed(node, "real") || isNamed(node, "date") || isNamed(node, "data")) {
        return trimmed(textOf(node));
    }
    if (isNamed(node, "true")) {
        return std::string("1");
    }
    if (isNamed(node, "false")) {
        return std::string("0");
    }
    // No value means "not a leaf", which differs from an empty leaf: an empty <string> still gives
    // an empty String.
    return std::nullopt;
}

Dictionary* readDictionary(const pugi::xml_node& node, int depth, Reading& reading) {
    Dictionary* dictionary = Dictionary::create();
    // Optional rather than a plain string, so that an empty key still counts as a key.
    std::optional<std::string> pendingKey;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (isNamed(child, "key")) {
            // Of two keys in a row the later one wins: key a, key b, then a value logs a and
            // stores the value under b.
            if (pendingKey) {
                log("property list %s: key '%s' has no value", reading.source, pendingKey->c_str());
            }
            pendingKey = textOf(child);
            continue;
        }
        Ref* value = readValue(child, depth + 1, reading);
        // Has to be tested before the null check below, which would otherwise skip the value and
        // carry on reading.
        if (reading.tooDeep) {
            return nullptr;
        }
        if (value == nullptr) {
            continue;
        }
        if (!pendingKey) {
            log("property list %s: <%s> in a dict has no key", reading.source, child.name());
            continue;
        }
        // A key that occurs twice keeps its first place but ends up with the last value.
        dictionary->setObject(value, *pendingKey);
        pendingKey.reset();
    }
    if (pendingKey) {
        log("property list %s: key '%s' has no value", reading.source, pendingKey->c_str());
    }
    return dictionary;
}

Array* readArray(const pugi::xml_node& node, int depth, Reading& reading) {
    Array* array = Array::create();
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (isNamed(child, "key")) {
            log("property list %s: key '%s' outside a dict", reading.source, textOf(child).c_str());
            continue;
        }
        Ref* value = readValue(child, depth + 1, reading);
        if (reading.tooDeep) {
            return nullptr;
        }
        if (value != nullptr) {
            array->addObject(value);
        }
    }
    return array;
}

// None for an element that is not a value (logged), or when nesting is too deep.
Ref* readValue(const pugi::xml_node& node, int depth, Reading& reading) {
    // The outermost value has depth 1 and leaves count too: 256 nested arrays are accepted if the
    // innermost is empty, but a string inside it is at depth 257 and fails the whole list. The
    // limit also bounds how far the recursion can use the stack.
    if (depth > PropertyList::kMaxDepth) {
        log("property list %s: nested deeper than %d levels", reading.source, PropertyList::kMaxDepth);
        reading.tooDeep = true;
        return nullptr;
    }
    if (isNamed(node, "dict")) {
        return readDictionary(node, depth, reading);
    }
    if (isNamed(node, "array")) {
        return readArray(node, depth, reading);
    }
    if (std::optional<std::string> text = leafText(node)) {
        return String::create(std::move(*text));
    }
    log("property list %s: skipping unknown element <%s>", reading.source, node.name());
    return nullptr;
}

Ref* readDocument(const char* data, std::size_t size, const char* source) {
    pugi::xml_document document;
    // Null data is parsed from this valid address with length 0, whatever size was passed.
    static const char kNoData = '\0';
    // The extra flag keeps blank text that is an element's only child, so a <string> of two spaces
    // stays two spaces; the default flags would drop it.
    pugi::xml_parse_result parsed =
        document.load_buffer(data != nullptr ? data : &kNoData, data != nullptr ? size : 0,
                             pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        log("property list %s: not readable XML (%s at offset %td)", source, parsed.description(),
            parsed.offset);
        return nullptr;
    }
    pugi::xml_node root = document.document_element();
    if (!isNamed(root, "plist")) {
        log("property list %s: the root element is <%s>, not <plist>", source, root.name());
        return nullptr;
    }
    // Comments ahead of the value are passed over, as only elements match.
    pugi::xml_node value =
        root.find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
    if (!value) {
        log("property list %s: <plist> holds no value", source);
        return nullptr;
    }
    Reading reading{source};
    Ref* result = readValue(value, 1, reading);
    return reading.tooDeep ? nullptr : result;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    std::size_t got = 0;
    // A 40000-byte file arrives as 16384, 16384 and 7232 bytes; the next read gives 0 and ends the
    // loop.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    // A read of 0 bytes can mean the end or an error, and the stream can tell which only until it
    // is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

Ref* PropertyList::readFile(const std::string& path) {
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        log("property list %s: cannot read the file", path.c_str());
        return nullptr;
    }
    return readDocument(bytes->data(), bytes->size(), path.c_str());
}

Ref* PropertyList::readData(const char* data, std::size_t size) {
    return readDocument(data, size, "(in memory)");
}

}  // namespace engine
