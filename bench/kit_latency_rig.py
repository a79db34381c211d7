#!/usr/bin/python3
"""Strike-to-sound on a live JACK kit, measured from outside the game.

A JACK server runs with its dummy backend (no sound hardware needed). Two JACK clients stand
around the game: a kit that strikes the snare drum on a MIDI output port at frames it picks, and
a recorder whose input ports receive the game's audio (the game plays through ALSA's jack plugin,
straight into the recorder). Both count in the server's own frames, so a strike's latency is the
first loud frame the recorder hears after it, minus the frame the kit struck on.

  bench/kit_latency_rig.py [--game build/drumfall] [--blocks 256,128] [--strikes 100] [--aligned] [--keys] [--keep]

For each game block size it prints the mean, p1, p99 and p99 - p1 of strike-to-sound in ms and
how many strikes sounded; then it unplugs the kit and plugs it in again (the game must notice both
within its 2 s poll and play the kit again), and checks that a headless run opens no kit at all.
--keys also plays the snare drum's key into the game's window (XTEST on the rig's own X server,
the game in free play with its song at volume 0) and measures key-to-sound the same way.
A strike that never sounds is described: where it was planned and written, the server's xruns
near it, the cycles the rig's clients missed or overran, and what the game's log says it read. One
the rig's own kit or recorder let down (JACK then never carries it) is printed as not judged and
fails nothing; any other silent strike fails the run.
Exit status 0 when every check held (the figures are printed, never judged), 77 when the rig
cannot run here. --aligned strikes on the first frame of a JACK period only;
by default strikes fall anywhere in a period.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

try:
    import jack
except ImportError:
    jack = None

SKIPPED = 77  # what the test runner takes for "could not run here"

RATE = 48000
PERIOD = 128
SNARE = 38
# The snare sample opens near 0.25 and has rung down below a tenth well before the next strike;
# the scene itself is silent.
THRESHOLD = 0.1
STRIKE_GAP = 0.25  # seconds between strikes: each sample has died away before the next


class Cycles:
    """The server cycles one client's process callback saw: where one was skipped, and where the
    client finished after its cycle was over. Either way the server went on without it, and what
    it should have carried that cycle (a strike, a period of the game's sound) may never have
    travelled: the rig's own fault, not the game's."""

    def __init__(self, client):
        self.client = client
        self.next = None
        self.skipped = []  # (first frame missed, frames missed)
        self.late = []  # (first frame of a cycle finished late, frames into the next one)

    def begin(self, start, frames):
        if self.next is not None and start != self.next:
            self.skipped.append((self.next, start - self.next))
        self.next = start + frames

    def end(self, start, frames):
        """At the end of the process callback: whether it overran its cycle."""
        over = self.client.frames_since_cycle_start - frames
        if over > 0:
            self.late.append((start, over))
        return over > 0

    def failed(self, first, last):
        """The cycles in [first, last) this client missed or finished late."""
        missed = [(f, n) for f, n in list(self.skipped) if f < last and f + n > first]
        late = [(f, n) for f, n in list(self.late) if first <= f < last]
        return missed, late


class Kit:
    """A JACK client with a MIDI output port that strikes at planned server frames."""

    def __init__(self, server, name="kit"):
        self.client = jack.Client(name, servername=server, no_start_server=True)
        self.port = self.client.midi_outports.register("out")
        self.lock = threading.Lock()
        self.planned = []  # server frames still to strike on
        self.struck = []  # (planned frame, frame written on)
        self.cycles = Cycles(self.client)
        self.client.set_process_callback(self.process)
        self.client.activate()

    def process(self, frames):
        self.port.clear_buffer()
        start = self.client.last_frame_time
        self.cycles.begin(start, frames)
        with self.lock:
            due = [f for f in self.planned if f < start + frames]
            self.planned = [f for f in self.planned if f >= start + frames]
        for frame in due:
            offset = max(0, frame - start)
            self.port.write_midi_event(offset, bytes([0x99, SNARE, 127]))
            self.struck.append((frame, start + offset))
        if due:
            self.cycles.end(start, frames)

    def plan(self, frame):
        with self.lock:
            self.planned.append(frame)

    def close(self):
        return close_client(self.client)


class Recorder:
    """A JACK client whose two inputs take the game's audio; it keeps, for every period, the first
    frame that is loud (a strike's sound is the first loud frame after it)."""

    def __init__(self, server):
        self.client = jack.Client("rec", servername=server, no_start_server=True)
        self.ports = [self.client.inports.register("in_1"), self.client.inports.register("in_2")]
        self.onsets = []
        self.cycles = Cycles(self.client)
        # The server tells every client of every xrun; the recorder keeps them for the whole run.
        self.xruns = []  # (server frame when told, delay in microseconds)
        self.client.set_xrun_callback(lambda delayed: self.xruns.append((self.client.frame_time, delayed)))
        self.client.set_process_callback(self.process)
        self.client.activate()

    def process(self, frames):
        start = self.client.last_frame_time
        self.cycles.begin(start, frames)
        samples = memoryview(self.ports[0].get_buffer()).cast("f")
        for i in range(frames):
            if abs(samples[i]) > THRESHOLD:
                self.onsets.append(start + i)
                break
        self.cycles.end(start, frames)

    def close(self):
        return close_client(self.client)


def close_client(client, seconds=10.0):
    """Deactivates and closes a JACK client; False when the JACK library has not come back from it
    within `seconds` (on a loaded machine its close can hang on a lock of its own for good)."""
    def close():
        client.deactivate()
        client.close()
    closing = threading.Thread(target=close, daemon=True)
    closing.start()
    closing.join(seconds)
    return not closing.is_alive()


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return False


class Game:
    """The game in a window under Xvfb, its log kept, its audio through ALSA into the recorder."""

    def __init__(self, program, home, server, block, headless=False):
        self.log_path = os.path.join(home, "game-%d%s.log" % (block, "-headless" if headless else ""))
        env = dict(os.environ, HOME=home, JACK_DEFAULT_SERVER=server, SDL_AUDIODRIVER="alsa", AUDIODEV="rig")
        env.pop("DISPLAY", None) if headless else None
        args = [program, "--data-dir", os.path.join(home, "data"), "--scene", "AboutUsScene", "--verbose",
                "--audio-buffer", str(block)]
        if headless:
            args += ["--headless", "--frames", "180"]
        else:
            args = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + args
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(args, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)

    def text(self):
        with open(self.log_path) as f:
            return f.read()

    def strike_lines(self):
        """What the game logged of each kit strike it read (--verbose)."""
        return [line.split("MIDI kit strike: ", 1)[1] for line in self.text().splitlines() if "MIDI kit strike: " in line]

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, 15)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
        self.log.close()


def percentile(values, p):
    ordered = sorted(values)
    k = (len(ordered) - 1) * p / 100.0
    low = int(k)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (k - low)


WINDOW = RATE // 10  # a strike's sound must start within this many frames of it


def strike_series(kit, recorder, count, aligned, game):
    """Plans `count` strikes STRIKE_GAP apart from a little ahead, waits until the recorder has
    heard past the last of them, and pairs each with the first onset after it. Returns the
    latencies in ms, what was seen around each strike that never sounded, and the same for each
    strike that was not judged: one the rig itself let down (its kit or its recorder missed the
    server's cycle), so JACK may never have carried it to the game or back."""
    kit.struck.clear()
    recorder.onsets.clear()
    game_lines = len(game.strike_lines())
    now = kit.client.frame_time
    first = now + RATE // 2
    planned = []
    for k in range(count):
        frame = first + int(k * STRIKE_GAP * RATE)
        if not aligned:
            frame += random.randrange(PERIOD)
        else:
            frame -= frame % PERIOD
        planned.append(frame)
        kit.plan(frame)
    # The server's own frames say when the series is over: on a loaded machine they may run
    # behind the wall clock.
    time.sleep(count * STRIKE_GAP)
    wait_for(lambda: (recorder.cycles.next or 0) >= planned[-1] + WINDOW, 10.0)
    delivered = dict(kit.struck)
    read = game.strike_lines()[game_lines:]
    latencies = []
    silent = []
    unjudged = []
    for k, frame in enumerate(planned):
        struck = delivered.get(frame)
        if struck is None:
            silent.append("strike %d (planned on frame %d) was never written by the kit" % (k, frame))
            continue
        later = [o for o in recorder.onsets if struck <= o < struck + WINDOW]
        if later:
            latencies.append((later[0] - struck) * 1000.0 / RATE)
            continue
        text, rigs_fault = describe_silence(k, frame, struck, kit, recorder, read, count)
        (unjudged if rigs_fault else silent).append(text)
    return latencies, silent, unjudged


def describe_silence(k, planned, struck, kit, recorder, read, count):
    """What the rig saw around a strike that never sounded, so a failure says where it was lost;
    and whether the rig's own clients failed the server there."""
    after = [o for o in recorder.onsets if o >= struck]
    heard = ("first sound %.1f ms after it" % ((after[0] - struck) * 1000.0 / RATE)) if after else "nothing heard after it"
    xruns = [(f, d) for f, d in list(recorder.xruns) if struck - 2 * PERIOD <= f <= struck + WINDOW + 2 * PERIOD]
    # The kit's cycle that wrote it, and the one before: a kit woken too late reads the server's
    # next cycle as its own, so its lateness shows as that earlier cycle missed.
    kit_missed, kit_late = kit.cycles.failed(struck - 2 * PERIOD + 1, struck + 1)
    rec_missed, rec_late = recorder.cycles.failed(struck - PERIOD, struck + WINDOW)
    rigs_fault = bool(kit_missed or kit_late or rec_missed or rec_late)
    lines = ["strike %d %s: planned on frame %d, written on %d (%d late), %s" %
             (k, "not judged" if rigs_fault else "silent", planned, struck, struck - planned, heard),
             "  JACK xruns told near it: %s" % (", ".join("frame %d (%.0f us)" % x for x in xruns) or "none"),
             "  the kit around it: missed %s, finished late %s" % (kit_missed or "none", kit_late or "none"),
             "  the recorder over the next 100 ms: missed %s, finished late %s" % (rec_missed or "none", rec_late or "none"),
             "  the game read %d of the %d strikes%s" %
             (len(read), count, (": strike %d as '%s'" % (k, read[k])) if len(read) == count else "")]
    return "\n".join(lines), rigs_fault


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "drumfall"))
    parser.add_argument("--blocks", default="256,128")
    parser.add_argument("--strikes", type=int, default=100)
    parser.add_argument("--aligned", action="store_true")
    parser.add_argument("--keys", action="store_true")
    parser.add_argument("--keep", action="store_true", help="keep the rig's folder (the logs) and print where")
    options = parser.parse_args()
    for tool in ("jackd", "xvfb-run"):
        if not shutil.which(tool):
            print("kit_latency_rig: %s is missing (scripts/install-deps installs it)" % tool)
            return SKIPPED
    if jack is None:
        print("kit_latency_rig: the python3 JACK client is missing (scripts/install-deps installs it)")
        return SKIPPED
    random.seed(26)
    home = tempfile.mkdtemp(prefix="drumfall-rig-")
    server = "drumfall-rig-%d" % os.getpid()
    with open(os.path.join(home, ".asoundrc"), "w") as rc:
        rc.write("pcm.rig {\n type jack\n playback_ports {\n  0 rec:in_1\n  1 rec:in_2\n }\n}\n")
    jack_log = open(os.path.join(home, "jackd.log"), "w")
    jackd = subprocess.Popen(["jackd", "-n", server, "-d", "dummy", "-r", str(RATE), "-p", str(PERIOD)],
                             env=dict(os.environ, JACK_NO_AUDIO_RESERVATION="1"), stdout=jack_log,
                             stderr=subprocess.STDOUT, start_new_session=True)
    ok = True
    try:
        if not wait_for(lambda: _server_up(server), 10):
            print("kit_latency_rig: the JACK server did not start")
            return 2
        recorder = Recorder(server)
        kit = Kit(server)
        for block in [int(b) for b in options.blocks.split(",")]:
            game = Game(options.game, home, server, block)
            try:
                if not wait_for(lambda: "MIDI input connected: JACK: kit:out" in game.text(), 20):
                    print("block %d: the game never opened the kit\n%s" % (block, game.text()[-2000:]))
                    ok = False
                    continue
                time.sleep(1.0)
                latencies, silent, unjudged = strike_series(kit, recorder, options.strikes, options.aligned, game)
                for text in silent + unjudged:
                    print("block %d: %s" % (block, text))
                if not latencies:
                    print("block %d: no strike sounded" % block)
                    ok = False
                    continue
                p1, p99 = percentile(latencies, 1), percentile(latencies, 99)
                print("block %d: %d strikes, %d silent%s; strike-to-sound mean %.2f ms, p1 %.2f, p99 %.2f, "
                      "p99-p1 %.2f ms" % (block, options.strikes, len(silent), not_judged(unjudged),
                                          statistics.mean(latencies), p1, p99, p99 - p1))
                ok = ok and not silent
                if block == int(options.blocks.split(",")[0]):
                    plugged_ok, kit = hot_plug(kit, server, recorder, game)
                    ok = ok and plugged_ok
            finally:
                game.stop()
        if options.keys:
            ok = key_series(options, home, server, kit, recorder) and ok
        headless = Game(options.game, home, server, 256, headless=True)
        headless.process.wait(60)
        headless.stop()
        opened = "MIDI input connected" in headless.text() or "drum kits on" in headless.text()
        print("headless run: %s" % ("opened a live device (wrong)" if opened else "opened no live device"))
        ok = ok and not opened
        # Closed before the server stops: a server stopped with clients still on it leaves its
        # entry in JACK's shared registry, which holds only a few servers at a time.
        for client in (kit, recorder):
            if not client.close():
                print("kit_latency_rig: closing a JACK client of the rig's own hung in the JACK library")
    finally:
        # A client still open (its close hung, or the rig broke off) would complain of the server going away.
        jack.set_error_function(lambda message: None)
        jack.set_info_function(lambda message: None)
        os.killpg(jackd.pid, 15)
        jackd.wait()
        jack_log.close()
        if options.keep:
            print("the rig's folder, with the game's and the server's logs: %s" % home)
        else:
            shutil.rmtree(home, ignore_errors=True)
    return 0 if ok else 1


def not_judged(unjudged):
    return (", %d not judged (the rig's own JACK client missed the server's cycle)" % len(unjudged)) if unjudged else ""


def hot_plug(kit, server, recorder, game):
    """Unplugs the kit and plugs it back in; the game must follow both within its poll. Returns
    whether it did and the kit to go on with."""
    if not kit.close():
        # The old client still holds its name, so a new kit could not take it: nothing to judge.
        print("hot-plug: not judged: closing the kit's JACK client hung in the JACK library (the rig's own process)")
        return True, kit
    unplugged = wait_for(lambda: "MIDI input disconnected: JACK: kit:out" in game.text(), 3.0)
    kit = Kit(server)
    plugged = wait_for(lambda: game.text().count("MIDI input connected: JACK: kit:out") >= 2, 3.0)
    time.sleep(0.5)
    latencies, silent, unjudged = strike_series(kit, recorder, 10, False, game)
    print("hot-plug: unplugged seen %s, plugged in again seen %s, %d of 10 strikes sounded after it%s"
          % (unplugged, plugged, len(latencies), not_judged(unjudged)))
    for text in silent + unjudged:
        print("hot-plug: %s" % text)
    return bool(unplugged and plugged and not silent and latencies), kit


def key_series(options, home, server, kit, recorder, count=50, block=256):
    """The snare drum's key struck into the game's window: key-to-sound, as for the kit."""
    try:
        from Xlib import X, XK, display
        from Xlib.ext import xtest
    except ImportError:
        print("keys: python3-xlib is missing")
        return False
    screen = 90 + os.getpid() % 50
    xvfb = subprocess.Popen(["Xvfb", ":%d" % screen, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    data = os.path.join(home, "keys")
    try:
        time.sleep(1.0)
        # A first short run writes the settings; the song's volume (the third value) is then 0.
        env = dict(os.environ, HOME=home, DISPLAY=":%d" % screen, JACK_DEFAULT_SERVER=server,
                   SDL_AUDIODRIVER="alsa", AUDIODEV="rig")
        subprocess.run([options.game, "--headless", "--data-dir", data, "--frames", "3"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        prefs = os.path.join(data, "preferences.xml")
        text = open(prefs).read()
        values = text.split("&lt;string&gt;")
        values[3] = "0" + values[3][values[3].index("&lt;/string&gt;"):]
        open(prefs, "w").write("&lt;string&gt;".join(values))
        log_path = os.path.join(home, "game-keys.log")
        log = open(log_path, "w")
        game = subprocess.Popen([options.game, "--data-dir", data, "--level", "1", "--mode", "freeplay", "--verbose",
                                 "--audio-buffer", str(block), "--window", "1280x720"], env=env, stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True)
        try:
            time.sleep(6.0)
            x = display.Display(":%d" % screen)
            # No window manager gives the game the keyboard: the rig does.
            windows = x.screen().root.query_tree().children
            if windows:
                x.set_input_focus(windows[-1], X.RevertToParent, X.CurrentTime)
            # Free play opens on its song list: PLAY (where it is drawn in a 1280 x 720 window) closes it.
            xtest.fake_input(x, X.MotionNotify, x=899, y=329)
            xtest.fake_input(x, X.ButtonPress, 1)
            x.sync()
            time.sleep(0.05)
            xtest.fake_input(x, X.ButtonRelease, 1)
            x.sync()
            time.sleep(2.0)
            key = x.keysym_to_keycode(XK.string_to_keysym("f"))
            latencies = []
            for _ in range(count):
                recorder.onsets.clear()
                pressed = kit.client.frame_time
                xtest.fake_input(x, X.KeyPress, key)
                x.sync()
                time.sleep(0.05)
                xtest.fake_input(x, X.KeyRelease, key)
                x.sync()
                time.sleep(STRIKE_GAP)
                later = [o for o in recorder.onsets if pressed <= o < pressed + RATE // 10]
                if later:
                    latencies.append((later[0] - pressed) * 1000.0 / RATE)
            if len(latencies) < count:
                print("keys: %d of %d key presses sounded" % (len(latencies), count))
            if not latencies:
                with open(log_path) as f:
                    print(f.read()[-1500:])
                return False
            p1, p99 = percentile(latencies, 1), percentile(latencies, 99)
            print("keys, block %d: %d presses; key-to-sound mean %.2f ms, p1 %.2f, p99 %.2f, p99-p1 %.2f ms"
                  % (block, count, statistics.mean(latencies), p1, p99, p99 - p1))
            return len(latencies) == count
        finally:
            os.killpg(game.pid, 15)
            game.wait()
            log.close()
    finally:
        os.killpg(xvfb.pid, 15)
        xvfb.wait()


def _server_up(server):
    try:
        probe = jack.Client("probe", servername=server, no_start_server=True)
        probe.close()
        return True
    except jack.JackError:
        return False


if __name__ == "__main__":
    status = main()
    sys.stdout.flush()
    # Straight out, without the interpreter's cleanup: a client whose close hung (see
    # close_client) would hang it again.
    os._exit(status)
