// The schematic's logic parts in ngspice's words.
//
// The netlist writes a logic part as "U<ref> <type> <nodes> [value]
// [parameters]", the type being the symbol's name after its U ("AND",
// "NAND(3)", "INV(2)", "DFF"). ngspice reads a U line as a lossy RC line,
// so every such line is translated here or refused.
//
// The pins of a gate are fixed by its generated symbol: a gate of n inputs
// (AND, NAND, OR, NOR, XOR, XNOR; 2 without a count) has its output first,
// then the inputs; a buffer or inverter of n gates (BUF, INV; 1 without a
// count) has the n outputs first, then the n inputs in the same order.
// Those become ngspice's digital gates, with an analogue-to-digital bridge
// before each input and a digital-to-analogue bridge after each output: an
// input is low below 0.8 V and high above 2 V, an output drives 0 V or 5 V,
// each gate switches 1 ns after its inputs and an output takes 1 ns to
// rise or fall. Every other logic part (flip-flops, latches, the digital
// sources, the blocks, three-state buffers, delay lines, a type of any
// other name) has pins the netlist does not explain, and is refused with
// its reference and type, before ngspice starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct LogicTranslation {
  std::vector<std::string> lines;  // ngspice's statements (instances and their models)
  std::string error;               // why the part is refused; empty when translated
  std::string warning;             // what of the line is not used
};

// True for a statement of a logic part (its first word begins with U).
bool IsLogicStatement(std::string_view text);

// The statement, joined from its continuation lines, as ngspice runs it.
LogicTranslation TranslateLogicStatement(std::string_view text);

}  // namespace qv
