// The box record of a label: its row in lote_entrada and the records around it.
#include <functional>

#include "generation/geraetiquetatesteira.h"
#include "generation/runstatement.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/core/text.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

using platform::Variant;
using platform::db::Query;
using namespace platform::db;

namespace {

// A number, or Null when the request holds none or 0.
Variant numberOrNullWhenZero(const Variant& value) {
    // The empty test runs before toNumber, so a request value that was never filled becomes Null
    // without being converted.
    if (value.isEmpty()) return Variant::null();
    return nullWhenZero(value.toNumber());
}

// One entry feeds three places at once: the column list, the VALUES list and the bind list.
// Because nome also serves as the parameter name, the placeholder inside valor must be spelled as
// a colon followed by that same nome.
struct Coluna {
    const char* nome;
    const char* valor;  // the value expression of the VALUES list
    FieldType tipo;
    // Called once per insert with the current label. The sources capture nothing, so the same
    // table serves any number of labels.
    std::function<Variant(const TEtiqueta&)> fonte;
};

// The box row: column, value expression, parameter type and source, in statement order.
const std::vector<Coluna>& colunasLoteEntrada() {
    using E = const TEtiqueta&;
    // Built on the first call and shared afterwards; it holds only names, types and functions, no
    // label data. A new column needs just one more entry here. Columns wrapped in trunc lose their
    // time of day, so a production at 14:30 is stored as midnight of that day, while data_abate
    // and data_congelamento are bound as plain dates without trunc. Sources using nullWhenZero or
    // numberOrNullWhenZero turn an id of 0 into Null, so the row does not point at a record
    // numbered 0.
    static const std::vector<Coluna> colunas = {
        {"id_lote_entrada", ":id_lote_entrada", ftFloat, [](E e) { return e.idLoteEntradaGerado; }},
        {"numero_caixa", ":numero_caixa", ftString, [](E e) { return Variant(e.numeroCaixa); }},
        {"data_producao", "trunc(:data_producao)", ftDateTime, [](E e) { return Variant(e.dataProducao); }},
        {"sequencial_produto", ":sequencial_produto", ftFloat, [](E e) { return Variant(e.sequencialProduto); }},
        {"peso", ":peso", ftFloat, [](E e) { return Variant(e.pesoLiquido); }},
        {"tipo_movimento", ":tipo_movimento", ftFloat, [](E e) { return Variant(e.tipoMovimento); }},
        {"especie_movimento", ":especie_movimento", ftString, [](E e) { return Variant(e.especieMovimento); }},
        {"id_parametro_lote", ":id_parametro_lote", ftFloat, [](E e) { return Variant(e.idParametroLote); }},
        {"data_validade", "trunc(:data_validade)", ftDateTime, [](E e) { return Variant(e.dataValidade); }},
        {"quantidade", ":quantidade", ftInteger, [](E e) { return Variant(e.qtdPC); }},
        {"tipo_embalagem", ":tipo_embalagem", ftFloat, [](E e) { return numberOrNull(e.tipoEmbalagem); }},
        {"tara_total", ":tara_total", ftFloat, [](E e) { return Variant(e.tara); }},
        {"reimpressao", ":reimpressao", ftInteger, [](E e) { return Variant(e.reimpressao); }},
        {"producao", ":producao", ftInteger, [](E e) { return Variant(e.producao); }},
        {"reprocessamento", ":reprocessamento", ftInteger, [](E e) { return Variant(e.reprocessamento); }},
        {"tara_embalagem", ":tara_embalagem", ftFloat, [](E e) { return Variant(e.taraEmbalagem); }},
        {"tara_caixa", ":tara_caixa", ftFloat, [](E e) { return Variant(e.taraCaixa); }},
        {"id_tabela_pcp", ":id_tabela_pcp", ftFloat, [](E e) { return e.idTabelaPcp; }},
        {"id_idioma", ":id_idioma", ftFloat, [](E e) { return e.idIdioma; }},
        {"id_item_tabela_pcp", ":id_item_tabela_pcp", ftFloat, [](E e) { return e.idItemTabelaPcp; }},
        {"data_impressa", "trunc(:data_impressa )", ftDateTime, [](E e) { return Variant(e.dataImpressa); }},
        {"data_abate", ":data_abate", ftDate, [](E e) { return e.dataAbate; }},
        {"id_lote_anterior", ":id_lote_anterior", ftFloat, [](E e) { return e.idLoteAnteriorRep; }},
        {"data_congelamento", ":data_congelamento", ftDate, [](E e) { return e.dataCongelamento; }},
        {"sexo", ":sexo", ftString, [](E e) { return e.sexo; }},
        {"codigo_sif", ":codigo_sif", ftString, [](E e) { return Variant(e.codigoSif); }},
        {"id_local_producao", ":id_local_producao", ftFloat, [](E e) { return e.idLocalProducao; }},
        {"id_linha_producao", ":id_linha_producao", ftFloat, [](E e) { return Variant(e.idLinhaProducao); }},
        {"id_ordem_venda", ":id_ordem_venda", ftFloat, [](E e) { return e.idOrdemVenda; }},
        {"sequencial_pedido", ":sequencial_pedido", ftFloat, [](E e) { return e.sequencialPedido; }},
        {"id_pallet", ":id_pallet", ftFloat, [](E e) { return e.idPallet; }},
        {"nome_terminal", ":nome_terminal", ftString, [](E e) { return Variant(e.nomeTerminal); }},
        {"peso_padrao_real", ":peso_padrao_real", ftFloat, [](E e) { return nullWhenZero(e.pesoPadraoReal); }},
        {"ID_PROCESSO", ":ID_PROCESSO", ftFloat, [](E e) { return nullWhenZero(e.idProcesso); }},
        {"AGRUPARPROCESSO", ":AGRUPARPROCESSO", ftString, [](E e) { return Variant(e.agruparProcesso); }},
        {"UTILIZA_PROCESSO_PRODUCAO", ":UTILIZA_PROCESSO_PRODUCAO", ftFloat,
         [](E e) { return Variant(e.utilizaProcessoProducao ? 1.0 : 0.0); }},
        {"QTDE_VARA", ":QTDE_VARA", ftFloat, [](E e) { return Variant(e.qtdeVara); }},
        {"ID_RECIPIENTE_INDUSTRIAL", ":ID_RECIPIENTE_INDUSTRIAL", ftFloat,
         [](E e) { return nullWhenZero(e.idRecipienteIndustrial); }},
        {"TARA_TOTAL_VARA", ":TARA_TOTAL_VARA", ftFloat, [](E e) { return Variant(e.taraTotalVara); }},
        {"PESO_RECIPIENTE", ":PESO_RECIPIENTE", ftFloat, [](E e) { return Variant(e.pesoRecipiente); }},
        {"ID_RECEPCAO_ORIGEM", ":ID_RECEPCAO_ORIGEM", ftFloat,
         [](E e) { return numberOrNullWhenZero(e.idRecepcaoOrigem); }},
        {"ID_RASTREIO_ORIGEM", ":ID_RASTREIO_ORIGEM", ftFloat,
         [](E e) { return numberOrNullWhenZero(e.idRastreioOrigem); }},
    };
    return colunas;
}

}  // namespace

// Stores the box and everything that hangs on it. A label that did not pass validation returns at
// once, leaving the flags and the id as they were. On success idLoteEntradaGerado holds the new
// box's id; on failure control goes to falhaLoteEntrada, which undoes the box and ends the run.
void TGeraEtiquetaTesteira::GravarLoteEntrada() {
    if (!validouEtq) return;
    loteEntradaDesfeito_ = false;
    loteAnteriorCancelado_ = false;
    // Declared outside the try so that the catch block can tell a failed insert from a failure in
    // one of the later steps.
    bool gravada = false;
    try {
        // Drawn before the group of statements starts, because the insert, the internal labels and
        // the automatic production record all bind this same id. At this point the id is only a
        // number: no row carries it yet.
        etiqueta.idLoteEntradaGerado = ProximaSequencia(QStringLiteral("korva_pcp.sq_lote_entrada"));
        // The insert goes first since the later steps write the new id into other tables. An
        // exception in any step skips the remaining ones and reaches the catch below.
        committedTogether(dataBaseNameThread, [this, &gravada] {
            inserirLoteEntrada();
            // Set directly after the insert and before the other steps: if linking the internal
            // labels then fails, the id is kept and CancelarLoteEntrada still knows which box to
            // undo.
            gravada = true;
            // Only a reprocessed label replaces an earlier box. For other labels
            // loteAnteriorCancelado_ keeps the false set above.
            if (etiqueta.reprocessamento == 1) loteAnteriorCancelado_ = cancelarLoteAnterior();
            vincularEtiquetasInternas();
            if (etiqueta.geraProducaoAutomatica) gravarProducaoAutomatica();
        });
    } catch (const std::exception& error) {
        // A label whose box was not stored has no box to undo: the previous label's id,
        // or an id whose insert failed, would make it delete a row that is not its own.
        if (!gravada) etiqueta.idLoteEntradaGerado = Variant::null();
        falhaLoteEntrada(QStringLiteral("05-"), error);
    }
}

// The undo is complete and committed before the message: the operator may take a
// while, and the station's other statements must not wait behind this worker.
void TGeraEtiquetaTesteira::falhaLoteEntrada(const QString& codigo, const std::exception& error) {
    // The text is built once and used twice: with the code in front for the cancellation, without
    // it for the operator. With the "05-" passed by GravarLoteEntrada, the cancellation reason
    // starts "05-Problemas ao gerar".
    const QString mensagem =
        QStringLiteral("Problemas ao gerar Etiqueta Testeira! ") + platform::CR + platform::messageOf(error);
    CancelarLoteEntrada(codigo + mensagem);
    showMessage(mensagem, 12);
    platform::abortSilently();
}

// Builds the INSERT from the column table in a single pass, so the n-th name and the n-th value
// expression belong to the same column whatever the table's length.
void TGeraEtiquetaTesteira::inserirLoteEntrada() {
    QStringList nomes, valores;
    Binds binds;
    for (const Coluna& c : colunasLoteEntrada()) {
        nomes << QLatin1String(c.nome);
        valores << QLatin1String(c.valor);
        // The source is evaluated here, so the row takes the label's values as they stand now;
        // idLoteEntradaGerado must already hold the new id. For data_producao the pass adds
        // "data_producao" to the names, "trunc(:data_producao)" to the values and a bind called
        // data_producao.
        binds.push_back({QLatin1String(c.nome), c.tipo, c.fonte(etiqueta)});
    }
    // With the first two columns the text reads "(id_lote_entrada, numero_caixa, ...) VALUES
    // (:id_lote_entrada, :numero_caixa, ...)". Values travel as binds and are not written into the
    // text.
    runStatement(dataBaseNameThread,
                 {QStringLiteral(" INSERT INTO /*PRG #8214*/ korva_pcp.lote_entrada "),
                  QStringLiteral("(") + nomes.join(QStringLiteral(", ")) + QStringLiteral(")"), QStringLiteral("VALUES "),
                  QStringLiteral("(") + valores.join(QStringLiteral(", ")) + QStringLiteral(")")},
                 binds);
}

// The replaced box is cancelled and its stock movement booked, both or neither; true
// when a box was cancelled.
bool TGeraEtiquetaTesteira::cancelarLoteAnterior() {
    // The same bind list serves the SELECT and the UPDATE, so both address one box. If the
    // previous id is Null the comparison matches no row, and the method ends with false.
    const Binds id = {{QStringLiteral("id_lote_entrada"), ftFloat, numberOrNull(etiqueta.idLoteAnteriorRep)}};
    // Opened before the first read. The early return and any exception leave the method without
    // reaching commit.
    Transaction bloco(*Database::connectionOf(dataBaseNameThread));
    Query caixa(dataBaseNameThread);
    // The joins to product and material are inner ones, so a box whose product or material row is
    // missing counts as not found. The warehouse is the box's own when it has one, otherwise the
    // material's: Null on the box and 7 on the material gives 7.
    caixa.setSQL({QStringLiteral("SELECT /*PRG #8214*/ l.id_lote_entrada, l.sequencial_produto,"),
                  QStringLiteral("       nvl(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,"),
                  QStringLiteral("       l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento"),
                  QStringLiteral("  FROM korva_mat.material m, korva_ven.produto p, korva_pcp.lote_entrada l"),
                  QStringLiteral(" WHERE l.sequencial_produto = p.sequencial_produto"),
                  QStringLiteral("   AND p.codigo_material = m.codigo_material"),
                  QStringLiteral("   AND l.id_lote_entrada = :id_lote_entrada")});
    bindAll(caixa, id);
    caixa.Open();
    if (caixa.IsEmpty()) return false;
    // The number of rows changed is kept because it decides the return value.
    const qint64 canceladas = runStatement(dataBaseNameThread,
                 {QStringLiteral("UPDATE KORVA_PCP.LOTE_ENTRADA"), QStringLiteral("   SET REPROCESSAMENTO = 1,"),
                  QStringLiteral("       CANCELADO = 1"), QStringLiteral(" WHERE ID_LOTE_ENTRADA = :id_lote_entrada")},
                 id);
    // Reads from the row the SELECT fetched, so the query must stay open until the binds of the
    // booking below have been built.
    const auto campo = [&caixa](const char* nome) { return caixa.FieldByName(QLatin1String(nome)).Value(); };
    // The call names :id_lote_entrada twice, as first argument and again after :peso, but the bind
    // list carries it once: binding goes by name. The movement repeats the box's own product,
    // weight, date and movement type as read above.
    runStatement(dataBaseNameThread,
                 {QStringLiteral("BEGIN"),
                  QStringLiteral("  korva_pcp.pkg_conta_corrente_lote.incluir(:id_lote_entrada, null, null, null, "
                                 "null, null, :sequencial_produto, :codigo_almoxarifado, :numero_caixa, "
                                 ":data_producao, :peso, :id_lote_entrada, :tipo_movimento, :especie_movimento, "
                                 "null, 'S', 0);"),
                  QStringLiteral("END;")},
                 {{QStringLiteral("id_lote_entrada"), ftFloat, campo("id_lote_entrada")},
                  {QStringLiteral("sequencial_produto"), ftFloat, campo("sequencial_produto")},
                  {QStringLiteral("codigo_almoxarifado"), ftFloat, campo("codigo_almoxarifado")},
                  {QStringLiteral("numero_caixa"), ftString, campo("numero_caixa")},
                  {QStringLiteral("data_producao"), ftDateTime, campo("data_producao")},
                  {QStringLiteral("peso"), ftFloat, campo("peso")},
                  {QStringLiteral("tipo_movimento"), ftFloat, campo("tipo_movimento")},
                  {QStringLiteral("especie_movimento"), ftString, campo("especie_movimento")}});
    // Reached only when both the update and the booking went through, which is what ties the two
    // together.
    bloco.commit();
    return canceladas > 0;
}

// Writes the new box's id into each internal label of the request. A label without such a dataset,
// or with one that is closed, has nothing to link, and that is no failure.
void TGeraEtiquetaTesteira::vincularEtiquetasInternas() {
    Dataset* internas = etiqueta.Q_EtiquetaInterna;
    if (!internas || !internas->Active()) return;
    // First moves back to the start, because the dataset belongs to the request and may have been
    // left on any row.
    for (internas->First(); !internas->Eof(); internas->Next()) {
        // One statement per internal label. The row is chosen by the dataset's ID field, while the
        // box id is the same in every round.
        runStatement(dataBaseNameThread,
                     {QStringLiteral("Begin"), QStringLiteral("UPDATE KORVA_PCP.ETIQUETA_INTERNA"),
                      QStringLiteral("SET ID_LOTE_ENTRADA  = :id_lote_entrada"),
                      QStringLiteral("WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA;"), QStringLiteral("END;")},
                     {{QStringLiteral("id_lote_entrada"), ftFloat, etiqueta.idLoteEntradaGerado},
                      {QStringLiteral("ID_ETIQUETA_INTERNA"), ftFloat,
                       numberOrNull(internas->FieldByName(QStringLiteral("ID")).Value())}});
    }
    // The loop leaves the dataset at its end, and its rows were read before the updates. Closing
    // and opening it again gives later readers a fresh result from the first row.
    internas->Close();
    internas->Open();
}

// Adds the automatic production record of the box. It draws its own id from a separate sequence
// and refers to the box through idLoteEntradaGerado, so it runs after the insert.
void TGeraEtiquetaTesteira::gravarProducaoAutomatica() {
    Query sequencia(dataBaseNameThread);
    sequencia.setSQLText(
        QStringLiteral(" select korva_pcp.sq_producao_automatica.nextval id_producao_automatica from dual"));
    sequencia.Open();
    const Variant id = sequencia.FieldByName(QStringLiteral("id_producao_automatica")).Value();
    // Composes a reading text from the pre-label's reading, the piece count and the net weight in
    // grams, parted by "%". A reading "ABC" with 3 pieces and 12.5 kg gives "ABC%03%12500g". The
    // "00" pattern pads to at least two digits, so 120 pieces stay "120".
    const QString leitura = etiqueta.PreEtiquetasLeitura + QLatin1Char('%') +
                            platform::formatFloat(QStringLiteral("00"), etiqueta.PreEtiquetaQtdePecas) +
                            QLatin1Char('%') +
                            platform::floatToText(static_cast<double>(etiqueta.pesoLiquido * 1000)) +
                            QLatin1Char('g');
    // The creation date and user come from the database itself through sysdate and user, so they
    // have no binds. The column mensagem_erro receives a fixed text here that reports the box as
    // generated.
    runStatement(dataBaseNameThread,
                 {QStringLiteral(" insert into /*PRG #8214*/ korva_pcp.producao_automatica "),
                  QStringLiteral("   (id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, "
                                 "data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro, "
                                 "id_tabela_pcp, origem_automatica) "),
                  QStringLiteral(" values "),
                  QStringLiteral("   (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada, "
                                 ":data_producao, sysdate, user, :string_plc, :mensagem_erro, :id_tabela_pcp, "
                                 ":origem_automatica) ")},
                 {{QStringLiteral("id_producao_automatica"), ftFloat, numberOrNull(id)},
                  {QStringLiteral("id_linha_producao"), ftFloat, Variant(etiqueta.idLinhaProducao)},
                  {QStringLiteral("id_pre_etiqueta"), ftFloat, Variant(etiqueta.PreEtiquetaID)},
                  {QStringLiteral("id_lote_entrada"), ftFloat, etiqueta.idLoteEntradaGerado},
                  {QStringLiteral("data_producao"), ftDate, Variant(etiqueta.dataProducao)},
                  {QStringLiteral("string_plc"), ftString, Variant(leitura)},
                  {QStringLiteral("mensagem_erro"), ftString, Variant(QStringLiteral("Gerado Lote Entrada (Saída de Produção)"))},
                  {QStringLiteral("id_tabela_pcp"), ftFloat, numberOrNull(etiqueta.idTabelaPcp)},
                  {QStringLiteral("origem_automatica"), ftFloat, Variant(0.0)}});
}
