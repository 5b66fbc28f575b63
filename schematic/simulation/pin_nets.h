// Which pins of the current circuit are on one net, worked out from the page
// as it stands without touching the node tables: pins meet wires and other
// pins at their connection points, wires meet as the netlist joins them
// (their ends and spans, junction dots, one label), ground symbols are all
// one net and power rails of one name another.
//
// The move tools compare the nets before and after a move, so that a wire
// stretched over a pin never joins two nets without the user knowing.
#pragma once

#include <vector>

#include "schematic/model/tool_state.h"

// Every pin of the current circuit's enabled parts with its net.
std::vector<PinOnNet> CurrentCircuitPinNets();

// Two pins that were on different nets before and are on one net after
// (pins found in only one of the lists are left out); false when no nets
// were joined.
bool FindJoinedPins(const std::vector<PinOnNet>& before, const std::vector<PinOnNet>& after, PinOnNet* first,
                    PinOnNet* second);
