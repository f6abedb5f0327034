// The title screen, the main menu and the loop that runs one design pass per selection.
#pragma once

#include "screens/session.h"

namespace quillden {

void ShowTitleScreen(Session& session);
void ShowMainMenu(Session& session);
void ShowInvalidSelection(Session& session);
// Runs until the user quits from the menu; returns the exit status (0). Other ways out
// (Ctrl+C, the end of a key file) arrive as ProgramExit.
int RunProgram(Session& session);

}  // namespace quillden
