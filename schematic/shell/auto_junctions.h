// Junction dots placed where wires and pins meet.
#pragma once

// Tools > Redo Connections (261).
void RedoConnections();
