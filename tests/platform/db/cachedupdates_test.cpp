/*
 * Runs edits through a query's change cache and checks on each engine what reaches the table.
 * Edits, deletions and appended rows gather in the query; ApplyUpdates turns them into the
 * statements of the attached UpdateSQL object, and CommitUpdates makes the written values the new
 * starting point. The table is read back through the connection rather than the query, so a
 * comparison shows stored rows and not cached ones. Apply has to come before commit, since nothing
 * is pending after the commit.
 */
#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

class CachedUpdatesTest : public ::testing::TestWithParam<Engine> {
public:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        sample = std::make_unique<testdb::Sample>(GetParam());
        db = sample->db;
        // The duplicate key case needs the database itself to refuse a second row with a stored
        // id.
        db->execute(QStringLiteral("CREATE UNIQUE INDEX lote_id ON korva_pcp.lote (id)"));
        testdb::addLotes(*db, 3);
        alias.setHandle(db->handle());
        query.setSQL({QStringLiteral("SELECT id, nome, peso FROM korva_pcp.lote ORDER BY id")});
        update.InsertSQL = {QStringLiteral("insert into korva_pcp.lote (id, nome, peso)"),
                            QStringLiteral("values (:id, :nome, :peso)")};
        // A plain name binds the new value and an OLD_ name, in either letter case, the value
        // before the edit: changing id 1 to 10 runs set id = 10 where id = 1.
        update.ModifySQL = {QStringLiteral("update korva_pcp.lote set id = :id, nome = :nome, peso = :peso"),
                            QStringLiteral(" where id = :OLD_id")};
        update.DeleteSQL = {QStringLiteral("delete korva_pcp.lote where id = :old_id")};
        query.UpdateObject = &update;
        query.Open();
    }

    QStringList stored() {
        QStringList out;
        for (const auto& row : db->execute(QStringLiteral("SELECT id, nome, peso FROM korva_pcp.lote ORDER BY id")).rows) {
            // Numbers come out with a decimal comma, so the third row reads 3|lote 3|4,5.
            out << row[0].toText() + QLatin1Char('|') + row[1].toText() + QLatin1Char('|') + row[2].toText();
        }
        return out;
    }

    // Needs the query in an edit or insert state and leaves the row unposted, so the caller picks
    // between Post and letting ApplyUpdates post it.
    void setRow(qint64 id, const QString& nome) {
        query.FieldByName(QStringLiteral("id")).setAsInteger(id);
        query.FieldByName(QStringLiteral("nome")).setAsString(nome);
    }

    // Members are destroyed from last to first, so the query and the alias go before the
    // connection and the sample.
    std::unique_ptr<testdb::Sample> sample;
    std::shared_ptr<Connection> db;
    Database alias{QStringLiteral("Data_Base")};
    Query query;
    UpdateSQL update;
};

INSTANTIATE_TEST_SUITE_P(Engines, CachedUpdatesTest, testdb::allEngines(), testdb::engineName);

// A changed key is found by its old value; deletions go before new rows, so a new row
// may take the key a deleted one gave up; values with quotes travel as values.
TEST_P(CachedUpdatesTest, AppliesDeletionsChangesAndNewRowsWithOldValues) {
    query.Edit();
    setRow(10, QStringLiteral("dez"));
    query.Post();
    query.Next();
    query.Delete();
    query.Append();
    setRow(2, QStringLiteral("x'); delete korva_pcp.lote; --"));
    query.Edit();  // still the inserted row: stays an insertion
    query.FieldByName(QStringLiteral("peso")).setAsFloat(7);
    EXPECT_TRUE(query.UpdatesPending());
    query.ApplyUpdates();  // posts the pending edit first
    EXPECT_EQ(stored(), (QStringList{"2|x'); delete korva_pcp.lote; --|7", "3|lote 3|4,5", "10|dez|1,5"}));

    // Applying alone does not empty the log; the commit below does.
    EXPECT_TRUE(query.UpdatesPending());
    query.CommitUpdates();
    EXPECT_FALSE(query.UpdatesPending());
    // A replay here would insert id 2 again and break the unique index.
    query.ApplyUpdates();
    EXPECT_EQ(stored().size(), 3);

    // After the commit the new values are the old ones.
    ASSERT_TRUE(query.Locate(QStringLiteral("id"), 2));
    query.Edit();
    query.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("dois"));
    query.Post();
    query.ApplyUpdates();
    EXPECT_EQ(stored().first(), QStringLiteral("2|dois|7"));
}

TEST_P(CachedUpdatesTest, AFailureLeavesTheDatabaseAndTheChangeLogAsTheyWere) {
    const QStringList before = stored();
    struct Case {
        const char* name;
        std::function<void(CachedUpdatesTest&)> change;
    };
    const Case cases[] = {
        {"duplicate key", [](CachedUpdatesTest& t) {
             // The change to row 1 is valid by itself, but the new row's id 3 is already stored,
             // so the valid change has to be undone along with the failing insert.
             t.query.Edit();
             t.setRow(1, QStringLiteral("mudou"));
             t.query.Post();
             t.query.Append();
             t.setRow(3, QStringLiteral("repetido"));
             t.query.Post();
         }},
        {"parameter naming no column", [](CachedUpdatesTest& t) {
             t.update.DeleteSQL = {QStringLiteral("delete korva_pcp.lote where id = :old_codigo")};
             t.query.Last();
             t.query.Delete();
             t.query.First();
             t.query.Edit();
             t.setRow(1, QStringLiteral("mudou"));
         }},
        {"no statement", [](CachedUpdatesTest& t) {
             // A row with no statement to write it must raise an error instead of being passed
             // over.
             t.update.InsertSQL.clear();
             t.query.Append();
             t.setRow(4, QStringLiteral("quatro"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for each case because a case may replace the update statements or leave edits
        // behind; the fresh sample holds the same three rows that were recorded in before.
        SetUp();
        c.change(*this);
        EXPECT_THROW(query.ApplyUpdates(), Exception);
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(query.UpdatesPending());
        EXPECT_FALSE(db->inTransaction());
    }
}

// The filter criteria store: an empty query on DUAL whose update statements are
// comments, so rows live in the cache and nothing reaches the database.
TEST_P(CachedUpdatesTest, CommentStatementsRunNothing) {
    Query criteria;
    // The condition is never true, so the query delivers the two columns and their types but no
    // rows.
    criteria.setSQL({QStringLiteral("select rpad(' ',2) conector, rpad(' ',30) campo from dual where 1 = 0")});
    UpdateSQL comments;
    comments.ModifySQL = {QStringLiteral("/* inserido para permitir alterar */")};
    comments.InsertSQL = {QStringLiteral("/* inserido para permitir inserir */")};
    comments.DeleteSQL = {QStringLiteral("-- inserido para permitir excluir")};
    criteria.UpdateObject = &comments;
    criteria.Open();
    ASSERT_EQ(criteria.FieldNames(), (QStringList{"CONECTOR", "CAMPO"}));
    EXPECT_EQ(criteria.Fields(1).DataType(), ftString);
    criteria.Append();
    criteria.FieldByName(QStringLiteral("campo")).setAsString(QStringLiteral("NOME"));
    criteria.Post();
    criteria.Append();
    criteria.Fields(0).setAsString(QStringLiteral("E"));
    criteria.Post();
    // Of the two appended rows the first, NOME, is deleted, which leaves the one holding E.
    criteria.First();
    criteria.Delete();
    criteria.ApplyUpdates();
    criteria.CommitUpdates();
    EXPECT_EQ(criteria.RecordCount(), 1);
    EXPECT_EQ(criteria.Fields(0).AsString(), QStringLiteral("E"));
}

}  // namespace
