/*
 * Tests the shell's error handling. ClassificaErro turns an error type and its text into a box:
 * whether to show it, its title, icon and text, and whether to reconnect. LeErro maps a caught
 * exception to a type and a text. TrataExcecao, once AtivaTratamentoExcecao has installed it,
 * shows that box and then runs the installed reconnect callback after a lost connection. The
 * Tratamento tests check that the box comes first, that there is one reopen per loss and none
 * nested, and that ProgramEnd always passes through.
 */
#include "platform/DbError.h"
#include "platform/FbDataset.h"
#include "shell/BaseDados.h"
#include "shell/uAppException.h"
#include "support/FixtureDb.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using plat::MsgIcon;

namespace {
// Shared pieces of the structure-error texts. Like all the expected texts, they use "\r" as the
// line break.
const QString kAtualize = QString::fromUtf8("\rAtualize a estrutura dos arquivos!!!\r");
const QString kComo =
    QString::fromUtf8("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r");

// One table row holds the input type and text followed by the expected classification. reconecta
// defaults to false, so only the connection rows set it.
struct Linha {
    TipoErro tipo;
    const char *mensagem;
    bool mostra;
    const char *titulo;
    MsgIcon icone;
    QString texto;
    bool reconecta = false;
};

// Converts the accented UTF-8 literals of the expected texts to QString.
QString u(const char *s) { return QString::fromUtf8(s); }
}

TEST(ClassificaErro, EveryRow)
{
    const char *atencao = "Atenção";
    const char *estrutura = "ERRO DE ESTRUTURA";
    const auto D = TipoErro::Dataset;
    const auto O = TipoErro::Outro;
    const MsgIcon I = MsgIcon::Information;
    // A "cdsX: " prefix gives the table name, and without it the name is left blank. The
    // field-not-found match ignores case. "Key violation" with and without the final period give
    // different icons and texts, so the exact text chooses the row. The range rows rename only
    // PercPerda and PercConsumo. A range text without numbers yields the pieces the last range row
    // shows. An empty dataset text shows nothing, and only the network text asks to reconnect.
    const std::vector<Linha> linhas = {
        // the dataset layer
        {D, "cdsX: Field 'ABC' not found", true, estrutura, I,
         u("O Campo \"ABC\" não foi encontrado na tabela cdsX!! ") + kAtualize + kComo
             + u("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                 "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.")},
        {D, "Field 'ABC' NOT FOUND", true, estrutura, I,
         u("O Campo \"ABC\" não foi encontrado na tabela !! ") + kAtualize + kComo
             + u("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                 "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.")},
        {D, "cdsX: Field 'VALOR' is not of the expected type", true, estrutura, I,
         u("O Tipo do Campo \"VALOR\" foi modificado !!  ") + kAtualize
             + u("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                 "\"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a "
                 "\"Definição das tabelas\" pela internet no site.")},
        {D, "Key violation", true, atencao, MsgIcon::Warning,
         u("Não foi possível inserir este Registro. Violação de Chave!!")},
        {D, "Key violation.", true, atencao, I,
         u("Violação de chave primária! Código já existe! Verifique! \rKey violation.")},
        {D, "Master has detail records. Cannot delete or modify.", true, atencao, I,
         u("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
           "Verifique e tente novamente...")},
        {D, "'31/02/2019' is not a valid date", true, atencao, I, u("Data inválida, favor redigitá-la.")},
        {D, "Field 'NOME' must have a value", true, atencao, I, u("O Campo 'NOME' deve ser preenchido!!")},
        {D, "Record locked by another user. Table: X", true, atencao, I,
         u("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
           "Verifique, ou tente mais tarde.")},
        {D, "Record/Key deleted", true, atencao, I, u("Este registro foi excluído por outro usuário!!")},
        {D, "Field value required. Field: NOME", true, atencao, I, u("O Campo NOME deve ser preenchido!!")},
        {D, "Cannot perform this operation on a closed dataset", true, atencao, I,
         u("Um Arquivo utilizado por esta janela não está Aberto!!")},
        // a text that is not exactly this one is shown whole (the data
        // layer's own closed dataset goes by its kind, below)
        {D, "cdsAUX: Cannot perform this operation on a closed dataset", true, atencao, I,
         u("cdsAUX: Cannot perform this operation on a closed dataset")},
        {D, "There is no default printer currently selected", true, atencao, I,
         u("ATENÇÃO! Não existe impressora instala ou definida como padrão.")},
        {D, "Table does not exist. File: CLIENTES.DB", true, atencao, I, u("O Arquivo não existe. -> CLIENTES.DB")},
        {D, "Dataset not in edit or insert mode", true, atencao, I,
         u("O Arquivo não está em modo edição ou inserção!!")},
        {D, "Cannot focus a disabled or invisible window", true, atencao, I,
         u("Não é possível focar uma janela invisível ou inexistente!!")},
        {D, "Cannot perform this operation on an empty dataset", true, atencao, I,
         u("Operação inválida em uma tabela vazia!!")},
        {D, "Circular datalinks are not allowed", true, atencao, I, u("Ocorreu um Circular Datalink!!")},
        {D, "'1,2,3' is not a valid floating point value", true, atencao, I, u("Número inválido favor redigitá-lo!")},
        {D, "Invalid input value.  Use escape key to abandon changes", true, atencao, I,
         u("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior")},
        {D, "150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100", true, atencao, I,
         u("O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar "
           "entre  <0>  e  <100%>")},
        {D, "7 is not a valid value for field 'PercConsumo'. The allowed range is 1 to 5", true, atencao, I,
         u("O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar "
           "entre  <1>  e  <5%>")},
        {D, "-3 is not a valid value for field 'Qtd'. The allowed range is 0 to 9", true, atencao, I,
         u("O Valor Informado de: <-3%> é Inválido!!  O Valor do Campo  <Qtd>  deve estar entre  <0>  e  <9%>")},
        {D, "is not a valid value for field", true, atencao, I,
         u("O Valor Informado de: <%> é Inválido!!  O Valor do Campo  <>  deve estar entre  <>  e  "
           "<s not a valid value for field%>")},
        {D, "Unable to complete network request", true, atencao, I,
         u("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request"), true},
        {D, "Something else", true, atencao, I, u("Something else")},
        {D, "", false, "", I, QString()},
        // conversions and memory
        {TipoErro::Conversao, "'abc' is not a valid integer value", true, atencao, I,
         u("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! "
           "O seguinte Erro Ocorreu:'abc' is not a valid integer value")},
        {TipoErro::ViolacaoAcesso, "Access violation at address 0", false, "", I, QString()},
        // everything else: the server's texts
        {O, "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nFOO\nAt line 1, column 15", true, estrutura, I,
         u("A Tabela \"FOO\" não foi encontrada no banco de dados !! ") + kAtualize + kComo
             + u("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                 "pelo atualizador automático ou pela internet no site. ")},
        {O, "Table unknown\nBAR", true, estrutura, I,
         u("A Tabela \"BAR\" não foi encontrada no banco de dados !! ") + kAtualize + kComo
             + u("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                 "pelo atualizador automático ou pela internet no site. ")},
        {O, "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nVALOR\nAt line 1, column 8", true, estrutura, I,
         u("O Campo \"VALOR\" não foi encontrado na tabela !! ") + kAtualize + kComo
             + u("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                 "através do módulo \"atualizador automático via internet\" ou pelo site.")},
        {O, "Unable to complete network request to host \"srv\".\nFailed to establish a connection.", true, atencao, I,
         u("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\".\n"
           "Failed to establish a connection."),
         true},
        {TipoErro::ConexaoPerdida, "connection shutdown", true, atencao, I,
         u("FALHA DE CONEXÃO. TENTE NOVAMENTE!!connection shutdown"), true},
        {O, "lock conflict on no wait transaction", true, atencao, I,
         u("O seguinte erro ocorreu...\rErro:lock conflict on no wait transaction")},
        {O, "", true, atencao, I, u("O seguinte erro ocorreu...\rErro:")},
    };
    // The shown flag is checked on every row. The other fields are compared only for rows that
    // show a box.
    for (const Linha &l : linhas) {
        const Classificacao c = ClassificaErro(l.tipo, QString::fromUtf8(l.mensagem));
        // Adds the input text to any failure reported in this iteration.
        SCOPED_TRACE(l.mensagem);
        EXPECT_EQ(c.mostra, l.mostra);
        if (!l.mostra)
            continue;
        EXPECT_EQ(c.titulo, QString::fromUtf8(l.titulo));
        EXPECT_EQ(c.icone, l.icone);
        EXPECT_EQ(c.texto, l.texto);
        EXPECT_EQ(c.reconecta, l.reconecta);
    }
}

TEST(ClassificaErro, AccessViolationUnderADebugger)
{
    // With the third argument true, an access violation that the table above hides is shown, with
    // its own prefix before the original text.
    const Classificacao c = ClassificaErro(TipoErro::ViolacaoAcesso, "Access violation", true);
    EXPECT_TRUE(c.mostra);
    EXPECT_EQ(c.texto,
              u("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o "
                "módulo que você está operando\r e contate seu representante...\r\rAccess violation"));
}

TEST(LeErro, KindsOfException)
{
    using K = plat::DbErrorKind;
    // FieldNotFound and DatasetClosed map to Dataset, while Conversion and EConvertError map to
    // Conversao. ConnectionLost maps to ConexaoPerdida. Server, LibraryMissing and a plain
    // std::runtime_error all map to Outro, and the text is carried over unchanged.
    const std::vector<std::pair<std::exception_ptr, TipoErro>> casos = {
        {std::make_exception_ptr(plat::DbError(K::FieldNotFound, "a")), TipoErro::Dataset},
        {std::make_exception_ptr(plat::DbError(K::DatasetClosed, "a")), TipoErro::Dataset},
        {std::make_exception_ptr(plat::DbError(K::Conversion, "a")), TipoErro::Conversao},
        {std::make_exception_ptr(plat::DbError(K::ConnectionLost, "a")), TipoErro::ConexaoPerdida},
        {std::make_exception_ptr(plat::DbError(K::Server, "a")), TipoErro::Outro},
        {std::make_exception_ptr(plat::DbError(K::LibraryMissing, "a")), TipoErro::Outro},
        {std::make_exception_ptr(EConvertError("a")), TipoErro::Conversao},
        {std::make_exception_ptr(std::runtime_error("a")), TipoErro::Outro},
    };
    for (const auto &[erro, tipo] : casos) {
        const ErroLido e = LeErro(erro);
        EXPECT_EQ(e.tipo, tipo);
        EXPECT_EQ(e.texto, "a");
    }
    // text of the folder messages keeps its accents
    const ErroLido acentos =
        LeErro(std::make_exception_ptr(std::runtime_error(u("Não é possível").toUtf8().toStdString())));
    EXPECT_EQ(acentos.texto, u("Não é possível"));
    // A thrown value that is not an exception gives Outro with an empty text.
    const ErroLido outro = LeErro(std::make_exception_ptr(42));
    EXPECT_EQ(outro.tipo, TipoErro::Outro);
    EXPECT_EQ(outro.texto, "");
    // ProgramEnd is not read into an ErroLido but thrown on out of LeErro.
    EXPECT_THROW(LeErro(std::make_exception_ptr(ProgramEnd{})), ProgramEnd);
}

class Tratamento : public ::testing::Test {
protected:
    // Activated before every test. InstalledOnce shows that activating it again keeps the same
    // handler.
    void SetUp() override { AtivaTratamentoExcecao(); }
    // Clears the reconnect callback, so a lambda that captures one test's locals cannot run in a
    // later test.
    void TearDown() override { setReconectaConexao({}); }
    // Collects, in order, the boxes that TrataExcecao shows, for the tests to inspect.
    MessageRecorder mensagens;
};

TEST_F(Tratamento, InstalledOnce)
{
    TfrmAppException *primeiro = frmAppException;
    ASSERT_NE(primeiro, nullptr);
    // A second activation must not replace frmAppException. The handler stays owned by the
    // application object.
    AtivaTratamentoExcecao();
    EXPECT_EQ(frmAppException, primeiro);
    EXPECT_EQ(frmAppException->parent(), QCoreApplication::instance());
    // A Server-kind error goes through the Outro row. It gets the Atenção title, the Information
    // icon and the "O seguinte erro ocorreu..." prefix.
    TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::Server, "violation of FOREIGN KEY")));
    ASSERT_EQ(mensagens.messages.size(), 1);
    EXPECT_EQ(mensagens.messages[0].caption, u("Atenção"));
    EXPECT_EQ(mensagens.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(mensagens.messages[0].text, u("O seguinte erro ocorreu...\rErro:violation of FOREIGN KEY"));
}

// The data layer's own errors get their Portuguese box from their kind and
// the names they carry, whatever their English text says.
TEST_F(Tratamento, DataLayerErrorsGetTheirBoxByKind)
{
    // The dataset is named cdsAUX so that this name shows up as the table in the field-not-found
    // text.
    FixtureDb db;
    plat::FbDataset ds(db.conn(), QStringLiteral("cdsAUX"));
    // Runs f, counts a missing exception as a failure, and passes the one caught to TrataExcecao
    // the way the program does.
    const auto trata = [](const std::function<void()> &f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (...) {
            TrataExcecao(std::current_exception());
        }
    };
    // Before open, the error is classified by its DatasetClosed kind and gets the closed-file box.
    // The table row with a "cdsAUX: " prefixed text would instead be shown whole.
    trata([&] { ds.fieldByName(QStringLiteral("NOME")); });
    ds.open(QStringLiteral("SELECT 1 AS CODIGO FROM RDB$DATABASE"));
    // The open result has only CODIGO, so asking for NOME raises field-not-found naming cdsAUX as
    // the table.
    trata([&] { ds.fieldByName(QStringLiteral("NOME")); });
    // the chart of accounts' data packets name the field alone
    trata([] { throw plat::DbError::fieldNotFound(QString(), QStringLiteral("UF")); });

    ASSERT_EQ(mensagens.messages.size(), 3) << mensagens.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mensagens.messages[0].caption, u("Atenção"));
    EXPECT_EQ(mensagens.messages[0].text, u("Um Arquivo utilizado por esta janela não está Aberto!!"));
    const QString fecho = u("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                            "\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.");
    EXPECT_EQ(mensagens.messages[1].caption, u("ERRO DE ESTRUTURA"));
    EXPECT_EQ(mensagens.messages[1].text,
              u("O Campo \"NOME\" não foi encontrado na tabela cdsAUX!! ") + kAtualize + kComo + fecho);
    EXPECT_EQ(mensagens.messages[2].text,
              u("O Campo \"UF\" não foi encontrado na tabela !! ") + kAtualize + kComo + fecho);
}

TEST_F(Tratamento, LostConnectionIsReopenedAfterTheBox)
{
    // The callback checks from inside that the box was already recorded when it runs, and counts
    // its calls.
    int vezes = 0;
    setReconectaConexao([&] {
        EXPECT_EQ(mensagens.messages.size(), 1); // the box came first
        ++vezes;
    });
    TrataExcecao(std::make_exception_ptr(
        plat::DbError(plat::DbErrorKind::ConnectionLost, "Unable to complete network request to host \"srv\".")));
    EXPECT_EQ(vezes, 1);
    ASSERT_EQ(mensagens.messages.size(), 1);
    EXPECT_EQ(mensagens.messages[0].text,
              u("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"."));

    // nothing installed to reopen: the box alone
    setReconectaConexao({});
    TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "connection shutdown")));
    EXPECT_EQ(mensagens.messages.size(), 2);
}

TEST_F(Tratamento, FailingReopenShowsOneMessageAndStops)
{
    int vezes = 0;
    // The reopen itself fails with ConnectionLost. Its error is shown as a second box, and no
    // further reopen follows.
    setReconectaConexao([&] {
        ++vezes;
        throw plat::DbError(plat::DbErrorKind::ConnectionLost, "Unable to complete network request to host \"srv\".");
    });
    TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "connection shutdown")));
    EXPECT_EQ(vezes, 1);
    ASSERT_EQ(mensagens.messages.size(), 2);
    EXPECT_EQ(mensagens.messages[1].text,
              u("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"."));

    // an error reported while reopening starts no second reopening
    vezes = 0;
    // An error handled while the reopen runs shows its own box but starts no second reopen. That
    // gives four boxes: two from before, the original one and the nested one.
    setReconectaConexao([&] {
        ++vezes;
        TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "again")));
    });
    TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "connection shutdown")));
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(mensagens.messages.size(), 4);

    // and the handler is ready for the next loss
    vezes = 0;
    // The guard against nested reopens has been released, so a new loss calls the callback again.
    setReconectaConexao([&] { ++vezes; });
    TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "connection shutdown")));
    EXPECT_EQ(vezes, 1);
}

TEST_F(Tratamento, ProgramEndIsNeverSwallowed)
{
    // ProgramEnd comes back out of TrataExcecao, both when it is the error handled and when the
    // callback throws it. In the second case the loss's box was shown first.
    EXPECT_THROW(TrataExcecao(std::make_exception_ptr(ProgramEnd{})), ProgramEnd);
    setReconectaConexao([] { throw ProgramEnd{}; });
    EXPECT_THROW(TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "x"))),
                 ProgramEnd);
    EXPECT_EQ(mensagens.messages.size(), 1);
    // the guard is released on the way out
    int vezes = 0;
    // After ProgramEnd escaped from the callback, the next loss still reopens, which proves the
    // guard was released on the way out.
    setReconectaConexao([&] { ++vezes; });
    TrataExcecao(std::make_exception_ptr(plat::DbError(plat::DbErrorKind::ConnectionLost, "x")));
    EXPECT_EQ(vezes, 1);
}
