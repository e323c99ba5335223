/*
 * Composes the phone's current screen into a new surface of the model's size, which the screenshot
 * writer then saves as a PNG.
 */
#include "platform/host/phone_screen.h"

#include "platform/gdi/gdi.h"
#include "platform/hardware/current_model.h"
#include "platform/shell/shell_chrome.h"

namespace platform {

Surface ComposedPhoneScreen() {
    Surface screen(CurrentModel().screen.width, CurrentModel().screen.height);
    ComposePhoneScreen(screen);
    return screen;
}

bool WritePhoneScreenshot(const std::string& file) { return WritePng(ComposedPhoneScreen(), file); }

}  // namespace platform
