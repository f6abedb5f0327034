#include "devices/window/window_device.h"

#if QUILLDEN_HAVE_SDL2

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/palette.h"
#include "console/raster.h"
#include "core/exit_status.h"
#include "core/text/cp437.h"

namespace quillden {
namespace {

// Xlib's own handlers end the program with status 1 and a message of Xlib's, as after a run-time
// error. These tell the display going away from a fault.
//
// This SDL may still send its wake-up message to the window while the window is being destroyed;
// the X server answers with BadWindow. And when another client destroys the window, every
// request for it fails until the program has seen the DestroyNotify. Such errors are dropped and
// mark the window as gone; any other goes to the handler that was there before.
XErrorHandler previousErrorHandler = nullptr;
bool windowClosing = false;
bool windowGone = false;
Window ourWindow = 0;

int OnXError(Display* display, XErrorEvent* error) {
  if (windowClosing && error->error_code == BadWindow) return 0;
  if (windowGone || (ourWindow != 0 && error->resourceid == ourWindow)) {
    windowGone = true;
    return 0;
  }
  return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

// The connection to the X server is lost (the server ended, or it cut this client off): Xlib can
// do nothing more on it and must not return into the program, which has nothing to save.
int OnXConnectionLost(Display*) {
  static constexpr char kMessage[] =
      "quillden: the display went away (the X server ended or "
      "closed the connection)\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  ::_exit(kExitDeviceLost);
}

// The largest screen is the graphics screen; the window is sized for it, and the 640 x 400
// text screen sits centred in the same window between black bands.
constexpr int kScreenWidth = 640;
constexpr int kLargestScreenHeight = 480;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The cursor: an underline on the two bottom pixel rows of its cell, on and off every 250 ms.
constexpr int kCursorRows = 2;
constexpr Uint32 kBlinkMilliseconds = 250;

// The bell: a square wave of 800 Hz for 150 ms, like the PC speaker.
constexpr int kBeepRate = 22050;
constexpr int kBeepHertz = 800;
constexpr int kBeepMilliseconds = 150;
constexpr Sint16 kBeepAmplitude = 4000;

// Where a screen of `width` x `height` lands in a window: the largest whole-number scale that
// fits (at least 1), centred.
struct Placement {
  int scale = 1;
  int x = 0;
  int y = 0;
};

Placement PlaceScreen(int windowWidth, int windowHeight, int width, int height) {
  Placement place;
  place.scale = std::max(1, std::min(windowWidth / width, windowHeight / height));
  place.x = (windowWidth - width * place.scale) / 2;
  place.y = (windowHeight - height * place.scale) / 2;
  return place;
}

// The starting scale: 2 where the display has room for the largest screen at twice its size.
int InitialScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return usable.w >= 2 * kScreenWidth && usable.h >= 2 * kLargestScreenHeight ? 2 : 1;
}

bool EnvironmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

class WindowDevice : public Device {
 public:
  explicit WindowDevice(SDL_Window* window)
      : window_(window), hideCursor_(EnvironmentFlag("QUILLDEN_HIDE_CURSOR")) {}
  ~WindowDevice() override { Close(); }

  void BeginWait(const Console& console) override;
  Key ReadKey(const Console& console) override;
  void Beep() override;
  void Finish(const Console& console, int status) override;

 private:
  void Close();
  bool CursorShown(const Console& console) const;
  // Draws the whole screen, or only the cursor's cell where just the blink changed.
  void Present(const Console& console);
  void PresentCursor(const Console& console);
  // Writes the screen last presented into the window: all of it, or the `part` (screen pixels).
  void Draw(const SDL_Rect* part);
  // Turns one event into keys, a redraw, or the end of the program.
  void HandleEvent(const SDL_Event& event, bool& redraw);
  // The key that ends the program once the window is closed or gone.
  Key Ending();
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void OpenAudio();

  SDL_Window* window_;
  bool hideCursor_;
  bool closed_ = false;
  Uint32 blinkStart_ = 0;
  std::deque<Key> keys_;
  // The screen as last presented, without the cursor, and where the cursor showed.
  IndexedImage screen_;
  bool cursorShown_ = false;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint8_t cursorColour_ = 7;
  // Scratch for window surfaces that are not 32 bits a pixel.
  SDL_Surface* frame_ = nullptr;
  bool audioTried_ = false;
  SDL_AudioDeviceID audio_ = 0;
  std::vector<Sint16> beepSamples_;
};

void WindowDevice::Close() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  if (frame_ != nullptr) SDL_FreeSurface(frame_);
  frame_ = nullptr;
  if (window_ != nullptr) {
    windowClosing = true;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }
}

bool WindowDevice::CursorShown(const Console& console) const {
  if (hideCursor_ || !console.Reading()) return false;
  return ((SDL_GetTicks() - blinkStart_) / kBlinkMilliseconds) % 2 == 0;
}

void WindowDevice::Present(const Console& console) {
  screen_ = RenderScreen(console);
  cursorShown_ = CursorShown(console);
  // Past the right edge (column 81) the cursor shows in column 80.
  cursorRow_ = std::clamp(console.CursorRow(), 1, console.Rows());
  cursorColumn_ = std::clamp(console.CursorColumn(), 1, kColumns);
  const Cell& cell = console.CellAt(cursorRow_, cursorColumn_);
  cursorColour_ = cell.hasText ? cell.foreground : console.Foreground();
  Draw(nullptr);
}

void WindowDevice::PresentCursor(const Console& console) {
  cursorShown_ = CursorShown(console);
  const SDL_Rect cell{kCellWidth * (cursorColumn_ - 1), kCellHeight * (cursorRow_ - 1), kCellWidth,
                      kCellHeight};
  Draw(&cell);
}

void WindowDevice::Draw(const SDL_Rect* part) {
  const IndexedImage& image = screen_;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || image.pixels.empty()) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (frame_ == nullptr || frame_->w != surface->w || frame_->h != surface->h) {
      if (frame_ != nullptr) SDL_FreeSurface(frame_);
      frame_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (frame_ == nullptr) return;
      if (part != nullptr) return Draw(nullptr);  // a new scratch surface holds nothing yet
    }
    target = frame_;
  }
  std::array<Uint32, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = SDL_MapRGB(target->format, kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b);
  }
  const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);

  // Nearest neighbour at a whole-number scale: every screen pixel becomes a square of
  // scale x scale window pixels; the rest of the window is black. Each screen row is widened
  // once and copied to its window rows. A part (the cursor's cell) is drawn alone.
  const Placement place = PlaceScreen(target->w, target->h, image.width, image.height);
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_Rect area = whole;
  int left = 0, right = image.width;
  if (part != nullptr) {
    left = part->x, right = part->x + part->w;
    const SDL_Rect scaled{place.x + part->x * place.scale, place.y + part->y * place.scale,
                          part->w * place.scale, part->h * place.scale};
    if (SDL_IntersectRect(&scaled, &whole, &area) != SDL_TRUE) return;
  }
  const int cursorTop = kCellHeight * cursorRow_ - kCursorRows;
  const int cursorBottom = kCellHeight * cursorRow_;
  const int cursorLeft = kCellWidth * (cursorColumn_ - 1);
  std::vector<Uint32> wide(static_cast<std::size_t>(target->w), black);
  int widened = -1;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* base = static_cast<std::uint8_t*>(target->pixels);
  for (int wy = area.y; wy < area.y + area.h; ++wy) {
    auto* out = reinterpret_cast<Uint32*>(base + static_cast<std::size_t>(wy) * target->pitch);
    const int sy = wy - place.y;
    if (sy < 0 || sy >= image.height * place.scale) {
      std::fill_n(out + area.x, area.w, black);
      continue;
    }
    if (sy / place.scale != widened) {
      widened = sy / place.scale;
      const std::uint8_t* in = &image.pixels[static_cast<std::size_t>(widened) * image.width];
      const bool cursorLine = cursorShown_ && widened >= cursorTop && widened < cursorBottom;
      for (int sx = left; sx < right; ++sx) {
        const bool cursor = cursorLine && sx >= cursorLeft && sx < cursorLeft + kCellWidth;
        const Uint32 colour = colours[(cursor ? cursorColour_ : in[sx]) & 15];
        for (int k = 0; k < place.scale; ++k) {
          const int wx = place.x + sx * place.scale + k;
          if (wx >= 0 && wx < target->w) wide[wx] = colour;
        }
      }
    }
    std::copy_n(wide.begin() + area.x, area.w, out + area.x);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) {
    SDL_Rect to = area;
    SDL_BlitSurface(target, &area, surface, &to);
  }
  if (part == nullptr) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }
}

void WindowDevice::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  if ((mod & KMOD_CTRL) != 0 && sym == SDLK_c) {
    keys_.push_back(Key::Of(Key::Kind::CtrlC));
    return;
  }
  // The keypad's editing keys work while Num Lock is off, as on the PC.
  const bool keypadEditing = (mod & KMOD_NUM) == 0;
  struct Binding {
    SDL_Keycode sym;
    bool keypad;
    Key::Kind kind;
  };
  static constexpr Binding kBindings[] = {
      {SDLK_RETURN, false, Key::Kind::Enter},  {SDLK_KP_ENTER, false, Key::Kind::Enter},
      {SDLK_RETURN2, false, Key::Kind::Enter}, {SDLK_BACKSPACE, false, Key::Kind::Backspace},
      {SDLK_DELETE, false, Key::Kind::Delete}, {SDLK_INSERT, false, Key::Kind::Insert},
      {SDLK_HOME, false, Key::Kind::Home},     {SDLK_END, false, Key::Kind::End},
      {SDLK_LEFT, false, Key::Kind::Left},     {SDLK_RIGHT, false, Key::Kind::Right},
      {SDLK_UP, false, Key::Kind::Up},         {SDLK_DOWN, false, Key::Kind::Down},
      {SDLK_ESCAPE, false, Key::Kind::Escape}, {SDLK_KP_PERIOD, true, Key::Kind::Delete},
      {SDLK_KP_0, true, Key::Kind::Insert},    {SDLK_KP_7, true, Key::Kind::Home},
      {SDLK_KP_1, true, Key::Kind::End},       {SDLK_KP_4, true, Key::Kind::Left},
      {SDLK_KP_6, true, Key::Kind::Right},     {SDLK_KP_8, true, Key::Kind::Up},
      {SDLK_KP_2, true, Key::Kind::Down},
  };
  for (const Binding& binding : kBindings) {
    if (binding.sym == sym && (!binding.keypad || keypadEditing)) {
      keys_.push_back(Key::Of(binding.kind));
      return;
    }
  }
  // Text input leaves out control characters; the tab key types one all the same.
  if (sym == SDLK_TAB && (mod & (KMOD_CTRL | KMOD_ALT)) == 0) keys_.push_back(Key::Char('\t'));
}

void WindowDevice::HandleText(const char* text) {
  const std::string_view utf8(text);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (const auto code = UnicodeToCp437(DecodeUtf8(utf8, pos))) keys_.push_back(Key::Char(*code));
  }
}

void WindowDevice::HandleEvent(const SDL_Event& event, bool& redraw) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          redraw = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_SYSWMEVENT:
      // SDL itself ignores a DestroyNotify; without it a wait would last for ever.
      if (event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
          event.syswm.msg->msg.x11.event.type == DestroyNotify &&
          event.syswm.msg->msg.x11.event.xdestroywindow.window == ourWindow) {
        windowGone = true;
      }
      break;
    default:
      break;
  }
}

Key WindowDevice::Ending() {
  if (windowGone) {
    std::fputs("quillden: the display went away (the window was destroyed by another program)\n",
               stderr);
    return Key::Of(Key::Kind::Lost);
  }
  return Key::Of(Key::Kind::Closed);
}

void WindowDevice::BeginWait(const Console& console) {
  // A wait for a single key (not a line) takes only keys typed from now on.
  if (!console.Reading()) {
    keys_.clear();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  }
}

Key WindowDevice::ReadKey(const Console& console) {
  // Keys typed ahead are taken without drawing every step; the screen is drawn before a wait.
  SDL_Event event;
  bool redraw = false;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event, redraw);
  // Closing the window ends the program at once, whatever was typed ahead.
  if (closed_ || windowGone) return Ending();
  if (keys_.empty()) {
    // The cursor shows at once after each key and blinks from there.
    blinkStart_ = SDL_GetTicks();
    const bool blinking = !hideCursor_ && console.Reading();
    Present(console);
    while (keys_.empty()) {
      // Sleeps until an event comes, or until the cursor's next change.
      const Uint32 elapsed = SDL_GetTicks() - blinkStart_;
      const int timeout =
          blinking ? static_cast<int>(kBlinkMilliseconds - elapsed % kBlinkMilliseconds) + 1 : -1;
      redraw = false;
      if (SDL_WaitEventTimeout(&event, timeout) != 0) {
        HandleEvent(event, redraw);
        while (SDL_PollEvent(&event) != 0) HandleEvent(event, redraw);
      }
      if (closed_ || windowGone) return Ending();
      if (!keys_.empty()) break;
      if (redraw) {
        Present(console);
      } else if (CursorShown(console) != cursorShown_) {
        PresentCursor(console);
      }
    }
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowDevice::OpenAudio() {
  audioTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kBeepRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_ == 0) return;
  const int count = kBeepRate * kBeepMilliseconds / 1000;
  beepSamples_.resize(count);
  for (int i = 0; i < count; ++i) {
    const bool high = (2 * i * kBeepHertz / kBeepRate) % 2 == 0;
    beepSamples_[i] = high ? kBeepAmplitude : -kBeepAmplitude;
  }
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowDevice::Beep() {
  if (!audioTried_) OpenAudio();
  if (audio_ == 0) return;
  const Uint32 bytes = static_cast<Uint32>(beepSamples_.size() * sizeof(Sint16));
  // One beep waiting is enough: a burst of beeps does not pile up.
  if (SDL_GetQueuedAudioSize(audio_) > bytes) return;
  SDL_QueueAudio(audio_, beepSamples_.data(), bytes);
}

void WindowDevice::Finish(const Console&, int) {
  Close();
}

}  // namespace

std::unique_ptr<Device> MakeWindowDevice(std::string& error) {
  // Signals keep their usual meaning; the window never turns them into a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels are written by the program itself (see Present): the plain window
  // surface, without a GPU renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Before SDL starts, so that SDL's own handler hands errors on to this one.
  if (previousErrorHandler == nullptr) previousErrorHandler = XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("can not open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // SDL falls back to drivers that draw nowhere; only a driver asked for by name may do that.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy")) {
    error = "can not open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)";
    SDL_Quit();
    return nullptr;
  }
  const int scale = InitialScale();
  SDL_Window* window =
      SDL_CreateWindow("quillden", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kScreenWidth * scale, kLargestScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    error = std::string("can not open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kScreenWidth, kLargestScreenHeight);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    ourWindow = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  SDL_StartTextInput();
  return std::make_unique<WindowDevice>(window);
}

}  // namespace quillden

#else

namespace quillden {

std::unique_ptr<Device> MakeWindowDevice(std::string& error) {
  error = "this build has no window device";
  return nullptr;
}

}  // namespace quillden

#endif

// The module's one entry point, found by name when the window is asked for.
extern "C" __attribute__((visibility("default"))) quillden::Device* QuilldenMakeWindowDevice(
    std::string* error) {
  return quillden::MakeWindowDevice(*error).release();
}
