/*
 * Sends each message either to the installed sink, which gets the caption, icon and text
 * untouched, or to a modal plain-text box parented to the active window. The sink is kept in a
 * function-local static.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace plat {
namespace {
MessageSink &sink()
{
    static MessageSink s;
    return s;
}
}

void setMessageSink(MessageSink s) { sink() = std::move(s); }

void showMessage(const QString &caption, MsgIcon icon, const QString &text)
{
    if (sink()) {
        sink()({caption, icon, text});
        return;
    }
    QString shown = text;
    // Pairs are replaced first, so "a\r\nb" becomes one break and not two. Only then does a lone
    // "\r" become "\n".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    box.exec();
}
}
