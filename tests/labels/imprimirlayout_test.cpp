/*
 * Checks how label programs are filled from a query's row and sent to a printer. The Placeholders
 * cases call fillPlaceholders directly on rows the engine returns. The ImprimirLayout cases store
 * layouts in the test database, print to a local TCP listener and then compare the bytes received
 * and the use stamps recorded. Failures are checked by their exact message, together with the
 * absence of stamps or connections.
 */
#include <gtest/gtest.h>

#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "labels/parametrosetiqueta.h"
#include "labels/placeholders.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"
#include "support/tcplistener.h"

using platform::Variant;
using namespace platform::db;
using testsupport::LayoutDatabase;
using testsupport::TcpListener;

namespace {

// The listener picks the port number, so the printer address has to be built at run time.
QString porta(const TcpListener& printer) {
    return QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port());
}

// Returns the message of the platform exception the action throws, or an empty string when it
// throws none, so a missing error shows up as a failed comparison. Exceptions of other types pass
// through and fail the test.
QString raised(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return {};
}

// The rows come from the engine's own statements.
class Placeholders : public testsupport::EngineSuite {
protected:
    // Built with the fixture, before SetUp can skip the case, hence engine() and not GetParam().
    LayoutDatabase base{engine()};
};

TEST_P(Placeholders, FollowTheExactCaseRuleAndLeaveEverythingElse) {
    // The second row's value holds a placeholder, which makes the filling go column by
    // column; both rows must give the same labels.
    for (const char* eco : {"'-'", "'<<PESO>>'"}) {
        Query row;
        // ECO stands before PESO in the row. With the second value, filling ECO brings in a
        // placeholder that the later column can still fill.
        row.setSQLText(QStringLiteral("select '000123' NUMERO_CAIXA, '41004200' DESCRICAO, %1 ECO, '1,5' PESO from dual")
                           .arg(QLatin1String(eco)));
        row.Open();
        // Upper case and Numero_Caixa are filled, but an all lower-case name stays as it is. The
        // UNICODE form reads hex digits in groups of four, low byte first: 4100 is 0x0041, A, and
        // 4200 is B. A name without a column, such as LOTE here, remains. Of three brackets, the
        // outer one is left over.
        const struct {
            const char* program;
            const char* label;
        } cases[] = {
            {"^XA^FD<<NUMERO_CAIXA>>^FS^XZ", "^XA^FD000123^FS^XZ"},
            {"^FD<<numero_caixa>>^FS", "^FD<<numero_caixa>>^FS"},
            {"<<NUMERO_CAIXA>> <<Numero_Caixa>>", "000123 000123"},
            {"<<UNICODE DESCRICAO>>|<<DESCRICAO>>", "AB|41004200"},
            {"<<unicode DESCRICAO>><<UNICODE DESCRICAO>>", "ABAB"},
            {"<<LOTE>><<NUMERO_CAIXA>>", "<<LOTE>>000123"},
            {"<<<NUMERO_CAIXA>>>", "<000123>"},
            {"^XA^CI28^PQ2^XZ", "^XA^CI28^PQ2^XZ"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.program), row), QString::fromUtf8(c.label)) << c.program << eco;
        }
        if (QLatin1String(eco) == QLatin1String("'<<PESO>>'")) {
            // ECO becomes <<PESO>>, and the next column turns that into 1,5.
            EXPECT_EQ(fillPlaceholders(QStringLiteral("<<ECO>>"), row), QStringLiteral("1,5"));
        }
    }
}

// Replacements that join the text around them into a placeholder, or a column named like
// another column's UNICODE placeholder: the labels the column-by-column rule gives.
TEST_P(Placeholders, AReplacementThatFormsANewPlaceholderIsFilledByTheLaterColumn) {
    // Column order decides. With X first, <<<<X>>B>> becomes <<AB>>, and AB then fills it with
    // bee; with AB first, its turn has passed and <<AB>> stays. A null counts as empty text, so
    // <<<<PREFIXO>>LOTE>> closes up to <<LOTE>>. In the last two rows, whichever column comes
    // first claims <<UNICODE X>>.
    const struct {
        const char* row;
        const char* program;
        const char* label;
    } cases[] = {
        {"select 'A' X, 'bee' AB from dual", "^FD<<<<X>>B>>^FS", "^FDbee^FS"},
        {"select 'bee' AB, 'A' X from dual", "^FD<<<<X>>B>>^FS", "^FD<<AB>>^FS"},
        {"select null PREFIXO, '0042' LOTE from dual", "<<<<PREFIXO>>LOTE>>", "0042"},
        {"select 'A' X, 'bee' AB from dual", "<<<X>>B>>", "<AB>>"},
        {"select '4300' X, 'direto' \"UNICODE X\" from dual", "<<UNICODE X>>", "C"},
        {"select 'direto' \"UNICODE X\", '4300' X from dual", "<<UNICODE X>>", "direto"},
    };
    for (const auto& c : cases) {
        Query row;
        row.setSQLText(QString::fromUtf8(c.row));
        row.Open();
        EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.program), row), QString::fromUtf8(c.label))
            << c.row << " / " << c.program;
    }
}

PRELABEL_ON_EACH_ENGINE(Placeholders);

TEST(ParameterList, OwnsItsRecordsAndFindsTheFirstNameIgnoringCase) {
    TParametrosEtiquetaList list;
    // Add returns the new record's index, counted from 0.
    EXPECT_EQ(list.Add(QStringLiteral("numero_caixa"), Variant("1"), ftString), 0);
    list.Add(QStringLiteral("NUMERO_CAIXA"), Variant("2"), ftString);
    // Names that differ only in case are both kept, and the lookup returns the earlier one.
    EXPECT_EQ(list.GetParam(QStringLiteral("Numero_Caixa"))->valor.toText(), QStringLiteral("1"));
    // An unknown name gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(list.GetParam(QStringLiteral("PESO")), nullptr);
    // The second record is still reachable by its index, though not by name.
    EXPECT_EQ(list.Get(1)->valor.toText(), QStringLiteral("2"));
}

// Each case starts with an empty parameter list and its own listener. Expected stamps are asked of
// base by layout id.
class ImprimirLayout : public testsupport::EngineSuite {
protected:
    LayoutDatabase base{engine()};
    TcpListener printer;
    TParametrosEtiquetaList list;
};

TEST_P(ImprimirLayout, PrintsOneLabelAndOneStampPerRow) {
    // Three rows come back, in order, only if :numero_caixa receives a value. The list holds the
    // name in upper case, so the match ignores case.
    base.addLayout(1, QStringLiteral("select r.N from (select 1 N from dual union all select 2 from dual "
                                     "union all select 3 from dual) r where :numero_caixa is not null order by 1"),
                   QStringLiteral("^XA^FD<<N>>^FS^XZ"));
    list.Add(QStringLiteral("NUMERO_CAIXA"), Variant("x"), ftString);
    EXPECT_TRUE(list.ImprimirLayout(porta(printer), {}, 1, {}));
    // Each label arrives on a connection of its own, so three rows mean three connections.
    const auto labels = printer.waitForConnections(3);
    ASSERT_EQ(labels.size(), 3u);
    // The line end is not in the layout; printing adds it after the filled program.
    EXPECT_EQ(labels[0], QByteArray("^XA^FD1^FS^XZ\r\n"));
    EXPECT_EQ(labels[2], QByteArray("^XA^FD3^FS^XZ\r\n"));
    EXPECT_EQ(base.stamps(1), 3);
}

TEST_P(ImprimirLayout, TheStationsResolutionChoosesTheProgram) {
    // Layout 2 has no 203 dpi program and layout 3 has only that one, so a wrong choice cannot go
    // unnoticed.
    base.addLayout(2, QStringLiteral("select 'x' X from dual"), QString(), QStringLiteral("^XA300^XZ"),
                   QStringLiteral("^XA600^XZ"));
    base.addLayout(3, QStringLiteral("select 'x' X from dual"), QStringLiteral("^XA203^XZ"));
    // No row for the station: 203 dpi.
    EXPECT_TRUE(list.ImprimirLayout(porta(printer), {}, 3, {}));
    // Code 2 selects the 300 dpi program.
    base.setStationResolution(Variant("2"));
    EXPECT_TRUE(list.ImprimirLayout(porta(printer), {}, 2, {}));
    // The resolution passed by the caller wins over the station's: 3 gives 600 dpi although the
    // station still says 2.
    EXPECT_TRUE(list.ImprimirLayout(porta(printer), {}, 2, QStringLiteral("3")));
    const auto labels = printer.waitForConnections(3);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], QByteArray("^XA203^XZ\r\n"));
    EXPECT_EQ(labels[1], QByteArray("^XA300^XZ\r\n"));
    EXPECT_EQ(labels[2], QByteArray("^XA600^XZ\r\n"));
}

TEST_P(ImprimirLayout, AnUnknownResolutionIsRefusedBeforeAnythingIsStamped) {
    base.addLayout(4, QStringLiteral("select 1 A from dual union all select 2 from dual"), QStringLiteral("^XA^XZ"));
    // A station row with a null code is refused, with empty brackets in the message, unlike a
    // station without a row, which prints at 203 dpi.
    const struct {
        Variant code;
        QString shown;
    } cases[] = {{Variant("7"), QStringLiteral("7")}, {Variant::null(), QString()}};
    for (const auto& c : cases) {
        base.setStationResolution(c.code);
        EXPECT_EQ(raised([&] { list.ImprimirLayout(porta(printer), {}, 4, {}); }),
                  QStringLiteral("Resolução da impressora (") + c.shown +
                      QStringLiteral(") desconhecida para o Layout Etiqueta (4). Por favor verifique."));
    }
    // The layout has two rows to print, yet neither a stamp nor a connection may come from a
    // refused call.
    EXPECT_EQ(base.stamps(4), 0);
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_P(ImprimirLayout, AReplacementStatementIsUsedButTheLayoutsOwnMustExist) {
    base.addLayout(5, QStringLiteral("select 'layout' V from dual"), QStringLiteral("<<V>>"));
    // The replacement statement supplies the row, so the label reads fixa and not layout.
    EXPECT_TRUE(list.ImprimirLayout(porta(printer), QStringLiteral("select 'fixa' V from dual"), 5, {}));
    EXPECT_EQ(printer.waitForConnections(1).at(0), QByteArray("fixa\r\n"));
    // A statement of blanks counts as empty, and the call fails even though a replacement is
    // given.
    base.addLayout(6, QStringLiteral("  "), QStringLiteral("<<V>>"));
    EXPECT_EQ(raised([&] { list.ImprimirLayout(porta(printer), QStringLiteral("select 'fixa' V from dual"), 6, {}); }),
              QStringLiteral("O campo Comando SQL do Layout Etiqueta (6) está vazio. Por favor verifique."));
}

TEST_P(ImprimirLayout, FailuresRaiseTheOperatorsMessagesAndPrintNothing) {
    // Each layout has one flaw: 10 has only white space at 203 dpi, 11 has no 600 dpi program and
    // asks for the unlisted LOTE, 12 binds a value that is no number, and 13 returns no row
    // because '1' is not '0'.
    base.addLayout(10, QStringLiteral("select :NUMERO_CAIXA N from dual"), QStringLiteral(" \r\n"), QStringLiteral("^XA^XZ"));
    base.addLayout(11, QStringLiteral("select :NUMERO_CAIXA N, :LOTE L from dual"), QStringLiteral("^XA^XZ"));
    base.addLayout(12, QStringLiteral("select :QUANTIDADE Q from dual"), QStringLiteral("^XA^XZ"));
    base.addLayout(13, QStringLiteral("select 1 N from dual where :NUMERO_CAIXA = '0'"), QStringLiteral("^XA^XZ"));
    list.Add(QStringLiteral("numero_caixa"), Variant("1"), ftString);
    list.Add(QStringLiteral("QUANTIDADE"), Variant("doze"), ftInteger);
    // Layout 11 appears twice: resolution 3 meets the missing program, and resolution 1 gets as
    // far as the parameters. Layout 13 reports a total of 1 although the list holds two, as only
    // parameters its statement uses are counted.
    const struct {
        double id;
        const char* resolution;
        QString message;
    } cases[] = {
        {99, "1", QStringLiteral("Layout Etiqueta (99) não localizado. Por favor verifique.")},
        {10, "1", QStringLiteral("O campo Código ZPL 203 dpi do Layout Etiqueta (10) está vazio. Por favor verifique.")},
        {11, "3", QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (11) está vazio. Por favor verifique.")},
        {11, "1", QStringLiteral("Parâmetro (LOTE) informado no SQL do Layout de Etiqueta (11) não previsto na Rotina de Impressão")},
        {12, "1", QStringLiteral("Atenção Problemas no parâmetro QUANTIDADE com valor doze e tipo de dados 3")},
        {13, "1",
         QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (13) ! Parametros: NUMERO_CAIXA = 1\r"
                        "Total parametros: 1")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(raised([&] { list.ImprimirLayout(porta(printer), {}, c.id, QLatin1String(c.resolution)); }), c.message);
    }
    EXPECT_EQ(base.stamps(11), 0);
    EXPECT_EQ(base.stamps(13), 0);
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_P(ImprimirLayout, APortThatCannotBeOpenedRaisesItsMessage) {
    base.addLayout(20, QStringLiteral("select 1 A from dual"), QStringLiteral("^XA^XZ"));
    // The listener takes a port and is destroyed when the lambda returns, which leaves a port
    // number nobody is listening on.
    const quint16 closed = [] {
        TcpListener gone;
        return gone.port();
    }();
    const QString port = QStringLiteral("tcp://127.0.0.1:") + QString::number(closed);
    EXPECT_EQ(raised([&] { list.ImprimirLayout(port, {}, 20, {}); }),
              QStringLiteral("Problemas ao abrir a porta ") + port + QStringLiteral(" da impressora !"));
    // The stamp must not be written when the printer could not be reached.
    EXPECT_EQ(base.stamps(20), 0);
}

PRELABEL_ON_EACH_ENGINE(ImprimirLayout);

}  // namespace
