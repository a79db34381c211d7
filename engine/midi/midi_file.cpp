/*
 * Turns the parser's MidiParseFailure into an empty result and a filled `error`; a successful
 * parse leaves `error` as it was.
 */
#include "engine/midi/midi_file.h"

#include "engine/midi/midi_file_parser.h"

namespace engine::midi {

std::optional<MidiFile> MidiFile::Parse(std::span<const std::uint8_t> bytes, MidiError& error) {
    try {
        return MidiFileParser(bytes).Parse();
    } catch (const MidiParseFailure& failure) {
        error = MidiError{failure.offset, failure.what()};
        return std::nullopt;
    }
}

}  // namespace engine::midi
