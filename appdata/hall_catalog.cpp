/*
 * Loads halls, hotspots and map span steps from data files into shared lists, searches the first
 * two by keyword and picks those close to a point. The field tables tie file columns to record
 * members, and each Load reads its file through them. Instance hands out the one shared list, and
 * a nearby Build walks that list, measures every record with GeoHelper, then sorts and trims its
 * own entries. Search results and nearby entries point at the catalogue's own record objects, so a
 * change to a record shows in all of them.
 */
#include "appdata/hall_catalog.h"

#include <algorithm>
#include <cmath>

#include "appdata/app_settings.h"
#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
using net::Field;

namespace {

// The separator follows the value, so the last field of a line is appended without this helper.
void Join(std::string& text, std::string_view separator, std::string_view value) {
    text += value;
    text += separator;
}

// Nearest first; a NaN distance after every number.
int CompareDistances(double x, double y) {
    // Comparisons with NaN are false, so without this branch NaN would equal both 1 and 5 while 1
    // still sorts before 5. std::stable_sort requires a consistent order and may not be given such
    // a comparison.
    const bool xNaN = std::isnan(x);
    const bool yNaN = std::isnan(y);
    if (xNaN || yNaN) return xNaN == yNaN ? 0 : (xNaN ? 1 : -1);
    const double diff = x - y;
    if (diff > 0) return 1;
    if (diff < 0) return -1;
    return 0;
}

// Shared by halls and hotspots. The list type must offer Add, SortByDistance, Count and Truncate,
// and the records must have Latitude and Longitude.
template <class List, class Entry, class Catalog, class Comparer>
List BuildNearby(const Catalog& catalog, double latitude, double longitude, int maxCount) {
    List list;
    for (const auto& record : catalog.Items()) {
        if (!record) continue;
        const double d = GeoHelper::DistanceKm(latitude, longitude, record->Latitude(), record->Longitude());
        // The radius is inclusive, so exactly 20.0 km is kept. NaN fails the comparison and needs
        // its own test to stay in the list, where it sorts last.
        if (d <= GeoHelper::NearbyRadiusKm || std::isnan(d)) {
            auto entry = std::make_shared<Entry>();
            entry->SetDistance(d);
            entry->SetRecord(record);
            list.Add(std::move(entry));
        }
    }
    // Sorting has to come before the cut; otherwise the first records in catalogue order would
    // survive instead of the nearest.
    list.SortByDistance();
    // A maxCount of -3 becomes 0 and leaves the list empty.
    const int keep = std::max(maxCount, 0);
    if (list.Count() > keep) list.Truncate(keep);
    return list;
}

template <class Item, class Comparer>
void SortEntries(std::vector<Item>& items) {
    const Comparer comparer;
    std::stable_sort(items.begin(), items.end(), [&comparer](const Item& x, const Item& y) {
        // Null entries go behind all others: null against an entry gives false, an entry against
        // null gives true, and two nulls count as equal.
        if (!x || !y) return static_cast<bool>(x) && !y;
        return comparer.Compare(*x, *y) < 0;
    });
}

// With a null record the text is the distance part alone.
template <class Record>
std::string EntryText(double distance, const std::shared_ptr<Record>& record) {
    std::string text(ct::kDistanceOpen);
    text += NumberText(distance);
    text += ct::kDistanceClose;
    if (record) text += record->ToString();
    return text;
}

}  // namespace

// ---- Records

HALVEX_FIELDS(HallRecord, Field<cells::Text, &R::code_>(columns::kHallCode),
              Field<cells::Text, &R::info1_>(columns::kHallDistrict),
              Field<cells::Text, &R::name_>(columns::kName),
              Field<cells::Text, &R::info2_>(columns::kHallShortName),
              Field<cells::Text, &R::address_>(columns::kAddress),
              Field<cells::Text, &R::info3_>(columns::kHallLandmark),
              Field<cells::Text, &R::info4_>(columns::kHallServices),
              Field<cells::Text, &R::info5_>(columns::kHallHours),
              Field<cells::Text, &R::info6_>(columns::kHallKind),
              Field<cells::Text, &R::info7_>(columns::kHallPhone),
              Field<cells::Double, &R::latitude_>(columns::kLatitude),
              Field<cells::Double, &R::longitude_>(columns::kLongitude))

HALVEX_FIELDS(HotspotRecord, Field<cells::Text, &R::code_>(columns::kHotspotCode),
              Field<cells::Text, &R::info1_>(columns::kHotspotNetwork),
              Field<cells::Text, &R::name_>(columns::kName),
              Field<cells::Text, &R::info2_>(columns::kHotspotDistrict),
              Field<cells::Text, &R::info3_>(columns::kHotspotVenue),
              Field<cells::Text, &R::address_>(columns::kAddress),
              Field<cells::Text, &R::info4_>(columns::kHotspotLandmark),
              Field<cells::Text, &R::info5_>(columns::kHotspotCoverage),
              Field<cells::Double, &R::latitude_>(columns::kLatitude),
              Field<cells::Double, &R::longitude_>(columns::kLongitude))

HALVEX_FIELDS(MapSpanStep, Field<cells::Double, &R::bound_>(columns::kBound),
              Field<cells::Double, &R::span_>(columns::kSpan))

bool HallRecord::HasLongCode() const {
    // The limit is exclusive: "H201" has four and is short, "H2001" has five and is long.
    return code_.size() > 4;
}

// Info6 and Info7 are left out. The closing bracket text ends in a space, which stands in for the
// separator after the two bracketed parts, as in "H2001|东城|中心厅(中心)
// 全业务|9:00-21:00|23.5|113.25|望江路1号(广场) [Q]".
std::string HallRecord::ToString() const {
    const std::string_view s = ct::kSeparator;
    std::string text;
    Join(text, s, code_);
    Join(text, s, info1_);
    text += name_;
    text += ct::kOpen;
    text += info2_;
    text += ct::kCloseSpace;
    Join(text, s, info4_);
    Join(text, s, info5_);
    Join(text, s, NumberText(latitude_));
    Join(text, s, NumberText(longitude_));
    text += address_;
    text += ct::kOpen;
    text += info3_;
    text += ct::kCloseSpace;
    text += HasLongCode() ? ct::kLongCode : ct::kShortCode;
    return text;
}

// Unlike the hall's text this holds all the fields, and the longitude ends it without a separator.
std::string HotspotRecord::ToString() const {
    const std::string_view s = ct::kSeparator;
    std::string text;
    Join(text, s, code_);
    Join(text, s, info1_);
    text += name_;
    text += ct::kOpen;
    text += info2_;
    text += ct::kCloseSpace;
    Join(text, s, info3_);
    text += address_;
    text += ct::kOpen;
    text += info4_;
    text += ct::kCloseSpace;
    Join(text, s, info5_);
    Join(text, s, NumberText(latitude_));
    text += NumberText(longitude_);
    return text;
}

// ---- Catalogues

std::shared_ptr<HallCatalog> HallCatalog::Instance() {
    // If the first load throws, the empty catalogue stays in the slot and later calls return it
    // without reading again, until Reset.
    return LoadOnce<HallCatalog>(ct::files::kHalls);
}

void HallCatalog::Reset() {
    // Clearing first empties the list for callers that still hold this catalogue; the next
    // Instance call then builds a new one.
    ClearItems();
    // This may release the last reference to the object, so no member may be used after it.
    CatalogSlot<HallCatalog>().reset();
}

void HallCatalog::Load(std::string_view fileName) {
    // Makes a second Load replace the items instead of appending. The old items are already gone
    // if the reading then fails.
    ClearItems();
    ReadRecords<HallRecord>(fileName, [this](Item hall) { Add(std::move(hall)); });
}

// A linear scan with an exact, case-sensitive match: "h1" does not find "H1".
HallCatalog::Item HallCatalog::FindByKey(std::string_view code) const {
    for (const Item& hall : items_) {
        if (hall && hall->Code() == code) return hall;
    }
    return nullptr;
}

std::shared_ptr<HallCatalog> HallCatalog::Search(std::string_view keyword) const {
    auto result = std::make_shared<HallCatalog>();
    // The keyword is folded once here, each field as it is tested. An empty keyword matches every
    // hall that is not null.
    const std::string folded = FoldCase(keyword);
    for (const Item& hall : items_) {
        if (!hall) continue;
        // The fields are tested one by one, so a keyword cannot match across the end of one and
        // the start of the next.
        if (folded.empty() || ContainsFolded(FoldCase(hall->Name()), folded) ||
            ContainsFolded(FoldCase(hall->Address()), folded) ||
            ContainsFolded(FoldCase(hall->Info2()), folded) ||
            ContainsFolded(FoldCase(hall->Info3()), folded)) {
            // Adds the same shared record, not a copy of it.
            result->Add(hall);
        }
    }
    return result;
}

std::shared_ptr<HotspotCatalog> HotspotCatalog::Instance() {
    return LoadOnce<HotspotCatalog>(ct::files::kHotspots);
}

void HotspotCatalog::Reset() {
    // Same order as for halls: empty the list for its holders, then let go of the slot as the last
    // step.
    ClearItems();
    CatalogSlot<HotspotCatalog>().reset();
}

void HotspotCatalog::Load(std::string_view fileName) {
    ClearItems();
    ReadRecords<HotspotRecord>(fileName, [this](Item spot) { Add(std::move(spot)); });
}

std::shared_ptr<HotspotCatalog> HotspotCatalog::Search(std::string_view keyword) const {
    auto result = std::make_shared<HotspotCatalog>();
    const std::string folded = FoldCase(keyword);
    for (const Item& spot : items_) {
        if (!spot) continue;
        // Info4 takes the place that Info3 has in the hall search; a word found only in Info3
        // gives no match.
        if (folded.empty() || ContainsFolded(FoldCase(spot->Name()), folded) ||
            ContainsFolded(FoldCase(spot->Address()), folded) ||
            ContainsFolded(FoldCase(spot->Info2()), folded) ||
            ContainsFolded(FoldCase(spot->Info4()), folded)) {
            result->Add(spot);
        }
    }
    return result;
}

// ---- Nearby lists

std::string NearbyHallEntry::ToString() const {
    return EntryText(distance_, record_);
}
std::string NearbyHotspotEntry::ToString() const {
    return EntryText(distance_, record_);
}

int NearbyHallComparer::Compare(const NearbyHallEntry& x, const NearbyHallEntry& y) const {
    return CompareDistances(x.Distance(), y.Distance());
}

int NearbyHotspotComparer::Compare(const NearbyHotspotEntry& x, const NearbyHotspotEntry& y) const {
    return CompareDistances(x.Distance(), y.Distance());
}

NearbyHallList NearbyHallList::Build(double latitude, double longitude, int maxCount) {
    // The temporary pointer from Instance lives until the whole expression ends, which keeps the
    // catalogue alive while it is walked.
    return BuildNearby<NearbyHallList, NearbyHallEntry, HallCatalog, NearbyHallComparer>(
        *HallCatalog::Instance(), latitude, longitude, maxCount);
}

std::shared_ptr<HallRecord> NearbyHallList::GetRecord(int index) const {
    const Item& entry = GetItem(index);
    return entry ? entry->Record() : nullptr;
}

// BuildNearby calls this by name on its list type, so the hotspot list needs the same method.
void NearbyHallList::SortByDistance() {
    SortEntries<Item, NearbyHallComparer>(items_);
}

NearbyHotspotList NearbyHotspotList::Build(double latitude, double longitude, int maxCount) {
    return BuildNearby<NearbyHotspotList, NearbyHotspotEntry, HotspotCatalog, NearbyHotspotComparer>(
        *HotspotCatalog::Instance(), latitude, longitude, maxCount);
}

std::shared_ptr<HotspotRecord> NearbyHotspotList::GetRecord(int index) const {
    const Item& entry = GetItem(index);
    return entry ? entry->Record() : nullptr;
}

void NearbyHotspotList::SortByDistance() {
    SortEntries<Item, NearbyHotspotComparer>(items_);
}

// ---- Map spans

std::shared_ptr<MapSpanTable> MapSpanTable::Instance() {
    return LoadOnce<MapSpanTable>(ct::files::kMapSpans);
}

void MapSpanTable::Load(std::string_view fileName) {
    ClearItems();
    ReadRecords<MapSpanStep>(fileName, [this](Item step) { Add(std::move(step)); });
}

// A degree counts as 111 km in both directions at any latitude. One degree each way gives 111 *
// sqrt(2), about 156.98 km. A NaN coordinate makes the result NaN.
double GeoHelper::DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double dy = (latitude1 - latitude2) * KmPerDegree;
    const double dx = (longitude1 - longitude2) * KmPerDegree;
    return std::sqrt(dx * dx + dy * dy);
}

double GeoHelper::SpanForDistance(double distanceKm) {
    const std::shared_ptr<MapSpanTable> table = MapSpanTable::Instance();
    // Also guards the back() call below, which is undefined on an empty list.
    if (table->Count() == 0) return AppSettings::Instance().NearbyMapSpan();
    for (const auto& step : table->Items()) {
        // The test is strict and takes the first hit, so it relies on increasing bounds. With
        // bounds 1, 5, 10 and spans 0.1, 0.5, 1, a distance of 1.0 passes the first step and gives
        // 0.5.
        if (step && distanceKm < step->Bound()) return step->Span();
    }
    // Reached by distances at or beyond the last bound, such as 12 above, and by NaN, which is
    // below no bound.
    const auto& last = table->Items().back();
    return last ? last->Span() : AppSettings::Instance().NearbyMapSpan();
}

}  // namespace kavrin::pova::orlen
