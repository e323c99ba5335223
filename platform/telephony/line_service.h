#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/hardware/device_model.h"
#include "platform/telephony/line_application.h"

namespace platform {

// What the line API tells about one line device.
struct LineDeviceFacts {
    DWORD index = 0;
    std::u16string name;
    std::u16string providerInfo;
    DWORD mediaModes = 0;
};

// What the cellular extension tells about the radio and the SIM.
struct RadioIdentity {
    std::u16string manufacturer;
    std::u16string model;
    std::u16string revision;
    std::u16string serialNumber;
    std::u16string subscriberNumber;
};

// The phone's line devices with their live state (the radio's equipment state and the
// network registration), the line applications and the lines they have open. It starts
// from the current model's power-on state at its first use. Results are 0, an id of a
// request (positive), or a LINEERR_ code.
//
// Each application and line is a number; its handle in the API is that number.
class LineService {
public:
    static LineService& Instance();

    // Ends every application and goes back to the current model's power-on state.
    void Reset();

    // `callback` null: the application fetches its messages with an event (`event` out).
    LONG Initialize(LineApplication::Callback callback, DWORD& app, DWORD& devices, HANDLE& event);
    LONG Shutdown(DWORD app);
    LONG Fetch(DWORD app, DWORD timeoutMs, LineMessage& out);

    LONG NegotiateApiVersion(DWORD app, DWORD device, DWORD low, DWORD high, DWORD& version);
    LONG NegotiateExtVersion(DWORD app, DWORD device, DWORD apiVersion, DWORD low, DWORD high,
                             DWORD& version);
    LONG GetDevCaps(DWORD app, DWORD device, DWORD apiVersion, DWORD extVersion,
                    LineDeviceFacts& out);
    LONG Open(DWORD app, DWORD device, DWORD apiVersion, DWORD extVersion, DWORD_PTR instance,
              DWORD privileges, DWORD mediaModes, DWORD& line);
    LONG Close(DWORD line);

    LONG GetEquipmentState(DWORD line, DWORD& state, DWORD& radioSupport);
    LONG SetEquipmentState(DWORD line, DWORD state);
    LONG Register(DWORD line, DWORD mode, bool withOperator);
    LONG GetRegisterStatus(DWORD line, DWORD& status);
    LONG GetGeneralInfo(DWORD line, RadioIdentity& out);

    // The applications and lines open now, for the checks that callers close what they open.
    std::size_t ApplicationCount();
    std::size_t LineCount();

    // The line API versions the phone knows, highest last; and the cellular extension's.
    static const std::vector<DWORD>& ApiVersions();
    static const std::vector<DWORD>& ExtVersions();

private:
    struct Device {
        LineDeviceModel model;
        DWORD equipmentState = 0;
        DWORD registration = 0;
    };
    struct Line {
        DWORD app = 0;
        DWORD device = 0;
        DWORD_PTR instance = 0;
    };
    struct Post {
        std::shared_ptr<LineApplication> to;
        LineMessage message;
    };

    LineService() = default;
    void PowerOnLocked();
    bool SupportsLocked(DWORD device, DWORD apiVersion) const;
    LONG CheckDeviceLocked(DWORD app, DWORD device) const;
    const Line* LineLocked(DWORD line) const;
    LONG NextRequestLocked();
    // A LINE_DEVSPECIFIC for every line open on `device`.
    void TellLinesLocked(DWORD device, DWORD what, DWORD value, std::vector<Post>& posts) const;
    static void Send(const std::vector<Post>& posts);

    std::mutex lock_;
    bool poweredOn_ = false;
    std::vector<Device> devices_;
    std::map<DWORD, std::shared_ptr<LineApplication>> apps_;
    std::map<DWORD, Line> lines_;
    DWORD nextApp_ = 0x100;        // applications and lines are numbered apart,
    DWORD nextLine_ = 0x40000000;  // so that one is never taken for the other
    LONG nextRequest_ = 1;
};

}  // namespace platform
