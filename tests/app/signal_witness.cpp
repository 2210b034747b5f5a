// Preloaded into the program by terminate_test.sh: tells which handler took
// SIGTERM or SIGINT. A program that has the signals back after the database
// engine put its own handlers in and one that has not both end with status
// 0 (the engine's handler shuts the attachments down and passes the signal
// on), so the status alone cannot tell them apart.
//
// Every handler put in for either signal goes to the kernel behind a
// trampoline that writes one line to the file named by SIGNAL_WITNESS_LOG,
// "SIGTERM program" when the handler is the program's own, else the file of
// the library it lives in, and then calls it. Whoever asks for the handler in
// force is told the handler itself, so a handler that passes the signal on to
// the one before it calls that one directly: only the handler the kernel
// called writes a line. A handler put in past this file (not through
// sigaction or signal) writes none.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
using Sigaction = int (*)(int, const struct sigaction *, struct sigaction *);

struct Handler {
    struct sigaction asked = {}; // what its caller put in
    bool behindTrampoline = false;
    char line[512] = {};
    int length = 0;
};
Handler handlers[2];
int logFd = -1;

Handler *handlerOf(int sig) { return sig == SIGTERM ? &handlers[0] : sig == SIGINT ? &handlers[1] : nullptr; }

Sigaction realSigaction()
{
    static const auto f = reinterpret_cast<Sigaction>(dlsym(RTLD_NEXT, "sigaction"));
    return f;
}

void trampoline(int sig, siginfo_t *info, void *context)
{
    const Handler &h = *handlerOf(sig);
    if (logFd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(logFd, h.line, size_t(h.length));
    }
    if (h.asked.sa_flags & SA_SIGINFO)
        h.asked.sa_sigaction(sig, info, context);
    else if (h.asked.sa_handler != SIG_DFL && h.asked.sa_handler != SIG_IGN)
        h.asked.sa_handler(sig);
}

// "program" for the executable itself, else the file of the library
const char *ownerOf(void *code)
{
    Dl_info info;
    link_map *owner = nullptr;
    if (!dladdr1(code, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP) || !owner)
        return "unknown";
    link_map *program = nullptr;
    if (void *self = dlopen(nullptr, RTLD_NOW))
        dlinfo(self, RTLD_DI_LINKMAP, &program);
    return owner == program ? "program" : info.dli_fname;
}
}

extern "C" int sigaction(int sig, const struct sigaction *act, struct sigaction *old)
{
    Handler *h = handlerOf(sig);
    if (!h)
        return realSigaction()(sig, act, old);
    const Handler before = *h;
    struct sigaction inKernel;
    int r;
    if (!act) {
        r = realSigaction()(sig, nullptr, &inKernel);
    } else if (!(act->sa_flags & SA_SIGINFO) && (act->sa_handler == SIG_DFL || act->sa_handler == SIG_IGN)) {
        r = realSigaction()(sig, act, &inKernel);
        if (r == 0)
            h->behindTrampoline = false;
    } else {
        if (logFd < 0)
            if (const char *path = std::getenv("SIGNAL_WITNESS_LOG"))
                logFd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        void *code = act->sa_flags & SA_SIGINFO ? reinterpret_cast<void *>(act->sa_sigaction)
                                                : reinterpret_cast<void *>(act->sa_handler);
        Handler next;
        next.asked = *act;
        next.behindTrampoline = true;
        next.length =
            std::snprintf(next.line, sizeof next.line, "%s %s\n", sig == SIGTERM ? "SIGTERM" : "SIGINT", ownerOf(code));
        if (next.length < 0 || next.length >= int(sizeof next.line))
            next.length = int(sizeof next.line) - 1;
        struct sigaction t = *act;
        t.sa_sigaction = trampoline;
        t.sa_flags |= SA_SIGINFO;
        // the trampoline reads the new handler as soon as the kernel has it
        *h = next;
        r = realSigaction()(sig, &t, &inKernel);
        if (r != 0)
            *h = before;
    }
    if (r == 0 && old)
        *old = before.behindTrampoline ? before.asked : inKernel;
    return r;
}

extern "C" sighandler_t signal(int sig, sighandler_t handler)
{
    if (!handlerOf(sig)) {
        using Signal = sighandler_t (*)(int, sighandler_t);
        static const auto real = reinterpret_cast<Signal>(dlsym(RTLD_NEXT, "signal"));
        return real(sig, handler);
    }
    struct sigaction act = {}, old = {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESTART;
    if (sigaction(sig, &act, &old) != 0)
        return SIG_ERR;
    return old.sa_flags & SA_SIGINFO ? reinterpret_cast<sighandler_t>(old.sa_sigaction) : old.sa_handler;
}
