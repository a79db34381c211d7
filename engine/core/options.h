// Options: the command line. The engine defines its own options and the game adds more before
// parsing; both "--name value" and "--name=value" are accepted. An option may carry a check of its
// value (a whole number in a range, a finite number, one of some words, a file in a folder that
// exists); Parse() refuses a value that fails it, so a run never starts on a misread number.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Options {
public:
    struct Check {
        std::function<bool(std::string_view value)> accepts;  // empty: any value
        std::string expected;                                 // what a good value looks like, for the error
    };

    struct Definition {
        std::string name;
        bool takesValue;
        std::string valueName;
        std::string help;
        Check check;
    };

    void Define(std::string name, bool takesValue, std::string valueName, std::string help, Check check = {});
    // The options of core; the audio system adds its own (AudioSystem::DefineOptions).
    void DefineEngineOptions();

    // Bounds of a run's length: about six months of frames at 60 per second, or of seconds.
    static constexpr long long MAX_FRAMES = 1'000'000'000;
    static constexpr double MAX_SECONDS = 1.0e7;

    // False on an unknown option, a missing value or a value its check refuses; `error` says which.
    bool Parse(int argc, const char* const* argv, std::string& error);
    bool Parse(const std::vector<std::string>& args, std::string& error);

    bool Has(std::string_view name) const;
    std::string Get(std::string_view name, std::string_view fallback = "") const;
    // The value as a number, or `fallback` when the option is absent or its text is not wholly one.
    long long GetInt(std::string_view name, long long fallback) const;
    double GetDouble(std::string_view name, double fallback) const;
    void Set(std::string_view name, std::string_view value) { values[std::string(name)] = value; }

    std::string Help(std::string_view program) const;

    // Strict readings: the whole text, nothing around it, in range (and finite).
    static std::optional<long long> ParseWhole(std::string_view text);
    static std::optional<double> ParseFinite(std::string_view text);

    static Check WholeNumber(long long min, long long max);
    static Check Number(double min, double max);
    static Check OneOf(std::vector<std::string> words);
    static Check ExistingFolder();
    static Check WindowSize();
    // A file to be written: the folder it goes into must exist.
    static Check OutputFile();

private:
    const Definition* FindDefinition(std::string_view name) const;
    std::vector<Definition> definitions;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace engine
