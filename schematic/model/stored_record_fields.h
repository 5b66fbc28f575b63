// Fields of the record images that older schematic files store: pointer
// slots, fixed text fields and the copy of a stored text into a current
// record's field.
#pragma once

#include <cstddef>
#include <cstring>

#include "common/byte_codec.h"

namespace stored_record {

// A 4-byte pointer slot: only whether it was set means anything on disk.
inline bool Slot(qv::ByteReader& in) { return in.U32() != 0; }

// A fixed text field; it ends inside its width whatever the file holds.
template <std::size_t N>
void Field(qv::ByteReader& in, char (&field)[N]) {
  in.Bytes(field, N);
  field[N - 1] = '\0';
}

// A text into a field, at most limit characters (never more than the field
// holds). The source need not end inside its own field: never look past
// the limit.
template <std::size_t N>
void CopyCut(char (&target)[N], const char* source, std::size_t limit) {
  std::size_t n = strnlen(source, limit);
  if (n > N - 1) n = N - 1;
  std::memset(target, 0, N);
  std::memcpy(target, source, n);
}

}  // namespace stored_record
