// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANFIXTURE_H
#define PLANFIXTURE_H

#include "PlanData.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

// A plan with one of everything a plan file holds, every value different
// from its default, for the save-and-reopen tests.
namespace PlanFixture {

// Draws a picture with vertical lines every 16 pixels and encodes it in memory. A width of 320
// gives 20 lines, at x = 0 to 304.
inline QByteArray pictureBytes(const QSize &size, const char *format = "png")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    QPainter painter(&image);
    painter.setPen(Qt::darkGray);
    for (int x = 0; x < size.width(); x += 16)
        painter.drawLine(x, 0, x, size.height());
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded picture is there once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The number n drives what differs between cameras. Camera 1 gets pitch 8.5, turn 42.25, mode 1
// and recognition off; camera 2 gets 9.5, 72.25, mode 2 and recognition on.
inline ipcInfo camera(int n)
{
    ipcInfo c;
    c.resolutionWidth = 256;
    c.resolutionHeight = 192;
    c.pixelSize = 12;
    c.focalLength = 7.0;
    c.horizontalFov = 24.8;
    c.verticalFov = 18.7;
    c.pitchAngle = 7.5 + n;
    c.horizontalAngle = 30.0 * n + 12.25;
    c.installHeight = 4.5;
    c.showDetection = true;
    c.showRecognition = n % 2 == 0;
    c.showIdentification = false;
    c.number = n;
    c.mode = n % 3;
    c.detectionTarget = 1;
    c.firePointWidth = 1.5;
    c.firePointHeight = 0.75;
    c.targetWidth = 0.6;
    c.targetHeight = 1.7;
    c.specValue = 1.0; // the catalogue model's own: a plan of it differs in nothing
    c.targetColor = QColor(10, 20, 30);
    c.fireColor = QColor(200, 10, 10);
    c.detectionColor = QColor(1, 2, 3);
    c.recognitionColor = QColor(4, 5, 6);
    c.identificationColor = QColor(7, 8, 9);
    // The escapes add guillemets and Chinese characters, so the name survives only if text beyond
    // Latin-1 is kept.
    c.name = QStringLiteral("Gate \u00ab%1\u00bb \u6444\u50cf\u673a").arg(n);
    c.model = QStringLiteral("256*192@7mm");
    return c;
}

inline PlanData plan()
{
    PlanData p;
    p.picture.data = pictureBytes(QSize(320, 240));
    p.picture.format = "png";
    p.picture.fileName = QStringLiteral("site.png");
    // Minus half of 320 x 240, which centres the picture on the origin.
    p.picturePosition = QPointF(-160, -120);
    // One sixteenth is exact in binary, so it can be compared without rounding; the picture is 320
    // * 0.0625 = 20 m wide.
    p.metresPerPixel = 0.0625;
    p.scaleSet = true;
    p.scaleSource = 1;  // from a line
    p.cameras = {PlanCamera{camera(1), QPointF(10.5, -20.25)}, PlanCamera{camera(2), QPointF(-40, 35)}};
    PlanLine line;
    line.line = QLineF(-50, -50, 70.5, 20);
    line.color = QColor(0, 128, 255);
    line.width = 3.5;
    p.lines = {line, PlanLine{QLineF(0, 0, 0, 90), Qt::black, 2.0}};
    // Four corners, 60 x 50 pixels, with the first not repeated at the end.
    p.polygons = {QPolygonF({QPointF(-80, -80), QPointF(-20, -80), QPointF(-20, -30), QPointF(-80, -30)})};
    // The first line is a 2.4 m fence and a perimeter, the second a plain
    // measurement; the polygon is a full-height building that is also an
    // area to cover.
    CoverageMarks fence;
    fence.name = QStringLiteral("North fence");
    fence.obstacle = true;
    fence.height = 2.4;
    fence.perimeter = true;
    CoverageMarks store;
    store.name = QStringLiteral("Store «B»");
    store.obstacle = true;
    store.fullHeight = true;
    store.coverArea = true;
    // Marks belong to shapes by position, so this list needs one entry per line in the same order,
    // even for a line with default marks.
    p.lineMarks = {fence, CoverageMarks()};
    p.polygonMarks = {store};
    p.icons = {PlanIcon{1, QPointF(5, 5), QString()}, PlanIcon{2, QPointF(60, -10), QString()},
               PlanIcon{3, QPointF(-30, 40), QStringLiteral("North gate")}};
    // The five colours all differ, so two swapped on saving or reading would show.
    p.colors = PlanColors{QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3), QColor(4, 4, 4), QColor(5, 5, 5)};
    // Deliberately not the size of cameras, which is 2: a count worked out again from the list
    // would not match.
    p.cameraCount = 5;
    p.viewZoom = 0.8;
    p.viewCentre = QPointF(12, -8);
    // The panel's values are separate from those of the placed cameras. Its focal length is 16
    // where theirs is 7, so a mix-up between the two shows.
    p.panel.cameraType = 1;
    p.panel.modeIndex = 1;
    p.panel.sensorFormat = QStringLiteral("1/2.7''");
    p.panel.installMode = 1;
    p.panel.focalLength = 16;
    p.panel.pitchAngle = 12;
    p.panel.horizontalAngle = 5;
    p.panel.targetHeight = 1.5;
    p.panel.captureDistance = 25;
    p.panel.laneCount = 3;
    p.panel.laneWidth = 3.5;
    p.panel.plateType = 2;
    p.panel.minPixels = 100;
    p.panel.maxPixels = 300;
    p.panel.resolution = QStringLiteral("256 * 192");
    p.panel.poleHeight = 6;
    p.panel.sizeWidth = 0.5;
    p.panel.sizeHeight = 1.8;
    p.panel.detectionTarget = 1;
    p.panel.showDetection = true;
    p.panel.showRecognition = false;
    p.panel.showIdentification = true;
    p.panel.cameraName = QStringLiteral("Next camera");
    p.panel.catalogueModel = QStringLiteral("256*192@3.2mm");
    p.panelMode = 6;
    p.job.projectName = QStringLiteral("Depot \u2116 4");
    p.job.customer = QStringLiteral("\u041e\u041e\u041e \u00ab\u0421\u043a\u043b\u0430\u0434\u00bb");
    // Angle brackets and an ampersand check that markup characters come back unchanged, as the
    // line break and both kinds of quote do in the notes below.
    p.job.siteAddress = QStringLiteral("1 Harbour Road, <Dock> & Yard");
    p.job.installerCompany = QStringLiteral("\u5b89\u88c5\u516c\u53f8");
    p.job.author = QStringLiteral("A. Author");
    p.job.revisionDate = QDate(2026, 12, 18);
    p.job.notes = QStringLiteral("Line one\nLine two; 'quoted' \"text\"");
    return p;
}

} // namespace PlanFixture

#endif // PLANFIXTURE_H
