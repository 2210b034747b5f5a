#include "platform/TermSignal.h"

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {
// The write end of a pipe whose read end the event loop watches: a signal
// handler may do no more than write to it.
int pipeEnds[2] = {-1, -1};
// read by connections of any thread
std::atomic<bool> installed = false;

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void whenSignalled(int)
{
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &c, 1);
    errno = saved;
}

void install()
{
    struct sigaction act = {};
    act.sa_handler = whenSignalled;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &act, nullptr);
    ::sigaction(SIGINT, &act, nullptr);
}

// Takes the held signals for the whole process: a thread of its own that
// waits for them, so that none is ever delivered into a system call of
// another thread. It lives until the process ends.
void startTaker()
{
    std::thread([] {
        const sigset_t set = terminationSignals();
        for (;;) {
            int sig = 0;
            if (::sigwait(&set, &sig) == 0)
                whenSignalled(sig);
        }
    }).detach();
}
}

void holdTerminationSignals()
{
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void onTerminationSignal(QObject *context, std::function<void()> handler)
{
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char buf[16];
        while (::read(pipeEnds[0], buf, sizeof buf) > 0) {
        }
        handler();
    });
    install();
    installed = true;
    // the taker waits with the signals held, as sigwait asks, and so does
    // this thread from now on, should the program not have held them yet
    holdTerminationSignals();
    try {
        startTaker();
    } catch (const std::system_error &) {
        // no thread to take them: this one does, through the handler
        const sigset_t set = terminationSignals();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

void reclaimTerminationSignals()
{
    if (installed)
        install();
}
}
#else
namespace plat {
void holdTerminationSignals() {}
void onTerminationSignal(QObject *, std::function<void()>) {}
void reclaimTerminationSignals() {}
}
#endif
