// TimingHistory: the last attempts of every stage and the best accuracy it was ever played with,
// kept in the preferences store under its own key beside the game's records. The document is
// small and read leniently: damaged entries are dropped, never the whole history.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

class TimingHistory {
public:
    static constexpr const char* PREFERENCES_KEY = "TimingHistory";
    static constexpr size_t KEEP = 20;

    struct Attempt {
        double accuracy = 0;  // per cent
        int early = 0;
        int late = 0;
        int bestCombo = 0;
    };
    struct Stage {
        std::vector<Attempt> attempts;  // oldest first, at most KEEP
        double bestAccuracy = 0;
    };
    // level 1..5 (or 0 for a player's own song), stage 1..5, hard or not
    using StageKey = std::tuple<int, int, bool>;

    void Add(const StageKey& key, const Attempt& attempt);
    const Stage* Find(const StageKey& key) const;

    std::string ToXml() const;
    static TimingHistory FromXml(const std::string& xml);
    static TimingHistory Load();  // from the preferences store
    void Save() const;            // into it, flushed

private:
    std::map<StageKey, Stage> stages;
};
