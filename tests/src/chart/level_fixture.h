// LevelTest: a level scene built around a test chart and generated clips, and the stage start the
// stage chooser makes. The chart is written where the chart player looks for the level's chart, so
// the real loading path runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "src/chart/midi_player.h"
#include "src/chart/notes_controller.h"
#include "src/chart/object_pooler.h"
#include "src/core/constants.h"
#include "src/scenes/level_scene_stub.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "tests/src/chart/chart_maker.h"
#include "tests/src/core/game_test.h"

class TestClips {
public:
    // Silence of the given length (a song whose notes are all the player's).
    static std::shared_ptr<engine::AudioClip> Silence(double seconds) {
        return engine::AudioClip::Create("silence", 1, 48000,
                                         std::vector<float>(static_cast<size_t>(seconds * 48000), 0.0f));
    }
    // A short click: full scale on its first sample, silence after, so its onset is exact.
    static std::shared_ptr<engine::AudioClip> Click() {
        std::vector<float> samples(480, 0.0f);
        samples[0] = 1.0f;
        return engine::AudioClip::Create("click", 1, 48000, std::move(samples));
    }
};

// A chart for a level: a note every `spacing` seconds cycling over the first five pads, the three
// stage markers due at the level's marker times, and one closing entry after the last note.
inline ChartMaker LevelChart(int level, double spacing, double lastNote) {
    ChartMaker chart;
    const auto& markers = *Constants::LevelsParameters::MarkersOfLevel(level);
    const int keys[] = {36, 37, 38, 44, 48};
    int k = 0;
    for (double t = 1.0; t <= lastNote; t += spacing, ++k) chart.Note(t, keys[k % 5], t + 0.1);
    // A marker's note-on lies 1.5 s before the song time it stands for.
    for (float marker : markers) chart.Note(marker - 1.5 + 0.01, MidiPlayer::MARKER_KEY, marker - 1.4);
    chart.Note(lastNote + 2.0, 36, lastNote + 2.1);
    return chart;
}

class LevelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        resourceRoot = dataDir / "resources";
        std::filesystem::create_directories(resourceRoot / "Audio");
        engine::Resources::SetRoots({resourceRoot});
    }

    void WriteChart(int level, const ChartMaker& chart, LevelsDifficulty difficulty = LevelsDifficulty::NORMAL) {
        const std::string name = engine::Log::Cat(difficulty == LevelsDifficulty::HARD ? "Lvl" : "E_Lvl", level, "_",
                                                  Constants::SongNames::OfLevel(level), ".mid");
        const auto bytes = chart.Bytes();
        std::ofstream(resourceRoot / "Audio" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Opens a level scene in career mode (the chart is built as the scene wakes).
    void OpenLevel(int level, double songSeconds = 320.0, LevelSceneStub::PadMaker makePad = nullptr) {
        controller()->SetCurrentLvl(level);
        controller()->SetGameMode(GameModes::Career);
        player()->ResetPlayer();
        auto song = TestClips::Silence(songSeconds);
        LevelSceneStub::PadClips clicks;
        for (auto& clip : clicks) clip = TestClips::Click();
        engine::SceneManager::Register("TestLevel", -1, [song, clicks, makePad](engine::Scene&) {
            LevelSceneStub::BuildObjects(song, clicks, makePad);
        });
        engine::SceneManager::LoadScene("TestLevel");
        driver.Step();
    }

    // What the stage chooser does: reset, the stage, OnGamePlay, StartGame.
    void StartStage(int stage, GameModes mode = GameModes::Career) {
        controller()->ResetGame();
        controller()->SetCurrentStage(stage);
        controller()->SetGameMode(mode);
        ChooseStagePausePopup::OnGamePlay.Invoke();
        controller()->StartGame();
    }

    // Steps until the chart clock reaches `clock` (at most `maxFrames` frames).
    bool RunUntilClock(double clock, int64_t maxFrames = 60 * 400) {
        return driver.RunUntil([&] { return player()->tmpTime >= clock; }, maxFrames);
    }

    MidiPlayer* player() { return manager()->midiPlayer; }
    NotesController* notes() { return engine::FindObjectOfType<NotesController>(); }
    engine::AudioSource* song() { return player()->Source(); }
    const Drum& entry(int index) { return *player()->drumList.at(static_cast<size_t>(index)); }
    // The chart clock at which an entry's note lands on its target (as its drum is heard) and at
    // which it leaves play.
    double Landing(int index) { return notes()->timing.Landing(entry(index)); }
    double Leaving(int index) { return notes()->timing.Leaving(entry(index)); }
    double ReleaseTime(int index) {
        return static_cast<double>(entry(index).StartTime) + MidiPlayer::NOTE_INTERVAL -
               Constants::GameModel::VISUAL_DELAY;
    }

    std::filesystem::path resourceRoot;
};
