/*
 * Exercises the per-slot tag lists. TagLists[slot] heads a list linked through Next, each Tag
 * holding a sample Index, and TagCursors[slot] points at one of its tags or is null. FindTag,
 * ShiftTags and DeleteTags run on lists built with AddTag. Each check reads the indices from head
 * to tail and looks at where the cursor was left. The fixture frees every slot before and after
 * each test, and the table frees again before each case, so no list carries over.
 */
#include "engine/QNTagLst.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace qn {
namespace {

constexpr int kSlot = 1;
// kNoCursor demands a null cursor; kAnyCursor checks no particular tag, only that the cursor is
// null or on the list.
constexpr int kNoCursor = INT_MIN;  // the cursor is null
constexpr int kAnyCursor = INT_MAX;

// Collects the indices in list order, head first.
std::vector<int32_t> Tags(int slot) {
  std::vector<int32_t> out;
  for (Tag* t = TagLists[slot]; t; t = t->Next) out.push_back(t->Index);
  return out;
}

class TagLists_ : public ::testing::Test {
 protected:
  void SetUp() override { FreeAll(); }
  void TearDown() override { FreeAll(); }
  static void FreeAll() {
    for (int s = 0; s < kSlotCount; ++s) FreeTagList(s);
  }
  static void Put(int slot, const std::vector<int32_t>& indices) {
    for (int32_t i : indices) AddTag(slot, i);
  }
};

// One row of the table: the tags added, the operation, what it must return, the indices after it
// and where the cursor must be left.
struct TagCase {
  const char* name;
  std::vector<int32_t> tags;
  std::function<int32_t()> op;  // on kSlot; returns FindTag's result, else 0
  int32_t result;
  std::vector<int32_t> after;
  int32_t cursor;  // index of the tag the cursor is on, kNoCursor or kAnyCursor
};

TEST_F(TagLists_, Table) {
  // FindTag returns how many tags lie below the index, or -1 on an empty list: find(15) on 10, 20,
  // 30 gives 1 and leaves the cursor on 10, the last tag below 15; with none below, the cursor
  // stays on the head.
  auto find = [](int32_t i) { return [i] { return FindTag(kSlot, i); }; };
  // The comma operator makes the shift and delete closures yield 0, so they fit the row's result.
  auto shift = [](int32_t i, int32_t n) { return [i, n] { return ShiftTags(kSlot, i, n), 0; }; };
  auto del = [](int32_t a, int32_t b) { return [a, b] { return DeleteTags(kSlot, a, b), 0; }; };
  const std::vector<int32_t> three = {10, 20, 30};
  // Shifting moves each tag at or above the index by n and clamps at INT_MAX; deleting removes
  // tags in the half-open range [a, b), so del(10, 30) keeps 30 and del(20, 21) drops both 20s.
  const TagCase cases[] = {
      {"find in an empty list", {}, find(5), -1, {}, kNoCursor},
      {"shift an empty list", {}, shift(0, 5), 0, {}, kNoCursor},
      {"delete from an empty list", {}, del(0, 100), 0, {}, kNoCursor},
      {"find between tags", three, find(15), 1, three, 10},
      {"find before the first", three, find(5), 0, three, 10},
      {"find past the last", three, find(40), 3, three, 30},
      {"find on a tag", three, find(20), 1, three, 10},
      {"find on the first", three, find(10), 0, three, 10},
      {"shift from between", three, shift(15, 5), 0, {10, 25, 35}, 10},
      {"shift all", three, shift(0, -3), 0, {7, 17, 27}, 7},
      {"shift past the last", three, shift(31, 5), 0, three, 30},
      {"shift a single tag", {50}, shift(40, 3), 0, {53}, 53},
      {"shift saturates", {10, INT_MAX - 1}, shift(5, 10), 0, {20, INT_MAX}, kAnyCursor},
      {"delete from the first up to the last", three, del(10, 30), 0, {30}, kAnyCursor},
      {"delete the head", three, del(0, 15), 0, {20, 30}, kAnyCursor},
      {"delete the tail", three, del(25, 100), 0, {10, 20}, 20},
      {"delete the middle", three, del(11, 21), 0, {10, 30}, 10},
      {"delete every tag", three, del(0, 31), 0, {}, kNoCursor},
      {"empty range", three, del(20, 20), 0, three, kAnyCursor},
      {"reversed range", three, del(30, 10), 0, three, kAnyCursor},
      {"range between tags", three, del(11, 19), 0, three, kAnyCursor},
      {"equal indices", {10, 20, 20, 30}, del(20, 21), 0, {10, 30}, 10},
  };
  // Each case starts from a fresh list so no earlier case leaves tags behind.
  for (const TagCase& c : cases) {
    FreeAll();
    Put(kSlot, c.tags);
    EXPECT_EQ(c.op(), c.result) << c.name;
    EXPECT_EQ(Tags(kSlot), c.after) << c.name;
    if (c.cursor == kNoCursor) {
      EXPECT_EQ(TagCursors[kSlot], nullptr) << c.name;
    } else if (c.cursor != kAnyCursor) {
      ASSERT_NE(TagCursors[kSlot], nullptr) << c.name;
      EXPECT_EQ(TagCursors[kSlot]->Index, c.cursor) << c.name;
    }
    if (!Tags(kSlot).empty()) {
      // The cursor left behind is a tag of the list, never a released one.
      bool onList = false;
      for (Tag* t = TagLists[kSlot]; t; t = t->Next) onList |= t == TagCursors[kSlot];
      EXPECT_TRUE(onList || TagCursors[kSlot] == nullptr) << c.name;
    }
  }
}

TEST_F(TagLists_, DeletingPointsKeepsTheLaterTagsOnTheirSamples) {
  // Points 10..14 deleted (n = 5), as the working-section command does it.
  Put(kSlot, {5, 10, 12, 14, 15, 20});
  // Deleting [10, 14) leaves 5, 14, 15, 20; shifting from 10 by -5 then gives 5, 9, 10, 15.
  DeleteTags(kSlot, 10, 14);
  ShiftTags(kSlot, 10, -5);
  EXPECT_EQ(Tags(kSlot), (std::vector<int32_t>{5, 9, 10, 15}));
  // A later search and shift work on what is left.
  EXPECT_EQ(FindTag(kSlot, 11), 3);
  ShiftTags(kSlot, 0, 1);
  EXPECT_EQ(Tags(kSlot), (std::vector<int32_t>{6, 10, 11, 16}));
}

TEST_F(TagLists_, InsertingPointsMovesTheTagsFromTheFirstOne) {
  Put(kSlot, {3, 8, 9});
  // 8 and 9 are at or above 8 and move by 4, while 3 stays.
  ShiftTags(kSlot, 8, 4);
  EXPECT_EQ(Tags(kSlot), (std::vector<int32_t>{3, 12, 13}));
}

TEST_F(TagLists_, SlotsAreSeparate) {
  Put(0, {1, 2});
  Put(1, {1, 2});
  Put(2, {1, 2});
  // Only slot 1 is emptied and only slot 2 is shifted.
  DeleteTags(1, 0, 10);
  ShiftTags(2, 0, 5);
  EXPECT_EQ(Tags(0), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(Tags(1).empty());
  EXPECT_EQ(Tags(2), (std::vector<int32_t>{6, 7}));
  // Freeing clears that slot's head and cursor and leaves slot 2 intact.
  FreeTagList(0);
  EXPECT_EQ(TagLists[0], nullptr);
  EXPECT_EQ(TagCursors[0], nullptr);
  EXPECT_EQ(Tags(2), (std::vector<int32_t>{6, 7}));
}

}  // namespace
}  // namespace qn
