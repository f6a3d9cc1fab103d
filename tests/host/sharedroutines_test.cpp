/*
 * Checks the host's shared free functions, from text conversion and the workstation name to
 * sequences, company data and session parameters. Those that need no database run through tables
 * of cases. The others are handed no connection: they find it through an alias named Data_Base,
 * which must hold a connection's handle before they are called and is closed at the end of each
 * test. Sequence failures are provoked on real files, once with a read-only file and once on a
 * full disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using platform::Variant;
using platform::db::BindValue;

namespace {

class SharedRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        connection = hostdb::openMemory(true);
        alias.setHandle(connection->handle());
    }
    void TearDown() override { alias.Close(); }

    void exec(const QString& sql, const std::vector<BindValue>& params = {}) { connection->execute(sql, params); }

    // Declared before the alias so that it is destroyed after it.
    std::shared_ptr<platform::db::Connection> connection;
    platform::db::Database alias{QStringLiteral("Data_Base")};
};

// Four hex digits form one UTF-16 unit with the low byte first: E700AC20 is read as 00E7 and 20AC,
// which gives ç€. An incomplete last group is dropped, so 410042 gives only A, and a group with
// invalid digits such as zz00 becomes a null character. Digits may be in either case.
TEST(HexParaTextoTest, DecodesUtf16DumpsAndNeverRaises) {
    const struct {
        const char* hex;
        QString text;
    } cases[] = {
        {"", QString()},
        {"4", QString()},
        {"41004200", QStringLiteral("AB")},
        {"410042", QStringLiteral("A")},
        {"4100zz00", QString(QStringLiteral("A")) + QChar(0)},
        {"e700", QStringLiteral("ç")},
        {"E700AC20", QStringLiteral("ç€")},
    };
    // A null QString compares equal to an empty one, so the first two cases accept either.
    for (const auto& c : cases) EXPECT_EQ(HexParaTexto(QString::fromLatin1(c.hex)), c.text) << c.hex;
}

TEST(IIfTest, PicksByTheConditionsTruth) {
    EXPECT_EQ(IIf(Variant(1), Variant("a"), Variant("b")).toText(), QStringLiteral("a"));
    EXPECT_EQ(IIf(Variant("False"), Variant("a"), Variant("b")).toText(), QStringLiteral("b"));
    // Text that is no truth value raises an error instead of counting as false and picking the
    // second value.
    EXPECT_THROW(IIf(Variant("talvez"), Variant(), Variant()), platform::ConversionError);
}

// The ClientName variable is used only when it passes the checks; an empty or three-letter name,
// Console, MS Sans Serif and names with ? or ÿ fall back to the computer's name. An accepted name
// keeps its leading spaces and has only its ASCII letters raised, so caçador becomes CAçADOR.
TEST(NomeEstacaoTest, ClientNameRules) {
    // The fallback is built the same way for comparison: cut to 15 characters, then put in
    // capitals.
    const QString computer = QSysInfo::machineHostName().left(15).toUpper();
    const struct {
        const char* clientName;
        QString expected;
    } cases[] = {
        {"", computer},
        {"abc", computer},
        {"Console", computer},
        {"MS Sans Serif", computer},
        {"esta?cao", computer},
        {"estaç\xc3\xbfo", computer},
        {"estacao01x", QStringLiteral("ESTACAO01X")},
        {"  abcd", QStringLiteral("  ABCD")},
        {"caçador", QStringLiteral("CAçADOR")},
    };
    for (const auto& c : cases) {
        qputenv("ClientName", QByteArray(c.clientName));
        EXPECT_EQ(NomeEstacao(), c.expected) << c.clientName;
    }
    qunsetenv("ClientName");
}

TEST_F(SharedRoutines, NomeEmpresaNamesTheCompanyInAsciiCapitals) {
    // Zero and negative codes stand for all companies and give a fixed text, while a positive code
    // without a row, such as 78 below, gives an empty name.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-5), QStringLiteral("<Todas>"));
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (77, 'Frigorífico Açores ltda')"));
    EXPECT_EQ(NomeEmpresa(77), QStringLiteral("FRIGORíFICO AçORES LTDA"));
    EXPECT_EQ(NomeEmpresa(78), QString());
}

TEST_F(SharedRoutines, ProximaSequenciaTakesOneValueOrNamesTheMissingSequence) {
    const double first = ProximaSequencia(QStringLiteral("korva_pcp.sq_pre_etiqueta"));
    // The name is trimmed before use, and the result being exactly one higher shows that a call
    // takes a single value. The starting value is read, not assumed.
    EXPECT_EQ(ProximaSequencia(QStringLiteral(" korva_pcp.sq_pre_etiqueta ")), first + 1);
    try {
        ProximaSequencia(QStringLiteral("  korva_pcp.sq_nao_existe  "));
        FAIL() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence korva_pcp.sq_nao_existe não existe!"));
    }
}

// The sequences' file of a plant database on disk, opened again after `damage` spoilt it.
class SequenceOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Creates the files and closes them again, so a test can change them on disk before
        // reopen().
        hostdb::openFile(path, {})->close();
    }
    void TearDown() override { alias.Close(); }

    // Sequences are kept in a file of their own beside the database, so it can be spoilt while the
    // database itself stays writable.
    QString sequences() const { return path + QStringLiteral("-sequences"); }
    // The routines are installed on this connection object, so a newly opened one needs them again
    // before the alias gets its handle.
    void reopen() {
        connection = platform::db::Connection::open(path);
        hostdb::installRoutines(*connection);
        alias.setHandle(connection->handle());
    }
    QString failure() {
        try {
            ProximaSequencia(QStringLiteral("korva_pcp.sq_pre_etiqueta"));
        } catch (const platform::Exception& e) {
            return e.message();
        }
        // Returned as text so that a call that succeeds shows up as a readable mismatch in the
        // comparison.
        return QStringLiteral("no error");
    }

    QTemporaryDir folder;
    // Built from folder, so it has to stay declared after it.
    const QString path = folder.filePath(QStringLiteral("plant.db"));
    std::shared_ptr<platform::db::Connection> connection;
    platform::db::Database alias{QStringLiteral("Data_Base")};
};

// Root writes to a read-only file unless it gives up overriding file modes; the thread's
// effective capabilities are its own and come back at the end.
class FileModesHold {
public:
    FileModesHold() {
        capget(&header_, saved_);
        // Version 3 of the capability interface spreads the sets over two 32-bit structures, hence
        // the arrays of two. Both bits cleared below lie in the first one.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Only the effective set is reduced. The permitted set keeps both capabilities, and that
        // is what allows the destructor to make them effective again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        capset(&header_, reduced);
    }
    ~FileModesHold() { capset(&header_, saved_); }

private:
    static int capget(__user_cap_header_struct* h, __user_cap_data_struct* d) { return syscall(SYS_capget, h, d); }
    static int capset(__user_cap_header_struct* h, __user_cap_data_struct* d) { return syscall(SYS_capset, h, d); }
    // A process id of 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST_F(SequenceOnDisk, AReadOnlySequencesFileIsSaidToBeReadOnly) {
    ASSERT_TRUE(QFile::setPermissions(sequences(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Has to be in force before reopen(), because file modes are checked when a file is opened,
    // and it lasts until the end of the test.
    const FileModesHold modes;
    reopen();
    EXPECT_EQ(failure().toStdString(), "Sequence korva_pcp.sq_pre_etiqueta não pôde avançar: o arquivo do banco de dados "
                                       "é somente leitura (attempt to write a readonly database)");
}

// PRELABEL_FULL_DISK names a folder on a small file system of its own (the test's
// entry mounts one): the database goes there and a file fills the rest.
TEST(SequenceOnAFullDisk, AFullDiskIsSaidToBeFull) {
    const QString folder = qEnvironmentVariable("PRELABEL_FULL_DISK");
    if (folder.isEmpty()) GTEST_SKIP() << "PRELABEL_FULL_DISK is not set";
    const auto connection = platform::db::Connection::open(folder + QStringLiteral("/plant.db"));
    hostdb::installRoutines(*connection);
    // This database is opened bare, without the demo plant, so dual with its single row and the
    // sequence are created by hand.
    connection->execute(QStringLiteral("CREATE TABLE dual (dummy VARCHAR2(1))"));
    connection->execute(QStringLiteral("INSERT INTO dual (dummy) VALUES ('X')"));
    connection->execute(QStringLiteral("CREATE SEQUENCE korva_pcp.sq_pre_etiqueta"));
    platform::db::Database alias{QStringLiteral("Data_Base")};
    alias.setHandle(connection->handle());
    const QString sequence = QStringLiteral("korva_pcp.sq_pre_etiqueta");
    // Taken while there is still room, as the value to compare with once the disk has been full
    // and freed again.
    const double first = ProximaSequencia(sequence);

    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes 4096 bytes at a time until a write or flush fails. QFile buffers its output, so
    // without the flush a full disk could go unnoticed for some rounds.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    try {
        ProximaSequencia(sequence);
        ADD_FAILURE() << "advanced on a full disk";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message().toStdString(), "Sequence korva_pcp.sq_pre_etiqueta não pôde avançar: o disco está cheio "
                                             "(database or disk is full)");
    }
    filler.close();
    // Gives the space back, so the next call can succeed.
    filler.remove();
    // The failed call used up no number: if first was 1, this call gives 2 and not 3.
    EXPECT_EQ(ProximaSequencia(sequence), first + 1) << "no value was lost";
    // There is no fixture here to close the alias. An assertion that ends the test early leaves
    // that to its destructor.
    alias.Close();
}

TEST_F(SharedRoutines, BuscaCampoAddsTheConditionOnlyWhenGiven) {
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, sif) values (90, 'Um', '123')"));
    const QString table = QStringLiteral("KORVA_FIS.EMPRESA");
    EXPECT_EQ(BuscaCampo(table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, Variant(90)).toText(),
              QStringLiteral("Um"));
    // The key matches company 90, but its SIF is 123, so the extra condition removes the row and
    // the result is null.
    EXPECT_TRUE(BuscaCampo(table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("SIF = '999'"), Variant(90))
                    .isNull());
    // A null key finds no row and gives null, without an error.
    EXPECT_TRUE(BuscaCampo(table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, Variant::null())
                    .isNull());
}

TEST_F(SharedRoutines, CompanyServerTimeAndLayoutStamp) {
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), platform::db::ftFloat, 2.0}});
    const Variant company = EmpresaAtual();
    // The company was bound as the floating-point value 2.0 but comes back as an integer.
    EXPECT_EQ(company.kind(), Variant::Kind::Integer);
    EXPECT_EQ(company.toInteger(), 2);

    const double server = DataHoraServidor().days();
    // Both times are in days, so 1.0 / 24 / 60 allows a difference of one minute.
    EXPECT_NEAR(server, platform::DateTime::now().days(), 1.0 / 24 / 60);

    // Reads the layout's use counter, with null taken as 0 so that a layout never used before can
    // be counted too.
    const auto uses = [&] {
        return connection
            ->execute(QStringLiteral("select nvl(qtde_utilizacao,0) q from korva_ven.layout_exp where id_layout_exp = :id"),
                      {{QStringLiteral("id"), platform::db::ftFloat, hostdb::demo::kLayoutProduct}})
            .rows.at(0)
            .at(0)
            .toNumber();
    };
    const double before = uses();
    // The alias is found although its name is written here in lower case and was registered as
    // Data_Base.
    MarcaUsoLayout(QStringLiteral("data_base"), hostdb::demo::kLayoutProduct);
    EXPECT_EQ(uses(), before + 1);
}

TEST_F(SharedRoutines, LeParametrosSessaoReadsInOrderAndDeletesOnlyPrefixedRows) {
    const QString insert = QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)");
    exec(insert, {{"n", platform::db::ftString, "*BDE*LANGUAGE"}, {"v", platform::db::ftString, "2"}, {"o", platform::db::ftFloat, 2.0}});
    exec(insert, {{"n", platform::db::ftString, "*BDE*DEFAULT COMPANY"}, {"v", platform::db::ftString, "5"}, {"o", platform::db::ftFloat, 1.0}});
    exec(insert, {{"n", platform::db::ftString, "OUTRO"}, {"v", platform::db::ftString, "x"}, {"o", platform::db::ftFloat, 0.0}});
    // DEFAULT COMPANY was inserted second but comes first, in line with its lower n_value. The
    // *BDE* prefix is cut off, and each line, the last included, ends with CR LF.
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("DEFAULT COMPANY=5\r\nLANGUAGE=2\r\n"));
    const auto left = connection->execute(QStringLiteral("select name from korva.korva_session")).rows;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.at(0).at(0).toText(), QStringLiteral("OUTRO"));
    // Reading consumes the parameters: the first call deleted its rows, so the second finds none.
    EXPECT_EQ(LeParametrosSessao(), QString());
}

TEST_F(SharedRoutines, LogotipoEmpresaGivesTheCompanysBitmapOrNone) {
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), platform::db::ftFloat, 1.0}});
    const auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isNull());
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), platform::db::ftFloat, 4242.0}});
    // A company without a logo gives a null pointer, not an empty bitmap, so callers must test the
    // pointer before they use it.
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

}  // namespace
