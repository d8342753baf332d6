#include "host/stop_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace conquest {

namespace {

volatile sig_atomic_t noted = 0;
// The file removeAtStop names, for the handler: written only while the stop signals are blocked.
char removed[4352] = {};

extern "C" void exitAtOnce(int number) {
  if (removed[0] != '\0') ::unlink(removed);
  _exit(128 + number);
}
extern "C" void note(int number) {
  noted = number;
}

void install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGINT, SIGTERM}) sigaction(number, &action, nullptr);
  // A reader that goes away (a FIFO's or a pipe's) makes a write fail with EPIPE, and a file
  // that reaches the size limit (ulimit -f) makes it fail with EFBIG, instead of ending the
  // program: a record then stops with its message and the game goes on, and an output that
  // cannot be written is reported like any other failed write.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

void exitOnStopSignals() {
  install(exitAtOnce);
  // A hang-up (the terminal closed) ends a headless run as it would by default, with the status
  // the shell gives it (129), but through the handler, so that a temporary file written as the
  // run goes is removed.
  struct sigaction action {};
  action.sa_handler = exitAtOnce;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}
void noteStopSignals() {
  install(note);
}
int stopSignal() {
  return noted;
}

void removeAtStop(const std::string& path) {
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, number);
  pthread_sigmask(SIG_BLOCK, &stops, &previous);
  if (path.size() < sizeof removed) {
    path.copy(removed, path.size());
    removed[path.size()] = '\0';
  } else {
    removed[0] = '\0';
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace conquest
