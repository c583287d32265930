// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeosContext.h"
#include "GeosGeometry.h"

#include <QFile>
#include <QtTest>

// The wrapper round the geometry library: the unions the coverage rests on
// give the ground they should, degenerate rings make empty geometries, and
// overlays of areas stay areas.
class tst_GeosGeometry : public QObject
{
    Q_OBJECT

private slots:
    void unionOfTouchingMultipolygons();
    void degenerateRingsAreEmpty();
    void overlaysOfAreasAreAreas();
};

void tst_GeosGeometry::unionOfTouchingMultipolygons()
{
    // Three valid multipolygons from a real merge, which touch along many
    // edges. Debian 12's library merges them in its cascaded union to
    // 19,182 m²; their union is 22,660 m² (pairwise, and snap-rounded).
    QFile file(QStringLiteral(CAMSITE_SOURCE_DIR "/tests/plan/data/touching-multipolygons.wkt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    GeosContext context;
    GEOSWKTReader *reader = GEOSWKTReader_create_r(context.handle());
    std::vector<GeosGeometry> parts;
    double separate = 0.0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        parts.emplace_back(context, GEOSWKTReader_read_r(context.handle(), reader, line.constData()));
        QVERIFY(!parts.back().isNull());
        QVERIFY(parts.back().isValid());
        separate += parts.back().area();
    }
    GEOSWKTReader_destroy_r(context.handle(), reader);
    QCOMPARE(int(parts.size()), 3);
    const GeosGeometry pairwise = parts[0].united(parts[1]).united(parts[2]);
    const GeosGeometry merged = GeosGeometry::unaryUnion(context, std::move(parts));
    QVERIFY(std::abs(pairwise.area() - 22659.8031) < 0.01);
    QVERIFY2(std::abs(merged.area() - pairwise.area()) < 0.01, qPrintable(QString::number(merged.area(), 'f', 3)));
    QVERIFY(merged.area() <= separate);
}

void tst_GeosGeometry::degenerateRingsAreEmpty()
{
    GeosContext context;
    CoveragePolygon p;
    QVERIFY(GeosGeometry::polygon(context, p).isEmpty());
    p.outer = QPolygonF(QVector<QPointF>{{0, 0}, {1, 1}});
    QVERIFY(GeosGeometry::polygon(context, p).isEmpty());
    // Repeated points, and a closing point given twice, are one corner each.
    p.outer = QPolygonF(QVector<QPointF>{{0, 0}, {0, 0}, {4, 0}, {4, 3}, {4, 3}, {0, 0}});
    const GeosGeometry triangle = GeosGeometry::polygon(context, p);
    QCOMPARE(triangle.area(), 6.0);
    QCOMPARE(triangle.polygons().size(), 1);
    QCOMPARE(triangle.polygons().front().outer.size(), 3);
    QVERIFY(GeosGeometry::unaryUnion(context, {}).isEmpty());
}

void tst_GeosGeometry::overlaysOfAreasAreAreas()
{
    // Two squares sharing only an edge meet in a line, not in an area.
    GeosContext context;
    CoveragePolygon a, b;
    a.outer = QPolygonF(QRectF(0, 0, 10, 10));
    b.outer = QPolygonF(QRectF(10, 0, 10, 10));
    const GeosGeometry ga = GeosGeometry::polygon(context, a), gb = GeosGeometry::polygon(context, b);
    const GeosGeometry touch = ga.intersection(gb);
    QVERIFY(!touch.isNull());
    QVERIFY(touch.isEmpty());
    QCOMPARE(GEOSGeomTypeId_r(context.handle(), ga.united(gb).get()), int(GEOS_POLYGON));
    QCOMPARE(ga.united(gb).area(), 200.0);
}

QTEST_GUILESS_MAIN(tst_GeosGeometry)
#include "tst_geosgeometry.moc"
