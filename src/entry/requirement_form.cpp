#include "app/steps.h"

namespace quillden {

// The entry form is not built yet: a pass goes straight back to the menu.
void EnterRequirements(Session& session) { session.state.SetReturnToMenu(); }

}  // namespace quillden
