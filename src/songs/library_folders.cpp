/*
 * Holds the player's folder list as text in the preferences and turns it into the roots the
 * library reads. Add and Remove parse the stored list afresh, change it and write it back whole.
 * Paths are compared in two ways: by normal spelling for storing, removing and building roots,
 * which needs no disk, and with links followed when Add asks whether a folder is covered already.
 */
#include "src/songs/library_folders.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#include "engine/resources/preferences.h"
#include "src/songs/song_cache.h"

namespace fs = std::filesystem;

namespace {

// A path in the form two spellings of one folder share ("a/b/", "a/./b" and "a/b" alike).
fs::path Normal(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // "/a/b/" normalises with an empty last name, so its parent "/a/b" is taken; "/" has no last
    // name either and must stay.
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

// Where the folder really is, links followed, for telling whether two paths name one folder.
fs::path Real(const fs::path& folder) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(folder, ec);
    // Where links cannot be followed, the spelling alone decides.
    return ec ? Normal(folder) : Normal(real);
}

// Compares whole path components, not characters: against "/m", "/m/rock" gives "rock" and is
// inside, "/m2" gives "../m2" and is not. The root itself gives "." and counts as inside.
bool Inside(const fs::path& folder, const fs::path& root) {
    const fs::path relative = Real(folder).lexically_relative(Real(root));
    return !relative.empty() && *relative.begin() != "..";
}

void Store(const std::vector<fs::path>& folders) {
    engine::Preferences::SetString(LibraryFolders::KEY, LibraryFolders::Format(folders));
    engine::Preferences::Save();
}

}  // namespace

std::vector<fs::path> LibraryFolders::Parse(std::string_view text) {
    std::vector<fs::path> folders;
    while (!text.empty() && folders.size() < MAX_REMEMBERED) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; then `end` is already the text's size, and removing
        // one more would run past it. Advancing here, before the checks below, lets a skipped line
        // still move the loop on.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.size() > MAX_PATH_BYTES || line.front() != '/') continue;
        const fs::path folder = Normal(fs::path(line));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    return folders;
}

std::string LibraryFolders::Format(const std::vector<fs::path>& folders) {
    std::string text;
    // Parse reads this back line by line, so a path must hold no line break; Add refuses those.
    for (const fs::path& folder : folders) text += folder.string() + '\n';
    return text;
}

std::vector<fs::path> LibraryFolders::Remembered() { return Parse(engine::Preferences::GetString(KEY)); }

std::vector<fs::path> LibraryFolders::RememberedIn(const fs::path& dataFolder) {
    std::map<std::string, std::string, std::less<>> values;
    if (!engine::Preferences::ReadFile(dataFolder / engine::Preferences::FILE_NAME, values)) return {};
    const auto found = values.find(KEY);
    return found == values.end() ? std::vector<fs::path>() : Parse(found->second);
}

fs::path LibraryFolders::Resolve(std::string_view typed, const fs::path& base) {
    std::string text(typed);
    // Only "~" alone or before a slash is expanded, so "~x" stays a relative name. With HOME as
    // /home/me, "~/Music" becomes "/home/me/Music". Empty text ends up as `base` itself.
    if (!text.empty() && text.front() == '~' && (text.size() == 1 || text[1] == '/')) {
        const char* home = std::getenv("HOME");
        text = std::string(home ? home : "") + text.substr(1);
    }
    fs::path folder(text);
    if (folder.is_relative()) folder = base / folder;
    return Normal(folder);
}

std::string LibraryFolders::Problem(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Tested before `ec`, because a missing path can set an error as well and would get the vaguer
    // message.
    if (status.type() == fs::file_type::not_found)
        return "the folder is not there (moved, or on a drive not plugged in)";
    if (ec) return "the folder cannot be looked at (" + ec.message() + ")";
    if (!fs::is_directory(status)) return "this is a file, not a folder";
    // Looking up a folder's status can succeed where listing it is denied, so it is opened as the
    // final test.
    fs::directory_iterator listing(folder, ec);
    if (ec) return "the folder cannot be read (" + ec.message() + ")";
    return {};
}

bool LibraryFolders::Add(const fs::path& given, const std::vector<fs::path>& inUse, std::string& error) {
    const fs::path folder = Normal(given);
    const std::string text = folder.string();
    // A line break would split the entry in two when stored, and Parse would drop a relative or
    // overlong path on the next read.
    if (folder.is_relative() || text.size() > MAX_PATH_BYTES || text.find_first_of("\r\n") != std::string::npos) {
        error = "not a folder path this list can keep";
        return false;
    }
    if (error = Problem(folder); !error.empty()) return false;
    std::vector<fs::path> folders = Remembered();
    // Checks one direction only: a folder that contains a root in use is let through.
    for (const fs::path& root : inUse) {
        if (!Inside(folder, root)) continue;
        error = Real(folder) == Real(root) ? "its songs are listed already"
                                           : "its songs are listed already, as part of " + root.string();
        return false;
    }
    // Remembered folders are compared too, as they need not be among `inUse`.
    for (const fs::path& root : folders) {
        if (Real(folder) == Real(root)) {
            error = "its songs are listed already";
            return false;
        }
    }
    if (folders.size() >= MAX_REMEMBERED) {
        error = "no more than " + std::to_string(MAX_REMEMBERED) + " folders can be added";
        return false;
    }
    folders.push_back(folder);
    Store(folders);
    return true;
}

bool LibraryFolders::Remove(const fs::path& given) {
    std::vector<fs::path> folders = Remembered();
    const auto before = folders.size();
    // Matches by spelling, without the disk, so a folder on an unplugged drive can still be
    // forgotten.
    std::erase(folders, Normal(given));
    if (folders.size() == before) return false;
    Store(folders);
    return true;
}

std::vector<LibraryRoot> LibraryFolders::Roots(const fs::path& main, bool mainMustExist,
                                               const std::vector<fs::path>& remembered, const fs::path& dataFolder) {
    std::vector<LibraryRoot> roots;
    auto add = [&](const fs::path& folder, bool isRemembered, bool mustExist) {
        const fs::path path = Normal(folder);
        for (const LibraryRoot& root : roots) {
            // The first entry wins, so a main folder that is also remembered keeps the main one's
            // flags.
            if (root.path == path) return;
        }
        const fs::path cache = dataFolder.empty() ? fs::path() : SongCache::FileFor(dataFolder, path);
        roots.push_back({path, cache, isRemembered, mustExist});
    };
    if (!main.empty()) add(main, false, mainMustExist);
    for (const fs::path& folder : remembered) add(folder, true, true);
    return roots;
}
