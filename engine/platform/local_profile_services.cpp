#include "engine/platform/local_profile_services.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/utc_now.h"
#include "engine/resources/preferences.h"

namespace engine::platform {

LocalProfileServices::LocalProfileServices(bool offline) : isOffline(offline) { Load(); }

// The profile document:
//   <LocalProfile>
//     <achievement id="..." percent="100" unlocked="2024-05-01T10:00:00Z" />
//     <leaderboard id="..."><score>1200</score>...</leaderboard>
//   </LocalProfile>
void LocalProfileServices::Load() {
    achievementStates.clear();
    scores.clear();
    const std::string text = Preferences::GetString(PROFILE_KEY);
    if (text.empty()) return;
    pugi::xml_document doc;
    const pugi::xml_node root = doc.load_buffer(text.data(), text.size()) ? doc.child(PROFILE_KEY) : pugi::xml_node();
    if (!root) {
        // Keep the unreadable profile for whoever wants to look at it, and start a new one.
        Log::Warning("game services: the local profile cannot be read; starting a new one");
        Preferences::KeepBrokenValue(PROFILE_KEY, text);
        return;
    }
    for (pugi::xml_node node : root.children("achievement")) {
        const std::string id = node.attribute("id").value();
        if (id.empty()) continue;
        AchievementState state;
        const double percent = node.attribute("percent").as_double(0.0);
        state.percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
        state.unlockedAt = node.attribute("unlocked").value();
        achievementStates[id] = state;
    }
    for (pugi::xml_node node : root.children("leaderboard")) {
        const std::string id = node.attribute("id").value();
        if (id.empty()) continue;
        auto& list = scores[id];
        for (pugi::xml_node score : node.children("score")) list.push_back(score.text().as_llong(0));
        std::sort(list.begin(), list.end(), std::greater<>());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        if (list.size() > LEADERBOARD_ROWS) list.resize(LEADERBOARD_ROWS);
    }
}

void LocalProfileServices::Save() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(PROFILE_KEY);
    for (const auto& [id, state] : achievementStates) {
        pugi::xml_node node = root.append_child("achievement");
        node.append_attribute("id") = id.c_str();
        node.append_attribute("percent") = state.percent;
        if (!state.unlockedAt.empty()) node.append_attribute("unlocked") = state.unlockedAt.c_str();
    }
    for (const auto& [id, list] : scores) {
        pugi::xml_node node = root.append_child("leaderboard");
        node.append_attribute("id") = id.c_str();
        for (long long score : list) node.append_child("score").text().set(score);
    }
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default | pugi::format_no_declaration);
    Preferences::SetString(PROFILE_KEY, text.str());
    Preferences::Save();
}

void LocalProfileServices::Activate(std::vector<AchievementDescription> achievements,
                                    std::vector<std::string> leaderboards, bool debugLog) {
    catalogue = std::move(achievements);
    boards = std::move(leaderboards);
    debug = debugLog;
    Trace(Log::Cat("client set up with ", catalogue.size(), " achievements and ", boards.size(), " leaderboards"));
}

void LocalProfileServices::Trace(const std::string& text) const {
    if (debug) Log::Debug("game services: " + text);
}

void LocalProfileServices::Answer(std::function<void(bool)> done, bool success) {
    if (!done) return;
    deferred.Post([done = std::move(done), success] { done(success); });
}

void LocalProfileServices::Authenticate(std::function<void(bool success)> done) {
    if (isOffline) {
        Trace("sign-in failed: the service cannot be reached");
        Answer(std::move(done), false);
        return;
    }
    signedIn = true;
    Trace("signed in the local player");
    Answer(std::move(done), true);
}

void LocalProfileServices::SignOut() {
    signedIn = false;
    Trace("signed out");
}

bool LocalProfileServices::KnowsAchievement(const std::string& id) const {
    if (catalogue.empty()) return true;
    return std::any_of(catalogue.begin(), catalogue.end(), [&](const auto& a) { return a.id == id; });
}

bool LocalProfileServices::KnowsLeaderboard(const std::string& id) const {
    if (boards.empty()) return true;
    return std::find(boards.begin(), boards.end(), id) != boards.end();
}

void LocalProfileServices::ReportProgress(const std::string& achievementId, double percent,
                                          std::function<void(bool success)> done) {
    if (!signedIn || !KnowsAchievement(achievementId) || !std::isfinite(percent)) {
        Trace(Log::Cat("progress report for '", achievementId, "' refused"));
        Answer(std::move(done), false);
        return;
    }
    AchievementState& state = achievementStates[achievementId];
    state.percent = std::max(state.percent, std::clamp(percent, 0.0, 100.0));
    if (state.percent >= 100.0 && state.unlockedAt.empty()) {
        state.unlockedAt = UtcNow();
        Log::Info(Log::Cat("game services: achievement unlocked: ", achievementId));
    }
    Save();
    Trace(Log::Cat("progress ", percent, " reported for '", achievementId, "'"));
    Answer(std::move(done), true);
}

void LocalProfileServices::ReportScore(long long score, const std::string& leaderboardId,
                                       std::function<void(bool success)> done) {
    if (!signedIn || !KnowsLeaderboard(leaderboardId)) {
        Trace(Log::Cat("score ", score, " for '", leaderboardId, "' refused"));
        Answer(std::move(done), false);
        return;
    }
    auto& list = scores[leaderboardId];
    if (std::find(list.begin(), list.end(), score) == list.end()) {
        list.insert(std::upper_bound(list.begin(), list.end(), score, std::greater<>()), score);
        if (list.size() > LEADERBOARD_ROWS) list.resize(LEADERBOARD_ROWS);
        Save();
    }
    Trace(Log::Cat("score ", score, " posted to '", leaderboardId, "'"));
    Answer(std::move(done), true);
}

void LocalProfileServices::ShowAchievementsUI() {
    screen = Screen::Achievements;
    Trace("achievements screen opened");
}

void LocalProfileServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    screen = Screen::Leaderboard;
    screenLeaderboard = leaderboardId;
    Trace(Log::Cat("leaderboard screen opened for '", leaderboardId, "'"));
}

void LocalProfileServices::Tick(double realDelta) {
    (void)realDelta;
    deferred.RunDue();
}

std::vector<LocalProfileServices::AchievementRow> LocalProfileServices::AchievementRows() const {
    std::vector<AchievementRow> rows;
    rows.reserve(catalogue.size());
    for (const auto& a : catalogue) rows.push_back({a.title, a.description, IsUnlocked(a.id)});
    return rows;
}

std::vector<long long> LocalProfileServices::LeaderboardRows(const std::string& leaderboardId) const {
    auto it = scores.find(leaderboardId);
    return it == scores.end() ? std::vector<long long>() : it->second;
}

bool LocalProfileServices::IsUnlocked(const std::string& achievementId) const {
    auto it = achievementStates.find(achievementId);
    return it != achievementStates.end() && (it->second.percent >= 100.0 || !it->second.unlockedAt.empty());
}

}  // namespace engine::platform
