#pragma once

// A demo plant on the alias Data_Base, in memory or in a database of its own on the test
// server (a copy of one seeded once per test process), with helpers to add label layouts
// made for a test and to read what the printing left behind.
#include <QString>

#include "host/sharedroutines.h"
#include "hostdb/demoplant.h"
#include "hostdb/enginedatabase.h"
#include "hostdb/hostdb.h"
#include "platform/db/database.h"

namespace testsupport {

class LayoutDatabase {
public:
    explicit LayoutDatabase(platform::db::Engine engine = platform::db::Engine::Embedded)
        : db(databases_.open(engine, true)) {
        alias.setHandle(db->handle());
        exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{"e", platform::db::ftFloat, 1.0}});
    }
    ~LayoutDatabase() { alias.Close(); }

    platform::db::ResultSet exec(const QString& sql, const std::vector<platform::db::BindValue>& params = {}) {
        return db->execute(sql, params);
    }

    void addLayout(double id, const QString& sql, const QString& zpl203, const QString& zpl300 = {},
                   const QString& zpl600 = {}, int novoLayout = 1) {
        using platform::db::ftString;
        exec(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, "
                            "layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) values "
                            "(:id, 'Teste', 1, :novo, :sql, :a, :b, :c)"),
             {{"id", platform::db::ftFloat, id},
              {"novo", platform::db::ftInteger, novoLayout},
              {"sql", ftString, sql},
              {"a", ftString, zpl203},
              {"b", ftString, zpl300},
              {"c", ftString, zpl600}});
    }

    // The resolution code of this station's printer (Null for a row without one).
    void setStationResolution(const platform::Variant& code) {
        exec(QStringLiteral("delete korva_pcp.parametro_balanca where estacao = :e"),
             {{"e", platform::db::ftString, NomeEstacao()}});
        exec(QStringLiteral("insert into korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
                            "resolucao_impressora_zebra) values (9901, 1, :e, :r)"),
             {{"e", platform::db::ftString, NomeEstacao()}, {"r", platform::db::ftString, code}});
    }

    double stamps(double layout) {
        return exec(QStringLiteral("select nvl(qtde_utilizacao, 0) from korva_ven.layout_exp where id_layout_exp = :id"),
                    {{"id", platform::db::ftFloat, layout}})
            .rows.at(0)
            .at(0)
            .toNumber();
    }

private:
    hostdbtest::EngineDatabase databases_;  // outlives the connection on it

public:
    std::shared_ptr<platform::db::Connection> db;
    platform::db::Database alias{QStringLiteral("Data_Base")};
};

}  // namespace testsupport
