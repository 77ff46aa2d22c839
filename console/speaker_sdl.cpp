/*
 * The speaker on a sound card, through SDL2's audio subsystem alone.
 *
 * Model: the game asks for one tone at a time. speaker_tone() only stores the
 * frequency in one atomic value; SDL's audio thread calls the callback for
 * each buffer, which reads that value once and fills the buffer with a square
 * wave of mono signed 16-bit samples at the device's rate (48 kHz asked).
 * A change therefore sounds from the next buffer on: the buffer is 240 frames,
 * 5 ms at 48 kHz, which divides the game's 70 ms pulses and 60 ms pauses, so
 * a pulse sounds as 14 whole buffers.
 *
 * A tone that starts from silence starts at the beginning of a cycle; every
 * start and stop ramps the amplitude over half a millisecond, so neither
 * clicks. The volume is a fifth of full scale.
 *
 * The terminal stays the game's: SDL installs no signal handlers, its log
 * goes nowhere, and whatever the audio libraries print while the device
 * opens is sent to /dev/null. Without a device everything here is silent and
 * quiet; the game's timing never depends on the audio.
 */
#include "console/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

namespace con {

// Fills `n` mono samples at `rate` Hz with the tone asked last: the audio
// callback's body, callable without a device (the tests run it directly).
void speaker_fill(int16_t* out, int n, int rate);

namespace {

const int kRate = 48000;             // asked; the device may give another rate
const int kFrames = 240;             // one buffer: 5 ms at 48 kHz
const int kAmplitude = 32767 / 5;    // a moderate volume
const int kRampPerSecond = 2000;     // ramps last 1/2000 s

std::atomic<unsigned> wanted{0};     // the frequency asked last, 0 for silence
SDL_AudioDeviceID device = 0;        // 0 while closed

// The wave's state, touched only by whoever fills buffers (the audio thread).
struct Wave {
    unsigned hz = 0;     // frequency sounding, 0 when silent
    double phase = 0;    // position in the cycle, 0 to 1
    int gain = 0;        // ramp position, 0 (silent) to ramp (full volume)
};
Wave wave;

// Makes one sample of `w` at `rate` and advances it towards `target` Hz.
int16_t next_sample(Wave& w, unsigned target, int rate) {
    const int ramp = std::max(1, rate / kRampPerSecond);
    if (target != 0 && w.hz == 0) w.phase = 0;  // from silence: a fresh cycle
    if (target != 0) w.hz = target;
    if (w.hz == 0) return 0;
    w.gain = target != 0 ? std::min(ramp, w.gain + 1) : w.gain - 1;
    const int level = (w.phase < 0.5 ? kAmplitude : -kAmplitude) * w.gain / ramp;
    w.phase += static_cast<double>(w.hz) / rate;
    if (w.phase >= 1) w.phase -= 1;
    if (w.gain <= 0) w = Wave{};  // the stop ramp is done: silence
    return static_cast<int16_t>(level);
}

// The audio callback: fills SDL's buffer of mono S16 frames.
void callback(void* rate, Uint8* stream, int len) {
    speaker_fill(reinterpret_cast<int16_t*>(stream), len / 2, *static_cast<int*>(rate));
}

int device_rate = kRate;

// Opens the default device with stderr silenced; 0 when there is none.
SDL_AudioDeviceID open_device() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = callback;
    want.userdata = &device_rate;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id != 0) device_rate = got.freq > 0 ? got.freq : kRate;
    return id;
}

// Sends standard error to /dev/null while it lives, then puts it back.
class QuietStderr {
   public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

   private:
    int saved_ = -1;
};

// SDL's log output, thrown away.
void no_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

void speaker_fill(int16_t* out, int n, int rate) {
    const unsigned target = wanted.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) out[i] = next_sample(wave, target, rate);
}

bool speaker_open() {
    if (device != 0) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(no_log, nullptr);
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    wave = Wave{};
    device = open_device();
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(0) == 0) SDL_Quit();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void speaker_tone(unsigned hz) { wanted.store(hz, std::memory_order_relaxed); }

void speaker_close() {
    wanted.store(0, std::memory_order_relaxed);
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace con
