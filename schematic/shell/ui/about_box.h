// The About box of Help > About over wxWidgets.
#pragma once

// Makes Help > About show the program's About box.
void InstallAboutBox();
