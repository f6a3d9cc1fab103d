#include "labels/placeholders.h"

#include <QStringList>
#include <optional>
#include <vector>

#include "host/sharedroutines.h"
#include "platform/db/dataset.h"

namespace {

const QString kUnicode = QStringLiteral("UNICODE ");

struct Coluna {
    QString nome;
    QString valor;
};

bool temSinais(QStringView texto) {
    for (const QChar c : texto) {
        if (c == u'<' || c == u'>') return true;
    }
    return false;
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
        substituir(QStringLiteral("<<") + kUnicode + c.nome + QStringLiteral(">>"), HexParaTexto(c.valor));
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
        const QString& coluna = colunas[i].nome;
        if (nome.size() == coluna.size() && nome.compare(coluna, caixa) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Where each placeholder of a program goes, for one set of column names. It depends on
// the program and the names only, so labels of the same layout reuse it.
struct Plano {
    QString programa;
    QStringList nomes;
    bool valido = false;  // false: names holding '<', '>' or differing only in case
    struct Passo {
        Marcador marcador;
        int coluna;
        bool unicode;
    };
    std::vector<Passo> passos;
};

Plano planejar(const QString& programa, const std::vector<Coluna>& colunas) {
    Plano plano;
    plano.programa = programa;
    for (const Coluna& c : colunas) plano.nomes << c.nome;
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (temSinais(colunas[i].nome)) return plano;
        for (size_t j = 0; j < i; ++j) {
            if (colunas[i].nome.compare(colunas[j].nome, Qt::CaseInsensitive) == 0) return plano;
        }
    }
    plano.valido = true;
    const std::vector<Marcador> achados = marcadores(programa);
    // Which placeholders occur in their exact spelling: index 2i plain, 2i + 1 UNICODE.
    std::vector<char> exato(colunas.size() * 2, 0);
    for (const Marcador& m : achados) {
        for (const bool unicode : {false, true}) {
            const int c = colunaDe(nomeDe(programa, m), unicode, colunas, Qt::CaseSensitive);
            if (c >= 0) exato[static_cast<size_t>(2 * c + (unicode ? 1 : 0))] = 1;
        }
    }
    qsizetype depois = 0;
    for (const Marcador& m : achados) {
        if (m.inicio < depois) continue;
        for (const bool unicode : {false, true}) {
            const int c = colunaDe(nomeDe(programa, m), unicode, colunas, Qt::CaseInsensitive);
            if (c < 0 || !exato[static_cast<size_t>(2 * c + (unicode ? 1 : 0))]) continue;
            plano.passos.push_back({m, c, unicode});
            depois = m.fim + 2;
            break;
        }
    }
    return plano;
}

const Plano& planoPara(const QString& programa, const std::vector<Coluna>& colunas) {
    thread_local Plano ultimo;
    bool mesmo = ultimo.programa == programa && ultimo.nomes.size() == static_cast<qsizetype>(colunas.size());
    for (size_t i = 0; mesmo && i < colunas.size(); ++i) mesmo = ultimo.nomes[static_cast<qsizetype>(i)] == colunas[i].nome;
    if (!mesmo) ultimo = planejar(programa, colunas);
    return ultimo;
}

// When no name or value holds '<' or '>', and no two names differ only in case, a
// replacement can neither create nor hide another placeholder, so one pass over the
// program gives the same label as the sequence above.
std::optional<QString> numaPassada(const QString& programa, const std::vector<Coluna>& colunas) {
    const Plano& plano = planoPara(programa, colunas);
    if (!plano.valido) return std::nullopt;
    for (const Coluna& c : colunas) {
        if (temSinais(c.valor)) return std::nullopt;
    }
    QString saida;
    saida.reserve(programa.size() + 256);
    qsizetype copiado = 0;
    for (const Plano::Passo& passo : plano.passos) {
        const QString& valor = colunas[static_cast<size_t>(passo.coluna)].valor;
        const QString texto = passo.unicode ? HexParaTexto(valor) : valor;
        if (passo.unicode && temSinais(texto)) return std::nullopt;
        saida += QStringView(programa).mid(copiado, passo.marcador.inicio - copiado);
        saida += texto;
        copiado = passo.marcador.fim + 2;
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
