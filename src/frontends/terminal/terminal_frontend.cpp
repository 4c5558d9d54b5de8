// The terminal front-end: modes, signals, input and output of the terminal.
#include "frontends/terminal/terminal_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/characters/cp437.h"
#include "platform/system/run_error.h"
#include "platform/system/signals.h"

namespace cv::terminal {
namespace {

// Alternate screen, no automatic wrap at the right edge, an underline cursor like the PC's, Alt
// with a key sent as ESC and the key (xterm would otherwise send Alt-R as the character "ò",
// which a field takes as typed), and the 16 palette entries set to the PC's colours (palette
// order is ANSI: red before blue).
constexpr std::string_view EnterSequence =
    "\x1b[?1049h\x1b[?7l\x1b[3 q\x1b[?1036h"
    "\x1b]4;0;rgb:00/00/00;1;rgb:aa/00/00;2;rgb:00/aa/00;3;rgb:aa/55/00;4;rgb:00/00/aa;5;rgb:aa/00/aa;"
    "6;rgb:00/aa/aa;7;rgb:aa/aa/aa;8;rgb:55/55/55;9;rgb:ff/55/55;10;rgb:55/ff/55;11;rgb:ff/ff/55;"
    "12;rgb:55/55/ff;13;rgb:ff/55/ff;14;rgb:55/ff/ff;15;rgb:ff/ff/ff\x1b\\";
// Colours, palette, cursor shape and visibility, wrapping, the Alt key and the main screen as
// they were.
constexpr std::string_view LeaveSequence = "\x1b[0m\x1b]104\x1b\\\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1036l\x1b[?1049l";
// Primary device attributes: the answer tells whether the terminal draws sixel images.
constexpr std::string_view AskDeviceAttributes = "\x1b[c";
constexpr std::string_view KittyDeleteImages = "\x1b_Ga=d\x1b\\";

// The stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) are the program's
// (platform/system/signals.h): they end the run through its way out, which restores the terminal; a second
// one ends the process at once after ModesOff.
constexpr int HandledSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int HandledSignalCount = sizeof(HandledSignals) / sizeof(HandledSignals[0]);

// What a signal handler needs to give the terminal back. A handler cannot reach the Program or
// the front-end object, so the one terminal in use registers itself here.
struct SignalTerminal {
  int input = -1, output = -1;
  termios saved{}, raw{};
  bool haveModes = false;
  volatile sig_atomic_t inUse = 0;    // the front-end has the terminal
  volatile sig_atomic_t modesOn = 0;  // raw mode and the alternate screen are on now
  int wakeRead = -1, wakeWrite = -1;
  struct sigaction previous[HandledSignalCount] {};
};
SignalTerminal signalTerminal;

void WriteAllFromSignal(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void ModesOff() {
  SignalTerminal& t = signalTerminal;
  if (!t.modesOn) return;
  WriteAllFromSignal(t.output, LeaveSequence);
  if (t.haveModes) tcsetattr(t.input, TCSANOW, &t.saved);
  t.modesOn = 0;
}

void ModesOn() {
  SignalTerminal& t = signalTerminal;
  if (t.haveModes) tcsetattr(t.input, TCSANOW, &t.raw);
  WriteAllFromSignal(t.output, EnterSequence);
  t.modesOn = 1;
}

void Wake(char why) {
  if (signalTerminal.wakeWrite >= 0) {
    ssize_t n = write(signalTerminal.wakeWrite, &why, 1);
    (void)n;  // a full pipe already holds a wake-up
  }
}

void OnSuspend(int) {
  int savedErrno = errno;
  ModesOff();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // the process stops when the handler returns; SIGCONT brings it back
  errno = savedErrno;
}

void InstallHandler(int sig, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, previous);
}

void OnContinue(int) {
  int savedErrno = errno;
  SignalTerminal& t = signalTerminal;
  InstallHandler(SIGTSTP, OnSuspend, nullptr);
  // Continued in the background, the terminal stays as the shell has it until the next resume.
  if (t.inUse && !t.modesOn && tcgetpgrp(t.input) == getpgrp()) ModesOn();
  Wake('C');
  errno = savedErrno;
}

void OnResize(int) {
  int savedErrno = errno;
  Wake('W');
  errno = savedErrno;
}

void InstallHandlers() {
  SignalTerminal& t = signalTerminal;
  for (int i = 0; i < HandledSignalCount; ++i) {
    int sig = HandledSignals[i];
    void (*handler)(int) = sig == SIGTSTP ? OnSuspend : sig == SIGCONT ? OnContinue : OnResize;
    InstallHandler(sig, handler, &t.previous[i]);
  }
  SetImmediateRestore(ModesOff);
}

void RemoveHandlers() {
  SetImmediateRestore(nullptr);
  for (int i = 0; i < HandledSignalCount; ++i) sigaction(HandledSignals[i], &signalTerminal.previous[i], nullptr);
}

// Raw input (every byte at once, no echo, no translation of CR) with Ctrl-C and Ctrl-Z still
// sending their signals; Ctrl-\ sends nothing, Ctrl-S and Ctrl-Q are keys.
termios RawModes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  return raw;
}

void SleepMs(int ms) {
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

bool TrueColourTerminal() {
  std::string_view v = Environment("COLORTERM");
  return v == "truecolor" || v == "24bit";
}

}  // namespace

TerminalFrontend::TerminalFrontend(int input, int output, bool quiet) : input_(input), output_(output), quiet_(quiet) {}

TerminalFrontend::~TerminalFrontend() { RestoreTerminal(); }

void TerminalFrontend::Enter() {
  if (entered_) return;
  SignalTerminal& t = signalTerminal;
  t.input = input_;
  t.output = output_;
  t.haveModes = tcgetattr(input_, &t.saved) == 0;
  if (t.haveModes) t.raw = RawModes(t.saved);
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    t.wakeRead = fds[0];
    t.wakeWrite = fds[1];
  }
  t.inUse = 1;
  InstallHandlers();
  ModesOn();
  bytesWritten_ += EnterSequence.size();
  entered_ = true;
  bool decidedByEnvironment = ChoosePixelProtocol(Environment("TERM"), Environment("TERM_PROGRAM"),
                                                  std::getenv("KITTY_WINDOW_ID") != nullptr,
                                                  "") != PixelProtocol::Symbols;
  if (PicturesAvailable() && !decidedByEnvironment) Write(std::string(AskDeviceAttributes));
  UpdateSize();
}

void TerminalFrontend::RestoreTerminal() {
  if (!entered_) return;
  SignalTerminal& t = signalTerminal;
  if (t.modesOn) bytesWritten_ += LeaveSequence.size();
  ModesOff();
  RemoveHandlers();
  t.inUse = 0;
  if (t.wakeRead >= 0) close(t.wakeRead);
  if (t.wakeWrite >= 0) close(t.wakeWrite);
  t.wakeRead = t.wakeWrite = -1;
  entered_ = false;
}

void TerminalFrontend::UpdateSize() {
  winsize ws{};
  int rows = ScreenRows, cols = ScreenCols;
  cellWidth_ = cellHeight_ = 0;
  if (ioctl(output_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
    cellWidth_ = ws.ws_xpixel / ws.ws_col;
    cellHeight_ = ws.ws_ypixel / ws.ws_row;
  }
  writer_.Resize(rows, cols);
  graphicsShown_ = false;
}

void TerminalFrontend::AskForRoom() {
  if (roomAsked_ || !writer_.TooSmall()) return;
  roomAsked_ = true;
  // xterm's window operation 8 (also understood by VTE, konsole and others; ignored by terminals
  // that cannot resize): the text area made large enough, each side kept where it suffices. A
  // terminal that grows says so by SIGWINCH; the message stays until then.
  Write("\x1b[8;" + std::to_string(std::max(writer_.rows(), ScreenRows)) + ";" +
        std::to_string(std::max(writer_.cols(), ScreenCols)) + "t");
}

void TerminalFrontend::TakeKeys(Platform& p, const std::vector<uint8_t>& keys) {
  if (!writer_.TooSmall()) {
    for (uint8_t b : keys) p.keyboard.Push(b);
    return;
  }
  // Keys typed at the message would go to a screen nobody sees; only ESC is taken, to leave.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0)
      ++i;  // an extended key: its scan code follows
    else if (keys[i] == 27)
      leaving_ = true;
  }
}

void TerminalFrontend::GiveLeavingKey(Platform& p) {
  // ESC leads from every screen to the end of the program, as it does when the window closes.
  if (++leavingKeys_ > MaxClosingKeys) throw ProgramExit{0};
  p.keyboard.Push(27);
}

void TerminalFrontend::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(output_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      bytesWritten_ += static_cast<uint64_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd fd{output_, POLLOUT, 0};
      poll(&fd, 1, 100);
    } else {
      return;  // the terminal is gone; input will tell
    }
  }
}

void TerminalFrontend::HandleWakeups() {
  if (signalTerminal.wakeRead < 0) return;
  // Resized or resumed: the size may be new and what the terminal shows is unknown.
  char why[64];
  bool woken = false;
  while (read(signalTerminal.wakeRead, why, sizeof why) > 0) woken = true;
  if (woken) UpdateSize();
}

bool TerminalFrontend::ReadInput(Platform& p, int timeoutMs, bool keep) {
  // Negative descriptors (no wake-up pipe, no stop signals caught) are left out by poll().
  pollfd fds[3] = {{input_, POLLIN, 0}, {signalTerminal.wakeRead, POLLIN, 0}, {StopSignalDescriptor(), POLLIN, 0}};
  int ready = poll(fds, 3, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  if (fds[1].revents & POLLIN) HandleWakeups();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[4096];
    ssize_t n = read(input_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) {
      // The terminal has gone away (end of input, hang-up): the run ends as on SIGHUP.
      RestoreTerminal();
      throw ProgramStopped{SIGHUP};
    }
    std::vector<uint8_t> keys;
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), keys);
    if (keep) TakeKeys(p, keys);
  }
  return true;
}

void TerminalFrontend::WaitForKey(Platform& p) {
  Enter();
  while (p.keyboard.Empty() && StopSignal() == 0) {
    if (leaving_) {
      GiveLeavingKey(p);
      break;
    }
    Present(p);
    bool holding = decoder_.Holding();
    if (!ReadInput(p, holding ? EscapeTimeoutMs : -1, true) && holding) {
      std::vector<uint8_t> keys;
      decoder_.Expire(keys);
      TakeKeys(p, keys);
    }
  }
}

bool TerminalFrontend::KeyWaiting(Platform& p) {
  Enter();
  Present(p);
  for (int reads = 0; reads < 64 && ReadInput(p, 0, true); ++reads) {
  }
  if (p.keyboard.Empty() && decoder_.Holding() && !ReadInput(p, EscapeTimeoutMs, true)) {
    std::vector<uint8_t> keys;
    decoder_.Expire(keys);
    TakeKeys(p, keys);
  }
  return !p.keyboard.Empty();
}

void TerminalFrontend::DiscardTypeAhead(Platform& p) {
  Enter();
  for (int reads = 0; reads < 64 && ReadInput(p, 0, false); ++reads) {
  }
  // The rest of a sequence that was cut off is on its way: wait for it so that it is not taken
  // for keys later.
  if (decoder_.Holding()) ReadInput(p, EscapeTimeoutMs, false);
  decoder_.Reset();
}

void TerminalFrontend::Tone(Platform& p, int hz, int ms) {
  Present(p);
  if (!quiet_ && hz > 0) Write("\a");
  // The program waits for the tone to end, as it did with the speaker.
  SleepMs(std::clamp(ms, 0, 5000));
}

void TerminalFrontend::Present(Platform& p) {
  Enter();
  HandleWakeups();
  std::string out;
  if (writer_.TooSmall()) {
    AskForRoom();
    graphicsShown_ = false;
    writer_.Draw(p.video, out);
  } else if (p.graphics.Active()) {
    PresentGraphics(p, out);
  } else {
    if (graphicsShown_) {
      // A picture may lie over the cells: remove it before the text screen comes back.
      out += KittyDeleteImages;
      out += "\x1b[0m\x1b[2J";
      writer_.Invalidate();
      graphicsShown_ = false;
    }
    writer_.Draw(p.video, out);
  }
  if (!out.empty()) Write(out);
}

void TerminalFrontend::Notice(Platform& p, std::string_view text) {
  writer_.SetNoticeLine(text);
  graphicsLine_.assign(text);
  Present(p);
}

void TerminalFrontend::ShowOverlay(Platform& p, const PreviewCursor& cursor) {
  overlay_ = cursor;
  Feedback(p, cursor.readout);
}

void TerminalFrontend::ClearOverlay(Platform&) { overlay_.reset(); }

void TerminalFrontend::PresentGraphics(Platform& p, std::string& out) {
  ShownPicture picture = PictureOf(p.graphics, overlay_);
  if (!graphicsShown_ || picture != shownPicture_) {
    PixelProtocol protocol = ChoosePixelProtocol(Environment("TERM"), Environment("TERM_PROGRAM"),
                                                 std::getenv("KITTY_WINDOW_ID") != nullptr,
                                                 decoder_.deviceAttributes());
    if (protocol == PixelProtocol::Kitty) out += KittyDeleteImages;
    out += "\x1b[0m\x1b[?25l\x1b[2J";
    // The last row stays free for the feedback line (and a sixel picture there would scroll).
    shownArea_ = FitPicture(writer_.rows(), writer_.cols(), cellWidth_, cellHeight_, true);
    DrawGraphicsScreen(picture, protocol, TrueColourTerminal(), shownArea_, cellWidth_, cellHeight_, out);
    writer_.Invalidate();
    graphicsShown_ = true;
    shownPicture_ = std::move(picture);
    shownGraphicsLine_ = std::string();  // the row is blank now
  }
  PresentGraphicsLine(out);
}

// The latest notice on the row below the picture, in the terminal's own colours.
void TerminalFrontend::PresentGraphicsLine(std::string& out) {
  if (shownGraphicsLine_ == graphicsLine_) return;
  const int row = shownArea_.top + shownArea_.rows;
  if (row > writer_.rows()) return;
  std::string text;
  const size_t room = static_cast<size_t>(std::max(0, writer_.cols() - shownArea_.left + 1));
  for (char c : std::string_view(graphicsLine_).substr(0, room))
    AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(c)));
  out += "\x1b[0m\x1b[" + std::to_string(row) + ";" + std::to_string(shownArea_.left) + "H\x1b[K" + text;
  writer_.Invalidate();
  shownGraphicsLine_ = graphicsLine_;
}

void TerminalFrontend::Finish(Platform& p, int code) {
  (void)p, (void)code;
  RestoreTerminal();
}

}  // namespace cv::terminal

namespace cv {

std::unique_ptr<Frontend> MakeTerminalFrontend(const FrontendOptions& options, std::string& error) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    error = "the terminal front-end needs a terminal on standard input and output";
    return nullptr;
  }
  return std::make_unique<terminal::TerminalFrontend>(STDIN_FILENO, STDOUT_FILENO, options.quiet);
}

}  // namespace cv
