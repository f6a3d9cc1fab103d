#pragma once

// The content statement of an older layout: one formatted text column per field
// definition, wrapped around the layout's data statement.

#include <QString>

namespace platform::db {
class Dataset;
}

// Appends the select-list expression of the definition row `campo` to `sqlSelect`;
// `dados` is the opened data statement, read only for its column types. A field of
// kind "U" sets `Impressaodll` (the label goes straight to the port).
void MontaCampoLayout(platform::db::Dataset& campo, platform::db::Dataset& dados, QString& sqlSelect,
                      bool& Impressaodll);

// The statement to run: the select list over the request's fixed statement when it has
// one, else over the layout's own; a single Null column LINHA without fields.
QString wrapContentStatement(const QString& sqlSelect, const QString& sqlFixaImpressao, const QString& sqlLayout);
