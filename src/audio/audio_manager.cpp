// AudioManager: its template, the named sources, mixer access and the sound library.
#include "src/audio/audio_manager.h"

#include <array>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/resources/templates.h"

using engine::Log;

namespace {

constexpr std::array<std::string_view, 4> PARAMETER_NAMES = {"MusicVolume", "EffectVolume", "DrumsVolume",
                                                             "MasterVolume"};
constexpr std::array<std::string_view, 16> SOUND_NAMES = {
    "Null",         "Thunderrr",      "ThunderrrSlow", "ClassMet",      "CowBell",     "Wood",
    "AkcentMClass", "AkcentSClass",   "AkcentMBell",   "AkcentSBell",   "AkcentMWood", "AkcentSWood",
    "NeonTerror",   "NeonTerrorSlow", "Crystalize",    "CrystalizeSlow"};
constexpr std::array<std::string_view, 2> GROUP_NAMES = {"GameGroup", "MetronomSoundGroup"};
constexpr std::array<std::string_view, 4> MIXER_GROUP_NAMES = {"", "Music", "Effects", "Drums"};

template <class E, size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t k = 0; k < N; ++k) {
        if (names[k] == name) return static_cast<E>(k);
    }
    return std::nullopt;
}

}  // namespace

// --- template and creation ---------------------------------------------------------------------

void AudioManager::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE, [](engine::GameObject& root) {
        auto* manager = root.AddComponent<AudioManager>();
        engine::AudioMixer& mixer = engine::AudioMixer::Main();
        manager->audioMixer = &mixer;
        for (auto group :
             {AudioMixerGroupsNames::Music, AudioMixerGroupsNames::Effects, AudioMixerGroupsNames::Drums}) {
            manager->audioMixerGroupsList.push_back(
                {group, mixer.FindGroup(MIXER_GROUP_NAMES[static_cast<int>(group)])});
        }
        manager->audioSourceConstructorsList = {{AudioSourceNames::Music, AudioMixerGroupsNames::Music},
                                                {AudioSourceNames::Effects, AudioMixerGroupsNames::Effects}};
        manager->snapshotsList = {{SnapshotsNames::DefaultString, mixer.FindSnapshot("DefaultString")}};
    });
}

AudioManager* AudioManager::Instance() {
    if (AudioManager* live = instance.Get()) return live;
    engine::GameObject* root = engine::Templates::Instantiate(TEMPLATE);
    if (!root) return nullptr;
    root->name = "AudioManager";
    instance = root->GetComponent<AudioManager>();
    return instance.Get();
}

void AudioManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    for (const AudioSourceContainer& entry : audioSourceConstructorsList) {
        assert(!audioSourcesTable.contains(entry.audioSourceName) &&
               "audioSourceConstructorsList names one source twice; give each AudioSourceNames value one entry");
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        if (entry.audioMixerGroupName != AudioMixerGroupsNames::NONE) {
            source->outputAudioMixerGroup = GetAudioMixerGroup(entry.audioMixerGroupName);
        }
        source->playOnAwake = false;
        audioSourcesTable[entry.audioSourceName] = source;
    }
}

void AudioManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

// --- names -------------------------------------------------------------------------------------

std::string_view AudioManager::ParameterName(AudioMixerParameters parameter) {
    return PARAMETER_NAMES[static_cast<int>(parameter)];
}
std::string_view AudioManager::SoundName(SoundNames sound) { return SOUND_NAMES[static_cast<int>(sound)]; }
std::string_view AudioManager::GroupName(AudioSoundsGroupNames group) { return GROUP_NAMES[static_cast<int>(group)]; }

// --- what the game uses ------------------------------------------------------------------------

engine::AudioSource* AudioManager::GetAudioSource(AudioSourceNames name) const {
    engine::AudioSource* source = SourceOrNull(name);
    assert(source && "GetAudioSource: that name is not in audioSourceConstructorsList of the AudioManager template");
    return source;
}

engine::AudioSource* AudioManager::SourceOrNull(AudioSourceNames name) const {
    auto it = audioSourcesTable.find(name);
    return it == audioSourcesTable.end() ? nullptr : it->second;
}

engine::AudioMixerGroup* AudioManager::GetAudioMixerGroup(AudioMixerGroupsNames name) const {
    for (const AudioMixerGroupContainer& entry : audioMixerGroupsList) {
        if (entry.audioMixerGroupName == name) return entry.audioMixerGroup;
    }
    return nullptr;
}

bool AudioManager::AudioMixerSetParameter(AudioMixerParameters parameter, float value) {
    if (audioMixer && audioMixer->SetFloat(ParameterName(parameter), value)) return true;
    Log::Warning("Exposed parameter was not found or snapshots are currently being edited.");
    return false;
}

bool AudioManager::AudioMixerClearParameter(AudioMixerParameters parameter) {
    return audioMixer && audioMixer->ClearFloat(ParameterName(parameter));
}

bool AudioManager::AudioMixerGetParameterValue(AudioMixerParameters parameter, float& value) const {
    return audioMixer && audioMixer->GetFloat(ParameterName(parameter), value);
}

engine::AudioMixerSnapshot* AudioManager::GetAudioMixerSnapshot(SnapshotsNames name) const {
    for (const SnapshotContainer& entry : snapshotsList) {
        if (entry.snapshotName == name) return entry.snapshot;
    }
    return nullptr;
}

void AudioManager::TransitionTo(SnapshotsNames snapshot, float timeToReach) {
    engine::AudioMixerSnapshot* target = GetAudioMixerSnapshot(snapshot);
    if (audioMixer && target) audioMixer->TransitionTo(*target, timeToReach);
}

void AudioManager::TransitionToSnapshots(const std::vector<SnapshotsNames>& snapshots,
                                         const std::vector<float>& weights, float timeToReach) {
    // The mixer moves towards one snapshot at a time: the one given the most weight.
    if (snapshots.empty()) return;
    size_t heaviest = 0;
    for (size_t k = 1; k < snapshots.size() && k < weights.size(); ++k) {
        if (weights[k] > weights[heaviest]) heaviest = k;
    }
    TransitionTo(snapshots[heaviest], timeToReach);
}

// --- sources made at run time ------------------------------------------------------------------

void AudioManager::CreateAudioSources(const std::vector<AudioSourceNames>& names, AudioMixerGroupsNames group) {
    for (AudioSourceNames name : names) CreateAudioSource(name, group, 1.0f);
}

engine::AudioSource* AudioManager::CreateAudioSource(AudioSourceNames name, AudioMixerGroupsNames group, float volume) {
    (void)volume;  // the source keeps its own volume; the group sets the level
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    if (group != AudioMixerGroupsNames::NONE) source->outputAudioMixerGroup = GetAudioMixerGroup(group);
    source->playOnAwake = false;
    audioSourcesTable[name] = source;
    return source;
}

// --- the sound library -------------------------------------------------------------------------

void AudioManager::RegisterGroup(AudioSoundsGroup* group) {
    soundsGroupsTable[group->groupName] = group;
    RefreshSoundsTable();
}

void AudioManager::RefreshSoundsTable() {
    soundsTable.clear();
    // The first registered group that names a sound gives its clip (std::map iterates in name order).
    for (const auto& [name, group] : soundsGroupsTable) {
        for (const Sound& sound : group->audioSourceList) soundsTable.try_emplace(sound.soundName, sound.audioClip);
    }
}

bool AudioManager::IsAudioSourceGroupLoaded(AudioSoundsGroupNames groupName) const {
    return soundsGroupsTable.contains(groupName);
}

AudioSoundsGroup* AudioManager::GetAudioSoundsGroup(AudioSoundsGroupNames groupName) const {
    auto it = soundsGroupsTable.find(groupName);
    return it == soundsGroupsTable.end() ? nullptr : it->second;
}

std::shared_ptr<engine::AudioClip> AudioManager::GetAudioClip(SoundNames sound) const {
    auto it = soundsTable.find(sound);
    return it == soundsTable.end() ? nullptr : it->second;
}

void AudioManager::LoadAudioSourceGroup(AudioSoundsGroupNames groupName, bool isLoadAsync) {
    // Templates are built in memory, so the asynchronous load completes at once as well.
    (void)isLoadAsync;
    const std::string name(GroupName(groupName));
    if (IsAudioSourceGroupLoaded(groupName)) {
        Log::Warning(Log::Cat("AudioSourceGroup:", name, " which you're trying to load is already loaded"));
        return;
    }
    const std::string path = Log::Cat(SOURCE_GROUPS_FOLDER, name);
    if (!engine::Templates::Exists(path)) {
        Log::Warning(Log::Cat("Resource: ", path, " not found."));
        return;
    }
    engine::GameObject* obj = engine::Templates::Instantiate(path, gameObject());
    if (!obj) return;
    obj->name = name;
    AudioSoundsGroup* group = obj->GetComponent<AudioSoundsGroup>();
    if (!group) group = obj->AddComponent<AudioSoundsGroup>();
    group->groupName = groupName;
    RegisterGroup(group);
}

void AudioManager::LoadAudioSourceGroup(std::string_view folderPath, AudioSoundsGroupNames groupName) {
    const std::string name(GroupName(groupName));
    if (IsAudioSourceGroupLoaded(groupName)) {
        Log::Warning(Log::Cat("AudioSourceGroup:", name, " which you're trying to load is already loaded"));
        return;
    }
    std::vector<Sound> sounds;
    for (const auto& root : engine::Resources::Roots()) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root / folderPath, error)) {
            if (!entry.is_regular_file()) continue;
            const std::string stem = entry.path().stem().string();
            std::optional<SoundNames> sound = FromName<SoundNames>(SOUND_NAMES, stem);
            if (!sound) {
                Log::Error(Log::Cat("Incorrect sound name: ", stem));
                continue;
            }
            if (auto clip = engine::AudioClip::Load(Log::Cat(folderPath, "/", entry.path().filename().string()))) {
                sounds.push_back({*sound, clip});
            }
        }
    }
    engine::GameObject* obj = engine::GameObject::Create(name, gameObject());
    auto* group = obj->AddComponent<AudioSoundsGroup>();
    group->groupName = groupName;
    group->audioSourceList = std::move(sounds);
    RegisterGroup(group);
}

void AudioManager::LoadSingleAudioSourceGroup(std::string_view audioClipPath, AudioSoundsGroupNames groupName) {
    const std::string name(GroupName(groupName));
    if (IsAudioSourceGroupLoaded(groupName)) {
        Log::Warning(Log::Cat("AudioSourceGroup:", name, " which you're trying to load is already loaded"));
        return;
    }
    std::vector<Sound> sounds;
    const std::string stem = std::filesystem::path(audioClipPath).stem().string();
    if (std::optional<SoundNames> sound = FromName<SoundNames>(SOUND_NAMES, stem)) {
        if (auto clip = engine::AudioClip::Load(audioClipPath)) sounds.push_back({*sound, clip});
    } else {
        Log::Error(Log::Cat("Incorrect sound name: ", stem));
    }
    engine::GameObject* obj = engine::GameObject::Create(name, gameObject());
    auto* group = obj->AddComponent<AudioSoundsGroup>();
    group->groupName = groupName;
    group->audioSourceList = std::move(sounds);
    RegisterGroup(group);
}

void AudioManager::UnloadAudioSourceGroup(AudioSoundsGroupNames groupName, bool triggerUnloadUnusedAssets) {
    // Clips are shared and freed when the last user lets go, so there is nothing more to unload.
    (void)triggerUnloadUnusedAssets;
    AudioSoundsGroup* group = GetAudioSoundsGroup(groupName);
    if (!group) return;
    engine::Destroy(group->gameObject());
    soundsGroupsTable.erase(groupName);
    RefreshSoundsTable();
}

// --- forwarding to the named sources -----------------------------------------------------------

void AudioManager::PlayOneShot(AudioSourceNames source, SoundNames sound, float volume) {
    if (engine::AudioSource* s = SourceOrNull(source)) s->PlayOneShot(GetAudioClip(sound), volume);
}

void AudioManager::Play(SoundNames sound, AudioSourceNames source, float startTime, float volume) {
    engine::AudioSource* s = SourceOrNull(source);
    if (!s) return;
    s->clip = GetAudioClip(sound);
    s->volume = volume;
    s->SetTime(startTime);
    s->Play();
}

void AudioManager::PlayDelayed(AudioSourceNames source, SoundNames sound, float delay) {
    engine::AudioSource* s = SourceOrNull(source);
    if (!s) return;
    s->clip = GetAudioClip(sound);
    s->PlayScheduled(engine::AudioSettings::dspTime() + delay);
}

void AudioManager::PlayScheduled(AudioSourceNames source, double dspTime) {
    if (engine::AudioSource* s = SourceOrNull(source)) s->PlayScheduled(dspTime);
}

void AudioManager::PlayScheduled(AudioSourceNames source, SoundNames sound, double dspTime) {
    engine::AudioSource* s = SourceOrNull(source);
    if (!s) return;
    s->clip = GetAudioClip(sound);
    s->PlayScheduled(dspTime);
}

void AudioManager::SetScheduledStartTime(AudioSourceNames source, double dspTime) { PlayScheduled(source, dspTime); }

void AudioManager::SetScheduledEndTime(AudioSourceNames source, double dspTime) {
    // The engine's sources play to the end of their clip (or loop); an end time is not kept.
    (void)source;
    (void)dspTime;
}

void AudioManager::SetPitch(AudioSourceNames source, float pitch) {
    // The engine's sources play clips at their recorded pitch.
    (void)source;
    (void)pitch;
}

void AudioManager::Stop(AudioSourceNames source) {
    if (engine::AudioSource* s = SourceOrNull(source)) s->Stop();
}

void AudioManager::Pause(AudioSourceNames source) {
    if (engine::AudioSource* s = SourceOrNull(source)) s->Pause();
}

void AudioManager::UnPause(AudioSourceNames source) {
    if (engine::AudioSource* s = SourceOrNull(source)) s->UnPause();
}

void AudioManager::StopAllAudioSources() {
    for (auto& [name, source] : audioSourcesTable) source->Stop();
}

void AudioManager::PauseAllSounds() {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>(true)) source->Pause();
}

void AudioManager::ResumeAllSounds() {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>(true)) source->UnPause();
}

// --- helpers -----------------------------------------------------------------------------------

float PitchConverter::SemitoneToPitch(int semitones) { return std::pow(1.05946f, static_cast<float>(semitones)); }
float PitchConverter::SemitoneToPitch(float semitones) { return std::pow(1.05946f, semitones); }

std::string Midi::getKeyType(int note) {
    static constexpr std::array<const char*, 12> NAMES = {"C",  "Ch", "D",  "Dh", "E",  "F",
                                                          "Fh", "G",  "Gh", "A",  "Ah", "B"};
    if (note < 0 || note > 127) return "fail";
    return Log::Cat(NAMES[note % 12], note / 12);
}
