/*
 * Tests the list view's state without a window: items, columns, focus, selection, selection mark
 * and scroll position. State changes take two steps, since PlanState and PlanSelectOnly return a
 * list of changes and Apply carries out one of them; the tests compare the plans directly or run
 * them through ApplyAll. ModelWith supplies numbered rows, by default with single selection. Page
 * sizes are passed in as row counts, so no drawing is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "platform/controls/list_view_model.h"

namespace {

using platform::ItemStateChange;
using platform::ListViewItem;
using platform::ListViewModel;

constexpr UINT kSel = LVIS_SELECTED;
constexpr UINT kFoc = LVIS_FOCUSED;
constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;

// The row label is one character counted up from '0', so rows past 9 get the characters after '9':
// row 10 is "row :". Tests that compare texts stay within the first ten rows.
ListViewModel ModelWith(int items, bool single = true) {
    ListViewModel model;
    model.SetSingleSelection(single);
    for (int i = 0; i < items; ++i) {
        ListViewItem item;
        item.texts = {u"row " + std::u16string(1, static_cast<char16_t>(u'0' + i))};
        model.InsertItem(i, item);
    }
    return model;
}

void ApplyAll(ListViewModel& model, const std::vector<ItemStateChange>& changes) {
    for (const ItemStateChange& c : changes) model.Apply(c);
}

// Reads just the focus and selection bits; other state bits do not show up in the result.
std::vector<UINT> States(const ListViewModel& model) {
    std::vector<UINT> states;
    for (int i = 0; i < model.itemCount(); ++i) states.push_back(model.State(i, kBoth));
    return states;
}

TEST(ListViewModelTest, InsertAndDeleteKeepFocusSelectionAndMarkOnTheirItems) {
    ListViewModel model = ModelWith(4);
    // This is the model's first selection, so it also places the mark on row 2.
    ApplyAll(model, model.PlanState(2, kBoth, kBoth));
    ASSERT_EQ(model.selectionMark(), 2);

    // Inserting above moves everything down one.
    ListViewItem fresh;
    fresh.texts = {u"new"};
    // The focus and mark follow the item, not the index: both go from 2 to 3, where the text is
    // still "row 2".
    EXPECT_EQ(model.InsertItem(0, fresh), 0);
    EXPECT_EQ(model.FocusedItem(), 3);
    EXPECT_EQ(model.selectionMark(), 3);
    EXPECT_EQ(model.Text(3, 0), u"row 2");
    // Past the end appends; a negative index is refused.
    EXPECT_EQ(model.InsertItem(99, fresh), 5);
    EXPECT_EQ(model.InsertItem(-1, fresh), -1);

    // Deleting above moves them up; deleting the focused item hands focus to its successor.
    EXPECT_TRUE(model.DeleteItem(0));
    EXPECT_EQ(model.FocusedItem(), 2);
    // The focused "row 2" goes and "row 3" moves up into index 2, so the focus number stays the
    // same although the item is another one.
    EXPECT_TRUE(model.DeleteItem(2));
    EXPECT_EQ(model.FocusedItem(), 2);
    EXPECT_EQ(model.State(2, kSel), 0u) << "selection is not handed on";
    EXPECT_EQ(model.selectionMark(), 2);
    EXPECT_FALSE(model.DeleteItem(7));

    // Deleting the last items leaves no focus and no mark.
    while (model.itemCount() > 0) model.DeleteItem(model.itemCount() - 1);
    EXPECT_EQ(model.FocusedItem(), -1);
    EXPECT_EQ(model.selectionMark(), -1);

    // Starts again with a fresh model, so that clearing everything at once is tested with focus,
    // selection and mark in place.
    model = ModelWith(3);
    ApplyAll(model, model.PlanState(1, kBoth, kBoth));
    model.DeleteAllItems();
    EXPECT_EQ(model.itemCount(), 0);
    EXPECT_EQ(model.selectionMark(), -1);
    EXPECT_EQ(model.topIndex(), 0);
}

// Both bits can belong to one item only in a single-selection list, so inserting an item that
// carries them has to clear them on row 0.
TEST(ListViewModelTest, InsertedItemWithStateTakesItFromTheOthers) {
    ListViewModel model = ModelWith(2);
    ApplyAll(model, model.PlanState(0, kBoth, kBoth));
    ListViewItem item;
    item.state = kBoth;
    EXPECT_EQ(model.InsertItem(2, item), 2);
    EXPECT_EQ(States(model), (std::vector<UINT>{0, 0, kBoth}));
    EXPECT_EQ(model.selectionMark(), 0) << "the mark stays where it was set first";
}

// A planned change reads {item, state before, state after}. Items that lose a bit come before the
// one that gains it, and an item appears once even if both bits change. Moving just the selection
// from row 0 to row 2 gives {0, kBoth, kFoc} and then {2, 0, kSel}. Item -1 addresses all items:
// clearing works, and so does selecting in a multiple-selection list, but a single selection or
// the focus cannot be shared and the plan is empty.
TEST(ListViewModelTest, PlannedStateChanges) {
    struct Case {
        const char* name;
        bool single;
        std::vector<UINT> before;
        int item;
        UINT state;
        UINT mask;
        std::vector<ItemStateChange> plan;
    };
    const Case cases[] = {
        {"select and focus the first row", true, {0, 0, 0}, 0, kBoth, kBoth, {{0, 0, kBoth}}},
        {"single selection moves",
         true,
         {kBoth, 0, 0},
         2,
         kSel,
         kSel,
         {{0, kBoth, kFoc}, {2, 0, kSel}}},
        {"focus moves, selection stays",
         true,
         {kBoth, 0, 0},
         1,
         kFoc,
         kFoc,
         {{0, kBoth, kSel}, {1, 0, kFoc}}},
        {"both move in one change per item",
         true,
         {kBoth, 0, 0},
         1,
         kBoth,
         kBoth,
         {{0, kBoth, 0}, {1, 0, kBoth}}},
        {"multiple selection adds", false, {kSel, 0, 0}, 1, kSel, kSel, {{1, 0, kSel}}},
        {"nothing to change", true, {kBoth, 0, 0}, 0, kBoth, kBoth, {}},
        {"deselect", true, {kBoth, 0, 0}, 0, 0, kSel, {{0, kBoth, kFoc}}},
        {"no such item", true, {0, 0, 0}, 3, kBoth, kBoth, {}},
        {"deselect every item",
         false,
         {kSel, kFoc, kSel},
         -1,
         0,
         kBoth,
         {{0, kSel, 0}, {1, kFoc, 0}, {2, kSel, 0}}},
        {"select every item", false, {0, kSel, 0}, -1, kSel, kSel, {{0, 0, kSel}, {2, 0, kSel}}},
        {"every item cannot share a single selection", true, {0, 0, 0}, -1, kSel, kSel, {}},
        {"every item cannot share the focus", false, {0, 0, 0}, -1, kFoc, kFoc, {}},
        {"other bits of the mask are kept",
         true,
         {LVIS_CUT, 0, 0},
         0,
         kSel,
         kSel,
         {{0, LVIS_CUT, LVIS_CUT | kSel}}},
    };
    for (const Case& c : cases) {
        ListViewModel model = ModelWith(3, c.single);
        // The states are written directly, so a case can start from any combination without going
        // through the planning it tests.
        for (int i = 0; i < 3; ++i) model.Item(i)->state = c.before[static_cast<std::size_t>(i)];
        EXPECT_EQ(model.PlanState(c.item, c.state, c.mask), c.plan) << c.name;
    }
}

TEST(ListViewModelTest, SelectionMark) {
    ListViewModel model = ModelWith(5);
    EXPECT_EQ(model.selectionMark(), -1);
    // The first selection sets the mark; later selections made by the program leave it.
    ApplyAll(model, model.PlanState(1, kBoth, kBoth));
    EXPECT_EQ(model.selectionMark(), 1);
    ApplyAll(model, model.PlanState(3, kBoth, kBoth));
    EXPECT_EQ(model.selectionMark(), 1);
    // Setting the mark returns the previous one, here 1.
    EXPECT_EQ(model.SetSelectionMark(4), 1);
    EXPECT_EQ(model.selectionMark(), 4);
    // The list has rows 0 to 4; index 9 still returns the old mark 4 but clears it.
    EXPECT_EQ(model.SetSelectionMark(9), 4);
    EXPECT_EQ(model.selectionMark(), -1) << "no such item: no mark";
}

TEST(ListViewModelTest, NavigationKeysStopAtTheEnds) {
    struct Case {
        UINT vk;
        int focus;  // -1: none
        int top;
        int target;
    };
    // Twenty rows, five to a page.
    const Case cases[] = {
        {VK_DOWN, 0, 0, 1},  {VK_DOWN, 19, 15, 19}, {VK_UP, 5, 1, 4},      {VK_UP, 0, 0, 0},
        {VK_DOWN, -1, 0, 0}, {VK_UP, -1, 0, 0},     {VK_HOME, 12, 8, 0},   {VK_END, 3, 0, 19},
        {VK_NEXT, 0, 0, 4},  {VK_NEXT, 4, 0, 8},    {VK_NEXT, 17, 15, 19}, {VK_PRIOR, 7, 5, 5},
        {VK_PRIOR, 5, 5, 1}, {VK_PRIOR, 2, 2, 0},   {VK_RETURN, 3, 0, -1}, {u'1', 3, 0, -1},
    };
    // A page key goes first to the edge of the visible page and from there moves by four rows, so
    // one row of the old page stays in view. Page down from 0 goes to 4 and from 4 to 8; page up
    // from 7 with row 5 on top goes to 5 and from 5 to 1. Targets are clamped to 0 and 19. Without
    // a focus, both arrows lead to row 0, and keys that do not navigate give -1.
    for (const Case& c : cases) {
        ListViewModel model = ModelWith(20);
        if (c.focus >= 0) ApplyAll(model, model.PlanState(c.focus, kBoth, kBoth));
        model.SetTopIndex(c.top, 5);
        EXPECT_EQ(model.NavigationTarget(c.vk, 5), c.target)
            << "key " << c.vk << " from " << c.focus;
    }
    EXPECT_EQ(ModelWith(0).NavigationTarget(VK_DOWN, 5), -1);
}

TEST(ListViewModelTest, SelectOnlyClearsEveryOtherItem) {
    ListViewModel model = ModelWith(4, false);
    model.Item(0)->state = kSel;
    model.Item(1)->state = kFoc;
    model.Item(3)->state = kSel;
    // Row 2 comes last in the plan although its index is lower than 3: the others are cleared
    // first, in index order.
    EXPECT_EQ(
        model.PlanSelectOnly(2),
        (std::vector<ItemStateChange>{{0, kSel, 0}, {1, kFoc, 0}, {3, kSel, 0}, {2, 0, kBoth}}));
    model = ModelWith(3);
    model.Item(1)->state = kBoth;
    // A row that already holds both bits alone needs no change, and an index beyond the last row
    // plans nothing.
    EXPECT_TRUE(model.PlanSelectOnly(1).empty());
    EXPECT_TRUE(model.PlanSelectOnly(5).empty());
}

TEST(ListViewModelTest, NextItem) {
    ListViewModel model = ModelWith(5, false);
    model.Item(1)->state = kSel;
    model.Item(3)->state = kBoth;
    struct Case {
        int start;
        UINT flags;
        int next;
    };
    const Case cases[] = {
        {-1, LVNI_SELECTED, 1}, {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1}, {-1, LVNI_FOCUSED, 3},
        {-1, LVNI_ALL, 0},      {4, LVNI_ALL, -1},
        {3, LVNI_ABOVE, 2},     {3, LVNI_ABOVE | LVNI_SELECTED, 1},
        {0, LVNI_ABOVE, -1},    {2, LVNI_BELOW, 3},
        {-1, LVNI_TORIGHT, -1}, {-7, LVNI_ALL, 0},
        {99, LVNI_ALL, -1},     {-1, LVNI_SELECTED | LVNI_FOCUSED, 3},
    };
    // The search excludes the start: 1 with LVNI_SELECTED finds 3, not 1. Negative starts begin
    // before the first row. LVNI_ABOVE walks towards row 0, so from 3 it finds 2, or 1 if the row
    // must be selected. Combined state flags must all match, which is why row 1, selected but not
    // focused, is passed over for row 3.
    for (const Case& c : cases)
        EXPECT_EQ(model.NextItem(c.start, c.flags), c.next) << c.start << " " << c.flags;
    EXPECT_EQ(model.SelectedCount(), 2);
}

TEST(ListViewModelTest, ColumnsAndSubItemTexts) {
    ListViewModel model = ModelWith(2);
    EXPECT_EQ(model.InsertColumn(0, {LVCFMT_LEFT, 27, u""}), 0);
    EXPECT_EQ(model.InsertColumn(5, {LVCFMT_LEFT, 213, u""}), 1) << "past the end appends";
    EXPECT_EQ(model.InsertColumn(-1, {}), -1);
    EXPECT_TRUE(model.SetText(0, 1, u"鸣钟精灵 -> 06:00 - 22:00"));
    // There are two columns at this point, yet text for sub-item 2 is accepted: texts are not
    // bound to the existing columns.
    EXPECT_TRUE(model.SetText(0, 2, u"third"));
    EXPECT_EQ(model.Text(0, 1), u"鸣钟精灵 -> 06:00 - 22:00");
    EXPECT_EQ(model.Text(1, 1), u"") << "never set";
    EXPECT_EQ(model.Text(0, 9), u"");
    // The limit itself is the first sub-item index refused.
    EXPECT_FALSE(model.SetText(0, ListViewModel::kMaxSubItems, u"x"));
    EXPECT_FALSE(model.SetText(5, 1, u"x"));

    // Deleting column 1 takes its texts and moves the later ones down.
    EXPECT_TRUE(model.DeleteColumn(1));
    EXPECT_EQ(model.Text(0, 1), u"third");
    // Deleting column 0 leaves the items' own texts.
    EXPECT_TRUE(model.DeleteColumn(0));
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.Text(0, 0), u"row 0");
    EXPECT_FALSE(model.DeleteColumn(0)) << "a list without columns";
}

TEST(ListViewModelTest, ScrollingKeepsTheTopRowInRange) {
    ListViewModel model = ModelWith(20);
    // Scrolls just far enough: with 8 rows shown, row 12 becomes the last one when the top is 12 -
    // 8 + 1 = 5.
    EXPECT_TRUE(model.EnsureVisible(12, 8));
    EXPECT_EQ(model.topIndex(), 5);
    EXPECT_TRUE(model.EnsureVisible(7, 8));
    EXPECT_EQ(model.topIndex(), 5) << "already shown";
    // A row above the page becomes the top row itself.
    EXPECT_TRUE(model.EnsureVisible(2, 8));
    EXPECT_EQ(model.topIndex(), 2);
    EXPECT_FALSE(model.EnsureVisible(20, 8));
    // The top is limited so that the last page stays full: 20 rows less 8 gives 12.
    model.SetTopIndex(50, 8);
    EXPECT_EQ(model.topIndex(), 12);
    while (model.itemCount() > 10) model.DeleteItem(0);
    // After rows are deleted the old top may lie too far down; with 10 rows left the limit is 10 -
    // 8 = 2.
    model.ClampTop(8);
    EXPECT_EQ(model.topIndex(), 2);
    model.SetTopIndex(-3, 8);
    EXPECT_EQ(model.topIndex(), 0);
}

}  // namespace
