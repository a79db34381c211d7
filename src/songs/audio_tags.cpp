#include "src/songs/audio_tags.h"

#include <sndfile.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Latin1(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b == 0) break;
        AppendUtf8(out, b);
    }
    return out;
}

std::string Utf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bigEndian = bytes[0] == 0xFE;
        bytes = bytes.subspan(2);
    }
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
        if (unit == 0) break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = bigEndian ? (bytes[i + 2] << 8 | bytes[i + 3]) : (bytes[i + 3] << 8 | bytes[i + 2]);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) continue;  // a lone half of a pair
        AppendUtf8(out, unit);
    }
    return out;
}

// A text frame's content: an encoding byte, then the text (only its first value is used).
std::string FrameText(std::span<const std::uint8_t> body) {
    if (body.empty()) return {};
    const auto text = body.subspan(1);
    switch (body[0]) {
        case 0: return Latin1(text);
        case 1: return Utf16(text, false);
        case 2: return Utf16(text, true);
        case 3: {
            const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
            return std::string(text.begin(), end);
        }
        default: return {};
    }
}

std::uint32_t Synchsafe(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} & 0x7F) << 21 | (std::uint32_t{p[1]} & 0x7F) << 14 | (std::uint32_t{p[2]} & 0x7F) << 7 |
           (std::uint32_t{p[3]} & 0x7F);
}

std::uint32_t BigEndian(const std::uint8_t* p, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | p[i];
    return v;
}

// Drops invalid UTF-8 sequences, so a text of unknown encoding cannot break what shows it.
std::string ValidUtf8(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        if (ok) out.append(text, i, length);
        i += ok ? length : 1;
    }
    return out;
}

}  // namespace

std::string AudioTags::Clean(const std::string& text) {
    std::string out;
    for (char c : ValidUtf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out.push_back(c);
        else if (c == '\t' || c == '\n' || c == '\r') out.push_back(' ');
    }
    // Cut first and trim after, so that cleaning a clean text changes nothing.
    if (out.size() > MAX_TEXT) {
        std::size_t cut = MAX_TEXT;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) >> 6) == 2) --cut;  // not inside a character
        out.resize(cut);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

AudioTags AudioTags::FromId3v2(std::span<const std::uint8_t> bytes) {
    AudioTags tags;
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return tags;
    const int version = bytes[3];
    const std::uint8_t flags = bytes[5];
    if (version < 2 || version > 4) return tags;
    const std::size_t size = std::min<std::size_t>(Synchsafe(&bytes[6]), bytes.size() - 10);
    std::vector<std::uint8_t> body(bytes.begin() + 10, bytes.begin() + 10 + static_cast<long>(size));
    // Unsynchronisation puts a zero after every 0xFF byte; taking those out gives the frames back.
    if (flags & 0x80) {
        std::vector<std::uint8_t> plain;
        for (std::size_t i = 0; i < body.size(); ++i) {
            plain.push_back(body[i]);
            if (body[i] == 0xFF && i + 1 < body.size() && body[i + 1] == 0) ++i;
        }
        body.swap(plain);
    }
    std::size_t at = 0;
    if ((flags & 0x40) && version >= 3 && body.size() >= 4) {
        const std::uint32_t extended = version == 4 ? Synchsafe(body.data()) : BigEndian(body.data(), 4) + 4;
        at = extended;
    }
    const std::size_t idLength = version == 2 ? 3 : 4;
    const std::size_t headerLength = version == 2 ? 6 : 10;
    while (at + headerLength <= body.size()) {
        const std::uint8_t* header = &body[at];
        if (header[0] == 0) break;  // padding
        const std::string id(reinterpret_cast<const char*>(header), idLength);
        std::size_t length = version == 2 ? BigEndian(header + 3, 3) : version == 4 ? Synchsafe(header + 4) : BigEndian(header + 4, 4);
        at += headerLength;
        if (length > body.size() - at) break;
        const std::span<const std::uint8_t> content(&body[at], length);
        // Compressed or encrypted frames (format flags in the second flag byte) are passed over.
        const bool plain = version == 2 || (header[9] & (version == 4 ? 0x0C : 0xC0)) == 0;
        if (plain) {
            if (id == "TIT2" || id == "TT2") tags.title = Clean(FrameText(content));
            else if (id == "TPE1" || id == "TP1") tags.artist = Clean(FrameText(content));
            else if (id == "TALB" || id == "TAL") tags.album = Clean(FrameText(content));
        }
        at += length;
    }
    return tags;
}

AudioTags AudioTags::FromId3v1(std::span<const std::uint8_t> bytes) {
    AudioTags tags;
    if (bytes.size() < 128) return tags;
    const auto tag = bytes.subspan(bytes.size() - 128);
    if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') return tags;
    tags.title = Clean(Latin1(tag.subspan(3, 30)));
    tags.artist = Clean(Latin1(tag.subspan(33, 30)));
    tags.album = Clean(Latin1(tag.subspan(63, 30)));
    return tags;
}

AudioTags AudioTags::Read(const fs::path& file) {
    AudioTags tags;
    // libsndfile knows the Vorbis comments of OGG and FLAC files and the INFO list of WAV files.
    SF_INFO info{};
    if (SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info)) {
        auto text = [&](int kind) {
            const char* value = sf_get_string(sound, kind);
            return value ? Clean(value) : std::string();
        };
        tags.title = text(SF_STR_TITLE);
        tags.artist = text(SF_STR_ARTIST);
        tags.album = text(SF_STR_ALBUM);
        sf_close(sound);
    }
    if (!tags.title.empty()) return tags;

    // ID3: the tag at the start, read up to its stated size; else the short one at the end.
    std::ifstream in(file, std::ios::binary);
    if (!in) return tags;
    std::vector<std::uint8_t> head(10);
    in.read(reinterpret_cast<char*>(head.data()), 10);
    if (in.gcount() == 10 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
        const std::size_t size = std::min<std::size_t>(Synchsafe(&head[6]), MAX_ID3_BYTES);
        head.resize(10 + size);
        in.read(reinterpret_cast<char*>(head.data() + 10), static_cast<std::streamsize>(size));
        head.resize(10 + static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
        const AudioTags id3 = FromId3v2(head);
        if (!id3.Empty()) return id3;
    }
    std::error_code ec;
    const auto length = fs::file_size(file, ec);
    if (ec || length < 128) return tags;
    in.clear();
    in.seekg(static_cast<std::streamoff>(length - 128));
    std::vector<std::uint8_t> tail(128);
    in.read(reinterpret_cast<char*>(tail.data()), 128);
    if (in.gcount() == 128) {
        const AudioTags id3 = FromId3v1(tail);
        if (!id3.Empty()) return id3;
    }
    return tags;
}
