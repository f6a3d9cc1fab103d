/*
 * Builds a row of tool buttons from a table and turns each click into a call on the data source's
 * dataset. Which buttons are enabled is worked out anew whenever the source reports a reset, a
 * scroll or a state change, so BtnClick leaves the buttons alone. Called directly, BtnClick checks
 * only that a dataset is there and active, not whether the button is enabled.
 */
#include "platform/ui/dbnavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

using platform::db::Dataset;
using platform::db::DatasetState;

namespace {

struct ButtonInfo {
    NavigateBtn button;
    const char* glyph;
    const char* hint;
};

// The order here is the order on screen. updateButtons looks up each button made from this table
// with at(), so an entry added here needs one there too, or the lookup throws.
const ButtonInfo kButtons[] = {
    {NavigateBtn::nbFirst, "|◀", "Primeiro"}, {NavigateBtn::nbPrior, "◀", "Anterior"},
    {NavigateBtn::nbNext, "▶", "Próximo"},    {NavigateBtn::nbLast, "▶|", "Último"},
    {NavigateBtn::nbInsert, "+", "Inserir"},  {NavigateBtn::nbDelete, "−", "Excluir"},
    {NavigateBtn::nbEdit, "✎", "Alterar"},    {NavigateBtn::nbPost, "✔", "Gravar"},
    {NavigateBtn::nbCancel, "✖", "Cancelar"},
};

}  // namespace

bool ConfirmRecordDelete() {
    // Only mrOk counts as yes; any other result keeps the row.
    return MessageDlg(QStringLiteral("Excluir o registro?"), MsgDlgType::mtConfirmation,
                      {MsgDlgBtn::mbOK, MsgDlgBtn::mbCancel}) == mrOk;
}

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ButtonInfo& info : kButtons) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(info.glyph));
        b->setToolTip(QString::fromUtf8(info.hint));
        b->setAutoRaise(true);
        b->setMinimumSize(24, 24);
        layout->addWidget(b);
        buttons_[info.button] = b;
        // The click comes long after the loop has ended, so the lambda takes its own copy of the
        // button's id.
        const NavigateBtn which = info.button;
        connect(b, &QToolButton::clicked, this, [this, which] { guarded(this, [&] { BtnClick(which); }); });
    }
    updateButtons();
}

void DBNavigator::setDataSource(DataSource* source) {
    // Without this the former source would go on calling updateButtons.
    if (source_) source_->disconnect(this);
    source_ = source;
    if (source_) {
        for (auto signal : {&DataSource::reset, &DataSource::scrolled, &DataSource::stateChanged}) {
            connect(source_, signal, this, &DBNavigator::updateButtons);
        }
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(std::initializer_list<NavigateBtn> visible) {
    // Buttons not named are hidden and named ones shown, so each call replaces the earlier choice.
    for (auto& [which, b] : buttons_) b->setVisible(std::find(visible.begin(), visible.end(), which) != visible.end());
}

void DBNavigator::BtnClick(NavigateBtn button) {
    Dataset* d = source_ ? source_->DataSet() : nullptr;
    if (!d || !d->Active()) return;
    switch (button) {
        case NavigateBtn::nbFirst: d->First(); break;
        case NavigateBtn::nbPrior: d->Prior(); break;
        case NavigateBtn::nbNext: d->Next(); break;
        case NavigateBtn::nbLast: d->Last(); break;
        case NavigateBtn::nbInsert: d->Insert(); break;
        case NavigateBtn::nbDelete:
            if (ConfirmDelete && !ConfirmRecordDelete()) return;
            d->Delete();
            break;
        case NavigateBtn::nbEdit: d->Edit(); break;
        case NavigateBtn::nbPost: d->Post(); break;
        case NavigateBtn::nbCancel: d->Cancel(); break;
    }
}

void DBNavigator::updateButtons() {
    Dataset* d = source_ ? source_->DataSet() : nullptr;
    const bool active = d && d->Active();
    const bool browsing = active && d->State() == DatasetState::Browse;
    const bool editing = active && !browsing;
    const bool rows = active && d->viewRowCount() > 0;
    // Example: browsing on the first of three rows, with Bof true and Eof false, enables Next,
    // Last, Insert, Delete and Edit, and disables First, Prior, Post and Cancel. Without a dataset
    // browsing is false, which keeps the Bof and Eof calls from touching a null pointer.
    const std::map<NavigateBtn, bool> enabled = {
        {NavigateBtn::nbFirst, browsing && !d->Bof()}, {NavigateBtn::nbPrior, browsing && !d->Bof()},
        {NavigateBtn::nbNext, browsing && !d->Eof()},  {NavigateBtn::nbLast, browsing && !d->Eof()},
        {NavigateBtn::nbInsert, active},               {NavigateBtn::nbDelete, rows},
        {NavigateBtn::nbEdit, browsing && rows},       {NavigateBtn::nbPost, editing},
        {NavigateBtn::nbCancel, editing},
    };
    for (auto& [which, b] : buttons_) b->setEnabled(enabled.at(which));
}

}  // namespace platform::ui
