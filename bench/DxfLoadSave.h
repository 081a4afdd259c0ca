// Loading and saving a big triangle drawing, shared by the DXF benchmarks of two sizes: Google
// Benchmark cases for LoadDxf and SaveDxf in process, then the whole `orvik -o out.dxf in.dxf`
// process as a user runs it (time and peak memory), compared with ezdxf's readfile of the same
// file (CPU time through /usr/bin/python3; skipped when ezdxf is missing).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>
#ifdef ORVIK_CLI  // the program's path, where it can be run and measured (POSIX)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/TriangleDrawing.h"
#include "cad/dxf/DxfFile.h"

namespace orvik::bench {

inline int& BenchEntities()
{
    static int entities = 0;
    return entities;
}

// Writes the drawing of `entities` entities to `path`: in a child process where there is one, so
// that this process stays small (a program it starts counts this one's memory in its own peak).
inline void MakeBenchFile(const std::filesystem::path& path, int entities)
{
#ifdef ORVIK_CLI
    const pid_t pid = ::fork();
    if (pid == 0) {
        cad::dxf::SaveDxf(MakeTriangleDrawing(entities), path);
        ::_exit(0);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
#endif
    cad::dxf::SaveDxf(MakeTriangleDrawing(entities), path);
}

inline const std::filesystem::path& BenchFile()
{
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvik-bench-" + std::to_string(::getpid()) + ".dxf");
        MakeBenchFile(path, BenchEntities());
        return path;
    }();
    return file;
}

inline std::string SavedFile() { return BenchFile().string() + ".saved.dxf"; }

inline void BM_LoadDxf(benchmark::State& state)
{
    BenchFile();  // made once, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(cad::dxf::LoadDxf(BenchFile()));
}

inline void BM_SaveDxf(benchmark::State& state)
{
    const cad::Drawing d = cad::dxf::LoadDxf(BenchFile());
    for (auto _ : state) cad::dxf::SaveDxf(d, SavedFile());
    std::filesystem::remove(SavedFile());
}

inline void BM_LoadAndSaveDxf(benchmark::State& state)
{
    for (auto _ : state) cad::dxf::SaveDxf(cad::dxf::LoadDxf(BenchFile()), SavedFile());
    std::filesystem::remove(SavedFile());
}

// CPU seconds ezdxf.readfile takes on the file, or a negative value when it cannot run. CPU
// time on both sides keeps the ratio honest on a busy machine.
inline double EzdxfReadSeconds(const std::filesystem::path& file)
{
    const std::string command = "/usr/bin/python3 -c 'import sys, time, ezdxf; t = time.process_time(); "
                                "ezdxf.readfile(sys.argv[1]); print(time.process_time() - t)' '" +
                                file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    return ::pclose(pipe) == 0 ? seconds : -1;
}

struct ProcessRun {
    double wallSeconds = 1e9;
    double cpuSeconds = 1e9;  // user + system
    double peakMiB = 1e9;     // peak resident memory
    double launcherMiB = 0;   // this process's own peak when starting it, counted in peakMiB
};

// `orvik -o saved in` as a separate process, the best of three runs; nothing when it fails.
inline bool RunOrvikLoadSave(const std::filesystem::path& in, ProcessRun& best)
{
#ifdef ORVIK_CLI
    const std::string program = ORVIK_CLI, out = SavedFile(), input = in.string();
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (int i = 0; i < 3; ++i) {
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-o"), const_cast<char*>(out.c_str()),
                        const_cast<char*>(input.c_str()), nullptr};
        rusage self{};
        ::getrusage(RUSAGE_SELF, &self);
        best.launcherMiB = static_cast<double>(self.ru_maxrss) / 1024.0;
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
        if (spawned != 0) {
            ::posix_spawn_file_actions_destroy(&quiet);
            return false;
        }
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        best.wallSeconds = std::min(best.wallSeconds, wall);
        best.cpuSeconds = std::min(best.cpuSeconds, cpu);
        best.peakMiB = std::min(best.peakMiB, static_cast<double>(usage.ru_maxrss) / 1024.0);  // KiB on Linux
    }
    ::posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove(out);
    return true;
#else
    (void)in;
    (void)best;
    return false;
#endif
}

inline double LoadSaveCpuSeconds(const std::filesystem::path& file)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const std::clock_t start = std::clock();
        cad::dxf::SaveDxf(cad::dxf::LoadDxf(file), SavedFile());
        best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    std::filesystem::remove(SavedFile());
    return best;
}

// Makes the file, measures the whole program on it while this process is still small, then runs
// the registered cases and prints the figures against the goals: load and save 20 times faster
// than ezdxf's load alone (`withEzdxf`), or within `goalSeconds` of CPU time when given, at most
// three times the file's size in memory.
inline int RunDxfBenchmarks(int argc, char** argv, int entities, bool withEzdxf, double goalSeconds)
{
    BenchEntities() = entities;
    benchmark::Initialize(&argc, argv);
    const double bytes = static_cast<double>(std::filesystem::file_size(BenchFile()));
    ProcessRun run;
    const bool ran = RunOrvikLoadSave(BenchFile(), run);
    const double ezdxf = withEzdxf ? EzdxfReadSeconds(BenchFile()) : -1;
    benchmark::RunSpecifiedBenchmarks();
    const double inProcess = LoadSaveCpuSeconds(BenchFile());
    std::printf("%d entities, %.1f MB: LoadDxf+SaveDxf in process %.3f s CPU\n", entities, bytes / 1e6, inProcess);
    if (ran) {
        std::printf("orvik -o out.dxf in.dxf: %.3f s wall, %.3f s CPU, peak memory %.1f MiB = %.2fx the file (goal 3x;"
                    " %.1f MiB of it this launcher's)\n",
                    run.wallSeconds, run.cpuSeconds, run.peakMiB, run.peakMiB * 1024 * 1024 / bytes, run.launcherMiB);
        if (goalSeconds > 0) std::printf("load and save %.2f s CPU (goal %.1f s)\n", run.cpuSeconds, goalSeconds);
    } else {
        std::printf("orvik -o out.dxf in.dxf: the program is not available\n");
    }
    if (withEzdxf) {
        const double ours = ran ? run.cpuSeconds : inProcess;
        if (ezdxf > 0)
            std::printf("ezdxf.readfile %.3f s CPU; ratio to the %s %.1fx (goal 20x)\n", ezdxf,
                        ran ? "whole orvik process" : "load and save in process", ezdxf / ours);
        else
            std::printf("ezdxf not available\n");
    } else {
        std::printf("ezdxf skipped at this size: it takes about a minute (ORVIK_BENCH_EZDXF=1 runs it)\n");
    }
    std::filesystem::remove(BenchFile());
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvik::bench
