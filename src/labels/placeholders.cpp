#include "labels/placeholders.h"

#include "host/sharedroutines.h"
#include "platform/db/dataset.h"

namespace {

void substituir(QString& texto, const QString& marcador, const QString& valor) {
    if (texto.contains(marcador, Qt::CaseSensitive)) texto.replace(marcador, valor, Qt::CaseInsensitive);
}

}  // namespace

QString preencherPlaceholders(const QString& programa, platform::db::Dataset& linha) {
    QString texto = programa;
    for (int i = 0; i < linha.FieldCount(); ++i) {
        const platform::db::Field& campo = linha.Fields(i);
        const QString valor = campo.AsString();
        substituir(texto, QStringLiteral("<<") + campo.FieldName() + QStringLiteral(">>"), valor);
        substituir(texto, QStringLiteral("<<UNICODE ") + campo.FieldName() + QStringLiteral(">>"),
                   HexParaTexto(valor));
    }
    return texto;
}
