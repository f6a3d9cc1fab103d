/*
 * Turns a list of stored labels into a read-only table in the operator's language and hands back
 * the operator's choice as the dialog's result code. The rows are copied into table items while
 * the constructor runs, so the list is not needed once it returns. No label is printed or
 * discarded here: a button only ends the dialog through done(), and acting on the code is left to
 * the caller.
 */
#include "prelabel/unconfirmeddialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/dateformat.h"
#include "platform/ui/guard.h"
#include "platform/ui/langdispatcher.h"

namespace preetiqueta {

namespace {

// Portuguese, Spanish, English.
const QStringList kTitle = {QStringLiteral("Pré-etiquetas não confirmadas"), QStringLiteral("Pre-etiquetas no confirmadas"),
                            QStringLiteral("Unconfirmed pre-labels")};
const QStringList kHeading = {
    QStringLiteral("Estas pré-etiquetas desta estação foram gravadas, mas a impressão não foi confirmada:"),
    QStringLiteral("Estas pre-etiquetas de esta estación fueron grabadas, pero la impresión no fue confirmada:"),
    QStringLiteral("These pre-labels of this station were stored, but their printing was never confirmed:")};
// One entry a column, in the order in which cells() gives its values. The table takes its column
// count from this array, so a value added to cells() alone would fall outside the table, and a
// reordering here alone would put data under the wrong heading.
const QStringList kColumns[] = {
    {QStringLiteral("Produto"), QStringLiteral("Producto"), QStringLiteral("Product")},
    {QStringLiteral("Descrição"), QStringLiteral("Descripción"), QStringLiteral("Description")},
    {QStringLiteral("Número"), QStringLiteral("Número"), QStringLiteral("Number")},
    {QStringLiteral("Hora"), QStringLiteral("Hora"), QStringLiteral("Time")},
    {QStringLiteral("Porta"), QStringLiteral("Puerto"), QStringLiteral("Port")},
};
const QStringList kPrintNow = {QStringLiteral("&Imprimir agora"), QStringLiteral("&Imprimir ahora"), QStringLiteral("&Print now")};
const QStringList kTakeBack = {QStringLiteral("&Descartar"), QStringLiteral("&Descartar"), QStringLiteral("&Discard")};
const QStringList kLater = {QStringLiteral("Depois"), QStringLiteral("Después"), QStringLiteral("Later")};

// The language is looked up at each call, so a dialog takes the one active when it is built and
// keeps it while open. With no current dispatcher, language number 1 is used.
QString translated(const QStringList& texts) {
    const auto* dispatcher = platform::ui::LangDispatcher::current();
    return platform::ui::pickTranslation(texts, dispatcher ? dispatcher->ActiveLanguage() : 1);
}

// The 'f' format with no decimals writes the identifier out in full: 12345678 stays "12345678",
// where the default format for a double would give "1.23457e+07".
QStringList cells(const labeljournal::Unconfirmed& row) {
    return {row.codigoProduto, row.descricao, QString::number(row.idPreEtiqueta, 'f', 0),
            platform::formatDateTime(row.dataCriacao), row.porta};
}

}  // namespace

QString UnconfirmedDialog::heading() { return translated(kHeading); }

UnconfirmedDialog::UnconfirmedDialog(QWidget* parent, const std::vector<labeljournal::Unconfirmed>& rows)
    : QDialog(parent), table_(new QTableWidget(static_cast<int>(rows.size()), std::size(kColumns), this)) {
    setObjectName(QStringLiteral("F_PreEtiquetasNaoConfirmadas"));
    setWindowTitle(translated(kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(heading(), this);
    text->setWordWrap(true);
    layout->addWidget(text);

    QStringList headers;
    for (const QStringList& column : kColumns) headers << translated(column);
    table_->setHorizontalHeaderLabels(headers);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList values = cells(rows[r]);
        for (int c = 0; c < values.size(); ++c) table_->setItem(r, c, new QTableWidgetItem(values[c]));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(this);
    // The array lives only while the constructor runs, but its text references are used within
    // that time.
    const struct {
        const QStringList& text;
        int result;
    } choices[] = {{kPrintNow, PrintNow}, {kTakeBack, TakeBack}, {kLater, Rejected}};
    for (const auto& choice : choices) {
        QPushButton* button = buttons->addButton(translated(choice.text), QDialogButtonBox::ActionRole);
        // ActionRole makes the button box emit neither accepted nor rejected, so this handler is
        // what closes the dialog. It holds its own copy of the result because the click comes long
        // after `choices` is gone. "Depois" gives Rejected, the same code as closing the window
        // with Escape.
        platform::ui::connectGuarded(button, &QPushButton::clicked, this, [this, result = choice.result](auto&&...) { done(result); });
    }
    layout->addWidget(buttons);
    resize(760, 320);
}

}  // namespace preetiqueta
