// Generates the whole content tree: ten charts, five songs, six pad samples and the effects. Jobs
// run on a few threads; each job is deterministic on its own, so the bytes never depend on the
// order in which they finish. A fingerprint file marks an up-to-date tree so unchanged inputs
// cost nothing.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/assetgen/audio_buffer.h"
#include "tools/assetgen/level_design.h"

namespace assetgen {

struct GenerateOptions {
    std::string outDir;
    std::string soundfontDir = "/usr/share/sounds/sf2";
    std::set<int> songLevels = {1, 2, 3, 4, 5};  // the levels whose songs are rendered
    int threads = 0;                             // 0: one per core
};

class ContentGenerator {
public:
    // The songs leave 6 dB of headroom for the drums the player adds on top, so music plus a full
    // kit stays under the output limiter's knee. The ceiling sits below -6 dBFS because Vorbis
    // encoding lifts the peaks by up to about 0.8 dB.
    static constexpr double SONG_RMS_DB = -21.0;
    static constexpr double SONG_CEILING_DB = -7.2;
    static constexpr const char* FINGERPRINT_FILE = ".assetgen-fingerprint";

    // Generates everything `options` asks for; returns the errors (empty when all went well).
    static std::vector<std::string> Generate(const GenerateOptions& options);
    // Generates into `outDir` unless its fingerprint shows it is up to date. Returns the exit code.
    static int Run(const GenerateOptions& options);

    static AudioBuffer RenderSong(const LevelDesign& design, const std::string& soundfontDir, std::string& error);

private:
    using Job = std::function<std::string()>;
    static std::vector<std::string> RunJobs(std::vector<Job> jobs, int threads);
    static std::string WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static AudioBuffer RenderMidi(const class MidiSketch& sketch, double tailSeconds, const std::string& soundfontDir,
                                  std::string& error);
    static bool UpToDate(const std::string& outDir, const std::string& fingerprint);
};

}  // namespace assetgen
