// SPDX-License-Identifier: GPL-3.0-or-later
// The example plan: a depot of 300 m x 200 m behind a 2.4 m fence with two
// gates, two warehouses, a workshop, an office, a guard house, a stack of
// containers and a yard wall, watched by 25 thermal cameras, with seven
// areas to cover; the depot fence and the open fence round the container
// stack are perimeters. Everything is laid out in metres here (x right, y down,
// as on the plan) and put on the plan at 4 scene units per metre.

#include "PlanData.h"
#include "PlanWriter.h"
#include "VisibleFootprint.h"
#include "ThermalRangeCalculator.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr double UnitsPerMetre = 4.0;

QPointF at(double x, double y)
{
    return QPointF(x, y) * UnitsPerMetre;
}

QPolygonF box(double x0, double y0, double x1, double y1)
{
    return QPolygonF(QVector<QPointF>{at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)});
}

struct Site
{
    PlanData plan;

    void wall(double x0, double y0, double x1, double y1, const QString &name, double height, bool full = false)
    {
        PlanLine l;
        l.line = QLineF(at(x0, y0), at(x1, y1));
        l.color = full ? QColor(60, 60, 60) : QColor(40, 90, 160);
        l.width = 2.5;
        plan.lines.append(l);
        CoverageMarks m = named(name, &CoverageMarks::obstacle);
        m.fullHeight = full;
        m.height = height;
        plan.lineMarks.append(m);
    }
    // What a shape is on the plan: its name and one mark.
    static CoverageMarks named(const QString &name, bool CoverageMarks::*mark)
    {
        CoverageMarks m;
        m.name = name;
        m.*mark = true;
        return m;
    }
    void building(const QPolygonF &outline, const QString &name, double height, bool full)
    {
        CoverageMarks m = named(name, &CoverageMarks::obstacle);
        m.fullHeight = full;
        m.height = height;
        plan.polygons.append(outline);
        plan.polygonMarks.append(m);
    }
    void area(const QPolygonF &outline, const QString &name)
    {
        plan.polygons.append(outline);
        plan.polygonMarks.append(named(name, &CoverageMarks::coverArea));
    }
    // An open fence to protect, from its first corner to its last: a mesh
    // the cameras see through, so no obstacle.
    void openPerimeter(const QPolygonF &corners, const QString &name)
    {
        plan.polylines.append(corners);
        plan.polylineMarks.append(named(name, &CoverageMarks::perimeter));
    }
    // A fence to protect, its chainage from the first corner.
    void perimeter(const QPolygonF &outline, const QString &name)
    {
        plan.polygons.append(outline);
        plan.polygonMarks.append(named(name, &CoverageMarks::perimeter));
    }
    // A camera of the wide (3.2 mm) or the narrow (7 mm) lens, looking
    // along a direction clockwise from +x on the plan.
    void camera(double x, double y, double direction, double height, bool narrow, int mode, const QString &name)
    {
        ipcInfo c;
        c.resolutionWidth = 256;
        c.resolutionHeight = 192;
        c.pixelSize = 12;
        c.focalLength = narrow ? 7.0 : 3.2;
        c.horizontalFov = narrow ? 24.8 : 56.0;
        c.verticalFov = narrow ? 18.7 : 42.2;
        c.model = narrow ? QStringLiteral("256*192@7mm") : QStringLiteral("256*192@3.2mm");
        c.specValue = narrow ? 1.0 : 0.5;
        c.pitchAngle = narrow ? 4.0 : 8.0;
        c.horizontalAngle = direction;
        c.installHeight = height;
        c.mode = mode;
        c.detectionTarget = 0;
        c.firePointWidth = mode == 0 ? 1.0 : 1.0;
        c.firePointHeight = 1.0;
        c.targetWidth = 0.5;
        c.targetHeight = 1.8;
        const PlanColors colours = PlanColors::defaults();
        c.targetColor = colours.target;
        c.fireColor = colours.fire;
        c.detectionColor = colours.detection;
        c.recognitionColor = colours.recognition;
        c.identificationColor = colours.identification;
        c.number = plan.cameras.size() + 1;
        c.name = name;
        ThermalRangeCalculator::calculate(c);
        PlanCamera pc;
        pc.info = c;
        pc.position = at(x, y);
        plan.cameras.append(pc);
    }
    // A visible-light camera at a gate or a door: a general camera of the
    // given lens on a 1/2.8'' 1920 * 1080 sensor, looking along a direction
    // clockwise from +x on the plan.
    void visibleCamera(double x, double y, double direction, double height, double focal, double pitch,
                       const QString &name)
    {
        PlanCamera pc;
        pc.kind = PlanCamera::Visible;
        pc.visible.use = VisibleCameraSettings::GeneralCamera;
        pc.visible.focalLength = focal;
        pc.visible.poleHeight = height;
        pc.visible.pitchAngle = pitch;
        pc.visible.captureDistance = 15;
        const PlanColors colours = PlanColors::defaults();
        pc.info.targetColor = colours.target;
        pc.info.fireColor = colours.fire;
        pc.info.detectionColor = colours.detection;
        pc.info.recognitionColor = colours.recognition;
        pc.info.identificationColor = colours.identification;
        pc.info.horizontalAngle = direction;
        pc.info.number = plan.cameras.size() + 1;
        pc.info.name = name;
        VisibleFootprint::compute(pc.visible, PixelDensityTable::standardTable()).fillRecord(pc.info, pc.visible);
        pc.position = at(x, y);
        plan.cameras.append(pc);
    }
};

// A plain drawing of the site to lay the plan on: roads, grass, the
// buildings' roofs.
QByteArray sitePicture()
{
    QImage image(int(320 * UnitsPerMetre), int(220 * UnitsPerMetre), QImage::Format_RGB32);
    image.fill(QColor(214, 226, 200));
    QPainter p(&image);
    p.scale(UnitsPerMetre, UnitsPerMetre);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(206, 206, 200));
    p.drawRect(QRectF(10, 10, 300, 200));  // paved yard
    p.setBrush(QColor(175, 175, 170));
    p.drawRect(QRectF(140, 140, 20, 80));  // road to the main gate
    p.drawRect(QRectF(20, 75, 280, 12));   // the yard's main road
    p.drawRect(QRectF(245, 0, 22, 40));    // road to the rear gate
    p.setBrush(QColor(150, 150, 160));
    for (const QRectF &r : {QRectF(30, 30, 120, 40), QRectF(180, 30, 80, 30), QRectF(230, 115, 30, 22),
                            QRectF(40, 150, 25, 15)})
        p.drawRect(r);
    p.setPen(QPen(QColor(255, 255, 255), 0.3));
    for (int k = 0; k < 12; ++k)
        p.drawLine(QPointF(25 + 8 * k, 172), QPointF(25 + 8 * k, 182)); // car park bays
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: examplegen FILE.camplan\n");
        return 2;
    }
    Site s;
    PlanData &plan = s.plan;
    plan.picture.data = sitePicture();
    plan.picture.format = "png";
    plan.picture.fileName = QStringLiteral("depot.png");
    plan.picturePosition = QPointF(0, 0);
    plan.metresPerPixel = 1.0 / UnitsPerMetre;
    plan.scaleSet = true;
    plan.scaleSource = 1;
    plan.colors = PlanColors::defaults();
    plan.viewZoom = 0.55;
    plan.viewCentre = at(160, 110);
    plan.panelMode = 6;
    plan.panel.cameraType = 1;
    plan.job.projectName = QStringLiteral("Depot, north road: thermal surveillance");
    plan.job.siteAddress = QStringLiteral("North road depot");

    // The fence, 2.4 m, with the main gate (south) and the rear gate (north) open.
    s.wall(10, 210, 140, 210, QStringLiteral("South fence, west"), 2.4);
    s.wall(160, 210, 310, 210, QStringLiteral("South fence, east"), 2.4);
    s.wall(10, 10, 10, 210, QStringLiteral("West fence"), 2.4);
    s.wall(310, 10, 310, 210, QStringLiteral("East fence"), 2.4);
    s.wall(10, 10, 250, 10, QStringLiteral("North fence"), 2.4);
    s.wall(262, 10, 310, 10, QStringLiteral("North fence, east"), 2.4);
    s.wall(170, 95, 300, 95, QStringLiteral("Yard wall"), 3.0);
    s.wall(120, 140, 120, 205, QStringLiteral("Car park hedge"), 1.2);

    s.building(box(30, 30, 150, 70), QStringLiteral("Warehouse A"), 12, true);
    s.building(box(180, 30, 260, 60), QStringLiteral("Warehouse B"), 10, true);
    s.building(box(230, 115, 260, 137), QStringLiteral("Workshop"), 7, true);
    s.building(box(40, 150, 65, 165), QStringLiteral("Office"), 8, true);
    s.building(box(165, 195, 171, 201), QStringLiteral("Guard house"), 3, false);
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 4; ++k) {
            const double x = 205 + 20 * k, y = 165 + 12 * row;
            s.building(box(x, y, x + 12.2, y + 2.4), QStringLiteral("Container %1%2").arg(QChar('A' + row)).arg(k + 1),
                       2.6, false);
        }
    }

    s.area(box(10, 10, 310, 210), QStringLiteral("Whole site"));
    // The fence line as a perimeter, gates included, from its north-west corner.
    s.perimeter(box(10, 10, 310, 210), QStringLiteral("Depot fence"));
    // The mesh fence round the container stack, open to the yard road on
    // its north side: from its north-west post round to its north-east one.
    s.openPerimeter(QPolygonF(QVector<QPointF>{at(192, 148), at(192, 204), at(303, 204), at(303, 148)}),
                    QStringLiteral("Container stack fence"));
    s.area(box(20, 78, 160, 140), QStringLiteral("Truck yard"));
    s.area(box(195, 150, 300, 200), QStringLiteral("Container stack"));
    s.area(box(20, 168, 118, 205), QStringLiteral("Car park"));
    s.area(box(132, 190, 168, 222), QStringLiteral("Main gate"));
    s.area(box(244, 0, 268, 22), QStringLiteral("Rear gate"));
    s.area(box(175, 98, 305, 148), QStringLiteral("Workshop apron"));

    // Cameras on the buildings' corners and on the fence posts.
    s.camera(30, 70, 135, 8, false, 1, QStringLiteral("Warehouse A SW"));
    s.camera(150, 70, 45, 8, false, 1, QStringLiteral("Warehouse A SE"));
    s.camera(90, 70, 90, 8, true, 1, QStringLiteral("Warehouse A south"));
    s.camera(30, 30, 225, 8, false, 1, QStringLiteral("Warehouse A NW"));
    s.camera(150, 30, 315, 8, false, 1, QStringLiteral("Warehouse A NE"));
    s.camera(180, 60, 135, 8, false, 1, QStringLiteral("Warehouse B SW"));
    s.camera(260, 60, 45, 8, false, 1, QStringLiteral("Warehouse B SE"));
    s.camera(260, 30, 330, 8, false, 1, QStringLiteral("Warehouse B NE"));
    s.camera(230, 137, 160, 6, false, 0, QStringLiteral("Workshop fire SW"));
    s.camera(260, 115, 300, 6, false, 0, QStringLiteral("Workshop fire NE"));
    s.camera(200, 150, 30, 7, false, 0, QStringLiteral("Containers fire west"));
    s.camera(300, 150, 150, 7, false, 0, QStringLiteral("Containers fire east"));
    s.camera(40, 165, 135, 6, false, 1, QStringLiteral("Office SW"));
    s.camera(65, 150, 20, 6, false, 1, QStringLiteral("Office NE"));
    s.camera(160, 205, 250, 6, false, 2, QStringLiteral("Main gate in"));
    s.camera(140, 215, 300, 5, false, 1, QStringLiteral("Main gate out"));
    s.camera(262, 15, 110, 6, false, 2, QStringLiteral("Rear gate"));
    s.camera(225, 40, 316, 7, false, 1, QStringLiteral("Rear gate approach"));
    s.camera(12, 12, 45, 8, true, 1, QStringLiteral("Fence NW"));
    s.camera(308, 12, 135, 8, true, 1, QStringLiteral("Fence NE"));
    s.camera(308, 208, 225, 8, true, 1, QStringLiteral("Fence SE"));
    s.camera(12, 208, 315, 8, true, 1, QStringLiteral("Fence SW"));
    s.camera(12, 110, 0, 8, true, 1, QStringLiteral("Fence west"));
    s.camera(308, 110, 180, 8, true, 1, QStringLiteral("Fence east"));
    s.camera(160, 12, 90, 8, true, 1, QStringLiteral("Fence north"));
    // Visible-light cameras for faces and plates at the gates and doors.
    s.visibleCamera(150, 190, 90, 4, 6, 30, QStringLiteral("Main gate plates"));
    s.visibleCamera(256, 36, 270, 4, 6, 30, QStringLiteral("Rear gate plates"));
    s.visibleCamera(52, 172, 270, 3, 4, 35, QStringLiteral("Office door"));
    s.visibleCamera(90, 78, 270, 4, 2.8, 40, QStringLiteral("Warehouse A door"));
    plan.cameraCount = plan.cameras.size();

    QString error;
    if (!PlanWriter::write(plan, QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "examplegen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
