// SPDX-License-Identifier: GPL-3.0-or-later
// The storm test: a bounded random run of the whole program, its figures printed at the end.
#include "StormDriver.h"

#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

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
    // Long enough for every state to come up with the suite's seeds; longer runs set it.
    const int actions = envInt("TUMBLO_STORM_ACTIONS", 400);
    const int seconds = envInt("TUMBLO_STORM_SECONDS", 600);
    for (const qulonglong seed : seeds()) {
        StormConfig config;
        config.seed = seed;
        config.actions = actions;
        config.seconds = seconds;
        std::printf("storm seed %llu (set TUMBLO_STORM_SEED to repeat it), %d actions, at most %d s\n",
                    static_cast<unsigned long long>(config.seed), config.actions, config.seconds);
        std::fflush(stdout);

        StormDriver storm(config);
        storm.run();
        std::printf("%s", qPrintable(storm.summary()));
        EXPECT_TRUE(storm.failure().isEmpty())
            << "seed " << seed << ": " << storm.failure().toStdString();
    }
}

// A run printed with its seed can be repeated: the same seed takes the same actions.
TEST(Storm, SameSeedTakesSameActions)
{
    StormConfig config;
    config.seed = 7331;
    config.actions = 100;
    std::vector<QString> logs[2];
    for (std::vector<QString> &log : logs) {
        StormDriver storm(config);
        storm.run();
        EXPECT_TRUE(storm.failure().isEmpty()) << storm.failure().toStdString();
        log = storm.actionLog();
    }
    EXPECT_EQ(logs[0].size(), std::size_t(config.actions));
    EXPECT_EQ(logs[0], logs[1]);
}

} // namespace
} // namespace tumblo::storm
