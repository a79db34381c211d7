/*
 * Keeps a path field, its byte cursor and the list of matching subfolders in step with one
 * another. Opening, walking in and going up replace the whole text through Set, while typing and
 * deleting edit it at the cursor; both then call List, which reads the disk again. Moving the
 * cursor or the selection reads nothing. List leaves `selected` alone, so it runs only when that
 * is already -1.
 */
#include "src/songs/folder_picker.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "src/songs/library_folders.h"

namespace fs = std::filesystem;

namespace {

// True for the second and later bytes of a UTF-8 character: in "é" (C3 A9), A9 masks to 80 and C3
// to C0.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path("/");
}

}  // namespace

void FolderPicker::Open(const fs::path& folder) {
    Set(folder.empty() ? HomeFolder() : folder);
}

void FolderPicker::Set(const fs::path& folder) {
    text = folder.string();
    // The closing slash makes List show the folder's own children instead of taking its last name
    // as a prefix.
    if (text.empty() || text.back() != '/') text += '/';
    if (text.size() > MAX_TEXT) text = "/";
    cursor = text.size();
    selected = -1;
    List();
}

fs::path FolderPicker::Folder() const { return LibraryFolders::Resolve(text, HomeFolder()); }

void FolderPicker::List() {
    subfolders.clear();
    listError.clear();
    // A field that ends inside a name lists the folder above it, by what was typed of the name.
    fs::path folder = LibraryFolders::Resolve(text, HomeFolder());
    std::string prefix;
    std::error_code ec;
    // With "/home/mu" and no such folder, the prefix is "mu" and "/home" is listed.
    if (!text.empty() && text.back() != '/' && !fs::is_directory(folder, ec)) {
        prefix = folder.filename().string();
        folder = folder.parent_path();
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so an entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || name.rfind(prefix, 0) != 0) continue;
        subfolders.push_back(name);
        if (subfolders.size() >= MAX_LISTED) break;
    }
    if (ec) listError = ec.message();
    std::sort(subfolders.begin(), subfolders.end());
}

void FolderPicker::Type(std::string_view characters) {
    std::string typed;
    for (char c : characters) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed.push_back(c);  // no control characters
    }
    // Too long an input is refused whole, since cutting it could split a character.
    if (typed.empty() || text.size() + typed.size() > MAX_TEXT) return;
    text.insert(cursor, typed);
    cursor += typed.size();
    selected = -1;
    List();
}

void FolderPicker::Backspace() {
    if (selected >= 0) {
        Up();
        return;
    }
    if (cursor == 0) return;
    // Steps back to the character's first byte, so a two-byte "é" goes in one press.
    size_t from = cursor - 1;
    while (from > 0 && Continuation(text[from])) --from;
    text.erase(from, cursor - from);
    cursor = from;
    List();
}

void FolderPicker::Delete() {
    if (selected >= 0 || cursor >= text.size()) return;
    size_t to = cursor + 1;
    while (to < text.size() && Continuation(text[to])) ++to;
    text.erase(cursor, to - cursor);
    List();
}

void FolderPicker::Left() {
    while (cursor > 0) {
        --cursor;
        if (!Continuation(text[cursor])) break;
    }
}

void FolderPicker::Right() {
    if (cursor >= text.size()) return;
    ++cursor;
    while (cursor < text.size() && Continuation(text[cursor])) ++cursor;
}

void FolderPicker::Move(int rows) {
    // With no rows both bounds are -1 and the field stays chosen; the cast keeps 0 - 1 from
    // wrapping.
    selected = std::clamp(selected + rows, -1, static_cast<int>(subfolders.size()) - 1);
}

std::optional<fs::path> FolderPicker::Enter() {
    if (selected < 0) return Folder();
    Into(subfolders[static_cast<size_t>(selected)]);
    return std::nullopt;
}

// `subfolder` may refer to an element of `subfolders`, which Set clears through List, so it must
// not be read after that call.
void FolderPicker::Into(const std::string& subfolder) {
    fs::path folder = Folder();
    std::error_code ec;
    // A half-typed name: the subfolder sits beside it, in the folder above.
    if (!text.empty() && text.back() != '/' && !fs::is_directory(folder, ec)) folder = folder.parent_path();
    Set(folder / subfolder);
    if (!subfolders.empty()) selected = 0;  // Enter again walks on down
}

void FolderPicker::Up() {
    const fs::path folder = Folder();
    if (folder == folder.root_path() || !folder.has_parent_path()) return;
    // Noted before Set, which puts the selection back to -1.
    const bool onList = selected >= 0;
    Set(folder.parent_path());
    // On the list, the folder just left is the one chosen, so Enter goes back into it.
    const auto left = std::find(subfolders.begin(), subfolders.end(), folder.filename().string());
    if (onList && left != subfolders.end()) selected = static_cast<int>(left - subfolders.begin());
}
