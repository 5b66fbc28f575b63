// The Help menu.
#pragma once

// The Help commands 900-914 (F1 sends 901).
void HelpCommand(void* owner, int id);
