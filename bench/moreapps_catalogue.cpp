// The more-apps screen's work on a catalogue answer, on the main thread: reading the promoted
// list of an answer with 10 and 100 apps (the most the tracker takes), and scaling a downloaded
// icon to the 300 x 300 the screen asks for, from 128, 512 and 1024 pixels a side.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "src/moreapps/app_installer.h"
#include "src/moreapps/icon_scaler.h"

namespace {

std::string Answer(int apps) {
    std::string text = "<response><Promoted>";
    for (int i = 0; i < apps; ++i) {
        const std::string id = "com.maker.app" + std::to_string(i);
        text += "<App><PackageName>" + id + "</PackageName><AppProtocol>" + id + "://</AppProtocol><AppName>App " +
                std::to_string(i) + "</AppName><AppIcon>/icons/" + id +
                ".png</AppIcon><RewardCount>100</RewardCount><Store><S><StoreName>App Store</StoreName>"
                "<StoreLink>https://apps.example/" +
                id + "</StoreLink></S><S><StoreName>Google Play</StoreName><StoreLink>https://play.example/" + id +
                "</StoreLink></S></Store></App>";
    }
    return text + "</Promoted></response>";
}

void ParsePromoted(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string text = Answer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AppInstaller installer;
        installer.ParseXML(text);
        benchmark::DoNotOptimize(installer.appListForTests().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ParsePromoted)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void ScaleIcon(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const engine::Image source(side, side, 0xff336699u);
    for (auto _ : state) {
        engine::Image icon = source;
        IconScaler::ResizeBilinear(icon, 300, 300);
        benchmark::DoNotOptimize(icon.pixels.data());
    }
}
BENCHMARK(ScaleIcon)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
