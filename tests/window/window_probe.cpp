// A stand-in for the game in the window tests: starts the kit like the game,
// then runs the game's loop (pump, Escape, clear, present) and reports what it
// did on standard output.
//
//   --frames N    stop after N frames
//   --pattern     draw red, green, blue and white quarters instead of black
//   --black-ms N  wait N ms (WaitMillis) before the first frame
//   --trace       print "frame N" after every frame
//   --full-screen start full screen (ChangeWindowMode(0))
//   --pad         print "pad 0x.. escape N" whenever ReadPad or IsKeyDown(1)
//                 changes; Escape does not end the loop
//   --bind ACTION=KEYS  bind an action as the settings file would
//   --pausable    the pause key may pause at any frame
//   --seed N      seed the generator with N and draw a number every frame,
//                 printed with --trace as "frame N draw R"
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Options {
    long frames = 0;
    bool pattern = false;
    int32_t blackMillis = 0;
    bool trace = false;
    bool pad = false;
    bool fullScreen = false;
    bool pausable = false;
    bool seeded = false;
    uint32_t seed = 0;
};

void Bind(const char *binding) {
    const char *equals = strchr(binding, '=');
    for (int32_t action = 0; equals != nullptr && action < kit::ActionCount; ++action) {
        const char *name = kit::ActionName(static_cast<kit::Action>(action));
        if (strncmp(binding, name, static_cast<size_t>(equals - binding)) == 0 &&
            name[equals - binding] == '\0') {
            kit::BindAction(static_cast<kit::Action>(action), equals + 1);
            return;
        }
    }
    fprintf(stderr, "window_probe: no action in %s\n", binding);
    exit(2);
}

bool Always() {
    return true;
}

Options ParseOptions(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (strcmp(argv[i], "--frames") == 0 && hasValue) {
            options.frames = strtol(argv[++i], nullptr, 10);
        } else if (strcmp(argv[i], "--black-ms") == 0 && hasValue) {
            options.blackMillis = static_cast<int32_t>(strtol(argv[++i], nullptr, 10));
        } else if (strcmp(argv[i], "--pattern") == 0) {
            options.pattern = true;
        } else if (strcmp(argv[i], "--trace") == 0) {
            options.trace = true;
        } else if (strcmp(argv[i], "--pad") == 0) {
            options.pad = true;
        } else if (strcmp(argv[i], "--full-screen") == 0) {
            options.fullScreen = true;
        } else if (strcmp(argv[i], "--bind") == 0 && hasValue) {
            Bind(argv[++i]);
        } else if (strcmp(argv[i], "--pausable") == 0) {
            options.pausable = true;
        } else if (strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seeded = true;
            options.seed = static_cast<uint32_t>(strtoul(argv[++i], nullptr, 10));
        } else {
            fprintf(stderr, "window_probe: unknown option %s\n", argv[i]);
            exit(2);
        }
    }
    return options;
}

void DrawPattern() {
    uint32_t *pixels = kit::BackBufferPixels();
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        for (int32_t x = 0; x < ScreenWidth; ++x) {
            const bool right = x >= ScreenWidth / 2;
            const bool bottom = y >= ScreenHeight / 2;
            pixels[y * ScreenWidth + x] =
                bottom ? (right ? 0xFFFFFFu : 0x0000FFu) : (right ? 0x00FF00u : 0xFF0000u);
        }
    }
}

double Seconds(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv) {
    const Options options = ParseOptions(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);

    ChangeWindowMode(options.fullScreen ? 0 : 1);
    SetWindowTitle("ZEKU");
    if (KitStart() != 0) {
        return -1;
    }
    SelectDrawTarget(BackBufferTarget);
    if (options.pausable) {
        kit::SetPauseAllowed(Always);
    }
    if (options.seeded) {
        kit::SeedRandom(options.seed);
    }
    WaitMillis(options.blackMillis);

    long frames = 0;
    int32_t lastPad = -1;
    int32_t lastEscape = -1;
    double firstPresent = 0;
    double firstCpu = 0;
    while (ProcessMessage() == 0 && (options.pad || IsKeyDown(KeyEscape) == 0)) {
        if (options.pad) {
            const int32_t pad = ReadPad(PadOneAndKeyboard);
            const int32_t escape = IsKeyDown(KeyEscape);
            if (pad != lastPad || escape != lastEscape) {
                printf("pad 0x%x escape %d\n", static_cast<unsigned>(pad), escape);
                lastPad = pad;
                lastEscape = escape;
            }
        }
        ClearScreen();
        if (options.pattern) {
            DrawPattern();
        }
        const int32_t draw = options.seeded ? RandomUpTo(1000) : 0;
        PresentFrame();
        ++frames;
        if (frames == 1) {
            firstPresent = Seconds(CLOCK_MONOTONIC);
            firstCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        }
        if (options.trace && options.seeded) {
            printf("frame %ld draw %d\n", frames, draw);
        } else if (options.trace) {
            printf("frame %ld\n", frames);
        }
        if (frames == options.frames) {
            break;
        }
    }
    if (frames > 1) {
        const double seconds = Seconds(CLOCK_MONOTONIC) - firstPresent;
        const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - firstCpu;
        printf("presented %ld frames, %.1f a second, using %.1f%% of a core\n", frames,
               static_cast<double>(frames - 1) / seconds, 100 * cpu / seconds);
    }
    KitFinish();
    return 0;
}
