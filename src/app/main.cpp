// quillden: designs a capacitor-coupled non-inverting AC amplifier around an NE531N op-amp.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <new>

#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/main_loop.h"
#include "cli/design_command.h"
#include "core/exit_status.h"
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
  if (!text) {
    error = "cannot read the key file " + options.keysFile->string() + ": " + reason;
    return nullptr;
  }
  auto keys = ParseKeyStream(*text, reason);
  if (!keys) {
    error = options.keysFile->string() + ":" + reason;
    return nullptr;
  }
  if (options.dumpDirectory && !PrepareDumpDirectory(*options.dumpDirectory, error)) {
    status = kExitOutputFailed;
    return nullptr;
  }
  return std::make_unique<HeadlessDevice>(std::move(*keys), options.dumpDirectory);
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

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << UsageErrorText(error);
    return kExitUsage;
  }
  if (options->help) {
    std::cout << HelpText();
    return kExitSuccess;
  }
  if (options->version) {
    std::cout << VersionText();
    return kExitSuccess;
  }
  if (options->design) {
    return RunDesignCommand(options->designArguments, options->dataDirectory,
                            ExecutablePath(argv[0]));
  }
  const auto dataDirectory =
      FindDataDirectory(options->dataDirectory, ExecutablePath(argv[0]), error);
  if (!dataDirectory) {
    std::cerr << "quillden: " << error << "\n";
    return kExitNoDataDirectory;
  }
  std::unique_ptr<Device> device;
  HeadlessDevice* headless = nullptr;
  // A front end that can not run here is the environment's fault, not the command line's.
  int failure = kExitEnvironment;
  switch (options->device) {
    case Options::DeviceKind::Headless:
      device = MakeHeadless(*options, error, failure);
      headless = static_cast<HeadlessDevice*>(device.get());
      break;
    case Options::DeviceKind::Window:
      device = LoadWindowDevice(ExecutablePath(argv[0]), error);
      break;
    case Options::DeviceKind::Terminal:
      if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::cerr << "quillden: standard input and output must be a terminal; use --window, or "
                     "--headless --keys FILE\n";
        return kExitEnvironment;
      }
      device = MakeTerminalDevice(error);
      break;
  }
  if (!device) {
    std::cerr << "quillden: " << error << "\n";
    return failure;
  }
  const int status = RunInteractive(*device, *dataDirectory);
  if (headless != nullptr && headless->DumpFailure()) {
    std::cerr << "quillden: " << *headless->DumpFailure() << "\n";
    return kExitOutputFailed;
  }
  return status;
}
