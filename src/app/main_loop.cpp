#include "app/main_loop.h"

#include "core/text/numeric_value.h"
#include "screens/steps.h"

namespace quillden {
namespace {

constexpr std::uint8_t kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr std::uint8_t kHorizontal = 205, kVertical = 186;

std::string Frame(std::uint8_t code) {
  return Repeated(code, 1);
}

}  // namespace

void ShowTitleScreen(Session& session) {
  Console& console = session.console;
  console.SetColours(1, 3);
  console.ClearScreen();
  console.SetColours(15, 1);
  PrintAt(console, 2, 1, Padded("                         VELKAN", 80));
  PrintAt(console, 6, 21, Padded("  CAPACITOR-COUPLED NONINVERTING OP-AMP", 41));
  console.SetColours(14, 9);
  PrintAt(console, 5, 21, Repeated(kHorizontal, 41));
  PrintAt(console, 5, 20, Frame(kTopLeft));
  PrintAt(console, 5, 62, Frame(kTopRight));
  for (int row : {6, 7}) {
    PrintAt(console, row, 20, Frame(kVertical));
    PrintAt(console, row, 62, Frame(kVertical));
  }
  PrintAt(console, 8, 21, Repeated(kHorizontal, 41));
  PrintAt(console, 8, 20, Frame(kBottomLeft));
  PrintAt(console, 8, 62, Frame(kBottomRight));
  PrintAt(console, 11, 21, Repeated(kHorizontal, 41));
  PrintAt(console, 11, 20, Frame(kTopLeft));
  PrintAt(console, 11, 62, Frame(kTopRight));
  for (int row = 12; row <= 17; ++row) {
    PrintAt(console, row, 20, Frame(kVertical));
    PrintAt(console, row, 62, Frame(kVertical));
  }
  PrintAt(console, 18, 20, Frame(kBottomLeft));
  PrintAt(console, 18, 62, Frame(kBottomRight));
  PrintAt(console, 18, 21, Repeated(kHorizontal, 41));
  console.SetColours(0, 0);
  for (int row : {6, 7, 8}) PrintAt(console, row, 63, "  ");
  PrintAt(console, 9, 22, std::string(43, ' '));
  for (int row = 12; row <= 18; ++row) PrintAt(console, row, 63, "  ");
  PrintAt(console, 19, 22, std::string(43, ' '));
  console.SetColours(15, 1);
  static constexpr const char* kDescription[] = {
      "       This program computes the values",   " of the components required to build a",
      " capacitor-coupled noninverting bipolar",   " op-amp using a single, or dual supply",
      " rail. This design is intended for use as", " an AC amplifier.",
  };
  for (int i = 0; i < 6; ++i) PrintAt(console, 12 + i, 21, Padded(kDescription[i], 41));
  PrintAt(console, 25, 1, Padded("                            Press <ENTER> to continue.", 80));
  console.MoveCursor(25, 55);
  const std::string ignored = console.ReadLine("");
}

void ShowMainMenu(Session& session) {
  Console& console = session.console;
  console.SelectTextScreen();
  console.SetColours(0, 3);
  console.ClearScreen();
  console.SetColours(15, 1);
  PrintAt(console, 2, 1,
          Padded("                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP", 80));
  PrintAt(console, 25, 1,
          Padded("                 Make a selection from the MAIN MENU then <ENTER>.", 80));
  console.SetColours(14, 9);
  PrintAt(console, 5, 21, Repeated(kHorizontal, 39));
  PrintAt(console, 5, 20, Frame(kTopLeft));
  PrintAt(console, 5, 59, Frame(kTopRight));
  PrintAt(console, 6, 20, Frame(kVertical));
  PrintAt(console, 6, 59, Frame(kVertical));
  PrintAt(console, 6, 21, Padded("              MAIN MENU", 38));
  PrintAt(console, 7, 21, Repeated(kHorizontal, 39));
  PrintAt(console, 7, 20, Frame(kBottomLeft));
  PrintAt(console, 7, 59, Frame(kBottomRight));
  console.SetColours(0, 7);
  for (int row : {8, 10, 12, 14, 16}) PrintAt(console, row, 20, std::string(40, ' '));
  console.SetColours(0, 0);
  for (int row = 6; row <= 17; ++row) PrintAt(console, row, 60, "  ");
  PrintAt(console, 17, 22, std::string(40, ' '));
  console.SetColours(0, 7);
  PrintAt(console, 9, 20, Padded("      (1) Use a dual supply rail.", 40));
  PrintAt(console, 11, 20, Padded("      (2) Use a single supply rail.", 40));
  PrintAt(console, 13, 20, Padded("      (3) Quit this program.", 40));
  PrintAt(console, 15, 20, Padded("          Selection is", 40));
  console.SetColours(15, 1);
  PrintAt(console, 15, 43, "   ");
  console.MoveCursor(15, 44);
  session.menu.menuSelectionText = console.ReadLine("");
}

void ShowInvalidSelection(Session& session) {
  Console& console = session.console;
  console.SetColours(15, 1);
  console.ClearScreen();
  console.Beep();
  PrintAt(console, 12, 18, "You must select 1 to 3 from the MAIN MENU.");
  console.MoveCursor(14, 18);
  const std::string ignored = console.ReadLine("Press <ENTER> to return to the MAIN MENU.");
}

int RunProgram(Session& session) {
  ShowTitleScreen(session);
  for (;;) {
    ResetDesignState(session);
    ShowMainMenu(session);
    // A number beyond the double range is no selection at all.
    const NumericResult choice = NumericValue(session.menu.menuSelectionText);
    session.menu.menuChoice = choice.overflow ? 0 : choice.value;
    if (session.menu.menuChoice == 1) {
      session.mode = SupplyMode::Dual;
      EnterRequirements(session);
      ComputeDualValues(session);
      DrawSchematicDual(session);
      ShowValuePanelDual(session);
    } else if (session.menu.menuChoice == 2) {
      session.mode = SupplyMode::Single;
      EnterRequirements(session);
      ComputeSingleValues(session);
      DrawSchematicSingle(session);
      ShowValuePanelSingle(session);
    } else if (session.menu.menuChoice == 3) {
      session.console.ClearScreen();
      return 0;
    } else {
      ShowInvalidSelection(session);
    }
  }
}

}  // namespace quillden
