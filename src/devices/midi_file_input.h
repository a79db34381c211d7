// MidiFileInput: a Standard MIDI File played into the MIDI input as if a kit sent it
// (--input-midi FILE.mid). The file's time 0 is song position 0, whatever stage is played: each
// frame the messages whose time the song has reached are handed over as raw bytes, stamped with
// their own time, so they go through the same reading and mapping as a live kit's. When the song
// jumps (a stage starts, a rescue rewinds) the file continues from the song's new position.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class MidiFileInput {
public:
    // Bigger files are refused: a whole song of drumming is a few hundred kilobytes.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;

    struct Message {
        double seconds = 0.0;
        std::array<std::uint8_t, 3> bytes{};
    };
    using Sink = std::function<void(const Message&)>;

    // Reads the file; false (and `error` says why) when it is missing, too big or not MIDI.
    bool Load(const std::filesystem::path& file, std::string& error);
    // The same from bytes in memory.
    bool LoadBytes(const std::vector<std::uint8_t>& bytes, std::string& error);

    // Hands `sink` every message up to song position `seconds`. The first call, and any call whose
    // position is behind the last one, starts from that position without replaying what lies before.
    void Play(double seconds, const Sink& sink);
    // The next call to Play starts afresh from its position.
    void Rewind() { started = false; }

    const std::vector<Message>& Messages() const { return messages; }

private:
    void Seek(double seconds);

    std::vector<Message> messages;  // channel messages in time order
    size_t next = 0;
    double lastPosition = 0.0;
    bool started = false;
};
