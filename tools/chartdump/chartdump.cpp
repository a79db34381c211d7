// chartdump FILE.mid: builds the chart list exactly as the game does when it loads a level's chart
// and prints it as JSON on one line:
//   {"sampleRate":48000,"entries":[{"index":0,"drum":2,"start":1.234,"end":3.234},...],
//    "stageMarkers":[...],"activeDrums":[true,...]}
// Times are the floats the builder stores, with 9 significant digits (enough to give the same float).
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "src/chart/midi_player.h"

namespace {

std::string Float9(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string ChartJson(const MidiPlayer& player) {
    std::string out = "{\"sampleRate\":" + std::to_string(player.sampleRate) + ",\"entries\":[";
    for (size_t k = 0; k < player.drumList.size(); ++k) {
        const Drum& drum = *player.drumList[k];
        if (k > 0) out += ',';
        out += "{\"index\":" + std::to_string(drum.QueueNumber) + ",\"drum\":" + std::to_string(drum.DrumNumber) +
               ",\"start\":" + Float9(drum.StartTime) + ",\"end\":" + Float9(drum.EndTime) + "}";
    }
    out += "],\"stageMarkers\":[";
    for (size_t k = 0; k < player.stageMarkers.size(); ++k) {
        if (k > 0) out += ',';
        out += std::to_string(player.stageMarkers[k]);
    }
    out += "],\"activeDrums\":[";
    for (size_t k = 0; k < player.activeDrumsList.size(); ++k) {
        if (k > 0) out += ',';
        out += player.activeDrumsList[k] ? "true" : "false";
    }
    return out + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.mid\n", argv[0]);
        return 2;
    }
    engine::Log::SetEcho(false);
    auto bytes = engine::ReadFileBytes(argv[1], engine::Resources::MAX_FILE_BYTES);
    if (!bytes) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    // A bare player: no scene, so the entries are bound to no pad.
    engine::GameObject* holder = engine::GameObject::Create("MidiPlayer");
    MidiPlayer* player = holder->AddComponent<MidiPlayer>();
    if (!player->LoadChart(*bytes, argv[1])) {
        for (const auto& entry : engine::Log::Entries()) std::fprintf(stderr, "%s\n", entry.text.c_str());
        return 1;
    }
    player->initNotesQueue();
    std::printf("%s\n", ChartJson(*player).c_str());
    return 0;
}
