// PackageManager: the desktop-entry check.
#include "engine/platform/package_manager.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine::platform {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool PackageManager::IsPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.' || name.front() == '-') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::vector<std::filesystem::path> PackageManager::ApplicationFolders() {
    if (folderOverride) return *folderOverride;
    std::vector<std::filesystem::path> folders;
    const std::string dataHome = Env("XDG_DATA_HOME");
    const std::string home = Env("HOME");
    if (!dataHome.empty()) {
        folders.emplace_back(std::filesystem::path(dataHome) / "applications");
    } else if (!home.empty()) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/applications");
    }
    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= dataDirs.size()) {
        const size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        if (end > start) folders.emplace_back(std::filesystem::path(dataDirs.substr(start, end - start)) / "applications");
        start = end + 1;
    }
    return folders;
}

void PackageManager::SetApplicationFolders(std::optional<std::vector<std::filesystem::path>> folders) {
    folderOverride = std::move(folders);
}

bool PackageManager::IsLaunchable(std::string_view packageName) {
    if (!IsPackageName(packageName)) return false;
    const std::string entry = std::string(packageName) + ".desktop";
    for (const auto& folder : ApplicationFolders()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / entry, error)) return true;
    }
    return false;
}

}  // namespace engine::platform
