/*
 * Keeps the process-wide device model and replaces it as a whole, after laying the host's
 * overrides over a copy. The range check is a separate call: SetCurrentModel applies what it is
 * given, so the limits hold only if CheckModelOverrides was asked first.
 */
#include "platform/hardware/current_model.h"

namespace platform {

namespace {

DeviceModel& Storage() {
    // Built on first use, so code that runs during static initialisation can read it too.
    static DeviceModel model;
    return model;
}

}  // namespace

std::optional<std::string> CheckModelOverrides(const ModelOverrides& overrides) {
    const auto badSide = [](const std::optional<int>& side) {
        // An absent override passes; 8192 passes and 8193 does not.
        return side && (*side < 1 || *side > kMaxScreenSide);
    };
    if (badSide(overrides.screenWidth) || badSide(overrides.screenHeight)) {
        return "the screen size must be between 1x1 and " + std::to_string(kMaxScreenSide) + "x" +
               std::to_string(kMaxScreenSide);
    }
    if ((overrides.osMajor && *overrides.osMajor > kMaxOsVersionPart) ||
        (overrides.osMinor && *overrides.osMinor > kMaxOsVersionPart)) {
        return "the OS version parts must be between 0 and " + std::to_string(kMaxOsVersionPart);
    }
    return std::nullopt;
}

const DeviceModel& CurrentModel() { return Storage(); }

void SetCurrentModel(DeviceModel model, const ModelOverrides& overrides) {
    if (overrides.screenWidth) model.screen.width = *overrides.screenWidth;
    if (overrides.screenHeight) model.screen.height = *overrides.screenHeight;
    if (overrides.platform) model.platform = *overrides.platform;
    if (overrides.osMajor) model.os.major = *overrides.osMajor;
    if (overrides.osMinor) model.os.minor = *overrides.osMinor;
    // References handed out by CurrentModel stay valid and now show the new values.
    Storage() = std::move(model);
}

}  // namespace platform
