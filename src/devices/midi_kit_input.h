// MidiKitInput: drum kits and other MIDI instruments, through RtMidi on every MIDI system that is
// there: the ALSA sequencer (when /dev/snd/seq exists) and a running JACK server (PipeWire's
// too); both at once when both exist. Every input port is opened; the port lists are looked at
// again every PORT_POLL_SECONDS, so a kit plugged in while the game runs starts playing, one that
// disappears is logged once and closed, and a JACK server started later is found then.
// Messages arrive on RtMidi's own threads; they are stamped there with the steady clock and wait
// in a short locked queue that the game thread empties every frame; a strike hook may answer
// them on that thread first (the kit's own sound). With no MIDI system one line is logged and the
// kit input stays off until one appears.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MidiKitInput {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double PORT_POLL_SECONDS = 2.0;
    // Messages kept between two frames; a flood beyond it is dropped, never grown into.
    static constexpr size_t QUEUE_LIMIT = 1024;

    enum class Api { AlsaSequencer, Jack };

    struct Message {
        Clock::time_point at;
        std::array<std::uint8_t, 3> bytes{};
        size_t size = 0;
        // Filled by the strike hook when it read the message on the MIDI thread: the pad it plays
        // (-1: none), how hard, the DSP frame it was struck on and whether its sample started.
        bool read = false;
        int pad = -1;
        int velocity = 0;
        int64_t frame = 0;
        bool sounded = false;
    };

    struct PortChanges {
        std::vector<std::string> added;
        std::vector<std::string> removed;
    };
    // What changed between the ports open and the ports present: each new port is added once,
    // each vanished one removed once. Our own ports (named after the client) are never opened.
    static PortChanges Diff(const std::vector<std::string>& open, const std::vector<std::string>& present);
    // The MIDI systems to use: of those RtMidi was built with, the ALSA sequencer when its device
    // exists and JACK when a server runs.
    static std::vector<Api> ChooseApis(const std::vector<Api>& compiled, bool sequencer, bool jackServer);
    static const char* ApiName(Api api);

    MidiKitInput();
    ~MidiKitInput();
    MidiKitInput(const MidiKitInput&) = delete;
    MidiKitInput& operator=(const MidiKitInput&) = delete;

    // Connects to the MIDI systems there are; false (logged once) when there is none yet.
    bool Start();
    bool Available() const { return !backends.empty(); }
    // Whether Start was asked for: a run that must repeat exactly never asks.
    bool Started() const { return started; }
    // Opens new ports and closes vanished ones, at most every PORT_POLL_SECONDS.
    void Poll(Clock::time_point now);
    // Moves the messages received since the last call into `out` (cleared first).
    void Drain(std::vector<Message>& out);
    // The names of the open ports, for the settings, each with its system ("JACK: kit:out").
    std::vector<std::string> PortNames() const;

    // Called on the MIDI thread for every message as it comes in, before it is queued. It must
    // not block (it runs on the JACK process thread too); set it before Start.
    std::function<void(Message&)> onMessage;

private:
    struct Port;
    struct Backend;
    static void Received(double stamp, std::vector<unsigned char>* message, void* user);
    void Push(const std::vector<unsigned char>& message);
    void FindBackends();
    void RefreshPorts(Backend& backend);
    static bool SequencerPresent();
    static bool JackServerRunning();

    std::vector<std::unique_ptr<Backend>> backends;  // each lists its system's ports
    std::vector<std::unique_ptr<Port>> ports;
    bool started = false;
    bool toldNone = false;
    Clock::time_point nextPoll{};

    std::mutex queueLock;
    std::vector<Message> queue;
};
