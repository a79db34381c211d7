// StemMix: the audio of one of the player's songs as the game plays it. A song kept as stems (song,
// guitar, bass, rhythm, keys, vocals, crowd, drums ...) is played as two parts: the backing, every
// stem but the drums summed into one clip, and the drum stem (the drum stems summed) on a source
// of its own tied to the backing's, so it starts, pauses and seeks on the same DSP frame and can
// be turned down alone while the player misses. A single stem is loaded the usual way (streamed
// from disk when it is long and at the device rate); several are decoded and summed once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/songs/song_library.h"

namespace engine {
class AudioClip;
}

class StemMix {
public:
    std::shared_ptr<engine::AudioClip> backing;
    std::shared_ptr<engine::AudioClip> drums;  // null when the song has no drum stem

    static StemMix Load(const CustomSong& song);
    // The files of `names` in `folder` as one clip: loaded alone, or decoded and summed.
    static std::shared_ptr<engine::AudioClip> Sum(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& names);
};
