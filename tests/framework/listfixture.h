#pragma once

// A list window's world: the host database in memory with a small table of items, the
// alias Data_Base on it, and modal windows answered by the test.

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "platform/db/database.h"
#include "platform/ui/modal.h"

// What a command-line tool (pdftotext, pdfinfo) writes to its standard output.
QString runTool(const QString& program, const QStringList& args);

class ListFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rights of the logged-in user (1 = may not).
    void setRights(int noInsert, int noUpdate, int noDelete);
    // The first column of every row of a statement, as text.
    QStringList column(const QString& sql);
    // Answers every modal window with the result (after `during` ran, while it is open)
    // and records the texts of message boxes and the titles of other windows.
    void answer(int result, std::function<void(const platform::ui::ModalRequest&)> during = {});

    std::shared_ptr<platform::db::Connection> db;
    platform::db::Database alias{QStringLiteral("Data_Base")};
    QStringList shown;
};
