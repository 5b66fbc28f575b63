// The state of the symbols and drawing code of the schematic editor.
//
// The members live in the state objects (schematic_state.h); ResetSymbolsGlobals
// puts them back to the state of a program that just started. It frees
// nothing: release pens, fonts and symbols first.
#pragma once

#include <cstdint>

#include "common/draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/symbol_generators.h"

void ResetSymbolsGlobals();
