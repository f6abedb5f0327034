// Keys from a file, screens to files: the device tests and scripts drive the program with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/device.h"

namespace quillden {

// A key stream: every character typed as it stands (UTF-8 mapped to CP437), a newline is ENTER,
// `{Name}` a special key, `{{` a literal `{`. nullopt with `error` set for an unknown name.
std::optional<std::vector<Key>> ParseKeyStream(std::string_view text, std::string& error);

// The screen as text: one line per row, 80 characters each, CP437 as UTF-8.
std::string ScreenText(const Console& console);
// One line per row of 80 cells "fb " (hexadecimal colours as stored; "-- " where a graphics
// cell holds no text).
std::string ScreenAttributes(const Console& console);

class HeadlessDevice : public Device {
 public:
  HeadlessDevice(std::vector<Key> keys, std::optional<std::filesystem::path> dumpDirectory);

  void BeginWait(const Console& console) override;
  Key ReadKey(const Console& console) override;  // ProgramExit{3} once the keys run out
  void Beep() override { ++beeps_; }
  void Finish(const Console& console, int status) override;

  int Beeps() const { return beeps_; }
  int Waits() const { return waits_; }
  std::size_t KeysLeft() const { return keys_.size() - next_; }
  // False once a dump could not be written.
  bool DumpsWritten() const { return dumpsOk_; }

 private:
  void Dump(const Console& console, const std::string& name);

  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::optional<std::filesystem::path> dumpDirectory_;
  int beeps_ = 0;
  int waits_ = 0;
  bool dumpsOk_ = true;
};

}  // namespace quillden
