#ifndef PLANSCHEMA_H
#define PLANSCHEMA_H

#include "PixelDensityLevel.h"
#include "VisibleCameraSettings.h"
#include "ThermalModel.h"
#include "ipcInfo.h"

#include <QColor>
#include <QString>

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
//      (density_levels).
constexpr int CurrentVersion = 3;
// The first version with the models table.
constexpr int ModelsSince = 3;
// The first version with coverage marks.
constexpr int MarksSince = 3;
// The first version with visible-light cameras and density levels.
constexpr int VisibleSinceVersion = 3;
// Values of shape_marks.shape_kind.
enum ShapeKindValue { ShapeLine = 0, ShapePolygon = 1 };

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

// Longest text a plan keeps in one field (names, notes, addresses).
constexpr int MaxTextLength = 10000;
// Coordinates on the plan stay within this distance of the origin.
constexpr double MaxCoordinate = 1e7;
// Limits that keep a damaged or hostile file from taking unbounded memory.
constexpr qint64 MaxFileBytes = 1024LL * 1024 * 1024;
constexpr int MaxCameras = 10000;
constexpr int MaxLines = 100000;
constexpr int MaxPolygonVertices = 1000000;
constexpr int MaxIcons = 100000;

// A colour as stored: "#rrggbb", or empty for a colour not set.
inline QString colorText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

} // namespace PlanSchema

#endif // PLANSCHEMA_H
