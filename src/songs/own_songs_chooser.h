// OwnSongsChooser: the player's songs in a level scene's stage chooser and pause popup.
//
// In free play it adds to the song chooser ("FreePlayPart") the songs of the library, after
// the game's five: a "MORE SONGS" button turns the song column's page, five songs a page, each
// with its title and artist; a NORMAL / HARD toggle; and a line naming the folders that were
// skipped and why. Choosing a song plays its preview; PLAY then opens the level scene again in
// career mode with the song handed to the chart player, so its five stages are chosen and played
// as the level's are. With no songs and nothing skipped it adds nothing at all. The songs come from
// the library's shared worker scan, so opening a level reads no song folder on the game thread.
//
// While a song of the player's is played, the stage chooser's level caption names it.
//
// It is attached to every level scene as it loads (AttachToLevelScenes), so the scenes' builders
// need not know of it.
#pragma once

#include <filesystem>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "src/songs/playable_song.h"
#include "src/songs/song_library.h"
#include "src/songs/stem_mix.h"

namespace engine {
class AudioClip;
class GameObject;
class Scene;
class Text;
}  // namespace engine
class UIAudioBackgroundButton;
class UIBaseButton;
class UIButtonClick;
class UIStateButton;
struct EventArgs;

class OwnSongsChooser : public engine::Component {
public:
    static constexpr int ROWS = 5;

    // From now on each level scene gets a chooser as it loads; Detach undoes it.
    static void AttachToLevelScenes();
    static void Detach();

    SongLibrary library;
    int page = 0;     // 0: the game's five; 1 and on: the player's songs, ROWS a page
    int chosen = -1;  // index into library.songs, -1 for none

    int PageCount() const;
    // The song shown on row `row` of the current page; -1 for an empty row or the game's page.
    int SongOnRow(int row) const;
    void TurnPage();
    void Choose(int song);
    void ToggleDifficulty();
    // PLAY with one of the player's songs chosen: its stages in career mode.
    void PlayChosen();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build(engine::GameObject* freePlayPart);
    // The shared library's songs, with the ones refused here kept refused.
    void TakeLibrary();
    void NameSongInStageChooser();
    void Paint();
    // A song that cannot be loaded or played after all: listed as skipped, with `why`.
    void Refuse(int song, const std::string& why);
    void PlayPreview(const PlayableSong& song);
    void StartLoading(const std::filesystem::path& file);
    void FinishLoading();
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    std::vector<UIAudioBackgroundButton*> GameSongs() const;

    static void OnSceneLoaded(engine::Scene& scene);

    engine::Ref<engine::GameObject> freePlayPart;  // the song chooser, once it is known
    engine::Ref<engine::GameObject> freePlay;      // the same, once the player's songs are built into it
    std::uint64_t seenChanges = 0;
    bool skippedLogged = false;
    std::map<std::filesystem::path, std::string> refused;
    std::vector<engine::Ref<UIStateButton>> rows;
    engine::Ref<UIButtonClick> moreButton;
    engine::Ref<UIButtonClick> difficultyButton;
    engine::Ref<engine::Text> difficultyLabel;
    engine::Ref<engine::Text> pageLabel;
    engine::Ref<engine::GameObject> skippedLine;
    std::optional<PlayableSong> preview;
    // The chosen song's audio while it loads away from the game thread (a song of another rate
    // than the device's is decoded whole, which takes a moment).
    std::future<StemMix> loading;
    std::filesystem::path loadingFile;
    engine::Subscription clicks;

    static inline engine::Subscription sceneLoaded;
};
