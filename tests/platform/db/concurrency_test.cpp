/*
 * Checks that one connection can serve two threads at once. A worker inserts pairs of rows in
 * transactions, rolling back every third, while the main thread inserts single rows and sums up
 * what it can see of the worker's. Both count their failures in one atomic, and the final row
 * counts are taken after the worker has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/db/connection.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

constexpr int kRounds = 300;

// A worker and the main (GUI) thread share one connection: statements and whole
// transactions run one after the other, none fails and none sees another's half.
class ConcurrencyTest : public testdb::EngineTest {};

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrencyTest, testdb::allEngines(), testdb::engineName);

TEST_P(ConcurrencyTest, WorkerAndMainThreadShareOneConnection) {
    testdb::Sample sample(GetParam());
    auto db = sample.db;
    std::atomic<int> failures{0};
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            try {
                // Leaving the scope without commit rolls back, and the continue below relies on
                // it: rounds 0, 3, 6 and so on must leave no rows.
                Transaction transaction(*db);
                db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome) VALUES (:id, 'worker')"),
                            {{QStringLiteral("id"), ftInteger, i}});
                db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome) VALUES (:id, 'worker')"),
                            {{QStringLiteral("id"), ftInteger, -i - 1}});
                // Its two rows are only seen together: the pair sums to -1.
                if (i % 3 == 0) continue;
                transaction.commit();
            } catch (...) {
                // An exception leaving the thread function would end the process, so it is counted
                // instead.
                ++failures;
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        try {
            db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome) VALUES (:id, 'gui')"),
                        {{QStringLiteral("id"), ftInteger, 1000 + i}});
            // Rows i and -i - 1 add up to -1 and count as 2 / 2 = 1, so whole pairs give 0. With
            // the first row of round 5 alone it would be 5 + 0.5.
            const Variant sum = testdb::scalar(
                *db, QStringLiteral("SELECT NVL(SUM(id), 0) + COUNT(*) / 2 FROM korva_pcp.lote WHERE nome = 'worker'"));
            if (sum.toNumber() != 0.0) ++failures;
        } catch (...) {
            ++failures;
        }
    }
    worker.join();
    EXPECT_EQ(failures, 0);
    // The quotient is 300 / 3 rounded up: 302 / 3 = 100 rounds rolled back, 200 committed, 400
    // worker rows.
    const int committed = kRounds - (kRounds + 2) / 3;
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote WHERE nome = 'worker'")),
              Variant(2.0 * committed));
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote WHERE nome = 'gui'")),
              Variant(double(kRounds)));
}

}  // namespace
