// The storm test: a bounded random run of the whole program, its figures printed at the end.
#include "StormDriver.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>

namespace tumblo::storm {
namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

TEST(Storm, RandomPlayerLeavesNoStuckOrBrokenState)
{
    StormConfig config;
    // Short enough for every build of the suite; longer runs set the variable.
    config.seconds = envInt("TUMBLO_STORM_SECONDS", 20);
    config.actionCap = envInt("TUMBLO_STORM_ACTIONS", 200000);
    bool seeded = false;
    const qulonglong seed = qEnvironmentVariable("TUMBLO_STORM_SEED").toULongLong(&seeded);
    config.seed = seeded ? seed : QRandomGenerator::global()->generate64() % 1000000000ULL;
    std::printf("storm seed %llu (set TUMBLO_STORM_SEED to repeat it), %d s, at most %d actions\n",
                static_cast<unsigned long long>(config.seed), config.seconds, config.actionCap);
    std::fflush(stdout);

    StormDriver storm(config);
    storm.run();
    std::printf("%s", qPrintable(storm.summary()));
    EXPECT_TRUE(storm.failure().isEmpty()) << storm.failure().toStdString();
}

} // namespace
} // namespace tumblo::storm
