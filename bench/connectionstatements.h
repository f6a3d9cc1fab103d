#pragma once

// The statements both engine benchmarks time through Connection::execute: a SELECT by
// key with a join and an INSERT, in the Oracle dialect.

#include <benchmark/benchmark.h>

#include <functional>

#include "platform/db/connection.h"

namespace bench {

constexpr int kProducts = 200;

extern const char* const kOracleSelect;
extern const char* const kOracleInsert;

// The SELECT, for products 1..kProducts in turn.
void selectThroughConnection(benchmark::State& state, platform::db::Connection& connection);
// The INSERT, with keys from `nextKey`.
void insertThroughConnection(benchmark::State& state, platform::db::Connection& connection,
                             const std::function<qint64()>& nextKey);

}  // namespace bench
