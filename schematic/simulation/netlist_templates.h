// Part statements from netlist templates.
//
// A part's netlist template is a short text in which "%" tokens stand for
// the nodes on its pins (%1 to %9, %n for all), its reference (%r), value
// (%v) and parameter texts (%p1 to %p3, %pn for the rest, %params:);
// everything else is copied as it stands. A part without a template gets
// one made from its symbol name and SPICE device letter. Long statements are
// continued on "+ " lines. Node names come from the working node table of
// the part's circuit, so the circuit's table must be selected first.
#pragma once

#include <string>
#include <vector>

struct PartRecord;
struct SchematicDocument;

// Room for one statement, continuation lines included.
constexpr int kStatementBufferSize = 5000;
// Tokens taken from one template.
constexpr int kMaxTemplateTokens = 512;
// The first continuation comes once a statement passes this length; each
// further one 80 characters later.
constexpr int kFirstStatementLineLimit = 128;
constexpr int kStatementLineGrowth = 80;

struct NetlistToken {
  std::string text;
  bool blankFollows = false;
};

// Splits the part's template into tokens: a blank ends a token, a "%" ends
// one and starts the next; a lone "%" is dropped. 0 when the part has none.
int SplitNetlistTemplate(const PartRecord* part, std::vector<NetlistToken>* tokens,
                         int maxTokens = kMaxTemplateTokens);
// The template a part without its own gets, by symbol name and device
// letter. The token count, or 0 when no element fits (after its message).
int DefaultNetlistTemplate(const PartRecord* part, std::vector<NetlistToken>* tokens);
// The length the statement will have with piece appended, after a "\n+ "
// continuation was inserted when that length passes *lineLimit (which then
// grows by 80). -1, after the error box, when the statement would not fit
// into bufferSize characters; the caller then appends nothing.
int AppendWithContinuation(std::string* statement, const std::string& piece, int bufferSize, int* lineLimit,
                           const PartRecord* part);
// Builds the part's statement (no final newline) into *statement. 1 when it
// was built, 0 when the part has no template and no default template fits,
// -1 when the statement would exceed bufferSize characters (reported; the
// statement must not be written).
int ExpandNetlistTemplate(const PartRecord* part, std::string* statement, int bufferSize = kStatementBufferSize);
int ExpandNetlistTemplate(SchematicDocument& document, const PartRecord* part, std::string* statement,
                          int bufferSize = kStatementBufferSize);
// The symbol name without its first character (UNAND2 gives NAND2).
std::string SymbolNameTail(const char* name);
// The node name of pin k (from 1) of the part in the working node table;
// empty when the pin has no node.
std::string PartPinNodeName(SchematicDocument& document, const PartRecord* part, int pin);
