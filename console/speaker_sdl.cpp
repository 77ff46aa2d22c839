/*
 * The speaker on a sound card, through SDL2's audio subsystem alone (no
 * window, no video, no events).
 *
 * SDL is not linked into the program: it is loaded with dlopen by its soname
 * when the speaker first opens, and only the few functions used here are
 * resolved from it. A start with --mute never opens the speaker, so it never
 * maps SDL or the fifty libraries SDL brings along (sound servers, X11,
 * Wayland, codecs). A library that is missing, does not load or lacks one of
 * those functions is a device that cannot open: silence.
 *
 * Model: the game asks for one tone at a time. speaker_tone() only stores the
 * frequency, with the moment it was asked, in one atomic value; SDL's audio
 * thread calls the callback for each buffer, which reads that value once and
 * fills the buffer with a square wave of mono signed 16-bit samples at the
 * device's rate (48 kHz asked). The buffer is 240 frames, 5 ms at 48 kHz.
 *
 * A change sounds in the next buffer, and within it at its own moment: a
 * buffer stands for the time since the callback before, so a tone asked a
 * third of the way through that time starts a third of the way into the
 * buffer. Tones thus keep their lengths to the sample instead of to the
 * buffer (a 70 ms pulse is not 65 or 75 ms depending on where the buffers
 * fall), for the price of one buffer of delay. The audio never keeps time:
 * every pause is kept by the console's clock, so a slow, missing or muted
 * device changes no length.
 *
 * A tone that starts from silence starts at the beginning of a cycle; every
 * start and stop ramps the amplitude over half a millisecond, so neither
 * clicks. The volume is a fifth of full scale. A tone still sounding when the
 * device closes (Ctrl-C during a ring) is ramped down first.
 *
 * The terminal stays the game's: SDL installs no signal handlers, its log
 * goes nowhere, and whatever the audio libraries print while they load or the
 * device opens or closes is sent to /dev/null. When standard error is the
 * terminal it stays on /dev/null for as long as the device is open: the
 * audio system may complain at any time (an underrun, say), and on the game's
 * screen that would only be litter. Without a device everything here is
 * silent and quiet.
 *
 * An open device costs a wake-up every buffer even in silence, so while the
 * game waits for the player the terminal lets the speaker rest: the device is
 * closed, and the next tone opens it again (a fraction of a millisecond on
 * SDL's disk driver). Loading the library, opening the device and closing it
 * all run on one thread of their own, the worker, which the terminal starts
 * once the player has answered the first screen (or the first tone, should
 * one come before). The game's thread only tells the worker what it wants
 * and goes on: a tone asked before the device is open sounds once it is, a
 * rest asked while it opens closes it once it has opened, and an audio
 * system that takes seconds to open, or never returns, holds no pause, no
 * key and no question of the game. At the end the game waits a quarter of a
 * second at most for the worker to close the device, then ends without it.
 */
#include "console/speaker.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace con {

namespace {

const int kRate = 48000;           // asked; the device may give another rate
const int kFrames = 240;           // one buffer: 5 ms at 48 kHz
const int kAmplitude = 32767 / 5;  // a moderate volume
const int kRampPerSecond = 2000;   // ramps last 1/2000 s
const int kCloseWaitMs = 40;       // the longest wait for a stop ramp at close

// The library, by the soname of SDL 2 (which Debian's libsdl2-2.0-0 ships).
const char kSoname[] = "libSDL2-2.0.so.0";

// The functions of SDL that the speaker calls, resolved from the library.
struct Sdl {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_WasInit) WasInit;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
};
Sdl sdl{};
enum class Library { untried, loaded, missing };
Library library = Library::untried;

// Sets `fn` to the function `name` of `handle`; false when it has none.
template <class Fn>
bool resolve(void* handle, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

// Loads SDL and resolves its functions, once; false when the library is
// missing, does not load, or lacks one of them (then it is let go again).
bool load_sdl() {
    if (library != Library::untried) return library == Library::loaded;
    library = Library::missing;
    void* h = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!h) return false;
    Sdl s{};
    const bool all = resolve(h, "SDL_SetHint", s.SetHint) &&
                     resolve(h, "SDL_LogSetOutputFunction", s.LogSetOutputFunction) &&
                     resolve(h, "SDL_InitSubSystem", s.InitSubSystem) &&
                     resolve(h, "SDL_QuitSubSystem", s.QuitSubSystem) &&
                     resolve(h, "SDL_WasInit", s.WasInit) && resolve(h, "SDL_Quit", s.Quit) &&
                     resolve(h, "SDL_OpenAudioDevice", s.OpenAudioDevice) &&
                     resolve(h, "SDL_PauseAudioDevice", s.PauseAudioDevice) &&
                     resolve(h, "SDL_CloseAudioDevice", s.CloseAudioDevice);
    if (!all) {
        dlclose(h);
        return false;
    }
    sdl = s;
    library = Library::loaded;
    return true;
}

// The tone asked last: its frequency (0 for silence) in the top 16 bits, the
// moment it was asked (speaker clock, microseconds) in the low 48.
std::atomic<uint64_t> wanted{0};
const int kStampBits = 48;
const uint64_t kStampMask = (uint64_t{1} << kStampBits) - 1;
std::atomic<unsigned> fills{0};    // buffers filled so far
std::atomic<bool> audible{false};  // the last buffer filled ended in a tone
SDL_AudioDeviceID device = 0;      // 0 while closed
int device_rate = kRate;           // the rate the device gave

// The wave's state, touched only by whoever fills buffers (the audio thread).
struct Wave {
    unsigned hz = 0;   // frequency sounding, 0 when silent
    double phase = 0;  // position in the cycle, 0 to 1
    int gain = 0;      // ramp position, 0 (silent) to ramp (full volume)
};
Wave wave;
unsigned in_force = 0;   // the frequency the last buffer ended with
int64_t last_fill = -1;  // when the last buffer was filled, -1 before the first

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

// The speaker's clock: monotonic microseconds since its first reading.
int64_t clock_us() {
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return duration_cast<microseconds>(steady_clock::now() - start).count();
}

// Where in a buffer of `n` samples at `rate`, filled at `now`, a change asked
// at `at` falls: the buffer stands for the time since the fill before (at
// most two buffers' worth, so a stalled device does not smear the change).
int change_at(int64_t at, int64_t now, int n, int rate) {
    const int64_t length = int64_t{n} * 1000000 / rate;
    const int64_t span = last_fill < 0 ? length : std::min(now - last_fill, 2 * length);
    if (span <= 0) return 0;
    const int64_t into = std::clamp<int64_t>(at - (now - span), 0, span);
    return static_cast<int>((into * n + span / 2) / span);
}

// The audio callback: fills SDL's buffer of mono S16 frames.
void callback(void* rate, Uint8* stream, int len) {
    speaker_fill(reinterpret_cast<int16_t*>(stream), len / 2, *static_cast<int*>(rate), clock_us());
}

// Opens the default device; 0 when there is none or it cannot be opened.
SDL_AudioDeviceID open_device() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = callback;
    want.userdata = &device_rate;
    SDL_AudioSpec got{};
    device_rate = kRate;
    SDL_AudioDeviceID id =
        sdl.OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id != 0 && got.freq > 0) device_rate = got.freq;
    return id;
}

// The program's name as a mixer lists it, or none.
const char* title = nullptr;

// Standard error while it is sent to /dev/null: the saved descriptor, or -1.
std::atomic<int> saved_stderr{-1};

// Sends standard error to /dev/null (once; a second call does nothing).
void quiet_stderr() {
    if (saved_stderr.load() >= 0) return;
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    const int fd = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (fd >= 0) dup2(null, 2);
    saved_stderr.store(fd);
    close(null);
}

// Puts standard error back where quiet_stderr() found it, from any thread,
// leaving the saved descriptor to the one that sent it away.
void give_stderr_back() {
    const int fd = saved_stderr.load();
    if (fd >= 0) dup2(fd, 2);
}

// Puts standard error back where quiet_stderr() found it.
void restore_stderr() {
    if (saved_stderr.load() < 0) return;
    std::fflush(stderr);
    const int fd = saved_stderr.exchange(-1);
    dup2(fd, 2);
    close(fd);
}

// SDL's log output, thrown away.
void no_log(void*, int, SDL_LogPriority, const char*) {}

// Ends SDL's audio subsystem, and SDL itself when nothing else of it is used.
void quit_audio() {
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    if (sdl.WasInit(0) == 0) sdl.Quit();
}

// Waits, for a short while at most, until the audio thread has filled a
// buffer that ends in silence, so that a sounding tone ramps down.
void let_tone_fade() {
    const unsigned seen = fills.load();
    for (int ms = 0; ms < kCloseWaitMs && (audible.load() || fills.load() == seen); ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

void speaker_fill(int16_t* out, int n, int rate, int64_t now_us) {
    const uint64_t v = wanted.load();
    const unsigned target = static_cast<unsigned>(v >> kStampBits);
    const int split = target == in_force ? 0 : change_at(int64_t(v & kStampMask), now_us, n, rate);
    for (int i = 0; i < n; ++i) out[i] = next_sample(wave, i < split ? in_force : target, rate);
    in_force = target;
    last_fill = now_us;
    audible.store(wave.hz != 0);
    fills.fetch_add(1);
}

bool speaker_open() {
    if (device != 0) return true;
    quiet_stderr();
    if (!load_sdl()) {
        restore_stderr();
        return false;
    }
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef SDL_HINT_AUDIO_DEVICE_APP_NAME  // the names a mixer shows (SDL 2.0.18 on)
    if (title) sdl.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, title);
    sdl.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "speaker");
#endif
    sdl.LogSetOutputFunction(no_log, nullptr);
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        restore_stderr();
        return false;
    }
    wave = Wave{};
    in_force = 0;
    last_fill = -1;
    audible.store(false);
    device = open_device();
    if (device == 0) {
        quit_audio();
        restore_stderr();
        return false;
    }
    sdl.PauseAudioDevice(device, 0);
    if (!isatty(saved_stderr.load())) restore_stderr();
    return true;
}

namespace {

// The device is opened and closed on a thread of its own, the worker, and
// nowhere else once it runs: the audio system may take its time, or hang
// (SDL's ALSA driver waits up to 100 ms for its hot-plug thread when there is
// no sound card; a sound server that does not answer holds SDL's
// initialisation for as long as it likes). The game's thread only says what
// it wants, the device open or closed, and never waits for the worker while
// the game plays; only the end waits, for kEndWaitMs at most.
const int kEndWaitMs = 250;

struct Worker {
    std::mutex m;
    std::condition_variable cv;
    bool in_use = false;     // the speaker is to sound (not muted): a tone may open it
    bool want_open = false;  // what the game asked for last
    bool quit = false;       // the end: close, and end the thread
    bool gave_up = false;    // an open failed: silence from then on
    bool done = true;        // no thread runs (none yet, or it ended)
    std::thread thread;
};

// The worker's shared state, never destroyed: a thread that the audio system
// holds past the end may still touch it while the program exits.
Worker& worker() {
    static Worker* w = new Worker;
    return *w;
}

// True while a tone is asked for or still audible.
bool sounding() { return (wanted.load() >> kStampBits) != 0 || audible.load(); }

// Lets a sounding tone fade, closes the device and ends SDL's audio.
void close_device() {
    const bool was_sounding = sounding();
    speaker_tone_at(0, clock_us());
    if (device == 0) return;
    if (was_sounding) let_tone_fade();
    quiet_stderr();
    sdl.CloseAudioDevice(device);
    device = 0;
    quit_audio();
    restore_stderr();
}

// The worker's loop: opens or closes the device whenever it is not as asked,
// until the end, which closes it.
void work() {
    Worker& w = worker();
    std::unique_lock<std::mutex> lock(w.m);
    for (;;) {
        w.cv.wait(lock, [&w] { return w.quit || (!w.gave_up && w.want_open != (device != 0)); });
        const bool open = w.want_open && !w.quit;
        lock.unlock();
        bool failed = false;
        if (open)
            failed = !speaker_open();
        else
            close_device();
        lock.lock();
        w.gave_up = w.gave_up || failed;
        if (w.quit && device == 0) break;
    }
    w.done = true;
    w.cv.notify_all();
}

// Asks for the device open or closed; starts the worker when none runs.
// Returns at once.
void ask(bool open) {
    Worker& w = worker();
    std::lock_guard<std::mutex> lock(w.m);
    w.want_open = open;
    if (w.done && (open || device != 0)) {
        if (w.thread.joinable()) w.thread.join();  // it has ended
        w.done = w.quit = false;
        w.thread = std::thread(work);
    }
    w.cv.notify_all();
}

// Whether a tone must ask for the device: the speaker is in use (started,
// deferred or rested) and the device was last asked closed.
bool tone_opens() {
    Worker& w = worker();
    std::lock_guard<std::mutex> lock(w.m);
    return w.in_use && !w.want_open;
}

// Puts the speaker in use: from now on a tone may open the device.
void use() {
    Worker& w = worker();
    std::lock_guard<std::mutex> lock(w.m);
    w.in_use = true;
}

}  // namespace

void speaker_tone(unsigned hz) {
    speaker_tone_at(hz, clock_us());
    if (hz != 0 && tone_opens()) ask(true);  // it sounds once the device is open
}

void speaker_tone_at(unsigned hz, int64_t at_us) {
    const uint64_t f = std::min(hz, 0xFFFFu);
    wanted.store(f << kStampBits | (static_cast<uint64_t>(at_us) & kStampMask));
}

void speaker_name(const char* t) { title = t; }

void speaker_defer() { use(); }

void speaker_start() {
    use();
    ask(true);
}

void speaker_rest() {
    use();
    if (!sounding()) ask(false);
}

void speaker_close() {
    speaker_tone_at(0, clock_us());
    Worker& w = worker();
    std::unique_lock<std::mutex> lock(w.m);
    if (w.done) {  // no worker: a device opened by speaker_open() alone, if any
        if (w.thread.joinable()) w.thread.join();
        w.want_open = false;
        lock.unlock();
        close_device();
        return;
    }
    if (!w.thread.joinable()) return;  // let go at an earlier end already
    w.quit = true;
    w.want_open = false;
    w.cv.notify_all();
    if (w.cv.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [&w] { return w.done; })) {
        w.thread.join();
        return;
    }
    // The audio system holds the worker: the program ends without it, with
    // standard error given back.
    w.thread.detach();
    give_stderr_back();
}

}  // namespace con
