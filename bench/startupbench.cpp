// Start-up benchmark: time from process start to its first screen ("first screen painted", or
// "first screen opened out of sight" with --minimized) and peak memory
// (maximum resident set size) of the app beside a bare Qt window, alternating runs.
//   startupbench APP BARE [RUNS] -- APP_ARGS...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn hands this environment to each child, so the variable that main sets reaches both
// the app and the bare window.
extern char **environ;

namespace {
// One run's figures. msToFirstScreen stays at -1 when the child never printed the marker.
struct Sample
{
    double msToFirstScreen = -1;
    long peakKb = 0;
};

// Spawns the command with its stdout on a pipe and stderr on /dev/null, reads until the child
// closes its end, and stamps the time when the output gathered so far first holds "first screen ".
// posix_spawn takes argv[0] as a path and does not search PATH. A failed pipe or spawn returns the
// default Sample, and its -1 makes main treat the run as failed.
Sample runOnce(const std::vector<std::string> &command)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The platform's warnings would drown the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char *> argv;
    for (const std::string &part : command)
        argv.push_back(const_cast<char *>(part.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or read would never see end of file after
    // the child exits.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }

    Sample sample;
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<size_t>(n));
        // The search runs over everything read so far, because the marker can be split across two
        // reads.
        if (sample.msToFirstScreen < 0 && output.find("first screen ") != std::string::npos)
            sample.msToFirstScreen =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // Reaps the child and collects its resource use. On Linux, ru_maxrss is the peak resident set
    // in kilobytes.
    wait4(pid, &status, 0, &usage);
    sample.peakKb = usage.ru_maxrss;
    return sample;
}

// Sorts a copy of the values. For an even count it picks the upper middle, e.g. index 2 of four
// values.
template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s APP BARE [RUNS] -- APP_ARGS...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> app{argv[1]};
    const std::vector<std::string> bare{argv[2]};
    int runs = 15;
    int i = 3;
    // Any argument other than "--" in third place is RUNS: "APP BARE 5 -- --minimized" gives five
    // runs and passes --minimized to the app. A non-number reads as 0 and is raised to 1.
    if (i < argc && std::strcmp(argv[i], "--") != 0)
        runs = std::max(1, std::atoi(argv[i++]));
    if (i < argc && std::strcmp(argv[i], "--") == 0)
        for (++i; i < argc; ++i)
            app.emplace_back(argv[i]);
    setenv("VORLANE_EXIT_AFTER_FIRST_SCREEN", "1", 1);

    std::vector<double> appMs, bareMs;
    std::vector<long> appKb, bareKb;
    runOnce(app); // warm the file cache for both
    runOnce(bare);
    // App and bare runs alternate, so any drift in machine load touches both series alike.
    for (int run = 0; run < runs; ++run) {
        const Sample a = runOnce(app);
        const Sample b = runOnce(bare);
        if (a.msToFirstScreen < 0 || b.msToFirstScreen < 0) {
            std::fprintf(stderr, "a run did not reach its first screen\n");
            return 1;
        }
        appMs.push_back(a.msToFirstScreen);
        bareMs.push_back(b.msToFirstScreen);
        appKb.push_back(a.peakKb);
        bareKb.push_back(b.peakKb);
    }

    const double appTime = median(appMs), bareTime = median(bareMs);
    const double appMb = median(appKb) / 1024.0, bareMb = median(bareKb) / 1024.0;
    std::printf("runs: %d (medians)\n", runs);
    std::printf("%-22s %10s %12s\n", "", "first screen", "peak memory");
    std::printf("%-22s %9.1f ms %9.1f MB\n", "vorlane", appTime, appMb);
    std::printf("%-22s %9.1f ms %9.1f MB\n", "bare Qt window", bareTime, bareMb);
    std::printf("ratio (target <= 1.5x)  %8.2fx %11.2fx\n", appTime / bareTime, appMb / bareMb);
    std::printf("peak memory target: < 40 MB: %s\n", appMb < 40.0 ? "met" : "NOT met");
    return 0;
}
