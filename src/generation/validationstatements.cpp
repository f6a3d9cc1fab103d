#include "generation/validationstatements.h"

// The slaughter records of a carcass and the production orders and items of its day.
#define CARCACAS_TABELAS                                                             \
    "                              FROM KORVA_PEC.CARCACA_PESAGEM C, "               \
    "                                   KORVA_PEC.LOTE_ABATE L, "                    \
    "                                   KORVA_PEC.ORDEM_COMPRA_GADO O, "             \
    "                                   KORVA_PEC.REGISTRO_ABATE R, "                \
    "                                   KORVA_PCP.TABELA_PCP T, "                    \
    "                                   KORVA_PCP.ITEM_TABELA_PCP IT, "              \
    "                                   KORVA_PCP.LINHA_PRODUCAO LP "

// Joins of a slaughter record to the production order of its slaughter day, for the
// carcass counts below.
#define CARCACAS_DO_DIA                                                              \
    "                 WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE "                      \
    "                   AND L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO "        \
    "                   AND O.DATA_ABATE = T.DATA_PROGRAMACAO "                      \
    "                   AND O.CODIGO_EMPRESA = T.CODIGO_EMPRESA "                    \
    "                   AND T.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO "             \
    "                   AND L.ID_LOTE_ABATE = R.ID_LOTE_ABATE "                      \
    "                   AND C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM "            \
    "                   AND T.ID_TABELA_PCP = IT.ID_TABELA_PCP "                     \
    "                   AND LP.TIPO_PROCESSO = 'M' "                                 \
    "                   AND IT.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP "

// Joins of a deboning weighing to the order item's production order on a deboning line.
#define PESAGENS_DA_ORDEM                                                            \
    "                 WHERE PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO "            \
    "                   AND OP.ID_TABELA_PCP = T.ID_TABELA_PCP "                     \
    "                   AND T.ID_TABELA_PCP = I.ID_TABELA_PCP "                      \
    "                   AND T.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO "             \
    "                   AND LP.TIPO_PROCESSO = 'D' "

namespace validationsql {

const QString kPecasRestantes = QStringLiteral(
    "SELECT /*PRG# 8214*/ "
    "       ROUND(X.QUANTIDADE_PC_ENTRADA_CONV - (X.QUANTIDADE_PC_SAIDA_PRODUTO + X.QUANTIDADE_PC_SAIDA_GRUPO + "
    "             X.QUANTIDADE_PC_COMPOSICAO), 2) QUANTIDADE_PC_RESTANTE "
    "  FROM (SELECT Y.*, Y.QUANTIDADE_CABECA_ENTRADA * Y.FATOR_RASTREABILIDADE_DESOSSA QUANTIDADE_PC_ENTRADA_CONV "
    "          FROM (SELECT I.ID_ITEM_TABELA_PCP, "
    "                       I.FATOR_RASTREABILIDADE_DESOSSA, "
    "                       (SELECT NVL(SUM(L.QUANTIDADE), 0) "
    "                          FROM KORVA_PCP.LOTE_ENTRADA L "
    "                         WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
    "                           AND L.ID_TABELA_PCP = I.ID_TABELA_PCP) QUANTIDADE_PC_SAIDA_PRODUTO, "
    "                       ROUND(I.FATOR_RASTREABILIDADE_DESOSSA * "
    "                             (SELECT NVL(SUM(DECODE(NVL(II.FATOR_RASTREABILIDADE_DESOSSA, 1), 0, L.QUANTIDADE, "
    "                                                    L.QUANTIDADE / NVL(II.FATOR_RASTREABILIDADE_DESOSSA, 1))), 0) "
    "                                FROM KORVA_PCP.LOTE_ENTRADA L, "
    "                                     KORVA_VEN.PRODUTO PR, "
    "                                     KORVA_PCP.ITEM_TABELA_PCP II "
    "                               WHERE PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
    "                                 AND PR.ID_GRUPO = P.ID_GRUPO "
    "                                 AND PR.CODIGO_PRODUTO <> P.CODIGO_PRODUTO "
    "                                 AND II.ID_TABELA_PCP = L.ID_TABELA_PCP "
    "                                 AND II.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
    "                                 AND II.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP "
    "                                 AND II.ID_TABELA_PCP = I.ID_TABELA_PCP), 2) QUANTIDADE_PC_SAIDA_GRUPO, "
    "                       NVL((SELECT MAX(S.QUANTIDADE) "
    "                              FROM (SELECT SUM(L.QUANTIDADE) QUANTIDADE "
    "                                      FROM KORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO F, "
    "                                           KORVA_VEN.PRODUTO PR, "
    "                                           KORVA_PCP.LOTE_ENTRADA L "
    "                                     WHERE F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
    "                                       AND F.ID_GRUPO = PR.ID_GRUPO "
    "                                       AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
    "                                       AND L.ID_TABELA_PCP = I.ID_TABELA_PCP "
    "                                     GROUP BY L.SEQUENCIAL_PRODUTO) S), 0) + "
    "                       (SELECT NVL(SUM(L.QUANTIDADE), 0) "
    "                          FROM KORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO F, "
    "                               KORVA_PCP.LOTE_ENTRADA L "
    "                         WHERE F.ID_GRUPO = P.ID_GRUPO "
    "                           AND L.ID_TABELA_PCP = I.ID_TABELA_PCP "
    "                           AND F.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO) QUANTIDADE_PC_COMPOSICAO, "
    "                       NVL((SELECT COUNT(1) "
    "                              FROM KORVA_PEC.PESAGEM_DESOSSA PD, "
    "                                   KORVA_PCP.ORDEM_PRODUCAO OP, "
    "                                   KORVA_PCP.GRUPO_MATERIA_PRIMA GM, "
    "                                   KORVA_PCP.TABELA_PCP T, "
    "                                   KORVA_PCP.LINHA_PRODUCAO LP " PESAGENS_DA_ORDEM
    "                               AND GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO "
    "                               AND GM.ID_GRUPO = P.ID_GRUPO) + "
    "                           (SELECT COUNT(1) "
    "                              FROM KORVA_PEC.PESAGEM_DESOSSA PD, "
    "                                   KORVA_PCP.ORDEM_PRODUCAO OP, "
    "                                   KORVA_PCP.TABELA_PCP T, "
    "                                   KORVA_PCP.LINHA_PRODUCAO LP " PESAGENS_DA_ORDEM
    "                               AND NOT EXISTS (SELECT 1 "
    "                                                 FROM KORVA_PCP.GRUPO_MATERIA_PRIMA GM "
    "                                                WHERE GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO "
    "                                                  AND GM.ID_GRUPO = P.ID_GRUPO)) + "
    "                           (SELECT COUNT(1) "
    CARCACAS_TABELAS
    "                                 , KORVA_VEN.ORDEM_VENDA OV, "
    "                                   KORVA_PEC.DESTINO_ABATE DA " CARCACAS_DO_DIA
    "                               AND IT.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA "
    "                               AND OV.ID_DESTINO_ABATE = DA.ID_DESTINO_ABATE "
    "                               AND ((DA.MODELO_RASTREABILIDADE = 'N' AND R.RESULTADO_CLASSIFICACAO IN ('EX', 'NR')) "
    "                                 OR (DA.MODELO_RASTREABILIDADE IN ('S', 'B') AND R.RESULTADO_CLASSIFICACAO = 'EX'))) + "
    "                           (SELECT COUNT(1) "
    CARCACAS_TABELAS CARCACAS_DO_DIA
    "                               AND IT.ID_ORDEM_VENDA IS NULL "
    // An internal-market destination only has to exist: joined to nothing, each one
    // would count every carcass once more.
    "                               AND EXISTS (SELECT 1 "
    "                                             FROM KORVA_PEC.DESTINO_ABATE DA "
    "                                            WHERE DA.MERCADO_INTERNO = 1 "
    "                                              AND DA.TIPO_DESTINO = 'D')), 0) QUANTIDADE_CABECA_ENTRADA "
    "                  FROM KORVA_VEN.PRODUTO P, "
    "                       KORVA_PCP.ITEM_TABELA_PCP I "
    "                 WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
    "                   AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP "
    "                   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO) Y) X");

const QString kItem = QStringLiteral(
    "SELECT /*PRG #8214*/ i.situacao, i.quantidade_produzida "
    "  FROM korva_pcp.item_tabela_pcp i, korva_ven.produto p "
    " WHERE i.sequencial_produto = p.sequencial_produto "
    "   AND i.id_item_tabela_pcp = :id_item_tabela_pcp "
    "   AND p.codigo_produto = :codigo_produto");

const QString kTotalOrdem = QStringLiteral(
    "SELECT /*PRG #8214*/ COUNT(1) quantidade, SUM(l.peso) peso, i.situacao, "
    "       i.quantidade_produzir + ((i.quantidade_produzir * nvl(i.tolerancia,0))/100) quantidade_produzir "
    "  FROM korva_ven.produto p, korva_pcp.lote_entrada l, korva_pcp.item_tabela_pcp i "
    " WHERE l.id_tabela_pcp = i.id_tabela_pcp "
    "   AND p.sequencial_produto = l.sequencial_produto "
    "   AND p.sequencial_produto = i.sequencial_produto "
    "   AND l.id_tabela_pcp = :id_tabela_pcp "
    "   AND p.codigo_produto = :codigo_produto "
    "   AND l.id_item_tabela_pcp = :id_item_tabela_pcp "
    "   AND i.id_item_tabela_pcp = :id_item_tabela_pcp "
    " GROUP BY i.situacao, i.quantidade_produzir, i.tolerancia");

const QStringList kConcluirItem{
    QStringLiteral(" update /*PRG #8214*/ korva_pcp.item_tabela_pcp "),
    QStringLiteral("    set situacao = 'C' "),
    QStringLiteral("  where id_item_tabela_pcp = :id_item_tabela_pcp "),
    QStringLiteral("    and sequencial_produto = :sequencial_produto "),
};

const QString kDiasFuturosEstoque = QStringLiteral(
    "SELECT /*PRG #8214*/ NVL(dias_futuros_estoque,0) dias_futuros_estoque   FROM korva_ven.produto pr,        "
    "korva_mat.almoxarifado a,        korva_mat.parametro_materiais p  WHERE p.codigo_empresa      = "
    "a.codigo_empresa    AND a.codigo_almoxarifado = pr.codigo_almoxarifado    AND pr.codigo_produto     = "
    ":codigo_produto");

const QString kSituacaoOrdem = QStringLiteral(
    "SELECT /*PRG #8214*/ substr(korva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:id_tabela_pcp),1,30) "
    "situacao FROM dual");

const QString kParametroRendimento = QStringLiteral(
    "SELECT /*PRG #8214*/ 1 "
    "  FROM korva_ven.produto p, korva_pcp.grupo g, korva_pcp.familia f, "
    "       korva_pcp.familia_materia_prima mp, korva_mat.material m, korva_ven.produto pmp "
    " WHERE p.sequencial_produto = :sequencial_produto "
    "   AND p.id_grupo = g.id_grupo "
    "   AND g.id_familia = f.id_familia "
    "   AND f.id_familia = mp.id_familia "
    "   AND mp.codigo_material = m.codigo_material "
    "   AND m.codigo_material = pmp.codigo_material");

const QString kSaldoRetorno = QStringLiteral(
    "SELECT E.ID_ORDEM_PRODUCAO, E.PESO_ENTRADA, "
    "       E.PESO_ENTRADA - NVL(SUM(EDR.PESO_RETORNO), 0) SALDO_RETORNO "
    "  FROM (SELECT OP.ID_ORDEM_PRODUCAO, SUM(PD.PESO) PESO_ENTRADA "
    "          FROM KORVA_PCP.ORDEM_PRODUCAO OP, "
    "               KORVA_PCP.TABELA_PCP T, "
    "               KORVA_PEC.PESAGEM_DESOSSA PD, "
    "               KORVA_VEN.PRODUTO P, "
    "               KORVA_PCP.PARAMETROS_PRODUTO_RETORNO PPR, "
    "               KORVA_PCP.PARAMETROS PR "
    "         WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP "
    "           AND T.ID_TABELA_PCP = OP.ID_TABELA_PCP "
    "           AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO "
    "           AND P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO "
    "           AND P.TIPO_PECA = PPR.TIPO_PECA_RETORNO "
    "           AND PPR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO "
    "           AND PR.ID_PARAMETROS = PPR.ID_PARAMETROS "
    "           AND PR.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
    "         GROUP BY OP.ID_ORDEM_PRODUCAO) E "
    "  LEFT OUTER JOIN KORVA_PEC.ENTRADA_DESOSSA_RETORNO EDR ON EDR.ID_ORDEM_PRODUCAO = E.ID_ORDEM_PRODUCAO "
    " GROUP BY E.ID_ORDEM_PRODUCAO, E.PESO_ENTRADA "
    " ORDER BY SALDO_RETORNO DESC");

}  // namespace validationsql

#undef CARCACAS_TABELAS
#undef CARCACAS_DO_DIA
#undef PESAGENS_DA_ORDEM
