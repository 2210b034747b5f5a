#pragma once
#include "platform/MessageBox.h"

#include <QList>

// Records the messages the program would show, for the scope of a test.
class MessageRecorder {
public:
    MessageRecorder()
    {
        plat::setMessageSink([this](const plat::Message &m) { messages.append(m); });
    }
    ~MessageRecorder() { plat::setMessageSink({}); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList texts() const
    {
        QStringList l;
        for (const auto &m : messages)
            l << m.text;
        return l;
    }
    QList<plat::Message> messages;
};
