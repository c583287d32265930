// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANSCHEMA_H
#define PLANSCHEMA_H

#include "PixelDensityLevel.h"
#include "PlanLimits.h"
#include "VisibleCameraSettings.h"
#include "ThermalModel.h"
#include "ipcInfo.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

// The layout of a plan file, shared by its reader and writer. A plan file
// is an SQLite database. Its header carries the application id, which tells
// a plan from any other database, and the schema version in user_version.
namespace PlanSchema {

// "CSPL" read as a big-endian 32-bit number.
constexpr int ApplicationId = 0x4353504C;
// The version this program writes. Files of older versions are read through
// the upgrade steps in the reader; newer ones are refused.
//   1: the first plans.
//   2: the plan keeps where its scale came from (scale_source,
//      drawing_denominator).
//   3: the plan carries the models its cameras use (table models, and
//      cameras.model_id), so it opens with its own figures anywhere; and
//      lines and polygons carry their coverage marks (table shape_marks:
//      obstacle and its height, area to cover, perimeter, name); and
//      visible-light cameras (a row of visible_cameras beside the camera's
//      row of cameras) with the plan's pixel-density levels
//      (density_levels); and polylines, open lines of any number of
//      corners (polyline_vertices, their marks under shape_kind 2).
constexpr int CurrentVersion = 3;
// The first version with the models table.
constexpr int ModelsSince = 3;
// The first version with coverage marks.
constexpr int MarksSince = 3;
// The first version with visible-light cameras and density levels.
constexpr int VisibleSinceVersion = 3;
// The first version with polylines.
constexpr int PolylinesSince = 3;
// Values of shape_marks.shape_kind.
enum ShapeKindValue { ShapeLine = 0, ShapePolygon = 1, ShapePolyline = 2 };

// Values of plan.scale_source.
enum ScaleSourceValue { SourceUnset = 0, SourceLine = 1, SourceDrawing = 2 };

// The camera table's columns beyond seq, x and y: one per field of the
// record, with the range a stored value must lie in.
template <typename T>
struct Column
{
    const char *name;
    T ipcInfo::*member;
    double min;
    double max;
};

constexpr Column<int> IntColumns[] = {
    {"resolution_width", &ipcInfo::resolutionWidth, 1, 100000},
    {"resolution_height", &ipcInfo::resolutionHeight, 1, 100000},
    {"pixel_size", &ipcInfo::pixelSize, 0, 1000},
    {"number", &ipcInfo::number, 0, 1e9},
    {"mode", &ipcInfo::mode, 0, 2},
    {"detection_target", &ipcInfo::detectionTarget, 0, 1e9},
};

constexpr Column<double> RealColumns[] = {
    {"focal_length", &ipcInfo::focalLength, 0, 10000},
    {"horizontal_fov", &ipcInfo::horizontalFov, 0, 360},
    {"vertical_fov", &ipcInfo::verticalFov, 0, 360},
    {"pitch_angle", &ipcInfo::pitchAngle, -90, 90},
    {"horizontal_angle", &ipcInfo::horizontalAngle, -3600, 3600},
    {"install_height", &ipcInfo::installHeight, 0, 10000},
    {"fire_point_width", &ipcInfo::firePointWidth, 0, 10000},
    {"fire_point_height", &ipcInfo::firePointHeight, 0, 10000},
    {"target_width", &ipcInfo::targetWidth, 0, 10000},
    {"target_height", &ipcInfo::targetHeight, 0, 10000},
    {"blind_distance", &ipcInfo::blindDistance, 0, 1e9},
    {"coverage_distance", &ipcInfo::coverageDistance, 0, 1e9},
    {"fire_distance", &ipcInfo::fireDistance, 0, 1e9},
    {"target_distance", &ipcInfo::targetDistance, 0, 1e9},
    {"detection_distance", &ipcInfo::detectionDistance, 0, 1e9},
    {"recognition_distance", &ipcInfo::recognitionDistance, 0, 1e9},
    {"identification_distance", &ipcInfo::identificationDistance, 0, 1e9},
    {"pixels_per_metre", &ipcInfo::pixelsPerMetre, 0, 1e12},
    {"spec_value", &ipcInfo::specValue, -1e12, 1e12},
};

constexpr Column<bool> BoolColumns[] = {
    {"show_detection", &ipcInfo::showDetection, 0, 1},
    {"show_recognition", &ipcInfo::showRecognition, 0, 1},
    {"show_identification", &ipcInfo::showIdentification, 0, 1},
};

constexpr Column<QColor> ColorColumns[] = {
    {"target_color", &ipcInfo::targetColor, 0, 0},
    {"fire_color", &ipcInfo::fireColor, 0, 0},
    {"detection_color", &ipcInfo::detectionColor, 0, 0},
    {"recognition_color", &ipcInfo::recognitionColor, 0, 0},
    {"identification_color", &ipcInfo::identificationColor, 0, 0},
};

constexpr Column<QString> TextColumns[] = {
    {"name", &ipcInfo::name, 0, 0},
    {"model", &ipcInfo::model, 0, 0},
};

// The models table: one row per model the cameras use, with its whole
// record. Two cameras placed from differently figured models of one name
// (the user edited the model in between) keep a row each.
template <typename T>
struct ModelColumn
{
    const char *name;
    T ThermalModel::*member;
    double min;
    double max;
};

constexpr ModelColumn<int> ModelIntColumns[] = {
    {"resolution_width", &ThermalModel::resolutionWidth, 1, 100000},
    {"resolution_height", &ThermalModel::resolutionHeight, 1, 100000},
    {"pixel_size", &ThermalModel::pixelSize, 0, 1000},
};

constexpr ModelColumn<double> ModelRealColumns[] = {
    {"focal_length", &ThermalModel::focalLength, 0, 10000},
    {"horizontal_fov", &ThermalModel::horizontalFov, 0, 360},
    {"vertical_fov", &ThermalModel::verticalFov, 0, 360},
    {"min_focus", &ThermalModel::minimumFocus, -1e12, 1e12},
};

constexpr ModelColumn<QString> ModelTextColumns[] = {
    {"name", &ThermalModel::name, 0, 0},
    {"maker", &ThermalModel::maker, 0, 0},
};

// The criteria columns, in ThermalCriteria's order (value(i)).
constexpr const char *CriteriaColumns[ThermalCriteria::Count] = {
    "person_detection", "person_recognition", "person_identification",
    "vehicle_detection", "vehicle_recognition", "vehicle_identification",
    "fire_pixels", "target_width_pixels", "target_height_pixels",
};
constexpr double MaxCriterion = 10000;

// The columns of visible_cameras beyond camera (the seq of the camera's
// row in cameras): one per setting, with the range a stored value must lie
// in. Lens and sensor above 0: every width of the view divides by them.
template <typename T>
struct VisibleColumn
{
    const char *name;
    T VisibleCameraSettings::*member;
    double min;
    double max;
};

constexpr VisibleColumn<int> VisibleIntColumns[] = {
    {"use", &VisibleCameraSettings::use, 1, 3},
    {"resolution_width", &VisibleCameraSettings::resolutionWidth, 1, 100000},
    {"resolution_height", &VisibleCameraSettings::resolutionHeight, 1, 100000},
    {"plate_type", &VisibleCameraSettings::plateType, 1, 3},
    {"min_pixels", &VisibleCameraSettings::minPixels, 0, 100000},
    {"max_pixels", &VisibleCameraSettings::maxPixels, 0, 100000},
};

constexpr VisibleColumn<double> VisibleRealColumns[] = {
    {"sensor_width", &VisibleCameraSettings::sensorWidth, 1e-3, 100},
    {"sensor_height", &VisibleCameraSettings::sensorHeight, 1e-3, 100},
    {"focal_length", &VisibleCameraSettings::focalLength, 1e-3, 10000},
    {"pole_height", &VisibleCameraSettings::poleHeight, 0, 10000},
    {"pitch_angle", &VisibleCameraSettings::pitchAngle, -90, 90},
    {"target_height", &VisibleCameraSettings::targetHeight, 0, 10000},
    {"capture_distance", &VisibleCameraSettings::captureDistance, 0, 1e6},
};

constexpr VisibleColumn<QString> VisibleTextColumns[] = {
    {"sensor_format", &VisibleCameraSettings::sensorFormat, 0, 0},
};

// The columns of density_levels beyond seq.
constexpr const char *DensityLevelColumns[] = {"standard", "name", "pixels_per_metre"};

// The tables of a plan file, exactly as the program writes them. The writer
// creates them from this list and the reader accepts a file only when its
// schema is this one for the file's version: the same tables, each with the
// same statement and the same columns (name, type, NOT NULL, key), and
// nothing else beside them (no view, trigger, index or generated column
// that could make a read run without end or take any amount of memory).
//
// A table or column added in a later version names that version in
// "since": files of older versions are expected without it. Columns are
// appended after those of earlier versions, so an older file's statement is
// the statement of today with the newer columns left out.
struct SchemaColumn
{
    QString name;
    QString type;              // as declared; empty for a column without type
    bool notNull = false;
    int keyPosition = 0;       // position in the primary key from 1; 0 when not in it
    QString constraint;        // further column constraint, e.g. "CHECK (id = 1)"
    int since = 1;
    QString defaultValue;      // the DEFAULT clause's value as written; empty for none
    // A last column some files of its version were written without (it came
    // within the version, a little later); readers look whether it is there.
    bool optional = false;
};

struct SchemaTable
{
    QString name;
    QVector<SchemaColumn> columns;
    // The primary key as a table constraint, for a key of several columns;
    // empty when a column carries it.
    QString primaryKey;
    bool withoutRowid = false;
    int since = 1;
    // A table some files of its version were written without.
    bool optional = false;
};

// The table as the files written before its optional columns hold it.
inline SchemaTable withoutOptionalColumns(SchemaTable table)
{
    QVector<SchemaColumn> columns;
    for (const SchemaColumn &c : table.columns) {
        if (!c.optional)
            columns << c;
    }
    table.columns = columns;
    return table;
}

inline SchemaColumn keyColumn(const QString &name, const QString &type, bool notNull = false,
                              const QString &constraint = QString())
{
    return {name, type, notNull, 1, constraint, 1};
}

inline SchemaColumn column(const QString &name, const QString &type, int since = 1)
{
    return {name, type, true, 0, QString(), since};
}

// Every table of the current version, in the order they are written.
inline QVector<SchemaTable> tables()
{
    auto keyValueTable = [](const char *name) {
        return SchemaTable{QLatin1String(name),
                           {keyColumn(QStringLiteral("key"), QStringLiteral("TEXT"), true),
                            {QStringLiteral("value"), QString(), false, 0, QString(), 1}},
                           QString(), true, 1};
    };
    const QString integer = QStringLiteral("INTEGER");
    const QString real = QStringLiteral("REAL");
    const QString text = QStringLiteral("TEXT");

    SchemaTable cameras{QStringLiteral("cameras"),
                        {keyColumn(QStringLiteral("seq"), integer), column(QStringLiteral("x"), real),
                         column(QStringLiteral("y"), real)},
                        QString(), false, 1};
    for (const auto &c : IntColumns)
        cameras.columns << column(QLatin1String(c.name), integer);
    for (const auto &c : RealColumns)
        cameras.columns << column(QLatin1String(c.name), real);
    for (const auto &c : BoolColumns)
        cameras.columns << column(QLatin1String(c.name), integer);
    for (const auto &c : ColorColumns)
        cameras.columns << column(QLatin1String(c.name), text);
    for (const auto &c : TextColumns)
        cameras.columns << column(QLatin1String(c.name), text);
    cameras.columns << column(QStringLiteral("model_id"), integer, ModelsSince);

    SchemaTable models{QStringLiteral("models"), {keyColumn(QStringLiteral("id"), integer)}, QString(), false,
                       ModelsSince};
    for (const auto &c : ModelTextColumns)
        models.columns << column(QLatin1String(c.name), text, ModelsSince);
    for (const auto &c : ModelIntColumns)
        models.columns << column(QLatin1String(c.name), integer, ModelsSince);
    for (const auto &c : ModelRealColumns)
        models.columns << column(QLatin1String(c.name), real, ModelsSince);
    for (const char *c : CriteriaColumns)
        models.columns << column(QLatin1String(c), real, ModelsSince);

    // Visible-light cameras and the plan's density levels came within
    // version 3: files of it written before them have neither table.
    SchemaTable visibleCameras{QStringLiteral("visible_cameras"), {keyColumn(QStringLiteral("camera"), integer)},
                               QString(), false, VisibleSinceVersion, true};
    for (const auto &c : VisibleIntColumns)
        visibleCameras.columns << column(QLatin1String(c.name), integer, VisibleSinceVersion);
    for (const auto &c : VisibleRealColumns)
        visibleCameras.columns << column(QLatin1String(c.name), real, VisibleSinceVersion);
    for (const auto &c : VisibleTextColumns)
        visibleCameras.columns << column(QLatin1String(c.name), text, VisibleSinceVersion);
    const SchemaTable densityLevels{QStringLiteral("density_levels"),
                                    {keyColumn(QStringLiteral("seq"), integer),
                                     column(QStringLiteral("standard"), integer, VisibleSinceVersion),
                                     column(QStringLiteral("name"), text, VisibleSinceVersion),
                                     column(QStringLiteral("pixels_per_metre"), real, VisibleSinceVersion)},
                                    QString(), false, VisibleSinceVersion, true};

    return {
        keyValueTable("plan"),
        keyValueTable("panel"),
        {QStringLiteral("picture"),
         {keyColumn(QStringLiteral("id"), integer, false, QStringLiteral("CHECK (id = 1)")),
          column(QStringLiteral("format"), text), column(QStringLiteral("x"), real), column(QStringLiteral("y"), real),
          column(QStringLiteral("page"), integer), column(QStringLiteral("render_width"), integer),
          column(QStringLiteral("render_height"), integer), column(QStringLiteral("dots_per_metre"), real),
          column(QStringLiteral("file_name"), text), column(QStringLiteral("data"), QStringLiteral("BLOB"))},
         QString(), false, 1},
        models,
        cameras,
        {QStringLiteral("lines"),
         {keyColumn(QStringLiteral("seq"), integer), column(QStringLiteral("x1"), real),
          column(QStringLiteral("y1"), real), column(QStringLiteral("x2"), real), column(QStringLiteral("y2"), real),
          column(QStringLiteral("color"), text), column(QStringLiteral("width"), real)},
         QString(), false, 1},
        {QStringLiteral("polygon_vertices"),
         {{QStringLiteral("polygon"), integer, true, 1, QString(), 1},
          {QStringLiteral("seq"), integer, true, 2, QString(), 1}, column(QStringLiteral("x"), real),
          column(QStringLiteral("y"), real)},
         QStringLiteral("PRIMARY KEY (polygon, seq)"), true, 1},
        {QStringLiteral("icons"),
         {keyColumn(QStringLiteral("seq"), integer), column(QStringLiteral("kind"), integer),
          column(QStringLiteral("x"), real), column(QStringLiteral("y"), real), column(QStringLiteral("text"), text)},
         QString(), false, 1},
        {QStringLiteral("shape_marks"),
         {{QStringLiteral("shape_kind"), integer, true, 1, QString(), MarksSince},
          {QStringLiteral("seq"), integer, true, 2, QString(), MarksSince}, column(QStringLiteral("name"), text, MarksSince),
          column(QStringLiteral("obstacle"), integer, MarksSince), column(QStringLiteral("full_height"), integer, MarksSince),
          column(QStringLiteral("height"), real, MarksSince), column(QStringLiteral("cover_area"), integer, MarksSince),
          {QStringLiteral("perimeter"), integer, true, 0, QString(), MarksSince, QStringLiteral("0"), true}},
         QStringLiteral("PRIMARY KEY (shape_kind, seq)"), true, MarksSince, true},
        visibleCameras,
        densityLevels,
        // Polylines came within version 3, after the tables above.
        {QStringLiteral("polyline_vertices"),
         {{QStringLiteral("polyline"), integer, true, 1, QString(), PolylinesSince},
          {QStringLiteral("seq"), integer, true, 2, QString(), PolylinesSince},
          column(QStringLiteral("x"), real, PolylinesSince), column(QStringLiteral("y"), real, PolylinesSince)},
         QStringLiteral("PRIMARY KEY (polyline, seq)"), true, PolylinesSince, true},
    };
}

// The tables a file of the given version holds, each with the columns it
// has in that version.
inline QVector<SchemaTable> tables(int version)
{
    QVector<SchemaTable> result;
    for (SchemaTable table : tables()) {
        if (table.since > version)
            continue;
        QVector<SchemaColumn> columns;
        for (const SchemaColumn &c : table.columns) {
            if (c.since <= version)
                columns << c;
        }
        table.columns = columns;
        result << table;
    }
    return result;
}

// The statement that creates the table, as SQLite keeps it in the schema.
inline QString createStatement(const SchemaTable &table)
{
    QStringList parts;
    for (const SchemaColumn &c : table.columns) {
        QString part = c.name;
        if (!c.type.isEmpty())
            part += QLatin1Char(' ') + c.type;
        if (c.keyPosition > 0 && table.primaryKey.isEmpty())
            part += QStringLiteral(" PRIMARY KEY");
        if (c.notNull)
            part += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isEmpty())
            part += QStringLiteral(" DEFAULT ") + c.defaultValue;
        if (!c.constraint.isEmpty())
            part += QLatin1Char(' ') + c.constraint;
        parts << part;
    }
    if (!table.primaryKey.isEmpty())
        parts << table.primaryKey;
    QString sql = QStringLiteral("CREATE TABLE %1(%2)").arg(table.name, parts.join(QStringLiteral(", ")));
    if (table.withoutRowid)
        sql += QStringLiteral(" WITHOUT ROWID");
    return sql;
}

// The columns of a table for a SELECT, by name.
inline QString columnList(const SchemaTable &table)
{
    QStringList names;
    for (const SchemaColumn &c : table.columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// Longest text a plan keeps in one field (names, notes, addresses).
constexpr int MaxTextLength = 10000;
// Coordinates on the plan stay within this distance of the origin.
constexpr double MaxCoordinate = 1e7;
// Limits that keep a damaged or hostile file from taking unbounded memory.
constexpr qint64 MaxFileBytes = 1024LL * 1024 * 1024;
// The most of each kind of item a plan may hold (see PlanLimits). A file
// with more is refused as larger than the program supports.
constexpr int MaxCameras = PlanLimits::MaxCameras;
constexpr int MaxLines = PlanLimits::MaxLines;
constexpr int MaxPolygons = PlanLimits::MaxPolygons;
constexpr int MaxPolygonVertices = PlanLimits::MaxPolygonVertices;
constexpr int MaxPolylines = PlanLimits::MaxPolylines;
constexpr int MaxPolylineVertices = PlanLimits::MaxPolylineVertices;
constexpr int MaxIcons = PlanLimits::MaxIcons;
// The site picture's bytes in a plan: no more than the picture tool opens.
constexpr qint64 MaxPictureBytes = 256LL * 1024 * 1024;
// What SQLite may hold in memory while a plan is read, and the longest
// text or blob it may produce: the picture with room for the rest.
constexpr qint64 MaxReadHeapBytes = MaxPictureBytes + 128LL * 1024 * 1024;
constexpr int MaxValueBytes = int(MaxPictureBytes + 1024 * 1024);

// A colour as stored: "#rrggbb", or empty for a colour not set.
inline QString colorText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

} // namespace PlanSchema

#endif // PLANSCHEMA_H
