// GpuProbe: tells whether OpenGL on this machine would be drawn by a GPU, without loading an
// OpenGL driver into the game's own process. Making a GL renderer only to read its name would leave
// the driver resident for the whole run (with a CPU rasteriser that is a compiler library, tens
// of megabytes and a pool of threads), even when the frame is then drawn some other way.
//
// The environment answers first (a driver forced to software, or no GPU device at all); only when
// a GPU device is there does a throwaway copy of the program open a hidden GL window and print the
// driver's name, and that copy's memory goes with it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GpuProbe {
public:
    // The variable that turns a start of the program into the probe.
    static constexpr const char* PROBE_VARIABLE = "DRUMFALL_GL_PROBE";

    // True when a GL renderer here would rasterise on the CPU, so the frame is better drawn by the
    // game's own CPU path; false when a GPU draws it (or nothing tells otherwise).
    static bool GlDrawsOnCpu();

    // At the very start of the program: when this process is the probe, prints the GL renderer's
    // name on its output and returns true; the program then ends at once.
    static bool RunIfProbe();

    // What the environment alone says: true when GL would be drawn in software (forced by a
    // variable, or no GPU device to draw with), nullopt when a GPU device is there and only its
    // driver can tell.
    using Lookup = std::function<const char*(const char*)>;
    using Exists = std::function<bool(const char*)>;
    static std::optional<bool> SoftwareByEnvironment(const Lookup& variable, const Exists& deviceExists);

    // Whether a GL renderer's name is one of the CPU rasterisers.
    static bool IsSoftwareName(std::string_view renderer);

private:
    // The renderer's name as the throwaway probe printed it; empty when it could not tell.
    static std::string AskProbe();
};

}  // namespace engine
