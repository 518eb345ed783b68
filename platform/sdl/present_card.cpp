// Presentation through a graphics card: the back buffer goes into a streaming
// texture that the card scales, nearest neighbour, by a whole factor.
#include "core/kit_core.h"
#include "kit.h"
#include "sdl/presenters.h"
#include "sdl/sdl_backend.h"

#include <SDL_opengl.h>

#include <cstring>

namespace {

SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;

// OpenGL drawn by the processor (a virtual X server, a machine without a
// graphics driver) spends milliseconds a frame on what a copy into the
// window's surface does in a fraction of one.
bool DrawsOnProcessor(SDL_Renderer *candidate) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(candidate, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const GLubyte *(APIENTRY *)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte *name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const char *rendererName = reinterpret_cast<const char *>(name);
    for (const char *rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (strstr(rendererName, rasteriser) != nullptr) {
            return true;
        }
    }
    return false;
}

// On X11 the window's own surface is cheaper than OpenGL drawn by the
// processor. Elsewhere (Wayland) SDL makes that surface out of a renderer
// anyway, so the renderer itself is kept, whoever draws it.
SDL_Renderer *CreateRenderer(SDL_Window *window) {
    if (!sdlkit::MayHaveGraphicsCard(window)) {
        return nullptr;
    }
    SDL_Renderer *accelerated =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (accelerated != nullptr && sdlkit::IsOnX11(window) && DrawsOnProcessor(accelerated)) {
        SDL_DestroyRenderer(accelerated);
        return nullptr;
    }
    return accelerated;
}

} // namespace

bool sdlkit::OpenCardRenderer(SDL_Window *window) {
    renderer = CreateRenderer(window);
    if (renderer == nullptr) {
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                ScreenWidth, ScreenHeight);
    if (texture == nullptr || SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight) != 0 ||
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
        CloseCardRenderer();
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    return true;
}

void sdlkit::CloseCardRenderer() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

void sdlkit::DrawWithCard(const uint32_t *pixels) {
    SDL_UpdateTexture(texture, nullptr, pixels, ScreenWidth * static_cast<int>(sizeof(uint32_t)));
    // The borders round the picture in full screen; a card clears for nothing.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

void sdlkit::HandOverWithCard() {
    SDL_RenderPresent(renderer);
}

bool sdlkit::CardOffersVsync() {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void sdlkit::SetCardVsync(bool on) {
    SDL_RenderSetVSync(renderer, on ? 1 : 0);
}
