// AudioClip: a sound decoded to float PCM at the device rate (48 kHz), mono or stereo. A clip
// never changes after it is made; voices on the audio thread read its samples while the game
// thread holds a reference, and it is freed on the game thread when the last one goes.
//
// Load("Resources/Sounds/Kick") finds the file through Resources (any supported extension) and
// shares one decoded buffer between everyone who loads the same file.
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
    // From the bytes of an audio file.
    static std::shared_ptr<AudioClip> Decode(std::string name, const std::vector<uint8_t>& bytes);
    // From samples made in code (interleaved, any rate; converted to the device rate).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const;                                    // always the device rate
    int sourceFrequency() const { return sourceFrequency_; }  // the rate of the file it came from
    int64_t samples() const { return static_cast<int64_t>(data_.size()) / channels_; }  // frames
    double length() const;                                                              // seconds
    const float* data() const { return data_.data(); }

    struct Token;  // lets only the factories construct
    AudioClip(const Token&, std::string name, int channels, int sourceFrequency, std::vector<float> data);

private:
    std::string name_;
    int channels_;
    int sourceFrequency_;
    std::vector<float> data_;
};

}  // namespace engine
