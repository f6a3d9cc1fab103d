/*
 * Builds the in-memory plant that the pre-label window tests run against, with helpers to add
 * pre-labels, answer modal windows and read query results. SetUp works outward from the database:
 * the connection, the alias on the same handle, the rows, the modal answerer, and last the window,
 * so the form is created over data already in place. TearDown starts with the window, while the
 * answerer and the alias still exist.
 */
#include "prelabel/prelabelfixture.h"

#include <QDate>

#include "host/sharedroutines.h"
#include "hostdb/hostdb.h"
#include "hostdb/rows.h"
#include "platform/core/formatsettings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/preetiqueta.h"

using hostdb::internal::insertRows;
using platform::Variant;
using namespace platform::db;

namespace prelabeltest {

namespace {

// Writes SQL null in the row lists below, a different case from the 0 given to other flags.
const Variant kNull = Variant::null();

}  // namespace

void PreLabelFixture::SetUp() {
    platform::setFormatSettings(platform::FormatSettings{});
    db = hostdb::openMemory(false);
    alias.setHandle(db->handle());
    Connection& c = *db;
    insertRows(c, QStringLiteral("korva_fis.empresa"), {QStringLiteral("codigo_empresa"), QStringLiteral("razao_social")},
               {{1, "FRIGORÍFICO TESTE"}, {2, "OUTRA EMPRESA"}});
    insertRows(c, QStringLiteral("korva.empresas_permitidas"), {QStringLiteral("codigo_empresa")}, {{1}});
    // Selects company 1 for the session, the one permitted just above. Company 2 is there for line
    // E to belong to.
    c.execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), ftFloat, 1.0}});
    // Only lines A and B are the user's to work on: the others are inactive, manual, of
    // a company not permitted, or assigned to someone else.
    insertRows(c, QStringLiteral("korva_pcp.linha_producao"),
               {QStringLiteral("id_linha_producao"), QStringLiteral("codigo_empresa"), QStringLiteral("descricao"),
                QStringLiteral("ativa"), QStringLiteral("utiliza_esteira_automatizada"),
                QStringLiteral("id_layout_pre_etq_quantidade"), QStringLiteral("utiliza_pre_etq_quantidade"),
                QStringLiteral("pre_etiqueta_id_tabela_pcp")},
               {{kLineA, 1, "LINHA A", 1, 1, kLayoutQuantity, 1, 1},
                {kLineB, 1, "LINHA B", 1, 1, kNull, kNull, kNull},
                {3.0, 1, "LINHA C INATIVA", 0, 1, kNull, 1, 0},
                {4.0, 1, "LINHA D MANUAL", 1, 0, kNull, 1, 0},
                {5.0, 2, "LINHA E OUTRA EMPRESA", 1, 1, kNull, 1, 0},
                {6.0, 1, "LINHA F DE OUTRO", 1, 1, kNull, 1, 0}});
    // Lines C, D and E are linked to this user as well, so each is left out for its own reason and
    // not for want of a link; only F is linked to OUTRO alone.
    const QString user = hostdb::databaseUser(QStringLiteral("OPERADOR"));
    insertRows(c, QStringLiteral("korva_pcp.usuario_linha_producao"),
               {QStringLiteral("usuario"), QStringLiteral("id_linha_producao")},
               {{user, kLineA}, {user, kLineB}, {user, 3.0}, {user, 4.0}, {user, 5.0}, {"OUTRO", 6.0}});
    insertRows(c, QStringLiteral("korva_pcp.familia"),
               {QStringLiteral("id_familia"), QStringLiteral("codigo_familia"), QStringLiteral("descricao")},
               {{10.0, 1, "TRASEIRO"}});
    insertRows(c, QStringLiteral("korva_ven.produto"),
               {QStringLiteral("sequencial_produto"), QStringLiteral("codigo_produto"), QStringLiteral("descricao")},
               {{kPicanha, "10001", "PICANHA"}, {kAlcatra, "10002", "ALCATRA"}});
    // The quantity layout prints the pieces and the count the request carried.
    const QString sql = QStringLiteral("select :NUMERO_CAIXA pecas, to_char(:QUANTIDADE) quantidade from dual");
    // The markers carry the aliases of the query's columns: pecas 4 and quantidade 10 read 4/10 on
    // the label.
    const QString zpl = QStringLiteral("^XA^FD<<PECAS>>/<<QUANTIDADE>>^FS^XZ");
    // Both layouts share the query and the template and differ in id, description and ativo, which
    // isolates the effect of the active flag.
    insertRows(c, QStringLiteral("korva_ven.layout_exp"),
               {QStringLiteral("id_layout_exp"), QStringLiteral("descricao"), QStringLiteral("id_idioma"),
                QStringLiteral("ativo"), QStringLiteral("novo_layout"), QStringLiteral("sql"),
                QStringLiteral("layout_etiqueta")},
               {{kLayoutQuantity, "QUANTIDADE", 1.0, 1, 1, sql, zpl}, {kLayoutInactive, "DESATIVADA", 1.0, 0, 1, sql, zpl}});
    // The row is stored under the name this station reports, so it fits whichever machine runs the
    // tests.
    insertRows(c, QStringLiteral("korva_pcp.parametro_balanca"),
               {QStringLiteral("id_parametro_balanca"), QStringLiteral("codigo_empresa"), QStringLiteral("estacao"),
                QStringLiteral("resolucao_impressora_zebra")},
               {{1.0, 1, NomeEstacao(), "1"}});
    // Installed before the form is created, so a modal window raised during creation is answered
    // and recorded too.
    answerWith(platform::ui::mrYes);
    window = CreateForm<TF_PreEtiqueta>();
    F_PreEtiqueta = window;
}

void PreLabelFixture::TearDown() {
    // Cleared before the form is freed, so code running during its destruction cannot reach it
    // through the global.
    F_PreEtiqueta = nullptr;
    FreeForm(window);
    // The answerer captures this fixture and must not outlive it.
    platform::ui::setModalAnswerer(nullptr);
    alias.Close();
}

double PreLabelFixture::addPreLabel(double line, double product, int daysAgo, State state, const Variant& order) {
    Connection& c = *db;
    const double id = hostdb::internal::nextId(c, QStringLiteral("korva_pcp.sq_pre_etiqueta"));
    // Days plus a fraction of a day: 10.0 / 24 is ten in the morning. With daysAgo 0 the time is
    // 10:00 today, whatever the clock says.
    const platform::DateTime made(platform::DateTime::fromDate(QDate::currentDate().addDays(-daysAgo)).days() + 10.0 / 24);
    insertRows(c, QStringLiteral("korva_pcp.pre_etiqueta"),
               {QStringLiteral("id_pre_etiqueta"), QStringLiteral("data_criacao"), QStringLiteral("sequencial_produto"),
                QStringLiteral("id_familia_rendimento"), QStringLiteral("id_linha_producao"),
                QStringLiteral("id_tabela_pcp")},
               {{id, made, product, 10.0, line, order}});
    // Entered and Consumed both get a production entry, and id_lote_entrada tells them apart: null
    // for Entered, id + 5000 for Consumed, so pre-label 12 points to lot 5012. Only the reference
    // is written here, not a lot row.
    if (state != State::Open) {
        insertRows(c, QStringLiteral("korva_pcp.producao_automatica"),
                   {QStringLiteral("id_producao_automatica"), QStringLiteral("id_pre_etiqueta"),
                    QStringLiteral("id_lote_entrada")},
                   {{hostdb::internal::nextId(c, QStringLiteral("korva_pcp.sq_producao_automatica")), id,
                     state == State::Consumed ? Variant(id + 5000) : kNull}});
    }
    return id;
}

// A later call replaces the answer but leaves the texts already in shown.
void PreLabelFixture::answerWith(int answer) {
    platform::ui::setModalAnswerer([this, answer](const platform::ui::ModalRequest& request) {
        shown << (request.text.isEmpty() ? request.title : request.text);
        return std::optional<int>(answer);
    });
}

// Keeps the first cell of each row in the order the query returns them, so a test that compares
// lists needs an order by. No rows give an empty list.
QStringList PreLabelFixture::column(const QString& sql) {
    QStringList out;
    for (const auto& row : db->execute(sql).rows) out << row.front().toText();
    return out;
}

}  // namespace prelabeltest
