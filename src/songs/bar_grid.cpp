#include "src/songs/bar_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "src/songs/beat_tracker.h"

namespace {

constexpr int KICK = 0, SNARE = 1, CRASH = 4;
constexpr double ON_BEAT = BarGrid::ON_BEAT;

// Kick and snare hits on the beats, by their loudness. The snare counts twice: its backbeat keeps
// to the beat in nearly every style, where a funk or a bossa kick often plays off it.
double WeightOnBeats(const std::vector<double>& beats, const std::vector<ChartHit>& hits) {
    constexpr double SNARE_WEIGHT = 2.0;
    double weight = 0;
    for (const ChartHit& hit : hits) {
        if (hit.pad != KICK && hit.pad != SNARE) continue;
        const auto it = std::lower_bound(beats.begin(), beats.end(), hit.time - ON_BEAT);
        if (it != beats.end() && std::abs(*it - hit.time) <= ON_BEAT)
            weight += hit.velocity * (hit.pad == SNARE ? SNARE_WEIGHT : 1.0);
    }
    return weight;
}

// How much the lowest bands (bass and kick, below 200 Hz) rise across `times`.
double LowRiseOnBeats(const std::vector<double>& times, const BandPowers& s) {
    const double window = static_cast<double>(s.Window()) / std::max(1, s.SampleRate());
    double rise = 0;
    for (double t : times) {
        if (t < window) continue;
        const std::size_t after = s.FrameStartingAt(t), before = s.FrameStartingAt(t - window);
        for (int b = 0; b < BandPowers::BANDS && s.CentreHz(b) < 200; ++b)
            rise += std::max(0.0f, std::sqrt(s.Power(after, b)) - std::sqrt(s.Power(before, b)));
    }
    return rise;
}

// A syncopated part can lead the tracker onto the off-beats. The kicks and snares say which of
// the two is the beat; where there are none, the bass, which mostly moves on the beat.
void PutBeatsOnTheBeat(std::vector<double>& beats, const std::vector<ChartHit>& hits, const BandPowers& s) {
    if (beats.size() < 2) return;
    std::vector<double> between;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) between.push_back((beats[i] + beats[i + 1]) / 2);
    const double on = WeightOnBeats(beats, hits), off = WeightOnBeats(between, hits);
    const bool drums = on + off > 0;
    if (drums ? off > 1.5 * on : LowRiseOnBeats(between, s) > 1.5 * LowRiseOnBeats(beats, s)) beats = std::move(between);
}

// The beats a minute of `beats` over their whole span.
double Tempo(const std::vector<double>& beats) {
    return beats.size() < 2 || beats.back() <= beats.front()
               ? 0.0
               : 60.0 * static_cast<double>(beats.size() - 1) / (beats.back() - beats.front());
}

// Where the drums play against a grid of beats, by loudness: on the even and on the odd beats,
// half way between two beats, and a third and two thirds of the way from one to the next.
struct BeatProfile {
    double even = 0, odd = 0, half = 0, third = 0, twoThirds = 0;
    double snareOnBeats = 0, snareHalf = 0;
};

BeatProfile ProfileOf(const std::vector<double>& beats, const std::vector<ChartHit>& hits) {
    BeatProfile p;
    for (const ChartHit& hit : hits) {
        const auto it = std::upper_bound(beats.begin(), beats.end(), hit.time);
        if (it == beats.begin() || it == beats.end()) continue;
        const auto i = static_cast<std::size_t>(it - beats.begin()) - 1;
        const double length = beats[i + 1] - beats[i];
        const double at = (hit.time - beats[i]) / length, near = ON_BEAT / length;
        const double v = hit.velocity / 127.0;
        const bool snare = hit.pad == SNARE;
        if (at < near || at > 1 - near) {
            ((at < near ? i : i + 1) % 2 ? p.odd : p.even) += v;
            if (snare) p.snareOnBeats += v;
        } else if (std::abs(at - 0.5) < near) {
            p.half += v;
            if (snare) p.snareHalf += v;
        } else if (std::abs(at - 1.0 / 3) < near) {
            p.third += v;
        } else if (std::abs(at - 2.0 / 3) < near) {
            p.twoThirds += v;
        }
    }
    return p;
}

// A grid of one and a half of the song's beats lines up with the song every two of its beats,
// and the drums fall a third and two thirds of the way between them. Three beats in every two
// are laid over it, on whichever of the two ways of doing so the kicks and snares fall on (the
// other falls on the off-beats). Returns 3/2, what the tempo was multiplied by.
double ThreeBeatsInTwo(std::vector<double>& beats, const std::vector<ChartHit>& hits) {
    auto at = [&](double x) {
        const auto i = std::min(static_cast<std::size_t>(x), beats.size() - 2);
        return beats[i] + (x - static_cast<double>(i)) * (beats[i + 1] - beats[i]);
    };
    std::vector<double> grids[2];
    for (int start = 0; start < 2; ++start) {
        for (double x = start / 3.0; x <= static_cast<double>(beats.size() - 1) + 1e-9; x += 2.0 / 3)
            grids[start].push_back(at(x));
    }
    beats = WeightOnBeats(grids[1], hits) > WeightOnBeats(grids[0], hits) ? grids[1] : grids[0];
    return 1.5;
}

// The tracker can settle on twice or half the song's beat, as both line the onsets up with
// themselves. If every other beat has next to no drums, the grid is counting subdivisions, so
// only the beats the drums play on are kept. If the drums play between the beats about as much
// as on them, and either the snare's backbeat falls between them or a swung note sits a third of
// the way into the beat (a swing puts its short note two thirds in), the grid is counting every
// other beat, so the beats in between are added.
double PutBeatsAtTheSongsTempo(std::vector<double>& beats, const std::vector<ChartHit>& hits) {
    constexpr double EMPTY_BEATS = 0.3;   // of the other beats' drums, at most
    constexpr double BUSY_BETWEEN = 0.5;  // of the beats' drums, at least
    constexpr double SWUNG_EARLY = 0.1;   // of the beats' drums, more at a third than at two thirds
    constexpr double THIRDS = 0.5;        // of the beats' drums, at least, at each third
    if (beats.size() < 8) return 1;
    const double bpm = Tempo(beats);
    const BeatProfile p = ProfileOf(beats, hits);
    const double onBeats = p.even + p.odd;
    if (onBeats <= 0) return 1;
    if (bpm / 2 >= BeatTracker::SLOWEST_BPM && std::min(p.even, p.odd) < EMPTY_BEATS * std::max(p.even, p.odd)) {
        std::vector<double> kept;
        for (std::size_t i = p.odd > p.even ? 1 : 0; i < beats.size(); i += 2) kept.push_back(beats[i]);
        beats = std::move(kept);
        return 0.5;
    }
    if (p.third >= THIRDS * onBeats && p.twoThirds >= THIRDS * onBeats) return ThreeBeatsInTwo(beats, hits);
    const bool backbeatBetween = p.snareHalf > p.snareOnBeats;
    const bool swungEarly = p.third > 2 * p.twoThirds + SWUNG_EARLY * onBeats;
    if (bpm * 2 <= BeatTracker::FASTEST_BPM && p.half >= BUSY_BETWEEN * onBeats && (backbeatBetween || swungEarly)) {
        std::vector<double> doubled;
        for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
            doubled.push_back(beats[i]);
            doubled.push_back((beats[i] + beats[i + 1]) / 2);
        }
        doubled.push_back(beats.back());
        beats = std::move(doubled);
        return 2;
    }
    return 1;
}

// How far the song's held sound moves at each beat, one value a beat: one minus the likeness of
// the spectra below CHANGE_TOP_HZ (the bass and the chords) held over the two beats before it and
// the two after. What a band holds is a low percentile of its power, which leaves out the drums'
// short bursts. Chords and bass notes mostly change on a bar line.
std::vector<double> HarmonyChanges(const std::vector<double>& beats, const BandPowers& s) {
    constexpr double CHANGE_TOP_HZ = 300;
    constexpr double HELD_PERCENTILE = 0.2;
    constexpr std::size_t SPAN = 2;
    int bands = 0;
    while (bands < BandPowers::BANDS && s.CentreHz(bands) < CHANGE_TOP_HZ) ++bands;
    std::vector<float> powers;
    auto held = [&](double from, double to) {
        std::vector<double> level(static_cast<std::size_t>(bands));
        const std::size_t first = s.FrameStartingAt(from), last = std::min(s.Frames(), s.FrameStartingAt(to));
        if (last <= first) return level;
        for (int b = 0; b < bands; ++b) {
            powers.clear();
            for (std::size_t f = first; f < last; ++f) powers.push_back(s.Power(f, b));
            const auto at = powers.begin() + static_cast<long>(HELD_PERCENTILE * static_cast<double>(powers.size() - 1));
            std::nth_element(powers.begin(), at, powers.end());
            level[static_cast<std::size_t>(b)] = std::sqrt(*at);
        }
        return level;
    };
    std::vector<double> change(beats.size());
    for (std::size_t i = SPAN; i + SPAN < beats.size(); ++i) {
        const std::vector<double> before = held(beats[i - SPAN], beats[i]), after = held(beats[i], beats[i + SPAN]);
        double dot = 0, a = 1e-20, b = 1e-20;
        for (std::size_t k = 0; k < after.size(); ++k) {
            dot += before[k] * after[k];
            a += before[k] * before[k];
            b += after[k] * after[k];
        }
        change[i] = 1 - dot / std::sqrt(a * b);
    }
    return change;
}

// Kick and snare, by loudness, on each of the four beats of a bar counted from the first beat.
struct BarLean {
    std::array<double, 4> kick{}, snare{}, crash{};
};

BarLean LeanOf(const std::vector<double>& beats, const std::vector<ChartHit>& hits) {
    BarLean lean;
    for (const ChartHit& hit : hits) {
        const auto it = std::lower_bound(beats.begin(), beats.end(), hit.time - ON_BEAT);
        if (it == beats.end() || std::abs(*it - hit.time) > ON_BEAT) continue;
        const auto beat = static_cast<std::size_t>(it - beats.begin()) % 4;
        const double v = hit.velocity / 127.0;
        if (hit.pad == KICK) lean.kick[beat] += v;
        else if (hit.pad == CRASH) lean.crash[beat] += v;
        else if (hit.pad == SNARE) lean.snare[beat] += v;
    }
    return lean;
}

// A bar whose kick falls on one beat only, with next to no snare on the others, is a one-drop:
// the kick (with the rim or snare struck on it) drops on the third beat and the first is left
// empty. Where there is such a beat, the bars start two beats from it. A half-time or funk bar
// also has one kick beat, but its snare plays on another beat.
std::optional<std::size_t> DropBeat(const BarLean& lean) {
    constexpr double ONE_BEAT_SHARE = 0.7;   // of the kicks on the beats, at least
    constexpr double SNARE_ELSEWHERE = 0.5;  // of that beat's kick, at most
    const auto drop = static_cast<std::size_t>(std::max_element(lean.kick.begin(), lean.kick.end()) - lean.kick.begin());
    double kicks = 0, snares = 0;
    for (std::size_t b = 0; b < 4; ++b) {
        kicks += lean.kick[b];
        if (b != drop) snares += lean.snare[b];
    }
    if (kicks <= 0 || lean.kick[drop] < ONE_BEAT_SHARE * kicks || snares >= SNARE_ELSEWHERE * lean.kick[drop]) return std::nullopt;
    return drop;
}

// How far `a` stands above `b`, as a share of both (-1 to 1).
double Margin(double a, double b) {
    const double both = std::abs(a) + std::abs(b);
    return both > 0 ? (a - b) / both : 0.0;
}

// The beat (0 to 3) that starts the bars: the one that the kicks and crashes lean on most and the
// snares least. Where the beat two away leans nearly as much (a kick on one and on three), the
// drums' lean and the harmony's changes vote together, each by how far it prefers one of the two:
// a song whose kicks lean a little to one beat but whose chords change a little more on the other
// keeps the drums' beat, and only a clear harmony overrules drums that are nearly level.
std::size_t DownbeatPhase(const std::vector<double>& beats, const std::vector<ChartHit>& hits, const BandPowers& s) {
    // How much more the one beat must lean than the other to decide alone.
    constexpr double CLEAR_LEAN = 0.2;
    // What the harmony's vote counts against the drums'. A little more than theirs: below
    // CLEAR_LEAN the drums are close to level, and a change of chord is what marks most bars.
    constexpr double HARMONY_VOTE = 1.25;
    const BarLean lean = LeanOf(beats, hits);
    if (const std::optional<std::size_t> drop = DropBeat(lean)) return (*drop + 2) % 4;
    std::array<double, 4> weight{};
    for (std::size_t b = 0; b < 4; ++b) weight[b] = lean.kick[b] + 2 * lean.crash[b] - lean.snare[b];
    const auto best = static_cast<std::size_t>(std::max_element(weight.begin(), weight.end()) - weight.begin());
    const std::size_t other = (best + 2) % 4;
    const double drums = Margin(weight[best], weight[other]);
    if (drums > CLEAR_LEAN) return best;
    std::array<double, 4> change{};
    const std::vector<double> changes = HarmonyChanges(beats, s);
    for (std::size_t i = 0; i < changes.size(); ++i) change[i % 4] += changes[i];
    return drums + HARMONY_VOTE * Margin(change[best], change[other]) >= 0 ? best : other;
}

}  // namespace

double BarGrid::Settle(std::vector<double>& beats, const std::vector<ChartHit>& hits, const BandPowers& powers,
                       const Retrack& retrack) {
    // A new grid is kept only if it keeps the tempo the drums told, within this.
    constexpr double SAME_TEMPO = 0.05;
    PutBeatsOnTheBeat(beats, hits, powers);
    const double bpm = Tempo(beats);
    const double factor = PutBeatsAtTheSongsTempo(beats, hits);
    // Twice or half a grid is still a grid of the song's metre, but one and a half beats is not:
    // where the old grid slips by an eighth, three beats laid over it slip onto the off-beats.
    if (factor != 1.5 || !retrack) return factor;
    std::vector<double> again = retrack(bpm * factor);
    if (again.size() < 8 || std::abs(Tempo(again) / Tempo(beats) - 1) > SAME_TEMPO) return factor;
    PutBeatsOnTheBeat(again, hits, powers);
    beats = std::move(again);
    return factor;
}

std::vector<double> BarGrid::Bars(const std::vector<double>& beats, const std::vector<ChartHit>& hits,
                                  const BandPowers& powers) {
    std::vector<double> bars;
    if (beats.size() < 4) return bars;
    for (std::size_t b = DownbeatPhase(beats, hits, powers); b < beats.size(); b += 4) bars.push_back(beats[b]);
    return bars;
}
