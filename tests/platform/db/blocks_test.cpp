#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

const QString kPassword = QStringLiteral("SENHA0SECRETA1DO2PAPEL3KORVA4");

// The host's routines of the blocks, as server functions.
const char* const kServerRoutines =
    "CREATE FUNCTION korva.pkg_korva__set_empresa(p numeric) RETURNS void LANGUAGE plpgsql AS "
    "$$BEGIN PERFORM set_config('korva.pkg_korva.empresa', p::text, false); END$$;"
    "CREATE FUNCTION korva.falha() RETURNS void LANGUAGE plpgsql AS "
    "$$BEGIN RAISE EXCEPTION 'ORA-20001: falhou'; END$$";

class BlocksTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        sample = std::make_unique<testdb::Sample>(GetParam(), testdb::Sample::Storage::Memory, kServerRoutines);
        db = sample->db;
        if (sample->onServer()) return;
        db->registerProcedure(QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"), [](Connection& c, const RoutineArgs& a) {
            c.setPackageVariable(QStringLiteral("korva.pkg_korva.empresa"), a.at(0));
            return Variant();
        });
        db->registerProcedure(QStringLiteral("korva.set_nls_parameters"), [this](Connection&, const RoutineArgs& a) {
            calls.push_back(a);
            return Variant();
        });
        db->registerProcedure(QStringLiteral("korva.falha"), [](Connection&, const RoutineArgs&) -> Variant {
            throw DatabaseError(QStringLiteral("ORA-20001: falhou"));
        });
    }

    int lotes() { return static_cast<int>(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote")).toInteger()); }

    std::unique_ptr<testdb::Sample> sample;
    std::shared_ptr<Connection> db;
    std::vector<RoutineArgs> calls;
};

// Routines of the host that see their arguments, the embedded engine's own texts.
class EmbeddedBlocksTest : public BlocksTest {};

INSTANTIATE_TEST_SUITE_P(Engines, BlocksTest, testdb::allEngines(), testdb::engineName);
INSTANTIATE_TEST_SUITE_P(Embedded, EmbeddedBlocksTest, ::testing::Values(Engine::Embedded), testdb::engineName);

TEST_P(BlocksTest, ProcedureCallsAndAssignmentsSetPackageVariables) {
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
                {{QStringLiteral("empresa"), ftFloat, 5}});
    EXPECT_EQ(db->packageVariable(QStringLiteral("korva.pkg_korva.EMPRESA")).toNumber(), 5.0);
    db->execute(QStringLiteral("BEGIN korva.pkg_teste.valor := :v || 'b'; END;"),
                {{QStringLiteral("v"), ftString, QStringLiteral("a")}});
    EXPECT_EQ(db->packageVariable(QStringLiteral("korva.pkg_teste.valor")), Variant(QStringLiteral("ab")));
}

TEST_P(EmbeddedBlocksTest, CallsPassTheirArguments) {
    db->execute(QStringLiteral(" begin \n   korva.set_nls_parameters; \n end; "));
    db->execute(QStringLiteral("BEGIN korva.set_nls_parameters(1 + 1, :t, SYSDATE); END;"),
                {{QStringLiteral("T"), ftString, QStringLiteral("x")}});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].empty());
    ASSERT_EQ(calls[1].size(), 3u);
    EXPECT_EQ(calls[1][0].toNumber(), 2.0);
    EXPECT_EQ(calls[1][1], Variant(QStringLiteral("x")));
}

TEST_P(BlocksTest, AFailingStepUndoesTheWholeBlock) {
    const char* const blocks[] = {
        "BEGIN INSERT INTO korva_pcp.lote (id) VALUES (1); korva.falha; END;",
        "BEGIN INSERT INTO korva_pcp.lote (id) VALUES (1); INSERT INTO korva_pcp.nao_existe VALUES (1); END;",
    };
    for (const char* block : blocks) {
        SCOPED_TRACE(block);
        EXPECT_THROW(db->execute(QString::fromLatin1(block)), DatabaseError);
        EXPECT_EQ(lotes(), 0);
        EXPECT_FALSE(db->inTransaction());
    }
    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (7)"));
    EXPECT_THROW(db->execute(QString::fromLatin1(blocks[0])), DatabaseError);
    EXPECT_TRUE(db->inTransaction());
    db->commit();
    EXPECT_EQ(lotes(), 1);
}

TEST_P(BlocksTest, CommitInsideABlockCommitsTheTransaction) {
    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (1)"));
    db->execute(QStringLiteral("Begin     \n  commit; \nEnd;      "));
    EXPECT_FALSE(db->inTransaction());
    db->rollback();
    EXPECT_EQ(lotes(), 1);
    db->execute(QStringLiteral("BEGIN COMMIT; END;"));
    EXPECT_EQ(lotes(), 1);
}

TEST_P(EmbeddedBlocksTest, RefusedBlocks) {
    const std::pair<const char*, const char*> cases[] = {
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "Unsupported in the embedded database: "},
        {"BEGIN korva.nao_existe(1); END;", "PLS-00201: identifier 'KORVA.NAO_EXISTE' must be declared"},
    };
    for (const auto& [block, message] : cases) {
        SCOPED_TRACE(block);
        try {
            db->execute(QString::fromLatin1(block));
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(message))) << e.what();
        }
    }
}

TEST_P(EmbeddedBlocksTest, SetRoleGoesToTheRegisteredRoutineAndKeepsThePasswordOutOfErrors) {
    const QString statement = QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1");
    try {
        db->execute(statement.arg(kPassword));
        FAIL() << "SET ROLE without sys.set_role must fail";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.message().contains(kPassword));
    }
    QString enabled;
    db->registerProcedure(QStringLiteral("sys.set_role"), [&](Connection&, const RoutineArgs& a) {
        // A careless routine that names the password in its error.
        if (a.at(1).toText() != kPassword) {
            throw DatabaseError(QStringLiteral("ORA-01979: wrong password ") + a.at(1).toText());
        }
        enabled = a.at(0).toText();
        return Variant();
    });
    db->execute(statement.arg(kPassword));
    EXPECT_EQ(enabled, QStringLiteral("KORVA_USER"));
    const QString wrong = QStringLiteral("OUTRASENHA123");
    try {
        db->execute(statement.arg(wrong));
        FAIL() << "a wrong password must fail";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01979")));
        EXPECT_FALSE(e.message().contains(wrong));
    }
}

TEST_P(BlocksTest, TransactionStatements) {
    db->beginTransaction();
    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (1)"));
    db->execute(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(lotes(), 0);
    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (1)"));
    db->execute(QStringLiteral("COMMIT"));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(lotes(), 1);
}

TEST_P(BlocksTest, NestedTransactionsUseSavepoints) {
    Transaction outer(*db);
    db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (1)"));
    {
        Transaction inner(*db);
        db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (2)"));
    }
    EXPECT_TRUE(db->inTransaction());
    {
        Transaction inner(*db);
        db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id) VALUES (3)"));
        inner.commit();
    }
    outer.commit();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT SUM(id) FROM korva_pcp.lote")), Variant(4.0));
}

}  // namespace
