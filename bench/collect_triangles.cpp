// Triangle recovery on split polygons: the plain triple loop against the shipped indexed search,
// in one run, with the speed-up printed at the end.
//
// The input is a long strip-shaped lot split into triangles (about four segments per two
// triangles, every vertex shared by at most six segments), its segments shuffled and randomly
// reversed, as a group selection would deliver them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "geom/TriangleRecovery.h"
#include "geom/TrianglesAlongLines.h"

namespace {

using orvik::TAcadLine;
using orvik::TAcadPoint;

// The triple loop grows with the square to cube of the segment count; above this one call takes
// tens of seconds.
constexpr int kReferenceLimit = 10000;
constexpr int kSizes[] = {30, 100, 300, 1000, 3000, 10000, 30000};

std::vector<TAcadLine> SplitStrip(int segments) {
    const int cells = std::max(1, (segments - 1) / 4);  // a strip of `cells` quads has 4·cells + 1 segments
    std::mt19937 rng(static_cast<unsigned>(segments));
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    std::vector<TAcadPoint> bottom, top;
    for (int i = 0; i <= cells; ++i) {
        bottom.push_back({i * 3.0L + jitter(rng), jitter(rng), 0});
        top.push_back({i * 3.0L + jitter(rng), 5 + jitter(rng), 0});
    }
    std::vector<TAcadLine> s;
    s.push_back({bottom[0], top[0]});
    for (int i = 0; i < cells; ++i) {
        s.push_back({bottom[i], bottom[i + 1]});
        s.push_back({top[i], top[i + 1]});
        s.push_back({bottom[i + 1], top[i]});      // diagonal
        s.push_back({bottom[i + 1], top[i + 1]});  // rung (the last one closes the outline)
    }
    for (auto& line : s)
        if (rng() % 2) std::swap(line.st, line.ed);
    std::shuffle(s.begin(), s.end(), rng);
    return s;
}

template <auto Collect>
void Run(benchmark::State& state) {
    const auto segments = SplitStrip(static_cast<int>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        auto found = Collect(segments);
        triangles = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["segments"] = static_cast<double>(segments.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}

void Reference(benchmark::State& state) { Run<orvik::CollectTrianglesReference>(state); }
void Indexed(benchmark::State& state) { Run<orvik::CollectTriangles>(state); }
// What 群選択 runs: the indexed search after splitting segments where others end on them.
void AlongLines(benchmark::State& state) { Run<orvik::CollectTrianglesAlongLines>(state); }

// Keeps each run's CPU time per iteration while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name][run.run_name.args] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\nCollectTriangles, CPU time per call (ms; CPU rather than wall time, as the machine may be shared)\n");
        std::printf("%10s %14s %14s %10s %14s\n", "segments", "triple loop", "indexed", "ratio", "along lines");
        for (const int n : kSizes) {
            const std::string arg = std::to_string(n);
            const double indexed = Lookup("Indexed", arg);
            const double reference = Lookup("Reference", arg);
            const double alongLines = Lookup("AlongLines", arg);
            if (reference > 0)
                std::printf("%10d %14.3f %14.3f %9.1fx %14.3f\n", n, reference, indexed, reference / indexed, alongLines);
            else
                std::printf("%10d %14s %14.3f %10s %14.3f\n", n, "not run", indexed, "-", alongLines);
        }
        std::printf("The triple loop runs up to %d segments only: it grows with the square to cube of the count, and beyond that one call takes tens of seconds.\n",
                    kReferenceLimit);
    }

private:
    double Lookup(const std::string& function, const std::string& arg) const {
        const auto f = times_.find(function);
        if (f == times_.end()) return 0;
        const auto a = f->second.find(arg);
        return a == f->second.end() ? 0 : a->second;
    }

    std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    for (const int n : kSizes) {
        if (n <= kReferenceLimit) benchmark::RegisterBenchmark("Reference", Reference)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Indexed", Indexed)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("AlongLines", AlongLines)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
