#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

// The one database alias every statement of the module names.
inline const QString kDataBase = QStringLiteral("Data_Base");

// Stateless lookups shared by every window and worker; each call makes and frees its
// own statement, so they are safe on any thread.

// A hexadecimal dump of UTF-16LE text back to text; malformed input never raises.
QString HexParaTexto(const QString& hex);
QString NomeEmpresa(double empresa);
// The current company's logo, or none on any failure.
std::unique_ptr<QImage> LogotipoEmpresa();
// The first column of the first row of a one-value lookup, or Null. Table, column and
// condition texts come from the calling code, never from the operator.
platform::Variant BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                             const QString& condicao, const platform::Variant& valorChave);
platform::Variant EmpresaAtual();
double ProximaSequencia(const QString& sequencia);
platform::DateTime DataHoraServidor();
QString NomeEstacao();
void MarcaUsoLayout(const QString& dataBaseName, double idLayout);
QString LeParametrosSessao();
platform::Variant IIf(const platform::Variant& condicao, const platform::Variant& verdadeiro,
                      const platform::Variant& falso);
