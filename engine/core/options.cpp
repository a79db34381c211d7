#include "engine/core/options.h"

#include <charconv>
#include <sstream>

namespace engine {

void Options::Define(std::string name, bool takesValue, std::string valueName, std::string help) {
    for (auto& s : definitions) {
        if (s.name == name) {
            s = {std::move(name), takesValue, std::move(valueName), std::move(help)};
            return;
        }
    }
    definitions.push_back({std::move(name), takesValue, std::move(valueName), std::move(help)});
}

void Options::DefineEngineOptions() {
    Define("help", false, "", "print this help and exit");
    Define("headless", false, "", "run without a window, on a fixed step, with the null audio device");
    Define("frames", true, "N", "stop after N frames");
    Define("seconds", true, "S", "stop after S seconds of game time");
    Define("seed", true, "N", "seed of the random generator (a fixed seed repeats a run exactly)");
    Define("data-dir", true, "DIR", "where the preferences store lives (default $XDG_DATA_HOME/drumfall)");
    Define("scene", true, "NAME", "start in this scene");
    Define("get-pref", true, "KEY", "print the text stored under KEY and exit (1 when absent)");
    Define("screenshot", true, "FILE.png", "save the last frame drawn as a PNG");
    Define("record", true, "FILE.wav", "write everything mixed to a WAV file");
    Define("audio-buffer", true, "FRAMES", "audio block size in frames (default 256)");
    Define("resources", true, "DIR", "an extra resource root, searched first");
}

const Options::Definition* Options::FindDefinition(std::string_view name) const {
    for (const auto& s : definitions) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool Options::Parse(int argc, const char* const* argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

bool Options::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            error = "unexpected argument '" + args[i] + "'";
            return false;
        }
        arg.remove_prefix(2);
        std::string_view name = arg;
        std::string value;
        bool inlineValue = false;
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
            inlineValue = true;
        }
        const Definition* definition = FindDefinition(name);
        if (!definition) {
            error = "unknown option '--" + std::string(name) + "'";
            return false;
        }
        if (definition->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = "option '--" + definition->name + "' needs a value (" + definition->valueName + ")";
                return false;
            }
            value = args[++i];
        } else if (!definition->takesValue && inlineValue) {
            error = "option '--" + definition->name + "' takes no value";
            return false;
        }
        values[definition->name] = value;
    }
    return true;
}

bool Options::Has(std::string_view name) const { return values.find(name) != values.end(); }

std::string Options::Get(std::string_view name, std::string_view fallback) const {
    auto it = values.find(name);
    return it == values.end() ? std::string(fallback) : it->second;
}

long long Options::GetInt(std::string_view name, long long fallback) const {
    auto it = values.find(name);
    if (it == values.end()) return fallback;
    long long v = 0;
    const auto& s = it->second;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && ptr == s.data() + s.size()) ? v : fallback;
}

double GetDoubleValue(const std::string& s, double fallback) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        return used == s.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

double Options::GetDouble(std::string_view name, double fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : GetDoubleValue(it->second, fallback);
}

std::string Options::Help(std::string_view program) const {
    std::ostringstream out;
    out << "usage: " << program << " [options]\n\noptions:\n";
    for (const auto& s : definitions) {
        std::string left = "  --" + s.name + (s.takesValue ? " " + s.valueName : "");
        out << left;
        for (size_t pad = left.size(); pad < 30; ++pad) out << ' ';
        out << ' ' << s.help << '\n';
    }
    return out.str();
}

}  // namespace engine
