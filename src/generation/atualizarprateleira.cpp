// Placing a stored box on a free shelf slot.
#include "generation/geraetiquetatesteira.h"
#include "generation/runstatement.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/operatortext.h"

using platform::Variant;
using namespace platform::db;

namespace {

// The shelves a placement considers, for the aliases p (outer) and p2 (inner).
struct Estantes {
    QString tipo;
    QString condicao;   // on p
    QString condicao2;  // on p2
};

const Estantes kEstantes[] = {
    {QStringLiteral("P"), QStringLiteral("p.sequencial_produto = :sequencial_produto"),
     QStringLiteral("p2.sequencial_produto = :sequencial_produto")},
    {QStringLiteral("A"), QStringLiteral("p.sequencial_produto is null"),
     QStringLiteral("p2.sequencial_produto is null")},
};

// The slots of the shelves considered, joined to their shelf.
QString slotsOf(const Estantes& e, const QString& item, const QString& shelf, bool inner) {
    return QStringLiteral("   from korva_pcp.item_prateleira %1, korva_pcp.prateleira %2"
                          "  where %1.id_prateleira = %2.id_prateleira and %3 ")
        .arg(item, shelf, inner ? e.condicao2 : e.condicao);
}

// Shelves count as full once the last slot (highest id) of any shelf number holds a box.
QString testeCheias(const Estantes& e) {
    return QStringLiteral(" select /*PRG #8214*/ count(*) cheias ") +
           slotsOf(e, QStringLiteral("i"), QStringLiteral("p"), false) +
           QStringLiteral("    and i.id_lote_entrada is not null "
                          "    and i.id_item_prateleira = (select max(i2.id_item_prateleira) ") +
           slotsOf(e, QStringLiteral("i2"), QStringLiteral("p2"), true) +
           QStringLiteral("    and p2.numero_prateleira = p.numero_prateleira) ");
}

// Full: per shelf number, the free slots of its lowest free position.
QString candidatasCheias(const Estantes& e) {
    return QStringLiteral(" select /*PRG #8214*/ i.id_item_prateleira ") +
           slotsOf(e, QStringLiteral("i"), QStringLiteral("p"), false) +
           QStringLiteral("    and i.id_lote_entrada is null "
                          "    and i.ordem = (select min(i2.ordem) ") +
           slotsOf(e, QStringLiteral("i2"), QStringLiteral("p2"), true) +
           QStringLiteral("    and p2.numero_prateleira = p.numero_prateleira and i2.id_lote_entrada is null) "
                          "  order by p.corredor, p.numero_prateleira, i.id_item_prateleira ");
}

// Not full: the free slots of the position after the highest one taken.
QString candidatasSeguintes(const Estantes& e) {
    return QStringLiteral(" select /*PRG #8214*/ i.id_item_prateleira ") +
           slotsOf(e, QStringLiteral("i"), QStringLiteral("p"), false) +
           QStringLiteral("    and i.id_lote_entrada is null "
                          "    and i.ordem = (select nvl(max(i2.ordem), 0) + 1 ") +
           slotsOf(e, QStringLiteral("i2"), QStringLiteral("p2"), true) +
           QStringLiteral("    and i2.id_lote_entrada is not null) "
                          "  order by p.corredor, p.numero_prateleira, i.id_item_prateleira ");
}

// Any free slot, lowest position first: where the rules above find none although slots
// are free (another station filled the next position after this one judged the shelves
// not full, or positions whose slot ids do not rise with them).
QString candidatasLivres(const Estantes& e) {
    return QStringLiteral(" select /*PRG #8214*/ i.id_item_prateleira ") +
           slotsOf(e, QStringLiteral("i"), QStringLiteral("p"), false) +
           QStringLiteral("    and i.id_lote_entrada is null "
                          "  order by p.corredor, p.numero_prateleira, i.ordem, i.id_item_prateleira ");
}

enum class Ocupacao { Ocupou, Perdeu, SemPosicao, SemPrateleira };

// Whether the shelves considered have any slot at all: a product kept on no shelf is
// simply not placed.
bool temPrateleira(const QString& alias, const Estantes& e, const Binds& binds) {
    Query vagas(alias);
    vagas.setSQLText(QStringLiteral(" select /*PRG #8214*/ count(*) ") +
                     slotsOf(e, QStringLiteral("i"), QStringLiteral("p"), false));
    bindAll(vagas, binds);
    vagas.Open();
    return vagas.Fields(0).AsInteger() > 0;
}

// Claims the first candidate still free for the box: another station may have taken
// some meanwhile.
Ocupacao ocupar(const QString& alias, const QString& candidatasSql, const Binds& binds, const Variant& caixa) {
    Query candidatas(alias);
    candidatas.setSQLText(candidatasSql);
    bindAll(candidatas, binds);
    candidatas.Open();
    if (candidatas.IsEmpty()) return Ocupacao::SemPosicao;
    for (; !candidatas.Eof(); candidatas.Next()) {
        Binds ocupa = binds;
        ocupa.push_back({QStringLiteral("id_lote_entrada"), ftFloat, caixa});
        ocupa.push_back({QStringLiteral("id_item_prateleira"), ftFloat, candidatas.Fields(0).Value()});
        if (runStatement(alias,
                         {QStringLiteral(" update /*PRG #8214*/ korva_pcp.item_prateleira "),
                          QStringLiteral("    set id_lote_entrada = :id_lote_entrada "),
                          QStringLiteral("  where id_item_prateleira = :id_item_prateleira "),
                          QStringLiteral("    and id_lote_entrada is null ")},
                         ocupa) > 0) {
            return Ocupacao::Ocupou;
        }
    }
    return Ocupacao::Perdeu;
}

}  // namespace

bool TGeraEtiquetaTesteira::AtualizarPrateleira() {
    Ocupacao ocupacao = Ocupacao::Ocupou;
    try {
        const Estantes* estantes = nullptr;
        for (const Estantes& e : kEstantes) {
            if (e.tipo == etiqueta.tipoPrateleira) estantes = &e;
        }
        const Binds binds = {{QStringLiteral("tipo_prateleira"), ftString, Variant(etiqueta.tipoPrateleira)},
                             {QStringLiteral("sequencial_produto"), ftFloat, Variant(etiqueta.sequencialProduto)},
                             {QStringLiteral("numero_caixa"), ftString, Variant(etiqueta.numeroCaixa)}};
        // The box placed is the one this label stored: box numbers repeat. A station
        // whose candidates were all taken meanwhile looks again.
        do {
            if (!estantes) break;
            Transaction bloco(*Database::connectionOf(dataBaseNameThread));
            Query cheias(dataBaseNameThread);
            cheias.setSQLText(testeCheias(*estantes));
            bindAll(cheias, binds);
            cheias.Open();
            ocupacao = ocupar(dataBaseNameThread,
                              cheias.Fields(0).AsInteger() > 0 ? candidatasCheias(*estantes) : candidatasSeguintes(*estantes),
                              binds, etiqueta.idLoteEntradaGerado);
            if (ocupacao == Ocupacao::SemPosicao)
                ocupacao = ocupar(dataBaseNameThread, candidatasLivres(*estantes), binds, etiqueta.idLoteEntradaGerado);
            if (ocupacao == Ocupacao::SemPosicao && !temPrateleira(dataBaseNameThread, *estantes, binds)) {
                ocupacao = Ocupacao::SemPrateleira;
            }
            bloco.commit();
        } while (ocupacao == Ocupacao::Perdeu);
    } catch (const std::exception& error) {
        CancelarLoteEntrada(QStringLiteral("01-") + platform::messageOf(error));
        return false;
    }
    if (ocupacao == Ocupacao::SemPosicao) {
        showMessage(platform::ui::operatorText(
                        "Não há posição livre na prateleira para a caixa %1! A caixa não foi colocada em prateleira.",
                        "¡No hay posición libre en el estante para la caja %1! La caja no fue colocada en estante.",
                        "There is no free shelf position for box %1! The box was not placed on a shelf.")
                        .arg(etiqueta.numeroCaixa),
                    20);
    }
    return true;
}
