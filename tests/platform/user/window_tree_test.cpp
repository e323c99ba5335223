// The window tree as the program sees it: parents and children, SetParent, and the
// z-order of siblings and of top-level windows.
#include <vector>

#include "platform/user/user_test.h"

namespace user_test {
namespace {

using WindowTreeTest = UserTest;

// The children of `parent`, the top of the z-order first.
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> out;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below; null ends the walk, so a
    // parent without children gives an empty list.
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(h);
    return out;
}

// The top-level windows, the top of the z-order first.
std::vector<HWND> TopLevels() {
    std::vector<HWND> out;
    // The callback is a plain function pointer, so the lambda can capture nothing and the list
    // travels in the LPARAM. EnumWindows makes its calls before it returns, while out still lives.
    EnumWindows(
        [](HWND h, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// For a WS_CHILD window the menu argument carries the child's id, which GetDlgItem looks up. The
// cast to INT_PTR widens the int to pointer size first.
HWND MakeChild(HWND parent, int id) {
    return CreateWindowExW(0, testing_support::RecordingClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0,
                           10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           nullptr, nullptr);
}

TEST_F(WindowTreeTest, SetParentMovesAChildToTheTopOfItsNewParentAndOutOfItsOldOne) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    HWND a1 = MakeChild(a, 1);
    HWND a2 = MakeChild(a, 2);
    HWND a3 = MakeChild(a, 3);
    HWND b1 = MakeChild(b, 4);
    ASSERT_EQ(ChildrenOf(a), (std::vector<HWND>{a1, a2, a3})) << "in the order of creation";

    EXPECT_EQ(SetParent(a2, b), a) << "the old parent";
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{a1, a3}));
    EXPECT_EQ(ChildrenOf(b), (std::vector<HWND>{a2, b1}));
    EXPECT_EQ(GetParent(a2), b);
    EXPECT_TRUE(IsChild(b, a2));
    EXPECT_FALSE(IsChild(a, a2));
    EXPECT_EQ(GetDlgItem(b, 2), a2);
    EXPECT_EQ(GetDlgItem(a, 2), nullptr);
    EXPECT_EQ(GetAncestor(a2, GA_ROOT), b);

    // Refused: a window cannot go under itself or under one of its own children.
    SetLastError(0);
    // The last error was set to 0 first, so the code read below comes from this call. Null here
    // means refusal; in the next test it means that there was no old parent.
    EXPECT_EQ(SetParent(b, a2), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetParent(a2, a2), nullptr);
    EXPECT_EQ(GetParent(a2), b);
    EXPECT_EQ(ChildrenOf(b), (std::vector<HWND>{a2, b1}));
    DestroyWindow(b);
    EXPECT_FALSE(IsWindow(a2)) << "it went with its new parent";
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{a1, a3}));
    DestroyWindow(a);
}

TEST_F(WindowTreeTest, SetParentTurnsAChildIntoATopLevelWindowAndBack) {
    HWND a = MakeWindow("a");
    HWND b = MakeWindow("b");
    HWND a1 = MakeChild(a, 1);
    // A snapshot from which the later lists are built. With b in front there is no topmost window
    // above it, so the place for a1 is the very first.
    const std::vector<HWND> before = TopLevels();
    ASSERT_EQ(before.front(), b);

    EXPECT_EQ(SetParent(a1, nullptr), a);
    EXPECT_EQ(ChildrenOf(a), std::vector<HWND>{});
    std::vector<HWND> expected = before;
    expected.insert(expected.begin(), a1);
    EXPECT_EQ(TopLevels(), expected) << "at the top of the z-order";
    // The style follows the parent: WS_CHILD is cleared here, which Windows itself leaves to the
    // caller.
    EXPECT_FALSE(GetWindowLongW(a1, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetParent(a1), nullptr);
    EXPECT_EQ(GetAncestor(a1, GA_ROOT), a1);

    // And a top-level window into a child: out of the z-order, with the child styles.
    SetWindowLongW(a1, GWL_STYLE, GetWindowLongW(a1, GWL_STYLE) | WS_POPUP);
    // WS_POPUP was added just before, so that its absence below shows that SetParent removed it.
    EXPECT_EQ(SetParent(a1, b), nullptr) << "it had no parent";
    EXPECT_EQ(TopLevels(), before);
    EXPECT_EQ(ChildrenOf(b), std::vector<HWND>{a1});
    const LONG_PTR style = GetWindowLongW(a1, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    DestroyWindow(b);
    DestroyWindow(a);
}

TEST_F(WindowTreeTest, TopLevelWindowsStackInTheirBandAndRaiseWhatTheyOwn) {
    HWND owner = MakeWindow("owner");
    // For a popup the last argument makes an owner, not a parent: owned stays in the top-level
    // list.
    HWND owned = MakeWindow("owned", WS_POPUP | WS_VISIBLE, owner);
    HWND other = MakeWindow("other");
    HWND topmost = MakeWindow("topmost");
    SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(TopLevels(), (std::vector<HWND>{topmost, other, owned, owner}));

    HWND fresh = MakeWindow("fresh");
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost, fresh, other, owned, owner}))
        << "a new window goes below the topmost ones";

    SetWindowPos(fresh, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost, other, owned, owner, fresh}));
    // The second argument is the window that is to stand above: fresh leaves the bottom for the
    // place between other and owned.
    SetWindowPos(fresh, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost, other, fresh, owned, owner}))
        << "just below the window it is put after";

    BringWindowToTop(owner);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost, owned, owner, other, fresh}))
        << "the owner takes what it owns along, and stays under it";
    EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), owned);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    EXPECT_EQ(GetWindow(owner, GW_HWNDFIRST), topmost);
    // owned has no parent, so GA_ROOT would stop at it; GA_ROOTOWNER goes on through the owner.
    EXPECT_EQ(GetAncestor(owned, GA_ROOTOWNER), owner);

    // Raising other next shows that the band is gone: it could not pass topmost while that was
    // still a topmost window.
    SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{other, topmost, owned, owner, fresh}))
        << "no longer topmost";
    // owned comes before owner, because destroying an owner destroys what it owns and would leave
    // a dead handle for the next call.
    for (HWND h : {fresh, topmost, other, owned, owner}) DestroyWindow(h);
}

TEST_F(WindowTreeTest, ChildrenRestackAmongTheirSiblings) {
    HWND a = MakeWindow("a");
    HWND c1 = MakeChild(a, 1);
    HWND c2 = MakeChild(a, 2);
    HWND c3 = MakeChild(a, 3);
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(c3, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{c3, c1, c2}));
    SetWindowPos(c3, HWND_BOTTOM, 0, 0, 0, 0, keep);
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{c1, c2, c3}));
    SetWindowPos(c1, c2, 0, 0, 0, 0, keep);
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{c2, c1, c3}));
    // a is the parent of c3, not a sibling, so it names no place in the list.
    SetWindowPos(c3, a, 0, 0, 0, 0, keep);
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{c3, c2, c1})) << "after no sibling: the top";
    BringWindowToTop(c1);
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{c1, c3, c2}));
    EXPECT_EQ(GetWindow(c3, GW_HWNDFIRST), c1);
    EXPECT_EQ(GetWindow(c3, GW_HWNDLAST), c2);
    DestroyWindow(c2);
    EXPECT_EQ(ChildrenOf(a), (std::vector<HWND>{c1, c3}));
    DestroyWindow(a);
}

TEST_F(WindowTreeTest, FindWindowTakesAClassByItsNameInAnyCaseOrByItsAtom) {
    WNDCLASSW cls;
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"Finder";
    const ATOM atom = RegisterClassW(&cls);
    ASSERT_NE(atom, 0);
    // Both windows have the same class and title, so only the z-order decides which one is found.
    HWND behind = CreateWindowExW(0, u"Finder", u"标题 ", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND front = CreateWindowExW(0, u"Finder", u"标题 ", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    // An atom goes in the same parameter as a name: MAKEINTATOM puts the number in the low word of
    // a pointer value.
    EXPECT_EQ(FindWindowW(MAKEINTATOM(atom), u"标题 "), front) << "the top of the z-order first";
    // A null title matches any title.
    EXPECT_EQ(FindWindowW(u"FINDER", nullptr), front);
    EXPECT_EQ(FindWindowW(MAKEINTATOM(atom + 1), nullptr), nullptr) << "no class has that atom";
    DestroyWindow(front);
    EXPECT_EQ(FindWindowW(MAKEINTATOM(atom), nullptr), behind);
    DestroyWindow(behind);
    // The class is still registered, but no window of it is left. Unregistering comes last because
    // Windows refuses it while such a window exists.
    EXPECT_EQ(FindWindowW(MAKEINTATOM(atom), nullptr), nullptr);
    EXPECT_TRUE(UnregisterClassW(u"Finder", nullptr));
}

}  // namespace
}  // namespace user_test
