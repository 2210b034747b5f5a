#include "xmlgen/XmlListWriter.h"

#include "xmlgen/ArquivosDaPasta.h"

#include <QChar>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qsizetype kBuffer = 1 << 16;

// Blanks for the indents, so an indent is one append.
constexpr char kBlanks[] = "                                                                ";
constexpr qsizetype kMaxBlanks = sizeof kBlanks - 1;
}

XmlListWriter::XmlListWriter(const QString &path) : path_(path) {}

XmlListWriter::~XmlListWriter() { discard(); }

void XmlListWriter::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tmpPath_.isEmpty())
        ::unlink(tmpPath_.constData());
    tmpPath_.clear();
}

void XmlListWriter::fail(const char *what, int err)
{
    discard();
    throw std::runtime_error(arquivos::textoDoErro(what, QFile::encodeName(path_), err));
}

void XmlListWriter::begin()
{
    // Never write in place: the temporary file sits next to the target, so
    // the final rename replaces the old file in one step.
    // A folder in the file's place can never be replaced: say so before the
    // pass spends its time on the query.
    struct stat antigo;
    const bool existe = ::stat(QFile::encodeName(path_).constData(), &antigo) == 0;
    if (existe && S_ISDIR(antigo.st_mode))
        fail("cannot replace", EISDIR);
    int err = EEXIST;
    for (int tentativa = 0; tentativa < 100 && fd_ < 0 && err == EEXIST; ++tentativa) {
        const QByteArray tmp = arquivos::nomeOculto(path_);
        fd_ = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            tmpPath_ = tmp;
        else
            err = errno;
    }
    if (fd_ < 0)
        fail("cannot write", err);
    // The new file keeps the permissions of the one it replaces.
    if (existe)
        ::fchmod(fd_, antigo.st_mode & 07777);
    buf_.reserve(kBuffer + 4096);
    buf_.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

void XmlListWriter::indent()
{
    // The root is level 0, its children level 1.
    for (qsizetype n = qsizetype(2 * (open_.size() + 1)); n > 0; n -= kMaxBlanks)
        buf_.append(kBlanks, std::min(n, kMaxBlanks));
}

void XmlListWriter::openText(const char *name)
{
    if (!hasRecords_)
        buf_.append("<lista>\n");
    hasRecords_ = true;
    indent();
    buf_.append('<').append(name);
}

void XmlListWriter::startElement(const char *name)
{
    openText(name);
    buf_.append(">\n");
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
    openText(name);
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
    if (fd_ < 0)
        throw std::logic_error("XmlListWriter: not open");
    if (const int err = arquivos::escreveTudo(fd_, buf_))
        fail("cannot write", err);
    buf_.resize(0);
}

void XmlListWriter::flushIfLarge()
{
    if (buf_.size() >= kBuffer)
        write();
}

void XmlListWriter::complete()
{
    if (!open_.empty())
        throw std::logic_error("XmlListWriter: element left open");
    buf_.append(hasRecords_ ? "</lista>\n" : "<lista/>\n");
    write();
    // Every byte on the disk before the old file goes: a write the disk
    // refuses late shows up here, not as a short file after the rename.
    if (::fsync(fd_) != 0)
        fail("cannot save", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("cannot save", errno);
    complete_ = true;
}

QString XmlListWriter::temporaryPath() const { return QFile::decodeName(tmpPath_); }

void XmlListWriter::putInPlace()
{
    if (!isComplete())
        throw std::logic_error("XmlListWriter: file not complete");
    if (::rename(tmpPath_.constData(), QFile::encodeName(path_).constData()) != 0)
        fail("cannot save", errno);
    tmpPath_.clear();
    arquivos::sincronizaPasta(arquivos::pastaDe(path_));
}

void XmlListWriter::finish()
{
    complete();
    putInPlace();
}

QString XmlListWriter::takeTemporary()
{
    if (!isComplete())
        throw std::logic_error("XmlListWriter: file not complete");
    const QString tmp = QFile::decodeName(tmpPath_);
    tmpPath_.clear();
    return tmp;
}

void XmlListWriter::appendEscaped(QByteArray &out, const QString &value)
{
    // Straight into the UTF-8 buffer: at most five bytes per UTF-16 unit
    // ("&amp;", "&#13;"; a BMP character takes three, a pair four).
    const qsizetype n = value.size();
    const qsizetype inicio = out.size();
    const qsizetype precisa = inicio + 5 * n;
    if (out.capacity() < precisa)
        out.reserve(std::max(precisa, 2 * out.capacity()));
    out.resize(precisa);
    char *d = out.data() + inicio;
    const char16_t *s = reinterpret_cast<const char16_t *>(value.constData());
    const auto copia = [&d](const char *t, size_t len) {
        std::memcpy(d, t, len);
        d += len;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            switch (u) {
            case u'&': copia("&amp;", 5); break;
            case u'<': copia("&lt;", 4); break;
            case u'>': copia("&gt;", 4); break;
            case u'\r': copia("&#13;", 5); break;
            case u'\t':
            case u'\n': *d++ = char(u); break;
            default: *d++ = u < 0x20 ? ' ' : char(u);
            }
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, s[i + 1]);
            ++i;
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF) {
            *d++ = ' ';
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(d - out.constData());
}
