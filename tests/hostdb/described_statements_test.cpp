// Statements the module builds from their description: every column they name exists
// with the type of the original, and the demo answers them sensibly.

#include <gtest/gtest.h>


#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"
#include "enginedatabase.h"
#include "queryhelpers.h"

namespace {

using namespace hostdbtest;
using namespace platform::db;
namespace demo = hostdb::demo;

class DescribedStatements : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        SKIP_UNLESS_AVAILABLE(GetParam());
        db = database.open(GetParam(), true);
    }
    EngineDatabase database;
    std::shared_ptr<Connection> db;
};

// Every column that a statement of the module names, per table.
const std::vector<std::pair<const char*, const char*>> kNamedColumns{
    {"korva.korva_session", "name, c_value, n_value"},
    {"korva.clausula_in", "numero, chave, gerar, caracter, situacao"},
    {"korva.empresas_permitidas", "codigo_empresa"},
    {"korva_fis.empresa", "codigo_empresa, razao_social, logotipo, sif"},
    {"korva_fis.inconsistencia_contabilizacao", "codigo_empresa, data, chave, especie, documento, descricao_erro"},
    {"korva_mat.material", "codigo_material, codigo_almoxarifado"},
    {"korva_mat.almoxarifado", "codigo_almoxarifado, codigo_empresa"},
    {"korva_mat.parametro_materiais", "codigo_empresa, dias_futuros_estoque"},
    {"korva_pcp.lote_entrada",
     "id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento, especie_movimento, "
     "id_parametro_lote, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao, "
     "reprocessamento, tara_embalagem, tara_caixa, id_tabela_pcp, id_idioma, id_item_tabela_pcp, data_impressa, "
     "data_abate, id_lote_anterior, data_congelamento, sexo, codigo_sif, id_local_producao, id_linha_producao, "
     "id_ordem_venda, sequencial_pedido, id_pallet, nome_terminal, peso_padrao_real, id_processo, agruparprocesso, "
     "utiliza_processo_producao, qtde_vara, id_recipiente_industrial, tara_total_vara, peso_recipiente, "
     "id_recepcao_origem, id_rastreio_origem, segunda_via, cancelado, codigo_almoxarifado, "
     "id_item_recepcao_produto, id_item_lote_devolucao"},
    {"korva_pcp.lote_entrada_lote_abate", "id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate, quantidade_peca"},
    {"korva_pcp.segunda_via", "id_lote_entrada, id_motivo_segunda_via, estacao"},
    {"korva_pcp.etiqueta_interna", "id_etiqueta_interna, id_lote_entrada"},
    {"korva_pcp.producao_automatica",
     "id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_producao, data_criacao, "
     "usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp, origem_automatica"},
    {"korva_pcp.conta_corrente_lote", "id_conta_corrente_lote, id_lote_entrada, data_criacao"},
    {"korva_pcp.prateleira", "id_prateleira, numero_prateleira, sequencial_produto, corredor"},
    {"korva_pcp.item_prateleira", "id_item_prateleira, id_prateleira, ordem, id_lote_entrada"},
    {"korva_pcp.tabela_pcp",
     "id_tabela_pcp, codigo_empresa, id_linha_producao, id_familia, data_programacao, data_criacao, "
     "data_encerramento, prioridade"},
    {"korva_pcp.item_tabela_pcp",
     "id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, quantidade_produzir, tipo_unidade_medida, situacao, "
     "quantidade_produzida, tolerancia, fator_rastreabilidade_desossa, id_ordem_venda"},
    {"korva_pcp.ordem_producao", "id_ordem_producao, id_tabela_pcp, sequencial_produto"},
    {"korva_pcp.linha_producao",
     "id_linha_producao, codigo_empresa, descricao, ativa, utiliza_esteira_automatizada, "
     "codigo_almoxarifado_producao, fornecedor_esteira_automat, id_layout_pre_etq_produto, "
     "id_layout_pre_etq_quantidade, informar_qtde_pecas, utiliza_pre_etq_quantidade, pre_etiqueta_qtd_produtos, "
     "pre_etiqueta_idalfanumerico, pre_etiqueta_id_tabela_pcp, codigo_fabrica, tipo_processo"},
    {"korva_pcp.usuario_linha_producao", "usuario, id_linha_producao"},
    {"korva_pcp.familia", "id_familia, codigo_familia, descricao"},
    {"korva_pcp.grupo", "id_grupo, id_familia"},
    {"korva_pcp.familia_composicao_produto", "sequencial_produto, id_grupo"},
    {"korva_pcp.familia_materia_prima", "id_familia, codigo_material"},
    {"korva_pcp.grupo_materia_prima", "sequencial_produto, id_grupo"},
    {"korva_pcp.parametro_balanca", "id_parametro_balanca, codigo_empresa, estacao, resolucao_impressora_zebra"},
    {"korva_pcp.parametro_lote", "numero_lote"},
    {"korva_pcp.parametros", "id_parametros, codigo_empresa"},
    {"korva_pcp.parametros_produto_retorno", "id_parametros, sequencial_produto, tipo_peca_retorno"},
    {"korva_pcp.parametro_numero_etiqueta", "codigo_empresa, formato_numero_caixa, imprime_empresa"},
    {"korva_pcp.pre_etiqueta",
     "id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto, id_familia_rendimento, "
     "id_linha_producao, pecas, quantidade_pecas, id_alfa, id_tabela_pcp"},
    {"korva_pcp.produto_pecas",
     "id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, data_programacao"},
    {"korva_pcp.recepcao_item_rastreado",
     "id_recepcao_item_rastreado, id_recepcao_produto, sequencial_produto, ignorar_recepcao, sif, tipo, "
     "documento, data_producao, data_validade, lote"},
    {"korva_pec.registro_abate",
     "cracha, data_abate, codigo_empresa, imprimiu, segunda_via, usuario_segunda_via, id_lote_abate, "
     "id_carcaca_pesagem, resultado_classificacao"},
    {"korva_pec.carcaca_pesagem", "id_carcaca_pesagem, id_lote_abate"},
    {"korva_pec.destino_abate", "id_destino_abate, modelo_rastreabilidade, mercado_interno, tipo_destino"},
    {"korva_pec.lote_abate", "id_lote_abate, id_ordem_compra_gado"},
    {"korva_pec.ordem_compra_gado", "id_ordem_compra_gado, data_abate, codigo_empresa"},
    {"korva_pec.pesagem_desossa", "id_ordem_producao, sequencial_produto, peso"},
    {"korva_pec.entrada_desossa_retorno", "id_ordem_producao, peso_retorno"},
    {"korva_ven.produto",
     "sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado, peso_liquido, "
     "codigo_unidade_medida, tipo_peca"},
    {"korva_ven.produto_pcp", "sequencial_produto, id_idioma, descricao"},
    {"korva_ven.layout_exp",
     "id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout, layout_etiqueta, "
     "layout_etiqueta_300dpi, layout_etiqueta_600dpi, data_utilizacao"},
    {"korva_ven.layout_exp_registro", "id_layout_exp_registro, id_layout_exp, ordem, fixo"},
    {"korva_ven.layout_exp_campo",
     "id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, "
     "elimina_espaco_vazio"},
    {"korva_ven.ordem_venda", "id_ordem_venda, id_destino_abate"},
    {"korva_ven.recepcao_produto", "id_recepcao_produto, data_recepcao, tipo_certificado, certificado_sanitario"},
};

TEST_P(DescribedStatements, EveryNamedColumnExists)
{
    for (const auto& [table, columns] : kNamedColumns) {
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                                   .arg(QString::fromLatin1(columns), QString::fromLatin1(table));
        try {
            const ResultSet result = db->execute(select);
            EXPECT_EQ(result.columns.size(), QString::fromLatin1(columns).split(QLatin1Char(',')).size()) << table;
        } catch (const platform::Exception& e) {
            ADD_FAILURE() << table << ": " << e.what();
        }
    }
}

// Declared so that each column reports the type the original's column had.
TEST_P(DescribedStatements, ColumnsReportTheOriginalsFieldTypes)
{
    const std::tuple<const char*, const char*, FieldType> cases[] = {
        {"korva_pcp.lote_entrada", "id_lote_entrada", ftFloat},
        {"korva_pcp.lote_entrada", "numero_caixa", ftString},
        {"korva_pcp.lote_entrada", "data_producao", ftDateTime},
        {"korva_pcp.lote_entrada", "peso", ftFloat},
        {"korva_pcp.lote_entrada", "quantidade", ftInteger},
        {"korva_pcp.linha_producao", "ativa", ftInteger},
        {"korva_pcp.linha_producao", "id_layout_pre_etq_produto", ftFloat},
        {"korva_ven.layout_exp", "sql", ftMemo},
        {"korva_ven.layout_exp", "layout_etiqueta_600dpi", ftMemo},
        {"korva_ven.layout_exp", "novo_layout", ftInteger},
        {"korva_ven.layout_exp_campo", "tamanho", ftInteger},
        {"korva_fis.empresa", "logotipo", ftBlob},
        {"korva_pcp.parametro_numero_etiqueta", "imprime_empresa", ftInteger},
        {"korva_pcp.pre_etiqueta", "quantidade_pecas", ftInteger},
    };
    for (const auto& [table, name, type] : cases) {
        const ResultSet result = db->execute(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                                                 .arg(QString::fromLatin1(name), QString::fromLatin1(table)));
        EXPECT_EQ(result.columns.front().type, type) << table << "." << name;
    }
}

TEST_P(DescribedStatements, LineListShowsTheUsersConveyorLinesByDescription)
{
    const QString lineList = QStringLiteral(
        "SELECT * FROM (SELECT l.id_linha_producao, l.codigo_empresa, l.descricao, l.codigo_almoxarifado_producao, "
        "l.FORNECEDOR_ESTEIRA_AUTOMAT, l.UTILIZA_ESTEIRA_AUTOMATIZADA, L.ID_LAYOUT_PRE_ETQ_PRODUTO, "
        "l.ID_LAYOUT_PRE_ETQ_QUANTIDADE, l.INFORMAR_QTDE_PECAS, "
        "nvl(l.UTILIZA_PRE_ETQ_QUANTIDADE,0) UTILIZA_PRE_ETQ_QUANTIDADE, "
        "nvl(l.PRE_ETIQUETA_QTD_PRODUTOS,0) PRE_ETIQUETA_QTD_PRODUTOS, "
        "nvl(l.PRE_ETIQUETA_IDALFANUMERICO,0) PRE_ETIQUETA_IDALFANUMERICO, "
        "nvl(l.PRE_ETIQUETA_ID_TABELA_PCP,0) PRE_ETIQUETA_ID_TABELA_PCP "
        "FROM korva_pcp.linha_producao l, korva_fis.empresa e, korva_pcp.usuario_linha_producao u "
        "WHERE l.codigo_empresa = e.codigo_empresa AND l.Id_Linha_Producao = u.Id_Linha_Producao "
        "AND e.codigo_empresa in (SELECT x.codigo_empresa FROM korva.empresas_permitidas x) "
        "AND l.ativa = 1 AND l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1 AND u.usuario = TRIM(USER)) ORDER BY descricao");
    const ResultSet lines = db->execute(lineList);
    ASSERT_EQ(lines.rows.size(), 3u);
    EXPECT_EQ(lines.rows[0][0].toNumber(), demo::kLinePieces);
    EXPECT_EQ(lines.rows[0][column(lines, QStringLiteral("PRE_ETIQUETA_QTD_PRODUTOS"))].toInteger(), 1);
    EXPECT_EQ(lines.rows[0][column(lines, QStringLiteral("PRE_ETIQUETA_ID_TABELA_PCP"))].toInteger(), 1);
    EXPECT_EQ(lines.rows[1][0].toNumber(), demo::kLineConveyor);
    EXPECT_EQ(lines.rows[1][column(lines, QStringLiteral("UTILIZA_PRE_ETQ_QUANTIDADE"))].toInteger(), 1);
    EXPECT_EQ(lines.rows[1][column(lines, QStringLiteral("ID_LAYOUT_PRE_ETQ_QUANTIDADE"))].toNumber(),
              demo::kLayoutQuantity);
    EXPECT_EQ(lines.rows[2][0].toNumber(), demo::kLineOrders);
    EXPECT_EQ(lines.rows[2][column(lines, QStringLiteral("PRE_ETIQUETA_QTD_PRODUTOS"))].toInteger(), 0);
    EXPECT_EQ(lines.rows[2][column(lines, QStringLiteral("PRE_ETIQUETA_ID_TABELA_PCP"))].toInteger(), 1);

    db->login(QStringLiteral("VISITANTE"));
    EXPECT_TRUE(db->execute(lineList).rows.empty());
}

// Left-overs of earlier days count until consumed; today's count as made and consumed.
TEST_P(DescribedStatements, PreLabelBalanceOfTheConveyorLine)
{
    const QString branch = QStringLiteral(
        "SELECT %1 sobras, %2 geradas_hoje, p.id_lote_entrada, pr.sequencial_produto, pr.codigo_produto, "
        "pr.descricao desc_produto, f.codigo_familia, f.descricao desc_familia, "
        "nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp "
        "FROM korva_pcp.pre_etiqueta e "
        "JOIN korva_ven.produto pr ON e.sequencial_produto = pr.sequencial_produto "
        "JOIN korva_pcp.familia f ON e.id_familia_rendimento = f.id_familia "
        "LEFT JOIN korva_pcp.producao_automatica p ON e.id_pre_etiqueta = p.id_pre_etiqueta "
        "WHERE e.id_linha_producao = :id_linha_producao AND %3");
    const QString balance =
        QStringLiteral("SELECT codigo_produto, id_tabela_pcp, SUM(sobras) SOBRAS, SUM(geradas_hoje) GERADAS_HOJE, "
                       "COUNT(id_lote_entrada) CONSUMIDAS, SUM(sobras) + SUM(geradas_hoje) - COUNT(id_lote_entrada) SALDO "
                       "FROM (") +
        branch.arg(QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("p.id_lote_entrada IS NULL AND trunc(e.data_criacao) < trunc(sysdate)")) +
        QStringLiteral(" UNION ALL ") +
        branch.arg(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("trunc(e.data_criacao) = trunc(sysdate)")) +
        QStringLiteral(") GROUP BY sequencial_produto, codigo_produto, desc_produto, codigo_familia, desc_familia, "
                       "id_tabela_pcp ORDER BY codigo_produto");
    const ResultSet rows = db->execute(balance, {{QStringLiteral("id_linha_producao"), ftFloat, demo::kLineConveyor}});
    ASSERT_EQ(rows.rows.size(), 2u);
    const std::vector<std::vector<QString>> expected{
        {QStringLiteral("10001"), QStringLiteral("Nenhuma OP vinculada"), QStringLiteral("1"), QStringLiteral("0"),
         QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("10002"), QStringLiteral("Nenhuma OP vinculada"), QStringLiteral("0"), QStringLiteral("2"),
         QStringLiteral("1"), QStringLiteral("1")},
    };
    for (size_t r = 0; r < expected.size(); ++r) {
        for (size_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(rows.rows[r][c].toText(), expected[r][c]) << "row " << r << " column " << c;
    }
}

TEST_P(DescribedStatements, OrderTotalOfAnItemWithABox)
{
    const ResultSet total = db->execute(
        QStringLiteral("SELECT /*PRG #8214*/ COUNT(1) quantidade, SUM(l.peso) peso, i.situacao, "
                       "i.quantidade_produzir + ((i.quantidade_produzir * nvl(i.tolerancia,0))/100) quantidade_produzir "
                       "FROM korva_ven.produto p, korva_pcp.lote_entrada l, korva_pcp.item_tabela_pcp i "
                       "WHERE l.id_tabela_pcp = i.id_tabela_pcp AND p.sequencial_produto = l.sequencial_produto "
                       "AND p.sequencial_produto = i.sequencial_produto AND l.id_tabela_pcp = :id_tabela_pcp "
                       "AND p.codigo_produto = :codigo_produto AND l.id_item_tabela_pcp = :id_item_tabela_pcp "
                       "AND i.id_item_tabela_pcp = :id_item_tabela_pcp "
                       "GROUP BY i.situacao, i.quantidade_produzir, i.tolerancia"),
        {{QStringLiteral("id_tabela_pcp"), ftFloat, demo::kProgrammeConveyorToday},
         {QStringLiteral("codigo_produto"), ftString, QStringLiteral("10002")},
         {QStringLiteral("id_item_tabela_pcp"), ftFloat, 5012.0}});
    ASSERT_EQ(total.rows.size(), 1u);
    EXPECT_EQ(total.rows[0][0].toInteger(), 1);
    EXPECT_DOUBLE_EQ(total.rows[0][1].toNumber(), 25.4);
    EXPECT_EQ(total.rows[0][2].toText(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(total.rows[0][3].toNumber(), 525.0);
}

TEST_P(DescribedStatements, YieldParameterExistsForHindquarterCutsOnly)
{
    const QString yield = QStringLiteral(
        "SELECT /*PRG #8214*/ 1 FROM korva_ven.produto p, korva_pcp.grupo g, korva_pcp.familia f, "
        "korva_pcp.familia_materia_prima mp, korva_mat.material m, korva_ven.produto pmp "
        "WHERE p.sequencial_produto = :sequencial_produto AND p.id_grupo = g.id_grupo AND g.id_familia = f.id_familia "
        "AND f.id_familia = mp.id_familia AND mp.codigo_material = m.codigo_material "
        "AND m.codigo_material = pmp.codigo_material");
    const std::pair<double, size_t> cases[] = {{demo::kProductPicanha, 1}, {demo::kProductFigado, 0}};
    for (const auto& [product, rows] : cases) {
        EXPECT_EQ(db->execute(yield, {{QStringLiteral("sequencial_produto"), ftFloat, product}}).rows.size(), rows)
            << product;
    }
}

TEST_P(DescribedStatements, CancellingABoxSetsThePackageVariablesAroundTheDelete)
{
    db->execute(QStringLiteral("BEGIN\n"
                               "  korva_pcp.pkg_lote_entrada.v_cancelando_impressao := 1;\n"
                               "  korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo;\n"
                               "  DELETE FROM korva_pcp.lote_entrada WHERE id_lote_entrada = :id_lote_entrada;\n"
                               "  korva_pcp.pkg_lote_entrada.v_cancelando_impressao := 0;\n"
                               "END;"),
                {{QStringLiteral("motivo"), ftString, QStringLiteral("04-Falha na impressão")},
                 {QStringLiteral("id_lote_entrada"), ftFloat, 1.0}});
    EXPECT_TRUE(firstValue(*db, QStringLiteral("select id_lote_entrada from korva_pcp.lote_entrada where "
                                               "id_lote_entrada = 1"))
                    .isUnassigned());
    EXPECT_EQ(db->packageVariable(QStringLiteral("korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao")).toText(),
              QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(db->packageVariable(QStringLiteral("korva_pcp.pkg_lote_entrada.v_cancelando_impressao")).toInteger(), 0);
}

TEST_P(DescribedStatements, PieceRowsCarryOverFromTheLatestEarlierDay)
{
    const std::vector<BindValue> params{{QStringLiteral("sequencial_produto"), ftFloat, demo::kProductFigado},
                                        {QStringLiteral("data_programacao"), ftDate, today()}};
    const ResultSet copied = db->execute(
        QStringLiteral("insert into korva_pcp.produto_pecas (id_produto_pecas, sequencial_produto, quantidade_pecas, "
                       "quantidade_etiquetas, data_programacao) "
                       "select korva_pcp.sq_produto_pecas.nextval, p.sequencial_produto, p.quantidade_pecas, 0, "
                       ":data_programacao from korva_pcp.produto_pecas p "
                       "where p.sequencial_produto = :sequencial_produto and trunc(p.data_programacao) = "
                       "(select max(trunc(x.data_programacao)) from korva_pcp.produto_pecas x "
                       "where x.sequencial_produto = :sequencial_produto and trunc(x.data_programacao) < :data_programacao)"),
        params);
    EXPECT_EQ(copied.rowsAffected, 2);
    const ResultSet todayRows = db->execute(
        QStringLiteral("select quantidade_pecas, quantidade_etiquetas from korva_pcp.produto_pecas "
                       "where sequencial_produto = :sequencial_produto and trunc(data_programacao) = :data_programacao "
                       "order by quantidade_pecas"),
        params);
    ASSERT_EQ(todayRows.rows.size(), 2u);
    EXPECT_EQ(todayRows.rows[0][0].toInteger(), 10);
    EXPECT_EQ(todayRows.rows[1][0].toInteger(), 12);
    EXPECT_EQ(todayRows.rows[1][1].toInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DescribedStatements, kEngines, engineTestName);

}  // namespace
