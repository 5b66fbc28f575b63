// The part list export writes the nets of each circuit while its node table
// is built.
#pragma once

// Writes the current circuit's nets into the open part list; nothing until
// the part list export exists.
void WritePartListNodes();
