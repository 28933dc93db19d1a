// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory of two programs, run alternately, each reporting its own first paint.
//
// Usage: bench_startup ROUNDS SETTLE_MS PROBE_LIB NAME_A EXE_A NAME_B EXE_B
// Each run preloads PROBE_LIB and passes the spawn time in TUMBLO_BENCH_FIRST_PAINT; the child
// prints the time to its first paint and quits SETTLE_MS later; its peak resident size comes
// from wait4. One untimed run of each warms the caches; then the two alternate, the order
// swapped every round. Prints key=value lines: medians, ranges, and the ratio A / B.
//
//        bench_startup --open ROUNDS SETTLE_MS PROBE_LIB EXE CAPTION...
// First openings: every round starts EXE once per menu caption and has the probe choose that
// command SETTLE_MS after the first paint, so each window is opened for the first time in a
// program of its own; then once more to open every window twice, one after the other, which
// gives the later openings and the peak memory once each window has been opened.
// Prints open.N.first / open.N.later medians and p99 (nearest rank) in ms, N counting the
// captions from 1, open.N.memory_kb (peak with that window opened once), and memory.opened.kb.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Sample {
    double firstPaintMs = 0;
    long maxRssKb = 0;
    std::vector<double> openMs; // one per command chosen, in order
};

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::vector<std::string> childEnvironment(const std::string &probe, long long stampNs, int settleMs,
                                          const std::string &open)
{
    std::vector<std::string> env;
    std::string preload = "LD_PRELOAD=" + probe;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) == 0)
            preload.append(1, ':').append(entry, 11);
        else if (entry.rfind("TUMBLO_BENCH_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back(preload);
    env.push_back("TUMBLO_BENCH_FIRST_PAINT=" + std::to_string(stampNs));
    env.push_back("TUMBLO_BENCH_SETTLE_MS=" + std::to_string(settleMs));
    if (!open.empty())
        env.push_back("TUMBLO_BENCH_OPEN=" + open);
    return env;
}

// Reads the child's output until it closes, or kills the child after timeoutMs.
std::string drain(int fd, pid_t child, int timeoutMs)
{
    std::string out;
    const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
    char buf[4096];
    for (;;) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0) {
            kill(child, SIGKILL);
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::optional<Sample> runOnce(const std::string &exe, const std::string &probe, int settleMs,
                              const std::string &open = {})
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // The children's warnings would bury the figures; TUMBLO_BENCH_VERBOSE keeps them.
    if (!std::getenv("TUMBLO_BENCH_VERBOSE"))
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    const long long stamp = monotonicNs();
    std::vector<std::string> envText = childEnvironment(probe, stamp, settleMs, open);
    std::vector<char *> envp;
    for (std::string &e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exeCopy = exe;
    char *argv[] = {exeCopy.data(), nullptr};

    pid_t child = 0;
    const int rc = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", exe.c_str(), std::strerror(rc));
        return std::nullopt;
    }
    const std::string out = drain(pipeFds[0], child, 20000);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    const size_t at = out.find("tumblo-bench first-paint-ms ");
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s reported no first paint\n", exe.c_str());
        return std::nullopt;
    }
    Sample s;
    s.firstPaintMs = std::atof(out.c_str() + at + std::strlen("tumblo-bench first-paint-ms "));
    s.maxRssKb = usage.ru_maxrss;
    const std::string openTag = "tumblo-bench open-ms ";
    for (size_t pos = out.find(openTag); pos != std::string::npos; pos = out.find(openTag, pos + 1)) {
        int n = 0;
        double ms = 0;
        if (std::sscanf(out.c_str() + pos + openTag.size(), "%d %lf", &n, &ms) == 2)
            s.openMs.push_back(ms);
    }
    return s;
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest rank: with fewer than 100 samples, the largest.
double p99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t rank = (v.size() * 99 + 99) / 100;
    return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

int runOpenings(int rounds, int settleMs, const std::string &probe, const std::string &exe,
                const std::vector<std::string> &captions)
{
    const size_t count = captions.size();
    std::string all;
    for (int twice = 0; twice < 2; ++twice)
        for (const std::string &caption : captions) {
            if (!all.empty())
                all += '|';
            all += caption;
        }
    std::vector<std::vector<double>> first(count), later(count);
    std::vector<std::vector<long>> firstRss(count);
    std::vector<long> rss;
    runOnce(exe, probe, settleMs, all); // warms the caches
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < count; ++k) {
            // A different window first in every round, in case one's opening helps the next run.
            const size_t i = (k + size_t(round)) % count;
            const std::optional<Sample> sample = runOnce(exe, probe, settleMs, captions[i]);
            if (sample && sample->openMs.size() == 1) {
                first[i].push_back(sample->openMs[0]);
                firstRss[i].push_back(sample->maxRssKb);
            }
        }
        const std::optional<Sample> sample = runOnce(exe, probe, settleMs, all);
        if (sample && sample->openMs.size() == 2 * count) {
            for (size_t i = 0; i < count; ++i)
                later[i].push_back(sample->openMs[count + i]);
            rss.push_back(sample->maxRssKb);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (first[i].empty() || later[i].empty()) {
            std::fprintf(stderr, "no opening measured for %s\n", captions[i].c_str());
            return 1;
        }
        std::printf("open.%zu.first.median_ms=%.1f\n", i + 1, median(first[i]));
        std::printf("open.%zu.first.p99_ms=%.1f\n", i + 1, p99(first[i]));
        std::printf("open.%zu.later.median_ms=%.1f\n", i + 1, median(later[i]));
        std::printf("open.%zu.later.p99_ms=%.1f\n", i + 1, p99(later[i]));
        std::printf("open.%zu.runs=%zu\n", i + 1, first[i].size());
        std::printf("open.%zu.memory_kb=%ld\n", i + 1, median(firstRss[i]));
    }
    std::printf("memory.opened.kb=%ld\n", median(rss));
    return 0;
}

struct Series {
    std::string name;
    std::string exe;
    std::vector<double> ms;
    std::vector<long> rss;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 6 && std::strcmp(argv[1], "--open") == 0)
        return runOpenings(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5],
                           std::vector<std::string>(argv + 6, argv + argc));
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s ROUNDS SETTLE_MS PROBE_LIB NAME_A EXE_A NAME_B EXE_B\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int settleMs = std::atoi(argv[2]);
    const std::string probe = argv[3];
    Series series[2] = {{argv[4], argv[5], {}, {}}, {argv[6], argv[7], {}, {}}};

    for (Series &s : series)
        if (!runOnce(s.exe, probe, settleMs))
            return 1;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            Series &s = series[round % 2 == 0 ? k : 1 - k];
            if (const std::optional<Sample> sample = runOnce(s.exe, probe, settleMs)) {
                s.ms.push_back(sample->firstPaintMs);
                s.rss.push_back(sample->maxRssKb);
            }
        }
    }
    for (const Series &s : series)
        if (s.ms.empty())
            return 1;

    for (const Series &s : series) {
        std::printf("startup.%s.ms=%.1f\n", s.name.c_str(), median(s.ms));
        std::printf("startup.%s.range=%.1f-%.1f\n", s.name.c_str(),
                    *std::min_element(s.ms.begin(), s.ms.end()), *std::max_element(s.ms.begin(), s.ms.end()));
        std::printf("startup.%s.runs=%zu\n", s.name.c_str(), s.ms.size());
        std::printf("memory.%s.kb=%ld\n", s.name.c_str(), median(s.rss));
    }
    std::printf("startup.ratio=%.3f\n", median(series[0].ms) / median(series[1].ms));
    std::printf("memory.ratio=%.3f\n", double(median(series[0].rss)) / double(median(series[1].rss)));
    return 0;
}
