#pragma once
#include <QObject>
#include <functional>

namespace plat {
// Holds SIGTERM and SIGINT (a logout, a kill, Ctrl+C) back from the calling
// thread and from every thread started after it. Meant to be the first thing
// the program does, before the application object starts threads of its own:
// then no thread, of the program or of a library, ever has a system call cut
// short by these signals. The database engine cannot live with that: a
// routine it runs to open its shared files (at an attachment, a detachment
// and at its shutdown) reads a stale EINTR as its own call interrupted and
// retries without end. onTerminationSignal then takes the held signals.
// Does nothing where the platform has no such signals.
void holdTerminationSignals();

// Turns SIGTERM and SIGINT into a call of `handler` from the event loop of
// `context`'s thread: the loop of the application and the loop of a modal
// box alike. Meant to be called once, as soon as the application object
// exists, so that no moment of the start-up is left to the platform's
// default. A signal held before the call is taken then. Does nothing where
// the platform has no such signals.
void onTerminationSignal(QObject *context, std::function<void()> handler);

// The database engine puts in handlers of its own at its first attachment
// (also a failed one), which shut its attachments down and leave the program
// running on dead connections, a fatal start-up message still waiting for
// someone to press OK. They run only in a thread that does not hold the
// signals back, which holdTerminationSignals leaves to none; should a library
// let them through in a thread of its own all the same, the program's handler
// takes them there. The connection calls this after every attachment, so that
// the handlers of onTerminationSignal are in force again; before that was
// called, this does nothing.
void reclaimTerminationSignals();
}
