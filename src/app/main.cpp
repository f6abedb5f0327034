// quillden: designs a capacitor-coupled non-inverting AC amplifier around an NE531N op-amp.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/exit_status.h"
#include "app/main_loop.h"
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

std::unique_ptr<Device> MakeHeadless(const Options& options, std::string& error) {
  std::ifstream in(*options.keysFile, std::ios::binary);
  if (!in) {
    error = "can not read the key file " + options.keysFile->string();
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto keys = ParseKeyStream(text.str(), error);
  if (!keys) {
    error = options.keysFile->string() + ": " + error;
    return nullptr;
  }
  if (options.dumpDirectory) {
    std::error_code fsError;
    std::filesystem::create_directories(*options.dumpDirectory, fsError);
    if (!std::filesystem::is_directory(*options.dumpDirectory)) {
      error = "can not create the dump directory " + options.dumpDirectory->string();
      return nullptr;
    }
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
    std::cerr << "quillden: the design command is not available in this version\n";
    return 2;
  }
  const auto dataDirectory =
      FindDataDirectory(options->dataDirectory, ExecutablePath(argv[0]), error);
  if (!dataDirectory) {
    std::cerr << "quillden: " << error << "\n";
    return kExitNoDataDirectory;
  }
  std::unique_ptr<Device> device;
  // A front end that can not run here is the environment's fault, not the command line's.
  int failure = kExitEnvironment;
  switch (options->device) {
    case Options::DeviceKind::Headless:
      device = MakeHeadless(*options, error);
      failure = kExitUsage;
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
  return RunInteractive(*device, *dataDirectory);
}
