// What the symbol preview shows (SchematicView::gSymbolPreview): one part
// with its own copy of a symbol; schematic/drawing/symbol_preview.h draws it.
#pragma once

#include "schematic/model/part_records.h"
#include "schematic/model/symbol_records.h"

struct SymbolPreview {
  PartRecord part;
  SymbolRecord symbol;
};
