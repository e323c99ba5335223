/*
 * Keeps the phone's line devices, the applications using them and their open lines, and answers
 * line calls from that state. An application initializes, negotiates versions, opens a line and
 * then uses the line's number; devices are built from the current model on first need. One lock
 * guards the tables, and methods ending in Locked expect it held. Requests that change the radio
 * or registration collect their messages under the lock and send them after releasing it,
 * returning a request id that the later LINE_REPLY repeats.
 */
#include "platform/telephony/line_service.h"

#include <algorithm>

#include "extapi.h"
#include "platform/hardware/current_model.h"
#include "platform/hardware/event_log.h"
#include "platform/telephony/bluetooth_radio.h"

namespace platform {

namespace {

// What an open line may take: the voice of calls, data calls, and calls of no known kind.
constexpr DWORD kMediaModes =
    LINEMEDIAMODE_UNKNOWN | LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM;
constexpr DWORD kPrivilegeBits =
    LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER;

// Both ends are included; a range with `low` above `high` holds nothing.
bool Within(DWORD value, DWORD low, DWORD high) { return value >= low && value <= high; }

// The highest of `known` in [low, high], or 0.
DWORD HighestWithin(const std::vector<DWORD>& known, DWORD low, DWORD high) {
    // Walking backwards finds the highest match only because the version lists are in ascending
    // order.
    for (auto it = known.rbegin(); it != known.rend(); ++it) {
        if (Within(*it, low, high)) return *it;
    }
    return 0;
}

// Only the full state counts as on; a state between minimum and full leaves the phone without a
// network.
bool RadioOn(DWORD state) { return state == LINEEQUIPSTATE_FULL; }

}  // namespace

LineService& LineService::Instance() {
    static LineService service;
    return service;
}

// Keep these ascending, since HighestWithin relies on the order.
const std::vector<DWORD>& LineService::ApiVersions() {
    static const std::vector<DWORD> versions = {0x00010003, 0x00010004, 0x00020000};
    return versions;
}

const std::vector<DWORD>& LineService::ExtVersions() {
    static const std::vector<DWORD> versions = {EXTAPI_LOW_VERSION, EXTAPI_HIGH_VERSION};
    return versions;
}

// Builds the devices once; later calls return at once until Reset clears the flag. Call with the
// lock held.
void LineService::PowerOnLocked() {
    if (poweredOn_) return;
    poweredOn_ = true;
    devices_.clear();
    for (const LineDeviceModel& model : CurrentModel().lines) {
        Device device;
        device.model = model;
        device.equipmentState = model.equipmentState;
        // A phone that comes up with its radio on and a SIM in finds its network.
        device.registration = RadioOn(model.equipmentState) && model.sim
                                  ? LINEREGSTATUS_HOME
                                  : LINEREGSTATUS_UNREGISTERED;
        devices_.push_back(std::move(device));
    }
}

// Drops all applications and lines and rebuilds the devices from the current model. The id
// counters run on, so a handle from before the reset does not match a newly made one.
void LineService::Reset() {
    std::map<DWORD, std::shared_ptr<LineApplication>> apps;
    {
        std::lock_guard guard(lock_);
        apps.swap(apps_);
        // Lines hold an index into the device list, so they must go before that list is rebuilt.
        lines_.clear();
        poweredOn_ = false;
        PowerOnLocked();
    }
    // Shutdown waits for a callback's thread, and that callback may be calling this service;
    // waiting with the lock held could deadlock.
    for (auto& [id, app] : apps) app->Shutdown();
}

// The version must be one the service knows and also lie in the model's range. `device` indexes
// the list unchecked, so run CheckDeviceLocked first.
bool LineService::SupportsLocked(DWORD device, DWORD apiVersion) const {
    const LineDeviceModel& model = devices_[device].model;
    const auto& known = ApiVersions();
    return std::find(known.begin(), known.end(), apiVersion) != known.end() &&
           Within(apiVersion, model.apiLow, model.apiHigh);
}

LONG LineService::CheckDeviceLocked(DWORD app, DWORD device) const {
    if (apps_.find(app) == apps_.end()) return LINEERR_INVALAPPHANDLE;
    if (device >= devices_.size()) return LINEERR_BADDEVICEID;
    return 0;
}

// The pointer leads into the map and holds only while the lock is kept and the line stays open.
const LineService::Line* LineService::LineLocked(DWORD line) const {
    auto it = lines_.find(line);
    return it != lines_.end() ? &it->second : nullptr;
}

// Ids stay positive: after 0x7FFFFFFF comes 1, so a request id is never mistaken for 0 or a
// negative LINEERR_ value.
LONG LineService::NextRequestLocked() {
    const LONG id = nextRequest_;
    nextRequest_ = nextRequest_ == 0x7FFFFFFF ? 1 : nextRequest_ + 1;
    return id;
}

// Adds a message for every open line on the device, including the one whose request caused the
// change. The message's `device` field carries the line's number here.
void LineService::TellLinesLocked(DWORD device, DWORD what, DWORD value,
                                  std::vector<Post>& posts) const {
    for (const auto& [id, line] : lines_) {
        if (line.device != device) continue;
        auto app = apps_.find(line.app);
        if (app == apps_.end()) continue;
        posts.push_back({app->second, {id, LINE_DEVSPECIFIC, line.instance, what, value, 0}});
    }
}

// Call without the service's lock. Each post shares ownership of its application, so one shut down
// meanwhile still exists when its message arrives.
void LineService::Send(const std::vector<Post>& posts) {
    for (const Post& post : posts) post.to->Post(post.message);
}

// An empty callback selects delivery by event. The application is made before locking, so a
// failure leaves the tables untouched; `event` comes back null for a callback application.
LONG LineService::Initialize(LineApplication::Callback callback, DWORD& app, DWORD& devices,
                             HANDLE& event) {
    std::shared_ptr<LineApplication> application =
        callback ? LineApplication::WithCallback(std::move(callback))
                 : LineApplication::WithEvent();
    if (!application) return LINEERR_NOMEM;
    std::lock_guard guard(lock_);
    PowerOnLocked();
    app = nextApp_++;
    apps_[app] = application;
    devices = static_cast<DWORD>(devices_.size());
    event = application->event();
    return 0;
}

LONG LineService::Shutdown(DWORD app) {
    std::shared_ptr<LineApplication> application;
    {
        std::lock_guard guard(lock_);
        auto it = apps_.find(app);
        if (it == apps_.end()) return LINEERR_INVALAPPHANDLE;
        application = it->second;
        apps_.erase(it);
        // The application's lines go in the same locked step, so an open line always has its
        // application in the table.
        std::erase_if(lines_, [app](const auto& entry) { return entry.second.app == app; });
    }
    application->Shutdown();
    return 0;
}

// Waits outside the lock, so other calls go on meanwhile; the shared pointer keeps the application
// alive through the wait. A timeout is reported as LINEERR_OPERATIONFAILED.
LONG LineService::Fetch(DWORD app, DWORD timeoutMs, LineMessage& out) {
    std::shared_ptr<LineApplication> application;
    {
        std::lock_guard guard(lock_);
        auto it = apps_.find(app);
        if (it == apps_.end()) return LINEERR_INVALAPPHANDLE;
        application = it->second;
    }
    // An application with a callback has no event, and its messages are not fetched.
    if (application->event() == nullptr) return LINEERR_INVALAPPHANDLE;
    return application->Fetch(timeoutMs, out) ? 0 : LINEERR_OPERATIONFAILED;
}

LONG LineService::NegotiateApiVersion(DWORD app, DWORD device, DWORD low, DWORD high,
                                      DWORD& version) {
    std::lock_guard guard(lock_);
    PowerOnLocked();
    if (const LONG error = CheckDeviceLocked(app, device)) return error;
    const LineDeviceModel& model = devices_[device].model;
    // Takes the highest known version in the overlap of both ranges: a caller offering 0x00010003
    // to 0x00010004 to a model that spans all three versions gets 0x00010004.
    const DWORD agreed =
        HighestWithin(ApiVersions(), std::max(low, model.apiLow), std::min(high, model.apiHigh));
    if (agreed == 0) return LINEERR_INCOMPATIBLEAPIVERSION;
    version = agreed;
    return 0;
}

LONG LineService::NegotiateExtVersion(DWORD app, DWORD device, DWORD apiVersion, DWORD low,
                                      DWORD high, DWORD& version) {
    std::lock_guard guard(lock_);
    PowerOnLocked();
    if (const LONG error = CheckDeviceLocked(app, device)) return error;
    // The API version must already suit the device before an extension version is agreed on.
    if (!SupportsLocked(device, apiVersion)) return LINEERR_INCOMPATIBLEAPIVERSION;
    const DWORD agreed = HighestWithin(ExtVersions(), low, high);
    if (agreed == 0) return LINEERR_INCOMPATIBLEEXTVERSION;
    version = agreed;
    return 0;
}

LONG LineService::GetDevCaps(DWORD app, DWORD device, DWORD apiVersion, DWORD extVersion,
                             LineDeviceFacts& out) {
    std::lock_guard guard(lock_);
    PowerOnLocked();
    if (const LONG error = CheckDeviceLocked(app, device)) return error;
    if (!SupportsLocked(device, apiVersion)) return LINEERR_INCOMPATIBLEAPIVERSION;
    const auto& ext = ExtVersions();
    // An extension version of 0 stands for no extensions and is accepted.
    if (extVersion != 0 && std::find(ext.begin(), ext.end(), extVersion) == ext.end())
        return LINEERR_INCOMPATIBLEEXTVERSION;
    const LineDeviceModel& model = devices_[device].model;
    out.index = device;
    out.name = model.name;
    out.providerInfo = u"Cellular TSP";
    // The unknown mode is left out of what the device reports, although Open accepts it.
    out.mediaModes = kMediaModes & ~LINEMEDIAMODE_UNKNOWN;
    return 0;
}

LONG LineService::Open(DWORD app, DWORD device, DWORD apiVersion, DWORD extVersion,
                       DWORD_PTR instance, DWORD privileges, DWORD mediaModes, DWORD& line) {
    std::lock_guard guard(lock_);
    PowerOnLocked();
    if (const LONG error = CheckDeviceLocked(app, device)) return error;
    if (!SupportsLocked(device, apiVersion)) return LINEERR_INCOMPATIBLEAPIVERSION;
    const auto& ext = ExtVersions();
    if (extVersion != 0 && std::find(ext.begin(), ext.end(), extVersion) == ext.end())
        return LINEERR_INCOMPATIBLEEXTVERSION;
    // The open options in the high bits say nothing to the phone's lines.
    const DWORD privilege = privileges & 0x0000FFFFu;
    // At least one known privilege is needed, and LINECALLPRIVILEGE_NONE must stand alone; monitor
    // and owner may be combined.
    if (privilege == 0 || (privilege & ~kPrivilegeBits) != 0 ||
        ((privilege & LINECALLPRIVILEGE_NONE) != 0 && privilege != LINECALLPRIVILEGE_NONE))
        return LINEERR_INVALPRIVSELECT;
    // Media modes matter only to an owner; for the other privileges they are not looked at.
    if ((privilege & LINECALLPRIVILEGE_OWNER) != 0 &&
        (mediaModes == 0 || (mediaModes & ~kMediaModes) != 0))
        return LINEERR_INVALMEDIAMODE;
    // Comes last, so a caller with wrong arguments learns of those before hearing that the model's
    // line does not open.
    if (!devices_[device].model.opens) return LINEERR_RESOURCEUNAVAIL;
    line = nextLine_++;
    lines_[line] = Line{app, device, instance};
    return 0;
}

LONG LineService::Close(DWORD line) {
    std::lock_guard guard(lock_);
    if (lines_.erase(line) == 0) return LINEERR_INVALLINEHANDLE;
    return 0;
}

LONG LineService::GetEquipmentState(DWORD line, DWORD& state, DWORD& radioSupport) {
    std::lock_guard guard(lock_);
    const Line* open = LineLocked(line);
    if (open == nullptr) return LINEERR_INVALLINEHANDLE;
    // The index needs no check: a line is opened only on a checked device, and Reset clears lines
    // and devices together.
    const Device& device = devices_[open->device];
    state = device.equipmentState;
    radioSupport = device.model.radioSupport;
    return 0;
}

// Returns a positive request id once the change is made, or an error with nothing changed. The
// reply itself travels as a message.
LONG LineService::SetEquipmentState(DWORD line, DWORD state) {
    if (!Within(state, LINEEQUIPSTATE_MINIMUM, LINEEQUIPSTATE_FULL)) return LINEERR_INVALPARAM;
    std::vector<Post> posts;
    LONG request = 0;
    bool switchedOff = false;
    {
        std::lock_guard guard(lock_);
        const Line* open = LineLocked(line);
        if (open == nullptr) return LINEERR_INVALLINEHANDLE;
        Device& device = devices_[open->device];
        // Must be worked out before the state is overwritten; repeating a switch to minimum does
        // not count as switching off.
        switchedOff =
            state == LINEEQUIPSTATE_MINIMUM && device.equipmentState != LINEEQUIPSTATE_MINIMUM;
        device.equipmentState = state;
        // Without the full radio the phone is off its network; registration brings it back.
        if (!RadioOn(state)) device.registration = LINEREGSTATUS_UNREGISTERED;
        request = NextRequestLocked();
        // The reply is queued ahead of the state notices, so the asking application gets it first.
        // `at` finds the application because its lines are removed along with it.
        posts.push_back({apps_.at(open->app),
                         {0, LINE_REPLY, open->instance, static_cast<DWORD_PTR>(request), 0, 0}});
        TellLinesLocked(open->device, LINE_EQUIPSTATECHANGE, state, posts);
    }
    LogEvent("radio", {{"state", state}});
    // Done after the lock is released, as are the log and the sending, so the service's lock is
    // not held while Bluetooth takes its own.
    if (switchedOff) BluetoothRadio::Instance().PhoneRadioSwitchedOff();
    Send(posts);
    return request;
}

LONG LineService::Register(DWORD line, DWORD mode, bool withOperator) {
    if (!Within(mode, LINEREGMODE_AUTOMATIC, LINEREGMODE_MANAUTO)) return LINEERR_INVALPARAM;
    // Any mode but automatic needs an operator to be given; only its presence is checked.
    if (mode != LINEREGMODE_AUTOMATIC && !withOperator) return LINEERR_INVALPOINTER;
    std::vector<Post> posts;
    LONG request = 0;
    {
        std::lock_guard guard(lock_);
        const Line* open = LineLocked(line);
        if (open == nullptr) return LINEERR_INVALLINEHANDLE;
        Device& device = devices_[open->device];
        request = NextRequestLocked();
        const bool found = RadioOn(device.equipmentState) && device.model.sim;
        // A failed search still returns a request id; the error travels in the reply's second
        // parameter.
        const LONG outcome = found ? 0 : LINEERR_OPERATIONFAILED;
        posts.push_back({apps_.at(open->app),
                         {0, LINE_REPLY, open->instance, static_cast<DWORD_PTR>(request),
                          static_cast<DWORD_PTR>(static_cast<DWORD>(outcome)), 0}});
        // Lines hear of a registration only when it is new; registering again at home brings just
        // the reply.
        if (found && device.registration != LINEREGSTATUS_HOME) {
            device.registration = LINEREGSTATUS_HOME;
            TellLinesLocked(open->device, LINE_REGSTATUSCHANGE, LINEREGSTATUS_HOME, posts);
        }
    }
    LogEvent("register", {{"mode", mode}});
    Send(posts);
    return request;
}

LONG LineService::GetRegisterStatus(DWORD line, DWORD& status) {
    std::lock_guard guard(lock_);
    const Line* open = LineLocked(line);
    if (open == nullptr) return LINEERR_INVALLINEHANDLE;
    status = devices_[open->device].registration;
    return 0;
}

LONG LineService::GetGeneralInfo(DWORD line, RadioIdentity& out) {
    std::lock_guard guard(lock_);
    const Line* open = LineLocked(line);
    if (open == nullptr) return LINEERR_INVALLINEHANDLE;
    const Device& device = devices_[open->device];
    // The radio answers only while it is on, and only with a SIM in.
    if (!device.model.sim || device.equipmentState == LINEEQUIPSTATE_MINIMUM)
        return LINEERR_OPERATIONFAILED;
    out.manufacturer = device.model.manufacturer;
    out.model = device.model.model;
    out.revision = device.model.revision;
    out.serialNumber = device.model.serialNumber;
    out.subscriberNumber = device.model.subscriberNumber;
    return 0;
}

}  // namespace platform

namespace platform {

std::size_t LineService::ApplicationCount() {
    std::lock_guard guard(lock_);
    return apps_.size();
}

std::size_t LineService::LineCount() {
    std::lock_guard guard(lock_);
    return lines_.size();
}

}  // namespace platform
