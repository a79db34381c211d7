// SerializationExtensions: moves records in and out of the preferences store as XML documents.
//
// Loading never destroys a player's data: a stored text that cannot be used (not XML, another
// root, a value that does not parse, or a record that says it is unusable) is first copied to
// key + ".broken" (".broken2", ... when an older different copy is already kept), then the caller
// starts a fresh record. Every save flushes the store to disk at once.
//
// A record may declare `bool IsUsable(std::string& why) const` to refuse a document that parsed
// but cannot be played with (a save game without its five levels, for example).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"
#include "engine/resources/resources.h"
#include "src/persistence/xml_record_reader.h"
#include "src/persistence/xml_record_writer.h"

template <class T>
concept XmlCheckedRecord = requires(const T& record, std::string& why) {
    { record.IsUsable(why) } -> std::convertible_to<bool>;
};

class SerializationExtensions {
public:
    template <XmlRecord T>
    static std::string XmlSerializeToString(const T& obj) {
        return XmlRecordWriter::Document(obj);
    }
    template <class T>
    static std::string XmlSerializeToString(const std::vector<T>& list) {
        return XmlRecordWriter::Document(list);
    }

    // Stores the document under `key` and flushes the store. False when the store could not be
    // written (the value is still kept in memory and goes out with the next save).
    template <class T>
    static bool SaveToPreferences(const T& obj, std::string_view key) {
        engine::Preferences::SetString(key, XmlSerializeToString(obj));
        return engine::Preferences::Save();
    }

    // The record stored under `key`, or nothing: silently when the key was never written, with a
    // warning when what is stored is empty or cannot be used (an unusable text is kept aside first).
    template <XmlRecord T>
    static std::optional<T> LoadFromPreferences(std::string_view key) {
        // A record that was never written (a first start) is no fault: a fresh one follows quietly.
        if (!engine::Preferences::HasKey(key)) return std::nullopt;
        const std::string text = engine::Preferences::GetString(key);
        if (text.empty()) {
            engine::Log::Warning(engine::Log::Cat("Nothing stored under '", key, "'"));
            return std::nullopt;
        }
        std::string why;
        try {
            std::optional<T> record = XmlDeserializeFromString<T>(text);
            if (!record) {
                why = "the stored record is null";
            } else if (Usable(*record, why)) {
                return record;
            }
        } catch (const XmlDocumentError& error) {
            why = error.what();
        }
        engine::Log::Warning(engine::Log::Cat("Cannot load '", key, "': ", why));
        KeepBroken(key, text);
        return std::nullopt;
    }

    // Parses a document; XmlDocumentError propagates. Nothing for a document whose root is nil.
    template <XmlRecord T>
    static std::optional<T> XmlDeserializeFromString(std::string_view text) {
        return XmlRecordReader::Document<T>(text);
    }
    template <class T>
    static std::optional<std::vector<T>> XmlDeserializeListFromString(std::string_view text) {
        return XmlRecordReader::ListDocument<T>(text);
    }

    // Parses the packaged text resource `name`; a missing resource is an XmlDocumentError too.
    template <XmlRecord T>
    static std::optional<T> XmlDeserializeFromFile(std::string_view name) {
        const std::optional<std::string> text = engine::Resources::LoadText(name);
        if (!text) throw XmlDocumentError("no text resource '" + std::string(name) + "'");
        return XmlDeserializeFromString<T>(*text);
    }

    // Copies `text` to key + ".broken" (or the first free numbered name) and flushes the store;
    // nothing is copied when the same text is already kept. Returns the key it is kept under.
    static std::string KeepBroken(std::string_view key, std::string_view text);

private:
    template <class T>
    static bool Usable(const T& record, std::string& why) {
        if constexpr (XmlCheckedRecord<T>) {
            return record.IsUsable(why);
        } else {
            (void)record;
            (void)why;
            return true;
        }
    }
};
