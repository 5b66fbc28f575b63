// The paste buffer as the bytes of the editor's private clipboard format,
// which carries objects from one running editor to another.
//
// A 24-byte header (mode, item count, centre x and y, symbol scale, block
// flag), then the body of the mode: record images of 32-bit little-endian
// layout with 4-byte pointer slots, each followed by what its set slots
// stand for (pins and draw commands of a symbol, a part's texts and
// attributes, a block's parameters and generator settings) and by clipboard
// strings: int32 n, then n characters and a NUL when n > 0.
//
// Whatever sits on the clipboard may come from any program: the reader
// checks every count against its limit and against the bytes left before it
// allocates, ends every fixed text field inside its width, refuses kinds,
// colours and orientations outside their ranges and holds coordinates to
// the sheet's range. Damage makes the whole read fail, leaving the buffer
// empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PasteBuffer;

constexpr std::size_t kClipHeaderSize = 24;
// The writer cuts a text at this many characters; the reader refuses a
// longer one and keeps at most one character less.
constexpr int kClipStringMax = 512;

// The buffer's bytes; empty when there is nothing the format carries (no
// items, or a single junction or graphic).
std::vector<std::uint8_t> WriteClipData(const PasteBuffer& buffer);
// Fills the buffer (emptied first) from the bytes: the number of bytes
// consumed, or 0 when the data is short, damaged or carries nothing, with
// the buffer left empty. Parts keep their own symbol copies and model links
// and are bound to no symbol of any schematic.
std::size_t ReadClipData(const std::uint8_t* data, std::size_t size, PasteBuffer* buffer);
