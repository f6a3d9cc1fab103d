#include "samplecatalog.h"

#include <QSet>

namespace platform::db::dialect {

namespace {

const QSet<QString> kSchemas = {"korva", "korva_pcp", "korva_ven", "korva_fis", "korva_mat"};
const QSet<QString> kFunctions = {"korva.pkg_korva.get_no_insert", "korva.pkg_korva.get_empresa",
                                  "korva_pcp.sequence_alphanumerico"};
const QSet<QString> kProcedures = {"korva.set_nls_parameters", "korva.pkg_korva.set_empresa",
                                   "korva_ven.pkg_layout_exp.setar_data_utilizacao", "a.b.c",
                                   "korva_fis.pkg_inconsistencia_contabil.zera_inconsistencia"};

}  // namespace

Catalog sampleCatalog() {
    return {[](const QString& n) { return kFunctions.contains(n.toLower()); },
            [](const QString& n) { return kSchemas.contains(n.toLower()); },
            [](const QString& n) { return kProcedures.contains(n.toLower()); }, {}};
}

}  // namespace platform::db::dialect
