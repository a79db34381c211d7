// AudioClip: a sound decoded to float PCM at the device rate (48 kHz), mono or stereo. A clip
// never changes after it is made; voices on the audio thread read its samples while the game
// thread holds a reference, and it is freed on the game thread when the last one goes.
//
// Load("Resources/Sounds/Kick") finds the file through Resources (any supported extension) and
// shares one decoded buffer between everyone who loads the same file.
//
// A long file already at the device rate (a song) is not decoded at load: the clip only knows its
// file and length, and every voice that plays it streams it from disk (AudioStream). Short clips
// (samples, effects) and clips of other rates are decoded whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // From the resource roots; null (and one logged error) when missing or undecodable.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    // From a file on disk, not shared.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    // Whether LoadFile would take the file, from its header alone (nothing is decoded): its
    // length, channels and rate within what a clip may have, and a file that is decoded whole
    // (not streamed) within the bytes read whole. Empty when it would, otherwise why not.
    static std::string CheckFile(const std::filesystem::path& file);
    // From the bytes of an audio file.
    static std::shared_ptr<AudioClip> Decode(std::string name, const std::vector<uint8_t>& bytes);
    // From a file on disk, decoded whole even when it is long.
    static std::shared_ptr<AudioClip> LoadFileInMemory(const std::filesystem::path& file);
    // From samples made in code (interleaved, any rate; converted to the device rate).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const;                                    // always the device rate
    int sourceFrequency() const { return sourceFrequency_; }  // the rate of the file it came from
    int64_t samples() const { return streamed() ? streamFrames_ : static_cast<int64_t>(data_.size()) / channels_; }
    double length() const;  // seconds
    // The decoded samples; null for a streamed clip.
    const float* data() const { return streamed() ? nullptr : data_.data(); }
    bool streamed() const { return streamFrames_ > 0; }
    const std::filesystem::path& streamFile() const { return streamFile_; }

    // Files at least this long (and at the device rate) are streamed.
    static constexpr double STREAM_MIN_SECONDS = 20.0;

    struct Token;  // lets only the factories construct
    AudioClip(const Token&, std::string name, int channels, int sourceFrequency, std::vector<float> data);
    AudioClip(const Token&, std::string name, int channels, std::filesystem::path file, int64_t frames);

private:
    std::string name_;
    int channels_;
    int sourceFrequency_;
    std::vector<float> data_;
    std::filesystem::path streamFile_;
    int64_t streamFrames_ = 0;
};

}  // namespace engine
