// Options: the command line. The engine defines its own options and the game adds more before
// parsing; both "--name value" and "--name=value" are accepted.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Options {
public:
    struct Definition {
        std::string name;
        bool takesValue;
        std::string valueName;
        std::string help;
    };

    void Define(std::string name, bool takesValue, std::string valueName, std::string help);
    void DefineEngineOptions();

    // False on an unknown option or a missing value; `error` says which.
    bool Parse(int argc, const char* const* argv, std::string& error);
    bool Parse(const std::vector<std::string>& args, std::string& error);

    bool Has(std::string_view name) const;
    std::string Get(std::string_view name, std::string_view fallback = "") const;
    long long GetInt(std::string_view name, long long fallback) const;
    double GetDouble(std::string_view name, double fallback) const;
    void Set(std::string_view name, std::string_view value) { values[std::string(name)] = value; }

    std::string Help(std::string_view program) const;

private:
    const Definition* FindDefinition(std::string_view name) const;
    std::vector<Definition> definitions;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace engine
