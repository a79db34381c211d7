#include "src/songs/song_folders_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/text.h"
#include "src/input/ui_button_click.h"
#include "src/screens/ui_builders.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/library_scan.h"
#include "src/songs/path_label.h"

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::Log;
using UB = UIBuilders;
namespace fs = std::filesystem;

namespace {

constexpr engine::Color GREY{0.55f, 0.55f, 0.6f, 1.0f};
constexpr float ROW_LEFT = -8.0f;
constexpr glm::vec2 ROW_SIZE{15.6f, 0.85f};

// The field's text with the cursor drawn where it stands.
std::string WithCursor(const std::string& text, size_t cursor) {
    return text.substr(0, cursor) + "|" + text.substr(cursor);
}

}  // namespace

void SongFoldersPanel::Build(GameObject* hidden) {
    covered = hidden;
    content = GameObject::Create("Content", gameObject());
    engine::World::BeginBatch();
    heading = UB::Label("Heading", content, {-8.0f, 3.65f, 0.0f}, "", 0.3f, UB::CYAN, engine::TextAnchor::MiddleLeft);
    field = UB::Label("Field", content, {-8.0f, 3.1f, 0.0f}, "", 0.3f, UB::YELLOW, engine::TextAnchor::MiddleLeft);
    for (int k = 0; k < ROWS; ++k) {
        const float y = 2.3f - 0.78f * static_cast<float>(k);
        GameObject* row = UB::ButtonObject(Log::Cat("Row", k), content, {ROW_LEFT + ROW_SIZE.x / 2, y, 0.0f}, nullptr,
                                           {ROW_SIZE.x, 0.74f});
        const float left = -ROW_SIZE.x / 2;
        titles.push_back(UB::Label("Title", row, {left, 0.15f, 0.0f}, "", 0.3f, UB::TEXT, engine::TextAnchor::MiddleLeft));
        lines.push_back(UB::Label("Line", row, {left, -0.18f, 0.0f}, "", 0.2f, UB::CYAN, engine::TextAnchor::MiddleLeft));
        auto* button = row->AddComponent<UIButtonClick>();
        button->buttonClickAction = GUIModel::GuiActions::None;
        rowButtons.push_back(button);
    }
    messageLabel = UB::Label("Message", content, {-8.0f, -3.95f, 0.0f}, "", 0.24f, UB::YELLOW, engine::TextAnchor::MiddleLeft);
    hint = UB::Label("Hint", content, {-8.0f, -4.45f, 0.0f}, "", 0.22f, GREY, engine::TextAnchor::MiddleLeft);
    const glm::vec2 button{2.0f, 0.66f};
    addButton = UB::ActionButton("AddButton", content, {2.2f, -4.4f, 0.0f}, GUIModel::GuiActions::None, "ADD", false, button);
    removeButton = UB::ActionButton("RemoveButton", content, {4.35f, -4.4f, 0.0f}, GUIModel::GuiActions::None, "REMOVE",
                                    false, button);
    upButton = UB::ActionButton("UpButton", content, {4.35f, -4.4f, 0.0f}, GUIModel::GuiActions::None, "UP", false, button);
    backButton = UB::ActionButton("BackButton", content, {6.6f, -4.4f, 0.0f}, GUIModel::GuiActions::None,
                                  {"BACK", "common.back"}, true, {2.2f, 0.7f});
    engine::World::EndBatch();
    content->SetActive(false);
}

void SongFoldersPanel::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs&) { OnButtonClicked(sender); });
}

void SongFoldersPanel::OnDisable() { clicks.Reset(); }

void SongFoldersPanel::Open() {
    if (!content) return;
    mode = Mode::Folders;
    selected = 0;
    message.clear();
    content->SetActive(true);
    if (covered) covered->SetActive(false);
    layer.Open(content, engine::LayerKind::Panel);
    layer.navigable = false;  // the panel's keys are its own (typing a path, the arrows)
    Changed();
}

void SongFoldersPanel::Close() {
    mode = Mode::Closed;
    layer.Close();
    if (content) content->SetActive(false);
    if (covered) covered->SetActive(true);
}

void SongFoldersPanel::OpenPicker() {
    mode = Mode::Picker;
    message.clear();
    // The box starts at the last folder added, else at the home folder.
    const LibraryRoot* last = nullptr;
    for (const LibraryRoot& root : roots) {
        if (root.remembered && LibraryFolders::Problem(root.path).empty()) last = &root;
    }
    picker.Open(last ? last->path.parent_path() : fs::path());
    Paint();
}

void SongFoldersPanel::AddPicked() {
    const fs::path folder = picker.Folder();
    std::vector<fs::path> inUse;
    for (const LibraryRoot& root : roots) inUse.push_back(root.path);
    std::string error;
    if (!LibraryFolders::Add(folder, inUse, error)) {
        message = Log::Cat(folder.string(), ": ", error);
        Paint();
        return;
    }
    Log::Info(Log::Cat("song folder added: ", folder.string()));
    mode = Mode::Folders;
    CustomSongPlayer::StartLibraryScan();
    Changed();
    selected = static_cast<int>(roots.size());  // the folder just added, last in the list
    message = Log::Cat("added ", folder.string(), ": its songs are being read");
    Paint();
}

void SongFoldersPanel::RemoveSelected() {
    if (mode != Mode::Folders || selected < 1 || selected > static_cast<int>(roots.size())) return;
    const LibraryRoot root = roots[static_cast<size_t>(selected - 1)];
    if (!root.remembered) {
        message = "the main songs folder stays (it is --songs, or the songs folder in the data folder)";
        Paint();
        return;
    }
    if (!LibraryFolders::Remove(root.path)) return;
    Log::Info(Log::Cat("song folder removed: ", root.path.string()));
    CustomSongPlayer::StartLibraryScan();
    Changed();
    selected = std::min(selected, static_cast<int>(roots.size()));
    message = Log::Cat("removed ", root.path.string(), " from the list (its files are untouched)");
    Paint();
}

void SongFoldersPanel::Changed() {
    roots = CustomSongPlayer::Roots();
    problems.clear();
    for (const LibraryRoot& root : roots) problems.push_back(LibraryFolders::Problem(root.path));
    seenChanges = LibraryScan::Poll();
    Paint();
}

void SongFoldersPanel::Update() {
    if (!IsOpen()) return;
    if (LibraryScan::Poll() != seenChanges) {
        seenChanges = LibraryScan::Poll();
        Paint();  // the song counts
    }
    if (mode == Mode::Picker) HandlePickerKeys();
    else HandleKeys();
}

void SongFoldersPanel::HandleKeys() {
    const int count = static_cast<int>(roots.size()) + 1;
    if (Input::GetKeyDown(Key::Up)) selected = std::max(0, selected - 1);
    if (Input::GetKeyDown(Key::Down)) selected = std::min(count - 1, selected + 1);
    if (Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Down)) {
        message.clear();
        Paint();
    }
    if (Input::GetKeyDown(Key::Return) && selected == 0) OpenPicker();
    if (Input::GetKeyDown(Key::Delete) || Input::GetKeyDown(Key::Backspace)) RemoveSelected();
    if (layer.BackPressed()) Close();
}

void SongFoldersPanel::HandlePickerKeys() {
    bool changed = false;
    if (!Input::TypedText().empty()) {
        picker.Type(Input::TypedText());
        changed = true;
    }
    const struct {
        Key key;
        void (FolderPicker::*act)();
    } editing[] = {{Key::Backspace, &FolderPicker::Backspace}, {Key::Delete, &FolderPicker::Delete},
                   {Key::Left, &FolderPicker::Left},           {Key::Right, &FolderPicker::Right},
                   {Key::Home, &FolderPicker::Home},           {Key::End, &FolderPicker::End}};
    for (const auto& edit : editing) {
        if (!Input::GetKeyDown(edit.key)) continue;
        (picker.*edit.act)();
        changed = true;
    }
    if (Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Down)) {
        picker.Move(Input::GetKeyDown(Key::Up) ? -1 : 1);
        changed = true;
    }
    if (layer.BackPressed()) {
        mode = Mode::Folders;
        message.clear();
        Paint();
        return;
    }
    if (Input::GetKeyDown(Key::Return)) {
        if (picker.selected >= 0) {
            picker.Enter();
            changed = true;
        } else {
            AddPicked();
            return;
        }
    }
    if (changed) {
        message.clear();
        Paint();
    }
}

void SongFoldersPanel::OnButtonClicked(UIBaseButton* sender) {
    if (!sender || !IsOpen()) return;
    if (sender == backButton) {
        if (mode == Mode::Picker) {
            mode = Mode::Folders;
            Paint();
        } else {
            Close();
        }
        return;
    }
    if (sender == addButton) {
        if (mode == Mode::Picker) AddPicked();
        else OpenPicker();
        return;
    }
    if (sender == removeButton) {
        RemoveSelected();
        return;
    }
    if (sender == upButton) {
        picker.Up();
        Paint();
        return;
    }
    for (size_t k = 0; k < rowButtons.size(); ++k) {
        if (sender != rowButtons[k]) continue;
        const int entry = firstRow + static_cast<int>(k);
        if (mode == Mode::Picker) {
            // A tap walks into the folder.
            if (entry < static_cast<int>(picker.subfolders.size())) picker.Into(picker.subfolders[static_cast<size_t>(entry)]);
        } else if (entry == 0) {
            OpenPicker();
            return;
        } else if (entry <= static_cast<int>(roots.size())) {
            selected = entry;
        }
        message.clear();
        Paint();
        return;
    }
}

size_t SongFoldersPanel::SongsIn(const LibraryRoot& root) const {
    const std::string prefix = root.path.string() + "/";
    size_t count = 0;
    for (const CustomSong& song : LibraryScan::Library().songs) {
        if (song.folder.string().rfind(prefix, 0) == 0) ++count;
    }
    return count;
}

void SongFoldersPanel::SetRow(int row, const std::string& title, const std::string& line, bool chosen, bool grey) {
    engine::Text* t = titles[static_cast<size_t>(row)];
    engine::Text* l = lines[static_cast<size_t>(row)];
    t->SetFitted((chosen ? "> " : "  ") + title, ROW_SIZE.x);
    t->color = grey ? GREY : chosen ? UB::YELLOW : UB::TEXT;
    l->SetFitted(line.empty() ? line : "    " + line, ROW_SIZE.x);
    l->color = grey ? GREY : UB::CYAN;
}

void SongFoldersPanel::Paint() {
    if (!content) return;
    if (mode == Mode::Picker) PaintPicker();
    else PaintFolders();
    messageLabel->text = message;
}

void SongFoldersPanel::PaintFolders() {
    heading->text = "SONG FOLDERS";
    field->text = "";
    const int total = static_cast<int>(roots.size()) + 1;
    firstRow = std::clamp(selected - ROWS / 2, 0, std::max(0, total - ROWS));
    const bool scanning = LibraryScan::Scanning();
    for (int row = 0; row < ROWS; ++row) {
        const int entry = firstRow + row;
        if (entry >= total) {
            SetRow(row, "", "", false, false);
            continue;
        }
        if (entry == 0) {
            SetRow(row, "+ ADD A FOLDER", "type its path, or walk to it", entry == selected, false);
            continue;
        }
        const LibraryRoot& root = roots[static_cast<size_t>(entry - 1)];
        const std::string& problem = problems[static_cast<size_t>(entry - 1)];
        const std::string kind = root.remembered ? "added" : "main songs folder";
        const size_t songs = SongsIn(root);
        std::string line = problem.empty() ? Log::Cat(kind, "  -  ", songs, songs == 1 ? " song" : " songs", scanning ? " so far" : "")
                                           : Log::Cat(kind, "  -  missing: ", problem);
        SetRow(row, "", line, entry == selected, !problem.empty());
        PathLabel::Fit(titles[static_cast<size_t>(row)], entry == selected ? "> " : "  ", root.path, ROW_SIZE.x);
    }
    hint->text = "UP/DOWN choose   ENTER add   DELETE remove   ESC back";
    removeButton->gameObject()->SetActive(true);
    upButton->gameObject()->SetActive(false);
}

void SongFoldersPanel::PaintPicker() {
    heading->text = "ADD A FOLDER: type its path, or choose below";
    PathLabel::FitEnd(field, picker.selected < 0 ? "> " : "  ", WithCursor(picker.text, picker.cursor), ROW_SIZE.x);
    const int total = static_cast<int>(picker.subfolders.size());
    firstRow = std::clamp(picker.selected - ROWS / 2, 0, std::max(0, total - ROWS));
    for (int row = 0; row < ROWS; ++row) {
        const int entry = firstRow + row;
        if (entry >= total) {
            const bool empty = row == 0 && total == 0;
            SetRow(row, empty ? (picker.listError.empty() ? "(no folders in here)" : "(cannot be read: " + picker.listError + ")") : "",
                   "", false, true);
            continue;
        }
        SetRow(row, picker.subfolders[static_cast<size_t>(entry)] + "/", "", entry == picker.selected, false);
    }
    hint->text = "ENTER add path / open folder   BACKSPACE up   ESC cancel";
    removeButton->gameObject()->SetActive(false);
    upButton->gameObject()->SetActive(true);
}
