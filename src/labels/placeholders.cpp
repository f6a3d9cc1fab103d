#include "labels/placeholders.h"

#include <vector>

#include "host/sharedroutines.h"
#include "platform/db/dataset.h"

namespace {

const QString kUnicode = QStringLiteral("UNICODE ");

struct Coluna {
    QString nome;
    QString valor;
};

bool temSinais(const QString& texto) {
    return texto.contains(QLatin1Char('<')) || texto.contains(QLatin1Char('>'));
}

// The rule as stated: column after column, plain then UNICODE, each replaced in any case
// once its exact spelling occurs in the label as it is by then.
QString emSequencia(const QString& programa, const std::vector<Coluna>& colunas) {
    QString texto = programa;
    const auto substituir = [&texto](const QString& marcador, const QString& valor) {
        if (texto.contains(marcador, Qt::CaseSensitive)) texto.replace(marcador, valor, Qt::CaseInsensitive);
    };
    for (const Coluna& c : colunas) {
        substituir(QStringLiteral("<<") + c.nome + QStringLiteral(">>"), c.valor);
        const QString marcador = QStringLiteral("<<") + kUnicode + c.nome + QStringLiteral(">>");
        if (texto.contains(marcador, Qt::CaseSensitive)) texto.replace(marcador, HexParaTexto(c.valor), Qt::CaseInsensitive);
    }
    return texto;
}

struct Marcador {
    qsizetype inicio;  // the first '<'
    qsizetype fim;     // the first '>' of the closing ">>"
};

// Each "<<" of the text with the next ">>" after it, in one scan.
std::vector<Marcador> marcadores(QStringView texto) {
    std::vector<Marcador> achados;
    achados.reserve(32);
    qsizetype fechamento = -1;  // the next ">>" found so far
    for (qsizetype p = texto.indexOf(u'<'); p >= 0 && p + 1 < texto.size(); p = texto.indexOf(u'<', p + 1)) {
        if (texto[p + 1] != u'<') continue;
        if (fechamento < p + 2) {
            fechamento = texto.indexOf(u">>", p + 2);
            if (fechamento < 0) break;
        }
        achados.push_back({p, fechamento});
    }
    return achados;
}

QStringView nomeDe(QStringView texto, const Marcador& m) { return texto.mid(m.inicio + 2, m.fim - m.inicio - 2); }

// The column a placeholder's name stands for, plain or UNICODE, in the given letter case
// rule; -1 for none.
int colunaDe(QStringView nome, bool unicode, const std::vector<Coluna>& colunas, Qt::CaseSensitivity caixa) {
    if (unicode) {
        if (!nome.startsWith(kUnicode, caixa)) return -1;
        nome = nome.mid(kUnicode.size());
    }
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (nome.compare(colunas[i].nome, caixa) == 0) return static_cast<int>(i);
    }
    return -1;
}

// When no name or value holds '<' or '>', and no two names differ only in case, a
// replacement can neither create nor hide another placeholder, so one pass over the
// program gives the same label as the sequence above.
std::optional<QString> numaPassada(const QString& programa, const std::vector<Coluna>& colunas) {
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (temSinais(colunas[i].nome) || temSinais(colunas[i].valor)) return std::nullopt;
        for (size_t j = 0; j < i; ++j) {
            if (colunas[i].nome.compare(colunas[j].nome, Qt::CaseInsensitive) == 0) return std::nullopt;
        }
    }
    const std::vector<Marcador> achados = marcadores(programa);
    // Which placeholders occur in their exact spelling: index 2i plain, 2i + 1 UNICODE.
    std::vector<char> exato(colunas.size() * 2, 0);
    for (const Marcador& m : achados) {
        for (const bool unicode : {false, true}) {
            const int c = colunaDe(nomeDe(programa, m), unicode, colunas, Qt::CaseSensitive);
            if (c >= 0) exato[static_cast<size_t>(2 * c + (unicode ? 1 : 0))] = 1;
        }
    }
    QString saida;
    saida.reserve(programa.size() + 256);
    qsizetype copiado = 0;
    for (const Marcador& m : achados) {
        if (m.inicio < copiado) continue;
        QString valor;
        bool substitui = false;
        for (const bool unicode : {false, true}) {
            const int c = colunaDe(nomeDe(programa, m), unicode, colunas, Qt::CaseInsensitive);
            if (c < 0 || !exato[static_cast<size_t>(2 * c + (unicode ? 1 : 0))]) continue;
            valor = unicode ? HexParaTexto(colunas[static_cast<size_t>(c)].valor) : colunas[static_cast<size_t>(c)].valor;
            if (unicode && temSinais(valor)) return std::nullopt;
            substitui = true;
            break;
        }
        if (!substitui) continue;
        saida += QStringView(programa).mid(copiado, m.inicio - copiado);
        saida += valor;
        copiado = m.fim + 2;
    }
    saida += QStringView(programa).mid(copiado);
    return saida;
}

}  // namespace

QString preencherPlaceholders(const QString& programa, platform::db::Dataset& linha) {
    std::vector<Coluna> colunas;
    colunas.reserve(static_cast<size_t>(linha.FieldCount()));
    for (int i = 0; i < linha.FieldCount(); ++i) {
        colunas.push_back({linha.Fields(i).FieldName(), linha.Fields(i).AsString()});
    }
    if (auto rapido = numaPassada(programa, colunas)) return *rapido;
    return emSequencia(programa, colunas);
}
