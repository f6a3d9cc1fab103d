#include "host/errorartwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kNavy(0x1f, 0x3a, 0x68);
const QColor kPale(0xdc, 0xe6, 0xf4);

}  // namespace

// White card with a pale blue band down the left and a navy frame.
QPixmap errorBackground(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, kPale);
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, 150, size.height()), band);
    painter.setPen(QPen(kNavy, 2));
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    painter.setPen(QPen(kPale, 1));
    painter.drawLine(159, 66, size.width() - 15, 66);
    return pixmap;
}

// An amber warning triangle with an exclamation mark.
QPixmap errorIcon(const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 4, -3, -4);
    QPainterPath triangle;
    triangle.moveTo(box.center().x(), box.top());
    triangle.lineTo(box.right(), box.bottom());
    triangle.lineTo(box.left(), box.bottom());
    triangle.closeSubpath();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0xff, 0xd8, 0x4d));
    fill.setColorAt(1, QColor(0xf0, 0xa0, 0x10));
    painter.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    const qreal x = box.center().x();
    painter.setPen(QPen(kNavy, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, box.top() + box.height() * 0.35), QPointF(x, box.top() + box.height() * 0.68));
    painter.drawPoint(QPointF(x, box.top() + box.height() * 0.84));
    return pixmap;
}
