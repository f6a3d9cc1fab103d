/*
 * Supplies the SQL of the by-product window as lists of lines: the day's programme, the piece rows
 * and their changes, the production orders and the pre-label rows. Callers pass a list to a
 * query's setSQL and bind its parameters by name, so parameter names and column aliases are a
 * contract with the window and change on both sides together. The piece statements build on each
 * other: a day's rows are read, copied from an earlier day when there are none, and the label
 * counts of the other days are then set to zero.
 */
#include "prelabel/preetiquetaprodutostatements.h"

namespace preetiquetaproduto {

namespace {

// Each text becomes one entry. Adjacent literals without a comma between them are joined by the
// compiler with nothing in between, so a text that runs on into the next needs its own trailing
// space, as in the column list of the copy statement.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

}  // namespace

// An order belongs to one programme: with an order chosen, that programme alone is
// listed. Restricting the programme itself (not joining the orders) keeps each
// programme item summed once, however many orders it has.
QStringList programaProdutos() {
    // With a margin of 10, 1000 KG at a mean weight of 20 suggest 50 + 5 = 55 labels; other units
    // skip the division by weight. The inner query returns impressas as 0, so nothing is
    // subtracted on loading and the window counts it up while printing. existentes counts labels
    // created today, whatever day is shown, and lowers no suggestion. gerar repeats the suggestion
    // only where pre_etiqueta_qtd_produtos is 0. Binding 0 as id_tabela_pcp compares the column
    // with itself and lists all programmes of the line and day; null would match none.
    return lines({
        "select sequencial_produto, codigo_produto, desc_produto, codigo_familia, desc_familia,",
        "       unidade, peso_medio, existentes, impressas, id_familia, pre_etiqueta_qtd_produtos,",
        "       0 sel,",
        "       sum(quantidade_produzir) quantidade_produzir,",
        "       round(decode(unidade, 'KG',",
        "                    sum(quantidade_produzir) / peso_medio + (sum(quantidade_produzir) / peso_medio) * (:margem / 100),",
        "                    sum(quantidade_produzir) + sum(quantidade_produzir) * (:margem / 100))) - impressas sugerido,",
        "       decode(pre_etiqueta_qtd_produtos, 0,",
        "              round(decode(unidade, 'KG',",
        "                           sum(quantidade_produzir) / peso_medio + (sum(quantidade_produzir) / peso_medio) * (:margem / 100),",
        "                           sum(quantidade_produzir) + sum(quantidade_produzir) * (:margem / 100))) - impressas,",
        "              0) gerar",
        "  from (select pr.sequencial_produto,",
        "               pr.codigo_produto,",
        "               pr.descricao desc_produto,",
        "               f.codigo_familia,",
        "               f.id_familia,",
        "               f.descricao desc_familia,",
        "               i.quantidade_produzir,",
        "               decode(i.tipo_unidade_medida, 'P', 'KG', 'CX') unidade,",
        "               pr.peso_liquido peso_medio,",
        "               (select count(*)",
        "                  from korva_pcp.pre_etiqueta e",
        "                 where e.id_familia_rendimento = f.id_familia",
        "                   and e.id_linha_producao = t.id_linha_producao",
        "                   and e.sequencial_produto = pr.sequencial_produto",
        "                   and trunc(e.data_criacao) = trunc(sysdate)) existentes,",
        "               0 impressas,",
        "               t.id_tabela_pcp,",
        "               t.data_criacao,",
        "               t.codigo_empresa,",
        "               l.pre_etiqueta_qtd_produtos",
        "          from korva_pcp.tabela_pcp t,",
        "               korva_pcp.item_tabela_pcp i,",
        "               korva_ven.produto pr,",
        "               korva_pcp.familia f,",
        "               korva_pcp.linha_producao l",
        "         where l.id_linha_producao = t.id_linha_producao",
        "           and f.id_familia = t.id_familia",
        "           and i.sequencial_produto = pr.sequencial_produto",
        "           and t.id_tabela_pcp = i.id_tabela_pcp",
        "           and t.id_linha_producao = :id_linha_producao",
        "           and t.data_programacao = trunc(:data_programacao)",
        "           and t.id_tabela_pcp = decode(:id_tabela_pcp, 0, t.id_tabela_pcp, :id_tabela_pcp))",
        " group by sequencial_produto, codigo_produto, desc_produto, codigo_familia, desc_familia, unidade,",
        "          peso_medio, existentes, impressas, id_familia, pre_etiqueta_qtd_produtos",
        " order by codigo_familia, codigo_produto",
    });
}

// Only the column is truncated, so the bound day must carry no time of day or no row matches.
QStringList quantidadePecas() {
    return lines({
        "select id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, data_programacao",
        "  from korva_pcp.produto_pecas",
        " where sequencial_produto = :sequencial_produto",
        "   and trunc(data_programacao) = :data_programacao",
    });
}

// The key comes with the row: Q_QtdePecasBeforePost has already drawn it from the sequence.
QStringList inserirQuantidadePecas() {
    return lines({
        "insert into korva_pcp.produto_pecas",
        "  (id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas, data_programacao)",
        "values",
        "  (:id_produto_pecas, :sequencial_produto, :quantidade_pecas, :quantidade_etiquetas, :data_programacao)",
    });
}

// The key is itself rewritten: a row stored as 41 and posted as 57 is found by 41 and kept as 57.
// Matching on the new key would find no row.
QStringList alterarQuantidadePecas() {
    return lines({
        "update korva_pcp.produto_pecas",
        "   set id_produto_pecas = :id_produto_pecas,",
        "       sequencial_produto = :sequencial_produto,",
        "       quantidade_pecas = :quantidade_pecas,",
        "       quantidade_etiquetas = :quantidade_etiquetas,",
        "       data_programacao = :data_programacao",
        " where id_produto_pecas = :old_id_produto_pecas",
    });
}

QStringList excluirQuantidadePecas() {
    return lines({
        "delete korva_pcp.produto_pecas",
        " where id_produto_pecas = :old_id_produto_pecas",
    });
}

// Copies the piece counts of the latest earlier day with labels at 0, so old label counts are not
// printed again. With rows on the 3rd and the 5th, opening the 8th copies those of the 5th.
// Without an earlier day max gives null and nothing is inserted. It does not check for rows
// already on the target day, so a second run would duplicate them; the window calls it only when
// that day is empty.
QStringList copiarQuantidadePecas() {
    return lines({
        "insert into korva_pcp.produto_pecas (id_produto_pecas, sequencial_produto, quantidade_pecas, "
        "quantidade_etiquetas, data_programacao)",
        "select korva_pcp.sq_produto_pecas.nextval, p.sequencial_produto, p.quantidade_pecas, 0, :data_programacao",
        "  from korva_pcp.produto_pecas p",
        " where p.sequencial_produto = :sequencial_produto",
        "   and trunc(p.data_programacao) = (select max(trunc(x.data_programacao))",
        "                                      from korva_pcp.produto_pecas x",
        "                                     where x.sequencial_produto = :sequencial_produto",
        "                                       and trunc(x.data_programacao) < :data_programacao)",
    });
}

// Touches later days as well as earlier ones, and keeps their piece counts. After a day is loaded,
// only that day can still hold label counts for the product.
QStringList zerarEtiquetasOutrosDias() {
    return lines({
        " update korva_pcp.produto_pecas set quantidade_etiquetas = 0 ",
        " where sequencial_produto      = :sequencial_produto",
        " and trunc(data_programacao)  <> :data_programacao   ",
    });
}

// A programme with several orders appears once per order, with the same ID_TABELA_PCP. Closed
// programmes are left out here, though the product list does not test for closing.
QStringList ordensProducao() {
    return lines({
        "SELECT OP.ID_TABELA_PCP,",
        "       OP.ID_ORDEM_PRODUCAO,",
        "       SUBSTR(OP.ID_TABELA_PCP, 1, 200) || ' - ' || P.DESCRICAO DESCRICAO",
        "  FROM KORVA_PCP.ORDEM_PRODUCAO OP,",
        "       KORVA_PCP.TABELA_PCP T,",
        "       KORVA_VEN.PRODUTO P",
        " WHERE OP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "   AND T.ID_TABELA_PCP = OP.ID_TABELA_PCP",
        "   AND T.DATA_PROGRAMACAO = TRUNC(:DATA)",
        "   AND T.Id_Linha_Producao = :id_linha_producao",
        "   AND T.DATA_ENCERRAMENTO IS NULL",
        " ORDER BY T.PRIORIDADE, OP.ID_TABELA_PCP, OP.ID_ORDEM_PRODUCAO",
    });
}

// The caller passes the number that becomes id_pre_etiqueta, which ties both identifiers to one
// label, and reads the result under the alias sequencia.
QStringList idAlfanumerico() {
    return lines({" select korva_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual "});
}

// Used when a label did not go out, in a first printing and in a reprint alike. A key that is
// already gone deletes nothing and raises no error.
QStringList excluirPreEtiqueta() {
    return lines({"delete from korva_pcp.pre_etiqueta where id_pre_etiqueta = :id_pre_etiqueta"});
}

// The caller draws seq beforehand because the label and its journal row carry the same number.
// sysdate puts the creation time on the database clock, the one existentes is counted by. pecas
// and quantidade_pecas receive the same value, null outside piece mode; id_tabela_pcp is null
// unless labels are made by order.
QStringList inserirPreEtiqueta() {
    return lines({
        "insert into korva_pcp.pre_etiqueta ",
        "(id_pre_etiqueta,         ",
        " usuario_criacao,         ",
        " data_criacao,            ",
        " sequencial_produto,      ",
        " id_familia_rendimento,   ",
        " id_linha_producao,       ",
        " pecas,                   ",
        " quantidade_pecas,        ",
        " id_alfa,                 ",
        " id_tabela_pcp    )       ",
        " values                   ",
        " (:seq,                   ",
        "  user,                   ",
        "  sysdate,                ",
        "  :sequencial_produto,    ",
        "  :id_familia_rendimento, ",
        "  :id_linha_producao,     ",
        "  :pecas,                 ",
        "  :quantidade_pecas,      ",
        "  :id_alfa,               ",
        "  :id_tabela_pcp    )     ",
    });
}

}  // namespace preetiquetaproduto
