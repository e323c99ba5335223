// The window table's tree on its own: windows made by hand, linked, relinked, restacked
// and removed, without threads, messages or the lock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/user/window_table.h"

namespace {

using platform::Window;
using platform::WindowClass;
using platform::WindowTable;

// Hands out windows already linked into table_. The table holds the shared_ptr, so the raw
// pointers that the helpers return serve only while the window is in the table. A new top-level
// window goes to the front of its band, a new child behind its siblings; the expected lists below
// rest on that difference.
class WindowTableTest : public ::testing::Test {
protected:
    Window* TopLevel(DWORD exStyle = 0, HWND owner = nullptr) {
        auto w = Make(WS_POPUP);
        w->exStyle = exStyle;
        w->owner = owner;
        return table_.Add(std::move(w));
    }
    // parent must not be null and must be made first, since its handle is read here. Ids may
    // repeat among siblings.
    Window* Child(const Window* parent, UINT_PTR id = 0) {
        auto w = Make(WS_CHILD);
        w->parent = parent->hwnd;
        w->id = id;
        return table_.Add(std::move(w));
    }
    std::vector<HWND> Children(const Window* parent) const { return parent->children; }
    std::vector<HWND> TopLevels() const { return table_.topLevels(); }

    WindowTable table_;

private:
    // Makes a window with a handle but in no list yet; Add links it, once the caller has filled in
    // the rest.
    std::shared_ptr<Window> Make(DWORD style) {
        auto w = std::make_shared<Window>();
        w->hwnd = table_.Allocate(1001);
        w->style = style;
        return w;
    }
};

TEST_F(WindowTableTest, RelinkingKeepsEveryListInOrderAndRefusesACycle) {
    Window* a = TopLevel();
    Window* b = TopLevel();
    Window* topmost = TopLevel(WS_EX_TOPMOST);
    Window* a1 = Child(a);
    Window* a2 = Child(a);
    Window* a3 = Child(a);
    Window* b1 = Child(b);
    ASSERT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, b->hwnd, a->hwnd}));
    ASSERT_EQ(Children(a), (std::vector<HWND>{a1->hwnd, a2->hwnd, a3->hwnd}));

    // Under another parent: on top of its new siblings, gone from the old list.
    ASSERT_TRUE(table_.Relink(a2, b));
    EXPECT_EQ(Children(a), (std::vector<HWND>{a1->hwnd, a3->hwnd}));
    // a2 goes before b1, though a new child would have gone after it: Relink inserts at the front,
    // Add at the end.
    EXPECT_EQ(Children(b), (std::vector<HWND>{a2->hwnd, b1->hwnd}));
    EXPECT_EQ(a2->parent, b->hwnd);
    EXPECT_EQ(table_.Siblings(*a2), &b->children);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, b->hwnd, a->hwnd}));

    // Out of the tree's children: a top-level window at the top of its band.
    ASSERT_TRUE(table_.Relink(a2, nullptr));
    EXPECT_EQ(Children(b), std::vector<HWND>{b1->hwnd});
    // a2 has no WS_EX_TOPMOST, so the front of its band is index 1, behind topmost.
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, a2->hwnd, b->hwnd, a->hwnd}));
    EXPECT_FALSE(a2->IsChild());
    EXPECT_EQ(a2->parent, nullptr);
    EXPECT_EQ(table_.Siblings(*a2), &table_.topLevels());

    // A top-level window under a child: out of the z-order, a child without an owner.
    b->owner = a->hwnd;
    ASSERT_TRUE(table_.Relink(b, a2));
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, a2->hwnd, a->hwnd}));
    EXPECT_EQ(Children(a2), std::vector<HWND>{b->hwnd});
    EXPECT_TRUE(b->IsChild());
    // The owner was set just before Relink so that this can tell whether becoming a child clears
    // it.
    EXPECT_EQ(b->owner, nullptr);
    // b1 was not relinked itself: it moved with b, and the way up is now b1, b, a2.
    EXPECT_EQ(table_.Root(b1), a2);

    // Nothing changes when the new parent is the window itself or lies inside it.
    EXPECT_FALSE(table_.Relink(a2, b1));
    // Putting a2 under b1 would close the ring a2, b, b1, a2, and a walk up the parents would find
    // no top.
    EXPECT_FALSE(table_.Relink(b, b));
    EXPECT_EQ(Children(a2), std::vector<HWND>{b->hwnd});
    EXPECT_EQ(Children(b), std::vector<HWND>{b1->hwnd});
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, a2->hwnd, a->hwnd}));
}

// a2 and a3 share the id 2, so the lookup by id can show that a removed window gives way to its
// twin.
TEST_F(WindowTableTest, RemovingUnlinksFromTheParentOrFromTheZOrder) {
    Window* a = TopLevel();
    Window* b = TopLevel();
    Window* a1 = Child(a, 1);
    Window* a2 = Child(a, 2);
    Window* a3 = Child(a, 2);
    // Kept apart because a2 must not be read once Remove has dropped the window from the table.
    const HWND gone = a2->hwnd;
    table_.Remove(gone);
    EXPECT_EQ(table_.Get(gone), nullptr);
    EXPECT_EQ(Children(a), (std::vector<HWND>{a1->hwnd, a3->hwnd}));
    EXPECT_EQ(table_.ChildWithId(*a, 2), a3->hwnd) << "the removed one no longer answers";
    table_.Remove(b->hwnd);
    EXPECT_EQ(TopLevels(), std::vector<HWND>{a->hwnd});
    EXPECT_EQ(table_.Count(), 3u);
}

TEST_F(WindowTableTest, RaisingBringsOwnedWindowsAlongAndTellsWhetherTheOrderChanged) {
    Window* owner = TopLevel();
    Window* owned = TopLevel(0, owner->hwnd);
    Window* ownedByOwned = TopLevel(0, owned->hwnd);
    Window* other = TopLevel();
    Window* topmost = TopLevel(WS_EX_TOPMOST);
    ASSERT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, other->hwnd, ownedByOwned->hwnd,
                                              owned->hwnd, owner->hwnd}));

    // The three windows move as one block past other and keep their order: ownedByOwned lands at
    // index 1, the owner at 3.
    EXPECT_TRUE(table_.RaiseTopLevel(owner));
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, ownedByOwned->hwnd, owned->hwnd,
                                              owner->hwnd, other->hwnd}))
        << "below the topmost window, with what it owns above it";
    EXPECT_FALSE(table_.RaiseTopLevel(owner)) << "already there";
    EXPECT_FALSE(table_.RaiseTopLevel(topmost));
    EXPECT_TRUE(table_.RaiseTopLevel(other));
    EXPECT_EQ(TopLevels().at(1), other->hwnd);
}

TEST_F(WindowTableTest, RestackingPutsAWindowBelowAnotherOrAtTheBottom) {
    Window* a = TopLevel();
    Window* b = TopLevel();
    Window* c = TopLevel();
    Window* topmost = TopLevel(WS_EX_TOPMOST);
    Window* child = Child(a);
    table_.RestackTopLevel(c, HWND_BOTTOM);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, b->hwnd, a->hwnd, c->hwnd}));
    table_.RestackTopLevel(c, b->hwnd);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, b->hwnd, c->hwnd, a->hwnd}));
    // child is in a's list, not in the top-level one, so there is no place below it to take; a
    // goes to index 1, still behind topmost.
    table_.RestackTopLevel(a, child->hwnd);
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, a->hwnd, b->hwnd, c->hwnd}))
        << "below a window that is not top-level: the top of its band";

    Window* c1 = Child(c);
    Window* c2 = Child(c);
    Window* c3 = Child(c);
    table_.RestackChild(c1, HWND_BOTTOM);
    EXPECT_EQ(Children(c), (std::vector<HWND>{c2->hwnd, c3->hwnd, c1->hwnd}));
    table_.RestackChild(c1, HWND_TOPMOST);
    EXPECT_EQ(Children(c), (std::vector<HWND>{c1->hwnd, c2->hwnd, c3->hwnd}));
    // Taking c1 out moves c3 from index 2 to 1, so the place just below it is the end.
    table_.RestackChild(c1, c3->hwnd);
    EXPECT_EQ(Children(c), (std::vector<HWND>{c2->hwnd, c3->hwnd, c1->hwnd}));
    table_.RestackChild(c1, child->hwnd);
    EXPECT_EQ(Children(c), (std::vector<HWND>{c1->hwnd, c2->hwnd, c3->hwnd}))
        << "below a window that is not a sibling: the top";
    EXPECT_EQ(TopLevels(), (std::vector<HWND>{topmost->hwnd, a->hwnd, b->hwnd, c->hwnd}));
}

TEST_F(WindowTableTest, FindingATopLevelWindowByClassAndTitle) {
    auto dialog = std::make_shared<WindowClass>();
    dialog->name = u"Dialog";
    Window* countdown = TopLevel();
    countdown->cls = dialog;
    countdown->text = u"倒计时 ";
    // Same class and title as countdown and in front of it: a search that did not pass over
    // destroying windows would find this one first.
    Window* going = TopLevel();
    going->cls = dialog;
    going->text = u"倒计时 ";
    going->destroying = true;
    Window* classless = TopLevel();
    classless->text = u"鸣钟精灵 ";
    ASSERT_EQ(TopLevels(), (std::vector<HWND>{classless->hwnd, going->hwnd, countdown->hwnd}));

    // An empty optional leaves that property open; a null found means that no window may match.
    struct Case {
        std::optional<std::u16string_view> className;
        std::optional<std::u16string_view> title;
        HWND found;
    };
    // The front of the z-order wins. With both properties open that is classless; with only the
    // class given, classless and going are passed over and countdown is left.
    const Case cases[] = {
        {u"Dialog", u"倒计时 ", countdown->hwnd},
        {u"DIALOG", u"倒计时 ", countdown->hwnd},     // class names ignore case
        {std::nullopt, u"倒计时 ", countdown->hwnd},  // not the one being destroyed
        {u"Dialog", u"倒计时", nullptr},              // titles match exactly
        {u"Dialog", std::nullopt, countdown->hwnd},
        {std::nullopt, std::nullopt, classless->hwnd},
        {u"Dialog", u"鸣钟精灵 ", nullptr},  // a window without a class has none
        {std::nullopt, u"鸣钟精灵 ", classless->hwnd},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(table_.FindTopLevel(cases[i].className, cases[i].title), cases[i].found)
            << "case " << i;
    }
}

}  // namespace
