// SongFoldersPanel: the library screen's list of song folders, opened with F2 or its FOLDERS
// button. It lists the folders the library reads (the main one first) with how many songs each
// holds, a remembered folder that is not there in grey with why; Delete takes the chosen added
// folder off the list. Its first row, ADD A FOLDER, opens the folder box (FolderPicker): a path
// typed, or walked to through the subfolders (Up, Down, Enter, Backspace for the folder above),
// and Enter on the path adds it. Escape goes back a step. Every row and action takes taps too.
// Adding or removing a folder saves the list at once and starts the library's scan again; no
// song folder is ever written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/layer.h"
#include "src/songs/folder_picker.h"
#include "src/songs/library_folders.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UIBaseButton;
class UIButtonClick;

class SongFoldersPanel : public engine::Component {
public:
    static constexpr int ROWS = 8;
    enum class Mode { Closed, Folders, Picker };

    Mode mode = Mode::Closed;
    int selected = 0;  // Folders: 0 is ADD A FOLDER, then the folders in order
    FolderPicker picker;
    std::string message;  // what the last action did, or why it could not

    // `hidden` is what the panel covers while it is open (the song list).
    void Build(engine::GameObject* hidden);
    void Open();
    void Close();
    bool IsOpen() const { return mode != Mode::Closed; }

    void OpenPicker();
    // Adds the folder the picker names; stays in the picker with the reason when it cannot.
    void AddPicked();
    void RemoveSelected();
    const std::vector<LibraryRoot>& Folders() const { return roots; }

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleKeys();
    void HandlePickerKeys();
    void OnButtonClicked(UIBaseButton* sender);
    void Changed();
    void Paint();
    void PaintFolders();
    void PaintPicker();
    void SetRow(int row, const std::string& title, const std::string& line, bool chosen, bool grey);
    size_t SongsIn(const LibraryRoot& root) const;

    engine::GameObject* content = nullptr;
    engine::GameObject* covered = nullptr;
    std::vector<engine::Text*> titles, lines;
    std::vector<UIButtonClick*> rowButtons;
    engine::Text* heading = nullptr;
    engine::Text* field = nullptr;
    engine::Text* messageLabel = nullptr;
    engine::Text* hint = nullptr;
    UIButtonClick* addButton = nullptr;
    UIButtonClick* removeButton = nullptr;
    UIButtonClick* upButton = nullptr;
    UIButtonClick* backButton = nullptr;
    std::vector<LibraryRoot> roots;
    std::vector<std::string> problems;  // why each of roots cannot be read, empty when it can
    std::uint64_t seenChanges = 0;
    int firstRow = 0;
    engine::Layer layer;
    engine::Subscription clicks;
};
