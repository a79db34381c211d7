#include "src/practice/song_stretcher.h"

#include <rubberband/RubberBandStretcher.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr size_t BLOCK = 4096;

}  // namespace

SongStretcher::Pcm SongStretcher::Stretch(const Pcm& song, double speed) {
    speed = std::clamp(speed, MIN_SPEED, MAX_SPEED);
    if (speed >= MAX_SPEED || song.Frames() == 0 || song.channels <= 0) return song;
    using RubberBand::RubberBandStretcher;
    const auto channels = static_cast<size_t>(song.channels);
    RubberBandStretcher stretcher(static_cast<size_t>(song.sampleRate), channels,
                                  RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionPitchHighQuality,
                                  1.0 / speed, 1.0);
    const size_t frames = song.Frames();
    stretcher.setExpectedInputDuration(frames);
    std::vector<std::vector<float>> planar(channels, std::vector<float>(BLOCK));
    std::vector<const float*> in(channels);
    // The offline stretcher first studies the whole song, then stretches it.
    for (size_t at = 0; at < frames; at += BLOCK) {
        const size_t n = std::min(BLOCK, frames - at);
        for (size_t c = 0; c < channels; ++c) {
            for (size_t k = 0; k < n; ++k) planar[c][k] = song.samples[(at + k) * channels + c];
            in[c] = planar[c].data();
        }
        stretcher.study(in.data(), n, at + n >= frames);
    }

    Pcm out;
    out.channels = song.channels;
    out.sampleRate = song.sampleRate;
    out.samples.reserve(static_cast<size_t>(static_cast<double>(song.samples.size()) / speed) + BLOCK * channels);
    std::vector<std::vector<float>> got(channels, std::vector<float>(BLOCK));
    std::vector<float*> outPtr(channels);
    auto collect = [&] {
        for (int avail = stretcher.available(); avail > 0; avail = stretcher.available()) {
            const size_t n = std::min<size_t>(BLOCK, static_cast<size_t>(avail));
            for (size_t c = 0; c < channels; ++c) outPtr[c] = got[c].data();
            const size_t r = stretcher.retrieve(outPtr.data(), n);
            for (size_t k = 0; k < r; ++k) {
                for (size_t c = 0; c < channels; ++c) out.samples.push_back(got[c][k]);
            }
        }
    };
    for (size_t at = 0; at < frames; at += BLOCK) {
        const size_t n = std::min(BLOCK, frames - at);
        for (size_t c = 0; c < channels; ++c) {
            for (size_t k = 0; k < n; ++k) planar[c][k] = song.samples[(at + k) * channels + c];
            in[c] = planar[c].data();
        }
        stretcher.process(in.data(), n, at + n >= frames);
        collect();
    }
    collect();
    return out;
}

void SongStretcher::Start(std::shared_ptr<const Pcm> song, double speed) {
    pending = std::async(std::launch::async, [song = std::move(song), speed] {
        return std::make_shared<const Pcm>(Stretch(*song, speed));
    });
}

std::optional<SongStretcher::Pcm> SongStretcher::ReadExcerpt(const std::filesystem::path& file, int64_t firstFrame,
                                                            int64_t frames) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound) return std::nullopt;
    Pcm pcm;
    pcm.channels = info.channels;
    pcm.sampleRate = info.samplerate;
    const int64_t from = std::clamp<int64_t>(firstFrame, 0, info.frames);
    const int64_t count = std::clamp<int64_t>(frames, 0, info.frames - from);
    bool ok = info.channels > 0 && sf_seek(sound, from, SEEK_SET) >= 0;
    if (ok) {
        pcm.samples.resize(static_cast<size_t>(count * info.channels));
        const sf_count_t got = sf_readf_float(sound, pcm.samples.data(), count);
        pcm.samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
    }
    sf_close(sound);
    if (!ok) return std::nullopt;
    return pcm;
}

void SongStretcher::StartFromFile(std::filesystem::path file, int64_t firstFrame, int64_t frames, double speed) {
    pending = std::async(std::launch::async, [file = std::move(file), firstFrame, frames, speed] {
        std::optional<Pcm> excerpt = ReadExcerpt(file, firstFrame, frames);
        return std::make_shared<const Pcm>(excerpt ? Stretch(*excerpt, speed) : Pcm{});
    });
}

bool SongStretcher::IsReady() const {
    return pending.valid() && pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const SongStretcher::Pcm> SongStretcher::Take() {
    if (!pending.valid()) return nullptr;
    return pending.get();
}
