// OwnSongsChooser: attaching to level scenes, building the rows, pages and toggles, the preview
// and the hand-over of a chosen song to the stages.
#include "src/songs/own_songs_chooser.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "src/chart/midi_player.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/ui_audio_background_button.h"
#include "src/input/ui_state_button.h"
#include "src/localization/localization_manager.h"
#include "src/screens/ui_builders.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/drum_stem_player.h"
#include "src/songs/library_scan.h"

using engine::GameObject;
using engine::Log;
using UB = UIBuilders;

namespace {

constexpr engine::Color GREY{0.5f, 0.5f, 0.5f, 1.0f};
// Room for a row's words, in the row's units: from where they start to the button's right edge.
constexpr float ROW_TEXT_WIDTH = 2.85f;
// A preview starting this close to the end would be over before it is heard: it starts at 0.
constexpr double PREVIEW_ROOM = 5.0;

std::string Words(const char* id, const char* english) {
    return LocalizationManager::Instance().GetStringFromResources(id).value_or(english);
}

// Cut to `chars` characters, with dots where it was cut (never inside a UTF-8 sequence).
std::string Fit(const std::string& text, size_t chars) {
    if (text.size() <= chars) return text;
    size_t cut = chars - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

MidiPlayer* Player() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->midiPlayer : nullptr;
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// --- attaching ---

void OwnSongsChooser::AttachToLevelScenes() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void OwnSongsChooser::Detach() { sceneLoaded.Reset(); }

void OwnSongsChooser::OnSceneLoaded(engine::Scene&) {
    auto* popup = engine::FindObjectOfType<ChooseStagePausePopup>();
    GameController* controller = GameController::Instance();
    if (!popup || !controller || popup->GetComponent<OwnSongsChooser>()) return;
    MidiPlayer* player = Player();
    const bool ownSong = player && player->ownSong;
    if (controller->GameMode() != GameModes::FreePlay && !ownSong) return;
    popup->gameObject()->AddComponent<OwnSongsChooser>();
}

// --- building ---

void OwnSongsChooser::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void OwnSongsChooser::OnDisable() { clicks.Reset(); }

void OwnSongsChooser::Start() {
    MidiPlayer* player = Player();
    if (player && player->ownSong) {
        NameSongInStageChooser();
        return;
    }
    GameObject* part = gameObject()->Find("FullScreenPopup/FreePlayPart");
    if (!part) return;
    freePlayPart = part;
    // The library's own worker scan: a level opens at once, and the songs come in as it finds
    // them (at once too, when the library has been read before in this run or has its cache).
    CustomSongPlayer::StartLibraryScan();
    TakeLibrary();
}

void OwnSongsChooser::TakeLibrary() {
    seenChanges = LibraryScan::Poll();
    const std::filesystem::path chosenFolder =
        chosen >= 0 && chosen < static_cast<int>(library.songs.size()) ? library.songs[static_cast<size_t>(chosen)].folder
                                                                       : std::filesystem::path();
    library = LibraryScan::Library();
    // A song that could not be played after all stays listed with why, however often the list comes in.
    for (const auto& refusal : refused) {
        const auto song = std::find_if(library.songs.begin(), library.songs.end(),
                                       [&](const CustomSong& s) { return s.folder == refusal.first; });
        if (song == library.songs.end()) continue;
        library.songs.erase(song);
        library.skipped.push_back({refusal.first, refusal.second});
    }
    library.Sort();
    chosen = -1;
    for (size_t k = 0; k < library.songs.size(); ++k) {
        if (!chosenFolder.empty() && library.songs[k].folder == chosenFolder) chosen = static_cast<int>(k);
    }
    if (!LibraryScan::Scanning() && !skippedLogged) {
        skippedLogged = true;
        for (const SkippedSong& skipped : library.skipped) {
            Log::Warning(Log::Cat("song folder ", skipped.folder.string(), " skipped: ", skipped.reason));
        }
    }
    // With nothing to show the chooser stays exactly as the level built it.
    if (library.songs.empty() && library.skipped.empty() && !freePlay) return;
    if (!freePlay) Build(freePlayPart.Get());
    page = std::min(page, PageCount() - 1);
    Paint();
}

std::vector<UIAudioBackgroundButton*> OwnSongsChooser::GameSongs() const {
    if (!freePlay) return {};
    std::vector<UIAudioBackgroundButton*> songs = freePlay->GetComponentsInChildren<UIAudioBackgroundButton>(true);
    std::sort(songs.begin(), songs.end(), [](auto* a, auto* b) { return a->levelNumber < b->levelNumber; });
    return songs;
}

void OwnSongsChooser::Build(GameObject* part) {
    freePlay = part;
    // The player's songs take the places of the game's five in the song column.
    std::vector<glm::vec3> places;
    for (UIAudioBackgroundButton* song : GameSongs()) places.push_back(song->gameObject()->transform.localPosition);
    for (int k = static_cast<int>(places.size()); k < ROWS; ++k) {
        places.push_back({-2.2f, 2.0f - 1.15f * static_cast<float>(k), -1.0f});
    }
    GameObject* column = GameObject::Create("OwnSongs", part);
    for (int k = 0; k < ROWS; ++k) {
        GameObject* row = UB::ButtonObject(Log::Cat("OwnSong", k + 1), column, places[static_cast<size_t>(k)],
                                           "sprites/ui/audio_button", {4.2f, 1.1f});
        UB::Picture("On", row, {0.0f, 0.0f, 0.0f}, "sprites/ui/audio_on", {4.4f, 1.3f});
        UB::Picture("Off", row, {0.0f, 0.0f, 0.0f}, "sprites/ui/audio_off", {4.4f, 1.3f});
        UB::Label("Title", row, {-1.05f, 0.15f, 0.0f}, "", 0.34f, UB::TEXT, engine::TextAnchor::MiddleLeft);
        UB::Label("Line", row, {-1.05f, -0.2f, 0.0f}, "", 0.22f, UB::CYAN, engine::TextAnchor::MiddleLeft);
        auto* button = row->AddComponent<UIStateButton>();
        button->buttonClickAction = GUIModel::GuiActions::None;
        button->SetIsActive(false);
        rows.emplace_back(button);
    }

    // The toggles stand in the column of the play button, above it and below the menu button.
    glm::vec3 play{3.6f, 0.4f, -1.0f};
    glm::vec3 menu{3.6f, -1.0f, -1.0f};
    if (GameObject* b = part->Find("UIPlayAudioButton")) play = b->transform.localPosition;
    if (GameObject* b = part->Find("UIBackFromAudioButton")) menu = b->transform.localPosition;
    const float step = play.y - menu.y;
    difficultyButton = UB::ActionButton("UIOwnSongDifficulty", part, play + glm::vec3(0.0f, step, 0.0f),
                                        GUIModel::GuiActions::None, "", false, {3.0f, 0.9f});
    difficultyLabel = difficultyButton->gameObject()->Find("Caption")->GetComponent<engine::Text>();
    moreButton = UB::ActionButton("UIMoreSongsButton", part, menu - glm::vec3(0.0f, step, 0.0f),
                                  GUIModel::GuiActions::None, {"MORE SONGS", "songs.more"}, true, {3.0f, 0.9f});
    // A longer word than its neighbours' in the same width.
    if (auto* caption = moreButton->gameObject()->Find("Caption")->GetComponent<engine::Text>())
        caption->fontSize = 0.31f;
    pageLabel = UB::Label("OwnSongsPage", part, menu - glm::vec3(0.0f, step * 1.6f, 0.0f), "", 0.28f, UB::CYAN);
}

void OwnSongsChooser::NameSongInStageChooser() {
    MidiPlayer* player = Player();
    GameObject* caption = gameObject()->Find("FullScreenPopup/ChooseStagePart/Canvas/Level");
    engine::Text* text = caption ? caption->GetComponent<engine::Text>() : nullptr;
    if (!text || !player || !player->ownSong) return;
    text->text = Log::Cat(Words("songs.your_song", "YOUR SONG"), "  -  ", Fit(player->ownSong->title, 40));
}

// --- pages and rows ---

int OwnSongsChooser::PageCount() const {
    const int entries = static_cast<int>(library.songs.size() + library.skipped.size());
    return 1 + (entries + ROWS - 1) / ROWS;
}

int OwnSongsChooser::SongOnRow(int row) const {
    if (page == 0) return -1;
    const int entry = (page - 1) * ROWS + row;
    return entry < static_cast<int>(library.songs.size() + library.skipped.size()) ? entry : -1;
}

void OwnSongsChooser::TurnPage() {
    page = (page + 1) % PageCount();
    Paint();
}

void OwnSongsChooser::Paint() {
    const bool own = page > 0;
    for (UIAudioBackgroundButton* song : GameSongs()) SetShown(song->gameObject(), !own);
    const int songCount = static_cast<int>(library.songs.size());
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        UIStateButton* row = rows[static_cast<size_t>(k)].Get();
        if (!row) continue;
        const int entry = SongOnRow(k);
        SetShown(row->gameObject(), entry >= 0);
        if (entry < 0) continue;
        const bool playable = entry < songCount;
        std::string title, line;
        if (playable) {
            const SongInfo& info = library.songs[static_cast<size_t>(entry)].info;
            title = info.title;
            line = info.artist;
        } else {
            const SkippedSong& skipped = library.skipped[static_cast<size_t>(entry - songCount)];
            title = skipped.folder.filename().string();
            line = Log::Cat(Words("songs.skipped", "skipped"), ": ", skipped.reason);
        }
        GameObject* object = row->gameObject();
        if (GameObject* t = object->Find("Title")) {
            t->GetComponent<engine::Text>()->SetFitted(title, ROW_TEXT_WIDTH);
            // A title alone sits in the middle of its row.
            t->transform.localPosition.y = line.empty() ? 0.03f : 0.15f;
        }
        if (auto* t = object->Find("Line")->GetComponent<engine::Text>()) t->SetFitted(line, ROW_TEXT_WIDTH);
        for (engine::SpriteRenderer* sprite : object->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            sprite->color = playable ? engine::Color::WHITE : GREY;
        }
        row->SetIsActive(entry == chosen);
    }
    SetShown(difficultyButton ? difficultyButton->gameObject() : nullptr, own);
    if (engine::Text* label = difficultyLabel.Get()) {
        const bool hard = IsHard(GameController::CurrentDifficulty());
        label->text = hard ? Words("common.hard", "HARD") : Words("common.normal", "NORMAL");
    }
    if (engine::Text* label = pageLabel.Get()) {
        label->text = own ? Log::Cat(Words("songs.your_songs", "YOUR SONGS"), "  ", page, "/", PageCount() - 1) : "";
    }
}

// --- choosing, preview, play ---

void OwnSongsChooser::Choose(int song) {
    if (song < 0 || song >= static_cast<int>(library.songs.size())) return;  // a skipped folder
    if (song == chosen) {
        // Chosen again: off, as the game's songs do.
        chosen = -1;
        preview.reset();
        if (MidiPlayer* player = Player()) player->StopSimple();
        Paint();
        return;
    }
    std::string error;
    std::optional<PlayableSong> loaded = PlayableSong::Load(library.songs[static_cast<size_t>(song)], error);
    if (!loaded) {
        Refuse(song, error);
        return;
    }
    for (UIAudioBackgroundButton* other : GameSongs()) other->SetIsActive(false);
    chosen = song;
    preview = std::move(loaded);
    GameController* controller = GameController::Instance();
    if (controller->IsGamePaused()) {
        controller->UnPauseGameSimple();
        if (MidiPlayer* player = Player()) player->StopSimple();
    }
    StartLoading(preview->song.folder);
    Paint();
}

void OwnSongsChooser::Refuse(int song, const std::string& why) {
    const std::filesystem::path folder = library.songs[static_cast<size_t>(song)].folder;
    Log::Warning(Log::Cat("song ", folder.string(), ": ", why));
    refused[folder] = why;
    // From now on its row says why, as a folder skipped by the scan does, instead of doing nothing.
    library.songs.erase(library.songs.begin() + song);
    library.skipped.push_back({folder, why});
    chosen = -1;
    preview.reset();
    Paint();
}

void OwnSongsChooser::StartLoading(const std::filesystem::path& folder) {
    if (CustomSongPlayer::Kept(folder)) {
        PlayPreview(*preview);
        return;
    }
    if (loading.valid() && loadingFile == folder) return;  // under way already
    if (loading.valid()) loading.wait();                   // another song's: let it finish first
    loadingFile = folder;
    loading = std::async(std::launch::async, [song = preview->song] { return StemMix::Load(song); });
}

void OwnSongsChooser::FinishLoading() {
    if (!loading.valid()) return;
    StemMix mix = loading.get();
    if (!mix.backing) return;  // logged by the loader; PLAY then says why the song cannot start
    CustomSongPlayer::Keep(loadingFile, std::move(mix));
    if (preview && preview->song.folder == loadingFile) PlayPreview(*preview);
}

void OwnSongsChooser::Update() {
    if (freePlayPart && LibraryScan::Poll() != seenChanges) TakeLibrary();
    if (loading.valid() && loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) FinishLoading();
}

void OwnSongsChooser::PlayPreview(const PlayableSong& song) {
    MidiPlayer* player = Player();
    engine::AudioSource* source = player ? player->Source() : nullptr;
    const StemMix mix = CustomSongPlayer::Clip(song);
    const std::shared_ptr<engine::AudioClip>& clip = mix.backing;
    if (!source || !clip) return;
    source->Stop();
    source->clip = clip;
    DrumStemPlayer::Attach(source, clip, mix.drums);
    source->mute = false;
    source->loop = true;
    source->volume = GameManager::Instance()->settings.GetFloatValue(SettingsValuesNames::AudioVolume);
    const double from = song.song.info.previewSeconds;
    source->SetTime(from + PREVIEW_ROOM < clip->length() ? from : 0.0);
    source->Play();
}

void OwnSongsChooser::ToggleDifficulty() {
    GameController* controller = GameController::Instance();
    const bool hard = controller->LevelDifficulty() == LevelsDifficulty::HARD;
    controller->SetLevelDifficulty(hard ? LevelsDifficulty::NORMAL : LevelsDifficulty::HARD);
    Paint();
}

void OwnSongsChooser::PlayChosen() {
    if (!preview) return;
    FinishLoading();  // waits for the audio when it is still loading
    std::string error;
    if (!CustomSongPlayer::Play(*preview, error)) {
        Refuse(chosen, error);
        return;
    }
    // The level opens again in career mode, where the stages are judged and scored; its chart
    // player reads the song's chart when the scene starts.
    GameController* controller = GameController::Instance();
    if (controller->IsGamePaused()) controller->UnPauseGameSimple();
    controller->SetGameMode(GameModes::Career);
    controller->SetCurrentStage(1);
    GameManager::Instance()->LoadLevel();
}

void OwnSongsChooser::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender || !freePlay) return;
    if (sender == moreButton.Get()) {
        TurnPage();
        return;
    }
    if (sender == difficultyButton.Get()) {
        ToggleDifficulty();
        return;
    }
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        if (sender == rows[static_cast<size_t>(k)].Get()) {
            Choose(SongOnRow(k));
            return;
        }
    }
    switch (sender->buttonClickAction) {
        case GUIModel::GuiActions::ChooseAudio:
            // One of the game's songs: ours is no longer chosen.
            chosen = -1;
            preview.reset();
            Paint();
            break;
        case GUIModel::GuiActions::PlayAudio:
            if (chosen >= 0) PlayChosen();
            break;
        default: break;
    }
}
