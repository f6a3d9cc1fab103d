/*
 * Supplies what the list tests share: a way to read the output of command-line tools, an in-memory
 * database with four items, user rights, and scripted answers to modal windows. SetUp creates the
 * table before it hands the connection to the alias, and TearDown removes the answerer.
 */
#include "listfixture.h"

#include <QProcess>

#include "hostdb/hostdb.h"
#include "platform/core/formatsettings.h"

using namespace platform;
using namespace platform::db;

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits up to Qt's default of 30 seconds. A tool that cannot start gives an empty string, and
    // error output is not returned.
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void ListFixture::SetUp() {
    setFormatSettings(FormatSettings{});
    db = hostdb::openMemory(false);
    db->execute(QStringLiteral("CREATE TABLE korva.item_lista (id NUMBER(9), nome VARCHAR2(40), "
                               "data_criacao DATE, peso NUMBER(10,2))"));
    const struct {
        int id;
        const char* nome;
        QDate data;
        double peso;
    } rows[] = {{1, "Lombo", {2024, 5, 10}, 12.5}, {2, "Picanha", {2024, 5, 11}, 3},
                {3, "Pernil", {2024, 5, 12}, 20}, {4, "Alcatra", {2024, 6, 1}, 7.25}};
    for (const auto& r : rows) {
        db->execute(QStringLiteral("INSERT INTO korva.item_lista VALUES (:id, :nome, :data, :peso)"),
                    {{QStringLiteral("id"), ftInteger, r.id},
                     {QStringLiteral("nome"), ftString, QString::fromLatin1(r.nome)},
                     {QStringLiteral("data"), ftDateTime, DateTime::fromDate(r.data)},
                     {QStringLiteral("peso"), ftFloat, r.peso}});
    }
    alias.setHandle(db->handle());
}

// The function set by answer() captures this and must not stay behind after the test.
void ListFixture::TearDown() { platform::ui::setModalAnswerer(nullptr); }

void ListFixture::setRights(int noInsert, int noUpdate, int noDelete) {
    // Clearing the table first leaves one row, for the session's USER, however often this is
    // called.
    db->execute(QStringLiteral("DELETE FROM korva.direito_usuario"));
    db->execute(QStringLiteral("INSERT INTO korva.direito_usuario VALUES (USER, :i, :u, :d)"),
                {{QStringLiteral("i"), ftInteger, noInsert},
                 {QStringLiteral("u"), ftInteger, noUpdate},
                 {QStringLiteral("d"), ftInteger, noDelete}});
}

QStringList ListFixture::column(const QString& sql) {
    QStringList out;
    // Each row needs at least one column for front(); a statement without rows gives an empty
    // list.
    for (const auto& row : db->execute(sql).rows) out << row.front().toText();
    return out;
}

void ListFixture::answer(int result, std::function<void(const platform::ui::ModalRequest&)> during) {
    // `result` and `during` are captured by value, because the function runs after answer() has
    // returned.
    platform::ui::setModalAnswerer([this, result, during](const platform::ui::ModalRequest& request) {
        shown << (request.text.isEmpty() ? request.title : request.text);
        // Calling an empty std::function would throw, and `during` is empty by default.
        if (during) during(request);
        return std::optional<int>(result);
    });
}
