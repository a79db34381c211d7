// AudioManager: the application-wide owner of the audio mixer. Made from its template on first use
// and kept across scene changes, it creates the named audio sources the game plays music and
// effects on, puts each in its mixer group and drives the mixer's volume parameters by their names. It also carries a sound library (named groups of clips, snapshots, scheduled play) that
// the game itself does not use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioSource;
}  // namespace engine

enum class AudioSourceNames { Music, Effects };
enum class AudioMixerGroupsNames { NONE, Music, Effects, Drums };
enum class SnapshotsNames { DefaultString };
enum class AudioSoundsGroupNames { GameGroup, MetronomSoundGroup };
enum class SoundNames {
    Null,
    Thunderrr,
    ThunderrrSlow,
    ClassMet,
    CowBell,
    Wood,
    AkcentMClass,
    AkcentSClass,
    AkcentMBell,
    AkcentSBell,
    AkcentMWood,
    AkcentSWood,
    NeonTerror,
    NeonTerrorSlow,
    Crystalize,
    CrystalizeSlow,
};

struct AudioMixerGroupContainer {
    AudioMixerGroupsNames audioMixerGroupName = AudioMixerGroupsNames::NONE;
    engine::AudioMixerGroup* audioMixerGroup = nullptr;
};

struct AudioSourceContainer {
    AudioSourceNames audioSourceName = AudioSourceNames::Music;
    AudioMixerGroupsNames audioMixerGroupName = AudioMixerGroupsNames::NONE;
};

struct SnapshotContainer {
    SnapshotsNames snapshotName = SnapshotsNames::DefaultString;
    engine::AudioMixerSnapshot* snapshot = nullptr;
};

struct Sound {
    SoundNames soundName = SoundNames::Null;
    std::shared_ptr<engine::AudioClip> audioClip;
};

// A named group of sounds, made from a packaged template or from a folder of clips.
class AudioSoundsGroup : public engine::Component {
public:
    AudioSoundsGroupNames groupName = AudioSoundsGroupNames::GameGroup;
    std::vector<Sound> audioSourceList;
};

class AudioManager : public engine::Component {
public:
    enum class AudioMixerParameters { MusicVolume, EffectVolume, DrumsVolume, MasterVolume };

    static constexpr const char* TEMPLATE = "Audio/AudioManager/AudioManager";
    static constexpr const char* SOURCE_GROUPS_FOLDER = "Audio/AudioSourceGroups/";

    // Set in the template.
    engine::AudioMixer* audioMixer = nullptr;
    std::vector<AudioMixerGroupContainer> audioMixerGroupsList;
    std::vector<AudioSourceContainer> audioSourceConstructorsList;
    std::vector<SnapshotContainer> snapshotsList;

    // Built at run time.
    std::map<AudioSourceNames, engine::AudioSource*> audioSourcesTable;
    std::map<AudioSoundsGroupNames, AudioSoundsGroup*> soundsGroupsTable;
    std::map<SoundNames, std::shared_ptr<engine::AudioClip>> soundsTable;

    static AudioManager* Instance();
    static std::string_view ParameterName(AudioMixerParameters parameter);
    static std::string_view SoundName(SoundNames sound);
    static std::string_view GroupName(AudioSoundsGroupNames group);

    // What the game uses.
    engine::AudioSource* GetAudioSource(AudioSourceNames name) const;
    engine::AudioMixerGroup* GetAudioMixerGroup(AudioMixerGroupsNames name) const;
    bool AudioMixerSetParameter(AudioMixerParameters parameter, float value);

    // The sound library.
    void LoadAudioSourceGroup(AudioSoundsGroupNames groupName, bool isLoadAsync);
    void LoadAudioSourceGroup(std::string_view folderPath, AudioSoundsGroupNames groupName);
    void LoadSingleAudioSourceGroup(std::string_view audioClipPath, AudioSoundsGroupNames groupName);
    void UnloadAudioSourceGroup(AudioSoundsGroupNames groupName, bool triggerUnloadUnusedAssets);
    bool IsAudioSourceGroupLoaded(AudioSoundsGroupNames groupName) const;
    AudioSoundsGroup* GetAudioSoundsGroup(AudioSoundsGroupNames groupName) const;
    std::shared_ptr<engine::AudioClip> GetAudioClip(SoundNames sound) const;

    void PlayOneShot(AudioSourceNames source, SoundNames sound, float volume = 1.0f);
    void Play(SoundNames sound, AudioSourceNames source, float startTime = 0.0f, float volume = 1.0f);
    void PlayDelayed(AudioSourceNames source, SoundNames sound, float delay);
    void PlayScheduled(AudioSourceNames source, double dspTime);
    void PlayScheduled(AudioSourceNames source, SoundNames sound, double dspTime);
    void SetScheduledStartTime(AudioSourceNames source, double dspTime);
    void SetScheduledEndTime(AudioSourceNames source, double dspTime);
    void SetPitch(AudioSourceNames source, float pitch);
    void Stop(AudioSourceNames source);
    void Pause(AudioSourceNames source);
    void UnPause(AudioSourceNames source);
    void StopAllAudioSources();
    void PauseAllSounds();
    void ResumeAllSounds();

    engine::AudioMixer* GetAudioMixer() const { return audioMixer; }
    bool AudioMixerClearParameter(AudioMixerParameters parameter);
    bool AudioMixerGetParameterValue(AudioMixerParameters parameter, float& value) const;
    engine::AudioMixerSnapshot* GetAudioMixerSnapshot(SnapshotsNames name) const;
    void TransitionTo(SnapshotsNames snapshot, float timeToReach);
    void TransitionToSnapshots(const std::vector<SnapshotsNames>& snapshots, const std::vector<float>& weights,
                               float timeToReach);

    void CreateAudioSources(const std::vector<AudioSourceNames>& names, AudioMixerGroupsNames group);
    engine::AudioSource* CreateAudioSource(AudioSourceNames name, AudioMixerGroupsNames group, float volume);

    // Registers the template: the mixer with its groups and parameters, the snapshot and the
    // Music and Effects sources.
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterGroup(AudioSoundsGroup* group);
    void RefreshSoundsTable();
    engine::AudioSource* SourceOrNull(AudioSourceNames name) const;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<AudioManager> instance;
    };
    static inline engine::Ref<AudioManager>& instance = engine::Context<State>().instance;
};

// Helpers of the sound library; the game does not call them.
class PitchConverter {
public:
    static float SemitoneToPitch(int semitones);
    static float SemitoneToPitch(float semitones);
};

class Midi {
public:
    static std::string getKeyType(int note);
};
