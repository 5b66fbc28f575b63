// What a schematic reader works with: the document it fills, the view
// settings a page stores, and the messages the read has to say.
//
// A reader never reaches for the program's document nor opens a box: it is
// handed a SchematicReadContext and puts what it has to say into its
// messages, which the caller shows once the document it read is in place.
#pragma once

#include <string>
#include <vector>

#include "common/message_log.h"

struct SchematicDocument;
struct SchematicView;

// What a read has to say: the warnings of damaged blocks, a part without
// symbol, the read's error. Each keeps the text its box shows.
enum class ReadMessageKind { kInfo, kWarning, kError };
struct SchematicReadMessage {
  ReadMessageKind kind = ReadMessageKind::kInfo;
  int code = 0;  // the read code it reports; 0 where it names none
  std::string text;
  // Shown during the read already: a question the read asked shows the
  // messages before it first.
  bool shown = false;
};

// The messages of one read, in order. The helpers a reader calls (the page
// checks, the symbol table, the memory) speak through boxes of their own:
// while the messages live those boxes are kept among them in their place.
// A question among them is asked as it comes, through the program's
// message interface, after the messages before it (which come back marked
// as shown); so the user meets every message and question in the order
// the read produced them. Messages never taken are shown when they end.
class ReadMessages {
 public:
  ReadMessages();
  ReadMessages(const ReadMessages&) = delete;
  ReadMessages& operator=(const ReadMessages&) = delete;

  void Add(ReadMessageKind kind, int code, std::string text);
  // The messages a block reader of its own gave back, in their order.
  void Add(const std::vector<SchematicReadMessage>& messages);
  void Info(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // A warning or an error that reports a read code (0 for none).
  void Warning(int code, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  void Error(int code, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

  // Everything said so far, in order; the list starts again.
  std::vector<SchematicReadMessage> Take();

 private:
  qv::ScopedMessageLog log_;
};

// The code of a message that reports none.
constexpr int kNoReadCode = 0;

struct SchematicReadContext {
  SchematicDocument& doc;
  // The settings a page stores beside its objects (origin, cursor, node
  // numbers, bias display) and the colours new objects get.
  SchematicView& view;
  ReadMessages& messages;
};
