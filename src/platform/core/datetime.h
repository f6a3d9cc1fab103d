#pragma once

#include <QDateTime>

namespace platform {

// A date-time as the host toolkit counts it: days since 1899-12-30, the fraction
// being the time of day.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    static DateTime now();
    static DateTime fromLocal(const QDateTime& local);
    static DateTime fromDate(const QDate& date);

    constexpr double days() const { return days_; }
    QDateTime toLocal() const;
    QDate date() const;
    QTime time() const;
    // The day alone, time of day cut off.
    DateTime wholeDays() const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.days_ == b.days_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.days_ <=> b.days_; }

private:
    double days_ = 0.0;
};

}  // namespace platform
