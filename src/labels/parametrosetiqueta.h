#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"

// One named, typed value for a layout's data statement.
struct TParametrosEtiqueta {
    QString nome;
    platform::Variant valor;
    platform::db::FieldType tipoDados = platform::db::ftUnknown;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// Every label went out, but recording the layout's use afterwards failed: the labels are
// printed, and the message is the database's.
class SentButUnrecorded : public platform::Exception {
public:
    using platform::Exception::Exception;
    ~SentButUnrecorded() override;
};

// The parameters of a label, in insertion order; owns its records. Duplicate names are
// allowed and the first one wins.
class TParametrosEtiquetaList {
public:
    int Add(PParametrosEtiqueta Value);
    // Convenience for building: adds a new record.
    int Add(const QString& nome, const platform::Variant& valor, platform::db::FieldType tipoDados);
    PParametrosEtiqueta Get(int Index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    // The first record whose name matches ignoring letter case, or none.
    PParametrosEtiqueta GetParam(const QString& ParamName) const;

    // Prints one label per row of the layout's data statement on the port; every
    // failure raises an error with the operator's message. A failed use stamp after the
    // labels went out raises SentButUnrecorded once all rows are sent.
    bool ImprimirLayout(const QString& APorta, const QString& ASql, double AIdLayout,
                        const QString& AResolucao) const;
    // The bytes the port took during the last ImprimirLayout, also when it failed later.
    qint64 bytesEnviados() const { return bytesEnviados_; }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> items_;
    mutable qint64 bytesEnviados_ = 0;
};

// The layout id as messages write it: shortest decimal form, no decimals when integral.
QString layoutIdText(double id);
