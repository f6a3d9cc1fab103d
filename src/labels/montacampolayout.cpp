#include "labels/montacampolayout.h"

#include <array>
#include <map>

#include "platform/core/text.h"
#include "platform/db/dataset.h"
#include "platform/db/typeclass.h"

using platform::db::TypeClass;

namespace {

enum class Classe { Constante, Numero, Data, Texto, Outra };

Classe classeDaColuna(TypeClass tipo) {
    static const std::map<TypeClass, Classe> classes = {
        {TypeClass::Integer, Classe::Numero}, {TypeClass::Float, Classe::Numero},
        {TypeClass::DateTime, Classe::Data},  {TypeClass::String, Classe::Texto},
        {TypeClass::Memo, Classe::Texto},
    };
    const auto it = classes.find(tipo);
    return it == classes.end() ? Classe::Outra : it->second;
}

QString literal(const QString& text) {
    QString doubled = text;
    return QLatin1Char('\'') + doubled.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The model with %1, %2, %3 replaced in one pass, so a value holding "%2" stays as it is.
QString preenche(const char* modelo, const std::array<QString, 3>& valores) {
    QString out;
    for (const char* c = modelo; *c; ++c) {
        if (c[0] == '%' && c[1] >= '1' && c[1] <= '3') {
            out += valores[static_cast<size_t>(c[1] - '1')];
            ++c;
        } else {
            out += QLatin1Char(*c);
        }
    }
    return out;
}

bool isOne(const platform::Variant& v) { return !v.isEmpty() && v.toNumber() == 1; }

// The pieces around the value of a field, by record kind, class and blanks: the value
// (a literal or a quoted column) goes where %1 is, the format %2, the width %3.
struct Forma {
    bool fixo;
    Classe classe;
    bool eliminaEspaco;
    const char* modelo;
};

#define NLS "'NLS_NUMERIC_CHARACTERS='',.'''"
constexpr Forma kFormas[] = {
    {true, Classe::Constante, true, " TRIM(%1)"},
    {true, Classe::Constante, false, " RPAD(%1, %3)"},
    {true, Classe::Numero, true, " TRIM(TO_CHAR(%1, %2, " NLS "))"},
    {true, Classe::Numero, false, " RPAD(TRIM(TO_CHAR(%1, %2, " NLS ")), %3)"},
    {true, Classe::Data, true, " TRIM(TO_CHAR(%1 , %2))"},
    {true, Classe::Data, false, " RPAD(TO_CHAR(%1 , %2), %3)"},
    {true, Classe::Texto, true, " TRIM(%1)"},
    {true, Classe::Texto, false, " RPAD(%1, %3)"},
    {false, Classe::Constante, true, " TRIM(%1)"},
    {false, Classe::Constante, false, "%1"},
    {false, Classe::Numero, true, " TRIM( TO_CHAR(%1, %2, " NLS "))"},
    {false, Classe::Numero, false, " TO_CHAR(%1, %2, " NLS ")"},
    {false, Classe::Data, true, " TRIM( TO_CHAR(%1 , %2))"},
    {false, Classe::Data, false, " TO_CHAR(%1 , %2)"},
    {false, Classe::Texto, true, " TRIM(%1)"},
    {false, Classe::Texto, false, " %1"},
};
#undef NLS

}  // namespace

void MontaCampoLayout(platform::db::Dataset& campo, platform::db::Dataset& dados, QString& sqlSelect,
                      bool& Impressaodll) {
    const auto texto = [&campo](const char* nome) { return campo.FieldByName(QLatin1String(nome)).AsString(); };
    const QString tipo = texto("TIPO");
    const QString conteudo = texto("CONTEUDO");
    const bool unicode = tipo == QLatin1String("U");
    const bool coluna = unicode || tipo == QLatin1String("V");
    if (unicode) Impressaodll = true;
    // A column no data column answers to raises the field-not-found error.
    const Classe classe = coluna ? classeDaColuna(platform::db::typeClassOf(dados.FieldByName(conteudo).DataType()))
                                 : Classe::Constante;
    if (classe == Classe::Outra) return;
    const bool fixo = isOne(campo.FieldByName(QStringLiteral("FIXO")).Value());
    const bool eliminaEspaco = isOne(campo.FieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).Value());
    QString expressao;
    for (const Forma& f : kFormas) {
        if (f.fixo != fixo || f.classe != classe || f.eliminaEspaco != eliminaEspaco) continue;
        const QString valor = coluna ? QLatin1Char('"') + conteudo + QLatin1Char('"') : literal(conteudo);
        expressao = preenche(f.modelo, {valor, literal(texto("FORMATO")), texto("TAMANHO")});
    }
    expressao += QStringLiteral(" AS X") + texto("ORDEM_REGISTRO") + (unicode ? QStringLiteral("UNICODE") : QString());
    if (sqlSelect.isEmpty()) {
        sqlSelect = QStringLiteral("SELECT ") + expressao;
    } else {
        sqlSelect += QStringLiteral(", ") + platform::CR + expressao;
    }
}

QString wrapContentStatement(const QString& sqlSelect, const QString& sqlFixaImpressao, const QString& sqlLayout) {
    const QString fixa = platform::trimBlanks(sqlFixaImpressao);
    const QString fonte = fixa.isEmpty() ? sqlLayout : fixa;
    if (sqlSelect.isEmpty()) return QStringLiteral("SELECT NULL LINHA FROM (") + fonte + QLatin1Char(')');
    return sqlSelect + QStringLiteral("   FROM (") + fonte + QLatin1Char(')');
}
