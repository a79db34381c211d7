#include "engine/core/options.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/app_identity.h"

namespace engine {

void Options::Define(std::string name, bool takesValue, std::string valueName, std::string help, Check check) {
    Definition definition{std::move(name), takesValue, std::move(valueName), std::move(help), std::move(check)};
    for (auto& s : definitions) {
        if (s.name == definition.name) {
            s = std::move(definition);
            return;
        }
    }
    definitions.push_back(std::move(definition));
}

std::optional<long long> Options::ParseWhole(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> Options::ParseFinite(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Options::Check Options::WholeNumber(long long min, long long max) {
    return {[min, max](std::string_view text) {
                const auto value = ParseWhole(text);
                return value && *value >= min && *value <= max;
            },
            "a whole number from " + std::to_string(min) + " to " + std::to_string(max)};
}

Options::Check Options::Number(double min, double max) {
    std::ostringstream expected;
    expected << "a number from " << min << " to " << max;
    return {[min, max](std::string_view text) {
                const auto value = ParseFinite(text);
                return value && *value >= min && *value <= max;
            },
            expected.str()};
}

Options::Check Options::OneOf(std::vector<std::string> words) {
    std::string expected;
    for (size_t i = 0; i < words.size(); ++i) expected += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return {[words = std::move(words)](std::string_view text) {
                for (const auto& word : words) {
                    if (text == word) return true;
                }
                return false;
            },
            expected};
}

Options::Check Options::ExistingFolder() {
    return {[](std::string_view text) {
                std::error_code ec;
                return !text.empty() && std::filesystem::is_directory(std::filesystem::path(text), ec);
            },
            "a folder that exists"};
}

Options::Check Options::OutputFile() {
    return {[](std::string_view text) {
                if (text.empty()) return false;
                const std::filesystem::path file(text);
                if (!file.has_filename()) return false;
                std::error_code ec;
                const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
                return std::filesystem::is_directory(folder, ec);
            },
            "a file in a folder that exists"};
}

void Options::DefineEngineOptions() {
    Define("help", false, "", "print this help and exit");
    Define("headless", false, "", "run without a window, on a fixed step, with the null audio device");
    Define("frames", true, "N", "stop after N frames", WholeNumber(0, MAX_FRAMES));
    Define("seconds", true, "S", "stop after S seconds of game time", Number(0.0, MAX_SECONDS));
    Define("seed", true, "N", "seed of the random generator (a fixed seed repeats a run exactly)",
           WholeNumber(0, INT64_MAX));
    // An empty folder name would put the saves in the working folder, wherever that is.
    Define("data-dir", true, "DIR",
           "where the preferences store lives (default $XDG_DATA_HOME/" + AppIdentity::Current().folder + ")",
           {[](std::string_view value) { return !value.empty(); }, "the name of a folder"});
    Define("scene", true, "NAME", "start in this scene");
    Define("get-pref", true, "KEY", "print the text stored under KEY and exit (1 when absent)");
    Define("screenshot", true, "FILE.png", "save the last frame drawn as a PNG", OutputFile());
    Define("record", true, "FILE.wav", "write everything mixed to a WAV file", OutputFile());
    Define("resources", true, "DIR", "an extra resource root, searched first", ExistingFolder());
    Define("window", true, "WxH", "open the window at this size in pixels (headless: the size drawn); it is remembered",
           WindowSize());
    Define("fullscreen", false, "", "start in full screen (F11 switches); it is remembered");
    Define("verbose", false, "", "print every log line (info and debug too), not only warnings and errors");
}

Options::Check Options::WindowSize() {
    // The window's own reader gives the precise message; this refuses anything not shaped WxH with
    // sides a window can have, before a run starts.
    return {[](std::string_view value) {
                const size_t x = value.find('x');
                if (x == std::string_view::npos) return false;
                const auto w = ParseWhole(value.substr(0, x));
                const auto h = ParseWhole(value.substr(x + 1));
                return w && h && *w >= 240 && *w <= 16384 && *h >= 240 && *h <= 16384;
            },
            "a size WxH with each side from 240 to 16384 pixels"};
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
        if (definition->check.accepts && !definition->check.accepts(value)) {
            error = "--" + definition->name + " " + (value.empty() ? "''" : value) + ": expected " +
                    definition->check.expected;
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
    return ParseWhole(it->second).value_or(fallback);
}

double Options::GetDouble(std::string_view name, double fallback) const {
    auto it = values.find(name);
    if (it == values.end()) return fallback;
    return ParseFinite(it->second).value_or(fallback);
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
