#include "bench_world.h"

#include "actors.h"
#include "core/kit_core.h"
#include "headless/headless.h"
#include "kit.h"
#include "media.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

bool StartBenchWorld() {
    // The pictures are looked for under media/ in the working directory.
    if (chdir(ZEKU_SOURCE_DIR) != 0) {
        std::fprintf(stderr, "zeku_bench: cannot enter %s\n", ZEKU_SOURCE_DIR);
        return false;
    }
    HeadlessConfigure(BenchSeed);
    if (KitStart() != 0) {
        std::fprintf(stderr, "zeku_bench: the kit did not start\n");
        return false;
    }
    kit::SetDrawObserver(nullptr);
    MakeColors();
    // From handle 0 again, so that handles kept from an earlier start still hold.
    kit::ReleaseImages();
    LoadImages();
    for (int32_t row = 0; row < ImageCount; ++row) {
        if (ImageTable[row] < 0) {
            std::fprintf(stderr, "zeku_bench: cannot load %s\n", ImagePaths[row]);
            return false;
        }
    }
    InitTemplates();
    SelectDrawTarget(BackBufferTarget);
    ResetStage();
    SetTextSize(16);
    return true;
}

// Visible outside this file, so that the copy cannot be optimised away.
uint32_t PresentedPixels[ScreenWidth * ScreenHeight];

void CopyToPresentation() {
    std::memcpy(PresentedPixels, kit::BackBufferPixels(), sizeof PresentedPixels);
}
