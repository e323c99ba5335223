/*
 * Shows the phone's frames in an SDL window and passes PC key presses on as keypad keys. Open sets
 * up the window, a software renderer and one texture of the phone's size; Run then sleeps on SDL's
 * event queue and asks the callbacks for a frame when something calls for a redraw. Wake reaches
 * that loop by pushing an event whose type Open registered, so it needs only an atomic number and
 * not the window.
 */
#include "platform/host/desktop/sdl_window.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "winuser.h"

namespace platform {

namespace {

// Zero until Open registers a type, or the largest Uint32 when SDL has none left; Wake sends
// nothing in either case.
std::atomic<Uint32> g_wakeEvent{0};

struct KeyMap {
    SDL_Keycode key;
    bool shift;
    unsigned vk;
};

// Keypad keys: the soft keys on F1/F2 would clash with help, so they sit on F5/F6 and on
// the two keys beside the space bar that people reach for first.
constexpr KeyMap kKeys[] = {
    {SDLK_F5, false, VK_TSOFT1},        {SDLK_F6, false, VK_TSOFT2},
    {SDLK_LALT, false, VK_TSOFT1},      {SDLK_RALT, false, VK_TSOFT2},
    {SDLK_F3, false, VK_TTALK},         {SDLK_F4, false, VK_TEND},
    {SDLK_HOME, false, VK_THOME},       {SDLK_ESCAPE, false, VK_TBACK},
    {SDLK_BACKSPACE, false, VK_TBACK},  {SDLK_RETURN, false, VK_TACTION},
    {SDLK_KP_ENTER, false, VK_TACTION}, {SDLK_UP, false, VK_TUP},
    {SDLK_DOWN, false, VK_TDOWN},       {SDLK_LEFT, false, VK_TLEFT},
    {SDLK_RIGHT, false, VK_TRIGHT},     {SDLK_KP_MULTIPLY, false, VK_TSTAR},
    {SDLK_8, true, VK_TSTAR},           {SDLK_3, true, VK_TPOUND},
    {SDLK_PAGEUP, false, VK_TVOLUMEUP}, {SDLK_PAGEDOWN, false, VK_TVOLUMEDOWN},
    {SDLK_F7, false, VK_TRECORD},       {SDLK_F8, false, VK_TJOG},
};

// Takes the largest whole scale from 3 down to 1 that leaves 40 pixels of the desktop's width and
// 80 of its height free. A 240x320 screen on a 1366x768 desktop gets 2: at 3 it would be 960 high
// against a limit of 688, at 2 it is 640. Scale 1 is used even when it does not fit, and 3 when
// the desktop's size cannot be read.
int ScaleFor(int width, int height) {
    SDL_DisplayMode mode;
    int scale = 3;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        while (scale > 1 && (width * scale > mode.w - 40 || height * scale > mode.h - 80)) --scale;
    }
    return scale;
}

}  // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// A table entry counts only with its exact shift state: Shift+8 gives VK_TSTAR, while a plain 8
// passes the table by and becomes VK_T0 + 8 below.
unsigned SdlWindow::KeypadKeyFor(int sdlKeycode, bool shift) {
    for (const KeyMap& k : kKeys) {
        if (k.key == sdlKeycode && (k.shift == shift || !k.shift)) {
            if (k.shift == shift) return k.vk;
        }
    }
    if (!shift && sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return static_cast<unsigned>(VK_T0 + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9)
        return static_cast<unsigned>(VK_T1 + (sdlKeycode - SDLK_KP_1));
    // SDL numbers the keypad's 0 after its 9, so it falls outside the range above.
    if (sdlKeycode == SDLK_KP_0) return VK_T0;
    return 0;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(int width, int height, std::string& error) {
    // Without a display server SDL would fall back to drivers that show nothing.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // The screen is a few hundred pixels scaled up: a software renderer blitting into the
    // window system's shared memory draws it as fast as a GPU would, where the accelerated
    // renderer would load a GL driver (with software GL, a rasteriser thread per CPU and some
    // 85 MiB) to do the same.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    g_wakeEvent = SDL_RegisterEvents(1);
    // impl_ is set before anything else can fail, since the destructor does nothing without it;
    // each error return below then frees what was made so far.
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->impl_ = std::make_unique<Impl>();
    Impl& impl = *w->impl_;
    impl.width = width;
    impl.height = height;
    const int scale = ScaleFor(width, height);
    impl.window = SDL_CreateWindow("鸣钟精灵 phone", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, SDL_WINDOW_RESIZABLE);
    if (impl.window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
    if (impl.renderer == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(impl.renderer, width, height);
    // Whole multiples only: a 240 wide screen in a 600 wide window is drawn at most 480 wide, with
    // borders.
    SDL_RenderSetIntegerScale(impl.renderer, SDL_TRUE);
    impl.texture = SDL_CreateTexture(impl.renderer, SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
    if (impl.texture == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    return w;
}

SdlWindow::~SdlWindow() {
    if (!impl_) return;
    if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer != nullptr) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
    // SDL counts the users of a subsystem, so this gives back only what Open took.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Wake() {
    const Uint32 type = g_wakeEvent.load();
    if (type == 0 || type == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// True when the user closes the window, false when the phone stops running or waiting for events
// fails.
bool SdlWindow::Run(const DesktopCallbacks& callbacks) {
    Impl& impl = *impl_;
    DesktopFrame frame;
    auto present = [&] {
        // Without a frame, or with one of another size, the texture keeps its last picture and
        // that is drawn again.
        if (callbacks.frame(frame) && frame.width == impl.width && frame.height == impl.height) {
            SDL_UpdateTexture(impl.texture, nullptr, frame.pixels.data(),
                              impl.width * static_cast<int>(sizeof(std::uint32_t)));
        }
        SDL_SetRenderDrawColor(impl.renderer, 24, 24, 24, 255);
        SDL_RenderClear(impl.renderer);
        SDL_RenderCopy(impl.renderer, impl.texture, nullptr, nullptr);
        SDL_RenderPresent(impl.renderer);
    };
    present();
    while (callbacks.running()) {
        SDL_Event event;
        // No polling: the phone wakes this loop when it has a new frame or stops.
        if (SDL_WaitEvent(&event) == 0) return false;
        // The queued events are drained before drawing, so a burst of wakes costs a single redraw.
        bool redraw = false;
        do {
            if (event.type == SDL_QUIT) return true;
            if (event.type == g_wakeEvent.load()) redraw = true;
            if (event.type == SDL_WINDOWEVENT) redraw = true;
            if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)) {
                const bool down = event.type == SDL_KEYDOWN;
                const SDL_Keycode key = event.key.keysym.sym;
                if (down && key == SDLK_F1) {
                    std::fputs(DesktopKeyHelp(), stdout);
                    std::fflush(stdout);
                } else if (down && key == SDLK_F11 && event.key.repeat == 0) {
                    std::puts(callbacks.screenshot().c_str());
                    std::fflush(stdout);
                } else if (event.key.repeat == 0) {
                    const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
                    if (const unsigned vk = KeypadKeyFor(key, shift)) callbacks.key(vk, down);
                }
            }
        } while (SDL_PollEvent(&event) != 0);
        if (redraw) present();
    }
    return false;
}

}  // namespace platform
