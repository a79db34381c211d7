// Standard MIDI File parsing. Layout: header chunk "MThd" (format, track count, division), then
// chunks of which "MTrk" ones hold events: a variable-length delta time, then a channel message
// (running status allowed), a meta event (0xFF type length bytes) or a system-exclusive event
// (0xF0 or 0xF7, length, bytes). Unknown chunks are skipped, as the format asks.
#include "engine/midi/midi_file_parser.h"

#include <cstdio>
#include <limits>

namespace engine::midi {

namespace {

// A track longer than this many ticks is refused, so that every delta between two merged events
// fits the time conversion without overflow.
constexpr std::uint64_t MAX_TRACK_TICKS = std::numeric_limits<std::uint32_t>::max();

// The longest text, eight hex digits after "0x" and the terminator, takes 11 of the 16 characters.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Meant for channel statuses only; the answer decides how far ParseEvent advances, so a wrong
// count would misread every later event of the track.
int DataBytesOf(std::uint8_t status) {
    const std::uint8_t high = status & 0xF0;
    return (high == 0xC0 || high == 0xD0) ? 1 : 2;
}

// The default stands for 0xE0 alone: ParseEvent has already dealt with statuses from 0xF0 up and
// replaced bytes below 0x80 by the running status.
MidiEventKind KindOf(std::uint8_t status) {
    switch (status & 0xF0) {
        case 0x80: return MidiEventKind::NoteOff;
        case 0x90: return MidiEventKind::NoteOn;
        case 0xA0: return MidiEventKind::PolyPressure;
        case 0xB0: return MidiEventKind::ControlChange;
        case 0xC0: return MidiEventKind::ProgramChange;
        case 0xD0: return MidiEventKind::ChannelPressure;
        default: return MidiEventKind::PitchBend;
    }
}

}  // namespace

// Runs until the declared number of track chunks has been read. Other chunks are stepped over
// without counting, and bytes after the last declared track are not looked at. With 0 declared
// tracks the result has none.
MidiFile MidiFileParser::Parse() {
    MidiFile file;
    std::uint16_t declaredTracks = 0;
    ParseHeader(file, declaredTracks);
    while (file.tracks.size() < declaredTracks) {
        const std::size_t chunkStart = pos;
        // Eight bytes are the chunk's name and length. pos never passes bytes.size(), so the
        // subtraction cannot wrap.
        if (bytes.size() - pos < 8) {
            Fail(chunkStart, "header declares " + std::to_string(declaredTracks) + " tracks but the file ends after " +
                                 std::to_string(file.tracks.size()));
        }
        const bool isTrack =
            bytes[pos] == 'M' && bytes[pos + 1] == 'T' && bytes[pos + 2] == 'r' && bytes[pos + 3] == 'k';
        pos += 4;
        const std::uint32_t length = ReadBigEndian(4, bytes.size(), "chunk length");
        // Comparing with what remains avoids a sum that could overflow. It also guarantees that
        // `end` lies within the file, which the reads inside the track rely on, as they check
        // against `end` alone.
        if (length > bytes.size() - pos) {
            Fail(chunkStart, "chunk declares " + std::to_string(length) + " bytes but only " +
                                 std::to_string(bytes.size() - pos) + " remain");
        }
        const std::size_t end = pos + length;
        if (isTrack) file.tracks.push_back(ParseTrack(end));
        pos = end;  // also skips unknown chunks and bytes after a track's end-of-track event
    }
    return file;
}

void MidiFileParser::ParseHeader(MidiFile& file, std::uint16_t& declaredTracks) {
    // 14 bytes are the name, the length and the three two-byte fields, so the size test must come
    // before the indexing.
    if (bytes.size() < 14 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd') {
        Fail(0, "not a Standard MIDI File: no \"MThd\" header chunk");
    }
    pos = 4;
    const std::uint32_t length = ReadBigEndian(4, bytes.size(), "header length");
    if (length < 6) Fail(4, "header chunk is " + std::to_string(length) + " bytes, 6 expected");
    if (length > bytes.size() - pos) Fail(4, "header chunk runs past the end of the file");
    const std::size_t end = pos + length;
    file.format = static_cast<std::uint16_t>(ReadBigEndian(2, end, "format"));
    if (file.format == 2) Fail(8, "format 2 (independent sequences) is not supported");
    if (file.format > 2) Fail(8, "unknown format " + std::to_string(file.format));
    declaredTracks = static_cast<std::uint16_t>(ReadBigEndian(2, end, "track count"));
    file.division = static_cast<std::uint16_t>(ReadBigEndian(2, end, "division"));
    if (file.IsSmpte()) {
        // The high byte is a negated signed number: division 0xE728 has 0xE7, which is -25, so 25
        // frames per second, and 0x28, so 40 ticks per frame.
        const int framesPerSecond = -static_cast<std::int8_t>(file.division >> 8);
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) {
            Fail(12, "SMPTE division with " + std::to_string(framesPerSecond) + " frames per second");
        }
        if ((file.division & 0xFF) == 0) Fail(12, "SMPTE division with 0 ticks per frame");
    } else if (file.division == 0) {
        Fail(12, "division of 0 ticks per quarter note");
    }
    // A header longer than 6 bytes is accepted and its extra bytes are skipped.
    pos = end;
}

MidiTrack MidiFileParser::ParseTrack(std::size_t end) {
    MidiTrack track;
    // Running status does not carry over from one track to the next.
    runningStatus = 0;
    std::uint64_t tick = 0;
    while (pos < end) {
        const std::size_t eventStart = pos;
        // At most 28 bits are added to a tick that has passed the limit below, so the 64-bit sum
        // cannot overflow before it is checked.
        tick += ReadVariableLength(end, "delta time");
        if (tick > MAX_TRACK_TICKS) Fail(eventStart, "track longer than " + std::to_string(MAX_TRACK_TICKS) + " ticks");
        ParseEvent(track, tick, end);
        // ParseEvent either appends one event or throws, so back() is valid here. Stopping early
        // may leave pos before `end`; Parse moves it on. A track whose chunk ends without this
        // event is accepted too.
        if (track.back().IsMeta(META_END_OF_TRACK)) break;
    }
    return track;
}

void MidiFileParser::ParseEvent(MidiTrack& track, std::uint64_t tick, std::size_t end) {
    MidiEvent event;
    event.tick = tick;
    const std::size_t statusOffset = pos;
    std::uint8_t status = ReadByte(end, "event status");
    if (status < 0x80) {
        // Running status: the byte just read is the first data byte of a repeated channel message.
        if (runningStatus == 0) Fail(statusOffset, "data byte " + Hex(status) + " with no running status");
        // Stepping back lets the byte be read again as data. After 90 3C 64, the bytes 00 40 64
        // are a delta of 0 and another note-on, with key 0x40 and velocity 0x64.
        status = runningStatus;
        --pos;
    }
    if (status == 0xFF) {
        ParseMeta(event, end);
    } else if (status == 0xF0 || status == 0xF7) {
        // Kept so that the writer can put out the same status byte; the payload does not include
        // it.
        event.sysExStatus = status;
        ParseSysEx(event, end);
    } else if (status >= 0xF0) {
        Fail(statusOffset, "status byte " + Hex(status) + " cannot appear in a file");
    } else {
        // Meta and system-exclusive events leave running status in place: some writers rely on it.
        runningStatus = status;
        event.kind = KindOf(status);
        event.channel = status & 0x0F;
        event.data1 = ReadDataByte(end);
        if (DataBytesOf(status) == 2) event.data2 = ReadDataByte(end);
    }
    track.push_back(std::move(event));
}

void MidiFileParser::ParseMeta(MidiEvent& event, std::size_t end) {
    event.kind = MidiEventKind::Meta;
    const std::size_t typeOffset = pos;
    event.data1 = ReadByte(end, "meta event type");
    const std::uint32_t length = ReadVariableLength(end, "meta event length");
    // The reads before this stop at `end`, so end - pos cannot wrap, and the copy below stays
    // inside the track.
    if (length > end - pos) {
        Fail(typeOffset, "meta event of " + std::to_string(length) + " bytes runs past the end of its track");
    }
    event.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                         bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    pos += length;
    if (event.data1 == META_TEMPO) {
        // The length must be checked first, since MicrosPerQuarter reads three payload bytes
        // without looking at the size. After both checks, every tempo event of a parsed file has a
        // nonzero tempo.
        if (length != 3) Fail(typeOffset, "tempo event of " + std::to_string(length) + " bytes, 3 expected");
        if (event.MicrosPerQuarter() == 0) Fail(typeOffset, "tempo of 0 microseconds per quarter note");
    }
}

// The bytes are copied as they stand, without a look at their values, so a closing 0xF7 that the
// length counts is part of the payload.
void MidiFileParser::ParseSysEx(MidiEvent& event, std::size_t end) {
    event.kind = MidiEventKind::SysEx;
    const std::size_t lengthOffset = pos;
    const std::uint32_t length = ReadVariableLength(end, "system-exclusive length");
    if (length > end - pos) {
        Fail(lengthOffset,
             "system-exclusive event of " + std::to_string(length) + " bytes runs past the end of its track");
    }
    event.payload.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                         bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    pos += length;
}

// Advances by one byte or throws, so pos never goes past `end`. `what` names the missing item in
// the message.
std::uint8_t MidiFileParser::ReadByte(std::size_t end, const char* what) {
    if (pos >= end) Fail(pos, std::string("truncated: ") + what + " missing");
    return bytes[pos++];
}

std::uint8_t MidiFileParser::ReadDataByte(std::size_t end) {
    // Saved before the read moves pos, so that the failure points at the offending byte itself.
    const std::size_t offset = pos;
    const std::uint8_t value = ReadByte(end, "data byte");
    if (value >= 0x80) Fail(offset, "expected a data byte, found status byte " + Hex(value));
    return value;
}

// Highest byte first: 01 E0 gives 1 x 256 + 224 = 480. `count` may be at most 4, or the first
// bytes would be shifted out.
std::uint32_t MidiFileParser::ReadBigEndian(std::size_t count, std::size_t end, const char* what) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | ReadByte(end, what);
    return value;
}

// Seven bits per byte, highest group first, with the top bit set on all bytes but the last: 81 48
// gives 1 x 128 + 72 = 200. Four bytes hold at most 0x0FFFFFFF.
std::uint32_t MidiFileParser::ReadVariableLength(std::size_t end, const char* what) {
    const std::size_t start = pos;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t byte = ReadByte(end, what);
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    Fail(start, std::string(what) + " longer than 4 bytes");
}

// Callers have no return after a call to this and rely on it never coming back.
void MidiFileParser::Fail(std::size_t offset, std::string message) const { throw MidiParseFailure(offset, message); }

}  // namespace engine::midi
