#include "platform/TermSignal.h"

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace {
// The write end of a pipe whose read end the event loop watches: a signal
// handler may do no more than write to it.
int pipeEnds[2] = {-1, -1};
// read by connections of any thread
std::atomic<bool> installed = false;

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
}

void reclaimTerminationSignals()
{
    if (installed)
        install();
}
}
#else
namespace plat {
void onTerminationSignal(QObject *, std::function<void()>) {}
void reclaimTerminationSignals() {}
}
#endif
