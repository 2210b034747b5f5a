#pragma once
#include <QObject>
#include <functional>

namespace plat {
// Turns SIGTERM and SIGINT (a logout, a kill, Ctrl+C) into a call of `handler`
// from the event loop of `context`'s thread: the loop of the application and
// the loop of a modal box alike. Meant to be called once, as soon as the
// application object exists, so that no moment of the start-up is left to
// the platform's default. Does nothing where the platform has no such
// signals.
void onTerminationSignal(QObject *context, std::function<void()> handler);

// The database engine puts in handlers of its own at its first attachment
// (also a failed one), which shut its attachments down and leave the program
// running on dead connections, a fatal start-up message still waiting for
// someone to press OK. The connection calls this after every attachment, so
// the handlers of onTerminationSignal are in force again; before that was
// called, this does nothing.
void reclaimTerminationSignals();
}
