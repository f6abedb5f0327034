#include "screens/session.h"

namespace quillden {

// Table files are opened and closed within each snap step, so none can be left open here.
void ResetDesignState(Session& session) {
  session.state = DesignState{};
  session.menu = MenuState{};
  session.outsideTable = OutsideTableMarks{};
}

}  // namespace quillden
