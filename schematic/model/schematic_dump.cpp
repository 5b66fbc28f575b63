/*
 * Turns the loaded document into one string, a line per object, indented by nesting depth.
 * DumpSchematicDocument drives it: header state, model links and symbols come first, then the
 * pages, then the set-up, so the link and symbol indexes printed for a page's objects refer to
 * tables already shown above. Each step appends to the same Out, which is returned at the end.
 * Page lists are walked by pointer and by stored count together, and the stored count is printed,
 * so a list shorter than its count shows up as missing lines. ListsOf hides whether a page's data
 * is in the document's current-page state or in its page table slot.
 */
#include "schematic/model/schematic_dump.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/autoplot_setup.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

// Collects the dump by appending; every operator returns the object so that calls chain. The
// overload is picked by the argument's type: a plain char would be promoted to int and come out as
// a number, so a single letter has to be passed as a string. A null const char* must not be
// passed; texts that may be null go through Quoted first.
class Out {
 public:
  std::string text;

  Out& operator<<(const char* s) {
    text += s;
    return *this;
  }
  Out& operator<<(const std::string& s) {
    text += s;
    return *this;
  }
  Out& operator<<(long long v) {
    text += std::to_string(v);
    return *this;
  }
  // Needed for plain ints: with only long long, double and float to choose from, the call would be
  // ambiguous. Shorter integers and bools are promoted to int and land here too.
  Out& operator<<(int v) { return *this << static_cast<long long>(v); }
  Out& operator<<(double v) {
    char buffer[64];
    // to_chars ignores the locale and gives the shortest digits that read back to the same value,
    // so golden texts do not change between machines. It writes no NUL; result.ptr marks the end
    // of the digits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    text.append(buffer, result.ptr);
    return *this;
  }
  // Kept apart from the double overload because widening first would show the rounding of the
  // float: 0.1f prints as 0.1 here, but as 0.10000000149011612 once converted to double.
  Out& operator<<(float v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    text.append(buffer, result.ptr);
    return *this;
  }
  // Two spaces per level, so level 3 starts a line with six.
  void Indent(int level) { text.append(static_cast<std::size_t>(level) * 2, ' '); }
};

// A text in double quotes, control and non-ASCII bytes escaped; "-" for
// a missing one.
std::string Quoted(const char* text) {
  if (!text) return "-";
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // Escaping the quote and the backslash keeps the closing quote unambiguous, and the quotes
    // themselves tell a text of one dash from a missing text, which is a bare dash.
    if (*p == '"' || *p == '\\') {
      out += '\\';
      out += static_cast<char>(*p);
    } else if (*p == '\n') {
      // A text of several lines stays on one line of the dump, so each object keeps its own line.
      out += "\\n";
    } else if (*p < 0x20 || *p >= 0x7f) {
      // Two hex digits every time: a tab becomes \x09 and the byte 0xe9 becomes \xe9. With the NUL
      // that takes 5 of the 8 bytes. The unsigned pointer above matters, since a signed char would
      // turn high bytes into negative numbers.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", *p);
      out += hex;
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out + "\"";
}

// A fixed field up to its first NUL.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
  // strnlen stops at N, so a field filled to its last byte without a NUL is still read within its
  // bounds; the string copy then supplies the terminator that Quoted relies on. N is deduced from
  // the array, so a pointer cannot be passed by mistake.
  std::string s(field, strnlen(field, N));
  return Quoted(s.c_str());
}

// Rows of 16 bytes of an image that hold anything but zeros.
void HexRows(Out& o, int indent, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t row = 0; row < bytes.size(); row += 16) {
    // The last row may be short: an image of 40 bytes has rows at 0, 16 and 32, the last one with
    // 8 bytes.
    std::size_t end = std::min(bytes.size(), row + 16);
    bool zero = true;
    for (std::size_t i = row; i < end; ++i) zero = zero && bytes[i] == 0;
    // Skipped rows leave no gap in meaning because every printed row starts with its own offset in
    // hex; the second row is marked 0010.
    if (zero) continue;
    // A full row takes 48 characters for its bytes plus the offset and colon, at most 65 in all
    // with a 16-digit offset, so it fits.
    char line[96];
    int n = std::snprintf(line, sizeof line, "%04zx:", row);
    for (std::size_t i = row; i < end; ++i) n += std::snprintf(line + n, sizeof line - n, " %02x", bytes[i]);
    o.Indent(indent);
    o << line << "\n";
  }
}

// Position of target in a linked list, found by comparing addresses: 0 for the head, -1 for a null
// target, -2 when the walk does not meet it. The walk ends at a null next or after count records,
// whichever comes first, so a record linked in beyond the count is also reported as -2.
template <typename Record>
int IndexIn(const Record* head, int count, const Record* target) {
  if (!target) return -1;
  const Record* r = head;
  for (int i = 0; r && i < count; ++i, r = r->next)
    if (r == target) return i;
  return -2;  // points outside its page
}

// One page's lists, current or from its slot.
struct PageLists {
  // The pointers are borrowed from the document and stay valid only while its lists are left
  // alone; nothing here is freed. The member order matters, because ListsOf fills the struct by
  // position.
  const PartRecord* parts;
  int partCount;
  const WireRecord* wires;
  int wireCount;
  const JunctionRecord* dots;
  int dotCount;
  const NodeLabelRecord* labels;
  int labelCount;
  const TextRecord* texts;
  int textCount;
  const GraphicRecord* graphics;
  int graphicCount;
  const SubcktRecord* circuits;
  int circuitCount;
  const TitleBlock* title;
  // A copy, unlike the lists, since the current page's view has to be put together from separate
  // variables.
  PageView view;
};

// Gives the lists of any page without making it current. The current page is read from the
// document's live state and not from its slot; any other page is read from gPageTable. The caller
// keeps page within the table.
PageLists ListsOf(int page) {
  PageLists l{};
  if (page == Doc().gCurrentPage) {
    // Filled by position, in the order of PageLists: a member added or moved there must be moved
    // here and in the slot branch below as well. The view is left empty and set next.
    l = {Doc().gPartListHead,  Doc().gPartCount,  Doc().gWireListHead,  Doc().gWireCount,       Doc().gJunctionListHead, Doc().gJunctionCount,
         Doc().gLabelListHead, Doc().gLabelCount, Doc().gTextListHead,  Doc().gTextCount,       Doc().gGraphicListHead,  Doc().gGraphicCount,
         Doc().gSubcktListHead, Doc().gSubcktCount, &Doc().gTitleBlock, {}};
    // Also by position, in the member order of PageView. Node number display and the origin come
    // from View(), the rest from Doc().
    l.view = {Doc().gFirstNodeNumber, Doc().gZoomLevel,   Doc().gBorderStyle,      Doc().gGridDotsShown, Doc().gTitleBlockShown,
              Doc().gSheetSize,       Doc().gSymbolScale, View().gNodeNumbersShown, View().gViewOrigin.x,  View().gViewOrigin.y};
    return l;
  }
  const PageEntry& e = Doc().gPageTable[page];
  l = {e.partHead,  e.partCount,  e.wireHead,    e.wireCount,    e.junctionHead, e.junctionCount,
       e.labelHead, e.labelCount, e.textHead,    e.textCount,    e.graphicHead,  e.graphicCount,
       e.circuitHead, e.circuitCount, &e.titleBlock, e.view};
  return l;
}

// Position in the table of symbols in use, which is the number on the "symbol" lines of the dump.
// -1 stands for no symbol, -2 for one that the table does not hold, also when there is no table at
// all.
int SymbolIndex(const SymbolRecord* symbol) {
  if (!symbol) return -1;
  for (int i = 0; Doc().gSymbolsInUse.entries && i < Doc().gSymbolsInUse.count; ++i)
    if (Doc().gSymbolsInUse.entries[i].symbol == symbol) return i;
  return -2;
}

int LinkIndex(const LibraryLink* link) { return IndexIn(Doc().gLibraryLinks.head, Doc().gLibraryLinks.count, link); }

// The heading carries the stored count even when the array is null, so a count of 5 with no lines
// below it means that the commands themselves are absent.
void DumpCommands(Out& o, const char* what, const DrawCommand* commands, int count) {
  o.Indent(2);
  o << what << " " << count << "\n";
  for (int i = 0; commands && i < count; ++i) {
    const DrawCommand& c = commands[i];
    o.Indent(3);
    // Made into a string of one character, as a bare char would print as its code. A zero letter
    // is shown as a question mark, since it would otherwise end the string and leave the column
    // empty.
    char letter[2] = {c.letter ? c.letter : '?', 0};
    o << letter << " align " << static_cast<int>(c.alignment[0]) << " " << static_cast<int>(c.alignment[1])
      << " params";
    for (int p : c.params) o << " " << p;
    o << " count " << c.paramCount << " text " << Field(c.text) << "\n";
  }
}

void DumpPins(Out& o, const char* what, const PinRecord* pins, int count) {
  o.Indent(2);
  o << what << " " << count << "\n";
  for (int i = 0; pins && i < count; ++i) {
    const PinRecord& p = pins[i];
    o.Indent(3);
    o << "pin " << i << " side " << p.side << " at " << p.x << " " << p.y << " inner " << p.innerEnd << " number "
      << p.number << " name " << Field(p.name) << "\n";
  }
}

// Prints one symbol below its line in the symbol table: names, drawing, pins, second view, texts,
// and last the reserved bytes.
void DumpSymbol(Out& o, const SymbolRecord& s) {
  o.Indent(2);
  o << "kind " << s.kind << " name " << Field(s.name) << " description " << Field(s.description) << " value "
    << Field(s.value) << " package " << Field(s.package) << "\n";
  o.Indent(2);
  o << "prefix " << Field(s.refPrefix) << " device " << Field(s.deviceLetter) << " region " << s.region.x1 << " "
    << s.region.y1 << " " << s.region.x2 << " " << s.region.y2 << " rotate " << s.rotateFlag << " am " << s.amValue
    << " model-kind " << s.modelLinkKind << "\n";
  DumpCommands(o, "commands", s.commands, s.commandCount);
  DumpPins(o, "pins", s.pins, s.pinCount);
  o.Indent(2);
  o << "view " << s.viewKind << " region " << s.viewRegion.x1 << " " << s.viewRegion.y1 << " " << s.viewRegion.x2
    << " " << s.viewRegion.y2 << "\n";
  // View commands have a count of their own and are left out when it is not positive, while the
  // view's pins are as many as the symbol's and are printed whenever their array exists.
  if (s.viewCommandCount > 0) DumpCommands(o, "view-commands", s.viewCommands, s.viewCommandCount);
  if (s.viewPins) DumpPins(o, "view-pins", s.viewPins, s.pinCount);
  o.Indent(2);
  o << "texts spare " << Quoted(s.spareText) << " netlist " << Quoted(s.netlistTemplate) << " ntp "
    << Quoted(s.ntpText) << " model " << Quoted(s.modelLibrary) << " source " << Quoted(s.sourceLibraryPath) << "\n";
  // Both reserved areas are joined into one image, so the row offsets run on: bytes of reserved2
  // are counted from the start of reserved1, and one row can hold bytes of both.
  qv::ByteWriter reserved;
  reserved.Bytes(s.reserved1, sizeof s.reserved1);
  reserved.Bytes(s.reserved2, sizeof s.reserved2);
  HexRows(o, 2, reserved.bytes());
}

// The index passed in is the circuit's position in its page's list, the same number that the owner
// fields of the page's objects show.
void DumpCircuit(Out& o, const SubcktRecord& c, int index) {
  o.Indent(2);
  o << "circuit " << index << " name " << Field(c.name) << " description " << Quoted(c.description) << " area "
    << c.areaX1 << " " << c.areaY1 << " " << c.areaX2 << " " << c.areaY2 << " border " << c.drawBorder
    << " first-node " << c.firstNode << " auto-symbol " << c.autoSymbol << " symbol " << SymbolIndex(c.symbol)
    << "\n";
  o.Indent(3);
  o << "counters";
  for (int v : c.referenceCounters) o << " " << v;
  o << "\n";
  for (int i = 0; c.params && i < c.paramCount; ++i) {
    o.Indent(3);
    o << "param " << Field(c.params[i].name) << " = " << c.params[i].defaultValue << " description "
      << Quoted(c.params[i].description) << "\n";
  }
  // Generator settings are optional; a circuit without them gets no generator line, which differs
  // from settings that are present but empty.
  if (const SymbolGenSettings* g = c.symbolSettings) {
    o.Indent(3);
    o << "generator name " << Field(g->name) << " description " << Field(g->description) << " value "
      << Field(g->value) << " source " << g->source << " shape " << g->shapeCode << " names " << g->showPinNames
      << " order " << g->showPinOrder << " max " << g->maxPins << " keep " << g->keepPins << " pins " << g->pinCount
      << "\n";
    for (int i = 0; g->pinDefs && i < g->pinCount; ++i) {
      o.Indent(4);
      o << "pin " << Field(g->pinDefs[i].name) << " type " << g->pinDefs[i].type << " side " << g->pinDefs[i].side
        << " position " << g->pinDefs[i].position << "\n";
    }
  }
}

// Prints a page from the lists ListsOf picked. Circuits and labels come before the objects that
// refer to them, so a reader meets each index before its use.
void DumpPage(Out& o, int page) {
  PageLists l = ListsOf(page);
  // Page info is indexed the same way for the current page as for the others; only lists, title
  // block and view differ in where they are kept.
  const PageInfo& info = Doc().gPageInfo[page];
  o << "page " << page << " name " << Quoted(info.name) << " first-node " << info.firstNode << " last-node "
    << info.lastNode << " renumber " << info.renumber << "\n";
  const PageView& v = l.view;
  o.Indent(1);
  o << "view first-node-number " << v.firstNodeNumber << " zoom " << v.zoomLevel << " border " << v.borderStyle
    << " grid " << v.gridDotsShown << " title-shown " << v.titleBlockShown << " sheet " << v.sheetSize << " scale "
    << v.symbolScale << " node-numbers " << v.nodeNumbersShown << " origin " << v.viewOriginX << " " << v.viewOriginY
    << "\n";
  for (int f = 0; f < kTitleFieldCount; ++f) {
    o.Indent(1);
    o << "title " << f << " " << Quoted(TitleFieldText(*l.title, f).c_str()) << "\n";
  }

  o.Indent(1);
  o << "circuits " << l.circuitCount << "\n";
  const SubcktRecord* c = l.circuits;
  for (int i = 0; c && i < l.circuitCount; ++i, c = c->next) DumpCircuit(o, *c, i);
  // Owner and label links are looked up in this page's lists only: -1 means none, and -2 a record
  // that this page's list does not hold. Each lookup walks the list from its head.
  auto owner = [&l](const SubcktRecord* r) { return IndexIn(l.circuits, l.circuitCount, r); };
  auto label = [&l](const NodeLabelRecord* r) { return IndexIn(l.labels, l.labelCount, r); };

  o.Indent(1);
  o << "labels " << l.labelCount << "\n";
  const NodeLabelRecord* n = l.labels;
  for (int i = 0; n && i < l.labelCount; ++i, n = n->next) {
    o.Indent(2);
    o << "label " << i << " " << Field(n->name) << " at " << n->x << " " << n->y << " width " << n->width
      << " colour " << n->colour << " disabled " << n->disabled << " owner " << owner(n->owner) << "\n";
  }

  o.Indent(1);
  o << "parts " << l.partCount << "\n";
  const PartRecord* p = l.parts;
  for (int i = 0; p && i < l.partCount; ++i, p = p->next) {
    o.Indent(2);
    o << "part " << Field(p->reference) << " symbol " << SymbolIndex(p->symbol) << " value " << Field(p->value)
      << " device " << Field(p->deviceLetter) << " at " << p->x << " " << p->y << " box " << p->box.x1 << " "
      << p->box.y1 << " " << p->box.x2 << " " << p->box.y2 << "\n";
    o.Indent(3);
    o << "orient";
    // At most 8 operations are read, even when orientCount says more; a count of 10 still prints
    // eight.
    for (int k = 0; k < p->orientCount && k < 8; ++k) o << " " << p->orientOps[k];
    o << " show";
    for (int f : p->showFlags) o << " " << f;
    o << " colour " << p->colour << " disabled " << p->disabled << " scale " << p->scale << " owner "
      << owner(p->owner) << " link " << LinkIndex(p->modelLink) << "\n";
    // Lines are numbered from 1 in the dump, and a missing one is skipped without renumbering the
    // rest.
    for (int k = 0; k < 4; ++k) {
      if (!p->paramLines[k]) continue;
      o.Indent(3);
      o << "line " << k + 1 << " " << Quoted(p->paramLines[k]) << "\n";
    }
    if (p->netlistTemplate || p->secondTemplate) {
      o.Indent(3);
      o << "templates " << Quoted(p->netlistTemplate) << " " << Quoted(p->secondTemplate) << "\n";
    }
    // The number of pin nodes comes from the symbol, so a part without a symbol gets no pin-labels
    // line: there is no length to read its array by.
    int pins = p->symbol ? p->symbol->pinCount : 0;
    if (p->pinNodes && pins > 0) {
      o.Indent(3);
      o << "pin-labels";
      for (int k = 0; k < pins; ++k) o << " " << label(p->pinNodes[k].label);
      o << "\n";
    }
    for (int k = 0; p->attributes && k < p->attributeCount; ++k) {
      const PartAttribute& a = p->attributes[k];
      // An entry with no code, no value and no text is left out, but k still counts it. With
      // entries 0 and 2 set out of three, the dump shows attribute 0, attribute 2 and then
      // "attributes 3", from which the empty entry can be inferred.
      if (a.code == 0 && a.value == 0 && !a.text) continue;
      o.Indent(3);
      o << "attribute " << k << " code " << a.code << " value " << a.value << " text " << Quoted(a.text) << "\n";
    }
    if (p->attributes) {
      o.Indent(3);
      o << "attributes " << p->attributeCount << "\n";
    }
  }

  o.Indent(1);
  o << "wires " << l.wireCount << "\n";
  const WireRecord* w = l.wires;
  for (int i = 0; w && i < l.wireCount; ++i, w = w->next) {
    o.Indent(2);
    o << "wire " << w->x1 << " " << w->y1 << " " << w->x2 << " " << w->y2 << " orientation " << w->orientation
      << " delta " << w->dx << " " << w->dy << " node " << w->node << " label " << label(w->label) << " colour "
      << w->colour << " disabled " << w->disabled << " owner " << owner(w->owner) << "\n";
  }

  o.Indent(1);
  o << "dots " << l.dotCount << "\n";
  const JunctionRecord* d = l.dots;
  for (int i = 0; d && i < l.dotCount; ++i, d = d->next) {
    o.Indent(2);
    o << "dot " << d->x << " " << d->y << " box " << d->boxX1 << " " << d->boxY1 << " " << d->boxX2 << " " << d->boxY2
      << " colour " << d->colour << " owner " << owner(d->owner) << "\n";
  }

  o.Indent(1);
  o << "texts " << l.textCount << "\n";
  const TextRecord* t = l.texts;
  for (int i = 0; t && i < l.textCount; ++i, t = t->next) {
    o.Indent(2);
    // A box takes its lines from a pointer, which may be null and then prints as a dash; a plain
    // text comes from the record's fixed field. Line breaks in a box appear escaped.
    o << (t->boxFlag ? "box " : "text ") << (t->boxFlag ? Quoted(t->boxLines) : Field(t->text)) << " at " << t->x
      << " " << t->y << " extent " << t->extentX1 << " " << t->extentY1 << " " << t->extentX2 << " " << t->extentY2
      << " netlist " << t->netlistUse << " size " << t->sizeFactor << " colour " << t->normalColour << " owner "
      << owner(t->owner) << "\n";
  }

  o.Indent(1);
  o << "graphics " << l.graphicCount << "\n";
  const GraphicRecord* g = l.graphics;
  for (int i = 0; g && i < l.graphicCount; ++i, g = g->next) {
    o.Indent(2);
    o << "graphic kind " << g->kind << " " << g->x1 << " " << g->y1 << " " << g->x2 << " " << g->y2 << " ref "
      << g->refX << " " << g->refY << " pen " << g->penWidth << " " << g->penStyle << " colour " << g->normalColour
      << " text " << Quoted(g->text) << " block-text " << Quoted(g->textBlock.text) << "\n";
  }
}

// The count stands before the colon and the items after it, so a list whose array is null still
// shows the count it claims.
void DumpStringList(Out& o, int indent, const char* name, const VariableList& list) {
  o.Indent(indent);
  o << "list " << name << " " << list.count << ":";
  for (int i = 0; list.items && i < list.count; ++i) o << " " << Quoted(list.items[i]);
  o << "\n";
}

void DumpValueList(Out& o, int indent, const char* name, const ValueList& list) {
  o.Indent(indent);
  o << "list " << name << " " << list.count << ":";
  for (int i = 0; list.values && i < list.count; ++i) o << " " << list.values[i];
  o << "\n";
}

// Prints the set-up blocks: simulation, run options, plots, post directives and frequency response
// values. Records are shown as byte images, so a changed field shows as a changed hex row, and
// their variable and value lists follow as readable lines.
void DumpSetup(Out& o) {
  const SimulationSetup& s = Doc().gSimSetup;
  o << "setup\n";
  HexRows(o, 1, SimulationSetupImage(s));
  DumpStringList(o, 1, "OPVARSTART", s.sensVariables);
  DumpStringList(o, 1, "FOURVARSTART", s.fourierVariables);
  DumpValueList(o, 1, "TEMPVALSTART", s.temperatures);
  DumpValueList(o, 1, "STEPVALSTART", s.stepValues);
  DumpStringList(o, 1, "SAVEVARSTART", s.saveVariables);
  // All slots print under the same name, empty ones included, so a slot is known by its place in
  // the sequence.
  for (const PrintSlot& slot : s.printSlots) DumpStringList(o, 1, "PRINTVARSTART", slot.variables);
  o << "runopt " << Doc().gRunOptions << "\n";
  o << "plot state " << Doc().gAutoplotState << " current " << Doc().gAutoplotCurrent << " count " << Doc().gAutoplotCount << "\n";
  // Bounded by the array as well as by the stored count, which may be larger.
  for (int i = 0; i < Doc().gAutoplotCount && i < kMaxAutoplotGraphs; ++i) {
    const AutoplotGraphSetup& graph = Doc().gAutoplotGraphs[i];
    o.Indent(1);
    o << "graph " << i << " traces " << graph.traceCount << "\n";
    HexRows(o, 2, AutoplotGraphImage(graph));
    for (int k = 0; graph.traces && k < graph.traceCount; ++k) {
      o.Indent(2);
      // Written even when the trace's image is all zeros and gives no hex rows, so the traces can
      // still be counted.
      o << "trace " << k << "\n";
      HexRows(o, 3, AutoplotTraceImage(graph.traces[k]));
      DumpStringList(o, 3, "PLOTVARSTART", graph.traces[k].variables);
    }
  }
  o << "post state " << Doc().gPostDirectivesState << " words " << Doc().gPostDirectivesWords[0] << " "
    << Doc().gPostDirectivesWords[1] << " digits " << Doc().gPrintDigits << " to-file " << Doc().gPrintToFile << " file "
    << Field(Doc().gPrintFileName) << " save-min " << Doc().gTransientSaveMin << "\n";
  o << "fra\n";
  HexRows(o, 1, FraSetupImage(Doc().gFraSetup));
  DumpValueList(o, 1, "FRAVALSTART", Doc().gFraSetup.values);
}

}  // namespace

std::string DumpSchematicDocument() {
  Out o;
  o << "schematic version " << Quoted(Doc().gFileVersionText) << " " << Doc().gFileVersion << " format " << Doc().gFileFormatCode
    << "\n";
  o << "hierarchy schematic " << Doc().gHierarchySchematic << " named " << Doc().gHierarchyNamed << "\n";
  o << "bias voltages " << static_cast<int>(View().gBiasVoltagesShown) << " currents "
    << static_cast<int>(View().gBiasCurrentsShown) << "\n";

  o << "links " << Doc().gLibraryLinks.count << "\n";
  const LibraryLink* link = Doc().gLibraryLinks.head;
  for (int i = 0; link && i < Doc().gLibraryLinks.count; ++i, link = link->next) {
    o.Indent(1);
    o << "link " << i << " kind " << link->kind << " scope " << link->scope << " path " << Quoted(link->path) << "\n";
  }

  // Without a table the count is shown as 0, whatever number is stored beside it.
  int symbols = Doc().gSymbolsInUse.entries ? Doc().gSymbolsInUse.count : 0;
  o << "symbols " << symbols << "\n";
  for (int i = 0; i < symbols; ++i) {
    const SymbolUseEntry& e = Doc().gSymbolsInUse.entries[i];
    o.Indent(1);
    o << "symbol " << i << " " << Field(e.name) << " source " << e.sourceKind << "\n";
    if (e.symbol) DumpSymbol(o, *e.symbol);
  }

  o << "pages " << Doc().gPageCount << " current " << Doc().gCurrentPage << "\n";
  for (int page = 0; page < Doc().gPageCount && page < kMaxPages; ++page) {
    // The current page is printed whether or not its slot is marked used, because its data does
    // not come from the slot. Any other page with an unused slot gets a single line instead of
    // empty lists.
    if (page != Doc().gCurrentPage && !Doc().gPageTable[page].used) {
      o << "page " << page << " not loaded\n";
      continue;
    }
    DumpPage(o, page);
  }
  DumpSetup(o);
  return o.text;
}
