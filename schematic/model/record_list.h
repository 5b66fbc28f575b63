// The list work the page's record kinds share.
//
// Wires, junction dots, node labels, texts and parts of the current page each
// form a singly linked list in insertion order with a head, a tail, a count
// and a selected record (schematic_state.h). The list handling is the same for
// every kind; what differs (how a record is released, what a copy keeps)
// comes in as a callable. Every walk stops after the count, so a damaged link
// can never make it run on. Records stay in MemAlloc'd blocks, and copies of
// every kind keep the circuit (owner) of their source.
#pragma once

#include <cstddef>
#include <type_traits>

#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"

// The globals of one kind's list, by reference.
template <typename Record>
struct RecordList {
  Record*& head;
  Record*& tail;
  int& count;
  Record*& selected;
};

template <typename Record>
void AppendRecord(RecordList<Record> list, Record* record) {
  if (list.tail)
    list.tail->next = record;
  else
    list.head = record;
  list.tail = record;
  ++list.count;
}

// Unlinks the record, which follows previous in the list (previous null: it
// is the head), and hands it to release (which frees it); the selection
// forgets it. For walks that delete as they go without searching the list
// again.
template <typename Record, typename Release>
void DeleteRecordAfter(RecordList<Record> list, Record* previous, Record* record, Release release) {
  if (previous)
    previous->next = record->next;
  else
    list.head = record->next;
  if (list.tail == record) list.tail = previous;
  --list.count;
  if (list.count == 0) list.head = list.tail = nullptr;
  if (list.selected == record) list.selected = nullptr;
  release(record);
}

// Unlinks the record and hands it to release (which frees it); the selection
// forgets it. 1, or 0 when it is null or not in the list.
template <typename Record, typename Release>
int DeleteRecord(RecordList<Record> list, Record* record, Release release) {
  if (!record) return 0;
  Record* previous = nullptr;
  Record* r = list.head;
  for (int i = 0; r && i < list.count; ++i, previous = r, r = r->next) {
    if (r != record) continue;
    DeleteRecordAfter(list, previous, r, release);
    return 1;
  }
  return 0;
}

// A release for records that own memory: clear frees what the record holds,
// then the record itself is freed.
template <typename Clear>
auto ReleaseWith(Clear clear) {
  return [clear](auto* record) {
    clear(record);
    MemFree(record);
  };
}

// Releases every record and leaves the list empty with nothing selected.
template <typename Record, typename Release>
void FreeRecordList(RecordList<Record> list, Release release) {
  Record* r = list.head;
  for (int i = 0; r && i < list.count; ++i) {
    Record* next = r->next;
    release(r);
    r = next;
  }
  list.head = list.tail = nullptr;
  list.count = 0;
  list.selected = nullptr;
}

// A chain outside the page's list (saved page, paste buffer) and its count.
template <typename Record, typename Release>
void FreeRecordChain(Record* first, int* countVariable, Release release) {
  Record* r = first;
  for (int i = 0; r && i < *countVariable; ++i) {
    Record* next = r->next;
    release(r);
    r = next;
  }
  *countVariable = 0;
}

// The list copied into one array: fill(slot, source, index) initialises and
// fills each entry. Null with *outCount 0 for an empty list, -1 when out of
// memory.
template <typename Record, typename Fill>
Record* SnapshotRecordList(RecordList<Record> list, int* outCount, Fill fill) {
  *outCount = 0;
  if (list.count <= 0 || !list.head) return nullptr;
  auto* array = static_cast<Record*>(MemAlloc(static_cast<std::size_t>(list.count) * sizeof(Record)));
  if (!array) {
    *outCount = -1;
    return nullptr;
  }
  Record* source = list.head;
  int n = 0;
  for (; source && n < list.count; ++n, source = source->next) {
    fill(&array[n], source, n);
    array[n].owner = source->owner;
  }
  *outCount = n;
  return array;
}

// Appends a record made by make (the kind's New function) for every array
// entry and hands both to fill(record, saved, index). 0 when out of memory.
template <typename Record, typename Make, typename Fill>
int RestoreRecords(const Record* array, int count, Make make, Fill fill) {
  for (int i = 0; i < count; ++i) {
    Record* record = make();
    if (!record) return 0;
    fill(record, &array[i], i);
    record->owner = array[i].owner;
  }
  return 1;
}

// An array of records that own memory: clear releases what one holds.
template <typename Record, typename Clear>
void FreeRecordArray(Record* array, int count, Clear clear) {
  if (!array) return;
  for (int i = 0; i < count; ++i) clear(&array[i]);
  MemFree(array);
}

// A new chain of copies of at most n records from first on; fill(copy,
// source, index) initialises and fills each. Stops early when out of memory;
// *outCount tells how many were made.
template <typename Source, typename Fill>
std::remove_const_t<Source>* CopyRecordChain(int* outCount, Source* first, int n, Fill fill) {
  using Record = std::remove_const_t<Source>;
  *outCount = 0;
  Record* head = nullptr;
  Record* tail = nullptr;
  for (Source* source = first; source && *outCount < n; source = source->next) {
    auto* copy = static_cast<Record*>(MemAlloc(sizeof(Record)));
    if (!copy) break;
    fill(copy, source, *outCount);
    copy->owner = source->owner;
    copy->next = nullptr;
    if (tail)
      tail->next = copy;
    else
      head = copy;
    tail = copy;
    ++*outCount;
  }
  return head;
}

// Shows the record in the highlight colour and makes it the kind's selected
// record. 0 for null.
template <typename Record, typename Redraw>
int SelectRecord(RecordList<Record> list, Record* record, Redraw redraw) {
  if (!record) return 0;
  record->selected = 1;
  record->colour = View().gDrawColours.highlight;
  redraw(record);
  list.selected = record;
  return 1;
}

// The selected record back in its own colour (normalColour(record)), and
// nothing selected.
template <typename Record, typename NormalColour, typename Redraw>
void UnselectRecord(RecordList<Record> list, NormalColour normalColour, Redraw redraw) {
  Record* record = list.selected;
  if (!record) return;
  record->selected = 0;
  record->colour = normalColour(record);
  redraw(record);
  list.selected = nullptr;
}
