// Big schematics for speed measurements and tests: rows of resistors, each
// row fed by its own voltage source, between a labelled rail above and a
// grounded rail below. A row is a line of columns of two parts in series,
// with a node of its own between them; short wires lead from the rails to
// the parts and between them, and the rails are chains of wires meeting end
// to end with a junction dot at every tee: about two and a half wires, one
// dot and half a node a part. Pages are filled on the largest sheet and new
// pages are made as needed.
#pragma once

struct BigSchematicLayout {
  int partsPerRow = 824;  // 412 columns fill the largest sheet at 16 units each
  int rowsPerPage = 29;   // 168 units a row
};

// Builds the parts on the document's current page onward (each row starts
// with a source V<row> of 1 V above a resistor, then resistors R<n> of 1k;
// the upper rail of row k is labelled N<k>). The number of pages used, 0 when nothing could be
// built.
int BuildBigSchematic(int parts, const BigSchematicLayout& layout = {});
