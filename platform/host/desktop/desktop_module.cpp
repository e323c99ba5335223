/*
 * Gives the loader a static table of captureless lambdas, which convert to the table's plain
 * function pointers and forward to the SDL window and sound classes; being static, it outlives the
 * call.
 */
#include "platform/host/desktop.h"
#include "platform/host/desktop/sdl_audio.h"
#include "platform/host/desktop/sdl_window.h"

extern "C" __attribute__((visibility("default"))) const platform::DesktopModule*
OrlivanDesktopModule() {
    static const platform::DesktopModule module = {
        [](int width, int height, std::string& error) -> std::unique_ptr<platform::DesktopWindow> {
            return platform::SdlWindow::Open(width, height, error);
        },
        [] { platform::SdlWindow::Wake(); },
        [](std::string& error) -> std::unique_ptr<platform::WaveSink> {
            return platform::SdlAudio::Open(error);
        },
    };
    return &module;
}
