#include "src/songs/drum_stem.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "src/songs/auto_charter.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool DrumStem::IsStem(const fs::path& file) {
    const std::string ext = Lower(file.extension().string());
    if (ext != ".ogg" && ext != ".opus" && ext != ".mp3" && ext != ".flac" && ext != ".wav") return false;
    const std::string stem = Lower(file.stem().string());
    return stem == "drums" || stem.rfind("drums_", 0) == 0;
}

std::vector<fs::path> DrumStem::Find(const fs::path& folder) {
    std::vector<fs::path> parts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && IsStem(entry.path())) parts.push_back(entry.path());
    }
    std::sort(parts.begin(), parts.end());
    if (parts.size() > MAX_PARTS) parts.resize(MAX_PARTS);
    return parts;
}

std::optional<MonoAudio> DrumStem::Mix(const std::vector<fs::path>& parts, std::uintmax_t maxBytes, std::string& warning) {
    std::optional<MonoAudio> mix;
    for (const fs::path& part : parts) {
        std::error_code ec;
        const auto size = fs::file_size(part, ec);
        std::string error;
        std::optional<MonoAudio> audio;
        if (ec || size > maxBytes) {
            error = ec ? "cannot be read" : "is too large";
        } else {
            std::ifstream in(part, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            audio = AutoCharter::DecodeMono(bytes, error);
        }
        if (audio && mix && audio->sampleRate != mix->sampleRate) {
            audio.reset();
            error = "is at another sample rate than " + parts.front().filename().string();
        }
        if (!audio) {
            warning += (warning.empty() ? "" : "; ") + part.filename().string() + " " + error;
            continue;
        }
        if (!mix) {
            mix = std::move(audio);
            continue;
        }
        if (audio->samples.size() > mix->samples.size()) mix->samples.resize(audio->samples.size(), 0.0f);
        for (std::size_t k = 0; k < audio->samples.size(); ++k) mix->samples[k] += audio->samples[k];
    }
    return mix;
}
