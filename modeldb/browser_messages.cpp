/*
 * Formats printf-style text into a bounded string and shows it through one shared set of message
 * boxes. Each variadic function turns its arguments into a string, ends the argument list and only
 * then opens the box. The allocation wrapper reports a failure through the same error box.
 */
#include "modeldb/browser_messages.h"

#include <cstdarg>

#include "common/memory.h"
#include "common/message_box.h"

namespace mdb {

namespace {

constexpr std::size_t kBrowserMessageSize = 256;

std::string Format(const char* fmt, std::va_list args) { return qv::FormatMessageV(kBrowserMessageSize, fmt, args); }

// Built when the first box is shown and reused after that, so the captions are fetched once.
const qv::MessageBoxes& Boxes() {
  static const qv::MessageBoxes boxes(qv::ModelDatabaseCaptions());
  return boxes;
}

}  // namespace

int ErrorBox(int code, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  const std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().Error(code, text);
}

int WarningBox(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  const std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().Warning(text);
}

int InfoBox(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  const std::string text = Format(fmt, args);
  va_end(args);
  return Boxes().Info(text);
}

int AskBox(int kind, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  const std::string text = Format(fmt, args);
  va_end(args);
  // Kind 10 of the shared question box is the editor's own; here it is
  // OK/Cancel like every other kind.
  return Boxes().AskQuestion(kind == 10 ? 1 : kind, text);
}

void* MemAlloc(std::size_t size, int fatalCode) {
  void* block = qv::AllocateBlock(size);
  // Null still goes back after the box, so callers must test for it. The cast matches %lu, whose
  // width can differ from that of size_t.
  if (!block) ErrorBox(fatalCode, "Cannot allocate memory block size %lu", static_cast<unsigned long>(size));
  return block;
}

void MemFree(void* block) { qv::FreeBlock(block); }

}  // namespace mdb
