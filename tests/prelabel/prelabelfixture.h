#pragma once

// The pre-label windows' world: the host database in memory with a company, its lines
// and products, the alias Data_Base on it, the main window created as the library
// creates it, and modal windows answered by the test.

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/core/variant.h"
#include "platform/db/database.h"

class TF_PreEtiqueta;

namespace prelabeltest {

// Lines of the fixture, listed in this order (by description).
inline constexpr double kLineA = 1;  // quantity pre-labels, tied to orders
inline constexpr double kLineB = 2;  // neither
inline constexpr double kLayoutQuantity = 60;
inline constexpr double kLayoutInactive = 61;
inline constexpr double kPicanha = 1001;
inline constexpr double kAlcatra = 1002;

class PreLabelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A pre-label of the line made `daysAgo` days back (at 10 o'clock); a consumed one
    // has its box stored, an entered one only a production entry without a box.
    enum class State { Open, Entered, Consumed };
    double addPreLabel(double line, double product, int daysAgo, State state = State::Open,
                       const platform::Variant& order = platform::Variant::null());
    // Every modal window is answered with `answer`; message texts (titles of other
    // windows) are recorded in `shown`.
    void answerWith(int answer);
    QStringList column(const QString& sql);

    std::shared_ptr<platform::db::Connection> db;
    platform::db::Database alias{QStringLiteral("Data_Base")};
    QStringList shown;
    TF_PreEtiqueta* window = nullptr;
};

}  // namespace prelabeltest
