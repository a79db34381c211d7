#include "src/devices/midi_kit_input.h"

#include <RtMidi.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

using engine::Log;

namespace {

constexpr const char* CLIENT_NAME = "Drumfall";
// The ALSA sequencer's device; without it RtMidi would print its own complaint before throwing.
constexpr const char* SEQUENCER_DEVICE = "/dev/snd/seq";

// RtMidi's warnings would go to the terminal; the game logs what matters itself.
void QuietErrors(RtMidiError::Type, const std::string&, void*) {}

}  // namespace

struct MidiKitInput::Watcher {
    RtMidiIn in;
    Watcher() : in(RtMidi::LINUX_ALSA, CLIENT_NAME) { in.setErrorCallback(&QuietErrors, nullptr); }
};

struct MidiKitInput::Port {
    std::string name;
    std::unique_ptr<RtMidiIn> in;
};

MidiKitInput::MidiKitInput() = default;

MidiKitInput::~MidiKitInput() {
    // Close the connections before the queue they write into goes away.
    for (auto& port : ports) {
        if (port->in) port->in->cancelCallback();
    }
    ports.clear();
}

bool MidiKitInput::Start() {
    if (available) return true;
    std::error_code missing;
    if (!std::filesystem::exists(SEQUENCER_DEVICE, missing)) {
        Log::Info(Log::Cat("no MIDI sequencer (", SEQUENCER_DEVICE, "), drum kits are off"));
        return false;
    }
    try {
        watcher = std::make_unique<Watcher>();
        available = true;
    } catch (const RtMidiError& error) {
        Log::Info(Log::Cat("no MIDI sequencer, drum kits are off: ", error.getMessage()));
        watcher.reset();
        return false;
    }
    RefreshPorts();
    nextPoll =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PORT_POLL_SECONDS));
    return true;
}

void MidiKitInput::Poll(Clock::time_point now) {
    if (!available || now < nextPoll) return;
    nextPoll = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PORT_POLL_SECONDS));
    RefreshPorts();
}

void MidiKitInput::RefreshPorts() {
    std::vector<std::string> present;
    try {
        const unsigned count = watcher->in.getPortCount();
        for (unsigned k = 0; k < count; ++k) present.push_back(watcher->in.getPortName(k));
    } catch (const RtMidiError& error) {
        Log::Warning(Log::Cat("MIDI ports could not be listed: ", error.getMessage()));
        return;
    }
    const PortChanges changes = Diff(PortNames(), present);
    // Ports that went away: logged once, then forgotten.
    std::erase_if(ports, [&changes](const std::unique_ptr<Port>& port) {
        if (std::find(changes.removed.begin(), changes.removed.end(), port->name) == changes.removed.end())
            return false;
        Log::Info(Log::Cat("MIDI input disconnected: ", port->name));
        port->in->cancelCallback();
        return true;
    });
    for (const std::string& name : changes.added) {
        const auto index = static_cast<unsigned>(std::find(present.begin(), present.end(), name) - present.begin());
        try {
            auto port = std::make_unique<Port>();
            port->name = name;
            port->in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, CLIENT_NAME);
            port->in->setErrorCallback(&QuietErrors, nullptr);
            port->in->setCallback(&MidiKitInput::Received, this);
            port->in->ignoreTypes(true, true, true);  // sysex, timing and active sensing carry no strikes
            port->in->openPort(index, "drums in");
            Log::Info(Log::Cat("MIDI input connected: ", name));
            ports.push_back(std::move(port));
        } catch (const RtMidiError& error) {
            Log::Warning(Log::Cat("MIDI input ", name, " could not be opened: ", error.getMessage()));
        }
    }
}

MidiKitInput::PortChanges MidiKitInput::Diff(const std::vector<std::string>& open,
                                             const std::vector<std::string>& present) {
    auto has = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    PortChanges changes;
    for (const std::string& name : open) {
        if (!has(present, name)) changes.removed.push_back(name);
    }
    for (const std::string& name : present) {
        if (name.find(CLIENT_NAME) != std::string::npos || has(open, name) || has(changes.added, name)) continue;
        changes.added.push_back(name);
    }
    return changes;
}

void MidiKitInput::Received(double, std::vector<unsigned char>* message, void* user) {
    if (message && user) static_cast<MidiKitInput*>(user)->Push(*message);
}

void MidiKitInput::Push(const std::vector<unsigned char>& message) {
    Message stamped;
    stamped.at = Clock::now();
    stamped.size = std::min(message.size(), stamped.bytes.size());
    std::copy_n(message.begin(), stamped.size, stamped.bytes.begin());
    std::lock_guard<std::mutex> hold(queueLock);
    if (queue.size() < QUEUE_LIMIT) queue.push_back(stamped);
}

void MidiKitInput::Drain(std::vector<Message>& out) {
    out.clear();
    std::lock_guard<std::mutex> hold(queueLock);
    out.swap(queue);
}

std::vector<std::string> MidiKitInput::PortNames() const {
    std::vector<std::string> names;
    for (const auto& port : ports) names.push_back(port->name);
    return names;
}
