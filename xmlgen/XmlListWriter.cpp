#include "xmlgen/XmlListWriter.h"

#include <stdexcept>

XmlListWriter::XmlListWriter(const QString &path) : file_(path)
{
    // Never write in place: without a temporary file a failed pass would
    // leave a partial file behind.
    file_.setDirectWriteFallback(false);
}

XmlListWriter::~XmlListWriter()
{
    if (file_.isOpen())
        file_.cancelWriting();
}

void XmlListWriter::begin()
{
    if (!file_.open(QIODevice::WriteOnly))
        throw std::runtime_error(("cannot write " + file_.fileName() + ": " + file_.errorString()).toStdString());
    buf_.reserve(1 << 16);
    buf_.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

void XmlListWriter::indent()
{
    // The root is level 0, its children level 1.
    buf_.append(QByteArray(int(2 * (open_.size() + 1)), ' '));
}

void XmlListWriter::startElement(const char *name)
{
    if (!hasRecords_)
        buf_.append("<lista>\n");
    hasRecords_ = true;
    indent();
    buf_.append('<').append(name).append(">\n");
    open_.push_back(name);
}

void XmlListWriter::endElement()
{
    if (open_.empty())
        throw std::logic_error("XmlListWriter: no open element");
    const char *name = open_.back();
    open_.pop_back();
    indent();
    buf_.append("</").append(name).append(">\n");
    if (open_.empty())
        flushIfLarge();
}

void XmlListWriter::element(const char *name, const QString &value)
{
    if (!hasRecords_)
        buf_.append("<lista>\n");
    hasRecords_ = true;
    indent();
    buf_.append('<').append(name);
    if (value.isEmpty()) {
        buf_.append("/>\n");
        return;
    }
    buf_.append('>');
    appendEscaped(buf_, value);
    buf_.append("</").append(name).append(">\n");
}

void XmlListWriter::write()
{
    if (file_.write(buf_) != buf_.size())
        throw std::runtime_error(("cannot write " + file_.fileName() + ": " + file_.errorString()).toStdString());
    buf_.clear();
}

void XmlListWriter::flushIfLarge()
{
    if (buf_.size() >= (1 << 16))
        write();
}

void XmlListWriter::finish()
{
    if (!open_.empty())
        throw std::logic_error("XmlListWriter: element left open");
    buf_.append(hasRecords_ ? "</lista>\n" : "<lista/>\n");
    write();
    if (!file_.commit())
        throw std::runtime_error(("cannot save " + file_.fileName() + ": " + file_.errorString()).toStdString());
}

void XmlListWriter::appendEscaped(QByteArray &out, const QString &value)
{
    QString clean;
    clean.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && value.at(i + 1).isLowSurrogate()) {
            clean.append(c).append(value.at(i + 1));
            ++i;
        } else if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || c.isSurrogate() || u == 0xFFFE
                   || u == 0xFFFF) {
            clean.append(QLatin1Char(' '));
        } else if (u == '&') {
            clean.append(QLatin1String("&amp;"));
        } else if (u == '<') {
            clean.append(QLatin1String("&lt;"));
        } else if (u == '>') {
            clean.append(QLatin1String("&gt;"));
        } else {
            clean.append(c);
        }
    }
    out.append(clean.toUtf8());
}
