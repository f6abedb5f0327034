#include "app/steps.h"

namespace quillden {

void DrawSchematicDual(Session& session) {
  if (session.state.ReturningToMenu()) return;
}
void DrawSchematicSingle(Session& session) {
  if (session.state.ReturningToMenu()) return;
}
void ShowValuePanelDual(Session& session) {
  if (session.state.ReturningToMenu()) return;
}
void ShowValuePanelSingle(Session& session) {
  if (session.state.ReturningToMenu()) return;
}

}  // namespace quillden
