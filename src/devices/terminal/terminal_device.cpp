#include "devices/terminal/terminal_device.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/ending_signals.h"
#include "core/exit_status.h"
#include "core/text/cp437.h"
#include "core/text/utf8_text.h"
#include "devices/terminal/screen_writer.h"
#include "devices/terminal/sixel_image.h"
#include "devices/terminal/terminal_charset.h"
#include "devices/terminal/terminal_colours.h"
#include "devices/terminal/terminal_frame.h"
#include "devices/terminal/terminal_input.h"

// Last: curses defines names that clash with ordinary code.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace quillden {
namespace {

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    data += written, size -= static_cast<std::size_t>(written);
  }
}

// What a signal handler needs to give the terminal back: the modes it had when the program
// started, and the bytes that leave the program's screen (kept ready, as a handler may only
// write them); and whether the terminal still owes the answer to the device attributes request,
// which must not be left for the shell to read.
struct SavedTerminal {
  termios input{};
  termios output{};
  volatile std::sig_atomic_t modesSaved = 0;
  volatile std::sig_atomic_t screenTaken = 0;
  char leave[512] = {};
  std::size_t leaveLength = 0;
  volatile std::sig_atomic_t answerOwed = 0;
  timespec answerDeadline{};  // CLOCK_MONOTONIC
};

SavedTerminal savedTerminal;

// Signals that only ask for something, done where the program waits for a key.
volatile std::sig_atomic_t suspendAsked = 0;
volatile std::sig_atomic_t continued = 0;

// How long the terminal may take to answer, counted from the request; beyond it the program no
// longer waits for the answer when it leaves.
constexpr long kAnswerWaitMs = 1000;

long MillisecondsUntil(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (deadline.tv_sec - now.tv_sec) * 1000 + (deadline.tv_nsec - now.tv_nsec) / 1000000;
}

// CLOCK_MONOTONIC `milliseconds` from now. Safe in a signal handler.
timespec MonotonicAfter(long milliseconds) {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  at.tv_sec += milliseconds / 1000;
  at.tv_nsec += (milliseconds % 1000) * 1000000;
  if (at.tv_nsec >= 1000000000) {
    at.tv_sec += 1;
    at.tv_nsec -= 1000000000;
  }
  return at;
}

// Reads the rest of an owed answer (up to its final "c"), waiting no longer than its deadline.
// Safe in a signal handler.
void TakeOwedAnswer() {
  if (!savedTerminal.answerOwed) return;
  savedTerminal.answerOwed = 0;
  termios now{};
  if (tcgetattr(STDIN_FILENO, &now) != 0) return;
  termios quiet = now;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return;
  for (;;) {
    const long left = MillisecondsUntil(savedTerminal.answerDeadline);
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left > 0 ? left : 0));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(in.revents & POLLIN)) break;
    char buffer[64];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0 || std::memchr(buffer, 'c', static_cast<std::size_t>(got)) != nullptr) break;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &now);
}

// Safe in a signal handler: takes an owed answer, writes the prepared bytes and sets the saved
// modes, once all that went before them has reached the terminal.
void GiveTerminalBack() {
  TakeOwedAnswer();
  if (savedTerminal.screenTaken) {
    savedTerminal.screenTaken = 0;
    WriteAll(STDOUT_FILENO, savedTerminal.leave, savedTerminal.leaveLength);
  }
  if (savedTerminal.modesSaved) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal.input);
    tcsetattr(STDOUT_FILENO, TCSADRAIN, &savedTerminal.output);
  }
}

// How long a signal's end may wait for a terminal that does not take the bytes that leave the
// program's screen.
constexpr long kLeaveWriteMs = 250;

// Writes what the terminal takes within `milliseconds`, the descriptor non-blocking meanwhile
// (its flags are shared with the shell, so they are put back). Safe in a signal handler.
void WriteWithin(int fd, const char* data, std::size_t size, long milliseconds) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return;
  const timespec deadline = MonotonicAfter(milliseconds);
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written > 0) {
      data += written, size -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    const long left = MillisecondsUntil(deadline);
    pollfd out{fd, POLLOUT, 0};
    if (left <= 0 || poll(&out, 1, static_cast<int>(left)) == 0) break;
  }
  fcntl(fd, F_SETFL, flags);
}

// GiveTerminalBack for a signal that ends the program: done within a bounded time whatever the
// terminal does (a terminal that stopped reading gets what it takes, and its modes at once),
// and not at all from the background, where the terminal is another job's.
void GiveTerminalBackNow() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  if (foreground < 0 || foreground != getpgrp()) return;
  TakeOwedAnswer();
  if (savedTerminal.screenTaken) {
    savedTerminal.screenTaken = 0;
    WriteWithin(STDOUT_FILENO, savedTerminal.leave, savedTerminal.leaveLength, kLeaveWriteMs);
  }
  if (savedTerminal.modesSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal.input);
    tcsetattr(STDOUT_FILENO, TCSANOW, &savedTerminal.output);
  }
}

extern "C" void EndOnSignal(int signal) {
  GiveTerminalBackNow();
  // The terminal hung up: an end of its own, not a signal's.
  if (signal == SIGHUP) _exit(kExitDeviceLost);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, signal);
  sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
  raise(signal);
  _exit(128 + signal);
}

// SIGTRAP and SIGSYS report a fault of the program (a breakpoint, a refused system call), so they
// are no EndingSignals(), but `kill` can send them too. What a process sent (si_code SI_USER,
// SI_QUEUE, SI_TKILL: all at most 0) ends the program as the other signals do; a fault keeps the
// action that stood before, its default or a sanitizer's, which takes the signal as soon as this
// handler returns.
constexpr int kSentOrFaultSignals[] = {SIGTRAP, SIGSYS};
struct sigaction faultActionsBefore[std::size(kSentOrFaultSignals)];

extern "C" void EndOnSentSignal(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code <= 0) EndOnSignal(signal);
  for (std::size_t i = 0; i < std::size(kSentOrFaultSignals); ++i) {
    if (kSentOrFaultSignals[i] == signal) sigaction(signal, &faultActionsBefore[i], nullptr);
  }
  // A trap's instruction is not run again on return: the signal is made pending instead.
  raise(signal);
}

extern "C" void AskToSuspend(int) {
  suspendAsked = 1;
}
extern "C" void NoteContinued(int) {
  continued = 1;
}

void Handle(int signal, void (*handler)(int), const sigset_t* mask = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  if (mask != nullptr) {
    action.sa_mask = *mask;
  } else {
    sigemptyset(&action.sa_mask);
  }
  sigaction(signal, &action, nullptr);
}

bool Ignored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// Returns whether the program may suspend itself (the shell has not told it to ignore SIGTSTP).
bool InstallSignalHandlers() {
  const std::vector<int> ending = EndingSignals();
  // One ending at a time: the others wait while the terminal is given back.
  sigset_t mask;
  sigemptyset(&mask);
  for (int signal : ending) sigaddset(&mask, signal);
  for (int signal : kSentOrFaultSignals) sigaddset(&mask, signal);
  for (int signal : ending) {
    if (Ignored(signal)) continue;  // as the shell asked (nohup, background jobs)
    Handle(signal, EndOnSignal, &mask);
  }
  for (std::size_t i = 0; i < std::size(kSentOrFaultSignals); ++i) {
    if (Ignored(kSentOrFaultSignals[i])) continue;
    struct sigaction action {};
    action.sa_sigaction = EndOnSentSignal;
    action.sa_flags = SA_SIGINFO;
    action.sa_mask = mask;
    sigaction(kSentOrFaultSignals[i], &action, &faultActionsBefore[i]);
  }
  Handle(SIGCONT, NoteContinued);
  if (Ignored(SIGTSTP)) return false;
  Handle(SIGTSTP, AskToSuspend);
  return true;
}

// The signals whose handlers only leave a note are held back except while the program waits,
// so a note is never missed between looking at it and starting to wait.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  // The mask to wait with.
  const sigset_t& Before() const { return before_; }

 private:
  sigset_t before_{};
};

// A terminfo string without its padding marks.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      if (*p == '\0') break;
      continue;
    }
    out += *p;
  }
  return out;
}

// Asks the terminal for its primary device attributes and waits up to 200 ms for the answer.
bool AskForSixel() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return false;
  savedTerminal.answerDeadline = MonotonicAfter(kAnswerWaitMs);
  savedTerminal.answerOwed = 1;
  WriteAll(STDOUT_FILENO, "\x1b[c", 3);
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (!DeviceAttributesComplete(answer)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[128];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  if (DeviceAttributesComplete(answer)) savedTerminal.answerOwed = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return DeviceAttributesHaveSixel(answer);
}

std::optional<Key> SpecialKey(wint_t code) {
  switch (code) {
    case KEY_ENTER:
      return Key::Of(Key::Kind::Enter);
    case KEY_BACKSPACE:
      return Key::Of(Key::Kind::Backspace);
    case KEY_DC:
      return Key::Of(Key::Kind::Delete);
    case KEY_IC:
      return Key::Of(Key::Kind::Insert);
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return Key::Of(Key::Kind::Home);
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return Key::Of(Key::Kind::End);
    case KEY_LEFT:
      return Key::Of(Key::Kind::Left);
    case KEY_RIGHT:
      return Key::Of(Key::Kind::Right);
    case KEY_UP:
      return Key::Of(Key::Kind::Up);
    case KEY_DOWN:
      return Key::Of(Key::Kind::Down);
    default:
      return std::nullopt;
  }
}

std::optional<Key> CharacterKey(char32_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
      return Key::Of(Key::Kind::Enter);
    case 127:
    case 8:
      return Key::Of(Key::Kind::Backspace);
    case 27:
      return Key::Of(Key::Kind::Escape);
    case 3:
      return Key::Of(Key::Kind::CtrlC);
    case '\t':
      return Key::Char('\t');
    default:
      break;
  }
  if (ch < 32) return std::nullopt;
  if (auto code = UnicodeToCp437(ch)) return Key::Char(*code);
  return std::nullopt;
}

// After an ESC: whether what has already arrived behind it is the rest of an answer to the
// device attributes request (over a slow line it can come after the wait for it), "[?", numbers
// and semicolons, "c"; then it is dropped. Anything else is given back to be read as keys.
bool LateDeviceAttributes() {
  std::vector<int> behind;
  bool answer = false;
  for (;;) {
    const int next = wgetch(stdscr);
    if (next == ERR) break;
    behind.push_back(next);
    const std::size_t i = behind.size() - 1;
    if (next == 'c' && i >= 2) {
      answer = true;
      break;
    }
    const bool fits = i == 0   ? next == '['
                      : i == 1 ? next == '?'
                               : (next >= '0' && next <= '9') || next == ';';
    if (!fits || i > 64) break;
  }
  if (answer) {
    savedTerminal.answerOwed = 0;
    return true;
  }
  for (auto it = behind.rbegin(); it != behind.rend(); ++it) ungetch(*it);
  return false;
}

// What was last drawn, to tell whether anything needs drawing at all.
struct Shown {
  ScreenMode mode = ScreenMode::Text;
  std::vector<Cell> cells;
  std::vector<std::uint8_t> pixels;  // the graphics screen only
  int cursorRow = 0;
  int cursorColumn = 0;
  bool reading = false;
  bool operator==(const Shown&) const = default;
};

Shown TakeShown(const Console& console) {
  Shown shown;
  shown.mode = console.Mode();
  shown.cells.reserve(std::size_t(console.Rows()) * kColumns);
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      shown.cells.push_back(console.CellAt(row, column));
    }
  }
  if (console.Mode() == ScreenMode::Graphics) {
    const std::uint8_t* data = console.Canvas().Data();
    shown.pixels.assign(data, data + GraphicsCanvas::kWidth * GraphicsCanvas::kHeight);
  }
  shown.cursorRow = console.CursorRow();
  shown.cursorColumn = console.CursorColumn();
  shown.reading = console.Reading();
  return shown;
}

class TerminalDevice final : public Device {
 public:
  TerminalDevice() = default;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  ~TerminalDevice() override { Restore(); }

  bool Start(std::string& error);

  void BeginWait(const Console& console) override {
    // A single-key wait takes only a key typed from now on.
    if (!console.Reading()) flushinp();
    Render(console);
  }

  Key ReadKey(const Console& console) override;

  void Beep() override { beep(); }

  void Finish(const Console& console, int status) override {
    // A terminal without a screen of its own for the program keeps what it shows last: the
    // console's last screen (the quit's cleared one), not whatever was drawn before it.
    if (status != kExitDeviceLost && savedTerminal.screenTaken) Render(console);
    Restore();
  }

 private:
  void Render(const Console& console);
  void DecodeKeypad();
  bool WaitForInput(const HeldSignals& held, int& failures);
  void Suspend(bool typed);
  void TakeTerminalAgain();
  void Resized();
  void MeasureCells();
  void Restore();

  SCREEN* screen_ = nullptr;
  std::optional<ScreenWriter> writer_;
  Glyphs glyphs_ = Glyphs::Unicode;
  bool sixel_ = false;
  bool suspendable_ = false;
  termios programModes_{};
  std::string enter_;  // the bytes that take the terminal's screen for the program
  int rows_ = 0;
  int columns_ = 0;
  int cellWidth_ = 8;
  int cellHeight_ = 16;
  bool stale_ = true;
  Shown shown_;
  int imageRows_ = 0;  // of the graphics screen shown as an image; 0 for none
  bool imageSent_ = false;
  std::vector<std::uint8_t> imagePixels_;
  TypedText typed_;
  std::vector<std::pair<int, char>> keypad_;  // the key codes curses gives the keypad's keys
};

// Whether the terminal type can show a full screen at all: move the cursor anywhere and clear.
bool FullScreen() {
  return !Capability("cup").empty() && !Capability("clear").empty() && tigetflag("hc") <= 0;
}

bool TerminalDevice::Start(std::string& error) {
  if (tcgetattr(STDIN_FILENO, &savedTerminal.input) != 0 ||
      tcgetattr(STDOUT_FILENO, &savedTerminal.output) != 0) {
    error = "can not read the terminal's modes";
    return false;
  }
  savedTerminal.modesSaved = 1;
  // Before curses starts, so that it leaves these signals to us.
  suspendable_ = InstallSignalHandlers();

  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // numbers are read and written the PC's way
  glyphs_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? Glyphs::Unicode : Glyphs::Ascii;
  typed_ = TypedText(glyphs_ == Glyphs::Unicode);
  use_tioctl(TRUE);
  const char* term = std::getenv("TERM");
  const std::string termName = term ? term : "";
  const std::string elsewhere = "; use --window, or --headless --keys FILE";
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    error = "can not use the terminal type " + QuotedText(termName) + elsewhere;
    return false;
  }
  set_term(screen_);
  if (!FullScreen()) {
    error = "the terminal type " + QuotedText(termName) +
            " can not move the cursor or clear the screen" + elsewhere;
    delscreen(screen_);
    screen_ = nullptr;
    return false;
  }
  sixel_ = AskForSixel();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(50);
  wtimeout(stdscr, 0);  // ReadKey waits itself, for input or a signal
  DecodeKeypad();
  tcgetattr(STDIN_FILENO, &programModes_);

  const char* colorTerm = std::getenv("COLORTERM");
  const char* noColour = std::getenv("NO_COLOR");
  const ColourDepth depth =
      noColour != nullptr && *noColour != '\0'
          ? ColourDepth::Mono
          : DepthFor(colorTerm ? colorTerm : "", tigetflag("RGB") > 0, tigetnum("colors"));
  // Erasing a run of blanks keeps their colour only where the terminal erases in the current
  // background.
  const bool eraseRuns =
      Capability("ech") == "\x1b[%p1%dX" && (tigetflag("bce") > 0 || depth == ColourDepth::Mono);
  LineDrawingSet lines;
  if (glyphs_ == Glyphs::Ascii) {
    lines =
        LineDrawingSet::FromTerminfo(Capability("acsc"), Capability("smacs"), Capability("rmacs"));
  }
  writer_.emplace(depth, eraseRuns, lines);

  enter_ = Capability("smcup") + Capability("smkx");
  if (!lines.enter.empty()) enter_ += Capability("enacs");
  const std::string leave =
      lines.leave + "\x1b[0m\x1b[?25h" + Capability("rmkx") + Capability("rmcup");
  savedTerminal.leaveLength = std::min(leave.size(), sizeof savedTerminal.leave);
  std::memcpy(savedTerminal.leave, leave.data(), savedTerminal.leaveLength);

  // Curses clears the screen once; from then on its own window stays untouched and all drawing
  // is ours.
  wrefresh(stdscr);
  if (!lines.enter.empty()) {
    const std::string enable = Capability("enacs");
    WriteAll(STDOUT_FILENO, enable.data(), enable.size());
  }
  savedTerminal.screenTaken = 1;
  std::set_terminate([] {
    GiveTerminalBack();
    std::abort();
  });
  rows_ = getmaxy(stdscr);
  columns_ = getmaxx(stdscr);
  MeasureCells();
  return true;
}

// The keypad's keys in application mode, which terminfo often names by their place on the
// keypad (ka1 ... kc3, kent) or not at all: each sequence gets a key code of its own, one that
// no key of the terminal type uses, in place of whatever curses made of it.
void TerminalDevice::DecodeKeypad() {
  int code = KEY_MAX + 1;
  for (const KeypadKey& key : kKeypadKeys) {
    for (;; ++code) {
      char* bound = keybound(code, 0);
      if (bound == nullptr) break;
      std::free(bound);
    }
    if (define_key(key.sequence, code) == OK) keypad_.emplace_back(code++, key.typed);
  }
}

void TerminalDevice::MeasureCells() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
    cellWidth_ = size.ws_xpixel / size.ws_col;
    cellHeight_ = size.ws_ypixel / size.ws_row;
  } else {
    cellWidth_ = 8, cellHeight_ = 16;
  }
}

// Curses has resized its windows: let it repaint its own (blank) screen now, so that it finds
// nothing to draw later, then draw everything again at the new size.
void TerminalDevice::Resized() {
  wrefresh(stdscr);
  rows_ = getmaxy(stdscr);
  columns_ = getmaxx(stdscr);
  MeasureCells();
  writer_->Invalidate();
  imageSent_ = false;
  stale_ = true;
}

// The graphics screen as an image covers its 30 rows, or 29 where the terminal has no row below
// the screen: an image that reaches the terminal's last row scrolls it, so that row stays cells.
void TerminalDevice::Render(const Console& console) {
  Shown now = TakeShown(console);
  if (!stale_ && now == shown_) return;
  const ScreenPlace place = PlaceScreen(console.Rows(), rows_, columns_);
  int imageRows = 0;
  if (sixel_ && place.fits && console.Mode() == ScreenMode::Graphics) {
    imageRows = place.top + kGraphicsRows < rows_ ? kGraphicsRows : kGraphicsRows - 1;
  }
  if (imageRows != imageRows_) {
    // Entering or leaving the image clears the whole terminal, pixels included.
    writer_->Invalidate();
    imageRows_ = imageRows;
    imageSent_ = false;
  }
  TerminalFrame frame =
      ComposeFrame(console, rows_, columns_, writer_->Depth(), imageRows, glyphs_);
  std::string out;
  const std::size_t imagePixels = std::size_t(imageRows) * 16 * GraphicsCanvas::kWidth;
  if (imageRows > 0 &&
      (!imageSent_ || !std::equal(now.pixels.begin(), now.pixels.begin() + imagePixels,
                                  imagePixels_.begin(), imagePixels_.end()))) {
    const std::string image =
        SixelSequence(ScaledScreen(console.Canvas(), cellWidth_, cellHeight_, imageRows));
    if (image.empty()) {
      // No image can be made: the cells show the graphics screen from now on.
      sixel_ = false;
      stale_ = true;
      Render(console);
      return;
    }
    TerminalFrame cells = frame;
    cells.cursorVisible = false;
    writer_->Update(cells, out);
    out += "\x1b[" + std::to_string(place.top + 1) + ";" + std::to_string(place.left + 1) + "H";
    out += image;
    writer_->CursorMoved();
    imagePixels_.assign(now.pixels.begin(), now.pixels.begin() + imagePixels);
    imageSent_ = true;
  }
  writer_->Update(frame, out);
  WriteAll(STDOUT_FILENO, out.data(), out.size());
  shown_ = std::move(now);
  stale_ = false;
}

// Waits for input or for a signal. False when the terminal has gone away (or input keeps
// coming that curses makes nothing of).
bool TerminalDevice::WaitForInput(const HeldSignals& held, int& failures) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  const int ready = ppoll(&in, 1, nullptr, &held.Before());
  if (ready < 0) return errno == EINTR;
  if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
  return ++failures <= 100;
}

Key TerminalDevice::ReadKey(const Console& console) {
  const HeldSignals held;
  int failures = 0;
  for (;;) {
    if (suspendAsked) Suspend(false);
    if (continued) TakeTerminalAgain();
    Render(console);
    const int code = wgetch(stdscr);
    if (code == ERR) {
      if (!WaitForInput(held, failures)) throw ProgramExit{kExitDeviceLost};
      continue;
    }
    failures = 0;
    std::optional<Key> key;
    if (code > 0xff) {  // a key curses decoded
      typed_.Drop();
      if (code == KEY_RESIZE) {
        Resized();
        continue;
      }
      const auto keypad = std::find_if(keypad_.begin(), keypad_.end(),
                                       [&](const auto& k) { return k.first == code; });
      key = keypad != keypad_.end() ? CharacterKey(static_cast<unsigned char>(keypad->second))
                                    : SpecialKey(static_cast<wint_t>(code));
    } else {
      const auto ch = typed_.Take(static_cast<unsigned char>(code));
      if (!ch) continue;
      if (*ch == 27 && LateDeviceAttributes()) continue;
      if (*ch == 26) {  // Ctrl+Z, which raw mode delivers as a character
        if (suspendable_) Suspend(true);
        continue;
      }
      key = CharacterKey(*ch);
    }
    if (!key) continue;
    // While the terminal is too small for the screen, its notice hides what a key would act on:
    // nothing typed is taken then but Ctrl+C (Ctrl+Z suspends all the same).
    if (!PlaceScreen(console.Rows(), rows_, columns_).fits && key->kind != Key::Kind::CtrlC) {
      continue;
    }
    return *key;
  }
}

// Gives the terminal back as it was and stops, as the job control of the shell expects; when
// continued, takes it again and draws everything. `typed`: Ctrl+Z, which stops the whole
// process group as the terminal would have; else SIGTSTP, which was sent to this process.
void TerminalDevice::Suspend(bool typed) {
  suspendAsked = 0;
  GiveTerminalBack();
  struct sigaction standard {};
  struct sigaction ours {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  if (typed) {
    kill(0, SIGTSTP);
  } else {
    raise(SIGTSTP);
  }
  // The stop is held back until here; the program goes on from here when continued.
  sigset_t stop, held;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigaddset(&stop, SIGCONT);
  sigprocmask(SIG_UNBLOCK, &stop, &held);
  sigprocmask(SIG_SETMASK, &held, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  TakeTerminalAgain();
}

// After a stop (ours or anyone's): the program's modes and screen again, its size looked up
// (the terminal may have changed while the program was stopped), and everything drawn anew.
void TerminalDevice::TakeTerminalAgain() {
  continued = 0;
  // In the background this stops the program again (SIGTTOU) until it is in the foreground.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
  WriteAll(STDOUT_FILENO, enter_.data(), enter_.size());
  savedTerminal.screenTaken = 1;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != rows_ || size.ws_col != columns_)) {
    resize_term(size.ws_row, size.ws_col);
  }
  Resized();
}

void TerminalDevice::Restore() {
  if (screen_ == nullptr) {
    GiveTerminalBack();
    return;
  }
  TakeOwedAnswer();
  if (savedTerminal.screenTaken) {
    savedTerminal.screenTaken = 0;
    const std::string leave = "\x1b[0m\x1b[?25h";
    WriteAll(STDOUT_FILENO, leave.data(), leave.size());
    endwin();
  }
  GiveTerminalBack();
  delscreen(screen_);
  screen_ = nullptr;
  savedTerminal.modesSaved = 0;
  // From here a stop is the ordinary one.
  if (suspendable_) Handle(SIGTSTP, SIG_DFL);
  Handle(SIGCONT, SIG_DFL);
}

}  // namespace

std::unique_ptr<Device> MakeTerminalDevice(std::string& error) {
  auto device = std::make_unique<TerminalDevice>();
  if (!device->Start(error)) return nullptr;
  return device;
}

}  // namespace quillden
