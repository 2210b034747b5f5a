/*
 * Turns location codes into folder and database paths built from the configuration file's entries,
 * and rereads the file on every call. RetornaDiretorioIni picks the folder that holds the
 * configuration file: the program folder, or a per-user copy under terminal services. ArquivoIni
 * finds the file there. LeConfig reads its entries and fills in defaults. RetornaCaminho then uses
 * server mode, which keeps share paths and server-side paths apart, or local mode when no server
 * is configured. TestaBaseDados uses these paths to try an attachment, and AplicaLogin fills in
 * the credentials.
 */
#include "shell/Caminhos.h"

#include "platform/FbConnection.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shell/ProgramEnd.h"
#include "shell/uAppException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {
const QString kSecao = QStringLiteral("Tavrik");
const QString kIni = QStringLiteral("Tavrik.INI");
const QString kRaiz = QStringLiteral("Tavrik_8");
// Share and folder paths are built with this backslash. Paths as the server sees them use the
// configured separator c.s instead.
const QString kBarra = QStringLiteral("\\");

// The location texts keep the separators the server and the shares expect;
// only when the workstation itself touches a folder does a backslash become
// the separator of this system.
QString CaminhoLocal(const QString &caminho)
{
#ifdef Q_OS_WIN
    return caminho;
#else
    QString c = caminho;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return c;
#endif
}

// The file `nome` in `pasta`: the exact name when it is there, otherwise the
// first name that differs only in case; empty when there is none.
QString AchaArquivo(const QString &pasta, const QString &nome)
{
    const QString local = CaminhoLocal(pasta);
    // The folder text must end with a separator, because the name is appended to it directly. The
    // exact name is tried first, which avoids a directory listing when it is there.
    if (QFileInfo(local + nome).isFile())
        return local + nome;
    const QDir dir(local);
    if (!dir.exists())
        return {};
    // Hidden files are listed too. A match returns the name as it is stored on disk, not as it was
    // asked for.
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

bool DiretorioExiste(const QString &pasta) { return QFileInfo(CaminhoLocal(pasta)).isDir(); }

// Creates a missing folder, with all its missing levels or only the last one.
void CriaDiretorio(const QString &pasta, bool todosNiveis)
{
    // An existing folder is left alone and nothing is thrown.
    if (DiretorioExiste(pasta))
        return;
    QString local = CaminhoLocal(pasta);
    // Trailing separators are cut so the path names the folder itself. The loop stops at one
    // character, so a lone "/" survives.
    while (local.size() > 1 && (local.endsWith(QLatin1Char('/')) || local.endsWith(QLatin1Char('\\'))))
        local.chop(1);
    const bool ok = todosNiveis ? QDir().mkpath(local) : QDir().mkdir(local);
    // Throws runtime_error, with the requested path in its text, when creation fails or the result
    // is not a folder.
    if (!ok || !DiretorioExiste(pasta))
        throw std::runtime_error((QStringLiteral("Não é possível criar o diretório: ") + pasta).toUtf8().toStdString());
}

// X cut right after the first "Tavrik_8" in it (any case), or X itself.
QString Raiz(const QString &x)
{
    // The kRaiz spelling replaces whatever case x used. The result has no trailing separator;
    // callers add one through ComBarraFinal.
    const qsizetype i = x.indexOf(kRaiz, 0, Qt::CaseInsensitive);
    if (i < 0)
        return x;
    return x.left(i) + kRaiz;
}

// Adds the separator only when it is absent, so a path that already ends in one is not doubled.
QString ComBarraFinal(const QString &x, const QString &barra) { return x.endsWith(barra) ? x : x + barra; }

int ParaInteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    // Empty or non-numeric text throws EConvertError instead of yielding 0, so a bad year stops
    // path building.
    if (!ok)
        throw EConvertError(QLatin1Char('\'') + texto + QStringLiteral("' is not a valid integer value"));
    return n;
}

// The number after a prefix of two characters; 1 when nothing follows.
int Deslocamento(const QString &codigo)
{
    // "BA" gives 1, "BA3" gives 3 and "DS" gives 1. "BAx" throws through ParaInteiro.
    const QString resto = codigo.mid(2);
    return resto.isEmpty() ? 1 : ParaInteiro(resto);
}

bool EhFdb(const QString &caminho)
{
    const QString c = caminho.trimmed();
    // The last backslash, slash or colon marks where the file name starts, so a dot in a folder or
    // server name does not count.
    const qsizetype barra =
        qMax(qMax(c.lastIndexOf(QLatin1Char('\\')), c.lastIndexOf(QLatin1Char('/'))), c.lastIndexOf(QLatin1Char(':')));
    const qsizetype ponto = c.lastIndexOf(QLatin1Char('.'));
    // A dot at or before that point means there is no extension. For example, "srv:C:\dados.v\"
    // gives false and "srv:C:\x\f.fdb" gives true, since case is ignored.
    if (ponto <= barra)
        return false;
    return c.mid(ponto).trimmed().compare(QLatin1String(".FDB"), Qt::CaseInsensitive) == 0;
}

// The entries of the configuration file, defaults applied.
struct Config {
    // The entry values as read, with fallbacks filled in. s is the separator the server uses in
    // its own paths.
    QString ano, servidor, servidorFotos, servidorTabdef, camDados, camFotos, dirServidor, camTabdef, dirTabdef,
        dirFotos, s;
};

Config LeConfig()
{
    const plat::IniFile ini(ArquivoIni());
    auto le = [&](const char *entrada, const QString &padrao = {}) {
        return ini.readString(kSecao, QLatin1String(entrada), padrao);
    };
    Config c;
    c.ano = le("Ano");
    c.servidor = le("Servidor");
    c.servidorFotos = le("ServidorFOTOS");
    c.servidorTabdef = le("ServidorTABDEF");
    if (c.servidorTabdef.isEmpty())
        c.servidorTabdef = c.servidor;
    // Only the exact text LINUX selects a slash. Any other value, lower case included, keeps the
    // backslash.
    c.s = le("SO_Servidor", QStringLiteral("WINDOWS")) == QLatin1String("LINUX") ? QStringLiteral("/") : kBarra;
    c.camDados = le("Caminho_Base_Dados");
    c.camFotos = le("Caminho_Base_Fotos");
    c.dirServidor = le("Diretorio_Servidor");
    c.camTabdef = le("Caminho_Base_Dados_TABDEF");
    // With no entry of its own, this path falls back to the root part of the data path, as cut by
    // Raiz.
    if (c.camTabdef.isEmpty())
        c.camTabdef = Raiz(c.camDados);
    c.dirTabdef = le("Diretorio_Servidor_TABDEF");
    // A blank or whitespace-only value falls back to the main share folder. servidorTabdef and
    // camTabdef fall back only when truly empty.
    if (c.dirTabdef.trimmed().isEmpty())
        c.dirTabdef = c.dirServidor;
    c.dirFotos = le("Diretorio_Servidor_FOTOS");
    if (c.dirFotos.trimmed().isEmpty())
        c.dirFotos = c.dirServidor;
    return c;
}

// The photo database as the server sees it, without the server prefix.
QString BaseFotos(const Config &c)
{
    // A path that already names a .FDB file is used as it is. Otherwise it is taken as a folder,
    // and the standard subfolder and file name are appended.
    if (EhFdb(c.camFotos))
        return c.camFotos;
    return c.camFotos + QStringLiteral("FOTOS") + c.s + QStringLiteral("TavrikFOTOS.FDB");
}

// Server mode. Share paths (dir, built from Diretorio_Servidor with backslashes) are what the
// workstation opens. Database paths (banco, "server:" plus the server's own path) are what the
// client library attaches to. Example with servidor "srv", camDados "C:\D\", dirServidor
// "\\srv\s\", ano "2024" and a backslash separator: D gives "\\srv\s\ARQ2024\" and B gives
// "srv:C:\D\ARQ2024\".
QString CaminhoServidor(const Config &c, const QString &codigo)
{
    const QString k = codigo.toUpper();
    const QString arq = QStringLiteral("ARQ");
    const QString dir = c.dirServidor + arq + c.ano + kBarra; // the year folder on the share
    const QString base = c.camDados + arq + c.ano + kBarra;   // the same as the server sees it
    const QString banco = c.servidor + QLatin1Char(':') + c.camDados + arq;
    // Year arithmetic goes through ParaInteiro, so an unreadable year throws only for the codes
    // that shift it.
    auto ano = [&](int delta) { return QString::number(ParaInteiro(c.ano) + delta); };

    if (k == QLatin1String("D"))
        return dir;
    if (k == QLatin1String("DF"))
        return c.dirFotos + QStringLiteral("FOTOS") + kBarra;
    if (k == QLatin1String("B"))
        return banco + c.ano + c.s;
    if (k == QLatin1String("BF"))
        return c.servidorFotos + QLatin1Char(':') + BaseFotos(c);
    // Prefix codes carry an offset after their two letters. With year 2024, DA2 gives the ARQ2022
    // share folder and DS gives ARQ2025.
    if (k.startsWith(QLatin1String("DA")))
        return c.dirServidor + arq + ano(-Deslocamento(codigo)) + kBarra;
    if (k.startsWith(QLatin1String("DS")))
        return c.dirServidor + arq + ano(Deslocamento(codigo)) + kBarra;
    if (k.startsWith(QLatin1String("BA")))
        return banco + ano(-Deslocamento(codigo)) + c.s;
    if (k.startsWith(QLatin1String("BS")))
        return banco + ano(Deslocamento(codigo)) + c.s;
    // B2A, B3A and B4A use fixed offsets; the character after the first two is not read as a
    // number.
    if (k.startsWith(QLatin1String("B2A")))
        return banco + ano(-2) + c.s;
    if (k.startsWith(QLatin1String("B3A")))
        return banco + ano(-3) + c.s;
    if (k.startsWith(QLatin1String("B4A")))
        return banco + ano(-4) + c.s;
    if (k == QLatin1String("TD")) {
        // The reference folder sits under the root of the reference share folder. It is created
        // with all missing levels before it is returned.
        const QString pasta = ComBarraFinal(Raiz(c.dirTabdef), kBarra) + QStringLiteral("TABDEF") + kBarra;
        CriaDiretorio(pasta, true);
        return pasta;
    }
    if (k == QLatin1String("TB"))
        return ComBarraFinal(c.servidorTabdef + QLatin1Char(':') + c.camTabdef, c.s) + QStringLiteral("TABDEF") + c.s;
    if (k == QLatin1String("BK"))
        return c.camDados + arq + c.ano + c.s;
    if (k == QLatin1String("BKF"))
        return BaseFotos(c);
    if (k == QLatin1String("BKA"))
        return c.camDados + arq + ano(-1) + c.s;
    if (k == QLatin1String("BKT"))
        return c.camDados + arq + c.ano + c.s + QStringLiteral("TEMP") + c.s;
    const QString bck = QStringLiteral("BCK") + kBarra;
    if (k == QLatin1String("BKAD")) {
        // Both backup codes create the folder through the share. BKAD returns that share path, and
        // BKAB returns the server-side path of the same folder.
        CriaDiretorio(dir + bck, true);
        return dir + bck;
    }
    if (k == QLatin1String("BKAB")) {
        CriaDiretorio(dir + bck, true);
        return base + bck;
    }
    if (k == QLatin1String("AP"))
        return c.dirServidor;
    const QString temp = QStringLiteral("TEMP") + kBarra;
    if (k == QLatin1String("TPD")) {
        // Only the last level is created, so a missing year folder makes CriaDiretorio throw.
        CriaDiretorio(dir + temp, false);
        return dir + temp;
    }
    if (k == QLatin1String("TPB")) {
        CriaDiretorio(dir + temp, false);
        return base + temp;
    }
    if (k == QLatin1String("DE") || k == QLatin1String("DI")) {
        const QString pasta =
            dir + (k == QLatin1String("DE") ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA")) + kBarra;
        // The export and import folders are created with every missing level.
        CriaDiretorio(pasta, true);
        return pasta;
    }
    if (k == QLatin1String("RTM")) {
        const QString pasta = c.dirServidor + QStringLiteral("RTM") + kBarra;
        CriaDiretorio(pasta, false);
        return pasta;
    }
    if (k == QLatin1String("EXE"))
        return ComBarraFinal(Raiz(c.dirServidor), kBarra);
    // An unknown code gives an empty string.
    return {};
}

// Local mode, used when no server is configured. Every path is built from Caminho_Base_Dados with
// separator c.s, and share and server paths are the same, so D, B and BK all give the same year
// folder.
QString CaminhoLocalModo(const Config &c, const QString &codigo)
{
    const QString k = codigo.toUpper();
    const QString ano = c.camDados + QStringLiteral("ARQ") + c.ano + c.s;
    auto anoMenos = [&](int n) {
        return c.camDados + QStringLiteral("ARQ") + QString::number(ParaInteiro(c.ano) - n) + c.s;
    };

    if (k == QLatin1String("B") || k == QLatin1String("D") || k == QLatin1String("BK"))
        return ano;
    // BA and DA both shift the year back by the offset read after their first two letters.
    if (k.startsWith(QLatin1String("BA")) || k.startsWith(QLatin1String("DA")))
        return anoMenos(Deslocamento(codigo));
    if (k.startsWith(QLatin1String("B2A")))
        return anoMenos(2);
    if (k.startsWith(QLatin1String("B3A")))
        return anoMenos(3);
    if (k.startsWith(QLatin1String("B4A")))
        return anoMenos(4);
    if (k == QLatin1String("AP"))
        return c.camDados;
    // Creates the folder before returning it; CriaDiretorio throws on failure.
    auto cria = [](const QString &pasta, bool todos) {
        CriaDiretorio(pasta, todos);
        return pasta;
    };
    if (k == QLatin1String("BKAD") || k == QLatin1String("BKAB"))
        return cria(ano + QStringLiteral("BCK") + c.s, true);
    if (k == QLatin1String("TPB") || k == QLatin1String("TPD"))
        return cria(ano + QStringLiteral("TEMP") + c.s, false);
    if (k == QLatin1String("DE"))
        return cria(ano + QStringLiteral("EXPORTA") + c.s, true);
    if (k == QLatin1String("DI"))
        return cria(ano + QStringLiteral("IMPORTA") + c.s, true);
    if (k == QLatin1String("RTM"))
        return cria(c.camDados + QStringLiteral("RTM") + c.s, false);
    const QString raiz = ComBarraFinal(Raiz(c.camDados), c.s);
    if (k == QLatin1String("EXE"))
        return raiz;
    // Any code not matched above, TD and TB included, gives the reference folder under the root of
    // the data path.
    return raiz + QStringLiteral("TABDEF") + c.s;
}
}

QString RetornaVariavelAmbiente(const QString &nome) { return plat::environmentVariable(nome); }

QString RetornaDiretorioIni(const QString &nomeIni)
{
    // Every program except the one whose base name is tested here turns on exception handling at
    // this point. This is a side effect of looking up the configuration folder. The name is
    // compared without extension, trimmed and in lower case.
    const QString programa = QFileInfo(plat::programPath()).completeBaseName().trimmed().toLower();
    if (programa != QLatin1String("ruvesk_servidor"))
        AtivaTratamentoExcecao();

    const QString pastaPrograma = plat::programFolder();

    const QString appData = RetornaVariavelAmbiente(QStringLiteral("APPDATA"));
    QString pastaUsuario;
    if (!appData.trimmed().isEmpty()) {
        // The per-user folder uses whichever separator APPDATA itself contains.
        const QString s = appData.contains(QLatin1Char('/')) ? QStringLiteral("/") : kBarra;
        pastaUsuario = appData + s + QStringLiteral("Brevandt") + s + kRaiz + s;
    }

    // Terminal services mode is read only from the copy in the program folder. Without that file
    // it counts as off.
    const QString iniPrograma = AchaArquivo(pastaPrograma, kIni);
    const QString ts = iniPrograma.isEmpty()
        ? QString()
        : plat::IniFile(iniPrograma).readString(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    // Without APPDATA there is no per-user folder: the program's copy serves.
    if (ts != QLatin1String("S") || pastaUsuario.isEmpty())
        return pastaPrograma;

    // On a user's first run, the program folder's file is copied into the per-user folder. Any
    // failure falls back to the program folder: the folder cannot be made, there is no source, or
    // the copy is refused.
    if (AchaArquivo(pastaUsuario, nomeIni).isEmpty()) {
        if (!QDir().mkpath(CaminhoLocal(pastaUsuario)))
            return pastaPrograma;
        const QString origem = AchaArquivo(pastaPrograma, nomeIni);
        const QString destino = CaminhoLocal(pastaUsuario) + nomeIni;
        // QFile::copy never overwrites an existing file
        if (origem.isEmpty() || !QFile::copy(origem, destino))
            return pastaPrograma;
    }
    // Checked again, so a copy that did not arrive still falls back to the program folder.
    return AchaArquivo(pastaUsuario, nomeIni).isEmpty() ? pastaPrograma : pastaUsuario;
}

QString ArquivoIni()
{
    const QString pasta = RetornaDiretorioIni(kIni);
    const QString achado = AchaArquivo(pasta, kIni);
    // When the file is not found, a path is still built, so readers get their default values from
    // a file that does not open.
    return achado.isEmpty() ? CaminhoLocal(pasta) + kIni : achado;
}

QString RetornaCaminho(const QString &codigo)
{
    const Config c = LeConfig();
    // Server mode applies when the Servidor entry is non-empty. The configuration is reread on
    // every call, so a changed file takes effect at once.
    return c.servidor.isEmpty() ? CaminhoLocalModo(c, codigo) : CaminhoServidor(c, codigo);
}

bool AnoValido(const QString &ano)
{
    // Exactly four ASCII digits are needed: "2024" passes, while " 2024", "24" and digits of other
    // scripts fail.
    if (ano.size() != 4)
        return false;
    for (const QChar ch : ano)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

void AplicaLogin(plat::FbConnection &conexao)
{
    const plat::IniFile ini(ArquivoIni());
    QString usuario = ini.readString(kSecao, QStringLiteral("Usuario"));
    QString senha = ini.readString(kSecao, QStringLiteral("Senha"));
    // Empty entries fall back to built-in credentials.
    if (usuario.isEmpty())
        usuario = QStringLiteral("QuvlddlrViaows1");
    if (senha.isEmpty())
        senha = QStringLiteral("vurt");
    conexao.setUser(usuario);
    conexao.setPassword(senha);
}

bool TestaBaseDados(const QString &arquivo, const QString &codigo)
{
    try {
        const plat::IniFile ini(ArquivoIni());
        QString dll = ini.readString(kSecao, QStringLiteral("DLL"));
        if (dll.isEmpty())
            dll = QStringLiteral("fbclient.dll");

        QString local = codigo;
        // The first D becomes B, turning a share code into a database code: D gives B and TD gives
        // TB.
        const qsizetype d = local.indexOf(QLatin1Char('D'));
        if (d >= 0)
            local[d] = QLatin1Char('B');
        // the year goes into the folder and the file name: four digits only
        if (local.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
            && !AnoValido(ini.readString(kSecao, QStringLiteral("Ano"))))
            return false;
        const QString banco = RetornaCaminho(local) + arquivo;

        // A temporary connection, destroyed on return, serves only to prove that the attachment
        // works.
        plat::FbConnection conexao(QStringLiteral("FBConnection"));
        try {
            conexao.setVendorLib(dll);
            conexao.setDatabase(banco);
            AplicaLogin(conexao);
            conexao.setRole(QStringLiteral("RoleName"));
            conexao.connect();
            conexao.disconnect();
            return true;
        } catch (const ProgramEnd &) {
            throw;
        } catch (...) {
            // A failed connect is followed by a disconnect, so the temporary connection is closed
            // before it is destroyed.
            conexao.disconnect();
            return false;
        }
    } catch (const ProgramEnd &) {
        throw;
    } catch (...) {
        return false;
    }
}
