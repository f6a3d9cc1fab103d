#pragma once

// Lookup dialogs shown for real on the list fixture's database: message boxes are
// answered OK and recorded, errors that reach the application's handler recorded.

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "framework/lookupdialog.h"
#include "listfixture.h"
#include "support/qstringprinter.h"
#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

class LookupFixture : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // Message boxes are answered OK; the lookup dialogs really show.
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& request) -> std::optional<int> {
            if (qobject_cast<LookupDialog*>(request.window)) return std::nullopt;
            shown << request.text;
            return platform::ui::mrOk;
        });
        platform::ui::setExceptionHook(
            [this](QObject*, const std::exception& error) { errors << platform::messageOf(error); });
    }
    void TearDown() override {
        platform::ui::setExceptionHook(nullptr);
        ListFixture::TearDown();
    }

    // Runs `open` while `script` drives the shown dialog; a dialog the script leaves
    // open is cancelled, and that counts as a failure.
    template <typename Open>
    auto whileShown(LookupDialog& dialog, std::function<void()> script, Open open) {
        QTimer::singleShot(0, &dialog, [&dialog, script] {
            script();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the script left the dialog open";
                dialog.B_Cancela->click();
            }
        });
        return open();
    }

    static QTableView& table(LookupDialog& dialog) {
        return dialog.findChild<platform::ui::DataGrid*>()->table();
    }

    static void clickTitle(LookupDialog& dialog, const QString& field) {
        auto* grid = dialog.findChild<platform::ui::DataGrid*>();
        for (platform::ui::GridColumn* column : grid->Columns()) {
            if (column->FieldName() != field) continue;
            QHeaderView* header = grid->table().horizontalHeader();
            const int section = grid->indexOf(column);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
            return;
        }
        ADD_FAILURE() << "no column " << field.toStdString();
    }

    // As the operator does it: press and release, then the double click.
    static void doubleClickCell(LookupDialog& dialog, int row, int column) {
        QTableView& view = table(dialog);
        const QPoint at = view.visualRect(view.model()->index(row, column)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }

    static QStringList names(platform::db::Query& query) {
        QStringList out;
        const int current = query.RecNo();
        for (query.First(); !query.Eof(); query.Next()) out << query.FieldByName(QStringLiteral("NOME")).AsString();
        query.setRecNo(current);
        return out;
    }

    static QStringList comboItems(QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }

    QStringList errors;
};

