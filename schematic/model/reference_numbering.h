// Part references such as R12: the per-circuit counters from which new parts
// are numbered, and the Renumber Parts command.
//
// Every circuit record holds 26 counters, one per prefix letter in the order
// of kReferenceLetters; a counter holds the highest number of its letter in
// use. Every page entry keeps a copy of its top-level circuit's counters, so
// top-level numbers stay unique across the pages.
#pragma once

#include <cstdint>

struct PartRecord;
struct SchematicDocument;

constexpr int kReferenceCounterCount = 26;
constexpr char kReferenceLetters[] = "BCDEFGHIJKLMNOQRSTUVWXZPAY";

int ReferenceLetterIndex(const PartRecord* part);
int ReferenceNumber(const PartRecord* part);
void NoteReferenceNumber(int index, const PartRecord* part);
int RecountReferences();
int RecountReferences(SchematicDocument& document);
int NextReferenceNumber(const PartRecord* part, int* outIndex);
void SetReferenceCounter(int index, int value);
void FormatPartReference(PartRecord* part, int number);
void ClearReferenceCounters(std::int32_t* counters);
void SavePageReferenceCounters(SchematicDocument& document);
void LoadPageReferenceCounters();
void LoadPageReferenceCounters(SchematicDocument& document);
void ClearAllReferenceCounters();
void CopyReferenceCountersToPages();
void RenumberParts();
