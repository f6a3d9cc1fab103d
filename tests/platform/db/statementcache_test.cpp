#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "testdatabase.h"

// A connection keeps its prepared statements for the next run of the same text. These
// tests run the same texts again and again and check that nothing of one run leaks
// into another: bindings, a run still going on, the table's former shape, the file.

using namespace platform;
using namespace platform::db;

namespace {

const QString kLotes = QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote");

void fillLotes(Connection& db, int count) {
    for (int id = 1; id <= count; ++id) {
        db.execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome, peso) VALUES (:id, 'lote ' || :id, :id * 1.5)"),
                   {{QStringLiteral("id"), ftInteger, id}});
    }
}

QString joined(const ResultSet& result, size_t column) {
    QStringList values;
    for (const auto& row : result.rows) values << row.at(column).toText();
    return values.join(QLatin1Char(','));
}

// "NAME type size" of every column.
std::string shape(const ResultSet& result) {
    QStringList columns;
    for (const ColumnInfo& c : result.columns) {
        columns << QStringLiteral("%1 %2 %3").arg(c.name).arg(ordinal(c.type)).arg(c.size);
    }
    return columns.join(QStringLiteral(", ")).toStdString();
}

TEST(StatementCacheTest, SameTextWithOtherBindingsGivesTheirRows) {
    auto db = testdb::openSample();
    fillLotes(*db, 5);
    db->registerFunction(QStringLiteral("korva.recusa"), [](Connection&, const RoutineArgs& a) -> Variant {
        if (a.at(0) == a.at(1)) throw DatabaseError(QStringLiteral("ORA-20003: recusado"));
        return a.at(0);
    });
    const QString sql = QStringLiteral(
        "SELECT id, korva.recusa(nome, :recusar) nome FROM korva_pcp.lote "
        "WHERE peso >= :minimo AND nome LIKE :padrao ORDER BY id");
    struct Case {
        double minimo;
        const char* padrao;
        const char* recusar;  // the routine fails on this name
        const char* ids;      // nullptr: the statement fails
    };
    const Case cases[] = {
        {0, "lote%", "", "1,2,3,4,5"}, {0, "lote%", "lote 3", nullptr}, {4.5, "lote%", "", "3,4,5"},
        {0, "lote 2", "", "2"},        {5, "%", "lote 3", "4,5"},      {100, "%", "", ""},
        {0, "x%", "lote 1", ""},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << c.minimo << " " << c.padrao << " "
                                            << c.recusar);
            const std::vector<BindValue> params{
                {QStringLiteral("minimo"), ftFloat, c.minimo},
                {QStringLiteral("padrao"), ftString, QString::fromLatin1(c.padrao)},
                {QStringLiteral("recusar"), ftString, QString::fromLatin1(c.recusar)},
            };
            if (!c.ids) {
                EXPECT_THROW(db->execute(sql, params), DatabaseError);
                continue;
            }
            const ResultSet r = db->execute(sql, params);
            EXPECT_EQ(joined(r, 0).toStdString(), c.ids);
            for (const auto& row : r.rows) EXPECT_EQ(row[1], Variant(QStringLiteral("lote ") + row[0].toText()));
        }
    }
}

TEST(StatementCacheTest, MoreTextsThanTheCacheHoldsStayRight) {
    auto db = testdb::openSample();
    constexpr int kTexts = 600;  // several times what the cache keeps
    // The second round goes backwards: first texts still cached, then evicted ones.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kTexts; ++i) {
            const int k = round == 0 ? i : kTexts - 1 - i;
            const QString sql = QStringLiteral("SELECT :v + %1 FROM dual").arg(k);
            ASSERT_EQ(testdb::scalar(*db, sql, {{QStringLiteral("v"), ftInteger, round}}), Variant(double(k + round)))
                << sql.toStdString();
        }
    }
}

// A routine called by a statement runs the very same text while the outer run is still
// reading its rows, and may change the schema meanwhile.
TEST(StatementCacheTest, ARoutineRunsTheSameTextInsideTheStatement) {
    for (const bool ddl : {false, true}) {
        SCOPED_TRACE(ddl ? "with DDL inside" : "without DDL");
        auto db = testdb::openSample();
        fillLotes(*db, 4);
        const QString sql = QStringLiteral(
            "SELECT id, korva.ate_aqui(id) ids FROM korva_pcp.lote WHERE id <= :ate ORDER BY id");
        bool inside = false;
        int tables = 0;
        db->registerFunction(QStringLiteral("korva.ate_aqui"), [&](Connection& c, const RoutineArgs& a) -> Variant {
            if (inside) return Variant::null();
            inside = true;
            if (ddl) c.execute(QStringLiteral("CREATE TABLE korva.aninhada_%1 (a NUMBER)").arg(++tables));
            const ResultSet nested = c.execute(sql, {{QStringLiteral("ate"), ftInteger, a.at(0)}});
            inside = false;
            return Variant(joined(nested, 0));
        });
        for (int round = 0; round < 2; ++round) {
            const ResultSet r = db->execute(sql, {{QStringLiteral("ate"), ftInteger, 3}});
            EXPECT_EQ(joined(r, 0).toStdString(), "1,2,3");
            ASSERT_EQ(r.rows.size(), 3u);
            EXPECT_EQ(r.rows[0][1], Variant(QStringLiteral("1")));
            EXPECT_EQ(r.rows[1][1], Variant(QStringLiteral("1,2")));
            EXPECT_EQ(r.rows[2][1], Variant(QStringLiteral("1,2,3")));
        }
        EXPECT_EQ(testdb::scalar(*db, kLotes), Variant(4.0));
    }
}

// The schema changes between two runs of a cached SELECT *, on the same connection or
// on another one sharing the file: every run reports the table as it is then.
TEST(StatementCacheTest, SchemaChangesBetweenRunsShowInTheColumns) {
    struct Step {
        const char* ddl;
        const char* columns;  // nullptr: there is no table
    };
    const Step steps[] = {
        {"CREATE TABLE korva.forma (a NUMBER(9))", "A 3 0"},
        {"ALTER TABLE korva.forma ADD b VARCHAR2(12)", "A 3 0, B 1 12"},
        {"DROP TABLE korva.forma", nullptr},
        {"CREATE TABLE korva.forma (c DATE, a VARCHAR2(3))", "C 11 0, A 1 3"},
        {"ALTER TABLE korva.forma RENAME COLUMN c TO d", "D 11 0, A 1 3"},
    };
    const QString select = QStringLiteral("SELECT * FROM korva.forma");
    for (const bool otherConnection : {false, true}) {
        SCOPED_TRACE(otherConnection ? "DDL on another connection" : "DDL on the same connection");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("host.db"));
        auto db = testdb::openSample(path);
        auto other = Connection::open(path);
        other->registerSchema(QStringLiteral("korva"));
        Connection& ddl = otherConnection ? *other : *db;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.ddl);
            ddl.execute(QString::fromLatin1(step.ddl));
            if (!step.columns) {
                EXPECT_THROW(db->execute(select), DatabaseError);
                continue;
            }
            for (int run = 0; run < 2; ++run) EXPECT_EQ(shape(db->execute(select)), step.columns);
        }
    }
}

// A text run again from the same buffer is translated again once the names it may use
// change: a routine registered after a refused run is called, and stays called.
TEST(StatementCacheTest, TheSameTextSeesRoutinesRegisteredSinceItsLastRun) {
    auto db = testdb::openSample();
    const QString sql = QStringLiteral("SELECT korva.dobro(2) FROM dual");
    EXPECT_THROW(db->execute(sql), DatabaseError);
    db->registerFunction(QStringLiteral("korva.dobro"),
                         [](Connection&, const RoutineArgs& a) { return Variant(a.at(0).toNumber() * 2); });
    for (int run = 0; run < 2; ++run) EXPECT_EQ(db->execute(sql).rows.at(0).at(0).toNumber(), 4.0);
}

// Closing finalises the cached statements, so SQLite really closes the file: as the last
// connection of a WAL database, it checkpoints and removes the log.
TEST(StatementCacheTest, ClosingWithCachedStatementsClosesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("host.db"));
    auto db = testdb::openSample(path);
    fillLotes(*db, 3);
    db->execute(QStringLiteral("BEGIN korva.pkg_teste.valor := :v; END;"), {{QStringLiteral("v"), ftInteger, 1}});
    EXPECT_EQ(testdb::scalar(*db, kLotes), Variant(3.0));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));

    auto reopened = Connection::open(path);
    reopened->registerSchema(QStringLiteral("korva_pcp"));
    EXPECT_EQ(testdb::scalar(*reopened, kLotes), Variant(3.0));
    reopened->close();
    ASSERT_TRUE(QFile::remove(path));
    auto fresh = Connection::open(path);
    fresh->registerSchema(QStringLiteral("korva_pcp"));
    EXPECT_THROW(fresh->execute(kLotes), DatabaseError);
}

}  // namespace
