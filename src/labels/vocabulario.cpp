#include "labels/vocabulario.h"

#include <functional>

#include "host/sharedroutines.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

using platform::Variant;
using platform::db::FieldType;
using namespace platform::db;

namespace {

// How an older layout takes a value that current layouts take as it is.
enum class Antigo { Igual, Nao, Texto, Numero, Data, EmpresaSeVazia };

struct Nome {
    const char* nome;
    FieldType tipo;
    std::function<Variant(const TEtiqueta&)> valor;
    Antigo antigo = Antigo::Igual;
};

Variant maquina(const TEtiqueta&) {
    return BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETRO_BALANCA"), QStringLiteral("ID_PARAMETRO_BALANCA"),
                      QStringLiteral("upper(ESTACAO)"), {}, NomeEstacao().toUpper());
}

Variant empresaDaLinha(const TEtiqueta& e) {
    if (e.idLinhaProducao == 0) return e.codigoEmpresa;
    return BuscaCampo(QStringLiteral("KORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                      QStringLiteral("ID_LINHA_PRODUCAO"), {}, Variant(static_cast<double>(e.idLinhaProducao)));
}

Variant numero(long double v) { return Variant(static_cast<double>(v)); }

// Examined in this order; this is also the order of the records of a current layout.
const std::vector<Nome>& nomes() {
    static const std::vector<Nome> tabela = {
        {"ID_LOTE_ENTRADA", ftFloat, [](const TEtiqueta& e) { return e.idLoteEntrada; }},
        {"NUMERO_CAIXA", ftString, [](const TEtiqueta& e) { return Variant(e.numeroCaixa); }},
        {"ID_IDIOMA", ftFloat, [](const TEtiqueta& e) { return e.idIdioma; }},
        {"MAQUINA", ftString, maquina, Antigo::Texto},
        {"DATA_IMPRESSA", ftDateTime, [](const TEtiqueta& e) { return Variant(e.dataImpressa); }},
        {"DATA_PRODUCAO", ftDateTime, [](const TEtiqueta& e) { return Variant(e.dataProducao); }},
        {"DATA", ftDateTime, [](const TEtiqueta& e) { return Variant(e.dataProducao); }, Antigo::Nao},
        {"PESO", ftFloat, [](const TEtiqueta& e) { return numero(e.pesoLiquido); }},
        {"NUMERO_LOTE", ftFloat, [](const TEtiqueta& e) { return Variant(e.numeroLote); }},
        {"DATA_VALIDADE", ftDateTime, [](const TEtiqueta& e) { return Variant(e.dataValidade); }, Antigo::Data},
        {"QUANTIDADE", ftFloat, [](const TEtiqueta& e) { return Variant(e.qtdPC); }},
        {"CODIGO_PRODUTO", ftString, [](const TEtiqueta& e) { return Variant(e.codigoProduto); }},
        {"TARA_CAIXA", ftFloat, [](const TEtiqueta& e) { return numero(e.taraCaixa); }},
        {"TARA_EMBALAGEM", ftFloat, [](const TEtiqueta& e) { return numero(e.taraEmbalagem); }},
        {"PESO_BRUTO", ftFloat, [](const TEtiqueta& e) { return numero(e.pesoBruto); }},
        {"PESO_LIQUIDO", ftFloat, [](const TEtiqueta& e) { return numero(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", ftFloat, [](const TEtiqueta& e) { return Variant(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", ftFloat, empresaDaLinha, Antigo::EmpresaSeVazia},
        {"EMPRESA", ftFloat, empresaDaLinha, Antigo::EmpresaSeVazia},
        {"CLIENTE", ftFloat, [](const TEtiqueta& e) { return e.codigoCliente; }},
        {"CODIGO_FABRICA", ftString, [](const TEtiqueta& e) { return Variant(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", ftString, [](const TEtiqueta& e) { return e.codigoProdutoSimilar; }, Antigo::Texto},
        {"SEQUENCIAL_PRODUTO_SIMILAR", ftFloat, [](const TEtiqueta& e) { return e.sequencialProdutoSimilar; }, Antigo::Numero},
        {"ID_CARCACA_PESAGEM", ftFloat, [](const TEtiqueta& e) { return e.idCarcacaPesagem; }, Antigo::Numero},
        {"CRACHA", ftString, [](const TEtiqueta& e) { return Variant(e.cracha); }},
        {"DATA_ABATE", ftDateTime, [](const TEtiqueta& e) { return e.dataAbate; }},
        {"EMPRESA_CONECTADA", ftFloat, [](const TEtiqueta&) { return EmpresaAtual(); }},
        {"ID_PALLET", ftFloat, [](const TEtiqueta& e) { return e.idPallet; }},
        {"ID_GANCHEIRA", ftFloat, [](const TEtiqueta& e) { return e.idGancheira; }},
        {"BANDA", ftInteger, [](const TEtiqueta& e) { return Variant(e.banda); }},
        {"RASTREABILIDADE", ftString, [](const TEtiqueta& e) { return Variant(e.rastreabilidade); }, Antigo::Nao},
        {"ID_TABELA_PCP", ftFloat, [](const TEtiqueta& e) { return e.idTabelaPcp; }, Antigo::Nao},
        {"ID_ITEM_TABELA_PCP", ftFloat, [](const TEtiqueta& e) { return e.idItemTabelaPcp; }, Antigo::Nao},
    };
    return tabela;
}

bool contem(Query& sql, const char* nome) { return sql.Params().FindParam(QLatin1String(nome)) != nullptr; }

}  // namespace

void fillLayoutParameters(TParametrosEtiquetaList& lista, Query& sqlArmazenado, const TEtiqueta& etiqueta,
                               int quantidadeEtiquetasInternas) {
    for (const Nome& n : nomes()) {
        if (etiqueta.etiquetaInterna && qstrcmp(n.nome, "EMPRESA") == 0) continue;
        if (contem(sqlArmazenado, n.nome)) lista.Add(QLatin1String(n.nome), n.valor(etiqueta), n.tipo);
    }
    if (etiqueta.etiquetaInterna) {
        const struct {
            const char* nome;
            FieldType tipo;
            Variant valor;
        } internas[] = {
            {"REPRESENTANTE", ftInteger, Variant(quantidadeEtiquetasInternas)},
            {"QUANTIDADE_ETIQUETAS", ftInteger, Variant(quantidadeEtiquetasInternas)},
            {"EMPRESA", ftString, Variant(etiqueta.codigoProduto)},
            {"CODIGO_BARRA", ftString, Variant(etiqueta.codigoBarrasEtiquetaInterna)},
        };
        for (const auto& n : internas) {
            if (contem(sqlArmazenado, n.nome)) lista.Add(QLatin1String(n.nome), n.valor, n.tipo);
        }
    }
    if (Dataset* adicionais = etiqueta.Q_ParametrosAdicionais) {
        for (adicionais->First(); !adicionais->Eof(); adicionais->Next()) {
            lista.Add(adicionais->FieldByName(QStringLiteral("parametro")).AsString(),
                      Variant(adicionais->FieldByName(QStringLiteral("valor")).AsString()), ftString);
        }
    }
}

void prepararParametrosLayoutAntigo(Query& sql, const TEtiqueta& etiqueta) {
    for (const Nome& n : nomes()) {
        if (n.antigo == Antigo::Nao) continue;
        Param* p = sql.Params().FindParam(QLatin1String(n.nome));
        if (!p) continue;
        Variant valor = n.valor(etiqueta);
        switch (n.antigo) {
        case Antigo::Texto: valor = Variant(valor.toText()); break;
        case Antigo::Numero: valor = Variant(valor.toNumber()); break;
        case Antigo::EmpresaSeVazia:
            if (platform::trimBlanks(valor.toText()).isEmpty()) valor = etiqueta.codigoEmpresa;
            break;
        default: break;
        }
        if (n.antigo == Antigo::Data) {
            p->setAsDate(valor.toDateTime());
            continue;
        }
        p->setDataType(n.tipo);
        p->setValue(valor);
    }
}
