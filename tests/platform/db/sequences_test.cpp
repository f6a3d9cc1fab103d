#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

constexpr int kPerThread = 200;
const QString kSequence = QStringLiteral("korva_pcp.sq_lote_entrada");
const QString kNextval = QStringLiteral("SELECT korva_pcp.sq_lote_entrada.NEXTVAL FROM DUAL");

// Takes values by both roads: the SQL function and the connection's own call.
std::vector<qint64> take(Connection& connection) {
    std::vector<qint64> values;
    for (int i = 0; i < kPerThread; ++i) {
        values.push_back(i % 2 ? connection.nextValue(kSequence)
                               : testdb::scalar(connection, kNextval).toInteger());
    }
    return values;
}

void expectDistinct(const std::vector<qint64>& a, const std::vector<qint64>& b) {
    std::set<qint64> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(all.size(), a.size() + b.size());
}

class SequencesTest : public testdb::EngineTest {};

INSTANTIATE_TEST_SUITE_P(Engines, SequencesTest, testdb::allEngines(), testdb::engineName);

TEST_P(SequencesTest, TwoThreadsOnOneConnectionNeverShareAValue) {
    testdb::Sample sample(GetParam());
    auto db = sample.db;
    db->createSequence(kSequence);
    std::vector<qint64> a, b;
    std::thread worker([&] { a = take(*db); });
    b = take(*db);
    worker.join();
    expectDistinct(a, b);
}

TEST_P(SequencesTest, TwoSessionsOnOneDatabaseNeverShareAValue) {
    testdb::Sample sample(GetParam(), testdb::Sample::Storage::File);
    auto first = sample.db;
    first->createSequence(kSequence, 100);
    auto second = sample.openAnother();
    EXPECT_TRUE(second->hasSequence(kSequence));
    std::vector<qint64> a, b;
    std::thread worker([&] { a = take(*second); });
    b = take(*first);
    worker.join();
    expectDistinct(a, b);
    EXPECT_EQ(*std::min_element(b.begin(), b.end()) >= 100, true);
}

TEST_P(SequencesTest, AValueIsNotHandedOutAgainAfterARollback) {
    testdb::Sample sample(GetParam(), testdb::Sample::Storage::File);
    auto db = sample.db;
    db->createSequence(kSequence);
    qint64 rolledBack = 0;
    {
        Transaction transaction(*db);
        rolledBack = testdb::scalar(*db, kNextval).toInteger();
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->nextValue(kSequence), rolledBack + 1);
    auto reopened = sample.openAnother();
    db->close();
    EXPECT_EQ(reopened->nextValue(kSequence), rolledBack + 2);
}

TEST_P(SequencesTest, EveryNextvalOfASequenceInOneRowIsOneValue) {
    testdb::Sample sample(GetParam());
    auto db = sample.db;
    db->createSequence(kSequence, 1);
    db->createSequence(QStringLiteral("korva_pcp.sq_outra"), 100);
    const QString twice = QStringLiteral(
        "SELECT korva_pcp.sq_lote_entrada.NEXTVAL a, korva_pcp.sq_outra.NEXTVAL o, korva_pcp.sq_lote_entrada.NEXTVAL b "
        "FROM (SELECT 1 FROM dual UNION ALL SELECT 2 FROM dual)");
    const ResultSet r = db->execute(twice);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0], r.rows[0][2]);
    EXPECT_EQ(r.rows[1][0], r.rows[1][2]);
    EXPECT_NE(r.rows[0][0], r.rows[1][0]);
    EXPECT_EQ(r.rows[0][1].toInteger(), 100);

    db->execute(QStringLiteral("CREATE TABLE korva.par (a NUMBER, b NUMBER)"));
    db->execute(QStringLiteral("INSERT INTO korva.par (a, b) VALUES (korva_pcp.sq_lote_entrada.NEXTVAL, "
                               "korva_pcp.sq_lote_entrada.NEXTVAL)"));
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT a - b FROM korva.par")).toNumber(), 0.0);
    EXPECT_EQ(db->nextValue(kSequence), r.rows[1][0].toInteger() + 2);
}

}  // namespace
