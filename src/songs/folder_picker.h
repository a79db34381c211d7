// FolderPicker: what the library screen's "add a folder" box holds, apart from how it is drawn: a
// path field edited with the usual keys (typing at the cursor, Backspace and Delete, Left, Right,
// Home, End) and the subfolders of the folder it names, to walk into with Up, Down and Enter and
// out of with Backspace. Enter on the field itself hands over the folder to add. While a folder's
// name is half typed, the list holds the subfolders of the folder above it that start so.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FolderPicker {
public:
    static constexpr size_t MAX_TEXT = 1024;
    static constexpr size_t MAX_LISTED = 500;

    std::string text;      // the path field
    size_t cursor = 0;     // a byte offset into text, always at the start of a character
    int selected = -1;     // -1: the path field; else a row of subfolders
    std::vector<std::string> subfolders;  // by name, hidden ones left out, at most MAX_LISTED
    std::string listError;                // why the folder cannot be listed, when it cannot

    // Starts at `folder`, the field holding it with a closing slash.
    void Open(const std::filesystem::path& folder);
    // The folder the field names (a leading ~ is the home folder).
    std::filesystem::path Folder() const;

    void Type(std::string_view characters);
    // On the field: takes back the character before the cursor; on the list: up a folder.
    void Backspace();
    void Delete();
    void Left();
    void Right();
    void Home() { cursor = 0; }
    void End() { cursor = text.size(); }
    // Up and Down: from the field (-1) through the rows.
    void Move(int rows);
    // On a row: walks into that folder, nothing to add yet. On the field: the folder to add.
    std::optional<std::filesystem::path> Enter();
    void Into(const std::string& subfolder);
    // To the folder that holds the one shown.
    void Up();

private:
    void Set(const std::filesystem::path& folder);
    void List();
};
