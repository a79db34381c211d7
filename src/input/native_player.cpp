#include "src/input/native_player.h"

#include "src/core/application_state_view.h"
#include "src/input/audio_center.h"
#include "src/persistence/settings.h"

namespace {

// Full volume while no application-state object exists (a scene built on its own in a test); the
// player normally sits on that very object.
float VolumeSetting(SettingsValuesNames name) {
    ApplicationStateView* app = ApplicationStateView::LiveInstance();
    return app ? app->SettingsRecord().GetFloatValue(name) : 1.0f;
}

}  // namespace

int NativePlayer::LoadSound(const std::string& songName) {
    const int id = AudioCenter::loadSound(songName);
    soundsList.push_back(id);
    return id;
}

void NativePlayer::PlayDrumSound(int songID) {
    AudioCenter::playSound(songID, VolumeSetting(SettingsValuesNames::DrumsVolume));
}

void NativePlayer::PlayDrumSound(int songID, int64_t frame, float level) {
    AudioCenter::playSound(songID, VolumeSetting(SettingsValuesNames::DrumsVolume) * level, frame);
}

void NativePlayer::PlayOtherSound(int songID) {
    AudioCenter::playSound(songID, VolumeSetting(SettingsValuesNames::EffectsVolume));
}

void NativePlayer::UnLoadAllSounds() {
    if (soundsList.empty()) return;
    for (int id : soundsList) AudioCenter::unloadSound(id);
    soundsList.clear();
}
