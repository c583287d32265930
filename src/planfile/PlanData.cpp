// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanData.h"

#include "PlanModel.h"
#include "PlanSchema.h"

#include <algorithm>

// Carries a plan between its stored form and the live model. toModel() fills a model between
// beginReset() and endReset(), taking lines, polygons and polylines as one list from shapes();
// fromModel() sorts the model's items back into separate lists. Shapes and their marks are joined
// only by index, so both directions must keep them in step. Scale sources cross as plain integers,
// which is why their numbers are pinned here at compile time.
static_assert(int(PlanScale::ScaleUnset) == PlanSchema::SourceUnset
                  && int(PlanScale::ScaleFromLine) == PlanSchema::SourceLine
                  && int(PlanScale::ScaleFromDrawing) == PlanSchema::SourceDrawing,
              "a plan file stores the scale sources by number");

// Compares field by field, doubles exactly. A field added to PanelInputs must be added here too,
// or inputs that differ only in it count as equal.
bool PanelInputs::operator==(const PanelInputs &o) const
{
    return cameraType == o.cameraType && modeIndex == o.modeIndex && sensorFormat == o.sensorFormat
        && installMode == o.installMode && focalLength == o.focalLength && pitchAngle == o.pitchAngle
        && horizontalAngle == o.horizontalAngle && targetHeight == o.targetHeight
        && captureDistance == o.captureDistance && laneCount == o.laneCount && laneWidth == o.laneWidth
        && plateType == o.plateType && minPixels == o.minPixels && maxPixels == o.maxPixels
        && resolution == o.resolution && poleHeight == o.poleHeight && sizeWidth == o.sizeWidth
        && sizeHeight == o.sizeHeight && detectionTarget == o.detectionTarget
        && showDetection == o.showDetection && showRecognition == o.showRecognition
        && showIdentification == o.showIdentification && cameraName == o.cameraName
        && catalogueModel == o.catalogueModel;
}

QList<PlanShape> PlanData::shapes() const
{
    QList<PlanShape> all;
    all.reserve(lines.size() + polygons.size() + polylines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const PlanLine &line = lines.at(i);
        PlanShape shape = PlanShape::makeLine(line.line, line.color, line.width);
        // value(i) gives default marks when the list is empty, which is how a plan with nothing
        // marked is held.
        shape.marks = lineMarks.value(i);
        // Only a polygon can be an area to cover, so the flag is cleared for lines here and for
        // polylines below.
        shape.marks.coverArea = false;
        all.append(shape);
    }
    for (int i = 0; i < polygons.size(); ++i) {
        // Skipping a shape shortens the result but not i, so later polygons still get the marks of
        // their own index.
        if (polygons.at(i).isEmpty())
            continue;
        PlanShape shape = PlanShape::makePolygon(polygons.at(i));
        shape.marks = polygonMarks.value(i);
        all.append(shape);
    }
    for (int i = 0; i < polylines.size(); ++i) {
        if (polylines.at(i).size() < 2)
            continue;
        PlanShape shape = PlanShape::makePolyline(polylines.at(i));
        shape.marks = polylineMarks.value(i);
        shape.marks.coverArea = false;
        all.append(shape);
    }
    return all;
}

void PlanData::toModel(PlanModel *model) const
{
    model->beginReset();
    model->clear();
    PlanScale scale;
    scale.metresPerPixel = metresPerPixel;
    scale.set = scaleSet;
    scale.source = PlanScale::Source(scaleSource);
    scale.drawingDenominator = drawingDenominator;
    model->setScale(scale);
    model->setDensityTable(densityLevels);

    PlanColors shown = model->newCameraColors();
    // An invalid colour means the plan holds none; the model's present colour then stays.
    auto keep = [](QColor *into, const QColor &saved) {
        if (saved.isValid())
            *into = saved;
    };
    keep(&shown.target, colors.target);
    keep(&shown.fire, colors.fire);
    keep(&shown.detection, colors.detection);
    keep(&shown.recognition, colors.recognition);
    keep(&shown.identification, colors.identification);
    model->setNewCameraColors(shown);

    // A large picture the reader left undecoded is drawn after the plan is
    // shown; its size is known.
    if (!picture.image.isNull() || (!picture.data.isEmpty() && !picture.shownSize.isEmpty()))
        model->setPicture(picture, picturePosition);

    for (const PlanShape &shape : shapes())
        model->addShape(shape);
    for (const PlanIcon &icon : icons) {
        PlanIcon added = icon;
        // The id belongs to wherever the icon came from, so it is dropped before the icon joins
        // this model. Cameras are treated the same way below.
        added.id = NoPlanId;
        model->addIcon(added);
    }
    // The count must not fall below a number already in use: with a stored count of 3 and a camera
    // numbered 7, the model goes on from 7.
    int numbered = cameraCount;
    for (const PlanCamera &camera : cameras) {
        PlanCamera added = camera;
        added.id = NoPlanId;
        model->addCamera(added);
        numbered = std::max(numbered, camera.info.number);
    }
    model->setCamerasNumbered(numbered);
    model->setJob(job);
    model->endReset();
}

// Overwrites everything it covers, so a PlanData used before keeps no old picture or shapes. The
// view, panel and visible-light page fields stay as they were.
void PlanData::fromModel(const PlanModel &model)
{
    if (model.hasPicture()) {
        picture = model.picture();
        // The bytes are kept; the picture as shown is drawn from them again.
        picture.image = QImage();
        picturePosition = model.picturePosition();
    } else {
        picture = SitePicture();
        picturePosition = QPointF();
    }
    const PlanScale &scale = model.scale();
    metresPerPixel = scale.metresPerPixel;
    scaleSet = scale.set;
    scaleSource = int(scale.source);
    drawingDenominator = scale.drawingDenominator;
    cameraCount = model.camerasNumbered();
    colors = model.newCameraColors();
    job = model.job();
    densityLevels = model.densityTable();

    // Shapes and marks are cleared together and appended in pairs below, so each marks list ends
    // up exactly as long as its shape list.
    cameras.clear();
    lines.clear();
    polygons.clear();
    polylines.clear();
    lineMarks.clear();
    polygonMarks.clear();
    polylineMarks.clear();
    icons.clear();
    // Each kind in plan order; cameras in the order they were added, which
    // is the camera list's.
    for (PlanId id : model.items()) {
        switch (model.typeOf(id)) {
        case PlanModel::CameraItem:
            cameras.append(model.camera(id));
            break;
        case PlanModel::ShapeItem: {
            const PlanShape shape = model.shape(id);
            switch (shape.kind) {
            case PlanShape::Line: {
                PlanLine saved;
                saved.line = shape.line();
                saved.color = shape.color;
                saved.width = shape.width;
                lines.append(saved);
                lineMarks.append(shape.marks);
                break;
            }
            case PlanShape::Polygon:
                polygons.append(shape.points);
                polygonMarks.append(shape.marks);
                break;
            case PlanShape::Polyline:
                polylines.append(shape.points);
                polylineMarks.append(shape.marks);
                break;
            }
            break;
        }
        case PlanModel::IconItem:
            icons.append(model.icon(id));
            break;
        case PlanModel::NoItem:
            break;
        }
    }
}
