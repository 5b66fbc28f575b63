/*
 * Converts the document's page table to and from a fixed-size record: two leading words, then one
 * 16-byte entry per page slot, used or not.
 */
#include "schematic/model/sheets_record.h"

#include "schematic/model/schematic_state.h"

void WritePageInfoImage(qv::ByteWriter& out, const PageInfo& info) {
  out.I32(info.firstNode);
  out.I32(info.lastNode);
  out.I32(info.renumber);
  out.U32(info.name ? 1 : 0);
}

bool ReadPageInfoImage(qv::ByteReader& in, PageInfo* info, bool* hasName) {
  info->firstNode = in.I32();
  info->lastNode = in.I32();
  info->renumber = in.I32();
  *hasName = in.U32() != 0;
  // The old pointer is overwritten without being freed, so the entry must not own a name when it
  // comes in here.
  info->name = nullptr;
  return in.ok();
}

void WriteSheetsRecord(qv::ByteWriter& out) {
  out.I32(Doc().gPageCount);
  out.I32(Doc().gCurrentPage);
  for (const PageInfo& info : Doc().gPageInfo) WritePageInfoImage(out, info);
}

bool ReadSheetsRecord(qv::ByteReader& in, std::int32_t* pageCount, std::int32_t* currentPage,
                      PageInfo (&info)[kMaxPages], bool (*hasName)[kMaxPages]) {
  *pageCount = in.I32();
  *currentPage = in.I32();
  for (int i = 0; i < kMaxPages; ++i) {
    bool named = false;
    ReadPageInfoImage(in, &info[i], &named);
    if (hasName) (*hasName)[i] = named;
  }
  return in.ok();
}
