/*
 * Loads the demo scripts into both fixture databases and then multiplies the accounting database's
 * March journal. ColunasDoDiario supplies the column list the copy statement uses on both the
 * insert and the select side.
 */
#include "support/MesGrande.h"

#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "support/FixtureDb.h"

#include <QRegularExpression>
#include <QStringList>

QStringList ColunasDoDiario(plat::FbConnection &c)
{
    plat::FbDataset cols(c, QStringLiteral("cols"));
    // TRIM because the system table pads field names; ID is left out so that each copied row gets
    // a new key.
    cols.open(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) N FROM RDB$RELATION_FIELDS "
                             "WHERE RDB$RELATION_NAME = 'CONDIA_TCE' AND RDB$FIELD_NAME <> 'ID' "
                             "ORDER BY RDB$FIELD_POSITION"));
    QStringList nomes;
    for (; !cols.eof(); cols.next())
        nomes << cols.fieldByName(QStringLiteral("N")).asString();
    return nomes;
}

void CarregaMesGrande(FixtureDb &db, int copias)
{
    const QString demo = QStringLiteral(CORVANE_FIXTURES "/../../demo/");
    plat::FbConnection &c = db.conn();
    plat::runScriptFile(c, demo + QStringLiteral("accounting_data.sql"));
    plat::runScriptFile(db.pcasp(), demo + QStringLiteral("pcasp_data.sql"));

    // every column but the identity key, copied with the entry number moved on
    const QStringList nomes = ColunasDoDiario(c);
    QStringList origem = nomes;
    // Only the entry number's select expression gets a parameter, bound per copy: copy 2 turns
    // entry 17 into 2017.
    origem.replaceInStrings(QRegularExpression(QStringLiteral("^SEQ_QUILMAR$")), QStringLiteral("SEQ_QUILMAR + ?"));
    const QString copia = QStringLiteral("INSERT INTO CONDIA_TCE (%1) SELECT %2 FROM CONDIA_TCE "
                                         "WHERE EXTRACT(MONTH FROM DATAE) = 3 AND SEQ_QUILMAR < 1000")
                              .arg(nomes.join(QLatin1String(", ")), origem.join(QLatin1String(", ")));
    // All copies go in one transaction with a single commit.
    c.startTransaction();
    for (int i = 1; i <= copias; ++i)
        c.execute(copia, {i * 1000});
    c.commit();
}
