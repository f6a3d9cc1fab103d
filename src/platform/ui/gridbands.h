#pragma once

#include <QWidget>

namespace platform::ui {
class DataGrid;

namespace internal {

// The band captions above the column headers of a banded view.
class BandBar : public QWidget {
public:
    explicit BandBar(DataGrid& grid);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DataGrid& grid_;
};

}  // namespace internal
}  // namespace platform::ui
