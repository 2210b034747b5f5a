#pragma once
#include <QString>
#include <functional>

namespace plat {
enum class MsgIcon { None, Information, Warning, Error, Question };

// Every message the program shows goes through here, so tests can record
// them instead of blocking on a modal box.
struct Message {
    QString caption;
    MsgIcon icon = MsgIcon::None;
    QString text; // "\r" marks a line break
};

using MessageSink = std::function<void(const Message &)>;

// Shows a modal box (plain text, "\r" as line breaks) or hands it to the
// installed sink.
void showMessage(const QString &caption, MsgIcon icon, const QString &text);
// Replaces the box with a sink (tests); an empty sink restores the box.
void setMessageSink(MessageSink sink);
}
