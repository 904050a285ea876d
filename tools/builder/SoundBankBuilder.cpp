/*
 * Builds sounds as sums of simple voices. A sound's function starts a Buffer of doubles, and the
 * voice helpers (Tone, Bell, Sweep, NoiseBurst, Thump) add their samples at a start time,
 * lengthening the buffer when needed, so voices may overlap freely. Quantise then scales the
 * finished mix to 8 bits, and SynthesiseSound pairs an id with its function and peak level.
 * SynthesiseSounds gathers the results in id order for the bank encoder, and BuildSoundBankFile
 * writes the image. Noise is seeded afresh inside a sound, so one sound's samples do not depend on
 * which others were built before it.
 */
#include "tools/builder/SoundBankBuilder.h"

#include "device/FileSystem.h"
#include "game/media/SoundBank.h"
#include "vuvoz/base/String.h"
#include "vuvoz/io/FileStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double Rate = 22050.0;
constexpr double Pi = 3.14159265358979323846;

// Rounds to the nearest sample, so 0.004 s (88.2) gives 88. The time must not be negative, since
// the result is unsigned.
uint32_t Samples(double seconds)
{
    return static_cast<uint32_t>(seconds * Rate + 0.5);
}

// sin(2 pi cycles) by range reduction and a polynomial: no library call, so every build agrees.
double Sine(double cycles)
{
    double x = cycles - std::floor(cycles);  // 0 .. 1
    if (x >= 0.5)
        x -= 1.0;  // -0.5 .. 0.5
    // Folds the outer quarters inward, as sin(pi - a) equals sin(a): 0.4 of a cycle becomes 0.1.
    // The polynomial below is accurate only near zero.
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;  // -0.25 .. 0.25, same sine
    double a = x * 2.0 * Pi;
    double a2 = a * a;
    // The Taylor series up to a^11 in nested form; the divisors are 2*3, 4*5, 6*7, 8*9 and 10*11.
    // With a within a quarter turn, the first term left out is below 1e-7.
    return a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72 * (1 - a2 / 110)))));
}

// The game's own generator, for noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_seed(seed) { }
    // Takes 15 bits of the state, 0 to 32767; dividing by 16383.5 maps them to 0 to 2, so both -1
    // and 1 can occur.
    double Next()  // -1 .. 1
    {
        m_seed = m_seed * 214013u + 2531011u;
        return static_cast<double>((m_seed >> 16) & 0x7FFF) / 16383.5 - 1.0;
    }
    // Gives 0 to n - 1; n must not be 0. It advances the same state as Next, so adding or removing
    // a draw changes all the noise that follows in that sound.
    uint32_t Below(uint32_t n)
    {
        m_seed = m_seed * 214013u + 2531011u;
        return ((m_seed >> 16) & 0x7FFF) % n;
    }

private:
    uint32_t m_seed;
};

// Envelope: a short linear attack, then a polynomial fall to 0 at the end.
double Envelope(uint32_t i, uint32_t length, double attackSeconds, double fallPower)
{
    // Guards the division by length below.
    if (length == 0)
        return 0;
    // At least one sample, so the rise never divides by zero. Sample 0 is always silent, which
    // keeps a voice from starting with a click.
    const uint32_t attack = std::max<uint32_t>(1, Samples(attackSeconds));
    double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
    double t = static_cast<double>(i) / length;
    double fall = 1.0 - t;
    if (fallPower <= 0)
        return rise;  // held: no fall
    double shaped = fall;
    // Repeated multiplication stands in for pow. A fractional power acts as the next whole one:
    // 1.5 passes the loop once and gives the square, just as 2 does.
    for (double p = 1; p < fallPower; ++p)
        shaped *= fall;
    return rise * shaped;
}

using Buffer = std::vector<double>;

// Only ever lengthens, filling with silence, so a short voice added after a long one cuts nothing
// off.
void Grow(Buffer& out, uint32_t end)
{
    if (out.size() < end)
        out.resize(end, 0.0);
}

// A tone with a few harmonics.
void Tone(Buffer& out, double start, double seconds, double frequency, double amplitude, double bright = 0.3,
          double fall = 2)
{
    const uint32_t from = Samples(start), length = Samples(seconds);
    Grow(out, from + length);
    // Phase counts cycles, not radians, as Sine expects.
    double phase = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // The second harmonic has level bright and the third bright squared: 0.3 gives 0.3 and
        // 0.09, and 0 leaves a pure sine.
        double v = Sine(phase) + bright * Sine(2 * phase) + bright * bright * Sine(3 * phase);
        out[from + i] += amplitude * Envelope(i, length, 0.004, fall) * v;
        phase += frequency / Rate;
    }
}

// A bell: inharmonic partials, the higher ones dying sooner.
void Bell(Buffer& out, double start, double seconds, double frequency, double amplitude)
{
    static constexpr double Ratio[4] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double Level[4] = {1.0, 0.45, 0.22, 0.1};
    const uint32_t from = Samples(start), length = Samples(seconds);
    Grow(out, from + length);
    for (int p = 0; p < 4; ++p) {
        // The limit is 9,922.5 Hz. A bell at 1,318.5 Hz loses its fourth partial (about 11,774
        // Hz), while one at 1,046.5 Hz keeps it (about 9,345 Hz). Stopping at the first partial
        // over the limit is right only while Ratio ascends.
        if (frequency * Ratio[p] > 0.45 * Rate)
            break;  // above what 22,050 Hz can carry: it would fold back as a harsh whistle
        double phase = 0;
        for (uint32_t i = 0; i < length; ++i) {
            out[from + i] += amplitude * Level[p] * Envelope(i, length, 0.002, 3 + 2 * p) * Sine(phase);
            phase += frequency * Ratio[p] / Rate;
        }
    }
}

// A glide from one pitch to another.
void Sweep(Buffer& out, double start, double seconds, double from, double to, double amplitude, double fall = 1.5)
{
    const uint32_t first = Samples(start), length = Samples(seconds);
    Grow(out, first + length);
    double phase = 0;
    for (uint32_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / length;
        double f = from + (to - from) * t;
        out[first + i] += amplitude * Envelope(i, length, 0.01, fall) * (Sine(phase) + 0.2 * Sine(2 * phase));
        // The phase is summed step by step because the pitch changes; multiplying f by the elapsed
        // time instead would make the glide overshoot its end pitch.
        phase += f / Rate;
    }
}

// Noise through a one-pole low pass (smooth near 0, bright near 1), optionally high-passed too.
void NoiseBurst(Buffer& out, double start, double seconds, double amplitude, double smooth, Noise& noise,
                double fall = 2, bool highPass = false, double attack = 0.003)
{
    const uint32_t from = Samples(start), length = Samples(seconds);
    Grow(out, from + length);
    double low = 0, slow = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // Moves the filter a fraction `smooth` of the way to each new noise value: 1 passes the
        // noise unchanged, and small values leave only the slow rumble.
        low += smooth * (noise.Next() - low);
        double v = low;
        if (highPass) {
            // A second, slower average follows the first; subtracting it removes the deep part and
            // leaves the hiss.
            slow += 0.05 * (low - slow);
            v = low - slow;
        }
        out[from + i] += amplitude * Envelope(i, length, attack, fall) * v;
    }
}

// A low thump: a falling sine with a noisy click on top.
void Thump(Buffer& out, double start, double frequency, double amplitude, Noise& noise)
{
    Sweep(out, start, 0.09, frequency * 1.5, frequency, amplitude, 3);
    NoiseBurst(out, start, 0.03, amplitude * 0.5, 0.5, noise, 3);
}

// Makes a seamless loop of `seconds`: the tail beyond it is faded into the head.
Buffer MakeLoop(Buffer signal, double seconds, double fade)
{
    // The signal should run for seconds plus fade; a shorter one is padded with silence, which
    // would make the loop's head fade in from nothing. The fade must not be longer than the loop.
    // For 2.0 and 0.2 the lengths are 44,100 and 4,410 samples, which is why the callers prepare
    // 2.2 s.
    const uint32_t length = Samples(seconds), overlap = Samples(fade);
    Grow(signal, length + overlap);
    Buffer loop(signal.begin(), signal.begin() + length);
    for (uint32_t i = 0; i < overlap; ++i) {
        // At i = 0 the loop takes signal[length] alone, the sample that follows the loop's last
        // one, so the wrap has no jump. By the end of the overlap the original head has taken
        // over.
        double w = static_cast<double>(i) / overlap;
        loop[i] = signal[i] * w + signal[length + i] * (1.0 - w);
    }
    return loop;
}

// Scales to the given peak (of full scale) and rounds to 8 bits.
std::vector<int8_t> Quantise(const Buffer& signal, double peak)
{
    // The loudest sample decides the scale, so amplitudes within one sound matter only relative to
    // each other. A peak of 0.7 puts that sample at about 89 of 127; a silent signal gets scale 0
    // and stays silent.
    double top = 0;
    for (double v : signal)
        top = std::max(top, std::fabs(v));
    double scale = top > 0 ? peak * 127.0 / top : 0;
    std::vector<int8_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        double v = std::floor(signal[i] * scale + 0.5);
        out[i] = static_cast<int8_t>(std::clamp(v, -128.0, 127.0));
    }
    return out;
}

// ---- The sounds.

Buffer BattleStart()
{
    // A short fanfare: G C E, then a held G above.
    Buffer b;
    const double notes[4] = {392.0, 523.25, 659.25, 783.99};
    // Notes start 0.13 s apart but last 0.2 s, so each runs on under the next.
    for (int i = 0; i < 3; ++i)
        Tone(b, 0.13 * i, 0.2, notes[i], 0.6, 0.35);
    Tone(b, 0.39, 0.6, notes[3], 0.7, 0.35, 2);
    Tone(b, 0.39, 0.6, notes[1], 0.3, 0.2, 2);
    return b;
}

Buffer LevelUp()
{
    Buffer b;
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        Tone(b, 0.08 * i, 0.18, notes[i], 0.5, 0.2);
    Bell(b, 0.32, 0.5, 1046.5, 0.5);
    Bell(b, 0.36, 0.45, 1318.5, 0.3);
    return b;
}

Buffer Capture()
{
    Buffer b;
    Bell(b, 0.0, 0.45, 659.25, 0.6);
    Bell(b, 0.18, 0.6, 987.77, 0.6);
    return b;
}

Buffer Dig()
{
    Buffer b;
    // One generator serves all three strokes, so each gets different noise.
    Noise noise(6);
    for (int i = 0; i < 3; ++i) {
        NoiseBurst(b, 0.22 * i, 0.14, 0.8, 0.18, noise, 3);
        Thump(b, 0.22 * i, 80, 0.5, noise);
    }
    return b;
}

Buffer Sea()
{
    // Surf: deep noise that swells twice in the loop.
    Buffer b(Samples(2.2), 0.0);
    Noise noise(7);
    double low = 0, lower = 0;
    for (uint32_t i = 0; i < b.size(); ++i) {
        low += 0.08 * (noise.Next() - low);
        lower += 0.3 * (low - lower);
        // Two whole cycles fit in the 2.0 s loop, so the swell meets itself at the wrap. The
        // quarter-cycle offset starts it at its lowest, 0.55 - 0.45 = 0.1 of full level.
        double swell = 0.55 + 0.45 * Sine(2.0 * i / Samples(2.0) - 0.25);
        b[i] = lower * swell;
    }
    return MakeLoop(b, 2.0, 0.2);
}

// `which` indexes Base directly and must lie in 0 to SoundPickUpCount - 1; SynthesiseSound checks
// the range before calling.
Buffer PickUp(int which)
{
    static constexpr double Base[SoundPickUpCount] = {880.0, 987.77, 1046.5, 1174.66, 1318.51};
    Buffer b;
    Tone(b, 0.0, 0.07, Base[which], 0.5, 0.15, 2);
    Tone(b, 0.06, 0.16, Base[which] * 1.5, 0.5, 0.15, 2);
    return b;
}

Buffer Vanish()
{
    Buffer b;
    Noise noise(13);
    Sweep(b, 0.0, 0.55, 1100, 220, 0.6, 1.5);
    NoiseBurst(b, 0.0, 0.5, 0.15, 0.6, noise, 2, true);
    return b;
}

Buffer Teleport()
{
    Buffer b;
    Sweep(b, 0.0, 0.6, 300, 1400, 0.55, 1.2);
    // The second glide runs at one and a half times the first one's pitch, starts 0.05 s later and
    // ends with it at 0.6 s.
    Sweep(b, 0.05, 0.55, 450, 2100, 0.25, 1.2);
    return b;
}

// The walk loops: one footfall at the start of half a second.
Buffer Step(SoundId id)
{
    Buffer b(Samples(0.5), 0.0);
    // Seeding with the id gives each ground its own noise, the same in every build.
    Noise noise(id);
    switch (id) {
    case SoundStepGrass:  // a soft swish
        NoiseBurst(b, 0.0, 0.09, 0.7, 0.35, noise, 2, true, 0.02);
        break;
    case SoundStepSand:  // a dry hiss
        NoiseBurst(b, 0.0, 0.11, 0.6, 0.7, noise, 2, true, 0.015);
        break;
    case SoundStepLava:  // a low crunch
        NoiseBurst(b, 0.0, 0.12, 0.8, 0.12, noise, 2);
        Thump(b, 0.0, 60, 0.35, noise);
        break;
    case SoundStepSnow:  // a granular crunch
        // Six 30 ms grains, 15 ms apart, overlap into one crunch; the draw varies their amplitude
        // from 0.5 to 0.74.
        for (int i = 0; i < 6; ++i)
            NoiseBurst(b, 0.015 * i, 0.03, 0.5 + 0.08 * noise.Below(4), 0.5, noise, 2, true, 0.002);
        break;
    default:  // roads and firm ground: a thump
        Thump(b, 0.0, 110, 0.7, noise);
        break;
    }
    // Holds the step loop at half a second whatever the voices above added.
    b.resize(Samples(0.5));
    return b;
}

Buffer Ambient(SoundId id)
{
    // Room for the 2.0 s loop plus the 0.2 s tail that MakeLoop fades into the head.
    Buffer b(Samples(2.2), 0.0);
    Noise noise(id * 977u + 1);
    switch (id) {
    case SoundAmbientBirds: {
        const double at[5] = {0.1, 0.22, 0.9, 1.02, 1.5};
        for (double t : at) {
            double f = 2600 + 150.0 * noise.Below(8);
            Sweep(b, t, 0.07, f, f * 1.3, 0.5, 2);
        }
        break;
    }
    case SoundAmbientWind: {
        double low = 0, lower = 0;
        for (uint32_t i = 0; i < b.size(); ++i) {
            low += 0.05 * (noise.Next() - low);
            lower += 0.2 * (low - lower);
            // One whole cycle fits in the loop, so the gusts join at the wrap.
            b[i] = lower * (0.6 + 0.4 * Sine(static_cast<double>(i) / Samples(2.0)));
        }
        break;
    }
    case SoundAmbientStream:
        // A fall of 0 holds the level, so the tail is as loud as the head it is faded into.
        NoiseBurst(b, 0.0, 2.2, 0.25, 0.25, noise, 0);
        for (int i = 0; i < 14; ++i) {
            // Drawn one at a time: the order of a call's arguments is the compiler's, and the bank must
            // come out the same from every build.
            const double from = 500 + 40.0 * noise.Below(10);
            const double start = 0.15 * i + 0.01 * noise.Below(5);
            Sweep(b, start, 0.04, from, 800, 0.2, 2);
        }
        break;
    case SoundAmbientFire:
        NoiseBurst(b, 0.0, 2.2, 0.35, 0.06, noise, 0);
        for (int i = 0; i < 18; ++i)
            NoiseBurst(b, 0.12 * i + 0.005 * noise.Below(8), 0.008, 0.6, 0.8, noise, 2, false, 0.001);
        break;
    case SoundAmbientMill:
        for (int i = 0; i < 2; ++i) {
            Sweep(b, 1.0 * i, 0.5, 180, 150, 0.4, 1);
            Thump(b, 1.0 * i + 0.55, 140, 0.5, noise);
        }
        break;
    case SoundAmbientForge:
        Bell(b, 0.1, 0.5, 880, 0.6);
        Thump(b, 0.1, 90, 0.4, noise);
        Bell(b, 1.1, 0.5, 880, 0.5);
        Thump(b, 1.1, 90, 0.35, noise);
        break;
    case SoundAmbientCrickets:
        for (int train = 0; train < 3; ++train)
            for (int i = 0; i < 4; ++i)
                Tone(b, 0.65 * train + 0.04 * i, 0.025, 4400, 0.4, 0.0, 1);
        break;
    case SoundAmbientBubbles:
        for (int i = 0; i < 8; ++i) {
            double f = 220 + 30.0 * noise.Below(10);
            Sweep(b, 0.25 * i + 0.02 * noise.Below(5), 0.06, f, f * 1.8, 0.5, 2);
        }
        break;
    case SoundAmbientChimes: {
        const double scale[5] = {1046.5, 1174.66, 1318.51, 1567.98, 1760.0};
        for (int i = 0; i < 4; ++i)
            Bell(b, 0.45 * i, 0.6, scale[noise.Below(5)], 0.4);
        break;
    }
    default: {  // a low, beating hum
        for (uint32_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / Rate;
            // All three tones complete whole cycles in 2.0 s (220, 331 and 440), so they line up
            // at the wrap; a new frequency should keep to multiples of 0.5 Hz.
            b[i] = 0.5 * Sine(110.0 * t) + 0.3 * Sine(165.5 * t) + 0.1 * Sine(220.0 * t);
        }
        break;
    }
    }
    // Continuous sounds fade their tail into their head; the others fall silent before the loop's end,
    // so their first events keep their full level.
    const bool continuous =
        id == SoundAmbientWind || id == SoundAmbientStream || id == SoundAmbientFire || id == SoundAmbientHum;
    if (!continuous) {
        // Cuts only silence: the latest voice, the last chime, ends at 1.35 + 0.6 = 1.95 s. An
        // event moved past 2.0 s would be clipped here.
        b.resize(Samples(2.0), 0.0);
        return b;
    }
    b.resize(Samples(2.2), 0.0);
    return MakeLoop(b, 2.0, 0.2);
}

}  // namespace

std::vector<int8_t> SynthesiseSound(SoundId id)
{
    // Peaks: effects clear but not loud; loops that play for long softer still.
    switch (id) {
    case SoundBattleStart:
        return Quantise(BattleStart(), 0.7);
    case SoundLevelUp:
        return Quantise(LevelUp(), 0.65);
    case SoundCapture:
        return Quantise(Capture(), 0.65);
    case SoundDig:
        return Quantise(Dig(), 0.6);
    case SoundSea:
        return Quantise(Sea(), 0.4);
    case SoundVanish:
        return Quantise(Vanish(), 0.6);
    case SoundTeleport:
        return Quantise(Teleport(), 0.6);
    case SoundStepGrass:
    case SoundStepSand:
    case SoundStepLava:
    case SoundStepSnow:
    case SoundStepRoad:
        return Quantise(Step(id), 0.45);
    default:
        break;
    }
    if (id >= SoundPickUpFirst && id < SoundPickUpFirst + SoundPickUpCount)
        return Quantise(PickUp(id - SoundPickUpFirst), 0.55);
    for (SoundId ambient : AmbientSoundIds)
        if (ambient == id)
            return Quantise(Ambient(id), 0.4);
    return {};
}

std::vector<std::vector<int8_t>> SynthesiseSounds()
{
    std::vector<std::vector<int8_t>> sounds;
    // Ids without a sound still push an empty entry; skipping them would shift all later ids.
    for (SoundId id = 0; id < SoundCount; ++id)
        sounds.push_back(SynthesiseSound(id));
    return sounds;
}

bool BuildSoundBankImage(std::vector<uint8_t>& image)
{
    return SoundBank::BuildImage(SynthesiseSounds(), image);
}

bool BuildSoundBankFile(const std::string& dataFolder)
{
    std::vector<uint8_t> image;
    // The image is complete before the file is touched, so a failed encoding leaves an existing
    // game.sfx as it was.
    if (!BuildSoundBankImage(image)) {
        std::fprintf(stderr, "game.sfx: cannot encode the sounds\n");
        return false;
    }
    const String path(device::GamePath(dataFolder + "game.sfx").c_str());
    if (!ReplaceWholeFile(path, image.data(), static_cast<uint32_t>(image.size()))) {
        std::fprintf(stderr, "game.sfx: cannot write %sgame.sfx\n", dataFolder.c_str());
        return false;
    }
    return true;
}
