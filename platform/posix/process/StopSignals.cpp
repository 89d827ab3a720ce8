/*
 * The handler for the three stop signals only sets a flag that StopRequested reads, and the same
 * set is what StopSignalsHeld blocks and PollOrStop opens. Since ppoll swaps in the open mask and
 * waits in one step, a stop signal left pending while held interrupts the wait as soon as it
 * begins.
 */
#include "platform/posix/process/StopSignals.h"

#include <pthread.h>
#include <time.h>

#include <csignal>

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written only by the handler; sig_atomic_t keeps that write safe to read outside it.
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void OnStopSignal(int) { g_stopRequested = 1; }

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : kStopSignals) sigaddset(&set, signalNumber);
  return set;
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  // No SA_RESTART: a blocking call of a box returns with EINTR, so the box
  // learns of the signal at once.
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  // The stop signals are masked while the handler runs, so one stop signal cannot interrupt the
  // handling of another.
  stop.sa_mask = StopSignalSet();
  stop.sa_flags = 0;
  for (int signalNumber : kStopSignals) sigaction(signalNumber, &stop, nullptr);
}

bool StopRequested() { return g_stopRequested != 0; }

StopSignalsHeld::StopSignalsHeld() {
  sigset_t set = StopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &m_previous);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

int PollOrStop(pollfd* fds, nfds_t count, int timeoutMs) {
  sigset_t open;
  // Starts from the caller's current mask, so signals other than the stop signals stay as they
  // were.
  pthread_sigmask(SIG_SETMASK, nullptr, &open);
  for (int signalNumber : kStopSignals) sigdelset(&open, signalNumber);
  // Example: 1500 ms gives 1 s and 500000000 ns; a negative timeout passes null, which waits
  // without limit as poll does.
  timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  return ppoll(fds, count, timeoutMs < 0 ? nullptr : &timeout, &open);
}

}  // namespace platform
