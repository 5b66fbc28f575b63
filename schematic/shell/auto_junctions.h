// Junction dots placed where wires and pins meet, and taken away where they
// no longer join anything. Every rule works on the current circuit of the
// current page and on exact grid coordinates.
#pragma once

struct JunctionRecord;
struct PartRecord;
struct PinGeometry;
struct WireRecord;

// A new dot of the current circuit at the point, drawn at once; null when
// any dot of the page already stands there or memory is short. It neither
// counts a change nor records undo.
JunctionRecord* AddJunctionAt(int x, int y);
// Asks for dots where the wire makes a connection that needs one: an end
// inside another wire (a T), three or more wire ends with a corner, a pin
// with two or more connections at an end, a pin touching its middle. The
// number of dots asked for.
int AutoJunctionWire(WireRecord* wire);
// Connections at the pin's connection point (a wire passing through counts
// 2, a wire end or another part's pin 1), counted up to 2.
int CountConnectionsAt(const PinGeometry& pin);
// A dot at every pin of the part with two or more connections; the number
// of such pins.
int AutoJunctionPartPins(PartRecord* part);
// The same for a part just placed; wires running through a new dot are
// split there.
int AutoJunctionNewPart(PartRecord* part);
// Deletes the current circuit's dots that join fewer than three wire ends
// and pins (or only wires of one direction), then merges collinear wires;
// the number of dots deleted.
int RemoveSurplusJunctions();
// The dots of the selected wires and parts of the current circuit brought
// up to date; the number of selected objects that asked for dots.
int AutoJunctionCircuit();
// Tools > Redo Connections (261): the rules over every circuit of the page.
void RedoConnections();
