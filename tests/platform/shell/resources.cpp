// The test program's resources: menus and soft-key bars in the layout the program's own
// resources use, registered for a module of their own.
#include "platform/kernel/resource_registry.h"
#include "shell_test_support.h"
#include "winres.h"

namespace shell_test {

namespace {

using platform::Resource;
using platform::StringResource;

// Short names for the words that describe a button, so that the bar tables below stay readable as
// rows of numbers.
constexpr WORD kPlain = MENUBAR_STYLE_PLAIN;
constexpr WORD kDrop = MENUBAR_STYLE_DROPDOWN;
constexpr WORD kOn = MENUBAR_STATE_ENABLED;
constexpr WORD kNoImage = MENUBAR_NOIMAGE;
constexpr WORD kNoSub = MENUBAR_NOSUBMENU;

// Labels for the soft keys; the bar tables refer to them by these ids.
const StringResource kStrings[] = {
    {40047, u"确定"},
    {40048, u"菜单"},
    {40049, u"取消"},
    {40050, u"隐藏"},
};

// Menu 102: the left key's command, then the right key's pop-up.
const MENUITEMTEMPLATE kMain102Popup[] = {
    {0, 40009, u"报时", nullptr, 0},         {MTF_SEPARATOR, 0, nullptr, nullptr, 0},
    {0, 40062, u"声音", nullptr, 0},         {0, 40046, u"设置", nullptr, 0},
    {MTF_SEPARATOR, 0, nullptr, nullptr, 0}, {0, 40034, u"信息", nullptr, 0},
    {0, 40014, u"关于", nullptr, 0},         {MTF_SEPARATOR, 0, nullptr, nullptr, 0},
    {0, 40008, u"退出", nullptr, 0},
};
// Item 0 is a plain command and item 1 the pop-up. The 9 has to match kMain102Popup, separators
// included, because the item holds just a pointer and a count.
const MENUITEMTEMPLATE kMain102[] = {
    {0, 40007, u"隐藏", nullptr, 0},
    {MTF_POPUP, 0, u"菜单", kMain102Popup, 9},
};
const MENUTEMPLATE kMenu102{kMain102, 2};

const MENUITEMTEMPLATE kOk104[] = {{0, 1, u"确定", nullptr, 0}};
const MENUTEMPLATE kMenu104{kOk104, 1};

// Serves twice: as the whole of menu 107 and as the pop-up inside menu 162.
const MENUITEMTEMPLATE kOkCancel107[] = {{0, 1, u"确定", nullptr, 0}, {0, 2, u"取消", nullptr, 0}};
const MENUTEMPLATE kMenu107{kOkCancel107, 2};

// The grayed entry sits between two usable ones, so moving through the menu has to deal with it.
const MENUITEMTEMPLATE kGrayed150Popup[] = {
    {0, 301, u"甲", nullptr, 0},
    {MTF_GRAYED, 302, u"乙", nullptr, 0},
    {0, 303, u"丙", nullptr, 0},
};
const MENUITEMTEMPLATE kGrayed150[] = {{MTF_POPUP, 0, u"选项", kGrayed150Popup, 3}};
const MENUTEMPLATE kMenu150{kGrayed150, 1};

const MENUITEMTEMPLATE kMenuText162[] = {
    {0, 40007, u"隐藏", nullptr, 0},
    {MTF_POPUP, 0, u"更多", kOkCancel107, 2},
};
const MENUTEMPLATE kMenu162{kMenuText162, 2};

// A bar is a menu id and a button count, then seven words per button: image, command, state,
// style, label id, a 0 and the index of the pop-up in the menu. Two buttons take 2 + 2 * 7 = 16
// words; the final 1 picks item 1 of menu 102.
const WORD kBar102[] = {102,    2,        kNoImage, 40007, kOn,   kPlain, 40050, 0,
                        kNoSub, kNoImage, 40024,    kOn,   kDrop, 40048,  0,     1};
const WORD kBar104[] = {104, 1, kNoImage, 1, kOn, kPlain, 40047, 0, kNoSub};
const WORD kBar107[] = {107,    2,        kNoImage, 1,   kOn,    kPlain, 40047, 0,
                        kNoSub, kNoImage, 2,        kOn, kPlain, 40049,  0,     kNoSub};
// The left button has state 0, so it is not enabled; the right one opens item 0 of menu 150.
const WORD kBar150[] = {150,    2,        kNoImage, 40007, 0,     kPlain, 40050, 0,
                        kNoSub, kNoImage, 500,      kOn,   kDrop, 40048,  0,     0};
// The first word names menu 104, so this bar's resource id, 160, and its menu id differ; the same
// goes for bar 161.
const WORD kBar160[] = {104, 2, kNoImage, 1, kOn, kPlain, 40047, 0, kNoSub};
const WORD kBar161[] = {104, 1, kNoImage, 40024, kOn, kDrop, 40048, 0, 5};
// Both label ids are 0, which kStrings does not contain, while menu 162 has the texts 隐藏 and 更多 at
// the same two positions.
const WORD kBar162[] = {162,    2,        kNoImage, 40007, kOn,   kPlain, 0, 0,
                        kNoSub, kNoImage, 40024,    kOn,   kDrop, 0,      0, 1};

// Taking the array by reference keeps its full type, so sizeof gives the whole table, 32 bytes for
// the 16 words of kBar102, and not the size of a pointer.
template <typename T>
constexpr DWORD Bytes(const T& data) {
    return static_cast<DWORD>(sizeof data);
}

// Type 4 marks the menus and type 10 the bars. A menu and its bar may share an id, as 102 does,
// because the type is part of the entry.
const Resource kResources[] = {
    {4, 102, &kMenu102, sizeof kMenu102}, {4, 104, &kMenu104, sizeof kMenu104},
    {4, 107, &kMenu107, sizeof kMenu107}, {4, 150, &kMenu150, sizeof kMenu150},
    {4, 162, &kMenu162, sizeof kMenu162}, {10, 102, kBar102, Bytes(kBar102)},
    {10, 104, kBar104, Bytes(kBar104)},   {10, 107, kBar107, Bytes(kBar107)},
    {10, 150, kBar150, Bytes(kBar150)},   {10, 160, kBar160, Bytes(kBar160)},
    {10, 161, kBar161, Bytes(kBar161)},   {10, 162, kBar162, Bytes(kBar162)},
};

const platform::ResourceBundle kBundle{kStrings, kResources};

// A module handle of its own, so that the test resources never stand for the program's.
struct ModuleTag {
    int unused = 0;
};
// Its address is the module handle, so it has to live as long as the process; the content is not
// used.
ModuleTag g_module;

}  // namespace

const platform::ResourceBundle& TestResources() { return kBundle; }

HINSTANCE TestModule() {
    // A function-local static registers the bundle once, on the first call, even if several
    // threads arrive together. Code that takes its handle from here therefore finds the resources
    // registered.
    static const bool registered =
        platform::RegisterModuleResources(reinterpret_cast<HINSTANCE>(&g_module), &kBundle);
    // Keeps the compiler from warning about a variable that exists just for its initialiser.
    static_cast<void>(registered);
    return reinterpret_cast<HINSTANCE>(&g_module);
}

}  // namespace shell_test
