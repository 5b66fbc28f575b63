// The sheets record of the schematic file: the page count, the current page
// and the 100 PageInfo records, 1608 bytes little-endian. A page name is only
// a presence flag in the record; its text follows the record in the file.
#pragma once

#include <cstdint>

#include "common/byte_codec.h"
#include "schematic/model/pages.h"

constexpr std::size_t kPageInfoSize = 16;
constexpr std::size_t kSheetsRecordSize = 8 + kMaxPages * kPageInfoSize;

void WritePageInfoImage(qv::ByteWriter& out, const PageInfo& info);
// Reads one record; the name stays null and *hasName tells whether the
// record said a name follows.
bool ReadPageInfoImage(qv::ByteReader& in, PageInfo* info, bool* hasName);

// The record of gPageCount, gCurrentPage and gPageInfo.
void WriteSheetsRecord(qv::ByteWriter& out);
// Reads a record into the given fields (names null; hasName may be null).
// false when the record is cut short; the counts are not checked here.
bool ReadSheetsRecord(qv::ByteReader& in, std::int32_t* pageCount, std::int32_t* currentPage,
                      PageInfo (&info)[kMaxPages], bool (*hasName)[kMaxPages]);
