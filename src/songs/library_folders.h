// LibraryFolders: the folders the library reads songs from. The first is the main one (--songs DIR,
// else the songs folder in the data folder); after it come the folders the player added on the
// library screen, remembered under their own key of the preferences store, one path a line. A
// remembered folder that is not there (a drive not plugged in, a folder moved) stays remembered
// and is listed as missing with its reason; only the player takes it off the list.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One folder the library reads, and where its cache lives in the data folder.
struct LibraryRoot {
    std::filesystem::path path;
    std::filesystem::path cacheFile;  // empty: no cache
    bool remembered = false;          // added by the player (else the main folder)
    // A folder the player named (a remembered one, or --songs): when it is not there the library
    // says so. The default songs folder is simply absent until something is imported.
    bool mustExist = false;
};

class LibraryFolders {
public:
    static constexpr const char* KEY = "SongFolders";
    static constexpr size_t MAX_REMEMBERED = 64;
    static constexpr size_t MAX_PATH_BYTES = 4096;

    // The folders of a stored text: a path a line; what is not an absolute path is left out.
    static std::vector<std::filesystem::path> Parse(std::string_view text);
    static std::string Format(const std::vector<std::filesystem::path>& folders);

    // The remembered folders, from the preferences store of this run.
    static std::vector<std::filesystem::path> Remembered();
    // The same, read from the store file in `dataFolder` without opening the store (the command
    // line's listing runs before the game opens it, and changes nothing).
    static std::vector<std::filesystem::path> RememberedIn(const std::filesystem::path& dataFolder);

    // What the player typed, as a folder: a leading ~ is the home folder, a relative path starts
    // at `base`; in normal form, without a closing slash.
    static std::filesystem::path Resolve(std::string_view typed, const std::filesystem::path& base);
    // Remembers `folder` and saves the store at once; false and why not when it is not a folder
    // that can be read, or when its songs are read already (it is, or is inside, one of `inUse`).
    static bool Add(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& inUse,
                    std::string& error);
    // Forgets `folder` (saved at once); false when it was not remembered.
    static bool Remove(const std::filesystem::path& folder);
    // Why `folder` cannot be read for songs; empty when it can.
    static std::string Problem(const std::filesystem::path& folder);

    // Every folder the library reads: `main` first, then each of `remembered` once, each with its
    // cache file in `dataFolder` (none when `dataFolder` is empty).
    static std::vector<LibraryRoot> Roots(const std::filesystem::path& main, bool mainMustExist,
                                          const std::vector<std::filesystem::path>& remembered,
                                          const std::filesystem::path& dataFolder);
};
