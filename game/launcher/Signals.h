// The signals that end the program from outside (SIGTERM at a logout, SIGINT from Ctrl+C, SIGHUP
// when the terminal closes), turned into an event of the Qt loop: the handler only writes the
// signal's number to a pipe, and a socket notifier reads it in the loop, where the launcher can end
// the program in order.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class TEndingSignals : public QObject {
 public:
  // Catches the three signals from now on; `ending` runs in the Qt loop with the first one's
  // number. A second one while the program is ending ends it at once, as if it were not caught.
  explicit TEndingSignals(std::function<void(int signo)> ending);
  // The default actions come back.
  ~TEndingSignals() override;
  TEndingSignals(const TEndingSignals&) = delete;
  TEndingSignals& operator=(const TEndingSignals&) = delete;

 private:
  void Read();

  std::function<void(int)> Ending;
  std::unique_ptr<QSocketNotifier> Notifier;
  int ReadEnd = -1;
};

// Ends the process as the signal would have, now that everything is kept: its default action,
// so that the parent sees the program ended by that signal.
[[noreturn]] void EndAsSignalled(int signo);
