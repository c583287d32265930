// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALMODEL_H
#define THERMALMODEL_H

#include "ThermalCriteria.h"

#include <QList>
#include <QString>

struct ipcInfo;

// One thermal camera model of the catalogue: what a maker publishes about
// it (detector, lens, fields of view, nearest focus) and the pixel criteria
// its ranges are computed with. Plain data, free of widgets, shared by the
// picker, the model form, catalogue files, plan files and camsite-calc.
struct ThermalModel
{
    QString name;               // unique in the catalogue, e.g. "640*512-12um@19mm"
    QString maker;              // free text, may be empty
    int resolutionWidth = 0;    // px
    int resolutionHeight = 0;   // px
    int pixelSize = 0;          // detector pitch, whole µm
    double focalLength = 0;     // mm
    double horizontalFov = 0;   // full field, degrees
    double verticalFov = 0;     // full field, degrees
    double minimumFocus = 0;    // m; 0 when not known
    ThermalCriteria criteria;

    // Limits a model must keep (also what files and forms accept).
    static constexpr int MaxNameLength = 100;
    static constexpr int MaxMakerLength = 200;
    static constexpr int MaxResolution = 100000;
    static constexpr int MaxPixelSize = 1000;
    static constexpr double MaxFocalLength = 10000;
    static constexpr double MaxFov = 179.9;
    static constexpr double MaxMinimumFocus = 10000;
    static constexpr double MaxCriterion = 10000;

    // Full field of view across n pixels of the given pitch behind a lens of
    // focal length f: 2 x atan(n x pitch / (2 f)), in degrees rounded to
    // 0.001°; 0 when the figures cannot give one.
    static double fieldOfView(int pixels, int pitchMicrons, double focalLength);

    // The first problem of the model as a field name and a plain English
    // reason ("" when the model is sound). Used by files and camsite-calc;
    // the form checks through its own controls.
    struct Problem
    {
        QString field;
        QString reason;
        bool isNull() const { return field.isEmpty(); }
    };
    Problem check() const;

    // Copies the model into a camera record: name, maker, optics, pitch,
    // nearest focus (the record's specValue) and criteria. The placement,
    // targets and colours of the record are left as they are.
    void applyTo(ipcInfo &record) const;
    // The model part of a camera record.
    static ThermalModel fromRecord(const ipcInfo &record);

    // Same figures: every number compared exactly (name and maker aside).
    bool sameFigures(const ThermalModel &o) const;
    bool operator==(const ThermalModel &o) const
    {
        return name == o.name && maker == o.maker && sameFigures(o);
    }
    bool operator!=(const ThermalModel &o) const { return !(*this == o); }
};

#endif // THERMALMODEL_H
