// MidiKitInput: drum kits and other MIDI instruments on the ALSA sequencer, through RtMidi. Every
// input port is opened; the port list is looked at again every PORT_POLL_SECONDS, so a kit plugged
// in while the game runs starts playing and one that disappears is logged once and closed.
// Messages arrive on RtMidi's own thread; they are stamped there with the steady clock and wait in
// a short locked queue that the game thread empties every frame. Without a sequencer (no sound
// hardware, no snd-seq module) one line is logged and the kit input stays off.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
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

    struct Message {
        Clock::time_point at;
        std::array<std::uint8_t, 3> bytes{};
        size_t size = 0;
    };

    struct PortChanges {
        std::vector<std::string> added;
        std::vector<std::string> removed;
    };
    // What changed between the ports open and the ports present: each new port is added once,
    // each vanished one removed once. Our own ports (named after the client) are never opened.
    static PortChanges Diff(const std::vector<std::string>& open, const std::vector<std::string>& present);

    MidiKitInput();
    ~MidiKitInput();
    MidiKitInput(const MidiKitInput&) = delete;
    MidiKitInput& operator=(const MidiKitInput&) = delete;

    // Connects to the sequencer; false (logged once) when there is none.
    bool Start();
    bool Available() const { return available; }
    // Opens new ports and closes vanished ones, at most every PORT_POLL_SECONDS.
    void Poll(Clock::time_point now);
    // Moves the messages received since the last call into `out` (cleared first).
    void Drain(std::vector<Message>& out);
    // The names of the open ports, for the settings.
    std::vector<std::string> PortNames() const;

private:
    struct Port;
    static void Received(double stamp, std::vector<unsigned char>* message, void* user);
    void Push(const std::vector<unsigned char>& message);
    void RefreshPorts();

    struct Watcher;
    std::unique_ptr<Watcher> watcher;  // lists the ports; owns no connection
    std::vector<std::unique_ptr<Port>> ports;
    bool available = false;
    Clock::time_point nextPoll{};

    std::mutex queueLock;
    std::vector<Message> queue;
};
