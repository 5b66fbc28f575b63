// One field list for both directions of a set-up record image.
//
// A record's fields are listed once, at their offsets, in a function object
// template `operator()(Io& io, Record& record)`; RecordImage runs it with a
// writer (the record const) and ReadRecordImage with a reader, so the
// writer and the reader can never disagree on an offset. Lists are stored
// after the image under their own names: the image holds only their header
// words, which the reader leaves alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/byte_codec.h"
#include "schematic/model/setup_lists.h"

class ImageFieldWriter {
 public:
  explicit ImageFieldWriter(qv::ByteWriter& out) : w_{out} {}
  void Int(std::size_t at, std::int32_t v) { w_.Int(at, v); }
  void Dbl(std::size_t at, double v) { w_.Dbl(at, v); }
  template <std::size_t N>
  void Text(std::size_t at, const char (&t)[N]) {
    w_.Text(at, t);
  }
  // Bytes kept as they are, not a text.
  template <std::size_t N>
  void Raw(std::size_t at, const std::uint8_t (&b)[N]) {
    w_.w.Seek(at);
    w_.w.Bytes(b, N);
  }
  // An unused word: written as 0, skipped on reading.
  void Unused(std::size_t at) { w_.Int(at, 0); }
  // A word that means something in memory only: written, skipped on reading.
  void Stored(std::size_t at, std::int32_t v) { w_.Int(at, v); }
  template <typename List>
  void ListHeader(std::size_t at, const List& list) {
    w_.List(at, list.count);
  }

 private:
  RecordImageWriter w_;
};

class ImageFieldReader {
 public:
  ImageFieldReader(qv::ByteReader& in, std::size_t base) : r_{in, base} {}
  std::size_t base() const { return r_.base; }
  void Int(std::size_t at, std::int32_t& v) { v = r_.Int(at); }
  void Dbl(std::size_t at, double& v) { v = r_.Dbl(at); }
  template <std::size_t N>
  void Text(std::size_t at, char (&t)[N]) {
    r_.Text(at, t);
  }
  template <std::size_t N>
  void Raw(std::size_t at, std::uint8_t (&b)[N]) {
    r_.r.Seek(r_.base + at);
    r_.r.Bytes(b, N);
  }
  void Unused(std::size_t) {}
  void Stored(std::size_t, std::int32_t) {}
  template <typename List>
  void ListHeader(std::size_t, const List&) {}

 private:
  RecordImageReader r_;
};

// The image of size bytes.
template <typename Record, typename Fields>
std::vector<std::uint8_t> RecordImage(std::size_t size, const Record& record, Fields fields) {
  qv::ByteWriter out(size);
  ImageFieldWriter io(out);
  fields(io, record);
  return out.Take();
}

// Reads the image that starts at the reader's position and leaves the reader
// after its size bytes.
template <typename Record, typename Fields>
void ReadRecordImage(qv::ByteReader& in, std::size_t size, Record* record, Fields fields) {
  ImageFieldReader io(in, in.pos());
  fields(io, *record);
  in.Seek(io.base() + size);
}
