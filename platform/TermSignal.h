#pragma once
#include <QObject>
#include <functional>

namespace plat {
// Turns SIGTERM and SIGINT (a logout, a kill, Ctrl+C) into a call of `handler`
// from the event loop of `context`'s thread. The database engine puts in
// handlers of its own when it first attaches, which shut its attachments down
// and leave the program running on dead connections: this is called after
// the attachments are made, and replaces them. Does nothing where the
// platform has no such signals.
void onTerminationSignal(QObject *context, std::function<void()> handler);
}
