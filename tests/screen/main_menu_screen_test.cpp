// The title screen, the main menu and the invalid-selection screen, each compared whole (text and
// colours) at the moment the program waits for its line.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "support/harness.h"

namespace quillden {
namespace {

using testing::Harness;
using testing::SameScreen;
using testing::ScreenBuilder;

std::string Times(const char* utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

std::string Pad(std::string text, std::size_t n) {
  text.resize(std::max(text.size(), n), ' ');
  return text;
}

const std::string kHeader =
    Pad("                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP", 80);

ScreenBuilder FinishedTitle() {
  ScreenBuilder s(25);
  s.Fill(1, 23, 1, 3);
  s.Put(1, 1, Pad("                         VELKAN", 80), 15, 1);
  // Upper frame with the subtitle.
  s.Put(4, 20, "╔" + Times("═", 41) + "╗", 14, 9);
  s.Put(5, 20, "║", 14, 9).Put(5, 62, "║", 14, 9);
  s.Put(5, 21, Pad("  CAPACITOR-COUPLED NONINVERTING OP-AMP", 41), 15, 1);
  s.Put(6, 20, "║", 14, 9).Put(6, 62, "║", 14, 9);
  s.Put(7, 20, "╚" + Times("═", 41) + "╝", 14, 9);
  // Lower frame with the description.
  s.Put(10, 20, "╔" + Times("═", 41) + "╗", 14, 9);
  const char* description[] = {
      "       This program computes the values",   " of the components required to build a",
      " capacitor-coupled noninverting bipolar",   " op-amp using a single, or dual supply",
      " rail. This design is intended for use as", " an AC amplifier."};
  for (int i = 0; i < 6; ++i) {
    s.Put(11 + i, 20, "║", 14, 9).Put(11 + i, 62, "║", 14, 9);
    s.Put(11 + i, 21, Pad(description[i], 41), 15, 1);
  }
  s.Put(17, 20, "╚" + Times("═", 41) + "╝", 14, 9);
  // Shadows.
  for (int row : {5, 6, 7, 11, 12, 13, 14, 15, 16, 17}) s.Put(row, 63, "  ", 0, 0);
  s.Put(8, 22, std::string(43, ' '), 0, 0).Put(18, 22, std::string(43, ' '), 0, 0);
  s.Fill(24, 24, 15, 1);
  s.Put(25, 1, Pad("                            Press <ENTER> to continue.", 80), 15, 1);
  return s;
}

ScreenBuilder FinishedMenu() {
  ScreenBuilder s(25);
  s.Fill(1, 23, 0, 3);
  s.Put(1, 1, kHeader, 15, 1);
  s.Put(5, 20, "╔" + Times("═", 38) + "╗", 14, 9);
  s.Put(6, 20, "║" + Pad("              MAIN MENU", 38) + "║", 14, 9);
  s.Put(7, 20, "╚" + Times("═", 38) + "╝", 14, 9);
  for (int row = 8; row <= 16; ++row) s.Put(row, 20, std::string(40, ' '), 0, 7);
  s.Put(9, 20, "      (1) Use a dual supply rail.", 0, 7);
  s.Put(11, 20, "      (2) Use a single supply rail.", 0, 7);
  s.Put(13, 20, "      (3) Quit this program.", 0, 7);
  s.Put(15, 20, "          Selection is", 0, 7);
  s.Put(15, 43, "   ", 15, 1);
  for (int row = 6; row <= 17; ++row) s.Put(row, 60, "  ", 0, 0);
  s.Put(17, 22, std::string(40, ' '), 0, 0);
  s.Fill(24, 24, 15, 1);
  s.Put(25, 1, Pad("                 Make a selection from the MAIN MENU then <ENTER>.", 80), 15,
        1);
  return s;
}

TEST(TitleScreen, FinishedScreenWaitsAfterTheFooter) {
  Harness h;
  EXPECT_EQ(h.Run(ShowTitleScreen), 3);  // waiting for the line when the keys ran out
  const ScreenBuilder expected = FinishedTitle();
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(h.console.CursorRow(), 25);
  EXPECT_EQ(h.console.CursorColumn(), 55);
}

// The title's read starts on row 25, outside the window. Typed past column 80 the line goes on
// at row 24 after one scroll; ENTER, the comma's line end and "Redo from start" scroll three
// more times, while the line's first piece stays on row 25.
TEST(TitleScreen, LineTypedPastTheLastColumnScrollsOnceAndEchoesOnce) {
  Harness h("abcdefghijklmnopqrstuvwxyz0123,\n");
  EXPECT_EQ(h.Run(ShowTitleScreen), 3);
  ScreenBuilder expected = FinishedTitle();
  expected.Put(25, 55, "abcdefghijklmnopqrstuvwxyz", 15, 1);
  expected.ScrollWindow(24, 1, 15, 1).Put(24, 1, "0123,", 15, 1);
  expected.ScrollWindow(24, 2, 15, 1).Put(24, 1, "Redo from start", 15, 1);
  expected.ScrollWindow(24, 1, 15, 1);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(h.console.CursorRow(), 24);
  EXPECT_EQ(h.console.CursorColumn(), 1);
}

TEST(MainMenu, FinishedMenuWaitsInItsField) {
  Harness h("\n");
  EXPECT_EQ(h.Run(RunProgram), 3);
  const ScreenBuilder expected = FinishedMenu();
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(h.console.CursorRow(), 15);
  EXPECT_EQ(h.console.CursorColumn(), 44);
  EXPECT_EQ(h.device.Waits(), 2);
}

TEST(MainMenu, SelectionEchoesInTheField) {
  Harness h("\n12");
  EXPECT_EQ(h.Run(RunProgram), 3);
  ScreenBuilder expected = FinishedMenu();
  expected.Put(15, 44, "12", 15, 1);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
}

TEST(MainMenu, CommaGivesRedoFromStartBelowTheMenu) {
  Harness h("\n1,2\n");
  EXPECT_EQ(h.Run(RunProgram), 3);
  ScreenBuilder expected = FinishedMenu();
  expected.Put(15, 44, "1,2", 15, 1);
  expected.Put(17, 1, "Redo from start", 15, 1);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
  EXPECT_EQ(h.console.CursorRow(), 18);
  EXPECT_EQ(h.console.CursorColumn(), 1);
}

TEST(InvalidSelection, BlueScreenUnderTheMenuFooter) {
  for (const char* typed :
       {"", "0", "4", "-1", "1.5", "m", "1 2", "1.00000001", "1E400", "-1E400", "&3", "&1"}) {
    Harness h(std::string("\n") + typed + "\n");
    EXPECT_EQ(h.Run(RunProgram), 3) << typed;
    ScreenBuilder expected(25);
    expected.Fill(1, 24, 15, 1);
    expected.Put(12, 18, "You must select 1 to 3 from the MAIN MENU.", 15, 1);
    expected.Put(14, 18, "Press <ENTER> to return to the MAIN MENU.", 15, 1);
    expected.Put(25, 1,
                 Pad("                 Make a selection from the MAIN MENU then <ENTER>.", 80), 15,
                 1);
    EXPECT_TRUE(SameScreen(expected.Text(), h.Text())) << typed;
    EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes())) << typed;
    EXPECT_EQ(h.device.Beeps(), 1) << typed;
    EXPECT_EQ(h.console.CursorColumn(), 59) << typed;
  }
}

struct Selection {
  const char* typed;
  double choice;
  int status;  // -1: still running (keys ran out elsewhere), 0: quit
};

class MenuSelection : public ::testing::TestWithParam<Selection> {};

// Quitting returns 0 from the loop; anything else goes on to another screen.
TEST_P(MenuSelection, ChoiceIsTheNumericValue) {
  Harness h(std::string("\n") + GetParam().typed + "\n");
  const int status = h.Run([](Session& s) { throw ProgramExit{RunProgram(s)}; });
  EXPECT_EQ(h.session.menu.menuChoice, GetParam().choice) << GetParam().typed;
  EXPECT_EQ(h.session.menu.menuSelectionText.empty(),
            std::string(GetParam().typed).find_first_not_of(' ') == std::string::npos);
  EXPECT_EQ(status, GetParam().status) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Table, MenuSelection,
                         ::testing::Values(Selection{"3", 3, 0}, Selection{"3x", 3, 0},
                                           Selection{"&H3", 3, 0}, Selection{" 3 ", 3, 0},
                                           Selection{"4", 4, 3}, Selection{"", 0, 3},
                                           Selection{"1E400", 0, 3}, Selection{"1 2", 12, 3}));

TEST(MainMenu, QuitClearsTheScreenInTheMenuColours) {
  Harness h("\n3\n");
  EXPECT_EQ(h.Run([](Session& s) { throw ProgramExit{RunProgram(s)}; }), 0);
  ScreenBuilder expected(25);
  expected.Fill(1, 24, 15, 1);
  expected.Put(25, 1, Pad("                 Make a selection from the MAIN MENU then <ENTER>.", 80),
               15, 1);
  EXPECT_TRUE(SameScreen(expected.Text(), h.Text()));
  EXPECT_TRUE(SameScreen(expected.Attributes(), h.Attributes()));
}

}  // namespace
}  // namespace quillden
