/*
 * Feeds database errors to the error dialog over an in-memory host database and checks which of
 * two paths each message takes. A message with the accounting mark has its inconsistencies
 * recorded, listed and cleared, while other messages are translated and shown. The fixture swaps
 * the listing for a callback that notes the row count and the modal loop for an answerer that
 * keeps the text, so a test calls raise() and then reads listedRows and shown. The last test takes
 * the answerer away and works the real dialog through timers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "host/errordialog.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"

using namespace platform::db;

namespace {

const QString kTable = QStringLiteral("korva_fis.inconsistencia_contabilizacao");

// The dialog on an in-memory host database; dialogs are answered and their texts kept.
class ErrorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        alias.setHandle(db->handle());
        dialog.ShowInconsistencies = [this] {
            // The count is taken at the moment of the listing, which is how a test sees that the
            // rows were recorded before it and cleared only later. It comes before the throw, so a
            // failing listing leaves its count too.
            listedRows.push_back(count());
            if (listingFails) throw platform::Exception(QStringLiteral("listing failed"));
        };
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            shown << r.text;
            return platform::ui::mrOk;
        });
    }
    // The answerer is set through a free function and captures this fixture, so it has to be
    // removed before the fixture is destroyed.
    void TearDown() override { platform::ui::setModalAnswerer(nullptr); }

    void raise(const QString& message) { dialog.Translate(nullptr, DatabaseError(message)); }
    int count() { return db->execute(QStringLiteral("select count(*) from ") + kTable).rows[0][0].toInteger(); }
    // Queues a description with the package without touching the table. The row appears there only
    // when the recording block runs, so count() stays at 0 until the handler, or a test, executes
    // that block.
    void pending(const QString& description) {
        hostdb::addPendingInconsistency(*db, {1, platform::DateTime::fromDate(QDate(2026, 3, 2)), 7,
                                              QStringLiteral("NFE"), QStringLiteral("55"), description});
    }

    // Members are destroyed in reverse order, so the dialog and the alias go before the connection
    // whose handle the alias was given.
    std::shared_ptr<Connection> db = hostdb::openMemory(false);
    Database alias{QStringLiteral("Data_Base")};
    TF_Erro dialog;
    QStringList shown;
    std::vector<int> listedRows;
    bool listingFails = false;
};

// The mark is matched with its case and its underscore, wherever it stands in the message: alone
// or after an ORA code it counts, but ctb_online and CTB ONLINE are ordinary errors.
TEST_F(ErrorDialog, OnlyTheExactAccountingMarkTakesTheAccountingPath) {
    struct Case {
        const char* message;
        bool accounting;
    } cases[] = {{"ORA-20001: CTB_ONLINE conta 3.1 sem saldo", true},
                 {"CTB_ONLINE", true},
                 {"ORA-20001: ctb_online conta sem saldo", false},
                 {"ORA-20001: CTB ONLINE", false}};
    for (const Case& c : cases) {
        // The cases share one fixture, so both records are emptied to let the sizes below speak
        // for a single message.
        shown.clear();
        listedRows.clear();
        raise(QString::fromUtf8(c.message));
        // The two paths exclude each other: an accounting message gives one listing and no dialog,
        // any other message one dialog and no listing.
        EXPECT_EQ(listedRows.size(), c.accounting ? 1u : 0u) << c.message;
        EXPECT_EQ(shown.size(), c.accounting ? 0 : 1) << c.message;
    }
}

TEST_F(ErrorDialog, AccountingPathRecordsListsAndClearsAndLeavesTheDialogsTexts) {
    // An ordinary error comes first to fill the dialog's two texts. The accounting error that
    // follows must leave them alone, which could not be seen on an empty dialog.
    raise(QStringLiteral("ORA-00001: unique constraint violated"));
    ASSERT_EQ(shown, QStringList{QStringLiteral("Registro já existe!")});

    pending(QStringLiteral("Conta contábil não encontrada"));
    pending(QStringLiteral("Centro de custo inativo"));
    raise(QStringLiteral("ORA-20999: CTB_ONLINE falhou"));
    EXPECT_EQ(listedRows, std::vector<int>{2});  // recorded before the listing
    EXPECT_EQ(count(), 0);                      // and emptied after it
    // Runs the recording block once more by hand. Descriptions still queued would be written to
    // the table now, so a count of 0 shows that the queue was emptied as well as the table.
    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(count(), 0) << "the package forgot what it had pending";
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Registro já existe!"));
    EXPECT_EQ(dialog.sMensagemTecnica, QStringLiteral("ORA-00001: unique constraint violated"));

    // No inconsistencies: the listing finds none, both blocks still run.
    raise(QStringLiteral("CTB_ONLINE"));
    // The 2 is from the earlier error and the 0 is new: the listing is called even when there is
    // nothing to list.
    EXPECT_EQ(listedRows, (std::vector<int>{2, 0}));

    // The next error overwrites both texts.
    raise(QStringLiteral("ORA-01400: cannot insert NULL"));
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Campo obrigatório não informado!"));
    EXPECT_EQ(dialog.sMensagemTecnica, QStringLiteral("ORA-01400: cannot insert NULL"));
}

TEST_F(ErrorDialog, AFailingListingStillClearsAndShowsTheRawMessage) {
    pending(QStringLiteral("Histórico padrão ausente"));
    listingFails = true;
    raise(QStringLiteral("ORA-20999: CTB_ONLINE lote 12"));
    EXPECT_EQ(listedRows, std::vector<int>{1});
    EXPECT_EQ(count(), 0);
    // The user sees the accounting error that started it all, not the "listing failed" text thrown
    // by the callback.
    EXPECT_EQ(shown, QStringList{QStringLiteral("ORA-20999: CTB_ONLINE lote 12")});
    EXPECT_EQ(dialog.sMensagemTecnica, QStringLiteral("ORA-20999: CTB_ONLINE lote 12"));
}

TEST_F(ErrorDialog, WithoutTheDatabaseTheRawMessageIsShown) {
    // The recording block itself fails: the raw message, no listing.
    db->execute(QStringLiteral("DROP TABLE ") + kTable);
    // Queuing still works without the table, since the write happens later in the recording block,
    // and that is the step that fails.
    pending(QStringLiteral("x"));
    raise(QStringLiteral("CTB_ONLINE sem tabela"));
    EXPECT_TRUE(listedRows.empty());
    EXPECT_EQ(shown, QStringList{QStringLiteral("CTB_ONLINE sem tabela")});

    // Untranslated also when the database knows a text for the message.
    raise(QStringLiteral("ORA-00001: CTB_ONLINE chave duplicada"));
    // The answers pile up in shown within a test, so last() picks the text of the latest error.
    EXPECT_EQ(shown.last(), QStringLiteral("ORA-00001: CTB_ONLINE chave duplicada"));

    // The translation query fails.
    db->execute(QStringLiteral("DROP TABLE korva.traducao_erro"));
    raise(QStringLiteral("ORA-00001: unique constraint violated"));
    EXPECT_EQ(shown.last(), QStringLiteral("ORA-00001: unique constraint violated"));
    // With no translation to be had, the message area falls back to the same raw text that was
    // raised.
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("ORA-00001: unique constraint violated"));
}

// The stand-in's refusing on-line accounting: a stored pre-label fails with CTB_ONLINE and
// leaves inconsistencies of the session's company, which the handler lists and clears.
TEST_F(ErrorDialog, ARefusedPostingListsTheCompanysInconsistencies) {
    // Sets the session's company to 3, the value expected in the first column of the listed rows.
    db->execute(QStringLiteral("BEGIN korva.pkg_korva.set_empresa(3); END;"));
    const QString insert = QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta) values (:id)");
    // This insert succeeds because accounting is not refused yet. It leaves one row, against which
    // the count after the refused insert is compared.
    db->execute(insert, {{QStringLiteral("id"), ftFloat, 41}});
    hostdb::refuseOnlineAccounting(*db);
    QString message;
    try {
        db->execute(insert, {{QStringLiteral("id"), ftFloat, 42}});
    } catch (const DatabaseError& e) {
        message = e.message();
    }
    ASSERT_TRUE(message.contains(QStringLiteral("CTB_ONLINE"))) << message.toStdString();
    // Only row 41 is there: the refused posting took its own insert of 42 back with it.
    EXPECT_EQ(db->execute(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")).rows[0][0].toInteger(), 1);
    std::vector<QStringList> listed;
    // Replaces the fixture's callback and copies the rows while the handler is still listing. Once
    // raise() returns the table is empty, so they could not be read afterwards.
    dialog.ShowInconsistencies = [&] {
        for (const auto& row : db->execute(QStringLiteral("select codigo_empresa, chave, documento, descricao_erro from ") +
                                           kTable).rows) {
            listed.push_back({row[0].toText(), row[1].toText(), row[2].toText(), row[3].toText()});
        }
    };
    raise(message);
    ASSERT_EQ(listed.size(), 3u);
    for (const QStringList& row : listed) {
        // The first three columns are the company, the key and the document, and all three rows
        // point to the refused pre-label 42.
        EXPECT_EQ(row.mid(0, 3), (QStringList{"3", "42", "PE 42"}));
        EXPECT_FALSE(row[3].isEmpty());
    }
    EXPECT_GT(listed.back()[3].size(), 250) << "one description longer than the grid shows";
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(count(), 0);
}

TEST_F(ErrorDialog, CopiesBothMessagesEachLineEndedByCrLf) {
    // The translation is stored with a single line feed, chr(10), between its two lines. The
    // copied text must show that break as CR LF, like the line ends around it.
    db->execute(QStringLiteral("insert into korva.traducao_erro (id_traducao_erro, chave, mensagem) "
                               "values (0, 'ORA-20002', 'Pedido bloqueado.' || chr(10) || 'Fale com o comercial.')"));
    raise(QStringLiteral("ORA-20002: pedido 881"));
    dialog.Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\nPedido bloqueado.\r\nFale com o comercial.\r\n\r\n"
                             "****** Mensagem Técnica ******\r\nORA-20002: pedido 881\r\n"));

    // A translation that comes back null: an empty area.
    db->registerFunction(QStringLiteral("korva.pkg_erro.mensagem_erro"),
                         [](Connection&, const RoutineArgs&) { return platform::Variant::null(); });
    // A null translation counts as an answer, so the area stays empty instead of falling back to
    // the raw message as it does when the query fails.
    raise(QStringLiteral("ORA-20003: sem texto"));
    EXPECT_EQ(dialog.Memo1->toPlainText(), QString());
    dialog.Copiarinformaestcnicas1->trigger();
    // The three line ends after the first heading close the heading, the empty message and the
    // blank line between the blocks.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\n\r\n\r\n"
                             "****** Mensagem Técnica ******\r\nORA-20003: sem texto\r\n"));
}

TEST_F(ErrorDialog, TheSilentAbortNeverReachesTheDialog) {
    dialog.Translate(nullptr, platform::SilentAbort());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(listedRows.empty());
}

// The real dialog: centred, borderless, the message area alone takes the focus, Enter
// there closes it; an error while it is open takes its place instead of a second dialog.
TEST_F(ErrorDialog, TheRealDialogClosesWithEnterAndNeverStacks) {
    // Without the answerer the dialog runs its own event loop, so the raise() further down returns
    // only once the dialog is closed. Both timers must therefore be started before it.
    platform::ui::setModalAnswerer(nullptr);
    EXPECT_EQ(dialog.size(), QSize(479, 208));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mensagem"));
    bool checked = false;
    bool stuck = false;
    // Guards against a hang: if nothing closes the dialog within 10 seconds, this rejects it and
    // the test fails with a message instead of waiting for ever.
    QTimer::singleShot(10000, &dialog, [&] {
        stuck = true;
        dialog.done(QDialog::Rejected);
    });
    // A zero delay fires as soon as an event loop runs, which here is the dialog's own, so the
    // checks happen while it is open.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.Memo1);
        for (QWidget* child : dialog.findChildren<QWidget*>()) {
            // The message area's own inner widgets are left out, since they belong to the one
            // control that may take the focus.
            if (child != dialog.Memo1 && !dialog.Memo1->isAncestorOf(child)) {
                EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
            }
        }
        // Raised from inside the open dialog. The call has to come back at once with the text
        // replaced; a second modal loop would hold it here and Enter would never be sent.
        raise(QStringLiteral("ORA-03113: end-of-file on communication channel"));
        EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("ORA-03113: end-of-file on communication channel"));
        QTest::keyClick(dialog.Memo1, Qt::Key_Return);
        checked = true;
    });
    raise(QStringLiteral("ORA-00054: resource busy"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(stuck) << "Enter did not close the dialog";
    // Tells the two ways of closing apart: Enter accepts the dialog, while the 10-second timer
    // rejects it.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The technical text is that of the nested error, although the first raise() is the one that
    // has just returned.
    EXPECT_EQ(dialog.sMensagemTecnica, QStringLiteral("ORA-03113: end-of-file on communication channel"));
}

}  // namespace
