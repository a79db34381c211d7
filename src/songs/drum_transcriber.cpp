#include "src/songs/drum_transcriber.h"

#include <algorithm>
#include <cmath>

#include "src/songs/real_fft.h"

namespace {

constexpr int B = BandPowers::BANDS;
constexpr int K = DrumTranscriber::SHAPES;
// An onset more tonal than this is a note or a chord: a hat or a snare struck with a chord still
// leaves a good part of its rise outside the chord's peaks. A song has a drum part when at least
// a share of its onsets are plainly noisy: even a busy chord part rarely gets that noisy, while
// most drum hits are.
constexpr double MAX_TONALITY = 0.55;
constexpr double NOISY_TONALITY = 0.25;
constexpr double MIN_NOISY_SHARE = 0.2;
// Or when plainly noisy onsets come this often: a march whose many chord and roll onsets make its
// noisy share small still has several noisy hits a second, where a band without drums has few.
constexpr double MIN_NOISY_A_SECOND = 0.8;
// Or when its highs are noisy: where a piano, strings or a guitar play with nearly every hit, their
// partials fill the middle of the hit's rise and it no longer looks noisy there. Above
// BRIGHT_FROM_HZ those instruments add only a few pitched partials, while hats, cymbals and snare
// wires add noise. Onsets whose air is a fair part of their rise (MIN_BRIGHT_AIR) and whose highs are
// hardly tonal, coming MIN_BRIGHT_NOISY_A_SECOND or more, are a drum part too; a band with no drums
// has next to none of them.
constexpr double BRIGHT_FROM_HZ = 4000;
constexpr double BRIGHT_TO_HZ = 14000;
constexpr double MIN_BRIGHT_AIR = 0.05;
constexpr double MAX_BRIGHT_TONALITY = 0.15;
constexpr double MIN_BRIGHT_NOISY_A_SECOND = 0.5;
// A kick's shell rings at a pitch, so its onset can look tonal above the thump; when the kick shape
// carries most of such an onset, at a good part of the song's usual kick, it is a kick all the same.
constexpr double TONAL_KICK_SHARE = 0.6;
constexpr double TONAL_KICK_LEVEL = 0.5;
// A soft kick struck with a louder sound (a hi-hat pedal's chick under the ride, say) can lose its
// share to the other shapes, whose learned forms take in some low end. Its thump below THUMP_HZ still
// rises about as much as the song's other kicks do: an onset that adds at least THUMP_RISE of the
// usual kick's thump there is a kick. The thump is read over THUMP_SECONDS from the attack, since
// the attack may sit on a brighter sound struck a little ahead of the kick, and a low band builds
// up more slowly than a high one.
constexpr double THUMP_HZ = 120;
constexpr double THUMP_RISE = 0.9;
constexpr double THUMP_SECONDS = 0.05;
// A bass note's pitch holds from its first periods on: below HELD_BELOW_HZ its waveform repeats
// period after period. A kick's low partial slides down in pitch as it dies, so over HELD_FROM to
// HELD_TO after the attack its waveform does not repeat, and a kick struck with a bass note breaks
// the note's repeats until it has died away. An onset heard as a kick whose low end repeats at least
// HELD_CLARITY (the best match of that stretch with itself one period on: 1 for a steady note) and
// whose thump stays under HELD_THUMP of the usual kick's is a bass note with no kick. The thump
// keeps a soft kick that sounds with every note of a walking bass: the song's usual kick is then
// that same blend, and such an onset matches it.
constexpr double HELD_BELOW_HZ = 250;
constexpr double HELD_FROM = 0.02;
constexpr double HELD_TO = 0.08;
constexpr double HELD_LOWEST_HZ = 30;
constexpr double HELD_CLARITY = 0.85;
constexpr double HELD_THUMP = 0.75;
// The share of an onset's rise a drum must carry to be heard (kick, snare, hi-hat, tom, cymbal):
// a hi-hat or a cymbal is quiet beside a kick played with it, so it needs less. The hi-hat's shape
// sits in bands where the other drums put little, so even a small share of it is a real hat.
constexpr double MIN_SHARE[DrumTranscriber::DRUMS] = {0.2, 0.25, 0.01, 0.2, 0.1};
// And how far below that drum's usual loudness in the song it may be, which keeps out what leaks
// across from the other shapes. Hats under a kick or a snare and the soft strokes between the
// accents come out far below the accented ones.
constexpr double MIN_LEVELS[DrumTranscriber::DRUMS] = {0.25, 0.3, 0.05, 0.25, 0.25};
// A soft snare stroke between the accents (a ghost note) is far below the usual snare, but it is
// most of what its onset adds below the hat's air (a hat played with it takes its own bands); what
// leaks into the snare's shape from a kick is only a small part.
constexpr double SOFT_SNARE_SHARE = 0.6;
constexpr double SOFT_SNARE_LEVEL = 0.08;
// Snare wires put air in the hi-hat's bands. In a song whose hats nearly all come with a snare,
// and hardly ever without one, those hats are the wires and the few others leaks from the toms:
// a real hat part keeps time between the snares too.
constexpr double MIN_HATS_WITHOUT_SNARE = 0.5;
// The snare's wires reach far up: a mid drum whose rise puts well under the song's usual share for
// its mid drums above AIR_HZ is a tom, whose ring has no wires.
constexpr double AIR_HZ = 5000;
constexpr double TOM_AIR_SHARE = 0.4;
// A wire-less mid drum whose onset the mid note shape carries most of is a chord struck off the
// beat (a guitar's or a keyboard's stab), not a tom: a tom's ring is pitched too, but its stick
// and its shell's thud keep it in the drum shapes.
constexpr double TOM_MID_TONE_SHARE = 0.65;
// A hat's or a cymbal's highs are noise all the way up. An onset whose highs sit mostly in narrow
// peaks is a glockenspiel, a bell or a bright string's partials, taken for a hat or a cymbal only
// because it is bright.
constexpr double MAX_CYMBAL_HIGH_TONALITY = 0.7;
// The mid drums' loud hits, against the loudest, that say which shape the song's snare takes.
constexpr double LOUD_MID = 0.5;
// A crash rings: AIR_RING_SECONDS after the hit its air still holds at least this share of its
// power, where a hat, a stick click, wires or a struck chord have died away.
constexpr double AIR_RING_SECONDS = 0.08;
constexpr double MIN_AIR_RING = 0.25;
// A crash is loud and mixed: struck with a kick, a fill's last note or the band's hit, its own shape
// may carry little of the onset. Its air still tells it: for the CRASH_HOLD_TO seconds after the hit
// the air stays within CRASH_MAX_FALL (as a power ratio) of the hit's, and stands at least
// CRASH_MIN_RISE above the quietest air of the moment before. A hat, a snare's wires or a click
// die away between the hits; a ride or a crash still ringing from before leaves no rise. Air that
// swells to more than CRASH_MAX_SWELL times the hit's belongs to a louder sound struck just after,
// which has an onset of its own.
// The wash reaches the top of the spectrum, where a distorted guitar's or a horn's held chord has
// little: at least CRASH_MIN_TOP of the held air lies at or above CRASH_TOP_HZ.
constexpr double CRASH_HOLD_FROM = 0.04;
constexpr double CRASH_HOLD_TO = 0.3;
constexpr double CRASH_BEFORE_FROM = 0.1;
constexpr double CRASH_BEFORE_TO = 0.035;
constexpr double CRASH_MAX_FALL = 0.25;
constexpr double CRASH_MAX_SWELL = 6.3;
constexpr double CRASH_MIN_RISE = 6.3;
constexpr double CRASH_TOP_HZ = 9000;
constexpr double CRASH_MIN_TOP = 0.02;
// A snare's wires buzz on a little after the stick: WIRE_RING_SECONDS after the hit its air keeps at
// least this share of its power. The short chick of a hi-hat pedal or a soft closed hat, which with a
// bass note under it can look like a snare, has died away by then.
constexpr double WIRE_RING_SECONDS = 0.03;
constexpr double MIN_WIRE_RING = 0.3;
// In a room with some reverb, or on a kit whose hats ring on, a hat's air can still hold the share
// above 30 ms after the hit, so the wires are also weighed against the song's own hats: a snare's air
// rings on at least HAT_RING_MARGIN times what the median lone hat keeps (needing MIN_LONE_HATS of
// them to tell), though never more is asked than CLEAR_WIRE_RING, which any snare's wires reach.
constexpr double HAT_RING_MARGIN = 1.1;
constexpr double CLEAR_WIRE_RING = 0.5;
constexpr std::size_t MIN_LONE_HATS = 8;
constexpr double FULL_SNARE = 0.8;
constexpr double CLICK_FROM_HZ = 1000;
constexpr double MIN_CLICK_SHARE = 0.3;
constexpr double MAX_CLICK_BODY = 0.55;
constexpr double MIN_CLICK_AIR = 0.03;
// A stick laid across the snare and struck with the kick is its click on top of the kick's: the
// song's own kick shape may have learned that click as its own when the two always sound together,
// so the kick is taken to explain no more click (CLICK_FROM_HZ to AIR_HZ) than KICK_CLICK times its
// body below. What the kick, the hat and the pitched shapes leave unexplained there is a stick
// click when it is at least MIN_STICK_CLICK of the onset's rise and has died down to MAX_STICK_RING
// of its power STICK_RING_SECONDS on, where a chord, a guitar or a ride ringing in those bands holds.
// Under a kick below STICK_KICK_LEVEL of the song's usual one, a ride's or a hat's ping leaves as
// much click unexplained, so only the fuller kicks are looked at. A cross-stick is a soft stroke
// beside the kick it is struck with: it is charted at STICK_LEVEL of the kick's loudness, so that it
// never outweighs the kick's accent.
constexpr double KICK_CLICK = 0.1;
constexpr double MIN_STICK_CLICK = 0.1;
constexpr double STICK_RING_SECONDS = 0.04;
constexpr double MAX_STICK_RING = 0.1;
constexpr double STICK_KICK_LEVEL = 0.7;
constexpr double STICK_LEVEL = 0.3;
// A soft kick struck with a hi-hat pedal's chick under a ride can be taken whole by the mid drum's
// shape when the kick's own thump falls short of hearing it. Its thump still rises well above
// what the song's full snare strokes bring (a snare struck over a bass note shares that note's
// thump with the other snares): a snare with no kick heard whose thump reaches KICK_UNDER_SNARE
// times the usual full snare's and at least KICK_UNDER_SNARE_RISE of the usual kick's is that
// kick, unless it is a full stroke whose wires ring on clearly. MIN_FULL_SNARES of them are
// needed to know the usual full snare.
constexpr double KICK_UNDER_SNARE = 3;
constexpr double KICK_UNDER_SNARE_RISE = 0.3;
constexpr std::size_t MIN_FULL_SNARES = 4;
// A snare struck over a bass note: the note's low end leaks into the kick shape, which then carries
// a small part of the onset beside a loud mid drum, while its thump is no more than the note's. A
// kick the shape heard with a snare that is SNARE_OVER_NOTE_LEVEL or more of the usual one (both as
// heard and in the mid drum's shape), at under SNARE_OVER_NOTE_SHARE of the mid drum's share, and
// with less thump than SNARE_OVER_NOTE_THUMP of the song's lone kicks (the median over the kicks the
// shape heard with no mid drum) is that note, not a kick.
// A real kick under a snare adds its own thump on top; a soft snare over a kick leaves the kick the
// larger part.
constexpr double SNARE_OVER_NOTE_LEVEL = 0.6;
constexpr double SNARE_OVER_NOTE_SHARE = 0.75;
constexpr double SNARE_OVER_NOTE_THUMP = 1.1;
constexpr double TOGETHER_SECONDS = 0.005;
constexpr int ROUNDS_FIXED = 30;    // activations only, against the seeded shapes
constexpr int ROUNDS_LEARNED = 40;  // then shapes and activations together

using Row = std::array<float, B>;

// Typical rise spectra of each kind of sound, in dB at these frequencies: a kick's low thump with
// its beater click, a snare's body and wires, a hi-hat's air, a tom's lower ring, a cymbal's wide
// wash, and the onset of pitched notes (bass, chords), which is strong low down and falls away high up.
constexpr int POINTS = 12;
constexpr double HZ[POINTS] = {43, 86, 172, 345, 600, 1000, 1700, 3000, 5000, 8000, 12000, 15000};
constexpr double SHAPE_DB[DrumTranscriber::SHAPES][POINTS] = {
    {117, 122, 111, 93, 85, 94, 107, 107, 103, 95, 81, 83},    // kick
    {108, 113, 119, 107, 99, 105, 104, 105, 105, 100, 89, 78}, // snare
    {60, 60, 62, 65, 70, 75, 82, 90, 96, 100, 102, 97},        // hi-hat
    {80, 92, 113, 107, 97, 106, 102, 104, 110, 110, 97, 88},   // tom
    {70, 72, 76, 84, 90, 96, 100, 102, 103, 103, 100, 96},     // cymbal
    {115, 118, 115, 109, 106, 102, 104, 100, 94, 86, 70, 57},  // low pitched notes
    {90, 100, 108, 109, 108, 104, 100, 92, 84, 76, 65, 55},    // chords and melody
};

double ShapeAt(int shape, double hz) {
    const double x = std::log2(std::clamp(hz, HZ[0], HZ[POINTS - 1]));
    int i = 0;
    while (i + 2 < POINTS && std::log2(HZ[i + 1]) < x) ++i;
    const double a = std::log2(HZ[i]), b = std::log2(HZ[i + 1]);
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    const double db = SHAPE_DB[shape][i] * (1 - t) + SHAPE_DB[shape][i + 1] * t;
    return std::pow(10.0, (db - 120.0) / 20.0);
}

// How each kind of sound spreads over the bands, before the song refines it.
std::array<Row, K> Seeds(const BandPowers& s) {
    std::array<Row, K> w{};
    for (int k = 0; k < K; ++k)
        for (int b = 0; b < B; ++b)
            w[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] = static_cast<float>(ShapeAt(k, std::max(1.0, s.CentreHz(b))) + 1e-6);
    return w;
}

void Normalise(Row& row) {
    float sum = 0;
    for (float v : row) sum += v;
    if (sum > 0) for (float& v : row) v /= sum;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    const auto at = static_cast<long>(std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

using Activations = std::vector<std::array<float, K>>;

// The share of a rise at or above AIR_HZ.
double AirShare(const Row& rise, const BandPowers& s) {
    double total = 1e-12, air = 0;
    for (int b = 0; b < B; ++b) {
        total += rise[static_cast<std::size_t>(b)];
        if (s.CentreHz(b) >= AIR_HZ) air += rise[static_cast<std::size_t>(b)];
    }
    return air / total;
}

// The snare and tom shapes both describe a mid drum, and which of the two a kit's snare settles
// on depends on the kit: a bright snare keeps to the snare's seed, a darker one drifts to the tom's.
// Both are read as one mid drum (in the snare's place), and toms are told apart afterwards by the
// wires. Returns, for each onset, the part of its mid drum that the song's snare shape carries:
// the shape that carries most of the loud mid hits.
std::vector<double> MergeMidDrums(Activations& h) {
    std::vector<double> mids;
    for (const auto& a : h) mids.push_back(a[DrumTranscriber::SNARE] + a[DrumTranscriber::TOM]);
    const double loud = LOUD_MID * Percentile(mids, 0.95);
    double snareShape = 0, tomShape = 0;
    for (const auto& a : h) {
        if (a[DrumTranscriber::SNARE] + a[DrumTranscriber::TOM] < loud) continue;
        snareShape += a[DrumTranscriber::SNARE];
        tomShape += a[DrumTranscriber::TOM];
    }
    const int snare = snareShape >= tomShape ? DrumTranscriber::SNARE : DrumTranscriber::TOM;
    std::vector<double> snarePart(h.size());
    for (std::size_t j = 0; j < h.size(); ++j) {
        auto& a = h[j];
        const float mid = a[DrumTranscriber::SNARE] + a[DrumTranscriber::TOM];
        snarePart[j] = a[static_cast<std::size_t>(snare)] / std::max(1e-12f, mid);
        a[DrumTranscriber::SNARE] = mid;
        a[DrumTranscriber::TOM] = 0;
    }
    return snarePart;
}

// Mid drums with little air against the song's other mid drums are toms. Against the song, not a
// fixed share: how bright a snare is depends on the kit and the microphones.
void SplitToms(std::vector<DrumTranscriber::Heard>& heard, const std::vector<Row>& rises, const BandPowers& s) {
    std::vector<double> air(heard.size()), airs;
    for (std::size_t j = 0; j < heard.size(); ++j) {
        if (heard[j].level[DrumTranscriber::SNARE] <= 0) continue;
        air[j] = AirShare(rises[j], s);
        airs.push_back(air[j]);
    }
    const double least = TOM_AIR_SHARE * Percentile(airs, 0.5);
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (level[DrumTranscriber::SNARE] <= 0 || air[j] >= least) continue;
        level[DrumTranscriber::TOM] = std::max(level[DrumTranscriber::TOM], level[DrumTranscriber::SNARE]);
        level[DrumTranscriber::SNARE] = 0;
    }
}

void DropChordToms(std::vector<DrumTranscriber::Heard>& heard, const Activations& h) {
    for (std::size_t j = 0; j < heard.size(); ++j) {
        double total = 1e-12;
        for (float a : h[j]) total += a;
        if (heard[j].level[DrumTranscriber::TOM] > 0 && h[j][DrumTranscriber::MID_TONE] >= TOM_MID_TONE_SHARE * total)
            heard[j].level[DrumTranscriber::TOM] = 0;
    }
}

// A stick laid across the snare (a cross-stick) or struck on its rim: a short click that puts much
// of its rise between CLICK_FROM_HZ and AIR_HZ, little in the body below, and some in the air
// (a struck chord has none there).
bool IsStickClick(const Row& rise, const BandPowers& s) {
    double total = 1e-12, click = 0, body = 0, air = 0;
    for (int b = 0; b < B; ++b) {
        const double x = rise[static_cast<std::size_t>(b)], hz = s.CentreHz(b);
        total += x;
        if (hz < CLICK_FROM_HZ) body += x;
        else if (hz < AIR_HZ) click += x;
        else air += x;
    }
    return click >= MIN_CLICK_SHARE * total && body <= MAX_CLICK_BODY * total && air >= MIN_CLICK_AIR * total;
}

// The power of one frame in the bands from fromHz up.
double PowerAbove(const BandPowers& s, std::size_t frame, double fromHz) {
    double sum = 0;
    for (int b = 0; b < B; ++b) if (s.CentreHz(b) >= fromHz) sum += s.Power(frame, b);
    return sum;
}

// `power` at an attack: the louder of the two frames it may land in.
template <class Power>
double AtTheHit(const BandPowers& s, double seconds, Power power) {
    const std::size_t at = s.FrameStartingAt(seconds - 0.002);
    return std::max(power(at), power(std::min(s.Frames() - 1, at + 1)));
}

// How much of the air (AIR_HZ and up) that an onset brings is still there `later` seconds on.
double AirRing(const BandPowers& s, double seconds, double later = AIR_RING_SECONDS) {
    auto air = [&](std::size_t frame) { return PowerAbove(s, frame, AIR_HZ); };
    return air(s.FrameStartingAt(seconds + later)) / std::max(AtTheHit(s, seconds, air), 1e-20);
}

// Hears a crash at each plainly noisy onset whose air rings on as a crash's does, whatever share
// its shape got (a bell's or a glockenspiel's ring, whose highs are partials, is none). Where the
// shape heard it, its level stays; else it is charted at full loudness, since a crash is an accent.
void HearCrashesByRing(std::vector<DrumTranscriber::Heard>& heard, const std::vector<Onset>& onsets,
                       const std::vector<bool>& tonal, const std::vector<double>& highs, const BandPowers& s) {
    auto quietest = [&](double from, double to, double fromHz) {
        const std::size_t first = s.FrameStartingAt(std::max(0.0, from));
        const std::size_t last = std::max(first + 1, std::min(s.Frames(), s.FrameStartingAt(to)));
        double least = 1e30;
        for (std::size_t f = first; f < last && f < s.Frames(); ++f) least = std::min(least, PowerAbove(s, f, fromHz));
        return least;
    };
    for (std::size_t j = 0; j < heard.size(); ++j) {
        if (tonal[j] || highs[j] > MAX_CYMBAL_HIGH_TONALITY) continue;
        const double t = onsets[j].time;
        const double hit = AtTheHit(s, t, [&](std::size_t frame) { return PowerAbove(s, frame, AIR_HZ); });
        const double held = quietest(t + CRASH_HOLD_FROM, t + CRASH_HOLD_TO, AIR_HZ);
        const double before = quietest(t - CRASH_BEFORE_FROM, t - CRASH_BEFORE_TO, AIR_HZ);
        const double top = quietest(t + CRASH_HOLD_FROM, t + CRASH_HOLD_TO, CRASH_TOP_HZ);
        const bool crash = held >= CRASH_MAX_FALL * hit && held <= CRASH_MAX_SWELL * hit &&
                           held >= CRASH_MIN_RISE * before && top >= CRASH_MIN_TOP * held;
        if (!crash) continue;
        heard[j].rings = heard[j].crash = true;
        double& level = heard[j].level[DrumTranscriber::CYMBAL];
        if (level <= 0) level = 1.0;
    }
}

// A "snare" whose air dies away as fast as the song's lone hats do is a hat that the mid drum's shape
// took in: it goes to the hi-hat. `struck` says where a snare was heard before its wires were checked.
void GiveHatLikeSnaresToTheHats(std::vector<DrumTranscriber::Heard>& heard, const std::vector<bool>& struck,
                                const std::vector<Onset>& onsets, const std::vector<double>& ring) {
    std::vector<double> loneHats;
    for (std::size_t j = 0; j < heard.size(); ++j) {
        if (heard[j].level[DrumTranscriber::HIHAT] > 0 && !struck[j] && !onsets[j].highsOnly) loneHats.push_back(ring[j]);
    }
    if (loneHats.size() < MIN_LONE_HATS) return;
    const double least = std::min(CLEAR_WIRE_RING, HAT_RING_MARGIN * Percentile(loneHats, 0.5));
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (level[DrumTranscriber::SNARE] <= 0 || ring[j] >= least) continue;
        if (level[DrumTranscriber::HIHAT] <= 0) level[DrumTranscriber::HIHAT] = level[DrumTranscriber::SNARE];
        level[DrumTranscriber::SNARE] = 0;
    }
}

// A kick heard by its thump alone was outvoted at its onset by the mid drum's shape, which took in
// the kick's body together with whatever was struck with it (a ride, a hi-hat pedal's chick): that
// mid drum is the kick, not a snare or a tom of its own. A full stroke (FULL_SNARE of the song's
// usual snare) whose wires ring on clearly is a snare all the same, struck over a bass note that
// gave the thump.
void DropMidDrumsThatHeldAKick(std::vector<DrumTranscriber::Heard>& heard, const std::vector<bool>& kickByShape,
                               const std::vector<double>& wires) {
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (kickByShape[j] || level[DrumTranscriber::KICK] <= 0 || level[DrumTranscriber::SNARE] <= 0) continue;
        if (level[DrumTranscriber::SNARE] >= FULL_SNARE && wires[j] >= CLEAR_WIRE_RING) continue;
        level[DrumTranscriber::SNARE] = 0;
    }
}

// How much the bands below THUMP_HZ rise over the THUMP_SECONDS from an attack, against the frame
// ending a little ahead of it, each band's sustain taken out.
double Thump(const BandPowers& s, double seconds) {
    const std::size_t from = s.FrameStartingAt(seconds - 0.002);
    const std::size_t to = std::min(s.Frames(), s.FrameStartingAt(seconds + THUMP_SECONDS) + 1);
    const double beforeStart = seconds - static_cast<double>(s.Window()) / s.SampleRate() - TOGETHER_SECONDS;
    const std::size_t before = beforeStart > 0 ? s.FrameStartingAt(beforeStart) : 0;
    double rise = 0;
    for (int b = 0; b < B && s.CentreHz(b) < THUMP_HZ; ++b) {
        float now = 0;
        for (std::size_t f = from; f < to; ++f) now = std::max(now, s.Power(f, b));
        const float steady = s.Sustain(from, b);
        now = std::max(0.0f, now - steady);
        const float was = beforeStart > 0 ? std::max(0.0f, s.Power(before, b) - steady) : 0.0f;
        rise += std::max(0.0f, std::sqrt(now) - std::sqrt(was));
    }
    return rise;
}

// The samples from `from` to `to` low-passed below HELD_BELOW_HZ (a 4th-order Butterworth, as two
// sections, run from `settle` on so that it has settled) and kept one in `step`.
std::vector<float> LowBand(const MonoAudio& audio, long settle, long from, long to, int step) {
    struct Section { double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0; };
    const double w = 2 * M_PI * HELD_BELOW_HZ / audio.sampleRate, c = std::cos(w);
    std::array<Section, 2> sections{};
    const double q[2] = {0.5411961, 1.3065630};  // the two pole pairs' quality factors
    for (std::size_t i = 0; i < 2; ++i) {
        const double alpha = std::sin(w) / (2 * q[i]), a0 = 1 + alpha;
        sections[i] = {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    std::vector<float> low;
    low.reserve(static_cast<std::size_t>((to - from) / step + 1));
    for (long i = settle; i < to; ++i) {
        const float sample = audio.samples[static_cast<std::size_t>(i)];
        double x = std::isfinite(sample) ? sample : 0.0;
        for (Section& f : sections) {
            const double y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
            f.x2 = f.x1;
            f.x1 = x;
            f.y2 = f.y1;
            f.y1 = y;
            x = y;
        }
        if (i >= from && (i - from) % step == 0) low.push_back(static_cast<float>(x));
    }
    return low;
}

// How steadily the waveform below HELD_BELOW_HZ repeats from HELD_FROM to HELD_TO after an attack: the
// best normalised match of that stretch with itself one period later, over the periods of notes down
// to HELD_LOWEST_HZ. Near 1 for a held note, lower for a thump whose pitch falls as it dies; 0 where
// the stretch runs off either end of the song.
double LowEndRepeats(const MonoAudio& audio, double seconds) {
    // Thinned to about 4 kHz: far above what is kept, and fine enough steps to find the period of
    // the higher bass notes.
    const int step = std::max(1, audio.sampleRate / 4000);
    const double rate = static_cast<double>(audio.sampleRate) / step;
    const auto sample = [&](double t) { return static_cast<long>(std::floor(t * audio.sampleRate)); };
    const long settle = sample(seconds - 0.01), from = sample(seconds + HELD_FROM);
    const long to = sample(seconds + HELD_TO + 1.0 / HELD_LOWEST_HZ) + step;
    if (settle < 0 || to > static_cast<long>(audio.samples.size())) return 0;
    const std::vector<float> low = LowBand(audio, settle, from, to, step);
    const auto span = static_cast<std::size_t>(std::lround((HELD_TO - HELD_FROM) * rate));
    const auto shortest = static_cast<std::size_t>(std::ceil(rate / HELD_BELOW_HZ));
    const auto longest = static_cast<std::size_t>(rate / HELD_LOWEST_HZ);
    double best = 0;
    for (std::size_t lag = shortest; lag <= longest && span + lag <= low.size(); ++lag) {
        double both = 0, energy = 0;
        for (std::size_t i = 0; i < span; ++i) {
            both += static_cast<double>(low[i]) * low[i + lag];
            energy += static_cast<double>(low[i]) * low[i] + static_cast<double>(low[i + lag]) * low[i + lag];
        }
        if (energy > 0) best = std::max(best, 2 * both / energy);
    }
    return best;
}

// Hears the kicks whose shape was outvoted at their onset by how much their thump rises, against the
// median thump of the onsets already heard as kicks, and returns that median (0 with no kick heard).
// A tonal onset needs a low end that does not hold a pitch as well: a bass note that starts alone
// rises there too. `shapeLevel` is the kick shape's own level at each onset, which stays the kick's
// loudness: the thump also holds whatever bass note came with it.
double HearKicksByThump(std::vector<DrumTranscriber::Heard>& heard, const MonoAudio& audio, const std::vector<Onset>& onsets,
                        const std::vector<bool>& tonal, const std::vector<double>& shapeLevel, const std::vector<double>& thump) {
    std::vector<double> kicks;
    for (std::size_t j = 0; j < heard.size(); ++j) {
        if (heard[j].level[DrumTranscriber::KICK] > 0) kicks.push_back(thump[j]);
    }
    if (kicks.empty()) return 0;
    const double usual = Percentile(kicks, 0.5);
    for (std::size_t j = 0; j < heard.size(); ++j) {
        double& kick = heard[j].level[DrumTranscriber::KICK];
        if (kick > 0 || thump[j] < THUMP_RISE * usual) continue;
        if (!tonal[j] || LowEndRepeats(audio, onsets[j].time) < HELD_CLARITY) kick = std::clamp(shapeLevel[j], 0.01, 1.0);
    }
    return usual;
}

// Takes the kick off loud snares whose kick shape and thump are only a bass note's (see above).
void DropKicksUnderSnaresOverNotes(std::vector<DrumTranscriber::Heard>& heard, const std::vector<bool>& kickByShape,
                                   const Activations& h, double usualSnare, const std::vector<double>& thump) {
    std::vector<double> lone;
    for (std::size_t j = 0; j < heard.size(); ++j)
        if (kickByShape[j] && heard[j].level[DrumTranscriber::SNARE] <= 0 && heard[j].level[DrumTranscriber::TOM] <= 0) lone.push_back(thump[j]);
    if (lone.empty()) return;
    const double least = SNARE_OVER_NOTE_THUMP * Percentile(lone, 0.5);
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (!kickByShape[j] || level[DrumTranscriber::KICK] <= 0 || level[DrumTranscriber::SNARE] < SNARE_OVER_NOTE_LEVEL) continue;
        const float kick = h[j][DrumTranscriber::KICK], mid = h[j][DrumTranscriber::SNARE];
        if (mid < SNARE_OVER_NOTE_LEVEL * usualSnare || kick >= SNARE_OVER_NOTE_SHARE * mid) continue;
        if (thump[j] < least) level[DrumTranscriber::KICK] = 0;
    }
}

// Takes the kick off onsets whose low end is a held note with less thump than `usualThump`, the
// usual kick's: a bass note that the kick shape or the thump took for a kick.
void DropHeldBassNotes(std::vector<DrumTranscriber::Heard>& heard, const MonoAudio& audio, const std::vector<Onset>& onsets,
                       const std::vector<double>& thump, double usualThump) {
    for (std::size_t j = 0; j < heard.size(); ++j) {
        double& kick = heard[j].level[DrumTranscriber::KICK];
        if (kick > 0 && thump[j] < HELD_THUMP * usualThump && LowEndRepeats(audio, onsets[j].time) >= HELD_CLARITY)
            kick = 0;
    }
}

// Takes the snare off onsets where no kick was heard but the thump says one was struck: a kick
// under the mid drum's shape, not a snare of its own.
void DropMidDrumsOverAnUnheardKick(std::vector<DrumTranscriber::Heard>& heard, const std::vector<double>& thump,
                                   const std::vector<double>& wires, double usualThump) {
    std::vector<double> full;
    for (std::size_t j = 0; j < heard.size(); ++j) {
        const auto& level = heard[j].level;
        if (level[DrumTranscriber::SNARE] >= FULL_SNARE && level[DrumTranscriber::KICK] <= 0) full.push_back(thump[j]);
    }
    if (full.size() < MIN_FULL_SNARES) return;
    const double least = std::max(KICK_UNDER_SNARE_RISE * usualThump, KICK_UNDER_SNARE * Percentile(full, 0.5));
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (level[DrumTranscriber::SNARE] <= 0 || level[DrumTranscriber::KICK] > 0 || thump[j] < least) continue;
        if (level[DrumTranscriber::SNARE] >= FULL_SNARE && wires[j] >= CLEAR_WIRE_RING) continue;
        level[DrumTranscriber::SNARE] = 0;
    }
}

// Hears the soft strokes the song's snare shape left to the other mid shape (a soft stroke is darker
// than an accent, so on some kits it takes the shape the toms would): most of what the onset adds
// besides the hat is a mid drum, and its wires ring on clearly, which a note never does. One that
// is as dull as the toms stays unheard.
void HearSoftStrokesByTheirWires(std::vector<DrumTranscriber::Heard>& heard, const std::vector<bool>& tonal,
                                 const std::vector<Row>& rises, const Activations& h, double usualSnare,
                                 const std::vector<double>& wires, const BandPowers& s) {
    std::vector<double> airs;
    for (std::size_t j = 0; j < heard.size(); ++j)
        if (heard[j].level[DrumTranscriber::SNARE] > 0) airs.push_back(AirShare(rises[j], s));
    const double dullest = TOM_AIR_SHARE * Percentile(airs, 0.5);
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (tonal[j] || level[DrumTranscriber::SNARE] > 0 || level[DrumTranscriber::TOM] > 0 || level[DrumTranscriber::KICK] > 0) continue;
        double total = 1e-12;
        for (float a : h[j]) total += a;
        const double mid = h[j][DrumTranscriber::SNARE], soft = mid / std::max(usualSnare, 1e-12);
        if (soft < SOFT_SNARE_LEVEL || mid < SOFT_SNARE_SHARE * (total - h[j][DrumTranscriber::HIHAT])) continue;
        if (wires[j] < CLEAR_WIRE_RING || AirShare(rises[j], s) < dullest) continue;
        level[DrumTranscriber::SNARE] = std::clamp(soft, 0.01, 1.0);
    }
}

bool InClickBand(const BandPowers& s, int band) { return s.CentreHz(band) >= CLICK_FROM_HZ && s.CentreHz(band) < AIR_HZ; }

// How much of the click bands' power at the hit is left `later` seconds on.
double ClickRing(const BandPowers& s, double seconds, double later) {
    auto click = [&](std::size_t frame) {
        double sum = 0;
        for (int b = 0; b < B; ++b) if (InClickBand(s, b)) sum += s.Power(frame, b);
        return sum;
    };
    return click(s.FrameStartingAt(seconds + later)) / std::max(AtTheHit(s, seconds, click), 1e-20);
}

// Hears a cross-stick (or a rim click) struck with a kick by the click the kick does not explain.
void HearStickClicksUnderKicks(std::vector<DrumTranscriber::Heard>& heard, const std::vector<bool>& tonal,
                               const std::vector<Row>& rises, const std::array<Row, K>& w, const Activations& h,
                               const std::vector<Onset>& onsets, const BandPowers& s) {
    const Row& kick = w[DrumTranscriber::KICK];
    double body = 0, click = 0;
    for (int b = 0; b < B; ++b) {
        if (s.CentreHz(b) < CLICK_FROM_HZ) body += kick[static_cast<std::size_t>(b)];
        else if (InClickBand(s, b)) click += kick[static_cast<std::size_t>(b)];
    }
    const double kickClick = std::min(1.0, KICK_CLICK * body / std::max(click, 1e-12));
    for (std::size_t j = 0; j < heard.size(); ++j) {
        auto& level = heard[j].level;
        if (tonal[j] || level[DrumTranscriber::KICK] < STICK_KICK_LEVEL || level[DrumTranscriber::SNARE] > 0) continue;
        double total = 1e-12, unexplained = 0;
        for (int b = 0; b < B; ++b) {
            const auto i = static_cast<std::size_t>(b);
            total += rises[j][i];
            if (!InClickBand(s, b)) continue;
            double explained = kick[i] * h[j][DrumTranscriber::KICK] * kickClick;
            for (int k : {DrumTranscriber::HIHAT, DrumTranscriber::LOW_TONE, DrumTranscriber::MID_TONE})
                explained += w[static_cast<std::size_t>(k)][i] * h[j][static_cast<std::size_t>(k)];
            unexplained += std::max(0.0, rises[j][i] - explained);
        }
        if (unexplained >= MIN_STICK_CLICK * total && ClickRing(s, onsets[j].time, STICK_RING_SECONDS) <= MAX_STICK_RING)
            level[DrumTranscriber::SNARE] = std::max(0.01, STICK_LEVEL * level[DrumTranscriber::KICK]);
    }
}

// How much of an onset's rise spectrum between loHz and hiHz sits in narrow peaks, 0..1.
double PeakShare(const std::vector<float>& rise, double binHz, double loHz, double hiHz) {
    const auto lo = std::max<std::size_t>(1, static_cast<std::size_t>(loHz / binHz));
    const auto hi = std::min(rise.size() - 9, static_cast<std::size_t>(hiHz / binHz));
    // A bin is a peak where it stands well above the mean of the eight bins on either side (the
    // lowest bins, without eight below them, against nothing). The sum of the seventeen bins
    // around a bin slides along with it.
    double peaks = 0, total = 1e-12, around = 0;
    for (std::size_t k = lo; k < hi; ++k) {
        total += rise[k];
        if (k == std::max<std::size_t>(lo, 8)) for (std::size_t j = k - 8; j <= k + 8; ++j) around += rise[j];
        else if (k > 8) around += rise[k + 8] - rise[k - 9];
        const double neighbours = k >= 8 ? around - rise[k] : 0.0;
        if (rise[k] > 4.0 * neighbours / 16 && rise[k] >= rise[k - 1] && rise[k] >= rise[k + 1]) peaks += rise[k] + rise[k - 1] + rise[k + 1];
    }
    return std::min(1.0, peaks / total);
}

// How tonal what an onset adds is in the body of the spectrum (150 Hz to 6 kHz) and in its highs
// (BRIGHT_FROM_HZ to BRIGHT_TO_HZ), from one pair of transforms.
struct ToneShares {
    double body = 0;
    double highs = 0;
};

ToneShares RiseToneShares(const MonoAudio& audio, double seconds, RealFft& fft) {
    const std::size_t N = fft.Size();
    std::vector<float> frame(N), after(N / 2 + 1), before(N / 2 + 1), rise(N / 2 + 1);
    auto hann = [N](std::size_t k) { return static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(k) / static_cast<double>(N))); };
    const auto at = static_cast<long>(std::lround(seconds * audio.sampleRate));
    auto spectrum = [&](long start, std::vector<float>& out) {
        for (std::size_t k = 0; k < N; ++k) {
            const long i = start + static_cast<long>(k);
            frame[k] = i >= 0 && i < static_cast<long>(audio.samples.size()) ? audio.samples[static_cast<std::size_t>(i)] * hann(k) : 0.0f;
        }
        fft.Power(frame.data(), out.data());
    };
    spectrum(at - audio.sampleRate / 1000, after);
    spectrum(at - static_cast<long>(N), before);
    for (std::size_t k = 0; k < rise.size(); ++k) rise[k] = std::max(0.0f, std::sqrt(after[k]) - std::sqrt(before[k]));
    const double binHz = static_cast<double>(audio.sampleRate) / N;
    return {PeakShare(rise, binHz, 150, 6000), PeakShare(rise, binHz, BRIGHT_FROM_HZ, BRIGHT_TO_HZ)};
}

// Whether the song has a drum part at all. `noisy` counts its plainly noisy onsets, `highs` is how
// tonal each onset's highs are.
bool HasDrumPart(const MonoAudio& audio, const BandPowers& s, const std::vector<Onset>& onsets, const std::vector<Row>& rises,
                 const std::vector<double>& highs, std::size_t noisy) {
    const auto count = static_cast<double>(std::count_if(onsets.begin(), onsets.end(), [](const Onset& o) { return !o.highsOnly; }));
    const auto noisyCount = static_cast<double>(noisy);
    if (noisyCount >= MIN_NOISY_SHARE * count || noisyCount >= MIN_NOISY_A_SECOND * audio.Seconds()) return true;
    double bright = 0;
    for (std::size_t j = 0; j < rises.size(); ++j)
        bright += !onsets[j].highsOnly && AirShare(rises[j], s) >= MIN_BRIGHT_AIR && highs[j] < MAX_BRIGHT_TONALITY;
    return bright >= std::max(1.0, MIN_BRIGHT_NOISY_A_SECOND * audio.Seconds());
}

void DropBellTones(std::vector<DrumTranscriber::Heard>& heard, const std::vector<double>& highs) {
    for (std::size_t j = 0; j < heard.size(); ++j) {
        if (highs[j] > MAX_CYMBAL_HIGH_TONALITY) heard[j].level[DrumTranscriber::HIHAT] = heard[j].level[DrumTranscriber::CYMBAL] = 0;
    }
}

// A hat struck with a chord or a note: the onset is tonal, since the note's partials fill its middle,
// but from BRIGHT_FROM_HZ up the pitched instruments add only a few partials, while a hat adds noise
// there. A tonal onset whose hat shape passes the usual hat floors and whose highs are mostly noise
// has a hat.
constexpr double MAX_HAT_HIGH_TONALITY = 0.3;

void HearHatsUnderNotes(std::vector<DrumTranscriber::Heard>& heard, const std::vector<bool>& tonal,
                        const std::vector<double>& highs, const Activations& h, double typicalHat) {
    constexpr int HAT = DrumTranscriber::HIHAT;
    for (std::size_t j = 0; j < heard.size(); ++j) {
        if (!tonal[j] || heard[j].level[HAT] > 0 || highs[j] >= MAX_HAT_HIGH_TONALITY) continue;
        double total = 1e-12;
        for (float a : h[j]) total += a;
        const double share = h[j][HAT] / total, level = h[j][HAT] / std::max(typicalHat, 1e-12);
        if (share >= MIN_SHARE[HAT] && level >= MIN_LEVELS[HAT]) heard[j].level[HAT] = std::clamp(level, 0.01, 1.0);
    }
}

}  // namespace

double DrumTranscriber::Tonality(const MonoAudio& audio, double seconds, RealFft& fft) {
    return RiseToneShares(audio, seconds, fft).body;
}

std::vector<Row> DrumTranscriber::Rises(const BandPowers& s, const std::vector<Onset>& onsets) {
    std::vector<Row> rises(onsets.size());
    if (s.Frames() == 0) return rises;
    const double windowSeconds = static_cast<double>(s.Window()) / s.SampleRate();
    for (std::size_t j = 0; j < onsets.size(); ++j) {
        // After: the loudest of the first frames starting on the attack; before: the frame ending a
        // little ahead of it, since drums struck together land a few milliseconds apart and the
        // attack may sit on the later one.
        const std::size_t after = s.FrameStartingAt(onsets[j].time - 0.002);
        const double beforeStart = onsets[j].time - windowSeconds - TOGETHER_SECONDS;
        const std::size_t before = beforeStart > 0 ? s.FrameStartingAt(beforeStart) : 0;
        for (int b = 0; b < B; ++b) {
            float now = 0;
            for (std::size_t f = after; f < std::min(s.Frames(), after + 3); ++f) now = std::max(now, s.Power(f, b));
            const float steady = s.Sustain(after, b);
            now = std::max(0.0f, now - steady);
            const float was = beforeStart > 0 ? std::max(0.0f, s.Power(before, b) - steady) : 0.0f;
            rises[j][static_cast<std::size_t>(b)] = std::max(0.0f, std::sqrt(now) - std::sqrt(was));
        }
    }
    return rises;
}

std::vector<DrumTranscriber::Heard> DrumTranscriber::Transcribe(const MonoAudio& audio, const BandPowers& s,
                                                                const std::vector<Onset>& onsets) {
    const std::size_t m = onsets.size();
    std::vector<Heard> heard(m);
    if (m == 0 || s.Frames() == 0) return heard;
    const std::vector<Row> v = Rises(s, onsets);
    // Notes and chords are left out one by one, and a song whose onsets are nearly all tonal has
    // no drum part to chart.
    std::vector<bool> tonal(m);
    std::vector<double> highs(m);
    std::size_t noisy = 0;
    RealFft fft(TONALITY_WINDOW);
    for (std::size_t j = 0; j < m; ++j) {
        const ToneShares tone = RiseToneShares(audio, onsets[j].time, fft);
        highs[j] = tone.highs;
        tonal[j] = tone.body > MAX_TONALITY;
        noisy += !onsets[j].highsOnly && tone.body < NOISY_TONALITY;
    }
    if (!HasDrumPart(audio, s, onsets, v, highs, noisy)) return heard;
    std::array<Row, K> w = Seeds(s);
    for (Row& row : w) Normalise(row);
    // Activations start even; multiplicative updates keep everything non-negative.
    Activations h(m);
    for (std::size_t j = 0; j < m; ++j) {
        float total = 0;
        for (float x : v[j]) total += x;
        h[j].fill(total / K + 1e-9f);
    }
    std::vector<Row> approx(m);
    auto reconstruct = [&] {
        for (std::size_t j = 0; j < m; ++j) {
            for (int b = 0; b < B; ++b) {
                float sum = 1e-12f;
                for (int k = 0; k < K; ++k) sum += w[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] * h[j][static_cast<std::size_t>(k)];
                approx[j][static_cast<std::size_t>(b)] = sum;
            }
        }
    };
    // Divergence updates: the quiet high bands count for as much as the loud low ones.
    for (int round = 0; round < ROUNDS_FIXED + ROUNDS_LEARNED; ++round) {
        reconstruct();
        for (std::size_t j = 0; j < m; ++j) {
            for (int k = 0; k < K; ++k) {
                double num = 0, den = 0;
                for (int b = 0; b < B; ++b) {
                    const float wk = w[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)];
                    num += wk * v[j][static_cast<std::size_t>(b)] / approx[j][static_cast<std::size_t>(b)];
                    den += wk;
                }
                h[j][static_cast<std::size_t>(k)] *= static_cast<float>(num / std::max(den, 1e-12));
            }
        }
        if (round < ROUNDS_FIXED) continue;
        reconstruct();
        for (int k = 0; k < K; ++k) {
            Row& wk = w[static_cast<std::size_t>(k)];
            for (int b = 0; b < B; ++b) {
                double num = 0, den = 0;
                for (std::size_t j = 0; j < m; ++j) {
                    if (onsets[j].highsOnly) continue;
                    num += h[j][static_cast<std::size_t>(k)] * v[j][static_cast<std::size_t>(b)] / approx[j][static_cast<std::size_t>(b)];
                    den += h[j][static_cast<std::size_t>(k)];
                }
                wk[static_cast<std::size_t>(b)] *= static_cast<float>(num / std::max(den, 1e-12));
            }
            Normalise(wk);
        }
    }

    const std::vector<double> snarePart = MergeMidDrums(h);

    // A drum is heard where it carries a good share of the onset and is not far below that drum's
    // own usual loudness in the song; the pitched shapes are never charted.
    std::array<double, DRUMS> typical{};
    for (int k = 0; k < DRUMS; ++k) {
        std::vector<double> levels;
        for (std::size_t j = 0; j < m; ++j) if (!onsets[j].highsOnly) levels.push_back(h[j][static_cast<std::size_t>(k)]);
        typical[static_cast<std::size_t>(k)] = Percentile(levels, 0.95);
    }
    for (std::size_t j = 0; j < m; ++j) {
        double total = 1e-12;
        for (int k = 0; k < K; ++k) total += h[j][static_cast<std::size_t>(k)];
        if (tonal[j]) {
            const double kick = h[j][KICK], level = kick / typical[KICK];
            if (kick >= TONAL_KICK_SHARE * total && level >= TONAL_KICK_LEVEL && !onsets[j].highsOnly) heard[j].level[KICK] = std::min(level, 1.0);
            continue;
        }
        for (int k = 0; k < DRUMS; ++k) {
            if (onsets[j].highsOnly && k != HIHAT) continue;
            const double a = h[j][static_cast<std::size_t>(k)];
            const double share = a / total, level = a / typical[static_cast<std::size_t>(k)];
            // A soft stroke is the song's snare shape itself: the other mid shape under a hat is
            // as often a note that came with it.
            const double besideHat = a * snarePart[j] / std::max(1e-12, total - h[j][HIHAT]);
            const bool soft = k == SNARE && besideHat >= SOFT_SNARE_SHARE && level >= SOFT_SNARE_LEVEL;
            if ((share >= MIN_SHARE[k] && level >= MIN_LEVELS[k]) || soft) {
                heard[j].level[static_cast<std::size_t>(k)] = std::clamp(level, 0.01, 1.0);
            }
        }
    }
    HearHatsUnderNotes(heard, tonal, highs, h, typical[HIHAT]);
    std::vector<double> kickLevel(m);
    for (std::size_t j = 0; j < m; ++j) kickLevel[j] = h[j][KICK] / typical[KICK];
    std::vector<bool> kickByShape(m);
    for (std::size_t j = 0; j < m; ++j) kickByShape[j] = heard[j].level[KICK] > 0;
    // What the rules below weigh at every onset, measured once: the low end's thump and how much of
    // the air is left when a snare's wires would still buzz.
    std::vector<double> thump(m), wires(m);
    for (std::size_t j = 0; j < m; ++j) {
        thump[j] = Thump(s, onsets[j].time);
        wires[j] = AirRing(s, onsets[j].time, WIRE_RING_SECONDS);
    }
    const double usualThump = HearKicksByThump(heard, audio, onsets, tonal, kickLevel, thump);
    DropHeldBassNotes(heard, audio, onsets, thump, usualThump);
    DropMidDrumsThatHeldAKick(heard, kickByShape, wires);
    SplitToms(heard, v, s);
    DropChordToms(heard, h);
    DropBellTones(heard, highs);
    HearSoftStrokesByTheirWires(heard, tonal, v, h, typical[SNARE], wires, s);
    // Whether a snare was heard before its wires are checked: a hat beside a wire-less snare is as
    // likely the stroke's own air as a hat of its own.
    std::vector<bool> struck(m);
    for (std::size_t j = 0; j < m; ++j) {
        struck[j] = heard[j].level[SNARE] > 0;
        if (struck[j] && wires[j] < MIN_WIRE_RING) heard[j].level[SNARE] = 0;
    }
    GiveHatLikeSnaresToTheHats(heard, struck, onsets, wires);
    HearCrashesByRing(heard, onsets, tonal, highs, s);
    for (std::size_t j = 0; j < m; ++j) {
        if (heard[j].level[CYMBAL] <= 0 || heard[j].rings) continue;
        heard[j].rings = AirRing(s, onsets[j].time) >= MIN_AIR_RING;
        if (!heard[j].rings && IsStickClick(v[j], s)) {
            heard[j].level[SNARE] = std::max(heard[j].level[SNARE], heard[j].level[CYMBAL]);
        }
    }
    HearStickClicksUnderKicks(heard, tonal, v, w, h, onsets, s);
    DropMidDrumsOverAnUnheardKick(heard, thump, wires, usualThump);
    DropKicksUnderSnaresOverNotes(heard, kickByShape, h, typical[SNARE], thump);
    // An onset found only in the highs is a hat or nothing, whatever the later rules made of it.
    for (std::size_t j = 0; j < m; ++j) {
        if (onsets[j].highsOnly) heard[j] = Heard{.level = {0, 0, heard[j].level[HIHAT], 0, 0}};
    }
    std::size_t withSnare = 0, without = 0;
    for (std::size_t j = 0; j < m; ++j) {
        if (heard[j].level[HIHAT] <= 0 || onsets[j].highsOnly) continue;
        ++(struck[j] || heard[j].level[SNARE] > 0 ? withSnare : without);
    }
    if (static_cast<double>(without) < MIN_HATS_WITHOUT_SNARE * static_cast<double>(withSnare)) {
        for (Heard& at : heard) at.level[HIHAT] = 0;
    }
    return heard;
}
