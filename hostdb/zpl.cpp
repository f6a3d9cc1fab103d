#include "hostdb/zpl.h"

#include <QStringList>

namespace hostdb::internal {

namespace {

constexpr int kBaseDotsPerMm = static_cast<int>(ZplResolution::Dpi203);
constexpr int kFrameThickness = 3;

QString element(const ZplElement& e, const auto& scale)
{
    const QString origin = QStringLiteral("^FO%1,%2").arg(scale(e.x)).arg(scale(e.y));
    switch (e.kind) {
    case ZplElement::Kind::Text:
        return origin + QStringLiteral("^A0N,%1,%2^FD%3^FS").arg(scale(e.height)).arg(scale(e.width)).arg(e.data);
    case ZplElement::Kind::Barcode:
        return origin + QStringLiteral("^BY%1^BCN,%2,Y,N,N^FD%3^FS")
                            .arg(scale(e.width))
                            .arg(scale(e.height))
                            .arg(e.data);
    case ZplElement::Kind::Frame:
        return origin + QStringLiteral("^GB%1,%2,%3^FS")
                            .arg(scale(e.width))
                            .arg(scale(e.height))
                            .arg(scale(kFrameThickness));
    }
    return {};
}

}  // namespace

QString zplProgram(const ZplLabel& label, ZplResolution resolution)
{
    const int dotsPerMm = static_cast<int>(resolution);
    const auto scale = [dotsPerMm](int dots) { return dots * dotsPerMm / kBaseDotsPerMm; };
    QStringList lines{QStringLiteral("^XA"), QStringLiteral("^CI28"),
                      QStringLiteral("^PW%1").arg(scale(label.width)),
                      QStringLiteral("^LL%1").arg(scale(label.length)), QStringLiteral("^LH0,0")};
    for (const ZplElement& e : label.elements) lines << element(e, scale);
    if (!label.quantity.isEmpty()) lines << QStringLiteral("^PQ") + label.quantity;
    lines << QStringLiteral("^XZ");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace hostdb::internal
