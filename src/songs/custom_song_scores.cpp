#include "src/songs/custom_song_scores.h"

#include <pugixml.hpp>

#include <sstream>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"
#include "src/core/game_controller.h"
#include "src/persistence/stage_object.h"

using engine::Log;

namespace {

bool PlayingHard() { return IsHard(GameController::CurrentDifficulty()); }

}  // namespace

CustomSongScores::CustomSongScores(std::string songId) : songId(std::move(songId)), entries(Load()) {}

std::vector<CustomSongScores::Entry> CustomSongScores::Load() {
    std::vector<Entry> entries;
    const std::string text = engine::Preferences::GetString(KEY);
    if (text.empty()) return entries;
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) {
        Log::Warning("CustomSongScores could not be read; your own songs' scores start afresh");
        return entries;
    }
    for (pugi::xml_node node : doc.document_element().children("Stage")) {
        if (entries.size() >= MAX_ENTRIES) break;
        Entry entry{node.attribute("song").as_string(), std::string(node.attribute("difficulty").as_string()) == "HARD",
                    node.attribute("stage").as_int(0), node.attribute("score").as_int(0),
                    node.attribute("misses").as_int(0)};
        if (entry.song.empty() || entry.song.size() > 200 || entry.stage < 1 || entry.stage > 5 || entry.score < 0 ||
            entry.misses < 0) {
            Log::Warning("CustomSongScores: an entry that makes no sense was dropped");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void CustomSongScores::Store(const std::vector<Entry>& entries) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(KEY);
    for (const Entry& entry : entries) {
        pugi::xml_node node = root.append_child("Stage");
        node.append_attribute("song") = entry.song.c_str();
        node.append_attribute("difficulty") = entry.hard ? "HARD" : "NORMAL";
        node.append_attribute("stage") = entry.stage;
        node.append_attribute("score") = entry.score;
        node.append_attribute("misses") = entry.misses;
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    engine::Preferences::SetString(KEY, out.str());
    engine::Preferences::Save();
}

const CustomSongScores::Entry* CustomSongScores::Find(int stage) const {
    const bool hard = PlayingHard();
    for (const Entry& entry : entries) {
        if (entry.song == songId && entry.hard == hard && entry.stage == stage) return &entry;
    }
    return nullptr;
}

int CustomSongScores::HighScore(int stage) const {
    const Entry* entry = Find(stage);
    return entry ? entry->score : 0;
}

int CustomSongScores::Stars(int stage) const {
    // As for the game's stages: a won stage earns one star, two with at most two misses, three
    // with none.
    const Entry* entry = Find(stage);
    if (!entry) return 0;
    return entry->misses <= 0 ? 3 : entry->misses <= 2 ? 2 : 1;
}

void CustomSongScores::StageWon(int stage, const StageObject& record) {
    if (const Entry* best = Find(stage); best && best->score >= record.HighScore) return;
    // Others may have written since this song was opened: the store is read again first.
    entries = Load();
    const bool hard = PlayingHard();
    std::erase_if(entries, [&](const Entry& e) { return e.song == songId && e.hard == hard && e.stage == stage; });
    if (entries.size() >= MAX_ENTRIES) entries.erase(entries.begin());
    entries.push_back({songId, hard, stage, record.HighScore, record.MissesCount});
    Store(entries);
}
