#pragma once
// Per-slot tag lists: marks on sample indices, kept in ascending order of
// index, that follow the samples when points are inserted or deleted.

#include <array>
#include <cstdint>

#include "engine/QNglobal.h"

namespace qn {

struct Tag {
  int32_t Index = 0;
  Tag* Next = nullptr;
};

// First tag of each slot's list; null = no tags.
extern std::array<Tag*, kSlotCount> TagLists;
// Where the last search of each slot stopped.
extern std::array<Tag*, kSlotCount> TagCursors;

// Position of the first tag at or after index (the tag count when there is
// none), -1 for a slot without tags. Leaves the slot's cursor on the tag
// before that position, or on the first tag for position 0.
int32_t FindTag(int32_t slot, int32_t index);
void FreeTagList(int32_t slot);
// Adds count to the index of every tag at or after index.
void ShiftTags(int32_t slot, int32_t index, int32_t count);
// Removes the tags at from .. to - 1.
void DeleteTags(int32_t slot, int32_t from, int32_t to);
// Puts a tag into the slot's list behind those with the same index.
void AddTag(int32_t slot, int32_t index);

}  // namespace qn
