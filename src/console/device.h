// What the console needs of whatever shows it to a person or a test.
#pragma once

#include "console/keys.h"

namespace quillden {

class Console;

// The program ends from deep inside a line read (Ctrl+C, a key file that runs dry, a closed
// window). It unwinds to the entry point, which restores the device and exits with `status`.
struct ProgramExit {
  int status;
};

class Device {
 public:
  virtual ~Device() = default;
  // The program starts waiting for input (a line read or a single key).
  virtual void BeginWait(const Console& console) = 0;
  // Shows the current screen and blocks until a key arrives. May throw ProgramExit.
  virtual Key ReadKey(const Console& console) = 0;
  virtual void Beep() = 0;
  // The program is about to end with `status`; the console holds its last screen.
  virtual void Finish(const Console& console, int status) = 0;
};

}  // namespace quillden
