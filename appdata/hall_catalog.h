#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "appdata/catalog_support.h"

namespace kavrin::pova::orlen {

// A service hall. Info4 and Info5 are the rows of the queue screen, Info7 the telephone.
class HallRecord {
public:
    const std::string& Code() const { return code_; }
    void SetCode(std::string value) { code_ = std::move(value); }
    const std::string& Info1() const { return info1_; }
    void SetInfo1(std::string value) { info1_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& Info2() const { return info2_; }
    void SetInfo2(std::string value) { info2_ = std::move(value); }
    const std::string& Address() const { return address_; }
    void SetAddress(std::string value) { address_ = std::move(value); }
    const std::string& Info3() const { return info3_; }
    void SetInfo3(std::string value) { info3_ = std::move(value); }
    const std::string& Info4() const { return info4_; }
    void SetInfo4(std::string value) { info4_ = std::move(value); }
    const std::string& Info5() const { return info5_; }
    void SetInfo5(std::string value) { info5_ = std::move(value); }
    const std::string& Info6() const { return info6_; }
    void SetInfo6(std::string value) { info6_ = std::move(value); }
    const std::string& Info7() const { return info7_; }
    void SetInfo7(std::string value) { info7_ = std::move(value); }
    double Latitude() const { return latitude_; }
    void SetLatitude(double value) { latitude_ = value; }
    double Longitude() const { return longitude_; }
    void SetLongitude(double value) { longitude_ = value; }

    // A code longer than four characters: the hall takes bookings.
    bool HasLongCode() const;
    std::string ToString() const;

private:
    std::string code_, info1_, name_, info2_, address_, info3_, info4_, info5_, info6_, info7_;
    double latitude_ = 0.0;
    double longitude_ = 0.0;
};

// A WLAN hotspot. Info5 is the detail screen's second row.
class HotspotRecord {
public:
    const std::string& Code() const { return code_; }
    void SetCode(std::string value) { code_ = std::move(value); }
    const std::string& Info1() const { return info1_; }
    void SetInfo1(std::string value) { info1_ = std::move(value); }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    const std::string& Info2() const { return info2_; }
    void SetInfo2(std::string value) { info2_ = std::move(value); }
    const std::string& Info3() const { return info3_; }
    void SetInfo3(std::string value) { info3_ = std::move(value); }
    const std::string& Address() const { return address_; }
    void SetAddress(std::string value) { address_ = std::move(value); }
    const std::string& Info4() const { return info4_; }
    void SetInfo4(std::string value) { info4_ = std::move(value); }
    const std::string& Info5() const { return info5_; }
    void SetInfo5(std::string value) { info5_ = std::move(value); }
    double Latitude() const { return latitude_; }
    void SetLatitude(double value) { latitude_ = value; }
    double Longitude() const { return longitude_; }
    void SetLongitude(double value) { longitude_ = value; }

    std::string ToString() const;

private:
    std::string code_, info1_, name_, info2_, info3_, address_, info4_, info5_;
    double latitude_ = 0.0;
    double longitude_ = 0.0;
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
    double Distance() const { return distance_; }
    void SetDistance(double value) { distance_ = value; }
    const std::shared_ptr<HallRecord>& Record() const { return record_; }
    void SetRecord(std::shared_ptr<HallRecord> value) { record_ = std::move(value); }
    std::string ToString() const;

private:
    double distance_ = 0.0;
    std::shared_ptr<HallRecord> record_;
};

// The same for a hotspot.
class NearbyHotspotEntry {
public:
    double Distance() const { return distance_; }
    void SetDistance(double value) { distance_ = value; }
    const std::shared_ptr<HotspotRecord>& Record() const { return record_; }
    void SetRecord(std::shared_ptr<HotspotRecord> value) { record_ = std::move(value); }
    std::string ToString() const;

private:
    double distance_ = 0.0;
    std::shared_ptr<HotspotRecord> record_;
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
    // Kilometres.
    double Bound() const { return bound_; }
    void SetBound(double value) { bound_ = value; }
    // Degrees of the map region.
    double Span() const { return span_; }
    void SetSpan(double value) { span_ = value; }

private:
    double bound_ = 0.0;
    double span_ = 0.0;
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
