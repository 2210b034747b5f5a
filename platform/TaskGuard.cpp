/*
 * The constructor sets the connection's task flag only when it is clear and no transaction is
 * open. Only a guard that set it clears it again.
 */
#include "platform/TaskGuard.h"

#include "platform/FbConnection.h"

namespace plat {

TaskGuard::TaskGuard(FbConnection &connection) : connection_(connection)
{
    if (connection_.taskRunning_ || connection_.inTransaction())
        return;
    connection_.taskRunning_ = true;
    held_ = true;
}

TaskGuard::~TaskGuard()
{
    if (held_)
        connection_.taskRunning_ = false;
}

}
