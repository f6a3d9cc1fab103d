#include "platform/core/datetime.h"

#include <cmath>

namespace platform {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

DateTime DateTime::now() { return fromLocal(QDateTime::currentDateTime()); }

DateTime DateTime::fromLocal(const QDateTime& local) {
    const double day = static_cast<double>(kEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the toolkit keeps the time of day positive.
    return DateTime(day >= 0 ? day + fraction : day - fraction);
}

DateTime DateTime::fromDate(const QDate& date) {
    return DateTime(static_cast<double>(kEpoch.daysTo(date)));
}

QDate DateTime::date() const { return kEpoch.addDays(static_cast<qint64>(std::trunc(days_))); }

QTime DateTime::time() const {
    const double fraction = std::fabs(days_ - std::trunc(days_));
    auto ms = static_cast<int>(std::llround(fraction * kMsPerDay));
    if (ms >= 86400000) ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(ms);
}

QDateTime DateTime::toLocal() const { return QDateTime(date(), time()); }

DateTime DateTime::wholeDays() const { return DateTime(std::trunc(days_)); }

}  // namespace platform
