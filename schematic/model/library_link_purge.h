// Dropping the links nothing uses any more: the part model links no part
// points at (the hierarchy code runs it after levels were visited), and the
// general purge of the project links before a save.
#pragma once

#include <vector>

struct LibraryLink;
struct SchematicDocument;

// Removes the links without text and the part model links (kind 3) that no
// part on any page points at; parts that pointed at a removed link are
// detached from it. Returns the number removed.
int PurgeUnusedPartModelLinks();
int PurgeUnusedPartModelLinks(SchematicDocument& document);
// Removes the links nothing uses any more: empty texts (but project links),
// user part links no symbol in use names, part links no part on any page
// points at. Project links and hierarchy file links stay. The number
// removed.
int PurgeUnusedLibraryLinks();
int PurgeUnusedLibraryLinks(SchematicDocument& document);
// Parts on every page that point at one of the links point at none
// afterwards (before the links go).
void DetachPartsFromLinks(const std::vector<const LibraryLink*>& links);
void DetachPartsFromLinks(SchematicDocument& document, const std::vector<const LibraryLink*>& links);
