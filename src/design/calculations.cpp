#include "app/steps.h"

namespace quillden {

void ComputeDualValues(Session& session) {
  if (session.state.ReturningToMenu()) return;
}
void ComputeSingleValues(Session& session) {
  if (session.state.ReturningToMenu()) return;
}

}  // namespace quillden
