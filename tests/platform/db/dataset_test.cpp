/*
 * Exercises a query as an in-memory data set: moving the cursor, reading and editing fields, the
 * events and listener notices that go with each change, and parameters. Open loads the rows, edits
 * need Edit, Insert or Append first, and Post or a cursor move stores them in the cache. Nothing
 * here applies the changes to the table; the tests look at the cached rows, their status and their
 * old values instead. A separate listener test keeps its own row count in step with the notices,
 * as a grid would.
 */
#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

// Opens the cache that cached updates will write back, to check what it keeps.
class CachedQuery : public Query {
public:
    using Query::Query;
    using Status = Row::Status;
    // Holds the rows still in the data set, each with its status, current values and old values.
    const std::vector<Row>& rows() const { return rows_; }
    // Deleted rows move here, out of rows(), and keep the old values that a later delete statement
    // needs to find them.
    const std::vector<Row>& deleted() const { return deleted_; }
};

// Gives each test three rows, numbered 1 to 3 with names lote 1 to lote 3, and a query that is not
// open yet. The events list collects the names of fired events in order.
class DatasetTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        sample = std::make_unique<testdb::Sample>(GetParam());
        db = sample->db;
        testdb::addLotes(*db, 3);
        alias.setHandle(db->handle());
        query.setSQL({QStringLiteral("SELECT id, nome, peso, data_criacao FROM korva_pcp.lote"),
                      QStringLiteral("ORDER BY id")});
        // Each pair joins the address of an event slot with its name, so one loop can hook them
        // all to the same recorder.
        for (auto [event, name] : std::initializer_list<std::pair<Dataset::Event*, const char*>>{
                 {&query.AfterOpen, "AfterOpen"},     {&query.AfterScroll, "AfterScroll"},
                 {&query.BeforeClose, "BeforeClose"}, {&query.AfterClose, "AfterClose"},
                 {&query.OnNewRecord, "OnNewRecord"}, {&query.AfterInsert, "AfterInsert"},
                 {&query.BeforePost, "BeforePost"},   {&query.AfterPost, "AfterPost"},
                 {&query.BeforeDelete, "BeforeDelete"}, {&query.AfterDelete, "AfterDelete"},
                 {&query.AfterEdit, "AfterEdit"}}) {
            *event = [this, name](Dataset&) { events << QString::fromLatin1(name); };
        }
    }

    // Walks the whole set and so moves the cursor: afterwards Eof is true and the cursor rests on
    // the last row.
    QStringList ids() {
        QStringList out;
        for (query.First(); !query.Eof(); query.Next()) out << query.FieldByName(QStringLiteral("ID")).AsString();
        return out;
    }

    std::unique_ptr<testdb::Sample> sample;
    std::shared_ptr<Connection> db;
    Database alias{QStringLiteral("Data_Base")};
    CachedQuery query{QStringLiteral("data_base")};
    QStringList events;
};

INSTANTIATE_TEST_SUITE_P(Engines, DatasetTest, testdb::allEngines(), testdb::engineName);

TEST_P(DatasetTest, Navigation) {
    query.Open();
    EXPECT_EQ(events, (QStringList{"AfterOpen", "AfterScroll"}));
    EXPECT_TRUE(query.Bof());
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3"}));
    // Running past the end does not leave the last row, so RecNo is 3 and the Prior that follows
    // goes to 2.
    EXPECT_EQ(query.RecNo(), 3);
    query.Prior();
    EXPECT_EQ(query.RecNo(), 2);
    query.Last();
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.Fields(0).AsInteger(), 3);
    query.First();
    // Already on the first row, so the cursor stays there and Bof turns true.
    query.Prior();
    EXPECT_TRUE(query.Bof());
    EXPECT_EQ(query.RecNo(), 1);
    EXPECT_TRUE(query.Locate(QStringLiteral("nome"), QStringLiteral("lote 2")));
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_TRUE(query.Locate(QStringLiteral("PESO"), 4.5));
    EXPECT_EQ(query.RecNo(), 3);
    // Column names ignore letter case but text values do not. A search without a match returns
    // false and leaves the cursor where it was.
    EXPECT_FALSE(query.Locate(QStringLiteral("nome"), QStringLiteral("LOTE 2")));
    EXPECT_EQ(query.RecNo(), 3);
}

TEST_P(DatasetTest, FieldsReadTheCurrentRow) {
    query.Open();
    const Field& data = query.FieldByName(QStringLiteral("data_criacao"));
    EXPECT_EQ(data.DataType(), ftDateTime);
    // The sample rows carry no creation date. A Null reads as zero, an empty date or an empty
    // string depending on the accessor, so IsNull is needed to tell it from a real zero.
    EXPECT_TRUE(data.IsNull());
    EXPECT_EQ(data.AsFloat(), 0.0);
    EXPECT_EQ(data.AsInteger(), 0);
    EXPECT_EQ(data.AsDateTime(), DateTime());
    EXPECT_EQ(data.AsString(), QString());
    EXPECT_EQ(query.FieldByName(QStringLiteral("peso")).AsFloat(), 1.5);
    EXPECT_EQ(query.FieldNames(), (QStringList{"ID", "NOME", "PESO", "DATA_CRIACAO"}));
    try {
        query.FieldByName(QStringLiteral("nao_ha"));
        FAIL() << "an unknown field must fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'nao_ha' not found"));
    }
    query.Close();
    EXPECT_THROW(query.FieldByName(QStringLiteral("id")).Value(), Exception);
}

TEST_P(DatasetTest, EditingKeepsOldValuesAndRowStatus) {
    query.Open();
    // Drops what Open recorded, so the list checked below starts with the first Edit.
    events.clear();
    query.Edit();
    query.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("novo"));
    // Text given to a number field is read with a decimal comma, and the cache holds the number
    // 2.25.
    query.FieldByName(QStringLiteral("peso")).setAsString(QStringLiteral("2,25"));
    query.Post();
    query.Edit();
    query.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("outro"));
    query.Post();
    const auto& edited = query.rows()[0];
    EXPECT_EQ(edited.status, CachedQuery::Status::Modified);
    // Two posted edits took the name from lote 1 to novo and then outro. The old value stays the
    // one loaded from the database, since that is what the stored row still holds.
    EXPECT_EQ(edited.oldValues[1], Variant(QStringLiteral("lote 1")));
    EXPECT_EQ(edited.values[1], Variant(QStringLiteral("outro")));
    EXPECT_EQ(edited.values[2], Variant(2.25));

    query.Append();
    query.FieldByName(QStringLiteral("id")).setAsInteger(9);
    query.Post();
    EXPECT_EQ(query.RecordCount(), 4);
    EXPECT_EQ(query.rows().back().status, CachedQuery::Status::Inserted);
    EXPECT_EQ(query.RecNo(), 4);

    query.First();
    query.Delete();
    query.Insert();
    query.Cancel();
    EXPECT_EQ(query.RecordCount(), 3);
    ASSERT_EQ(query.deleted().size(), 1u);
    // The row was called outro when it was deleted, yet the loaded name is the one kept.
    EXPECT_EQ(query.deleted()[0].oldValues[1], Variant(QStringLiteral("lote 1")));
    // In order: two rounds of Edit and Post give six events, Append three and its Post two, First
    // one scroll, Delete three and Insert three. Cancel fires none of the recorded events.
    EXPECT_EQ(events, (QStringList{"AfterEdit", "BeforePost", "AfterPost", "AfterEdit", "BeforePost",
                                   "AfterPost", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
                                   "AfterPost", "AfterScroll", "BeforeDelete", "AfterDelete", "AfterScroll",
                                   "OnNewRecord", "AfterInsert", "AfterScroll"}));
    // Cancel returned the query to browsing, where writing to a field is an error.
    EXPECT_THROW(query.FieldByName(QStringLiteral("id")).setAsInteger(1), Exception);
}

TEST_P(DatasetTest, MovingPostsChangesAndDropsUntouchedNewRows) {
    query.Open();
    // The new row goes in before row 1 and nothing is typed into it. Next drops it, which leaves
    // row 1 current again, and then moves on to row 2.
    query.Insert();
    query.Next();
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.RecNo(), 2);
    query.Edit();
    query.FieldByName(QStringLiteral("nome")).setAsString(QString());
    query.Next();
    EXPECT_EQ(query.State(), DatasetState::Browse);
    query.Prior();
    // The move posted the edit, and the empty text reads back as Null.
    EXPECT_TRUE(query.FieldByName(QStringLiteral("nome")).IsNull());
    query.Edit();
    // The conversion happens on assignment, so a bad number fails here and not at Post.
    EXPECT_THROW(query.FieldByName(QStringLiteral("peso")).setAsString(QStringLiteral("x")), ConversionError);
}

// A grid reads the rows whenever it hears of a change: at every notification the list
// (the row being inserted included) must read whole, and match what it was told.
TEST_P(DatasetTest, ListenersSeeAConsistentListAtEveryChange) {
    query.Open();
    QStringList heard;
    // A running count kept from the notices alone; it must equal the real count at each notice.
    int shown = query.viewRowCount();
    query.addListener([&](DatasetChange change, int where) {
        const int count = query.viewRowCount();
        for (int row = 0; row < count; ++row) query.viewValue(row, 1);
        if (change == DatasetChange::RowInserted) ++shown;
        if (change == DatasetChange::RowRemoved) --shown;
        EXPECT_EQ(count, shown);
        // Scroll and state notices still go through the checks above but stay out of the log. The
        // number after the colon is a column index for FieldValue and a row index for the row
        // notices.
        if (change != DatasetChange::Scrolled && change != DatasetChange::State) heard << QStringLiteral("%1:%2").arg(int(change)).arg(where);
    });
    query.Edit();
    query.FieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("x"));
    query.Post();
    query.Insert();
    query.Cancel();
    query.Append();
    query.FieldByName(QStringLiteral("id")).setAsInteger(7);
    query.Post();
    query.moveToViewRow(0);
    query.Insert();
    // The index counts the new row: the view holds new, 1, 2, 3, 7, so index 2 is id 2. Once the
    // new row is gone id 2 sits at index 1, which is where the Delete below reports its removal.
    query.moveToViewRow(2);  // the untouched new row goes, the rows below move up
    EXPECT_EQ(query.FieldByName(QStringLiteral("id")).AsInteger(), 2);
    query.Delete();
    const auto code = [](DatasetChange c, int where) { return QStringLiteral("%1:%2").arg(int(c)).arg(where); };
    // Column 1 of row 0 is edited and posted; a row comes and goes at 0; the appended row lands at
    // index 3, gets its id in column 0 and is posted; the untouched row comes and goes at 0; id 2
    // leaves from index 1.
    EXPECT_EQ(heard, (QStringList{code(DatasetChange::FieldValue, 1), code(DatasetChange::RowChanged, 0),
                                  code(DatasetChange::RowInserted, 0), code(DatasetChange::RowRemoved, 0),
                                  code(DatasetChange::RowInserted, 3), code(DatasetChange::FieldValue, 0),
                                  code(DatasetChange::RowChanged, 3), code(DatasetChange::RowInserted, 0),
                                  code(DatasetChange::RowRemoved, 0), code(DatasetChange::RowRemoved, 1)}));
}

TEST_P(DatasetTest, QueryParametersAndExecSql) {
    query.setSQL({QStringLiteral("SELECT nome FROM korva_pcp.lote WHERE id = :id AND nome <> :nome")});
    query.ParamByName(QStringLiteral("ID")).setAsFloat(2);
    query.ParamByName(QStringLiteral("nome")).setAsString(QStringLiteral("x"));
    // Adding a line must keep the values already given to id and nome, as they are not set again
    // before Open.
    query.addSQL(QStringLiteral("AND peso > :peso"));
    query.ParamByName(QStringLiteral("peso")).setAsFloat(0);
    query.Open();
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.Fields(0).AsString(), QStringLiteral("lote 2"));
    // The text is split at the line break into two lines and closes the query. The id parameter
    // exists in both statements, so its value 2 carries over.
    query.setSQLText(QStringLiteral("DELETE korva_pcp.lote\r\nWHERE id >= :id"));
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.SQL().size(), 2);
    EXPECT_EQ(query.Params()[0].Value(), Variant(2.0));
    query.ExecSQL();
    // With id at 2 the condition id >= :id takes rows 2 and 3.
    EXPECT_EQ(query.RowsAffected(), 2);
    EXPECT_FALSE(query.Active());
    // Opening a statement that returns no rows is allowed: it leaves an empty data set without
    // fields.
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_EQ(query.FieldCount(), 0);
}

}  // namespace
