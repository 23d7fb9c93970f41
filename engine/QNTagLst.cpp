/*
 * Keeps one singly linked list of tags per slot in ascending index order, plus a cursor per slot.
 * FindTag walks a list from its head to give a position and leaves the cursor just before it.
 * ShiftTags and DeleteTags work from those positions, and AddTag links a new tag in by its index.
 */
#include "engine/QNTagLst.h"

#include <algorithm>

namespace qn {

std::array<Tag*, kSlotCount> TagLists{};
std::array<Tag*, kSlotCount> TagCursors{};

namespace {

// Counts position links from the head; null when the list is shorter.
Tag* TagAt(int32_t slot, int32_t position) {
  Tag* t = TagLists[slot];
  for (int32_t p = 0; t && p < position; ++p) t = t->Next;
  return t;
}

}  // namespace

int32_t FindTag(int32_t slot, int32_t index) {
  Tag* t = TagLists[slot];
  if (!t) return -1;
  Tag* before = nullptr;
  int32_t position = 0;
  while (t && t->Index < index) {
    before = t;
    t = t->Next;
    ++position;
  }
  // At position 0 there is no tag before, so the cursor takes the head; callers tell the cases
  // apart by position.
  TagCursors[slot] = before ? before : TagLists[slot];
  return position;
}

void FreeTagList(int32_t slot) {
  Tag* t = TagLists[slot];
  while (t) {
    Tag* next = t->Next;
    delete t;
    t = next;
  }
  TagLists[slot] = nullptr;
  TagCursors[slot] = nullptr;
}

void ShiftTags(int32_t slot, int32_t index, int32_t count) {
  const int32_t k = FindTag(slot, index);
  if (k < 0) return;
  // Sum taken in 64 bits and clamped, so indices saturate instead of overflowing.
  for (Tag* t = k == 0 ? TagLists[slot] : TagCursors[slot]->Next; t; t = t->Next)
    t->Index = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(t->Index) + count, INT32_MIN, INT32_MAX));
}

void DeleteTags(int32_t slot, int32_t from, int32_t to) {
  if (!TagLists[slot]) return;
  const int32_t c = FindTag(slot, from);
  const int32_t d = FindTag(slot, to);
  // Example: indices 2, 5, 9 with from 4, to 9 give c 1, d 2, so only 5 goes.
  if (c >= d) return;
  Tag* before = c == 0 ? nullptr : TagAt(slot, c - 1);
  Tag* t = before ? before->Next : TagLists[slot];
  for (int32_t p = c; p < d; ++p) {
    Tag* next = t->Next;
    delete t;
    t = next;
  }
  if (before)
    before->Next = t;
  else
    TagLists[slot] = t;
  if (!TagLists[slot]) {
    FreeTagList(slot);
    return;
  }
  // The last search stopped on a removed tag; the one before the gap stays.
  TagCursors[slot] = before ? before : TagLists[slot];
}

void AddTag(int32_t slot, int32_t index) {
  Tag* tag = new Tag{index, nullptr};
  Tag** link = &TagLists[slot];
  while (*link && (*link)->Index <= index) link = &(*link)->Next;
  tag->Next = *link;
  *link = tag;
}

}  // namespace qn
