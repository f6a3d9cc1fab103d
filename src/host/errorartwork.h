#pragma once

#include <QPixmap>

// The error dialog's own artwork, drawn rather than shipped as bitmaps.
QPixmap errorBackground(const QSize& size);
QPixmap errorIcon(const QSize& size);
