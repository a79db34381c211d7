// LocalizedString: a text that code shows, kept with its id and the English it falls back on.
// The first read of Text looks the id up and keeps the answer (or the default when the table
// lacks the id); later reads return the kept text.
#pragma once

#include <string>
#include <vector>

class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string id, std::string fallback)
        : defaultString(std::move(fallback)), resourceId(std::move(id)) {}

    // The name of level 1 to 5 ("garage", "party", ...), through its id "level.name.<n>"; empty
    // for another number.
    static std::string LevelName(int level);
    // The id's sentence with "{0}", "{1}"... replaced by `values` in order, so that a language can
    // put a number or a name where its word order wants it.
    static std::string Sentence(std::string id, std::string english, const std::vector<std::string>& values);
    // A sentence about `count` things, its number in "{0}": the language's form for exactly that
    // number ("<id>.<count>") when its file has one, else its "<id>.one" form for 1 and its
    // "<id>.other" form for the rest. `one` and `other` are the English forms.
    static std::string Count(const std::string& id, long long count, std::string one, std::string other);

    const std::string& Text();
    // Replaces the kept text; a set before the first read is overwritten by that read.
    void SetText(std::string value) { text = std::move(value); }
    const std::string& ResourceId() const { return resourceId; }
    void SetResourceId(std::string id) { resourceId = std::move(id); }

    std::string defaultString;
    std::string resourceId;
    std::string text;
    bool loaded = false;
};
