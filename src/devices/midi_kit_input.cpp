#include "src/devices/midi_kit_input.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

using engine::Log;

namespace {

constexpr const char* CLIENT_NAME = "Drumfall";
// The ALSA sequencer's device; without it RtMidi would print its own complaint before throwing.
constexpr const char* SEQUENCER_DEVICE = "/dev/snd/seq";

// RtMidi's warnings would go to the terminal; the game logs what matters itself.
void QuietErrors(RtMidiError::Type, const std::string&, void*) {}
// The JACK library's complaints likewise (a missing server is the usual case, not an error).
void QuietJack(const char*) {}

RtMidi::Api RtApiOf(MidiKitInput::Api api) {
    return api == MidiKitInput::Api::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

std::vector<MidiKitInput::Api> CompiledApis() {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::vector<MidiKitInput::Api> ours;
    for (RtMidi::Api api : apis) {
        if (api == RtMidi::LINUX_ALSA) ours.push_back(MidiKitInput::Api::AlsaSequencer);
        if (api == RtMidi::UNIX_JACK) ours.push_back(MidiKitInput::Api::Jack);
    }
    return ours;
}

}  // namespace

struct MidiKitInput::Backend {
    Api api;
    RtMidiIn in;  // lists the ports; owns no connection
    explicit Backend(Api a) : api(a), in(RtApiOf(a), CLIENT_NAME) { in.setErrorCallback(&QuietErrors, nullptr); }
};

struct MidiKitInput::Port {
    std::string name;  // with its system's prefix
    Api api;
    std::unique_ptr<RtMidiIn> in;
};

// Both buffers hold a full queue from the start, so the MIDI thread never allocates when it queues.
MidiKitInput::MidiKitInput() { queue.reserve(QUEUE_LIMIT); }

MidiKitInput::~MidiKitInput() {
    // Close the connections before the queue they write into goes away.
    for (auto& port : ports) {
        if (port->in) port->in->cancelCallback();
    }
    ports.clear();
    backends.clear();
}

const char* MidiKitInput::ApiName(Api api) { return api == Api::Jack ? "JACK" : "ALSA"; }

std::vector<MidiKitInput::Api> MidiKitInput::ChooseApis(const std::vector<Api>& compiled, bool sequencer,
                                                        bool jackServer) {
    std::vector<Api> chosen;
    for (Api api : compiled) {
        const bool present = api == Api::Jack ? jackServer : sequencer;
        if (present && std::find(chosen.begin(), chosen.end(), api) == chosen.end()) chosen.push_back(api);
    }
    return chosen;
}

bool MidiKitInput::SequencerPresent() {
    std::error_code missing;
    return std::filesystem::exists(SEQUENCER_DEVICE, missing);
}

bool MidiKitInput::JackServerRunning() {
    // Asked without starting one: a game must never launch a sound server of its own.
    static const bool quiet = [] {
        jack_set_error_function(&QuietJack);
        jack_set_info_function(&QuietJack);
        return true;
    }();
    (void)quiet;
    jack_status_t status{};
    jack_client_t* probe = jack_client_open(CLIENT_NAME, JackNoStartServer, &status);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

bool MidiKitInput::Start() {
    started = true;
    // RtMidi's JACK clients must not start a server either.
    setenv("JACK_NO_START_SERVER", "1", 0);
    FindBackends();
    nextPoll =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PORT_POLL_SECONDS));
    return Available();
}

void MidiKitInput::FindBackends() {
    auto has = [this](Api api) {
        return std::any_of(backends.begin(), backends.end(), [api](const auto& b) { return b->api == api; });
    };
    const bool jackWanted = !has(Api::Jack);
    const std::vector<Api> apis =
        ChooseApis(CompiledApis(), !has(Api::AlsaSequencer) && SequencerPresent(), jackWanted && JackServerRunning());
    for (Api api : apis) {
        try {
            backends.push_back(std::make_unique<Backend>(api));
            Log::Info(Log::Cat("MIDI: drum kits on ", ApiName(api)));
        } catch (const RtMidiError& error) {
            Log::Info(Log::Cat("MIDI: ", ApiName(api), " could not be opened: ", error.getMessage()));
        }
    }
    if (backends.empty() && !toldNone) {
        toldNone = true;
        Log::Info(Log::Cat("no MIDI sequencer (", SEQUENCER_DEVICE, ") and no JACK server, drum kits are off"));
    }
    for (auto& backend : backends) RefreshPorts(*backend);
}

void MidiKitInput::Poll(Clock::time_point now) {
    if (!started || now < nextPoll) return;
    nextPoll = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PORT_POLL_SECONDS));
    FindBackends();
}

void MidiKitInput::RefreshPorts(Backend& backend) {
    const std::string prefix = std::string(ApiName(backend.api)) + ": ";
    std::vector<std::string> present;  // the system's own names
    try {
        const unsigned count = backend.in.getPortCount();
        for (unsigned k = 0; k < count; ++k) present.push_back(backend.in.getPortName(k));
    } catch (const RtMidiError& error) {
        Log::Warning(Log::Cat("MIDI ports could not be listed: ", error.getMessage()));
        return;
    }
    std::vector<std::string> open;
    for (const auto& port : ports) {
        if (port->api == backend.api) open.push_back(port->name.substr(prefix.size()));
    }
    const PortChanges changes = Diff(open, present);
    // Ports that went away: logged once, then forgotten.
    std::erase_if(ports, [&](const std::unique_ptr<Port>& port) {
        if (port->api != backend.api) return false;
        const std::string bare = port->name.substr(prefix.size());
        if (std::find(changes.removed.begin(), changes.removed.end(), bare) == changes.removed.end()) return false;
        Log::Info(Log::Cat("MIDI input disconnected: ", port->name));
        port->in->cancelCallback();
        return true;
    });
    for (const std::string& name : changes.added) {
        const auto index = static_cast<unsigned>(std::find(present.begin(), present.end(), name) - present.begin());
        try {
            auto port = std::make_unique<Port>();
            port->name = prefix + name;
            port->api = backend.api;
            port->in = std::make_unique<RtMidiIn>(RtApiOf(backend.api), CLIENT_NAME);
            port->in->setErrorCallback(&QuietErrors, nullptr);
            port->in->setCallback(&MidiKitInput::Received, this);
            port->in->ignoreTypes(true, true, true);  // sysex, timing and active sensing carry no strikes
            port->in->openPort(index, "drums in");
            Log::Info(Log::Cat("MIDI input connected: ", port->name));
            ports.push_back(std::move(port));
        } catch (const RtMidiError& error) {
            Log::Warning(Log::Cat("MIDI input ", prefix, name, " could not be opened: ", error.getMessage()));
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
    if (onMessage) onMessage(stamped);
    std::lock_guard<std::mutex> hold(queueLock);
    if (queue.size() < QUEUE_LIMIT) queue.push_back(stamped);
}

void MidiKitInput::Drain(std::vector<Message>& out) {
    out.clear();
    out.reserve(QUEUE_LIMIT);  // becomes the queue's buffer after the swap
    std::lock_guard<std::mutex> hold(queueLock);
    out.swap(queue);
}

std::vector<std::string> MidiKitInput::PortNames() const {
    std::vector<std::string> names;
    for (const auto& port : ports) names.push_back(port->name);
    return names;
}
