#include "labels/parametrosetiqueta.h"

#include "host/sharedroutines.h"
#include "labels/placeholders.h"
#include "labels/printersend.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/operatortext.h"

using platform::Exception;
using platform::db::Query;

namespace {

struct Resolucao {
    const char* codigo;
    const char* coluna;
    const char* nome;
};
// The station's printer resolution code and the program column it selects.
const Resolucao kResolucoes[] = {
    {"1", "LAYOUT_ETIQUETA", "203 dpi"},
    {"2", "LAYOUT_ETIQUETA_300dpi", "300 dpi"},
    {"3", "LAYOUT_ETIQUETA_600dpi", "600 dpi"},
};

const Resolucao* resolucao(const QString& codigo) {
    for (const Resolucao& r : kResolucoes) {
        if (codigo == QLatin1String(r.codigo)) return &r;
    }
    return nullptr;
}

QString resolucaoDaEstacao() {
    Query q(kDataBase);
    q.setSQL({QStringLiteral("select B.RESOLUCAO_IMPRESSORA_ZEBRA"), QStringLiteral("from korva_pcp.parametro_balanca b"),
              QStringLiteral("where b.codigo_empresa = :codigo_empresa"), QStringLiteral("and b.estacao = :estacao")});
    q.ParamByName(QStringLiteral("codigo_empresa")).setDataType(platform::db::ftInteger);
    q.ParamByName(QStringLiteral("codigo_empresa")).setValue(EmpresaAtual());
    q.ParamByName(QStringLiteral("estacao")).setAsString(NomeEstacao());
    q.Open();
    if (q.IsEmpty()) return QStringLiteral("1");
    return q.FieldByName(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA")).AsString();
}

[[noreturn]] void falha(const QString& inicio, const QString& id, const QString& fim) {
    throw Exception(inicio + id + fim);
}

}  // namespace

QString layoutIdText(double id) { return platform::floatToText(id); }

int TParametrosEtiquetaList::Add(PParametrosEtiqueta Value) {
    items_.emplace_back(Value);
    return Count() - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const platform::Variant& valor,
                                 platform::db::FieldType tipoDados) {
    return Add(new TParametrosEtiqueta{nome, valor, tipoDados});
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int Index) const { return items_.at(Index).get(); }

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& ParamName) const {
    const QString wanted = ParamName.toUpper();
    for (const auto& item : items_) {
        if (item->nome.toUpper() == wanted) return item.get();
    }
    return nullptr;
}

bool TParametrosEtiquetaList::ImprimirLayout(const QString& APorta, const QString& ASql, double AIdLayout,
                                             const QString& AResolucao) const {
    bytesEnviados_ = 0;
    const QString codigo = AResolucao.isEmpty() ? resolucaoDaEstacao() : AResolucao;
    const QString id = layoutIdText(AIdLayout);

    Query layout(kDataBase);
    layout.setSQL({QStringLiteral("SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi"),
                   QStringLiteral("FROM KORVA_VEN.LAYOUT_EXP L"), QStringLiteral("WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP"),
                   QStringLiteral("AND L.NOVO_LAYOUT = 1")});
    layout.ParamByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(AIdLayout);
    layout.Open();
    if (layout.IsEmpty()) falha(QStringLiteral("Layout Etiqueta ("), id, QStringLiteral(") não localizado. Por favor verifique."));
    const QString sqlLayout = layout.FieldByName(QStringLiteral("SQL")).AsString();
    if (platform::trimBlanks(sqlLayout).isEmpty()) {
        falha(QStringLiteral("O campo Comando SQL do Layout Etiqueta ("), id, QStringLiteral(") está vazio. Por favor verifique."));
    }
    const Resolucao* r = resolucao(codigo);
    // Without a known resolution there is no program: every box would be stored with no
    // label printed.
    if (!r) {
        throw Exception(platform::ui::operatorText(
                            "Resolução da impressora (%1) desconhecida para o Layout Etiqueta (%2). Por favor verifique.",
                            "Resolución de la impresora (%1) desconocida para el Layout Etiqueta (%2). Por favor verifique.",
                            "Printer resolution (%1) unknown for the Layout Etiqueta (%2). Please check.")
                            .arg(codigo, id));
    }
    const QString programa = layout.FieldByName(QLatin1String(r->coluna)).AsString();
    if (platform::trimBlanks(programa).isEmpty()) {
        falha(QStringLiteral("O campo Código ZPL ") + QLatin1String(r->nome) + QStringLiteral(" do Layout Etiqueta ("), id,
              QStringLiteral(") está vazio. Por favor verifique."));
    }
    layout.Close();

    Query dados(kDataBase);
    dados.setSQLText(ASql.isEmpty() ? sqlLayout : ASql);
    for (const platform::db::Param& p : dados.Params()) {
        if (!GetParam(p.Name())) {
            throw Exception(QStringLiteral("Parâmetro (") + p.Name() + QStringLiteral(") informado no SQL do Layout de Etiqueta (") +
                            id + QStringLiteral(") não previsto na Rotina de Impressão"));
        }
    }
    for (platform::db::Param& p : dados.Params()) {
        const TParametrosEtiqueta* registro = GetParam(p.Name());
        try {
            p.setDataType(registro->tipoDados);
            p.setValue(registro->valor);
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("Atenção Problemas no parâmetro ") + p.Name() + QStringLiteral(" com valor ") +
                            registro->valor.toText() + QStringLiteral(" e tipo de dados ") +
                            QString::number(platform::db::ordinal(registro->tipoDados)));
        }
    }
    dados.Open();
    // No row means no label: the caller must take the box back, not keep it as printed.
    if (dados.IsEmpty()) {
        QString parametros;
        for (const platform::db::Param& p : dados.Params()) parametros += p.Name() + QStringLiteral(" = ") + p.Value().toText() + QLatin1Char('\r');
        falha(QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout ("), id,
              QStringLiteral(") ! Parametros: ") + parametros + QStringLiteral("Total parametros: ") +
                  QString::number(dados.Params().Count()));
    }
    QString stampFailure;
    for (dados.First(); !dados.Eof(); dados.Next()) {
        bytesEnviados_ += EnviaDadosImpressora(fillPlaceholders(programa, dados), APorta);
        try {
            MarcaUsoLayout(kDataBase, AIdLayout);
        } catch (const std::exception& error) {
            // The label is on the printer already; a lost stamp must not make it unsent.
            stampFailure = platform::messageOf(error);
        }
    }
    if (!stampFailure.isEmpty())
        throw SentButUnrecorded(platform::ui::operatorText("Etiqueta impressa, mas não foi possível registrar o uso do layout (%1): %2",
                                                           "Etiqueta impresa, pero no fue posible registrar el uso del layout (%1): %2",
                                                           "Label printed, but the use of the layout could not be recorded (%1): %2")
                                    .arg(id, stampFailure));
    return true;
}

SentButUnrecorded::~SentButUnrecorded() = default;
