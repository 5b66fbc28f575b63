// Dropping the part model links that no part uses any more (the hierarchy
// code runs it after levels were visited; the general purge of the project
// links, PurgeUnusedLibraryLinks, stands beside the netlist's link lines).
#pragma once

// Removes the links without text and the part model links (kind 3) that no
// part on any page points at; parts that pointed at a removed link are
// detached from it. Returns the number removed.
int PurgeUnusedPartModelLinks();
