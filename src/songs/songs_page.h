// SongsPage: the library screen, reached from the main menu's SONGS button. It lists the player's
// songs as the worker thread finds them (title and artist, then album, length, charter, the
// charter's rating and the best result), folders that cannot be played in grey with their reason,
// shows the chosen song's album picture, and plays its stages. Keys only, handled here: letters, digits and space type the
// search; Backspace takes a letter back; Tab changes the order (title, artist, length, recently
// played); Up and Down choose; Enter plays; Escape clears the search, then goes back to the menu;
// F2 (or FOLDERS) opens the list of song folders, where folders are added and removed.
// A tap on a row chooses its song and a second tap plays it; BACK goes back to the menu.
// The songs come from the library's shared worker scan (LibraryScan), looked at again each time
// the screen opens.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/layer.h"
#include "src/songs/playable_song.h"
#include "src/songs/song_library.h"
#include "src/songs/song_list.h"
#include "src/songs/stem_mix.h"

#include "engine/render/image.h"

namespace engine {
class SpriteRenderer;
class Text;
}
class SongFoldersPanel;
class UIBaseButton;
class UIButtonClick;
struct EventArgs;

class SongsPage : public engine::Component {
public:
    static constexpr int ROWS = 8;
    static constexpr const char* PLAYED_KEY = "SongsLastPlayed";

    SongsPage();
    ~SongsPage() override;

    const SongLibrary& library;
    std::string search;
    SongOrder order = SongOrder::Title;
    int selected = 0;             // index into shown
    std::vector<size_t> shown;    // songs matching the search, in order

    // Types `c` into the search.
    void Type(char c);
    void Erase();
    void Move(int rows);
    void NextOrder();
    // Loads the chosen song away from the game thread and plays it once it is in; a song that
    // cannot be played says why in the status line.
    void PlaySelected();
    bool Loading() const { return loading.valid(); }
    SongFoldersPanel* Folders() const { return folders; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Paint();
    void OnButtonClicked(UIBaseButton* sender);
    void HandleKeys();
    std::string Details(const CustomSong& song) const;
    // The chosen song's album picture, decoded away from the game thread.
    void ShowArt(const CustomSong* song);
    void TakeArt();
    void FinishPlaying();
    void Played(const std::string& id);

    std::uint64_t seenChanges = 0;
    std::filesystem::path chosenFolder;  // the chosen song's, to keep it chosen as the list changes
    SongFoldersPanel* folders = nullptr;
    UIButtonClick* foldersButton = nullptr;
    std::map<std::string, long long> played;
    std::map<std::string, int> best;  // best stage score by song folder name
    std::vector<engine::Text*> titles, lines;
    std::vector<UIButtonClick*> rowButtons;
    UIButtonClick* backButton = nullptr;
    int firstRow = 0;  // the entry on the top row
    engine::Subscription clicks;
    engine::Layer layer;
    engine::Text* searchLabel = nullptr;
    engine::Text* statusLabel = nullptr;
    engine::SpriteRenderer* art = nullptr;
    std::filesystem::path artFile;  // the picture shown or being decoded
    std::future<std::optional<engine::Image>> artLoading;
    struct Loaded {
        std::optional<PlayableSong> song;
        StemMix mix;
        std::string error;
    };
    std::future<Loaded> loading;
    std::string loadingTitle;
    std::string failure;  // why the last song chosen cannot be played
};
