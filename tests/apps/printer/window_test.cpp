/*
 * Drives a printer window as the program would, by handing it received labels, and reads the
 * result back from its child widgets. A label enters through addLabel() and is listed at once,
 * while the preview, the ZPL text and the notes follow when the event loop runs. Hence settle()
 * comes between a change of label or selection and the checks on what is shown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "printerwindow.h"

using virtualprinter::ReceivedLabel;

namespace {

// Only the second varies, which is enough to tell the list lines apart.
ReceivedLabel label(int second, const QByteArray& zpl) {
    return {QDateTime(QDate(2026, 1, 2), QTime(10, 15, second)), zpl, true, 0};
}

// The window draws the selected label once the labels of a burst are in.
void settle() { QCoreApplication::processEvents(); }

// Hidden labels do not count, so a note left in a label that is no longer displayed is not taken
// for a current one. The text must match in full.
bool showsNote(const PrinterWindow& window, const QString& note) {
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        if (l->isVisibleTo(&window) && l->text() == note) return true;
    }
    return false;
}

}  // namespace

TEST(PrinterWindow, ListsTheLabelsAndShowsTheSelectedOneWithItsZpl) {
    PrinterWindow window(9100, 203);
    window.show();
    // The widgets are found by type, as the test has no names for them.
    auto* list = window.findChild<QListWidget*>();
    auto* zpl = window.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(list && zpl);

    window.addLabel(label(2, "^XA^PW800^LL560^FO10,10^A0N,30,30^FDUM^FS^XZ"));
    window.addLabel(label(3, "^XA^PQ3^FO10,10^XGR:LOGO.GRF,1,1^FS^XZ"));
    ASSERT_EQ(list->count(), 2);
    // 800 / 8 = 100 mm wide and 560 / 8 = 70 mm high; the next label gives no size and gets the
    // default.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("10:15:02  100 × 70 mm  1 copy"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("10:15:03  100 × 150 mm  3 copies"));
    // The newest label is shown, what could not be drawn under it.
    settle();
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(zpl->toPlainText(), QStringLiteral("^XA^PQ3^FO10,10^XGR:LOGO.GRF,1,1^FS^XZ"));
    EXPECT_TRUE(showsNote(window, QStringLiteral("not drawn: ^XG R:LOGO.GRF (no such graphic is stored)")));

    // While an older label is looked at, a new one does not take its place.
    list->setCurrentRow(0);
    settle();
    EXPECT_EQ(zpl->toPlainText(), QStringLiteral("^XA^PW800^LL560^FO10,10^A0N,30,30^FDUM^FS^XZ"));
    // The note belonged to the other label and has to go with it.
    EXPECT_FALSE(showsNote(window, QStringLiteral("not drawn: ^XG R:LOGO.GRF (no such graphic is stored)")));
    window.addLabel(label(4, "^XA^FDTRES^FS^XZ"));
    settle();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->count(), 3);
}

TEST(PrinterWindow, ListsWhatADownloadStoredAndDrawsTheLabelsThatUseIt) {
    PrinterWindow window(9100, 203);
    window.show();
    auto* list = window.findChild<QListWidget*>();
    // Eight bytes at two to a row: four rows of 16 dots.
    window.addLabel(label(2, "~DGR:LOGO.GRF,8,2,FFFFF000F0000FFF"));
    // Drawn with what the first label stored, so the order of the two calls matters.
    window.addLabel(label(3, "^XA^PW800^LL560^FO10,10^XGR:LOGO.GRF,1,1^FS^XZ"));
    settle();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("10:15:02  stored R:LOGO.GRF"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("10:15:03  100 × 70 mm  1 copy"));
    EXPECT_FALSE(showsNote(window, QStringLiteral("not drawn: ^XG R:LOGO.GRF (no such graphic is stored)")));
}
