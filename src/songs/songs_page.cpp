#include "src/songs/songs_page.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/resources/preferences.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/ui_button_click.h"
#include "src/screens/ui_builders.h"
#include "src/songs/album_art.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/custom_song_scores.h"
#include "src/songs/library_scan.h"
#include "src/songs/path_label.h"
#include "src/songs/song_folders_panel.h"
#include "src/songs/stem_mix.h"

using engine::GameObject;
using engine::Key;
using engine::Log;
using UB = UIBuilders;

namespace {

constexpr engine::Color GREY{0.55f, 0.55f, 0.6f, 1.0f};
constexpr float ART_SIZE = 4.2f;
constexpr float ROW_LEFT = -8.0f;
constexpr glm::vec2 ROW_SIZE{10.6f, 0.85f};

std::string Fit(const std::string& text, size_t chars) {
    if (text.size() <= chars) return text;
    size_t cut = chars - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

std::string Clock(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    return Log::Cat(total / 60, ":", total % 60 < 10 ? "0" : "", total % 60);
}

std::map<std::string, long long> ReadPlayed() {
    std::map<std::string, long long> played;
    std::istringstream in(engine::Preferences::GetString(SongsPage::PLAYED_KEY));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        try {
            played[line.substr(0, tab)] = std::stoll(line.substr(tab + 1));
        } catch (...) {
            // A damaged line is dropped; the others still order the list.
        }
    }
    return played;
}

}  // namespace

SongsPage::SongsPage() : library(LibraryScan::Library()) {}
SongsPage::~SongsPage() = default;

void SongsPage::Start() {
    GameObject* screen = gameObject();
    UB::Label("Title", screen, {0.0f, 4.4f, 0.0f}, {"YOUR SONGS", "songs.your_songs"}, 0.5f, UB::YELLOW);
    // The song list, covered by the folders panel while that is open.
    GameObject* page = GameObject::Create("List", screen);
    searchLabel = UB::Label("Search", page, {-8.0f, 3.65f, 0.0f}, "", 0.3f, UB::CYAN, engine::TextAnchor::MiddleLeft);
    statusLabel = UB::Label("Status", page, {-8.0f, -4.45f, 0.0f}, "", 0.24f, GREY, engine::TextAnchor::MiddleLeft);
    // Each row is a button too: a tap chooses its song, a tap on the chosen one plays it.
    engine::World::BeginBatch();
    for (int k = 0; k < ROWS; ++k) {
        const float y = 2.85f - 0.9f * static_cast<float>(k);
        GameObject* row = UB::ButtonObject(Log::Cat("Row", k), page, {ROW_LEFT + ROW_SIZE.x / 2, y, 0.0f}, nullptr, ROW_SIZE);
        const float left = -ROW_SIZE.x / 2;
        titles.push_back(UB::Label("Title", row, {left, 0.17f, 0.0f}, "", 0.32f, UB::TEXT, engine::TextAnchor::MiddleLeft));
        lines.push_back(UB::Label("Line", row, {left, -0.2f, 0.0f}, "", 0.22f, UB::CYAN, engine::TextAnchor::MiddleLeft));
        auto* button = row->AddComponent<UIButtonClick>();
        button->buttonClickAction = GUIModel::GuiActions::None;
        rowButtons.push_back(button);
    }
    backButton = UB::ActionButton("SongsBackButton", page, {6.6f, -4.4f, 0.0f}, GUIModel::GuiActions::None,
                                  {"BACK", "common.back"}, true, {2.2f, 0.7f});
    foldersButton = UB::ActionButton("SongsFoldersButton", page, {3.9f, -4.4f, 0.0f}, GUIModel::GuiActions::None,
                                     "FOLDERS", false, {2.6f, 0.7f});
    engine::World::EndBatch();
    folders = GameObject::Create("Folders", screen)->AddComponent<SongFoldersPanel>();
    folders->Build(page);
    GameObject* picture = GameObject::Create("AlbumArt", page);
    picture->transform.localPosition = {5.6f, 0.6f, 0.0f};
    art = picture->AddComponent<engine::SpriteRenderer>();
    // The page is a screen of its own; its keys are its own too (typing, Tab, the arrows), so
    // the menus' keyboard focus leaves it alone.
    layer.Open(screen, engine::LayerKind::Screen);
    layer.navigable = false;
    played = ReadPlayed();
    for (const CustomSongScores::Entry& entry : CustomSongScores::Load()) {
        int& score = best[entry.song];
        score = std::max(score, entry.score);
    }
    // Looked at again on every visit, for songs copied in meanwhile; the scan goes on when the
    // screen is left, for the levels' chooser.
    CustomSongPlayer::StartLibraryScan(true);
    Refresh();
}

void SongsPage::OnDestroy() { layer.Close(); }

void SongsPage::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs&) { OnButtonClicked(sender); });
}

void SongsPage::OnDisable() { clicks.Reset(); }

void SongsPage::OnButtonClicked(UIBaseButton* sender) {
    if (!sender) return;
    if (sender == backButton) {
        if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
        return;
    }
    if (sender == foldersButton) {
        folders->Open();
        return;
    }
    for (size_t k = 0; k < rowButtons.size(); ++k) {
        if (sender != rowButtons[k]) continue;
        const int entry = firstRow + static_cast<int>(k);
        if (entry >= static_cast<int>(shown.size())) return;  // an empty or skipped row
        if (entry == selected) {
            PlaySelected();
        } else {
            selected = entry;
            failure.clear();
            Paint();
        }
        return;
    }
}

void SongsPage::Update() {
    // The shared list changes a few times a second while a scan hands songs over; the rows are
    // rebuilt in the frame it changes, so they never point at songs that moved.
    if (LibraryScan::Poll() != seenChanges) Refresh();
    if (!folders->IsOpen()) HandleKeys();
    TakeArt();
    FinishPlaying();
    if (statusLabel && loading.valid()) {
        statusLabel->text = Fit(Log::Cat("loading ", loadingTitle, " ..."), 90);
    } else if (statusLabel && !failure.empty()) {
        statusLabel->text = failure;
    } else if (statusLabel) {
        const bool scanning = LibraryScan::Scanning();
        statusLabel->text = Log::Cat(library.songs.size(), library.songs.size() == 1 ? " song" : " songs", library.skipped.empty() ? "" : Log::Cat(", ", library.skipped.size(), library.skipped.size() == 1 ? " folder" : " folders", " skipped"),
                                     scanning ? Log::Cat("  -  scanning (", LibraryScan::Visited(), " folders)") : "",
                                     "   TAB order: ", SongList::OrderName(order), "   ENTER play   F2 folders");
    }
}

void SongsPage::HandleKeys() {
    using engine::Input;
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k) {
        if (Input::GetKeyDown(static_cast<Key>(k))) Type(static_cast<char>('a' + k - static_cast<int>(Key::A)));
    }
    for (int k = static_cast<int>(Key::Num0); k <= static_cast<int>(Key::Num9); ++k) {
        if (Input::GetKeyDown(static_cast<Key>(k))) Type(static_cast<char>('0' + k - static_cast<int>(Key::Num0)));
    }
    if (Input::GetKeyDown(Key::Space)) Type(' ');
    if (Input::GetKeyDown(Key::Backspace)) Erase();
    if (Input::GetKeyDown(Key::Tab)) NextOrder();
    if (Input::GetKeyDown(Key::Up)) Move(-1);
    if (Input::GetKeyDown(Key::Down)) Move(1);
    if (Input::GetKeyDown(Key::Return)) PlaySelected();
    if (Input::GetKeyDown(Key::F2)) folders->Open();
    if (layer.BackPressed()) {
        if (!search.empty()) {
            search.clear();
            Refresh();
        } else if (GameManager* manager = GameManager::Instance()) {
            manager->LoadMainMenu();
        }
    }
}

void SongsPage::Type(char c) {
    if (search.size() >= 40) return;
    search.push_back(c);
    selected = 0;
    chosenFolder.clear();  // the best match comes first
    Refresh();
}

void SongsPage::Erase() {
    if (search.empty()) return;
    search.pop_back();
    Refresh();
}

void SongsPage::Move(int rows) {
    failure.clear();
    const int count = static_cast<int>(shown.size());
    if (count == 0) return;
    selected = std::clamp(selected + rows, 0, count - 1);
    Paint();
}

void SongsPage::NextOrder() {
    order = SongList::Next(order);
    Refresh();
}

void SongsPage::Refresh() {
    seenChanges = LibraryScan::Poll();
    // The chosen song stays chosen when the list around it changes (by its folder: the shared list
    // may have moved it to another place).
    shown = SongList::Matching(library, search, order, played);
    selected = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
        if (library.songs[shown[k]].folder == chosenFolder) selected = static_cast<int>(k);
    }
    Paint();
}

std::string SongsPage::Details(const CustomSong& song) const {
    const SongInfo& info = song.info;
    std::string line = info.artist;
    for (const std::string& part : {info.album, Clock(info.lengthSeconds), info.charter}) {
        if (part.empty()) continue;
        line += line.empty() ? "" : "  -  ";
        line += part;
    }
    if (info.diffDrums >= 0) line += Log::Cat("  -  drums ", info.diffDrums);
    line += Log::Cat("  -  ", song.difficulties);
    if (auto it = best.find(song.folder.filename().string()); it != best.end() && it->second > 0)
        line += Log::Cat("  -  best ", it->second);
    return line;
}

void SongsPage::Paint() {
    // Rows are drawn only from a list made since the library last changed.
    if (LibraryScan::Poll() != seenChanges) {
        Refresh();
        return;
    }
    if (searchLabel) searchLabel->text = Log::Cat("SEARCH: ", search, "_");
    // Playable songs first, the skipped folders after them.
    const int total = static_cast<int>(shown.size() + library.skipped.size());
    const int first = std::clamp(selected - ROWS / 2, 0, std::max(0, total - ROWS));
    firstRow = first;
    if (shown.empty()) ShowArt(nullptr);
    for (int row = 0; row < ROWS; ++row) {
        const int entry = first + row;
        engine::Text* title = titles[static_cast<size_t>(row)];
        engine::Text* line = lines[static_cast<size_t>(row)];
        if (entry >= total) {
            title->text = line->text = "";
            continue;
        }
        if (entry < static_cast<int>(shown.size())) {
            const CustomSong& song = library.songs[shown[static_cast<size_t>(entry)]];
            title->SetFitted((entry == selected ? "> " : "  ") + song.info.title, ROW_SIZE.x);
            title->color = entry == selected ? UB::YELLOW : UB::TEXT;
            line->SetFitted("  " + Details(song), ROW_SIZE.x);
            line->color = UB::CYAN;
            if (entry == selected) {
                ShowArt(&song);
                chosenFolder = song.folder;
            }
        } else {
            const SkippedSong& skipped = library.skipped[static_cast<size_t>(entry) - shown.size()];
            // A whole library folder that cannot be read is named by its path, not as a song.
            const auto& roots = LibraryScan::Roots();
            const bool root = std::any_of(roots.begin(), roots.end(),
                                          [&](const LibraryRoot& r) { return r.path == skipped.folder; });
            if (root) PathLabel::Fit(title, "  ", skipped.folder, ROW_SIZE.x);
            else title->SetFitted("  " + skipped.folder.filename().string(), ROW_SIZE.x);
            title->color = GREY;
            line->SetFitted((root ? "  library folder: " : "  cannot be played: ") + skipped.reason, ROW_SIZE.x);
            line->color = GREY;
        }
    }
}

void SongsPage::ShowArt(const CustomSong* song) {
    const std::filesystem::path file = song && !song->art.empty() ? song->folder / song->art : std::filesystem::path();
    if (file == artFile) return;
    artFile = file;
    if (art) art->sprite = nullptr;
    if (file.empty()) return;
    artLoading = std::async(std::launch::async, [file] { return AlbumArt::Read(file); });
}

void SongsPage::TakeArt() {
    if (!artLoading.valid() || artLoading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    std::optional<engine::Image> image = artLoading.get();
    if (!art || !image || image->width <= 0 || image->height <= 0) return;
    const float aspect = static_cast<float>(image->width) / static_cast<float>(image->height);
    art->sprite = engine::Sprite::FromImage("album:" + artFile.string(), std::move(*image));
    art->size = aspect >= 1.0f ? glm::vec2(ART_SIZE, ART_SIZE / aspect) : glm::vec2(ART_SIZE * aspect, ART_SIZE);
}

void SongsPage::PlaySelected() {
    if (LibraryScan::Poll() != seenChanges) Refresh();
    if (loading.valid() || selected >= static_cast<int>(shown.size())) return;
    const CustomSong song = library.songs[shown[static_cast<size_t>(selected)]];
    loadingTitle = song.info.title;
    // Both charts (an automatic one may have to be made) and the stems are read on a worker, so
    // the screen keeps drawing meanwhile.
    loading = std::async(std::launch::async, [song] {
        Loaded loaded;
        loaded.song = PlayableSong::Load(song, loaded.error);
        if (loaded.song) loaded.mix = StemMix::Load(song);
        return loaded;
    });
}

void SongsPage::FinishPlaying() {
    if (!loading.valid() || loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Loaded loaded = loading.get();
    std::string error = loaded.error;
    if (loaded.song && loaded.mix.backing) {
        CustomSongPlayer::Keep(loaded.song->song.folder, std::move(loaded.mix));
        if (CustomSongPlayer::Play(*loaded.song, error)) {
            Played(loaded.song->Id());
            GameController* controller = GameController::Instance();
            controller->SetGameMode(GameModes::Career);
            controller->SetCurrentStage(1);
            GameManager::Instance()->LoadLevel();
            return;
        }
    } else if (loaded.song) {
        error = "its audio cannot be decoded";
    }
    Log::Warning(Log::Cat("song ", loadingTitle, ": ", error));
    failure = Fit(Log::Cat(loadingTitle, " cannot be played: ", error), 90);
}

void SongsPage::Played(const std::string& id) {
    // Remembered for the recently-played order.
    long long latest = 0;
    for (const auto& [name, at] : played) latest = std::max(latest, at);
    played[id] = latest + 1;
    std::string stored;
    for (const auto& [name, at] : played) stored += Log::Cat(name, "\t", at, "\n");
    engine::Preferences::SetString(PLAYED_KEY, stored);
    engine::Preferences::Save();
}
