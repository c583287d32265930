/*
 * Turns a plan into the lines, obstacles and cameras of the perimeter check, multiplying
 * coordinates by the plan's metres per pixel. Lines and polygons share one helper that sorts them
 * by their marks; cameras have their ranges calculated before they are converted.
 */
#include "PerimeterPlanInput.h"

#include "PerimeterCameraModel.h"
#include "PlanData.h"
#include "ThermalRangeCalculator.h"

#include <cmath>

PerimeterPlanInput PerimeterPlanInput::fromPlan(const PlanData &plan)
{
    PerimeterPlanInput in;
    const double mpp = plan.metresPerPixel;
    // Written as a negated comparison so that NaN is refused too; infinity would pass it and needs
    // the second test.
    if (!plan.scaleSet || !(mpp > 0.0) || !std::isfinite(mpp))
        return in;
    auto metres = [mpp](const QPolygonF &points) {
        QPolygonF out;
        out.reserve(points.size());
        for (const QPointF &p : points)
            out.append(p * mpp);
        return out;
    };
    // The marks are independent: a shape with both is added twice, with an id from each list.
    auto take = [&](const QPolygonF &points, const CoverageMarks &marks, bool polygon, int index) {
        if (marks.obstacle) {
            VisibilityObstacle o;
            o.id = int(in.obstacles.size());
            o.points = metres(points);
            o.closed = polygon;
            o.fullHeight = marks.fullHeight;
            o.height = marks.height;
            in.obstacles.push_back(o);
        }
        if (marks.perimeter) {
            PerimeterLine l;
            l.id = int(in.lines.size());
            l.points = metres(points);
            l.closed = polygon;
            in.lines.push_back(l);
            in.perimeters.push_back({polygon, index, marks.name});
        }
    };
    for (int i = 0; i < plan.lines.size() && i < plan.lineMarks.size(); ++i) {
        const QLineF &l = plan.lines.at(i).line;
        take(QPolygonF(QVector<QPointF>{l.p1(), l.p2()}), plan.lineMarks.at(i), false, i);
    }
    for (int i = 0; i < plan.polygons.size() && i < plan.polygonMarks.size(); ++i)
        take(plan.polygons.at(i), plan.polygonMarks.at(i), true, i);
    for (const PlanCamera &c : plan.cameras) {
        // Works on a copy, so the plan's own record stays unchanged.
        ipcInfo info = c.info;
        ThermalRangeCalculator::calculate(info);
        PerimeterCamera pc = PerimeterCameraModel::fromRecord(info);
        pc.view.id = info.number;
        pc.view.position = c.position * mpp;
        pc.view.heading = info.horizontalAngle;
        in.cameras.push_back(pc);
    }
    return in;
}
