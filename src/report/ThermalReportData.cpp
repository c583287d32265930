// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalReportData.h"

#include "CoverageAnalysis.h"
#include "CoveragePlanInput.h"
#include "CoverageTexts.h"
#include "InterfaceTexts.h"
#include "LanguageTable.h"
#include "PerimeterCheck.h"
#include "PerimeterPlanInput.h"
#include "PerimeterTexts.h"
#include "PlanModel.h"
#include "VisibilityScene.h"
#include "ReportText.h"
#include "VisiblePlanTexts.h"

namespace {

QString entry(int n)
{
    return LanguageTable::text(n);
}

// "Caption: value" from a caption entry that may end in a colon.
QString line(int captionEntry, const QString &value)
{
    // The entry's own colon is taken off before one is added, so "Width:" and "Width" both give
    // "Width: 3.0".
    return ReportText::caption(entry(captionEntry)) + QStringLiteral(": ") + value;
}

// No parts give an empty string, which still fills a table cell.
QString lines(const QStringList &parts)
{
    return parts.join(QLatin1Char('\n'));
}

// A table drawn over the plan's picture: its cells lightly filled, so the
// text reads on any ground.
ReportTable planTable(const QStringList &heading, const QVector<int> &weights, int rowHeight)
{
    // The weights are matched to the headings by position, so a column added to one needs its
    // place in the other and in the rows the caller appends.
    ReportTable t;
    t.heading = heading;
    t.weights = weights;
    t.rowHeight = rowHeight;
    t.headingHeight = 100;
    t.captionFill = QColor(255, 255, 255, 200);
    t.cellFill = QColor(255, 255, 255, 200);
    return t;
}

} // namespace

// One decimal whatever the size: 27.64 gives "27.6" and 5 gives "5.0".
QString ThermalReportData::formatValue(double value)
{
    return QString::number(value, 'f', 1);
}

QString ThermalReportData::modeText(int mode)
{
    switch (mode) {
    case 0: return entry(114);
    case 1: return entry(137);
    case 2: return entry(138);
    // cameraCells() asks for the caption before it looks at the mode itself, so an unknown mode
    // does get here and must return something harmless.
    default: return QString();
    }
}

// The captions stand in the order in which cameraCells() and visibleCells() append their cells.
// Their number is also the row length that cameraTable() cuts by.
QStringList ThermalReportData::headerTexts()
{
    return QStringList{entry(128), entry(129), entry(130), entry(131), entry(155)};
}

// One flat list, five cells to a camera, which cameraTable() cuts into rows.
QStringList ThermalReportData::cameraTexts() const
{
    QStringList texts;
    for (int i = 0; i < cameras.size(); ++i) {
        // An empty entry gives no cells, but i still counts it, because positions, kinds and
        // footprints are looked up by the place in cameras. With a camera, a null and a camera,
        // the list has 10 cells and the last camera is asked for with index 2.
        if (cameras.at(i))
            texts << cameraCells(*cameras.at(i), i);
    }
    return texts;
}

bool ThermalReportData::hasVisible() const
{
    for (int i = 0; i < cameras.size(); ++i) {
        // The pointer is tested as well as the kind, so a null entry does not count even when its
        // kind says visible.
        if (cameras.at(i) && isVisible(i))
            return true;
    }
    return false;
}

bool ThermalReportData::hasThermal() const
{
    for (int i = 0; i < cameras.size(); ++i) {
        // A camera past the end of kinds, or without settings or a footprint, fails isVisible()
        // and counts as thermal. This is not the opposite of hasVisible(): a mixed plan has both
        // and an empty one neither.
        if (cameras.at(i) && !isVisible(i))
            return true;
    }
    return false;
}

QString ThermalReportData::useText(int use)
{
    switch (use) {
    case VisibleCameraSettings::FaceCapture: return entry(12);
    case VisibleCameraSettings::PlateCapture: return entry(13);
    // Every use other than the two capture modes shares this caption.
    default: return entry(14);
    }
}

QStringList ThermalReportData::levelLines(const VisibleFootprint &fp)
{
    QStringList out;
    for (const VisibleFootprint::Band &b : fp.bands()) {
        const QString name = PixelDensityTable::nameOf(b.level);
        // Six significant digits without trailing zeros, so 125 stays "125" and 62.5 stays "62.5".
        const QString ppm = QString::number(b.level.pixelsPerMetre, 'g', 6);
        // The texts go in with one arg() call, so a "%1" inside a level's name is not taken for a
        // place to fill. A level that is not reached gets a line without a distance.
        out << (b.reached ? entry(VisiblePlanTexts::LevelReached).arg(name, ppm, formatValue(b.farDistance))
                          : entry(VisiblePlanTexts::LevelNotReached).arg(name, ppm));
    }
    return out;
}

// Call it only when isVisible(index) holds, as cameraCells() does: the settings and the footprint
// are read below without a range check.
QStringList ThermalReportData::visibleCells(const ipcInfo &c, int index) const
{
    const VisibleCameraSettings &v = visibleSettings.at(index);
    const VisibleFootprint &fp = footprints.at(index);
    QStringList cells;
    QStringList first{c.labelText(LanguageTable::text(InterfaceTexts::CameraLabel)),
                      entry(VisiblePlanTexts::KindVisible)};
    // Only the upper end is tested, since isVisible() has already ruled out a negative index;
    // positions may still be shorter than cameras.
    if (index < positions.size()) {
        const QPointF p = positions.at(index);
        first << entry(ReportText::PlanPosition).arg(formatValue(p.x()), formatValue(p.y()));
    }
    cells << lines(first);
    cells << lines({line(15, v.sensorFormat), line(149, formatValue(v.focalLength)),
                    line(148, ReportText::pixels(QStringLiteral("%1*%2").arg(v.resolutionWidth).arg(v.resolutionHeight))),
                    line(150, formatValue(fp.horizontalFov())), line(151, formatValue(fp.verticalFov()))});
    cells << lines({line(123, formatValue(c.horizontalAngle)), line(122, formatValue(v.pitchAngle)),
                    line(124, formatValue(v.poleHeight))});
    QStringList target{line(11, useText(v.use))};
    // The target height is printed for face capture alone; the other uses show just their caption
    // in this cell.
    if (v.use == VisibleCameraSettings::FaceCapture)
        target << line(140, formatValue(v.targetHeight));
    cells << lines(target);
    QStringList coverage;
    // A valid footprint gives the near edge, the far edge and the levels, in that order. Otherwise
    // the reason is printed if there is one, and failing that the cell stays empty.
    if (fp.valid()) {
        coverage << entry(VisiblePlanTexts::NearEdgeLine).arg(formatValue(fp.nearEdge()), formatValue(fp.nearWidth()));
        // With an open far edge the drawn distance and width are printed, under a text of their
        // own, in place of farEdge() and farWidth().
        coverage << (fp.openFar() ? entry(VisiblePlanTexts::OpenFarEdgeLine)
                                        .arg(formatValue(fp.farDrawn()), formatValue(fp.farDrawnWidth()))
                                  : entry(VisiblePlanTexts::FarEdgeLine)
                                        .arg(formatValue(fp.farEdge()), formatValue(fp.farWidth())));
        coverage << levelLines(fp);
    } else if (fp.errorEntry() != 0) {
        coverage << entry(fp.errorEntry());
    }
    // Appended even when there is nothing to tell, as a missing fifth cell would shift the next
    // camera's cells into this row.
    cells << lines(coverage);
    return cells;
}

// Visible cameras are handed on to visibleCells(); the rest get three common cells and then two
// that depend on the mode. Either way exactly five cells must come back.
QStringList ThermalReportData::cameraCells(const ipcInfo &c, int index) const
{
    if (isVisible(index))
        return visibleCells(c, index);
    QStringList cells;
    QStringList first{c.labelText(LanguageTable::text(InterfaceTexts::CameraLabel))};
    if (!c.model.isEmpty())
        first << line(141, c.model);
    // The default index of -1 ends up here as a thermal camera without a position line.
    if (index >= 0 && index < positions.size()) {
        const QPointF p = positions.at(index);
        first << entry(ReportText::PlanPosition).arg(formatValue(p.x()), formatValue(p.y()));
    }
    cells << lines(first);
    cells << lines({line(149, formatValue(c.focalLength)),
                    line(148, ReportText::pixels(QStringLiteral("%1*%2").arg(c.resolutionWidth).arg(c.resolutionHeight))),
                    line(150, formatValue(c.horizontalFov)),
                    line(151, formatValue(c.verticalFov)),
                    // 0: a model whose nearest focus is not known.
                    line(152, c.specValue > 0 ? formatValue(c.specValue) : QStringLiteral("–"))});
    cells << lines({line(123, formatValue(c.horizontalAngle)),
                    line(122, formatValue(c.pitchAngle)),
                    line(124, formatValue(c.installHeight))});

    // Here the mode's caption opens the coverage cell, while visibleCells() puts the use in the
    // target cell.
    const QString mode = line(11, modeText(c.mode));
    // Each case has to append two cells, target and then coverage, to make five with the three
    // above. A new mode needs its own pair.
    switch (c.mode) {
    case 0:
        cells << lines({line(119, formatValue(c.firePointWidth)), line(120, formatValue(c.firePointHeight))});
        cells << lines({mode, line(156, formatValue(c.blindDistance)),
                        line(157, formatValue(c.coverageDistance)),
                        line(158, formatValue(c.fireDistance))});
        break;
    case 1:
        // Target 0 takes the first caption and any other value the second.
        cells << line(142, c.detectionTarget == 0 ? entry(143) : entry(144));
        cells << lines({mode, line(156, formatValue(c.blindDistance)),
                        line(160, formatValue(c.identificationDistance)),
                        line(159, formatValue(c.recognitionDistance)),
                        line(158, formatValue(c.detectionDistance))});
        break;
    case 2:
        cells << lines({line(139, formatValue(c.targetWidth)), line(140, formatValue(c.targetHeight))});
        cells << lines({mode, line(156, formatValue(c.blindDistance)),
                        line(157, formatValue(c.coverageDistance)),
                        line(158, formatValue(c.targetDistance))});
        break;
    default:
        cells << QString() << QString();
        break;
    }
    return cells;
}

ReportTable ThermalReportData::cameraTable() const
{
    // The weights add up to 23, so a table 2300 pixels wide gets columns of 500, 500, 400, 400 and
    // 500.
    ReportTable t = planTable(headerTexts(), {5, 5, 4, 4, 5}, 300);
    const QStringList cells = cameraTexts();
    // Cells 0 to 4 make the first row, 5 to 9 the second. The step must equal the number of cells
    // a camera gives, or every later row is cut in the wrong place.
    for (int i = 0; i < cells.size(); i += 5)
        t.rows.append(cells.mid(i, 5));
    return t;
}

QVector<ThermalReportData::LegendEntry> ThermalReportData::legend() const
{
    QVector<LegendEntry> entries;
    auto add = [&entries](const QString &text, const QColor &colour) {
        // A band without a valid colour gets no entry, as there would be nothing to show beside
        // its text.
        if (!colour.isValid())
            return;
        // Made opaque before the comparison, so two cameras whose band colours differ only in
        // transparency share one entry. The same text in two different colours still gives two.
        QColor opaque = colour;
        opaque.setAlpha(255);
        for (const LegendEntry &e : entries) {
            if (e.text == text && e.colour == opaque)
                return;
        }
        entries.append({text, opaque});
    };
    // One visible camera is enough to list the whole density table, whether or not a level is
    // reached, and these entries come before the thermal bands.
    if (hasVisible()) {
        for (int i = 0; i < densityLevels.size(); ++i) {
            add(QStringLiteral("%1 (%2 %3)").arg(densityLevels.name(i),
                                                 QString::number(densityLevels.at(i).pixelsPerMetre, 'g', 6),
                                                 entry(VisiblePlanTexts::PixelsPerMetreUnit)),
                densityLevels.colour(i));
        }
    }
    for (int i = 0; i < cameras.size(); ++i) {
        const QSharedPointer<ipcInfo> &c = cameras.at(i);
        // Visible cameras are passed over because the density levels above already stand for them.
        if (!c || isVisible(i))
            continue;
        switch (c->mode) {
        case 0:
            add(entry(114), c->fireColor);
            break;
        case 1:
            // Of the three ranges only those switched on for this camera are listed.
            if (c->showDetection)
                add(entry(145), c->detectionColor);
            if (c->showRecognition)
                add(entry(146), c->recognitionColor);
            if (c->showIdentification)
                add(entry(147), c->identificationColor);
            break;
        case 2:
            add(entry(138), c->targetColor);
            break;
        default:
            break;
        }
    }
    return entries;
}

// models and counts run in parallel: a model's place in the first is the place of its number in
// the second. A plan without cameras gives a table with a heading and no rows.
ReportTable ThermalReportData::summaryTable() const
{
    ReportTable t;
    t.heading = QStringList{entry(ReportText::ModelHeader), entry(ReportText::CountHeader)};
    t.weights = {3, 1};
    QStringList models;
    QVector<int> counts;
    for (int i = 0; i < cameras.size(); ++i) {
        const QSharedPointer<ipcInfo> &camera = cameras.at(i);
        if (!camera)
            continue;
        // A visible-light camera has no catalogue model: its lens and sensor
        // stand for one.
        const QString model = isVisible(i)
            ? QStringLiteral("%1 %2 mm %3*%4")
                  .arg(visibleSettings.at(i).sensorFormat, formatValue(visibleSettings.at(i).focalLength))
                  .arg(visibleSettings.at(i).resolutionWidth)
                  .arg(visibleSettings.at(i).resolutionHeight)
            : camera->model;
        // The texts must match exactly, letter case included. Visible cameras are therefore
        // grouped when sensor, focal length to one decimal and resolution agree.
        const int at = models.indexOf(model);
        if (at >= 0) {
            ++counts[at];
        } else {
            models << model;
            counts << 1;
        }
    }
    int total = 0;
    for (int i = 0; i < models.size(); ++i) {
        t.rows.append(QStringList{models.at(i), QString::number(counts.at(i))});
        total += counts.at(i);
    }
    // A single model's row already shows the total. Cameras A, B, A give the rows A 2, B 1 and a
    // total of 3.
    if (models.size() > 1)
        t.rows.append(QStringList{entry(ReportText::TotalRow), QString::number(total)});
    return t;
}

QStringList ThermalReportData::assumptions() const
{
    QStringList out;
    // The thermal note is left out only when all the cameras are visible ones; a plan without
    // cameras keeps it.
    if (hasThermal() || !hasVisible())
        out << entry(ReportText::ThermalNote);
    bool modes[3] = {false, false, false};
    for (int i = 0; i < cameras.size(); ++i) {
        const QSharedPointer<ipcInfo> &camera = cameras.at(i);
        // The range test protects the index into modes, so a camera with an unknown mode adds no
        // criteria. Each criterion appears once however many cameras use it.
        if (camera && !isVisible(i) && camera->mode >= 0 && camera->mode <= 2)
            modes[camera->mode] = true;
    }
    if (hasVisible()) {
        QStringList levels;
        for (int i = 0; i < densityLevels.size(); ++i)
            levels << QStringLiteral("%1 %2 %3").arg(densityLevels.name(i),
                                                     QString::number(densityLevels.at(i).pixelsPerMetre, 'g', 6),
                                                     entry(VisiblePlanTexts::PixelsPerMetreUnit));
        out << entry(VisiblePlanTexts::DensityAssumption).arg(levels.join(QStringLiteral(", ")));
    }
    if (modes[0])
        out << entry(ReportText::FireCriteria);
    if (modes[1])
        out << entry(ReportText::DriCriteria);
    if (modes[2])
        out << entry(ReportText::TargetCriteria);
    // Four significant digits rather than fixed decimals, so that small scales stay readable:
    // 0.0123456 gives "0.01235".
    const QString mpp = QString::number(metresPerPixel, 'g', 4);
    // The printed scale is quoted only if its denominator is known as well. Any other positive
    // scale falls through to the text for a measured line, and without one the plan is called not
    // calibrated.
    if (metresPerPixel > 0 && scaleSource == 2 && drawingDenominator > 0)
        out << entry(ReportText::ScaleFromDrawing).arg(QString::number(drawingDenominator, 'g', 8), mpp);
    else if (metresPerPixel > 0)
        out << entry(ReportText::ScaleFromLine).arg(mpp);
    else
        out << entry(ReportText::ScaleNotCalibrated);
    return out;
}

double ThermalReportData::metresPerPicturePixel() const
{
    // Written as negated comparisons so that a NaN is turned away too, and the division never sees
    // a zero. With 0.05 m per unit and 2 pixels per unit a pixel covers 0.025 m.
    if (!(metresPerPixel > 0) || !(planPixelsPerUnit > 0))
        return 0;
    return metresPerPixel / planPixelsPerUnit;
}

// Replaces the camera lists, the scale, the density levels and the job. The picture, its pixels
// per unit, the north and the coverage and perimeter rows are not touched here.
void ThermalReportData::takePlan(const PlanModel &model, const QPointF &origin)
{
    const PlanScale &scale = model.scale();
    // A scale that is not set becomes 0, the value the rest of the report reads as not calibrated.
    metresPerPixel = scale.set ? scale.metresPerPixel : 0.0;
    scaleSource = int(scale.source);
    drawingDenominator = scale.drawingDenominator;
    // The lists filled below follow cameraIds() and are later read by the place in cameras, so
    // both calls have to give the cameras in the same order.
    cameras = model.cameraRecords();
    // The loop below only appends, so without clearing, a second call would leave the old cameras'
    // places in front of the new ones.
    positions.clear();
    kinds.clear();
    visibleSettings.clear();
    footprints.clear();
    densityLevels = model.densityTable();
    for (PlanId id : model.cameraIds()) {
        const PlanCamera camera = model.camera(id);
        // Moved to the origin first and scaled after, as origin is in scene units. At 0.05 m per
        // unit a camera 200 units right of it stands at 10 m.
        positions.append((camera.position - origin) * metresPerPixel);
        kinds.append(camera.kind);
        visibleSettings.append(camera.visible);
        footprints.append(model.footprint(id));
    }
    job = model.job();
}

void ThermalReportData::fillCoverage(const PlanModel &model)
{
    // Cleared before the early return, so a plan that has lost its areas or its scale does not
    // keep the rows of an earlier call.
    coverage.clear();
    coverageNotes.clear();
    const CoveragePlanInput in = CoveragePlanInput::fromModel(model);
    // Set before the scale is looked at: true with no rows means that areas are marked but could
    // not be worked out.
    hasAreas = !in.areas.empty();
    if (!hasAreas || !model.scale().usable())
        return;
    // The obstacles, cameras and areas all go in before run(); the issues and figures read below
    // are its results.
    CoverageAnalysis analysis;
    analysis.setObstacles(in.obstacles);
    analysis.setCameras(in.cameras);
    analysis.setAreas(in.areas);
    analysis.run();
    // Rows and notes both take the name from here, so an area without one is called by the same
    // number in both.
    auto areaName = [&](int a) {
        const CoveragePlanInput::Source &src = in.areaSources[a];
        return src.name.isEmpty() ? entry(CoverageTexts::DefaultAreaName).arg(src.number) : src.name;
    };
    for (const CoverageAnalysis::AreaIssue &issue : analysis.areaIssues()) {
        const int text = issue.problem == CoverageAnalysis::AreaProblem::SelfCrossing
            ? CoverageTexts::AreaCrossesItself
            : CoverageTexts::AreaHasNoGround;
        coverageNotes.append(entry(text).arg(areaName(issue.area)));
    }
    for (int a = 0; a < int(in.areas.size()); ++a) {
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            // A level no camera works at gets no row, so it does not show up as an area with
            // nothing covered.
            if (!analysis.levelUsed(levelAt(l)))
                continue;
            const CoverageFigures &f = analysis.figures(a, levelAt(l));
            // The values are matched to CoverageRow by position, so reordering its members would
            // put figures in the wrong columns.
            coverage.append({areaName(a), levelAt(l), f.ground, f.covered, f.percent(), f.multiple, f.uncovered});
        }
    }
}

// coverageTable() fills its rows in this same order; the two must be changed together.
QStringList ThermalReportData::coverageHeaderTexts()
{
    QStringList texts;
    for (int n : {CoverageTexts::ColumnArea, CoverageTexts::ColumnLevel, CoverageTexts::ColumnGround,
                  CoverageTexts::ColumnCovered, CoverageTexts::ColumnPercent, CoverageTexts::ColumnMultiple,
                  CoverageTexts::ColumnUncovered})
        texts.append(entry(n));
    return texts;
}

ReportTable ThermalReportData::coverageTable() const
{
    ReportTable t = planTable(coverageHeaderTexts(), {6, 5, 4, 4, 3, 5, 4}, 70);
    // Whole square metres, as a plan is drawn; the share to 0.1 %.
    auto m2 = [](double v) { return QString::number(v, 'f', 0); };
    // The level is stored as a value and put into words only here, when the table is built.
    for (const CoverageRow &r : coverage)
        t.rows.append({r.area, entry(CoverageTexts::levelText(r.level)), m2(r.ground), m2(r.covered),
                       QString::number(r.percent, 'f', 1), m2(r.multiple), m2(r.uncovered)});
    return t;
}

void ThermalReportData::fillPerimeters(const PlanModel &model)
{
    // All three lists are emptied first, so a plan without perimeters leaves nothing behind from
    // an earlier call.
    perimeters.clear();
    perimeterGaps.clear();
    perimeterNotes.clear();
    const PerimeterPlanInput in = PerimeterPlanInput::fromModel(model);
    hasPerimeters = !in.lines.empty();
    if (!hasPerimeters)
        return;
    const VisibilityScene scene(in.obstacles);
    PerimeterCheck check;
    check.run(scene, in.cameras, in.lines);
    // The check names a camera by number, and this list turns the number into the plan's camera
    // when the notes are written.
    const QVector<PlanId> cameraIds = model.cameraIds();
    // p counts the perimeters, the check's line results and the line number of a blind zone alike,
    // so the input's lists must stay in step.
    for (size_t p = 0; p < in.perimeters.size(); ++p) {
        const PerimeterPlanInput::Perimeter &per = in.perimeters[p];
        const QString name = per.name.isEmpty() ? entry(PerimeterTexts::DefaultName).arg(per.ordinal) : per.name;
        const PerimeterCheck::LineResult &r = check.lines()[p];
        if (r.problem != PerimeterPath::Problem::None)
            continue;
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            const PerimeterCheck::LevelResult &lr = r.levels[size_t(l)];
            if (!lr.used)
                continue;
            // The row carries the number of gaps and the loop below adds one gap row for each, so
            // the two tables agree. A level without gaps still has its perimeter row.
            perimeters.append({name, levelAt(l), r.length, lr.covered, lr.percent, int(lr.gaps.size())});
            for (const PerimeterCheck::Gap &g : lr.gaps)
                perimeterGaps.append({name, levelAt(l), g.start, g.end, g.length, PerimeterTexts::reasonText(g.reason)});
        }
        QStringList unwatched;
        for (const PerimeterCheck::BlindZone &z : check.blindZones()) {
            // The blind zones of all perimeters come in one list, hence the test on the line. The
            // camera number is checked before it is used as an index.
            if (z.line == int(p) && !z.watched() && z.camera < cameraIds.size())
                unwatched.append(model.camera(cameraIds[z.camera]).info.name);
        }
        if (!unwatched.isEmpty())
            perimeterNotes.append(name + ": " + entry(PerimeterTexts::UnwatchedCameras).arg(unwatched.join(", ")));
        QStringList corners;
        // A corner has no name, so it is given by its chainage to one decimal, the form the gap
        // table uses.
        for (const PerimeterCheck::Corner &k : r.corners) {
            if (k.flagged())
                corners.append(QString::number(k.chainage, 'f', 1));
        }
        if (!corners.isEmpty())
            perimeterNotes.append(name + ": " + entry(PerimeterTexts::OpenCorners).arg(corners.join(", ")));
    }
}

// The order of the cells in perimeterTable(), where the weights follow it too.
QStringList ThermalReportData::perimeterHeaderTexts()
{
    QStringList texts;
    for (int n : {PerimeterTexts::Perimeter, CoverageTexts::ColumnLevel, PerimeterTexts::ColumnLength,
                  PerimeterTexts::ColumnCovered, PerimeterTexts::ColumnPercent, PerimeterTexts::ColumnGaps})
        texts.append(entry(n));
    return texts;
}

// The first two columns are the same as in the perimeter table, so a gap can be matched to its row
// there.
QStringList ThermalReportData::gapHeaderTexts()
{
    QStringList texts;
    for (int n : {PerimeterTexts::Perimeter, CoverageTexts::ColumnLevel, PerimeterTexts::ColumnFrom,
                  PerimeterTexts::ColumnTo, PerimeterTexts::ColumnGapLength, PerimeterTexts::ColumnReason})
        texts.append(entry(n));
    return texts;
}

ReportTable ThermalReportData::perimeterTable() const
{
    ReportTable t = planTable(perimeterHeaderTexts(), {6, 5, 4, 4, 3, 3}, 70);
    // Lengths to the decimetre, as chainage is read on site; the share to 0.1 %.
    auto m = [](double v) { return QString::number(v, 'f', 1); };
    // Rows keep the order of fillPerimeters(): all levels of one perimeter, then the next.
    for (const PerimeterRow &r : perimeters)
        t.rows.append({r.perimeter, entry(CoverageTexts::levelText(r.level)), m(r.length), m(r.covered),
                       QString::number(r.percent, 'f', 1), QString::number(r.gaps)});
    return t;
}

ReportTable ThermalReportData::gapTable() const
{
    // The last column gets the largest share, 7 parts of 27, because it holds the reason in words.
    ReportTable t = planTable(gapHeaderTexts(), {6, 5, 3, 3, 3, 7}, 70);
    auto m = [](double v) { return QString::number(v, 'f', 1); };
    // The reason was kept as a string-table number and is looked up here, like the level.
    for (const GapRow &g : perimeterGaps)
        t.rows.append({g.perimeter, entry(CoverageTexts::levelText(g.level)), m(g.from), m(g.to), m(g.length),
                       entry(g.reasonText)});
    return t;
}
