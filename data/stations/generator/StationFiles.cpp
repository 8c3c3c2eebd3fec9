/*
 * Turns the station and county tables into the sample data files: rows become records in degrees,
 * and the writers store them as a database list, packed climate databases and map layers. A
 * station's id comes from its place in the table and ties together the list, the climate file
 * names and the station layer, so reordering the table changes it. The climate is computed once
 * for the moisture index and again for the climate file; the two agree because the model is
 * deterministic. Failures leave as exceptions.
 */
#include "data/stations/generator/StationFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "model/core/ContainerFile.h"
#include "model/core/tools/DataTable.h"
#include "platform/database/DatabaseBuilder.h"
#include "platform/map/ShapeFiles.h"
#include "platform/system/ReplaceFile.h"

namespace stations {

using platform::automation::Variant;

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Accepts a column only when its whole text was used: std::stod alone would read "12.5x" as 12.5,
// whereas here 4 used characters out of 5 raise an error. A missing column raises from at(), and
// text without a number raises from std::stod.
double number(const std::map<std::string, std::string>& row, const char* column) {
    std::size_t used = 0;
    const std::string& text = row.at(column);
    const double v = std::stod(text, &used);
    if (used != text.size()) throw std::runtime_error(std::string(column) + " \"" + text + "\" is not a number");
    return v;
}

// The seed follows the code and not the row number, so a station keeps its variation when the
// table is reordered. Reading the bytes as unsigned keeps values above 127 from being
// sign-extended into the upper bits.
uint64_t seedOf(const std::string& code) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the source code: stable across rebuilds
    for (unsigned char c : code) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

std::vector<Station> readStations(const std::string& table) {
    std::vector<Station> out;
    for (const auto& row : kv3dom::readDataTable(table).rows) {
        Station s;
        char id[8];
        // The first row gets 00001, as out holds only the earlier rows. Zero padding makes text
        // order equal number order, which the ORDER BY of the list's view relies on.
        std::snprintf(id, sizeof id, "%05zu", out.size() + 1);
        s.id = id;
        s.name = row.at("name") + " (sample)";
        s.state = row.at("state");
        s.code = row.at("code");
        s.site.latitude = number(row, "latitude") * kDegreesPerRadian;
        s.site.longitude = number(row, "longitude") * kDegreesPerRadian;
        // Needs the degrees set just above; the climate below in turn needs the whole site, seed
        // included.
        s.site.elevation = reliefElevation(s.site.latitude, s.site.longitude);
        s.site.seed = seedOf(s.code);
        s.thornthwaite = climateOf(s.site).thornthwaite;
        out.push_back(std::move(s));
    }
    // Row 100000 would get a six-digit id, too long for the five-character STATIONID field of the
    // layer.
    if (out.size() > 99999) throw std::runtime_error("more stations than five-digit ids");
    return out;
}

std::vector<County> readCounties(const std::string& table) {
    std::vector<County> out;
    for (const auto& row : kv3dom::readDataTable(table).rows) {
        // A longitude of 179.6 degrees, for example, ends up as -180.4.
        double longitude = number(row, "longitude") * kDegreesPerRadian;
        // The western Aleutians lie past 180 degrees: kept west of it, so that the map of the
        // states stays one piece instead of spanning the whole globe.
        if (longitude > 0) longitude -= 360;
        out.push_back(
            {row.at("name"), row.at("state"), row.at("fips"), number(row, "latitude") * kDegreesPerRadian, longitude});
    }
    return out;
}

// Truncates toward zero, so -97.5 gives -97 and 30 minutes, where rounding down would give -98. To
// rebuild a negative coordinate, subtract the minutes: -97 - 30 / 60.
void degreesAndMinutes(double coordinate, int& degrees, double& minutes) {
    degrees = static_cast<int>(std::trunc(coordinate));
    minutes = std::fabs(coordinate - degrees) * 60.0;
}

void writeStationList(const std::vector<Station>& stations, const std::string& file) {
    platform::database::DatabaseBuilder db(file);
    db.execute(
        "CREATE TABLE tbl_WeatherStations (sStationName TEXT, sStationID TEXT PRIMARY KEY, fElevation REAL, "
        "iLongitudeDeg INTEGER, fLongitudeMin REAL, iLatitudeDeg INTEGER, fLatitudeMin REAL, sState TEXT, "
        "iThornthwaite INTEGER, sSourceCode TEXT)");
    // Leaves out sSourceCode, so readers of the view get nine columns, sorted by id whatever the
    // order of insertion.
    db.execute(
        "CREATE VIEW qry_WeatherStations AS SELECT sStationName, sStationID, fElevation, iLongitudeDeg, fLongitudeMin, "
        "iLatitudeDeg, fLatitudeMin, sState, iThornthwaite FROM tbl_WeatherStations ORDER BY sStationID");
    {
        // Values are bound by position, so each row must follow the column order of the CREATE
        // TABLE. The block ends the statement's life before finish() is called.
        auto insert = db.prepare("INSERT INTO tbl_WeatherStations VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Station& s : stations) {
            int lonDeg = 0, latDeg = 0;
            double lonMin = 0, latMin = 0;
            degreesAndMinutes(s.site.longitude, lonDeg, lonMin);
            degreesAndMinutes(s.site.latitude, latDeg, latMin);
            insert.row({Variant(s.name), Variant(s.id), Variant(s.site.elevation), Variant(int32_t{lonDeg}),
                        Variant(lonMin), Variant(int32_t{latDeg}), Variant(latMin), Variant(s.state),
                        Variant(s.thornthwaite), Variant(s.code)});
        }
    }
    db.finish();
}

// Builds a plain database beside the target, reads it back as bytes, packs them and only then
// replaces the target, so a failed compression leaves an existing climate file as it was.
void writeClimateFile(const Station& station, const std::string& file) {
    const Climate climate = climateOf(station.site);
    const std::string plain = file + ".db";
    {
        platform::database::DatabaseBuilder db(plain);
        db.execute("CREATE TABLE tbl_Monthly (fPrecipAVMN REAL)");
        db.execute(
            "CREATE TABLE tbl_Hourly (fDryBulbTempAVMN REAL, iGlobalHzRadAVMN INTEGER, iRelHumidityAVMN INTEGER, "
            "fWindSpeedAVMN REAL, iTotalSkyCoverAVMN INTEGER, iStationPressureAVMN INTEGER, fGlobalHzRadAVSD REAL)");
        db.execute("CREATE TABLE tbl_Daily (fDryBulbTempLOMN REAL, fDryBulbTempHIMN REAL)");
        {
            // Rows in the order the readers take them (their queries have no ORDER BY).
            auto monthly = db.prepare("INSERT INTO tbl_Monthly VALUES (?)");
            for (float rain : climate.monthlyRain) monthly.row({Variant(rain)});
            auto hourly = db.prepare("INSERT INTO tbl_Hourly VALUES (?, ?, ?, ?, ?, ?, ?)");
            for (const HourlyValues& h : climate.hourly)
                hourly.row({Variant(h.temperature), Variant(h.radiation), Variant(h.humidity), Variant(h.wind),
                            Variant(h.cloud), Variant(h.pressure), Variant(h.radiationSpread)});
            auto daily = db.prepare("INSERT INTO tbl_Daily VALUES (?, ?)");
            for (int d = 0; d < kDays; ++d)
                daily.row({Variant(climate.dailyLow[static_cast<std::size_t>(d)]),
                           Variant(climate.dailyHigh[static_cast<std::size_t>(d)])});
        }
        db.finish();
    }
    // The builder is finished and out of scope by now. Binary mode keeps Windows from translating
    // line ends inside the database.
    std::ifstream in(plain, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Closed before the removal because Windows does not delete a file that is still open here.
    in.close();
    std::filesystem::remove(plain);
    ovutillib::clsOVzlib zlib;
    std::string packed;
    int32_t zlibResult = 0;
    if (!kv3dom::packContainer(bytes, zlib, packed, zlibResult))
        throw std::runtime_error(file + ": compression failed (" + std::to_string(zlibResult) + ")");
    // Zero means success; another value is the errno shown in the message.
    if (const int e = platform::system::replaceFileContent(file, packed))
        throw std::runtime_error(file + ": cannot be written (errno " + std::to_string(e) + ")");
}

void writeStationLayer(const std::vector<Station>& stations, const std::string& basePath) {
    // Fields by position: 10 the name, 12 "STATIONID", 13 the state; the others describe the
    // point for other readers of the layer.
    platform::map::LayerFile layer{platform::map::ShapeKind::Point,
                                   {{"AREA", 4},
                                    {"PERIMETER", 4},
                                    {"WS_", 6},
                                    {"WS_ID", 6},
                                    {"CODE", 6},
                                    {"LATITUDE", 12},
                                    {"LONGITUDE", 12},
                                    {"ELEVATION", 8},
                                    {"THORNTH", 6},
                                    {"SAMPLE", 3},
                                    {"NAME", 80},
                                    {"COUNTRY", 2},
                                    {"STATIONID", 5},
                                    {"STATE", 2}},
                                   {}};
    int n = 0;
    for (const Station& s : stations) {
        // A text such as -123.456789 has 11 characters, which fits the buffer of 16 and the field
        // of 12.
        char lat[16], lon[16], elev[16];
        std::snprintf(lat, sizeof lat, "%.6f", s.site.latitude);
        std::snprintf(lon, sizeof lon, "%.6f", s.site.longitude);
        std::snprintf(elev, sizeof elev, "%.0f", s.site.elevation);
        ++n;
        // Attributes go by position and must match the fields above one for one. The point itself
        // keeps full precision, x before y, while LATITUDE and LONGITUDE hold six decimals.
        layer.features.push_back({{{s.site.longitude, s.site.latitude}},
                                  {"0", "0", std::to_string(n), std::to_string(n), s.code, lat, lon, elev,
                                   std::to_string(s.thornthwaite), "yes", s.name, "US", s.id, s.state}});
    }
    std::string error;
    if (!platform::map::writeLayer(basePath, layer, error)) throw std::runtime_error(error);
}

void writeCountyLayer(const std::vector<County>& counties, const std::string& basePath) {
    // Sample outlines: a cell of 0.4 degrees around each county's centroid.
    platform::map::LayerFile layer{platform::map::ShapeKind::Polygon, {{"NAME", 60}, {"STATE", 2}, {"FIPS", 5}}, {}};
    for (const County& c : counties) {
        // d is half the cell: a centroid at -90, 40 gives corners from -90.2, 39.8 to -89.8, 40.2,
        // clockwise from the south-west and without repeating the first.
        const double x = c.longitude, y = c.latitude, d = 0.2;
        layer.features.push_back({{{x - d, y - d}, {x - d, y + d}, {x + d, y + d}, {x + d, y - d}},
                                  {c.name + " (sample)", c.state, c.fips}});
    }
    std::string error;
    if (!platform::map::writeLayer(basePath, layer, error)) throw std::runtime_error(error);
}

}  // namespace stations
