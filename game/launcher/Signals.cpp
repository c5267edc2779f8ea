// SIGTERM, SIGINT and SIGHUP brought into the Qt loop through a pipe.
#include "game/launcher/Signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {
constexpr int Caught[] = {SIGTERM, SIGINT, SIGHUP};

int WriteEnd = -1;
volatile sig_atomic_t Seen = 0;

void SetAction(int signo, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : Caught) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESTART;
  sigaction(signo, &action, nullptr);
}

// Only what is safe in a handler: a write to the pipe, or the default action back and the signal
// again (delivered when the handler returns).
void OnSignal(int signo) {
  if (Seen) {
    SetAction(signo, SIG_DFL);
    raise(signo);
    return;
  }
  Seen = signo;
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signo);
  if (write(WriteEnd, &number, 1) < 0) {
    // A full or closed pipe: the loop has a number waiting already, or is gone.
  }
  errno = saved;
}
}  // namespace

TEndingSignals::TEndingSignals(std::function<void(int)> ending) : Ending(std::move(ending)) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make the signal pipe");
  ReadEnd = ends[0];
  WriteEnd = ends[1];
  Seen = 0;
  Notifier = std::make_unique<QSocketNotifier>(ReadEnd, QSocketNotifier::Read);
  QObject::connect(Notifier.get(), &QSocketNotifier::activated, this, [this] { Read(); });
  for (int signo : Caught) SetAction(signo, OnSignal);
}

TEndingSignals::~TEndingSignals() {
  for (int signo : Caught) SetAction(signo, SIG_DFL);
  Notifier.reset();
  close(ReadEnd);
  close(WriteEnd);
  WriteEnd = -1;
}

void TEndingSignals::Read() {
  unsigned char number = 0;
  if (read(ReadEnd, &number, 1) != 1) return;
  Notifier->setEnabled(false);  // one ending; a second signal ends the program in its handler
  if (Ending) Ending(number);
}

void EndAsSignalled(int signo) {
  SetAction(signo, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signo);
  std::_Exit(128 + signo);  // a signal whose default action does not end the program
}
