// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalModel.h"

#include "ipcInfo.h"

#include <cmath>

// Computes a lens's field of view, tests whether a model's figures are within their limits, and
// carries them to and from a camera record. check() stops at the first problem, so its order
// decides which one the user hears of. applyTo() and fromRecord() mirror each other field by
// field: a new figure belongs in both and in sameFigures(), or it would be lost on the way or
// missed in a comparison.
double ThermalModel::fieldOfView(int pixels, int pitchMicrons, double focalLength)
{
    // Written as !(focalLength > 0) so that NaN is refused as well, since every ordered comparison
    // with NaN is false.
    if (pixels <= 0 || pitchMicrons <= 0 || !(focalLength > 0) || !std::isfinite(focalLength))
        return 0.0;
    // The pitch is turned from µm into mm to match the focal length. For example, 1000 pixels of
    // 10 µm are 10 mm wide; behind a 5 mm lens the half angle is atan(10 / 10) = 45°, so the full
    // field is 90°.
    const double half = std::atan(pixels * (pitchMicrons / 1000.0) / (2.0 * focalLength));
    // Rounded to the 0.001° the picker shows, so the figures a user reads
    // are the figures the coverage is drawn with.
    return std::round(2.0 * half * 180.0 / 3.141592653589793 * 1000.0) / 1000.0;
}

ThermalModel::Problem ThermalModel::check() const
{
    // Both bounds are included and NaN or infinity fails. Where 0 is not allowed, the callers add
    // their own test for more than 0.
    auto within = [](double v, double min, double max) { return std::isfinite(v) && v >= min && v <= max; };
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return {QStringLiteral("name"), QStringLiteral("is empty")};
    // Names are compared exactly, so "A" and "A " would be two models that look alike in a list.
    if (trimmedName != name)
        return {QStringLiteral("name"), QStringLiteral("starts or ends with a blank")};
    if (name.size() > MaxNameLength)
        return {QStringLiteral("name"), QStringLiteral("is longer than %1 characters").arg(MaxNameLength)};
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return {QStringLiteral("name"), QStringLiteral("holds a control character")};
    }
    if (maker.size() > MaxMakerLength)
        return {QStringLiteral("maker"), QStringLiteral("is longer than %1 characters").arg(MaxMakerLength)};
    for (const QChar c : maker) {
        if (c.category() == QChar::Other_Control)
            return {QStringLiteral("maker"), QStringLiteral("holds a control character")};
    }
    if (resolutionWidth < 1 || resolutionWidth > MaxResolution)
        return {QStringLiteral("resolution_width"), QStringLiteral("must be a whole number from 1 to %1").arg(MaxResolution)};
    if (resolutionHeight < 1 || resolutionHeight > MaxResolution)
        return {QStringLiteral("resolution_height"), QStringLiteral("must be a whole number from 1 to %1").arg(MaxResolution)};
    if (pixelSize < 1 || pixelSize > MaxPixelSize)
        return {QStringLiteral("pixel_size"), QStringLiteral("must be a whole number of µm from 1 to %1").arg(MaxPixelSize)};
    if (!within(focalLength, 0, MaxFocalLength) || !(focalLength > 0))
        return {QStringLiteral("focal_length"), QStringLiteral("must be more than 0 and at most %1 mm").arg(MaxFocalLength)};
    if (!within(horizontalFov, 0, MaxFov) || !(horizontalFov > 0))
        return {QStringLiteral("horizontal_fov"), QStringLiteral("must be more than 0 and at most %1°").arg(MaxFov)};
    if (!within(verticalFov, 0, MaxFov) || !(verticalFov > 0))
        return {QStringLiteral("vertical_fov"), QStringLiteral("must be more than 0 and at most %1°").arg(MaxFov)};
    // Here 0 passes, unlike the optics above, because it stands for a nearest focus that is not
    // known.
    if (!within(minimumFocus, 0, MaxMinimumFocus))
        return {QStringLiteral("min_focus"), QStringLiteral("must be from 0 to %1 m").arg(MaxMinimumFocus)};
    // The names follow the index order of ThermalCriteria::value(); out of step, a problem would
    // be reported under the wrong field.
    static const char *const criteriaNames[ThermalCriteria::Count] = {
        "person_detection", "person_recognition", "person_identification",
        "vehicle_detection", "vehicle_recognition", "vehicle_identification",
        "fire_pixels", "target_width_pixels", "target_height_pixels"};
    for (int i = 0; i < ThermalCriteria::Count; ++i) {
        const double v = criteria.value(i);
        // Every criterion must be more than 0, so a model taken from a record without criteria of
        // its own fails here, first at person_detection, until it is given some.
        if (!within(v, 0, MaxCriterion) || !(v > 0))
            return {QLatin1String(criteriaNames[i]),
                    QStringLiteral("must be more than 0 and at most %1 pixels").arg(MaxCriterion)};
    }
    return {};
}

void ThermalModel::applyTo(ipcInfo &record) const
{
    record.model = name;
    record.maker = maker;
    record.resolutionWidth = resolutionWidth;
    record.resolutionHeight = resolutionHeight;
    record.pixelSize = pixelSize;
    record.focalLength = focalLength;
    record.horizontalFov = horizontalFov;
    record.verticalFov = verticalFov;
    record.specValue = minimumFocus;
    record.criteria = criteria;
}

ThermalModel ThermalModel::fromRecord(const ipcInfo &record)
{
    ThermalModel m;
    m.name = record.model;
    m.maker = record.maker;
    m.resolutionWidth = record.resolutionWidth;
    m.resolutionHeight = record.resolutionHeight;
    m.pixelSize = record.pixelSize;
    m.focalLength = record.focalLength;
    m.horizontalFov = record.horizontalFov;
    m.verticalFov = record.verticalFov;
    m.minimumFocus = record.specValue;
    // Copied as they stand, even when all are 0; whoever needs figures to compute with fills them
    // in from forLens(), as ThermalCatalogue::differingModels() does.
    m.criteria = record.criteria;
    return m;
}

bool ThermalModel::sameFigures(const ThermalModel &o) const
{
    return resolutionWidth == o.resolutionWidth
        && resolutionHeight == o.resolutionHeight && pixelSize == o.pixelSize
        && focalLength == o.focalLength && horizontalFov == o.horizontalFov
        && verticalFov == o.verticalFov && minimumFocus == o.minimumFocus
        && criteria == o.criteria;
}
