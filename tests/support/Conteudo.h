#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>

// A file's bytes, or "<missing>" when it cannot be read, so that a test
// compares either with what it expects.
inline QByteArray Conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes `texto` as the whole of the file `path`.
inline void Escreve(const QString &path, const QByteArray &texto)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(texto);
}

// The bytes of a run's two files in `pasta`: Lancamento.xml, Partida.xml.
inline std::pair<QByteArray, QByteArray> ParNaPasta(const QString &pasta)
{
    return {Conteudo(pasta + QStringLiteral("/Lancamento.xml")), Conteudo(pasta + QStringLiteral("/Partida.xml"))};
}

// An expected file of the generation tests (tests/xmlgen/golden/).
inline QString Golden(const QString &nome) { return QStringLiteral(CORVANE_FIXTURES "/../xmlgen/golden/") + nome; }
