#include "src/devices/gm_drum_map.h"

#include <algorithm>

namespace {

struct NoteGroup {
    int pad;
    std::array<int, 6> notes;  // 0 ends a shorter group
};

constexpr std::array<NoteGroup, 5> GM_GROUPS = {{
    {0, {35, 36}},
    {1, {37, 38, 40}},
    {2, {42, 44, 46}},
    {3, {41, 43, 45, 47, 48, 50}},
    {4, {49, 52, 55, 57}},
}};

constexpr std::array<int, PAD_COUNT> WRITTEN_NOTES = {36, 38, 42, 45, 49, 51};

}  // namespace

GmDrumMap::GmDrumMap() { Reset(); }

int GmDrumMap::DefaultPadOf(int note) {
    for (const NoteGroup& group : GM_GROUPS) {
        if (std::find(group.notes.begin(), group.notes.end(), note) != group.notes.end() && note != 0) return group.pad;
    }
    return COMPUTER_PAD;
}

int GmDrumMap::DefaultNoteOf(int pad) {
    return pad >= 0 && pad < PAD_COUNT ? WRITTEN_NOTES[static_cast<size_t>(pad)] : WRITTEN_NOTES[COMPUTER_PAD];
}

int GmDrumMap::PadOf(int note) const {
    if (note < 0 || note >= NOTE_COUNT) return -1;
    return pads[static_cast<size_t>(note)];
}

bool GmDrumMap::Set(int note, int pad) {
    if (note < 0 || note >= NOTE_COUNT || pad < 0 || pad >= PAD_COUNT) return false;
    pads[static_cast<size_t>(note)] = static_cast<std::uint8_t>(pad);
    return true;
}

void GmDrumMap::Reset() {
    for (int note = 0; note < NOTE_COUNT; ++note)
        pads[static_cast<size_t>(note)] = static_cast<std::uint8_t>(DefaultPadOf(note));
}

std::string GmDrumMap::ToText() const {
    std::string text(NOTE_COUNT, '0');
    for (int note = 0; note < NOTE_COUNT; ++note)
        text[static_cast<size_t>(note)] = static_cast<char>('0' + pads[static_cast<size_t>(note)]);
    return text;
}

bool GmDrumMap::FromText(std::string_view text) {
    if (text.size() != NOTE_COUNT) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c < '0' + PAD_COUNT; })) return false;
    for (int note = 0; note < NOTE_COUNT; ++note)
        pads[static_cast<size_t>(note)] = static_cast<std::uint8_t>(text[static_cast<size_t>(note)] - '0');
    return true;
}
