// MidiPlayer: the chart player on the application-state object.
//
// Chart half: loads a level's MIDI chart and builds the list of chart entries (one Drum per drum
// note, bound to its pad) and the stage markers that cut the song into five stages.
//
// Playback half: a chart clock derived from the DSP clock, so notes stay with the song however the
// frames fall; entries handed to the notes controller 0.3 s before their StartTime; pause, resume
// and the rescue restart; the song's fades; and a plain looping song for free play.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_context.h"
#include "src/chart/chart_limits.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/midi/midi_sequence.h"
#include "src/chart/chart_builder.h"
#include "src/chart/drum.h"
#include "src/chart/own_song.h"
#include "src/chart/playback_clock.h"

namespace engine {
class AudioSource;
}
class NoteKit;
class NotesController;

class MidiPlayer : public engine::Component {
public:
    using SequencedEvent = ChartBuilder::SequencedEvent;
    using Pairing = ChartBuilder::Pairing;

    static constexpr int MARKER_KEY = ChartBuilder::MARKER_KEY;
    static constexpr float CHART_LEAD = ChartBuilder::CHART_LEAD;
    // Seconds by which a release and a marker's song start come early.
    static constexpr float NOTE_INTERVAL = -0.15f;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Event<> OnSwitchPlayer;
        engine::Event<> OnStageStart;
    };
    // Raised on every change of playback: start, stop, pause, resume.
    static inline engine::Event<>& OnSwitchPlayer = engine::Context<State>().OnSwitchPlayer;
    // Raised when a stage starts from its beginning (not on a resume or a rescue), once the chart
    // has been rebuilt and before the clock runs.
    static inline engine::Event<>& OnStageStart = engine::Context<State>().OnStageStart;

    // --- chart state ---
    int sampleRate = 48000;  // the audio output rate the chart times are counted in
    std::optional<engine::midi::MidiSequence> loadedChart;
    std::array<std::string, 3> strings;  // chart, music clip and drum-track clip names
    std::vector<std::shared_ptr<Drum>> drumList;
    std::vector<int> stageMarkers;
    std::array<bool, PAD_COUNT> activeDrumsList{};
    int counter = 0;
    engine::Ref<NoteKit> drumsGui;
    engine::Ref<NotesController> notesController;
    // A song of the player's own, played in place of the level's (see OwnSong); forgotten with
    // the chart by ResetPlayer.
    std::optional<OwnSong> ownSong;

    // --- playback state ---
    engine::AudioSource* _source = nullptr;
    // The chart and picture clocks; the fields after it are its values under their usual names.
    PlaybackClock clock;
    float& startTime = clock.startTime;
    float& startDelay = clock.startDelay;
    double& initTime = clock.initTime;
    double& tmpTime = clock.tmpTime;
    double& tmpPrevTime = clock.tmpPrevTime;
    float& tmpVisualTime = clock.tmpVisualTime;
    int i = 0;
    int lastIndex = 0;
    bool isPause = false;

    // --- chart half ---
    void InitLevels();
    // The same in a level scene: its song (the level controller's scene value) becomes the
    // clip of the song's source, unless a chart is loaded already or a song of the player's own
    // is chosen.
    void InitLevels(std::shared_ptr<engine::AudioClip> levelSong);
    void Init(std::string_view midiFileName, std::string_view sourceFileName, std::string_view supportSourceFileName);
    void ResetPlayer();
    // Plays `song` from now on in place of the level's song: the loaded chart is forgotten, so the
    // next InitLevels reads the song's chart at the difficulty of that moment.
    void SetOwnSong(OwnSong song);
    std::array<std::string, 3> GetInitStrings(std::string_view lvlname, int lvl) const;
    static std::string GetInitString(std::string_view lvlname, int lvl);
    void initNotesQueue();
    // The same build with another pairing (the look-ahead reference of the tests and benchmarks).
    void initNotesQueue(Pairing pairing);
    std::shared_ptr<Drum> GetDrum(int keyNote, float startTime, float endTime);
    float getTimeFromDeltaTime(int64_t deltaTime) const;
    // Reads a chart from the bytes of a MIDI file; false (and a logged error) when they are unusable.
    bool LoadChart(std::span<const uint8_t> bytes, std::string_view name);
    bool IsChartLoaded() const { return loadedChart.has_value(); }
    // Whether playing `stage` of the built list would release at least one note.
    bool HasNotesForStage(int stage) const;

    static std::vector<size_t> PairNotes(std::span<const SequencedEvent> events) {
        return ChartBuilder::PairNotes(events);
    }

    // --- playback half ---
    engine::AudioSource* Source() const { return _source; }
    bool IsPlaying() const;
    bool IsPause() const { return isPause; }
    void Play();
    void PlayFromMarker();
    float GetSourceTime() const;
    void Pause();
    void UnPause();
    void PlayFromRescue();
    void GameOver();
    void FinishTrack();
    void Stop();
    void ResetGame();
    void InitSimple(std::string_view sourceFileName, int lvl);
    void PlaySimple();
    void StopSimple();
    void PauseSimple();
    void UnPauseSimple();
    engine::Routine FadeIn(float delay);
    engine::Routine FadeOut();

protected:
    void Awake() override;

private:
    void FindSceneObjects();
    void InitOwnSong();
    void TakeChart(ChartBuilder::Chart chart);
    void StartStage();
    engine::Routine PlayRoutine(bool fromLoad, int loadIndex);
    void PlayRoutineFrame(int drumMaxIndex);
    engine::Routine FinishTrackRoutine();
    void AddPlayedSecondsToHours() const;
    float AudioVolume() const;
    void RouteToMusicGroup();
    NotesController* Notes();
};
