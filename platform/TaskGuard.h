#pragma once

namespace plat {
class FbConnection;

// One task at a time on a connection. A task that works through many
// statements and lets the event loop run between them (a generation run
// reading one snapshot, a renumbering writing one transaction) holds its
// connection for its whole duration, and another task is refused meanwhile.
// A task is also refused while a transaction is open on the connection: its
// statements would run inside it, so a run would read changes that are not
// committed, and a renumbering would commit or undo another's work.
class TaskGuard {
public:
    // Takes the connection when no task holds it and no transaction is open.
    explicit TaskGuard(FbConnection &connection);
    ~TaskGuard();
    TaskGuard(const TaskGuard &) = delete;
    TaskGuard &operator=(const TaskGuard &) = delete;

    // False: the connection was busy and the task must not start.
    bool held() const { return held_; }

private:
    FbConnection &connection_;
    bool held_ = false;
};
}
