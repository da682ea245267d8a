// SPDX-License-Identifier: MIT
#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine {

namespace {
// A signal can interrupt the program almost anywhere, so the handler just stores to this flag,
// which QuitSignalReceived polls and nothing here clears.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int) { quitSignal = 1; }
}  // namespace

void InstallQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls interrupted by these signals resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitSignalReceived() { return quitSignal != 0; }

}  // namespace engine
