#include "src/practice/practice_session.h"

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "src/audio/audio_manager.h"
#include "src/chart/drum.h"
#include "src/chart/midi_player.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/practice/practice_start.h"
#include "src/practice/replay_recorder.h"
#include "src/practice/timing_recorder.h"
#include "src/scoring/score_controller.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/stages/levels_controller.h"

using engine::Log;

namespace {

constexpr double DEFAULT_BEATS_PER_MINUTE = 120.0;
// Misses cannot end a practice loop.
constexpr int NO_MISSES_LIMIT = 1000000;

MidiPlayer* Player() {
    GameManager* manager = GameManager::LiveInstance();
    return manager ? manager->midiPlayer : nullptr;
}

// A short decaying tone: the count-in's click, higher on the bar's first beat.
std::shared_ptr<engine::AudioClip> Click(const char* name, double hz) {
    const int rate = engine::AudioSettings::outputSampleRate;
    std::vector<float> samples(static_cast<size_t>(rate * 0.04));
    for (size_t k = 0; k < samples.size(); ++k) {
        const double t = static_cast<double>(k) / rate;
        samples[k] = static_cast<float>(0.6 * std::exp(-t * 90.0) * std::sin(2.0 * M_PI * hz * t));
    }
    return engine::AudioClip::Create(name, 1, rate, std::move(samples));
}

}  // namespace

double PracticeSession::SnapSpeed(double speed) {
    if (!std::isfinite(speed)) return 1.0;
    const double steps = std::round(std::clamp(speed, MIN_SPEED, 1.0) / SPEED_STEP);
    return std::clamp(steps * SPEED_STEP, MIN_SPEED, 1.0);
}

double PracticeSession::BarSeconds(const MidiPlayer& player) {
    double beatsPerMinute = DEFAULT_BEATS_PER_MINUTE;
    // The song's own tempo is the last one the chart sets (a lead-in may come before it).
    if (player.loadedChart) {
        for (const auto& e : player.loadedChart->Events()) {
            if (e.event.IsTempo() && e.event.MicrosPerQuarter() > 0) beatsPerMinute = 6.0e7 / e.event.MicrosPerQuarter();
        }
    }
    return BEATS_PER_BAR * 60.0 / std::clamp(beatsPerMinute, 20.0, 400.0);
}

double PracticeSession::FirstBarLine(const MidiPlayer& player) {
    double line = 0.0;
    if (player.loadedChart) {
        for (const auto& e : player.loadedChart->Events()) {
            if (e.event.IsTempo()) line = player.loadedChart->Seconds(e.sampleTime);
        }
    }
    // Chart times stand ahead of the beats they mark.
    return line + MidiPlayer::CHART_LEAD;
}

int PracticeSession::BarsAroundMisses(const std::vector<double>& dueTimes, double firstBarLine, double barSeconds) {
    if (dueTimes.empty() || barSeconds <= 0.0) return 1;
    int bestBar = 1, bestCount = -1;
    for (double due : dueTimes) {
        // Windows that begin up to seven bars before a miss hold it; try each of them.
        const int barOfMiss = 1 + static_cast<int>(std::floor((due - firstBarLine) / barSeconds));
        for (int first = std::max(1, barOfMiss - MISSES_BARS + 1); first <= std::max(1, barOfMiss); ++first) {
            const double from = firstBarLine + (first - 1) * barSeconds, to = from + MISSES_BARS * barSeconds;
            const int count = static_cast<int>(
                std::count_if(dueTimes.begin(), dueTimes.end(), [&](double t) { return t >= from && t < to; }));
            if (count > bestCount) bestCount = count, bestBar = first;
        }
    }
    return bestBar;
}

PracticeSession* PracticeSession::Active() {
    PracticeStart* practice = PracticeStart::Instance();
    auto* session = practice ? practice->GetComponent<PracticeSession>() : nullptr;
    return session && session->active ? session : nullptr;
}

bool PracticeSession::Start(const PracticeRequest& request) {
    PracticeStart* practice = PracticeStart::Instance();
    GameController* controller = GameController::Instance();
    if (!practice || !controller) return false;
    auto* session = practice->GetComponent<PracticeSession>();
    if (!session) session = practice->gameObject()->AddComponent<PracticeSession>();
    if (session->active) session->Stop();
    session->request = request;
    session->request.speed = SnapSpeed(request.speed);
    session->request.firstBar = std::max(1, request.firstBar);
    session->request.bars = std::clamp(request.bars, 1, 64);
    // A scene built for free play hides the targets and the score; it is built again for play.
    const bool sceneFits = controller->GameMode() != GameModes::FreePlay && controller->CurrentLvl() == request.level &&
                           engine::FindObjectOfType<LevelsController>();
    controller->SetGameMode(GameModes::Career);
    if (sceneFits) {
        session->Begin();
        return true;
    }
    controller->SetCurrentLvl(request.level);
    if (MidiPlayer* player = Player()) player->ResetPlayer();
    session->waitingForScene = true;
    GameManager::Instance()->LoadLevel();
    return true;
}

void PracticeSession::OnEnable() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    stageStarts = MidiPlayer::OnStageStart.Subscribe([this] { OnStageStart(); });
    // A pause during the count-in silences the clicks still to come; the loop goes on from the song.
    switches = MidiPlayer::OnSwitchPlayer.Subscribe([this] {
        MidiPlayer* player = Player();
        if (!active || !player || !player->IsPause()) return;
        for (auto& source : clickSources) {
            if (source) source->Stop();
        }
    });
}

void PracticeSession::OnDisable() {
    sceneLoaded.Reset();
    stageStarts.Reset();
    switches.Reset();
}

void PracticeSession::OnSceneLoaded(engine::Scene&) {
    if (active) Stop();
    if (!waitingForScene) return;
    waitingForScene = false;
    Begin();
}

void PracticeSession::Begin() {
    MidiPlayer* player = Player();
    auto* level = engine::FindObjectOfType<LevelsController>();
    GameController* controller = GameController::Instance();
    // Free play builds no chart; practice needs the level's.
    if (player && !player->IsChartLoaded() && controller) {
        if (level) player->InitLevels(level->levelAudio);
        else player->InitLevels();
    }
    if (!player || !player->IsChartLoaded() || !level || !level->levelAudio || !controller) {
        Log::Warning("practice: the level has no chart or song to practise");
        return;
    }
    player->StopSimple();
    player->initNotesQueue();  // the whole chart, as charted

    const double bar = BarSeconds(*player), firstLine = FirstBarLine(*player);
    int firstBar = request.firstBar, bars = request.bars;
    PracticeStart* practice = PracticeStart::Instance();
    if (request.aroundMisses && practice && practice->recorder &&
        practice->recorder->missesLevel == controller->CurrentLvl() && !practice->recorder->lastMisses.empty()) {
        firstBar = BarsAroundMisses(practice->recorder->lastMisses, firstLine, bar);
        bars = MISSES_BARS;
    }
    const double from = firstLine + (firstBar - 1) * bar;
    barStart = from;
    sectionEnd = from + bars * bar;
    sectionStart = std::max(0.0, from - bar);  // the count-in bar
    section.clear();
    for (const auto& drum : player->drumList) {
        if (!drum->IsStageMarker() && drum->EndTime >= from - 0.05 && drum->EndTime < sectionEnd - 0.05)
            section.push_back(drum);
    }
    if (section.empty()) {
        Log::Warning(Log::Cat("practice: bars ", firstBar, " to ", firstBar + bars - 1, " hold no notes"));
        return;
    }
    request.firstBar = firstBar;
    request.bars = bars;

    // Only the section is stretched: its bars, the count-in before them and a little after.
    const engine::AudioClip& song = *level->levelAudio;
    const int channels = std::max(1, song.channels());
    const int rate = song.frequency();
    const int64_t first = std::clamp<int64_t>(std::llround(sectionStart * rate), 0, song.samples());
    const int64_t last = std::clamp<int64_t>(std::llround((sectionEnd + LOOP_TAIL) * rate), first, song.samples());
    if (song.streamed()) {
        stretcher.StartFromFile(song.streamFile(), first, last - first, request.speed);
    } else if (song.data()) {
        auto pcm = std::make_shared<SongStretcher::Pcm>();
        pcm->channels = channels;
        pcm->sampleRate = rate;
        pcm->samples.assign(song.data() + first * channels, song.data() + last * channels);
        stretcher.Start(std::move(pcm), request.speed);
    } else {
        Log::Warning("practice: the level's song has no samples");
        return;
    }
    stretching = true;
    active = true;
    loops = 0;
    if (practice && practice->recorder) practice->recorder->storeHistory = false;
    if (practice && practice->replays) practice->replays->recording = false;
    if (auto* chooser = engine::FindObjectOfType<ChooseStagePausePopup>()) {
        chooser->Hide();
        if (chooser->pauseButton) chooser->pauseButton->SetActive(true);
    }
    Log::Info(Log::Cat("practice: level ", controller->CurrentLvl(), " bars ", firstBar, " to ", firstBar + bars - 1,
                       " at ", std::lround(request.speed * 100.0), " %"));
}

void PracticeSession::Update() {
    if (!active) return;
    if (stretching) {
        // A headless run waits for the stretch, so it plays the same frames on any machine.
        if (!stretcher.IsReady() && !waitForStretch && !engine::Application::headless()) return;
        std::shared_ptr<const SongStretcher::Pcm> done = stretcher.Take();
        stretching = false;
        if (!done || done->Frames() == 0) {
            Log::Warning("practice: the song's section could not be read");
            Stop();
            return;
        }
        clip = engine::AudioClip::Create("Practice", done->channels, done->sampleRate, done->samples);
        StartLoop();
        return;
    }
    MidiPlayer* player = Player();
    GameController* controller = GameController::Instance();
    if (!player || !controller || controller->IsGamePaused()) return;
    if (player->tmpTime >= lastDue + LOOP_TAIL) StartLoop();
}

void PracticeSession::StartLoop() {
    MidiPlayer* player = Player();
    GameController* controller = GameController::Instance();
    if (!player || !controller || !player->Source() || !clip) return;
    player->Source()->clip = clip;
    player->Source()->loop = false;
    // The whole-song stage plays from position 0 of the clip, which is where the section begins.
    controller->SetCurrentStage(5);
    ownStart = true;
    // As the stage chooser starts a stage: the level re-arms its pads first.
    ChooseStagePausePopup::OnGamePlay.Invoke();
    controller->StartGame();
    ownStart = false;
}

void PracticeSession::OnStageStart() {
    if (!active) return;
    if (!ownStart) {
        Stop();
        return;
    }
    MidiPlayer* player = Player();
    if (!player) return;
    ++loops;
    const double speed = request.speed;
    std::vector<std::shared_ptr<Drum>> entries;
    entries.reserve(section.size() + 2);
    for (const auto& charted : section) {
        auto drum = std::make_shared<Drum>(*charted);
        const float fall = charted->EndTime - charted->StartTime;
        drum->EndTime = static_cast<float>((charted->EndTime - sectionStart) / speed);
        drum->StartTime = drum->EndTime - fall;
        drum->QueueNumber = static_cast<int>(entries.size());
        drum->isSheduled = false;
        drum->isLastNote = false;
        entries.push_back(std::move(drum));
    }
    lastDue = entries.back()->EndTime;
    // Two closing markers: the play routine marks the one before the last as the stage's last note,
    // and a marker is never released, so no loop ever finishes the stage.
    for (int k = 0; k < 2; ++k) {
        const float at = static_cast<float>(lastDue + LOOP_TAIL + 1.0 + k);
        entries.push_back(std::make_shared<Drum>(Drum::STAGE_MARKER, static_cast<int>(entries.size()), at, at + 2.0f));
    }
    player->drumList = std::move(entries);
    player->stageMarkers.assign(6, 0);
    ScoreController::bonusMisses = NO_MISSES_LIMIT;

    // The play routine schedules the clip's position 0 at now + startDelay; the count-in bar
    // begins where the section's first bar line stands, one bar before it.
    const double bar = BarSeconds(*player) / speed;
    const double countIn = (barStart - sectionStart) / speed - bar;
    ScheduleCountIn(engine::AudioSettings::dspTime() + player->startDelay + countIn, bar / BEATS_PER_BAR);
}

engine::AudioSource* PracticeSession::ClickSource(size_t k) {
    while (clickSources.size() <= k) {
        engine::GameObject* object = engine::GameObject::Create("PracticeClick", gameObject());
        auto* source = object->AddComponent<engine::AudioSource>();
        // The clicks follow the effects volume of the settings.
        if (AudioManager* audio = AudioManager::Instance())
            source->outputAudioMixerGroup = audio->GetAudioMixerGroup(AudioMixerGroupsNames::Effects);
        clickSources.emplace_back(source);
    }
    return clickSources[k].Get();
}

void PracticeSession::ScheduleCountIn(double firstBeatDsp, double beatSeconds) {
    if (!click) click = Click("PracticeClick", 1500.0);
    if (!accent) accent = Click("PracticeAccent", 2200.0);
    countInDsp.clear();
    for (int beat = 0; beat < BEATS_PER_BAR; ++beat) {
        engine::AudioSource* source = ClickSource(static_cast<size_t>(beat));
        if (!source) continue;
        const double at = firstBeatDsp + beat * beatSeconds;
        source->clip = beat == 0 ? accent : click;
        source->volume = 1.0f;
        source->PlayScheduled(at);
        countInDsp.push_back(at);
    }
}

void PracticeSession::Stop() {
    if (!active) return;
    active = false;
    stretching = false;
    for (auto& source : clickSources) {
        if (source) source->Stop();
    }
    if (MidiPlayer* player = Player()) {
        auto* level = engine::FindObjectOfType<LevelsController>();
        if (player->Source() && level && player->Source()->clip == clip) player->Source()->clip = level->levelAudio;
    }
    PracticeStart* practice = PracticeStart::Instance();
    if (practice && practice->recorder) practice->recorder->storeHistory = true;
    if (practice && practice->replays) practice->replays->recording = practice->replayer == nullptr;
    Log::Info(Log::Cat("practice ended after ", loops, " loops"));
}
