// SIGINT and SIGTERM: no handler runs for them anywhere in the process. Both
// are blocked in every thread; one thread of our own waits for them with
// sigwait() and writes the signal's number as a byte to a pipe, which the
// program watches and then ends itself on its main thread.
//
// The client library takes both signals at the first attach of the process:
// it puts its own handler in front and wakes a thread of its own, which shuts
// the engine down - every attachment gone - and leaves the process running.
// That thread is started before the library has made it ready, and now and
// then it has already ended by then; from then on the library's handler does
// nothing at all, every time. Blocked signals never reach that handler, and
// its shutdown on a signal is refused as well. A handler of our own would not
// do either: a signal handled while the main thread waited in poll() left the
// engine spinning in its next detach.
//
// The end never waits on the engine for good. On a file the engine found
// damaged (a blob page standing where another belongs) its detach and its
// shutdown were seen to wait forever, and a main thread stuck inside any call
// of the engine never reads the pipe: so the thread that took the signal ends
// the process itself once kSignalDeadline has passed, and the program's
// normal end runs under a deadline as well (endProcessWithin).
#include "db/fb.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "db/fb_detail.h"

namespace tolvane::db {

namespace {

int signalPipe[2] = {-1, -1};

// From the signal to the end of the process, whatever the main thread is
// doing: well inside the second a TERM or INT is given.
constexpr std::chrono::milliseconds kSignalDeadline{600};

// Sleeps for `wait`, then ends the process with `status` at once, from this
// thread: no exit handler of the process runs, nor any detach. Nothing is
// lost by that: every write was committed as it was made, and the files are
// made with forced writes, so each commit was on the disk when it returned;
// what a handler had not committed the engine rolls back at its next attach.
[[noreturn]] void endAfter(const std::chrono::milliseconds wait, const int status) {
    std::this_thread::sleep_for(wait);
    _exit(status);
}

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void waitForSignals() {
    const sigset_t set = terminationSignals();
    for (;;) {
        int signalNumber = 0;
        if (sigwait(&set, &signalNumber) != 0) continue;
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a signal that has not been read yet.
        [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
        // The main thread ends the process well before this, unless the
        // engine holds it. Later signals stay pending: the end is on its way.
        endAfter(kSignalDeadline, 0);
    }
}

// The library's own shutdown on a signal would close every attachment under
// the program, which then runs on without its files.
int refuseShutdownOnSignal(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

int catchTerminationSignals() {
    if (signalPipe[0] >= 0) return signalPipe[0];
    // Threads started from here on (the library's, the window system's, the
    // engine's) inherit the mask.
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Error(std::string("No pipe for the termination signals: ") + std::strerror(errno));
    ISC_STATUS_ARRAY status;
    if (fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr)) {
        close(fds[0]);
        close(fds[1]);
        detail::throwStatus(status);
    }
    signalPipe[0] = fds[0];
    signalPipe[1] = fds[1];
    return signalPipe[0];
}

void deliverTerminationSignals() {
    static bool started = false;
    if (started || signalPipe[1] < 0) return;
    started = true;
    // A signal that came before waits, blocked, for this thread's sigwait().
    std::thread(waitForSignals).detach();
}

void endProcessWithin(const std::chrono::milliseconds deadline, const int status) {
    try {
        std::thread(endAfter, deadline, status).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the end goes on without a deadline.
    }
}

void unblockSignalsInChild() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace tolvane::db
