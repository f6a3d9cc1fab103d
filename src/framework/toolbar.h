#pragma once

#include <QString>

class QFrame;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The house tool bar: a white panel with a 5-pixel strip above a white tool bar and a
// line below, holding flat buttons with the caption under the glyph in bold navy.
struct ToolBarFrame {
    QFrame* panel = nullptr;      // Panel_ToolBar, 37 pixels
    QFrame* topStrip = nullptr;   // Panel_TopToolBar, 5 pixels
    QFrame* toolBar = nullptr;  // ToolBar1, 30 pixels
    QFrame* bevel = nullptr;      // Bevel_Panel
};

ToolBarFrame buildToolBar(QWidget* window, QVBoxLayout* layout);
QToolButton* addToolButton(QFrame* toolBar, const QString& name, const QString& caption, const QString& hint,
                           int width = 65);
// Moves a tool bar's button (or gap) to just before another of the same bar: a derived
// window's buttons go before the base's closing one.
void placeBefore(QWidget* widget, QWidget* before);
// A tool bar gap of the given width.
void addToolSeparator(QFrame* toolBar, const QString& name, int width);

// Enter moves the focus to the next control, or in a data grid to the next column
// (from the last back to the first). Returns whether the key was used up.
bool enterKeyNavigation(QWidget* window, QWidget* active);
