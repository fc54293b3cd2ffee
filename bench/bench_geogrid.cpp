// Throughput of GeoGrid::ll2utm and GeoGrid::utm2ll against PROJ converting the same points
// (EPSG:4326 to WGS 84 / UTM zone 33N and back with proj_trans_generic).
// Goals: ll2utm at least 2.4x PROJ's throughput, utm2ll at least 1.8x, measured in the same run.
// After the usual table the program prints ns per point and each ratio to PROJ.

#include "geodesy/GeoGrid.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t pointCount = 1'000'000;

// The same random points for every benchmark: zone 33 (12 E to 18 E), northern hemisphere up to
// the polar limit, so that every conversion takes the transverse Mercator branch.
struct Points {
    std::vector<double> lon;
    std::vector<double> lat;
    std::vector<double> easting;
    std::vector<double> northing;
};

const Points& points()
{
    static const Points p = [] {
        Points q;
        std::mt19937_64 rng(20240601);
        std::uniform_real_distribution<double> lon(12.0, 18.0);
        std::uniform_real_distribution<double> lat(0.0, 84.0);
        q.lon.resize(pointCount);
        q.lat.resize(pointCount);
        q.easting.resize(pointCount);
        q.northing.resize(pointCount);
        GeoGrid::a = 6378137.0;
        GeoGrid::b = 6356752.31425;
        GeoGrid::FixedUTMZone = false;
        GeoGrid::ZoneRecord zone{0, 0, 0};
        for (std::size_t i = 0; i < pointCount; ++i) {
            q.lon[i] = lon(rng);
            q.lat[i] = lat(rng);
            GeoGrid::ll2utm(q.lon[i], q.lat[i], q.easting[i], q.northing[i], zone);
        }
        return q;
    }();
    return p;
}

// PROJ's transformation, axis order normalised to longitude, latitude.
class ProjUtm33 {
public:
    ProjUtm33()
    {
        ctx_ = proj_context_create();
        PJ* raw = proj_create_crs_to_crs(ctx_, "EPSG:4326", "EPSG:32633", nullptr);
        if (raw != nullptr) {
            pj_ = proj_normalize_for_visualization(ctx_, raw);
            proj_destroy(raw);
        }
    }
    ~ProjUtm33()
    {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    ProjUtm33(const ProjUtm33&) = delete;
    ProjUtm33& operator=(const ProjUtm33&) = delete;

    bool ok() const { return pj_ != nullptr; }

    // Converts the n points of x and y in place.
    void transform(PJ_DIRECTION direction, std::vector<double>& x, std::vector<double>& y) const
    {
        proj_trans_generic(pj_, direction, x.data(), sizeof(double), x.size(), y.data(), sizeof(double), y.size(),
                           nullptr, 0, 0, nullptr, 0, 0);
    }

private:
    PJ_CONTEXT* ctx_ = nullptr;
    PJ* pj_ = nullptr;
};

const ProjUtm33& proj()
{
    static const ProjUtm33 p;
    return p;
}

void setWgs84()
{
    GeoGrid::a = 6378137.0;
    GeoGrid::b = 6356752.31425;
    GeoGrid::FixedUTMZone = false;
}

void setPointCounters(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pointCount));
}

void BM_GeoGrid_ll2utm(benchmark::State& state)
{
    const Points& p = points();
    setWgs84();
    std::vector<double> easting(pointCount);
    std::vector<double> northing(pointCount);
    GeoGrid::ZoneRecord zone{0, 0, 0};
    for (auto _ : state) {
        for (std::size_t i = 0; i < pointCount; ++i) {
            GeoGrid::ll2utm(p.lon[i], p.lat[i], easting[i], northing[i], zone);
        }
        benchmark::DoNotOptimize(easting.data());
        benchmark::DoNotOptimize(northing.data());
        benchmark::ClobberMemory();
    }
    setPointCounters(state);
}

void BM_GeoGrid_utm2ll(benchmark::State& state)
{
    const Points& p = points();
    setWgs84();
    std::vector<double> lon(pointCount);
    std::vector<double> lat(pointCount);
    const GeoGrid::ZoneRecord zone{0, 33, 15};
    for (auto _ : state) {
        for (std::size_t i = 0; i < pointCount; ++i) {
            GeoGrid::utm2ll(p.easting[i], p.northing[i], lon[i], lat[i], zone);
        }
        benchmark::DoNotOptimize(lon.data());
        benchmark::DoNotOptimize(lat.data());
        benchmark::ClobberMemory();
    }
    setPointCounters(state);
}

// Points whose record, built from a zone cell (zone and hemisphere only), does not name the
// projection ll2utm used: the areas around southern Norway and Svalbard and the polar caps, a
// quarter each (so most of the areas' points need another meridian). utm2ll finds it by trying
// the others; no goal, the figure shows what that costs.
struct TypedPoints {
    std::vector<double> easting;
    std::vector<double> northing;
    std::vector<GeoGrid::ZoneRecord> zone;
};

// Converts a point with ll2utm, in fixed zone `fixedZone` (0: the point's own zone), and adds its
// grid coordinates with the record its zone cell gives: the zone and the hemisphere.
void addAsZoneCell(TypedPoints& q, double lon, double lat, std::int64_t fixedZone = 0)
{
    GeoGrid::FixedUTMZone = fixedZone != 0;
    GeoGrid::ZoneRecord zone{0, fixedZone, 0};
    double easting = 0;
    double northing = 0;
    GeoGrid::ll2utm(lon, lat, easting, northing, zone);
    GeoGrid::FixedUTMZone = false;
    const bool south = lat < 0;
    q.easting.push_back(easting);
    q.northing.push_back(northing);
    q.zone.push_back({0, south ? -zone[1] : zone[1],
                      south ? GeoGrid::SouthernHemisphereBand : GeoGrid::NorthernHemisphereBand});
}

const TypedPoints& typedPoints()
{
    static const TypedPoints p = [] {
        constexpr std::size_t count = pointCount;
        struct Area {
            double lonFrom, lonTo, latFrom, latTo;
        };
        const Area areas[] = {{0, 12, 56, 64}, {0, 42, 72, 84}, {-180, 180, 84, 90}, {-180, 180, -90, -80}};
        TypedPoints q;
        std::mt19937_64 rng(20261212);
        setWgs84();
        for (std::size_t i = 0; i < count; ++i) {
            const Area& area = areas[i % 4];
            const double lon = std::uniform_real_distribution<double>(area.lonFrom, area.lonTo)(rng);
            const double lat = std::uniform_real_distribution<double>(area.latFrom, area.latTo)(rng);
            addAsZoneCell(q, lon, lat);
        }
        return q;
    }();
    return p;
}

// utm2ll over every point of `p`, each with its own zone-cell record.
void runUtm2ll(benchmark::State& state, const TypedPoints& p)
{
    setWgs84();
    std::vector<double> lon(pointCount);
    std::vector<double> lat(pointCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < pointCount; ++i) {
            GeoGrid::utm2ll(p.easting[i], p.northing[i], lon[i], lat[i], p.zone[i]);
        }
        benchmark::DoNotOptimize(lon.data());
        benchmark::DoNotOptimize(lat.data());
        benchmark::ClobberMemory();
    }
    setPointCounters(state);
}

void BM_GeoGrid_utm2ll_otherProjections(benchmark::State& state) { runUtm2ll(state, typedPoints()); }

// Points within 2 mm of the Norway and Svalbard areas' edges in latitude (56, 64 and 72 N), both
// sides, through zone-cell records: where the areas change the meridian, utm2ll decides on the
// point the forward series give the grid coordinates of exactly, a few forward conversions more.
// No goal; the figure shows what that costs.
const TypedPoints& areaEdgePoints()
{
    static const TypedPoints p = [] {
        constexpr std::size_t count = pointCount;
        constexpr double edges[] = {56.0, 64.0, 72.0};
        constexpr double twoMillimetres = 0.002 / 111320.0; // degrees of latitude
        TypedPoints q;
        std::mt19937_64 rng(20261213);
        setWgs84();
        for (std::size_t i = 0; i < count; ++i) {
            const double edge = edges[i % 3];
            const double lon = std::uniform_real_distribution<double>(0.0, edge == 72.0 ? 42.0 : 12.0)(rng);
            const double lat = edge + std::uniform_real_distribution<double>(-twoMillimetres, twoMillimetres)(rng);
            addAsZoneCell(q, lon, lat);
        }
        return q;
    }();
    return p;
}

void BM_GeoGrid_utm2ll_areaEdges(benchmark::State& state) { runUtm2ll(state, areaEdgePoints()); }

// Points 3 to 30 degrees either side of the meridian of fixed zone 33 (15 E), 80 S to 84 N, through
// zone-cell records: utm2ll takes each reading to the point whose grid coordinates the forward
// series give, a few forward conversions more. Goal: under 1 microsecond a point.
const TypedPoints& farPoints()
{
    static const TypedPoints p = [] {
        TypedPoints q;
        std::mt19937_64 rng(20261214);
        setWgs84();
        for (std::size_t i = 0; i < pointCount; ++i) {
            const double offset = std::uniform_real_distribution<double>(3.0, 30.0)(rng);
            const double lon = 15.0 + (i % 2 == 0 ? offset : -offset);
            const double lat = std::uniform_real_distribution<double>(-80.0, 84.0)(rng);
            addAsZoneCell(q, lon, lat, 33);
        }
        return q;
    }();
    return p;
}

void BM_GeoGrid_utm2ll_farFromMeridian(benchmark::State& state) { runUtm2ll(state, farPoints()); }

// PROJ converts in place, so each pass starts from a fresh copy of the input (untimed).
void runProj(benchmark::State& state, PJ_DIRECTION direction, const std::vector<double>& x0,
             const std::vector<double>& y0)
{
    if (!proj().ok()) {
        state.SkipWithError("PROJ could not create EPSG:4326 -> EPSG:32633 (is proj.db installed?)");
        return;
    }
    std::vector<double> x(pointCount);
    std::vector<double> y(pointCount);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(x0.begin(), x0.end(), x.begin());
        std::copy(y0.begin(), y0.end(), y.begin());
        state.ResumeTiming();
        proj().transform(direction, x, y);
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    setPointCounters(state);
}

void BM_PROJ_forward(benchmark::State& state)
{
    runProj(state, PJ_FWD, points().lon, points().lat);
}

void BM_PROJ_inverse(benchmark::State& state)
{
    runProj(state, PJ_INV, points().easting, points().northing);
}

BENCHMARK(BM_GeoGrid_ll2utm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoGrid_utm2ll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoGrid_utm2ll_otherProjections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoGrid_utm2ll_areaEdges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoGrid_utm2ll_farFromMeridian)->Unit(benchmark::kMillisecond);

// Keeps the CPU time per point of every benchmark (the best of its repetitions) for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                const double ns = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations)
                                  / static_cast<double>(pointCount);
                const auto [it, added] = nsPerPoint.try_emplace(run.run_name.function_name, ns);
                it->second = std::min(it->second, ns); // best of the repetitions
            }
        }
    }

    std::map<std::string, double> nsPerPoint;
};

// Agreement of the two on the benchmark's own points, so that a broken PROJ set-up does not go
// unnoticed behind a good ratio.
double maxForwardDifference()
{
    if (!proj().ok()) {
        return NAN;
    }
    const Points& p = points();
    std::vector<double> x = p.lon;
    std::vector<double> y = p.lat;
    proj().transform(PJ_FWD, x, y);
    double worst = 0.0;
    for (std::size_t i = 0; i < pointCount; ++i) {
        worst = std::max(worst, std::hypot(x[i] - p.easting[i], y[i] - p.northing[i]));
    }
    return worst;
}

void printRatio(const SummaryReporter& reporter, const char* label, const char* ours, const char* theirs,
                double goal)
{
    const auto o = reporter.nsPerPoint.find(ours);
    const auto t = reporter.nsPerPoint.find(theirs);
    if (o == reporter.nsPerPoint.end() || t == reporter.nsPerPoint.end()) {
        std::printf("%-8s not measured (filtered out or failed)\n", label);
        return;
    }
    const double ratio = t->second / o->second;
    std::printf("%-8s GeoGrid %7.1f ns/point   PROJ %7.1f ns/point   %.2fx PROJ's throughput (goal %.1fx: %s)\n",
                label, o->second, t->second, ratio, goal, ratio >= goal ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%zu random points in UTM zone 33 (WGS 84), CPU time per point:\n", pointCount);
    printRatio(reporter, "ll2utm", "BM_GeoGrid_ll2utm", "BM_PROJ_forward", 2.4);
    printRatio(reporter, "utm2ll", "BM_GeoGrid_utm2ll", "BM_PROJ_inverse", 1.8);
    std::printf("largest difference from PROJ on these points: %.3f mm\n", maxForwardDifference() * 1e3);
    const auto other = reporter.nsPerPoint.find("BM_GeoGrid_utm2ll_otherProjections");
    if (other != reporter.nsPerPoint.end()) {
        std::printf("utm2ll of special-area and polar points through zone-cell records: %.1f ns/point\n",
                    other->second);
    }
    const auto edges = reporter.nsPerPoint.find("BM_GeoGrid_utm2ll_areaEdges");
    if (edges != reporter.nsPerPoint.end()) {
        std::printf("utm2ll of points within 2 mm of the special areas' edges through zone-cell records: %.1f "
                    "ns/point\n",
                    edges->second);
    }
    const auto far = reporter.nsPerPoint.find("BM_GeoGrid_utm2ll_farFromMeridian");
    if (far != reporter.nsPerPoint.end()) {
        std::printf("utm2ll of points 3 to 30 degrees from the meridian of fixed zone 33: %.1f ns/point (goal under "
                    "1000: %s)\n",
                    far->second, far->second < 1000 ? "met" : "NOT met");
    }
    return 0;
}
