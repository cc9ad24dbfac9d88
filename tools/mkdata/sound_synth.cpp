#include "tools/mkdata/sound_synth.h"


#include <algorithm>
#include <cmath>

#include "tools/mkdata/byte_writer.h"
#include "tools/mkdata/ogg_encode.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// A small private generator: the stand-ins must not depend on any library's random numbers.
struct Noise {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

uint32_t HashName(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double Saw(double phase) { return 2.0 * std::fmod(phase, 1.0) - 1.0; }
double Triangle(double phase) { return 1.0 - 4.0 * std::fabs(std::fmod(phase, 1.0) - 0.5); }

// The loudest an effect of a role sounds in the mix, as a share of full scale.
double RoleLevel(SoundRole role) {
    switch (role) {
    case SOUND_ROLE_SHOT: return 0.04;
    case SOUND_ROLE_LASER: return 0.035;
    case SOUND_ROLE_HIT: return 0.05;
    case SOUND_ROLE_EXPLOSION: return 0.07;
    case SOUND_ROLE_BIG_EXPLOSION: return 0.1;
    case SOUND_ROLE_ITEM: return 0.1;
    case SOUND_ROLE_MENU: return 0.15;
    case SOUND_ROLE_MACHINE: return 0.035;
    case SOUND_ROLE_SWEEP: return 0.035;
    }
    return 0.05;
}

std::vector<float> EffectSamples(const SoundEffectFile& effect) {
    // the effect number shifts the pitch a little, so effects of one role still differ
    double pitch = 1.0 + double(effect.number % 7) * 0.06;
    double seconds = 0.1;
    switch (effect.role) {
    case SOUND_ROLE_SHOT: seconds = 0.09; break;
    case SOUND_ROLE_LASER: seconds = 0.3; break;
    case SOUND_ROLE_HIT: seconds = 0.07; break;
    case SOUND_ROLE_EXPLOSION: seconds = 0.45; break;
    case SOUND_ROLE_BIG_EXPLOSION: seconds = 0.9; break;
    case SOUND_ROLE_ITEM: seconds = 0.27; break;
    case SOUND_ROLE_MENU: seconds = 0.06; break;
    case SOUND_ROLE_MACHINE: seconds = 0.3; break;
    case SOUND_ROLE_SWEEP: seconds = 0.5; break;
    }
    int count = int(seconds * kRate);
    std::vector<float> samples(size_t(count), 0.0f);
    Noise noise{HashName(effect.path)};
    double phase = 0.0, low = 0.0;
    for (int i = 0; i < count; i++) {
        double t = double(i) / kRate, u = double(i) / count;
        double fade = 1.0 - u, value = 0.0;
        switch (effect.role) {
        case SOUND_ROLE_SHOT:
            phase += (1400.0 - 800.0 * u) * pitch / kRate;
            value = 0.5 * Square(phase) * fade * fade;
            break;
        case SOUND_ROLE_LASER:
            phase += (900.0 + 60.0 * std::sin(kTau * 30.0 * t)) * pitch / kRate;
            value = 0.4 * Saw(phase) * fade;
            break;
        case SOUND_ROLE_HIT:
            phase += 300.0 * pitch / kRate;
            value = (0.5 * noise.Next() + 0.4 * Square(phase)) * fade * fade;
            break;
        case SOUND_ROLE_EXPLOSION:
        case SOUND_ROLE_BIG_EXPLOSION: {
            double smoothing = effect.role == SOUND_ROLE_EXPLOSION ? 0.25 : 0.08;
            low += smoothing * (noise.Next() - low);
            phase += (70.0 - 30.0 * u) * pitch / kRate;
            value = (1.4 * low + 0.3 * std::sin(kTau * phase)) * fade * fade;
            break;
        }
        case SOUND_ROLE_ITEM: {
            static const double kSteps[3] = {1.0, 1.26, 1.5};   // a major chord, one note after another
            phase += 880.0 * pitch * kSteps[std::min(2, int(u * 3.0))] / kRate;
            value = 0.45 * Triangle(phase) * (1.0 - 0.5 * u);
            break;
        }
        case SOUND_ROLE_MENU:
            phase += 1200.0 * pitch / kRate;
            value = 0.4 * Square(phase) * fade;
            break;
        case SOUND_ROLE_MACHINE:
            phase += 110.0 * pitch / kRate;
            value = 0.5 * Saw(phase) * (0.6 + 0.4 * Square(t * 25.0)) * fade;
            break;
        case SOUND_ROLE_SWEEP:
            phase += (300.0 + 1200.0 * u) * pitch / kRate;
            value = 0.4 * std::sin(kTau * phase) * std::min(1.0, 8.0 * fade);
            break;
        }
        samples[size_t(i)] = float(std::clamp(value, -1.0, 1.0));
    }
    // Every effect peaks at its role's level as the game plays it, after the volume it is given,
    // so a dozen at once, over the music, still mix under full scale.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    double gain = effect.volume >= 10000 ? 1.0 : std::pow(10.0, (effect.volume - 10000) / 2000.0);
    double target = std::min(0.95, RoleLevel(effect.role) / gain);
    if (peak > 0.0f)
        for (float& s : samples) s = float(s * target / peak);
    return samples;
}

// A loop of four bars: a bass line and a melody on a scale picked from the name; boss tunes run
// faster and in a minor key.
std::vector<float> MusicSamples(const std::string& path) {
    uint32_t seed = HashName(path);
    bool fast = path.find("boss") != std::string::npos;
    bool minor = fast || path.find("gameover") != std::string::npos;
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = minor ? kMinor : kMajor;
    double root = 110.0 * std::pow(2.0, double(seed % 12) / 12.0);
    int stepsPerBeat = 2, beats = 16;
    double beatSeconds = fast ? 0.25 : 0.35;
    int stepSamples = int(beatSeconds / stepsPerBeat * kRate);
    int steps = beats * stepsPerBeat;
    std::vector<float> samples(size_t(steps) * stepSamples, 0.0f);
    Noise notes{seed};
    for (int s = 0; s < steps; s++) {
        double pick = (notes.Next() + 1.0) * 3.5;
        int degree = std::clamp(int(pick), 0, 6);
        double melody = root * 4.0 * std::pow(2.0, scale[degree] / 12.0);
        double bass = root * std::pow(2.0, scale[(s / 8 * 3) % 7] / 12.0);
        for (int i = 0; i < stepSamples; i++) {
            double t = double(i) / kRate, u = double(i) / stepSamples;
            double envelope = std::min(1.0, 40.0 * u) * (1.0 - 0.7 * u);
            // quiet enough to leave the effects room above it
            double value = 0.09 * Square(melody * t) * envelope + 0.11 * Triangle(bass * t);
            samples[size_t(s) * stepSamples + i] = float(value);
        }
    }
    return samples;
}

}  // namespace

std::vector<uint8_t> SynthesizeEffectWav(const SoundEffectFile& effect) {
    std::vector<float> samples = EffectSamples(effect);
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) Put16(out, uint16_t(int16_t(std::lround(s * 32000.0f))));
    return out;
}

std::vector<uint8_t> SynthesizeMusicOgg(const std::string& path) {
    // The serial number is fixed per tune, so each run writes the same bytes.
    return EncodeOggVorbis(kRate, 1, MusicSamples(path), 0.1f, int(HashName(path) & 0x7FFFFFFF));
}
