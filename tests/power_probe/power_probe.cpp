// A phone whose program does what its command line says, for the tests of the phone's
// restarts and power-offs in a run:
//   reboot / poweroff   asks for it at once (ExitWindowsEx) and waits to be ended
//   later N reboot      the same after N seconds
//   window TITLE        shows a window titled TITLE and keeps running
//   (nothing)           keeps running without a window
#include <string>
#include <vector>

#include "platform/host/phone_run.h"
#include "windows.h"

namespace {

std::vector<std::u16string> Words(const std::u16string& line) {
    std::vector<std::u16string> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(u' ', start), line.size());
        if (end > start) words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

void AskFor(const std::u16string& what) {
    ExitWindowsEx(what == u"reboot" ? EWX_REBOOT : EWX_POWEROFF, 0);
    // The phone goes down around the program.
    Sleep(INFINITE);
}

int ProbeMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    const std::vector<std::u16string> words = Words(commandLine);
    if (words.empty()) return RunLoop();
    if (words[0] == u"reboot" || words[0] == u"poweroff") AskFor(words[0]);
    if (words[0] == u"later" && words.size() == 3) {
        Sleep(static_cast<DWORD>(std::stoul(std::string(words[1].begin(), words[1].end()))) * 1000);
        AskFor(words[2]);
    }
    if (words[0] == u"window" && words.size() == 2) {
        WNDCLASSW cls;
        cls.lpfnWndProc = ProbeProc;
        cls.lpszClassName = u"ProbeWindow";
        RegisterClassW(&cls);
        HWND hwnd = CreateWindowExW(0, u"ProbeWindow", words[1].c_str(), WS_POPUP, 0, 0, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        return RunLoop();
    }
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return platform::RunPhone(args, platform::ProgramImage{ProbeMain, nullptr});
}
