// Loading and saving a 100,000-entity drawing, and ezdxf's readfile of the same file for
// comparison (timed once through /usr/bin/python3; skipped when ezdxf is missing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/TriangleDrawing.h"
#include "cad/dxf/DxfFile.h"

namespace {

using namespace orvik::cad;

constexpr int kEntities = 100000;

const std::filesystem::path& BenchFile()
{
    static const std::filesystem::path file = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvik-bench-" + std::to_string(::getpid()) + ".dxf");
        dxf::SaveDxf(orvik::bench::MakeTriangleDrawing(kEntities), path);
        return path;
    }();
    return file;
}

void BM_LoadDxf(benchmark::State& state)
{
    BenchFile();  // made once, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(dxf::LoadDxf(BenchFile()));
}
BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveDxf(benchmark::State& state)
{
    const Drawing d = dxf::LoadDxf(BenchFile());
    const auto out = BenchFile().string() + ".saved.dxf";
    for (auto _ : state) dxf::SaveDxf(d, out);
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadAndSaveDxf(benchmark::State& state)
{
    const auto out = BenchFile().string() + ".saved.dxf";
    for (auto _ : state) dxf::SaveDxf(dxf::LoadDxf(BenchFile()), out);
    std::filesystem::remove(out);
}
BENCHMARK(BM_LoadAndSaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

// CPU seconds ezdxf.readfile takes on the file, or a negative value when it cannot run. CPU
// time on both sides keeps the ratio honest on a busy machine.
double EzdxfReadSeconds(const std::filesystem::path& file)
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

double LoadSaveSeconds(const std::filesystem::path& file)
{
    const auto out = file.string() + ".saved.dxf";
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const std::clock_t start = std::clock();
        dxf::SaveDxf(dxf::LoadDxf(file), out);
        best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    std::filesystem::remove(out);
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double ours = LoadSaveSeconds(BenchFile());
    const double ezdxf = EzdxfReadSeconds(BenchFile());
    std::printf("%d entities, %.1f MB: LoadDxf+SaveDxf %.3f s CPU", kEntities,
                static_cast<double>(std::filesystem::file_size(BenchFile())) / 1e6, ours);
    if (ezdxf > 0) std::printf(", ezdxf.readfile %.3f s CPU, ratio %.1fx (goal 20x)\n", ezdxf, ezdxf / ours);
    else std::printf(", ezdxf not available\n");
    std::filesystem::remove(BenchFile());
    benchmark::Shutdown();
    return 0;
}
