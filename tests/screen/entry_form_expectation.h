// The entry form as a user sees it, built row by row from the form's layout: frame, each field's
// rows as it is first asked, and the entries echoed in their fields. Shared by the entry tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "devices/headless/headless_device.h"
#include "screens/session.h"
#include "support/harness.h"

namespace quillden::entry_testing {

using quillden::testing::ScreenBuilder;

inline std::string Pad(std::string_view text, std::size_t n) {
  std::string out(text);
  if (out.size() < n) out.append(n - out.size(), ' ');
  return out;
}
inline std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

inline const std::string kTryAgain = " Press <ENTER> to try again.";
inline const std::string kTryAgian = " Press <ENTER> to try agian.";

// The fields in the order the form asks them.
enum class Field { Lowest, Highest, Input, Output, Supply, Load, Tolerance, Done };

// Where each field's entry is typed.
struct EntryPlace {
  int row, column;
};
inline EntryPlace PlaceOf(Field field) {
  switch (field) {
    case Field::Lowest:
      return {5, 64};
    case Field::Highest:
      return {8, 63};
    case Field::Input:
      return {10, 60};
    case Field::Output:
      return {12, 60};
    case Field::Supply:
      return {15, 47};
    case Field::Load:
      return {19, 30};
    case Field::Tolerance:
      return {21, 44};
    case Field::Done:
      break;
  }
  return {0, 0};
}

// One accepted entry per field, as typed, and the numbers the form then shows.
struct Entries {
  std::string fLow = "1000";
  std::string fHigh = "2000000";
  std::string vin = "1";
  std::string vout = "10";
  std::string vcc = "12";
  std::string load = "10000";
  std::string tolerance = "5";
  std::string limitShown = "17.5";  // voutLimit in the number format
  std::string vccMinShown = "6";
  bool lowestShows60 = false;  // the entry lay below 60

  const std::string& Typed(Field field) const {
    static const std::string none;
    switch (field) {
      case Field::Lowest:
        return fLow;
      case Field::Highest:
        return fHigh;
      case Field::Input:
        return vin;
      case Field::Output:
        return vout;
      case Field::Supply:
        return vcc;
      case Field::Load:
        return load;
      case Field::Tolerance:
        return tolerance;
      case Field::Done:
        break;
    }
    return none;
  }
};

// The standard walk of each supply: a dual form limited to 17.5 (2 MHz) and a single form whose
// limit of 42 is halved to 21 (500 kHz).
inline Entries DualEntries() {
  return Entries{};
}
inline Entries SingleEntries() {
  Entries e;
  e.fHigh = "500000";
  e.limitShown = "21";
  e.vccMinShown = "11";
  return e;
}

struct FormExpectation {
  int menuChoice = 1;
  Entries entries;

  // The keys that get every field before `reached` accepted.
  std::string KeysBefore(Field reached) const {
    std::string keys;
    for (int f = 0; f < static_cast<int>(reached); ++f) {
      keys += entries.Typed(static_cast<Field>(f)) + "\n";
    }
    return keys;
  }

  // The screen while `reached` waits for its entry: earlier fields hold their echoed entries.
  ScreenBuilder Build(Field reached) const {
    ScreenBuilder s(25);
    s.Fill(1, 23, 0, 3);
    s.Put(1, 1, Pad("                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP", 80), 15, 1);
    s.Fill(24, 24, 15, 1);
    s.Put(25, 1,
          Pad("       Provide the required parameters then <ENTER>;     <M> for MAIN MENU", 80), 15,
          1);
    if (menuChoice == 1) s.Put(3, 8, Pad("                           DUAL SUPPLY", 65), 15, 1);
    if (menuChoice == 2) s.Put(3, 8, Pad("                          SINGLE SUPPLY", 65), 15, 1);
    for (int f = 0; f <= static_cast<int>(reached) && f < static_cast<int>(Field::Done); ++f) {
      const Field field = static_cast<Field>(f);
      DrawRows(s, field);
      if (field == reached) break;
      const EntryPlace at = PlaceOf(field);
      s.Put(at.row, at.column, entries.Typed(field), 15, 1);
      if (field == Field::Lowest && entries.lowestShows60) s.Put(5, 64, "60", 15, 1);
    }
    return s;
  }

  void DrawRows(ScreenBuilder& s, Field field) const {
    const int grey = 7;
    auto row = [&](int r, std::string_view text) { s.Put(r, 8, Pad(text, 65), 0, grey); };
    switch (field) {
      case Field::Lowest:
        row(4, "");
        row(5, " Lowest expected frequency of input signal (in hertz)=");
        s.Put(5, 63, Blanks(9), 15, 1);
        row(6, " On <ENTER> or 0 computer defaults to 60.");
        row(7, "");
        break;
      case Field::Highest:
        row(8, " Highest expected frequency of input signal(in hertz)=");
        s.Put(8, 62, Blanks(10), 15, 1);
        row(9, "");
        break;
      case Field::Input:
        row(10, " Maximum magnitude of input signal (pk-pk volts)=");
        s.Put(10, 59, Blanks(9), 15, 1);
        row(11, "");
        break;
      case Field::Output:
        row(12, " Desired magnitude of output signal (pk-pk volts)=");
        s.Put(12, 59, Blanks(9), 15, 1);
        row(13, " Maximum possible is " + entries.limitShown + " volts pk-pk.");
        row(14, "");
        break;
      case Field::Supply:
        row(15, " Vcc (positive supply rail in volts)=");
        s.Put(15, 46, Blanks(5), 15, 1);
        row(16, " Select from " + entries.vccMinShown + " to 22 volts.");
        row(17, menuChoice == 1 ? " -Vee assummed to be same value but opposite polarity."
                                : " Reference voltage will be Vcc/2.");
        row(18, "");
        break;
      case Field::Load:
        row(19, " The load (in ohms)=");
        s.Put(19, 29, Blanks(12), 15, 1);
        row(20, "");
        break;
      case Field::Tolerance:
        row(21, " Resistor tolerance (1, 5, or 10)=");
        s.Put(21, 43, Blanks(4), 15, 1);
        row(22, " On <ENTER> computer defualts to 1%.");
        break;
      case Field::Done:
        break;
    }
  }
};

// A headless device that also keeps the screen as it stood at every beep.
class BeepRecordingDevice : public HeadlessDevice {
 public:
  explicit BeepRecordingDevice(std::string_view keys)
      : HeadlessDevice(quillden::testing::Keys(keys), std::nullopt) {}
  void Beep() override {
    HeadlessDevice::Beep();
    if (console) screensAtBeep.push_back(ScreenText(*console));
  }
  const Console* console = nullptr;
  std::vector<std::string> screensAtBeep;
};

// A session on that device, running the form (or the whole program) until the keys run out.
struct FormRun {
  explicit FormRun(std::string_view keys, int menuChoice = 1)
      : device(keys), console(device), session(console) {
    device.console = &console;
    session.menu.menuChoice = menuChoice;
    session.mode = menuChoice == 2 ? SupplyMode::Single : SupplyMode::Dual;
  }
  // The ProgramExit status the step ended with, or -1 when it returned.
  template <typename Step>
  int Run(Step step) {
    try {
      step(session);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }
  std::string Text() const { return ScreenText(console); }
  std::string Attributes() const { return ScreenAttributes(console); }

  BeepRecordingDevice device;
  Console console;
  Session session;
};

}  // namespace quillden::entry_testing
