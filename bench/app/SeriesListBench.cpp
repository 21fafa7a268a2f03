// One listing of a 10,000-frame series' folder (SeriesList::List) against what finding the same
// frames costs by probing each number as the player does today: FindNumbering, then one
// GetFileAttributesA of each frame's name until the first that is missing. The frames are named
// in lower case (frame0001.pgm ...) while the player asks for ".PGM", as on most disks, so each
// probe goes through the case-blind match; the folder's time is set back so that the file calls'
// cached listing of it is trusted, the probes' best case. Prints the ratio at the end.

#include "app/SeriesList.h"
#include "app/SeriesNaming.h"
#include "platform/win32/Files.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr int kFrames = 10000;

const std::string& Folder() {
    static const std::string folder = [] {
        char tmpl[] = "/tmp/series_bench_XXXXXX";
        std::string dir = mkdtemp(tmpl);
        for (int i = 1; i <= kFrames; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame%04d.pgm", i);
            std::ofstream(dir + name) << "P5 1 1 255\n";
        }
        const timeval past[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
        utimes(dir.c_str(), past);
        return dir;
    }();
    return folder;
}

bool FrameThere(const CUtilStr& frameName) {
    CUtilStr path(frameName);
    path.Append(".PGM");
    return win32::GetFileAttributesA(path.GetCStr()) == win32::FILE_ATTRIBUTE_NORMAL;
}

void ListOnce(benchmark::State& state) {
    SeriesNumbering numbering;
    numbering.prefix = CUtilStr((Folder() + "/frame").c_str());
    numbering.width = 4;
    for (auto _ : state) {
        SeriesList list;
        if (!list.List(numbering) || list.Count() != kFrames)
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(list.Last());
    }
}

void ProbeEachNumber(benchmark::State& state) {
    const CUtilStr name((Folder() + "/frame####").c_str());
    for (auto _ : state) {
        const SeriesNumbering numbering = FindNumbering(name, &FrameThere);
        int32_t count = 0;
        for (int32_t n = numbering.first; FrameThere(FrameName(numbering, n)); ++n)
            ++count;
        if (count != kFrames)
            state.SkipWithError("probes failed");
        benchmark::DoNotOptimize(count);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                mTimes[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double list = mTimes["SeriesList/10000_frames/list_once"];
        const double probe = mTimes["SeriesList/10000_frames/probe_each_number"];
        if (list > 0)
            std::printf("probe each number / list once: %.1f\n", probe / list);
    }

private:
    std::map<std::string, double> mTimes;
};

} // namespace

BENCHMARK(ListOnce)->Name("SeriesList/10000_frames/list_once")->Unit(benchmark::kMillisecond);
BENCHMARK(ProbeEachNumber)
    ->Name("SeriesList/10000_frames/probe_each_number")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
