#include "devices/terminal/terminal_device.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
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
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "devices/terminal/screen_writer.h"
#include "devices/terminal/sixel_image.h"
#include "devices/terminal/terminal_colours.h"
#include "devices/terminal/terminal_frame.h"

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
// write them).
struct SavedTerminal {
  termios input{};
  termios output{};
  volatile std::sig_atomic_t modesSaved = 0;
  volatile std::sig_atomic_t screenTaken = 0;
  char leave[512] = {};
  std::size_t leaveLength = 0;
};

SavedTerminal savedTerminal;

// Safe in a signal handler: writes the prepared bytes and sets the saved modes.
void GiveTerminalBack() {
  if (savedTerminal.screenTaken) {
    savedTerminal.screenTaken = 0;
    WriteAll(STDOUT_FILENO, savedTerminal.leave, savedTerminal.leaveLength);
  }
  if (savedTerminal.modesSaved) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTerminal.input);
    tcsetattr(STDOUT_FILENO, TCSADRAIN, &savedTerminal.output);
  }
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void EndOnSignal(int signal) {
  GiveTerminalBack();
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

void InstallSignalHandlers() {
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // as the shell asked (nohup, background jobs)
    struct sigaction handler {};
    handler.sa_handler = EndOnSignal;
    sigemptyset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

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

std::optional<Key> CharacterKey(wint_t ch) {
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
  if (auto code = UnicodeToCp437(static_cast<char32_t>(ch))) return Key::Char(*code);
  return std::nullopt;
}

// After an ESC: whether what has already arrived behind it is the rest of an answer to the
// device attributes request (over a slow line it can come after the wait for it), "[?", numbers
// and semicolons, "c"; then it is dropped. Anything else is given back to be read as keys.
bool LateDeviceAttributes() {
  struct Read {
    int result;
    wint_t ch;
  };
  std::vector<Read> behind;
  bool answer = false;
  wtimeout(stdscr, 0);
  for (;;) {
    Read next{ERR, 0};
    next.result = wget_wch(stdscr, &next.ch);
    if (next.result == ERR) break;
    behind.push_back(next);
    const std::size_t i = behind.size() - 1;
    if (next.result != OK) break;
    if (next.ch == 'c' && i >= 2) {
      answer = true;
      break;
    }
    const bool fits = i == 0   ? next.ch == '['
                      : i == 1 ? next.ch == '?'
                               : (next.ch >= '0' && next.ch <= '9') || next.ch == ';';
    if (!fits || i > 64) break;
  }
  wtimeout(stdscr, -1);
  if (answer) return true;
  for (auto it = behind.rbegin(); it != behind.rend(); ++it) {
    if (it->result == OK) {
      unget_wch(static_cast<wchar_t>(it->ch));
    } else {
      ungetch(static_cast<int>(it->ch));
    }
  }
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

  void Finish(const Console&, int) override { Restore(); }

 private:
  void Render(const Console& console);
  void Resized();
  void MeasureCells();
  void Restore();

  SCREEN* screen_ = nullptr;
  std::optional<ScreenWriter> writer_;
  bool sixel_ = false;
  int rows_ = 0;
  int columns_ = 0;
  int cellWidth_ = 8;
  int cellHeight_ = 16;
  bool stale_ = true;
  Shown shown_;
  int imageRows_ = 0;  // of the graphics screen shown as an image; 0 for none
  bool imageSent_ = false;
  std::vector<std::uint8_t> imagePixels_;
};

bool TerminalDevice::Start(std::string& error) {
  if (tcgetattr(STDIN_FILENO, &savedTerminal.input) != 0 ||
      tcgetattr(STDOUT_FILENO, &savedTerminal.output) != 0) {
    error = "can not read the terminal's modes";
    return false;
  }
  savedTerminal.modesSaved = 1;
  // Before curses starts, so that it leaves these signals to us.
  InstallSignalHandlers();
  sixel_ = AskForSixel();

  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // numbers are read and written the PC's way
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("can not use the terminal type '") + (term ? term : "") + "'";
    return false;
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(50);

  const char* colorTerm = std::getenv("COLORTERM");
  const ColourDepth depth =
      DepthFor(colorTerm ? colorTerm : "", tigetflag("RGB") > 0, tigetnum("colors"));
  // Erasing a run of blanks keeps their colour only where the terminal erases in the current
  // background.
  const bool eraseRuns =
      Capability("ech") == "\x1b[%p1%dX" && (tigetflag("bce") > 0 || depth == ColourDepth::Mono);
  writer_.emplace(depth, eraseRuns);

  const std::string leave = "\x1b[0m\x1b[?25h" + Capability("rmkx") + Capability("rmcup");
  savedTerminal.leaveLength = std::min(leave.size(), sizeof savedTerminal.leave);
  std::memcpy(savedTerminal.leave, leave.data(), savedTerminal.leaveLength);

  // Curses clears the screen once; from then on its own window stays untouched and all drawing
  // is ours.
  wrefresh(stdscr);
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
  TerminalFrame frame = ComposeFrame(console, rows_, columns_, writer_->Depth(), imageRows);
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

Key TerminalDevice::ReadKey(const Console& console) {
  int failures = 0;
  for (;;) {
    Render(console);
    wint_t ch = 0;
    const int result = wget_wch(stdscr, &ch);
    if (result == KEY_CODE_YES) {
      failures = 0;
      if (ch == KEY_RESIZE) {
        Resized();
      } else if (auto key = SpecialKey(ch)) {
        return *key;
      }
    } else if (result == OK) {
      failures = 0;
      if (ch == 27 && LateDeviceAttributes()) continue;
      if (auto key = CharacterKey(ch)) return *key;
    } else {
      // The terminal has gone away (or keeps failing): end as a hang-up would.
      pollfd in{STDIN_FILENO, POLLIN, 0};
      const bool gone = poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL));
      if (gone || ++failures > 100) throw ProgramExit{128 + SIGHUP};
    }
  }
}

void TerminalDevice::Restore() {
  if (screen_ == nullptr) {
    GiveTerminalBack();
    return;
  }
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
}

}  // namespace

std::unique_ptr<Device> MakeTerminalDevice(std::string& error) {
  auto device = std::make_unique<TerminalDevice>();
  if (!device->Start(error)) return nullptr;
  return device;
}

}  // namespace quillden
