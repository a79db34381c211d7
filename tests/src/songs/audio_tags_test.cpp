#include "src/songs/audio_tags.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

Bytes Frame(int version, const std::string& id, const Bytes& body) {
    Bytes out;
    Append(out, id);
    const auto n = static_cast<std::uint32_t>(body.size());
    if (version == 2) {
        out.insert(out.end(), {static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
    } else if (version == 4) {
        out.insert(out.end(), {static_cast<std::uint8_t>(n >> 21 & 0x7F), static_cast<std::uint8_t>(n >> 14 & 0x7F),
                               static_cast<std::uint8_t>(n >> 7 & 0x7F), static_cast<std::uint8_t>(n & 0x7F), 0, 0});
    } else {
        out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                               static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), 0, 0});
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Text(std::uint8_t encoding, const Bytes& text) {
    Bytes body(text.size() + 1);
    body[0] = encoding;
    std::copy(text.begin(), text.end(), body.begin() + 1);
    return body;
}

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Tag(int version, const Bytes& frames, std::uint8_t flags = 0) {
    Bytes out;
    Append(out, "ID3");
    const auto n = static_cast<std::uint32_t>(frames.size() + 16);  // a little padding
    out.insert(out.end(), {static_cast<std::uint8_t>(version), 0, flags, static_cast<std::uint8_t>(n >> 21 & 0x7F),
                           static_cast<std::uint8_t>(n >> 14 & 0x7F), static_cast<std::uint8_t>(n >> 7 & 0x7F),
                           static_cast<std::uint8_t>(n & 0x7F)});
    out.insert(out.end(), frames.begin(), frames.end());
    out.resize(out.size() + 16, 0);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(AudioTagsTest, Id3v2TextFramesInEveryVersionAndEncoding) {
    // "Café" in each encoding an ID3 text frame may use.
    const Bytes latin1{'C', 'a', 'f', 0xE9};
    const Bytes utf16le{0xFF, 0xFE, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0};
    const Bytes utf16be{'\0', 'C', 0, 'a', 0, 'f', 0, 0xE9};
    const Bytes utf8{'C', 'a', 'f', 0xC3, 0xA9};
    struct Case {
        const char* name;
        Bytes tag;
    } cases[] = {
        {"2.3 Latin-1 and UTF-16", Tag(3, Join({Frame(3, "TIT2", Text(0, latin1)), Frame(3, "TPE1", Text(1, utf16le)), Frame(3, "TALB", Text(0, Ascii("Album")))}))},
        {"2.4 UTF-8 and UTF-16BE", Tag(4, Join({Frame(4, "TIT2", Text(3, utf8)), Frame(4, "TPE1", Text(2, utf16be)), Frame(4, "TALB", Text(3, Ascii("Album")))}))},
        {"2.2 three-letter frames", Tag(2, Join({Frame(2, "TT2", Text(0, latin1)), Frame(2, "TP1", Text(3, utf8)), Frame(2, "TAL", Text(0, Ascii("Album")))}))},
    };
    for (const Case& c : cases) {
        const AudioTags tags = AudioTags::FromId3v2(c.tag);
        EXPECT_EQ(tags.title, "Caf\xC3\xA9") << c.name;
        EXPECT_EQ(tags.artist, "Caf\xC3\xA9") << c.name;
        EXPECT_EQ(tags.album, "Album") << c.name;
    }
}

TEST(AudioTagsTest, DamagedId3v2GivesWhatIsWholeAndNeverReadsPastTheTag) {
    const Bytes good = Frame(3, "TIT2", Text(0, Ascii("Song")));
    Bytes overlong = Frame(3, "TPE1", Text(0, Ascii("Artist")));
    overlong[7] = 0xFF;  // the frame claims more bytes than the tag holds
    Bytes truncated = Tag(3, Join({good, overlong}));
    EXPECT_EQ(AudioTags::FromId3v2(truncated).title, "Song");
    EXPECT_EQ(AudioTags::FromId3v2(truncated).artist, "");
    // A tag cut short of its own stated size, an unknown version and random bytes.
    Bytes cut = Tag(3, good);
    cut.resize(14);
    EXPECT_TRUE(AudioTags::FromId3v2(cut).Empty());
    Bytes future = Tag(3, good);
    future[3] = 9;
    EXPECT_TRUE(AudioTags::FromId3v2(future).Empty());
    Bytes noise(300);
    for (std::size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<std::uint8_t>(k * 37 + 11);
    noise[0] = 'I', noise[1] = 'D', noise[2] = '3', noise[3] = 3, noise[5] = 0x40;
    EXPECT_NO_FATAL_FAILURE(AudioTags::FromId3v2(noise));
}

TEST(AudioTagsTest, UnsynchronisedTagsAreReadBack) {
    // 0xFF followed by a stuffed zero in the title's text.
    Bytes frame = Frame(3, "TIT2", Text(0, Bytes{'A', 0xFF, 0x00, 'B'}));
    frame[7] = 4;  // the frame's size counts the bytes without the stuffed zero
    const AudioTags tags = AudioTags::FromId3v2(Tag(3, frame, 0x80));
    EXPECT_EQ(tags.title, "A\xC3\xBF" "B");
}

TEST(AudioTagsTest, Id3v1AtTheEndAndCleaning) {
    Bytes file(1000, 0x55);
    Bytes tag(128, 0);
    tag[0] = 'T', tag[1] = 'A', tag[2] = 'G';
    const std::string title = "  Old\tSong  ", artist = "Band";
    std::copy(title.begin(), title.end(), tag.begin() + 3);
    std::copy(artist.begin(), artist.end(), tag.begin() + 33);
    file.insert(file.end(), tag.begin(), tag.end());
    const AudioTags tags = AudioTags::FromId3v1(file);
    EXPECT_EQ(tags.title, "Old Song");
    EXPECT_EQ(tags.artist, "Band");
    EXPECT_TRUE(AudioTags::FromId3v1(Bytes(100, 'T')).Empty());
    // Long texts are cut on a character boundary; broken UTF-8 is dropped.
    std::string longText;
    for (int k = 0; k < 150; ++k) longText += "\xC3\xA9";
    EXPECT_EQ(AudioTags::Clean(longText).size(), AudioTags::MAX_TEXT);
    EXPECT_EQ(AudioTags::Clean("a\xC3(b\x01"), "a(b");
}

// Files as a player has them: Vorbis comments in OGG and FLAC, an ID3 tag in front of MP3 bytes,
// and a file with no tags at all.
TEST(AudioTagsTest, ReadsTheTagsOfRealFiles) {
    const fs::path dir = fs::temp_directory_path() / ("drumfall-tags-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const fs::path& file, int format, bool tagged) {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = format;
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
        if (tagged) {
            sf_set_string(out, SF_STR_TITLE, "Night Drive");
            sf_set_string(out, SF_STR_ARTIST, "The Testers");
            sf_set_string(out, SF_STR_ALBUM, "Fixtures");
        }
        std::vector<float> tone(44100 / 4);
        for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = 0.1f * static_cast<float>(std::sin(k * 0.05));
        sf_write_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
        sf_close(out);
    };
    write(dir / "a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, true);
    write(dir / "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true);
    write(dir / "c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false);
    {
        const Bytes tag = Tag(3, Join({Frame(3, "TIT2", Text(0, Ascii("Night Drive"))), Frame(3, "TPE1", Text(0, Ascii("The Testers"))), Frame(3, "TALB", Text(0, Ascii("Fixtures")))}));
        std::ofstream out(dir / "d.mp3", std::ios::binary);
        out.write(reinterpret_cast<const char*>(tag.data()), static_cast<std::streamsize>(tag.size()));
        out << std::string(2000, '\xAA');
    }
    for (const char* name : {"a.ogg", "b.flac", "d.mp3"}) {
        const AudioTags tags = AudioTags::Read(dir / name);
        EXPECT_EQ(tags.title, "Night Drive") << name;
        EXPECT_EQ(tags.artist, "The Testers") << name;
        EXPECT_EQ(tags.album, "Fixtures") << name;
    }
    EXPECT_TRUE(AudioTags::Read(dir / "c.wav").Empty());
    EXPECT_TRUE(AudioTags::Read(dir / "missing.ogg").Empty());
    fs::remove_all(dir);
}
