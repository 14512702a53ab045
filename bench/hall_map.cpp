// The nearest halls for a position over a catalogue of 2,000 halls, generated into a temporary
// bundle:
//   - through the hall map's own path (the nearby list, a pin per hall, the region fitted to
//     the farthest of them) on a loaded map screen;
//   - the data layer's nearby list alone, the floor.
// Both in turns (bench/in_turns.h). Goal: the map's path within 1.5x of the list alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/hall_catalog.h"
#include "bench/catalog_files.h"
#include "bench/in_turns.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "screens/halls/halls_classes.h"
#include "screens/halls/velmora_hall_map_view.h"
#include "screens/widgets/place_annotation.h"
#include "screens/widgets/widgets_classes.h"

namespace {

using namespace kavrin::pova::orlen;

constexpr int kHalls = 2000;
constexpr double kLatitude = 23.13;
constexpr double kLongitude = 113.37;

struct Bundle {
    platform::TempFolder home;
    platform::TempFolder bundle;
    platform::ScopedFolders folders{home.Path(), bundle.Path()};
    platform::ScopedMainRunLoop loop;

    Bundle() {
        // The settings and the screens write their console lines (each save of the settings,
        // say) while the benchmark runs; the output is the figures alone.
        platform::SetConsoleSink([](std::string_view) {});
        std::filesystem::create_directories(bundle.Path() / "data");
        std::filesystem::create_directories(home.Path() / "Documents");
        std::filesystem::copy(HALVEX_BENCH_NIBS, bundle.Path() / "nibs");
        bench::WriteHallFile((bundle.Path() / std::string(catalog_texts::files::kHalls)).string(), kHalls);
        kavrin::net::NetXmlMessage spans;
        spans.AddListColumn("boundKm");
        spans.AddListColumn("spanDegrees");
        const double steps[][2] = {{1, 0.02}, {2, 0.04}, {5, 0.09}, {10, 0.18}, {20, 0.36}, {50, 0.9}};
        for (int i = 0; i < 6; ++i) {
            spans.SetListValue(i + 1, 0, kavrin::KavrinConvert::DoubleText(steps[i][0]));
            spans.SetListValue(i + 1, 1, kavrin::KavrinConvert::DoubleText(steps[i][1]));
        }
        spans.SaveToFile((bundle.Path() / std::string(catalog_texts::files::kMapSpans)).string());
        application::RegisterWidgetsClasses();
        application::RegisterHallsClasses();
        auto& settings = AppSettings::Instance();
        settings.SetLocationMode(SettingsEnumB::DefaultPosition);
        HallCatalog::Instance();
        MapSpanTable::Instance();
    }
};

Bundle& TheBundle() {
    static Bundle bundle;
    return bundle;
}

void MapOverList(benchmark::State& state) {
    auto& bundle = TheBundle();
    auto map = std::make_shared<application::VelmoraHallMapView>();
    map->GetView();
    bundle.loop.Loop().RunUntilIdle();
    auto& pins = *map->mapView;
    int listed = 0;
    bench::InTurns(
        state,
        [&](bench::TurnTimer& timer) {
            map->ShowPlaces({kLatitude, kLongitude});
            // Taking the pins away and the map's own layout are no part of the query.
            timer.PauseTiming();
            for (const auto& annotation : pins.Annotations())
                if (std::dynamic_pointer_cast<application::PlaceAnnotation>(annotation))
                    pins.RemoveAnnotation(annotation.get());
            bundle.loop.Loop().RunUntilIdle();
        },
        [&] {
            NearbyHallList list =
                NearbyHallList::Build(kLatitude, kLongitude, AppSettings::Instance().NearbyCount());
            listed = list.Count();
            benchmark::DoNotOptimize(list);
        });
    state.counters["halls"] = static_cast<double>(map->NearbyHalls().Count());
    state.counters["listed_halls"] = static_cast<double>(listed);
}
HALVEX_BENCHMARK_IN_TURNS(MapOverList, "BM_HallMapNearby", "BM_NearbyHallList")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
