// quillden: designs a capacitor-coupled non-inverting AC amplifier around an NE531N op-amp.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "cli/design_command.h"
#include "core/exit_status.h"
#include "core/system/data_directory.h"
#include "devices/headless/headless_device.h"
#include "devices/terminal/terminal_device.h"
#include "devices/window/window_device.h"

namespace {

using namespace quillden;

std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::absolute(argv0) : path;
}

// nullptr with `error` and `status` set when the key file or the dump directory will not do.
std::unique_ptr<HeadlessDevice> MakeHeadless(const Options& options, std::string& error,
                                             int& status) {
  status = kExitUsage;
  std::string reason;
  const auto text = ReadKeyFile(*options.keysFile, reason);
  const std::string name =
      *options.keysFile == "-" ? std::string("standard input") : options.keysFile->string();
  if (!text) {
    error = "cannot read the key file " + name + ": " + reason;
    return nullptr;
  }
  auto keys = ParseKeyStream(*text, reason);
  if (!keys) {
    error = name + ":" + reason;
    return nullptr;
  }
  if (options.dumpDirectory) {
    if (const auto dump = DumpNameOfKeyFile(*options.dumpDirectory, *options.keysFile)) {
      error = "the key file " + name + " is the dump file " + dump->string() +
              ", which the dumps would replace; give another dump directory";
      return nullptr;
    }
  }
  if (options.dumpDirectory && !PrepareDumpDirectory(*options.dumpDirectory, error)) {
    status = kExitOutputFailed;
    return nullptr;
  }
  return std::make_unique<HeadlessDevice>(std::move(*keys), options.dumpDirectory);
}

// A standard stream the program was started without (`>&-`) is held by /dev/null opened the other
// way round, so that no file the program opens takes its number (a report written into an
// image) and every use of it still fails as on a closed stream: reads and writes give EBADF.
void HoldClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

// For what writes files (the design command, the headless dumps, the help): past the file
// size limit (ulimit -f) a write fails with "File too large", which the program reports as it
// reports every failed write, instead of ending by SIGXFSZ. The terminal and the window write no
// file, and keep the signal's default as every other signal that ends the program.
void WriteFilesPastTheSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

// --help and --version: a text that can not be written is an output that failed.
int PrintText(const std::string& text, const char* what) {
  WriteFilesPastTheSizeLimit();
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) == 0 && written) return kExitSuccess;
  std::fprintf(stderr, "quillden: can not write the %s: %s\n", what,
               errno != 0 ? std::strerror(errno) : "write error");
  return kExitOutputFailed;
}

int RunInteractive(Device& device, const std::filesystem::path& dataDirectory) {
  Console console(device);
  Session session(console);
  session.dataDirectory = dataDirectory;
  int status = 0;
  try {
    try {
      status = RunProgram(session);
    } catch (const std::bad_alloc&) {
      console.RunTimeError("Out of memory");
    } catch (const std::exception& e) {
      console.RunTimeError(e.what());
    }
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  device.Finish(console, status);
  return status;
}

// The program, with main's guards around it.
int Main(int argc, char** argv) {
  std::string error;
  const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fputs(UsageErrorText(error).c_str(), stderr);
    return kExitUsage;
  }
  if (options->help) return PrintText(HelpText(), "help");
  if (options->version) return PrintText(VersionText(), "version");
  if (options->design) {
    WriteFilesPastTheSizeLimit();
    return RunDesignCommand(options->designArguments, options->dataDirectory,
                            ExecutablePath(argv[0]));
  }
  const auto dataDirectory =
      FindDataDirectory(options->dataDirectory, ExecutablePath(argv[0]), error);
  if (!dataDirectory) {
    std::fprintf(stderr, "quillden: %s\n", error.c_str());
    return kExitNoDataDirectory;
  }
  std::unique_ptr<Device> device;
  HeadlessDevice* headless = nullptr;
  // A front end that can not run here is the environment's fault, not the command line's.
  int failure = kExitEnvironment;
  switch (options->device) {
    case Options::DeviceKind::Headless:
      WriteFilesPastTheSizeLimit();
      device = MakeHeadless(*options, error, failure);
      headless = static_cast<HeadlessDevice*>(device.get());
      break;
    case Options::DeviceKind::Window:
      device = LoadWindowDevice(ExecutablePath(argv[0]), error);
      break;
    case Options::DeviceKind::Terminal:
      if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs(
            "quillden: standard input and output must be a terminal; use --window, or "
            "--headless --keys FILE\n",
            stderr);
        return kExitEnvironment;
      }
      device = MakeTerminalDevice(error);
      break;
  }
  if (!device) {
    std::fprintf(stderr, "quillden: %s\n", error.c_str());
    return failure;
  }
  const int status = RunInteractive(*device, *dataDirectory);
  if (headless != nullptr && headless->DumpFailure()) {
    std::fprintf(stderr, "quillden: %s\n", headless->DumpFailure()->c_str());
    return kExitOutputFailed;
  }
  return status;
}

// Memory held back from the start and given back when an allocation first fails, so that the
// exception reporting it can itself be made: the runtime's own reserve for that is made before
// main and may have been refused where memory is that short.
void* memoryReserve = nullptr;

void OnAllocationFailure() {
  std::free(memoryReserve);
  memoryReserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
  memoryReserve = std::malloc(64 * 1024);
  if (memoryReserve == nullptr) {
    std::fputs("quillden: out of memory\n", stderr);
    return kExitRunTimeError;
  }
  std::set_new_handler(OnAllocationFailure);
  HoldClosedStandardStreams();
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("quillden: out of memory\n", stderr);
    return kExitRunTimeError;
  }
}
