// Loading and saving a 100,000-entity drawing, against ezdxf's readfile of the same file.
#include "bench/DxfLoadSave.h"

using orvik::bench::BM_LoadAndSaveDxf;
using orvik::bench::BM_LoadDxf;
using orvik::bench::BM_SaveDxf;

BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadAndSaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return orvik::bench::RunDxfBenchmarks(argc, argv, 100000, true, 0); }
