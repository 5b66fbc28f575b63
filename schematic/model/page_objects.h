// All objects of the current page at once.
#pragma once

// Clears the selection and frees the current page's parts, wires, junction
// dots, labels and text objects and the pending part of the placement tool;
// select mode Object, placement box off. Graphics objects stay.
void FreeAllPageObjects();
