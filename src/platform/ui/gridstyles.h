#pragma once

#include <QColor>
#include <QFont>
#include <optional>

namespace platform::ui {

// The look of a data grid; an unset entry leaves the platform's own.
struct GridStyles {
    std::optional<QFont> font;
    QColor content, contentText;
    QColor contentEven;  // every second row
    QColor header, headerText;
    QColor footer, footerText;
    QColor group, groupText;
    QColor groupByBox, groupByBoxText;
    QColor selection, selectionText;
};

}  // namespace platform::ui
