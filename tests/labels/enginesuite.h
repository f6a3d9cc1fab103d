#pragma once

// Label suites that run on each engine: the fixture opens its demo plant on the case's
// engine, in memory on the embedded one, in a database of its own on the test server.

#include <gtest/gtest.h>

#include "hostdb/enginedatabase.h"

namespace testsupport {

class EngineSuite : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    void SetUp() override { SKIP_UNLESS_AVAILABLE(GetParam()); }

    // The engine the fixture's database opens on. A case the run has no server for is
    // skipped in SetUp, after its fixture was made: that fixture gets the embedded one.
    platform::db::Engine engine() const {
        return hostdbtest::engineAvailable(GetParam()) ? GetParam() : platform::db::Engine::Embedded;
    }
};

}  // namespace testsupport

// Runs the fixture's TEST_P cases on both engines, named after the engine.
#define PRELABEL_ON_EACH_ENGINE(fixture) \
    INSTANTIATE_TEST_SUITE_P(Engines, fixture, hostdbtest::kEngines, hostdbtest::engineTestName)
