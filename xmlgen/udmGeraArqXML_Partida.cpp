#include "xmlgen/udmGeraArqXML.h"

#include "shell/Funcoes.h"
#include "xmlgen/PartidaLayouts.h"
#include "xmlgen/PartidaSecoes.h"
#include "xmlgen/PartidaSql.h"
#include "xmlgen/XmlListWriter.h"

#include <array>

namespace {

using partida::Coluna;

// Writes the rows of one section's query as `partida` elements. Column
// positions are looked up once, when the query has been opened.
class EscritorPartida {
public:
    EscritorPartida(const plat::FbDataset &ds, const partida::SecaoPartida &secao)
        : ds_(ds), variante_(secao.variante), temTipoLanc_(secao.temTipoLanc())
    {
        for (int i = 0; i < partida::QtdColunas; ++i)
            indice_[size_t(i)] = ds.fieldIndex(QLatin1String(partida::nomeColuna(Coluna(i))));
    }

    void escreve(XmlListWriter &xml)
    {
        const QString tipo = texto(Coluna::TIPO);
        const QString tipoAparado = tipo.trimmed();
        const QString balco = texto(Coluna::BALCO);

        xml.startRecord("partida");
        xml.startElement("contaContabil");
        xml.element("codigo", balco);
        xml.endElement();
        partida::conteudoContaCorrente(
            conteudo_, tipoAparado, [this](Coluna c) { return texto(c); }, variante_);
        xml.element("conteudoContaCorrente", conteudo_);
        if (tipoAparado != QLatin1String("0")) {
            xml.startElement("tipoDeContaCorrente");
            xml.element("numero", tipo);
            xml.endElement();
        }
        xml.element("natureza", texto(Coluna::NATUREZA));
        const QString contaAparada = balco.trimmed();
        if (contaAparada.startsWith(QLatin1Char('1')) || contaAparada.startsWith(QLatin1Char('2')))
            xml.element("indicadorSuperavitFinanceiro", texto(Coluna::ISF));
        xml.startElement("lancamento");
        numero_.resize(0);
        AcrescentaCodigo(numero_, texto(Coluna::NUMERO), 11);
        xml.element("numero", numero_);
        xml.element("tipoDeLancamento",
                    temTipoLanc_ ? texto(Coluna::TIPO_LANC).trimmed() : QStringLiteral("ORDINARIO"));
        xml.endElement();
        // The amount as a currency value (four places), written with two
        // decimals, ASCII digits and a point whatever the locale.
        xml.element("valor", FormataValor(campo(Coluna::VALOR).asDecimal().rescaled(4), 2, QLatin1Char('.')));
        xml.endRecord();
    }

private:
    plat::FbField campo(Coluna c) const
    {
        const int i = indice_[size_t(c)];
        // A column the query lacks fails as reading it by name does.
        return i >= 0 ? ds_.field(i) : ds_.fieldByName(QLatin1String(partida::nomeColuna(c)));
    }
    QString texto(Coluna c) const { return campo(c).asString(); }

    const plat::FbDataset &ds_;
    partida::VarianteConteudo variante_;
    bool temTipoLanc_;
    std::array<int, partida::QtdColunas> indice_{};
    // Buffers the rows of the section reuse.
    QString conteudo_, numero_;
};

}

void TdmGeraArqXML::Gera_Partida()
{
    // The pass's own step until its first section: an error before then
    // (the file cannot be created) must not be told as Lancamento's.
    IniciaEtapa(QStringLiteral("Gerando Partida.xml"));
    ESCREVE_ESTATUS_XML(QStringLiteral("Partida"), EstadoArquivo::SendoPreenchido);

    // Nothing replaces the file of an earlier run until the last section has
    // been written; an error anywhere drops the temporary file.
    auto arquivo = std::make_unique<XmlListWriter>(CaminhoSaida + QStringLiteral(".xml"));
    XmlListWriter &xml = *arquivo;
    xml.begin();

    for (const partida::SecaoPartida &secao : partida::secoesPartida()) {
        if (secao.soDezembro && _cboMes != QLatin1String("12"))
            continue;
        IniciaEtapa(secao.legenda);
        cdsA.open(partida::sqlSecao(secao, sdtMes, FiltroEntidade));
        if (cdsA.eof())
            continue;
        IniciaParte(cdsA.recordCount());
        EscritorPartida escritor(cdsA, secao);
        while (!cdsA.eof()) {
            escritor.escreve(xml);
            AvancaParte();
            cdsA.next();
        }
    }

    // The last file of a run: the run's files go in place together.
    ConcluiArquivo(std::move(arquivo), QStringLiteral("Partida.xml"), EstadoArquivo::GeradoComSucesso, true);
}
