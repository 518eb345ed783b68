// The back buffer: every drawing operation writes here and the backend
// presents it. There is only this one target: the kit's own pixels, or the
// window's where the window backend lends them.
#include "core/kit_core.h"
#include "kit.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t BackBufferSize = ScreenWidth * ScreenHeight;
// Rows start on a cache line, as the pieces cleared by BlackenDrawn do.
alignas(64) uint32_t ownBuffer[BackBufferSize];
uint32_t *backBuffer = ownBuffer;
bool pixelsDrawn = true;

int32_t ClampComponent(int32_t value) {
    return std::clamp(value, 0, 255);
}
} // namespace

void kit::SetPixelsDrawn(bool drawn) {
    pixelsDrawn = drawn;
}

bool kit::ArePixelsDrawn() {
    return pixelsDrawn;
}

uint32_t *kit::BackBufferPixels() {
    kit::MarkAllDrawn();
    return backBuffer;
}

const uint32_t *kit::FramePixels() {
    return backBuffer;
}

uint32_t *kit::PixelsToDrawOn() {
    return backBuffer;
}

void kit::LendBackBuffer(uint32_t *pixels) {
    // Given back as it was, the kit's own buffer holds another picture.
    kit::MarkAllDrawn();
    backBuffer = pixels != nullptr ? pixels : ownBuffer;
}

// The kit's own buffer gets the same picture: what is drawn on stays as it was.
void kit::TakeBackBufferBack() {
    if (backBuffer != ownBuffer) {
        std::memcpy(ownBuffer, backBuffer, sizeof ownBuffer);
        backBuffer = ownBuffer;
    }
}

bool kit::IsBackBufferLent() {
    return backBuffer != ownBuffer;
}

// Every target draws to the back buffer: the game only ever selects it.
int32_t SelectDrawTarget(int32_t) {
    return 0;
}

int32_t MakeColor(int32_t red, int32_t green, int32_t blue) {
    return ClampComponent(red) << 16 | ClampComponent(green) << 8 | ClampComponent(blue);
}

int32_t ClearScreen() {
    if (kit::IsDrawObserved()) {
        kit::NotifyDraw({kit::DrawCall::Clear, 0, 0, 0, 0, 0, 0, 0, 0, {}});
    }
    if (pixelsDrawn) {
        kit::BlackenDrawn();
    }
    return 0;
}
