// The program's exit statuses, in one place: --help, the README and the manual list these.
#pragma once

namespace quillden {

enum ExitStatus : int {
  kExitSuccess = 0,          // quit from the menu, or a design printed
  kExitRunTimeError = 1,     // after the run-time error report, or out of memory
  kExitUsage = 2,            // a usage error, or a design request the entry checks reject
  kExitKeysEnded = 3,        // a headless key file ended while the program waited for a key
  kExitBatchRejected = 4,    // a design batch had rejected lines
  kExitEnvironment = 5,      // the chosen front end can not run here (terminal, display, modules)
  kExitNoDataDirectory = 6,  // the data directory can not be searched (design: or a table read)
  kExitOutputFailed = 7,     // a dump or output file could not be written
  kExitDeviceLost = 8,       // the terminal hung up or the display went away
  kExitBreak = 130,          // Ctrl+C
};

}  // namespace quillden
