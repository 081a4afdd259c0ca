// Loading and saving a 1,000,000-entity drawing (a city base map's size): within 3 s of CPU
// time, at most three times the file's size in memory. ezdxf takes about a minute on such a
// file; its ratio is printed when ORVIK_BENCH_EZDXF is set.
#include <cstdlib>

#include "bench/DxfLoadSave.h"

using orvik::bench::BM_LoadAndSaveDxf;
using orvik::bench::BM_LoadDxf;

BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadAndSaveDxf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return orvik::bench::RunDxfBenchmarks(argc, argv, 1000000, std::getenv("ORVIK_BENCH_EZDXF") != nullptr, 3.0);
}
