// The storm test: a bounded random run of the whole program, its figures printed at the end.
#include "StormDriver.h"

#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace tumblo::storm {
namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The seeds to run: TUMBLO_STORM_SEED as a comma-separated list (the suite gives fixed ones, so a
// failure in CI comes back with the same seed), or one new random seed for a long run.
QList<qulonglong> seeds()
{
    QList<qulonglong> seeds;
    for (const QString &text : qEnvironmentVariable("TUMBLO_STORM_SEED").split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qulonglong seed = text.trimmed().toULongLong(&ok);
        if (ok)
            seeds << seed;
    }
    if (seeds.isEmpty())
        seeds << QRandomGenerator::global()->generate64() % 1000000000ULL;
    return seeds;
}

TEST(Storm, RandomPlayerLeavesNoStuckOrBrokenState)
{
    const QList<qulonglong> all = seeds();
    // Short enough for every build of the suite, shared between the seeds; longer runs set it.
    const int seconds = envInt("TUMBLO_STORM_SECONDS", 20);
    for (const qulonglong seed : all) {
        StormConfig config;
        config.seconds = std::max(1, seconds / static_cast<int>(all.size()));
        config.actionCap = envInt("TUMBLO_STORM_ACTIONS", 200000);
        config.seed = seed;
        std::printf("storm seed %llu (set TUMBLO_STORM_SEED to repeat it), %d s, at most %d actions\n",
                    static_cast<unsigned long long>(config.seed), config.seconds, config.actionCap);
        std::fflush(stdout);

        StormDriver storm(config);
        storm.run();
        std::printf("%s", qPrintable(storm.summary()));
        EXPECT_TRUE(storm.failure().isEmpty())
            << "seed " << seed << ": " << storm.failure().toStdString();
    }
}

} // namespace
} // namespace tumblo::storm
