// AudioTags: the title, artist and album a song's audio file names itself with: Vorbis comments
// in OGG and FLAC files and the INFO list of WAV files (through libsndfile), ID3 tags (version 2.2
// to 2.4 at the start of the file, version 1 at its end) in MP3 files. Only a bounded part of
// the file is read, and a damaged tag gives empty fields, never an error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

struct AudioTags {
    static constexpr std::size_t MAX_TEXT = 200;
    // An ID3 tag larger than this is not read (covers are what make tags large, and sit after the text).
    static constexpr std::size_t MAX_ID3_BYTES = 1 << 20;

    std::string title;
    std::string artist;
    std::string album;

    bool Empty() const { return title.empty() && artist.empty() && album.empty(); }

    static AudioTags Read(const std::filesystem::path& file);
    // The fields of an ID3 version 2 tag at the start of `bytes`; empty fields for anything else.
    static AudioTags FromId3v2(std::span<const std::uint8_t> bytes);
    // The fields of the 128-byte ID3 version 1 tag that ends `bytes`, if there is one.
    static AudioTags FromId3v1(std::span<const std::uint8_t> bytes);
    // Control characters dropped, spaces trimmed, cut to MAX_TEXT bytes on a character boundary.
    static std::string Clean(const std::string& text);
};
