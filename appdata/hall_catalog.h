#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

// A service hall. Info4 and Info5 are the rows of the queue screen, Info7 the telephone.
class HallRecord {
public:
    static net::FieldTable<HallRecord> Fields();

    // A code longer than four characters: the hall takes bookings.
    bool HasLongCode() const;
    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Info1, info1_);
    HALVEX_PROPERTY(std::string, Name, name_);
    HALVEX_PROPERTY(std::string, Info2, info2_);
    HALVEX_PROPERTY(std::string, Address, address_);
    HALVEX_PROPERTY(std::string, Info3, info3_);
    HALVEX_PROPERTY(std::string, Info4, info4_);
    HALVEX_PROPERTY(std::string, Info5, info5_);
    HALVEX_PROPERTY(std::string, Info6, info6_);
    HALVEX_PROPERTY(std::string, Info7, info7_);
    HALVEX_PROPERTY(double, Latitude, latitude_);
    HALVEX_PROPERTY(double, Longitude, longitude_);
};

// A WLAN hotspot. Info5 is the detail screen's second row.
class HotspotRecord {
public:
    static net::FieldTable<HotspotRecord> Fields();

    std::string ToString() const;

    HALVEX_PROPERTY(std::string, Code, code_);
    HALVEX_PROPERTY(std::string, Info1, info1_);
    HALVEX_PROPERTY(std::string, Name, name_);
    HALVEX_PROPERTY(std::string, Info2, info2_);
    HALVEX_PROPERTY(std::string, Info3, info3_);
    HALVEX_PROPERTY(std::string, Address, address_);
    HALVEX_PROPERTY(std::string, Info4, info4_);
    HALVEX_PROPERTY(std::string, Info5, info5_);
    HALVEX_PROPERTY(double, Latitude, latitude_);
    HALVEX_PROPERTY(double, Longitude, longitude_);
};

class HallCatalog : public RecordList<HallRecord> {
public:
    // Loads its file once, when created.
    static std::shared_ptr<HallCatalog> Instance();
    void Reset();
    void Load(std::string_view fileName);
    // The first hall whose code equals the text; null when none does.
    Item FindByKey(std::string_view code) const;
    // A new catalogue of the halls whose name, address, Info2 or Info3 holds the keyword
    // (without regard to letter case), in list order.
    std::shared_ptr<HallCatalog> Search(std::string_view keyword) const;
};

class HotspotCatalog : public RecordList<HotspotRecord> {
public:
    static std::shared_ptr<HotspotCatalog> Instance();
    void Reset();
    void Load(std::string_view fileName);
    // Keyword in the name, address, Info2 or Info4.
    std::shared_ptr<HotspotCatalog> Search(std::string_view keyword) const;
};

// The distance of a hall from a point (kilometres), and the hall.
class NearbyHallEntry {
public:
    std::string ToString() const;

    HALVEX_PROPERTY(double, Distance, distance_);
    HALVEX_PROPERTY(std::shared_ptr<HallRecord>, Record, record_);
};

// The same for a hotspot.
class NearbyHotspotEntry {
public:
    std::string ToString() const;

    HALVEX_PROPERTY(double, Distance, distance_);
    HALVEX_PROPERTY(std::shared_ptr<HotspotRecord>, Record, record_);
};

// Nearest first. A distance that is not a number sorts after every number, so the order is
// total and such an entry is the first to be trimmed.
class NearbyHallComparer {
public:
    int Compare(const NearbyHallEntry& x, const NearbyHallEntry& y) const;
};

class NearbyHotspotComparer {
public:
    int Compare(const NearbyHotspotEntry& x, const NearbyHotspotEntry& y) const;
};

// The halls within NearbyRadiusKm of a point, nearest first, at most a given number.
class NearbyHallList : public RecordList<NearbyHallEntry> {
public:
    // A negative count is taken as 0.
    static NearbyHallList Build(double latitude, double longitude, int maxCount);
    // The hall of entry i; null when the entry is null.
    std::shared_ptr<HallRecord> GetRecord(int index) const;
    // Stable: entries at the same distance keep their catalogue order.
    void SortByDistance();
};

class NearbyHotspotList : public RecordList<NearbyHotspotEntry> {
public:
    static NearbyHotspotList Build(double latitude, double longitude, int maxCount);
    std::shared_ptr<HotspotRecord> GetRecord(int index) const;
    void SortByDistance();
};

class MapSpanStep {
public:
    static net::FieldTable<MapSpanStep> Fields();

    // Kilometres.
    HALVEX_PROPERTY(double, Bound, bound_);
    // Degrees of the map region.
    HALVEX_PROPERTY(double, Span, span_);
};

// The distance bounds and map spans, in file order (increasing bounds).
class MapSpanTable : public RecordList<MapSpanStep> {
public:
    static std::shared_ptr<MapSpanTable> Instance();
    void Load(std::string_view fileName);
};

class GeoHelper {
public:
    static constexpr double NearbyRadiusKm = 20.0;
    static constexpr double KmPerDegree = 111.0;

    // A plane approximation: both coordinate differences times KmPerDegree.
    static double DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2);
    // The span of the first step whose bound exceeds the distance; the last step's beyond
    // them (and for a distance that is not a number). With no steps: AppSettings::NearbyMapSpan.
    static double SpanForDistance(double distanceKm);
};

}  // namespace kavrin::pova::orlen
