// The steps a design pass is made of, in the order the main loop calls them.
#pragma once

#include "screens/session.h"

namespace quillden {

void EnterRequirements(Session& session);
void ComputeDualValues(Session& session);
void ComputeSingleValues(Session& session);
void DrawSchematicDual(Session& session);
void DrawSchematicSingle(Session& session);
void ShowValuePanelDual(Session& session);
void ShowValuePanelSingle(Session& session);

}  // namespace quillden
