#include "engine/render/gpu_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

using engine::GpuProbe;

namespace {

struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    std::set<std::string> devices;
    std::optional<bool> software;
};

TEST(GpuProbeTest, TheEnvironmentAloneAnswersWhenGlIsForcedToSoftwareOrThereIsNoGpu) {
    const Case cases[] = {
        {"no device at all", {}, {}, true},
        {"a render node: only the driver can tell", {}, {"/dev/dri/renderD128"}, std::nullopt},
        {"the proprietary driver's device", {}, {"/dev/nvidiactl"}, std::nullopt},
        {"software forced despite a GPU", {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, {"/dev/dri/card0"}, true},
        {"software switched off again", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, {"/dev/dri/card0"}, std::nullopt},
        {"a CPU gallium driver", {{"GALLIUM_DRIVER", "llvmpipe"}}, {"/dev/dri/renderD128"}, true},
        {"a GPU gallium driver", {{"GALLIUM_DRIVER", "radeonsi"}}, {"/dev/dri/renderD128"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto answer = GpuProbe::SoftwareByEnvironment(
            [&](const char* name) -> const char* {
                auto it = c.variables.find(name);
                return it == c.variables.end() ? nullptr : it->second.c_str();
            },
            [&](const char* path) { return c.devices.count(path) > 0; });
        EXPECT_EQ(answer, c.software) << c.what;
    }
}

TEST(GpuProbeTest, CpuRasterisersAreToldFromGpuDriversByName) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "SWR (LLVM 12)"})
        EXPECT_TRUE(GpuProbe::IsSoftwareName(name)) << name;
    for (const char* name : {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", "Mesa Intel(R) UHD Graphics 620",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""})
        EXPECT_FALSE(GpuProbe::IsSoftwareName(name)) << name;
}

}  // namespace
