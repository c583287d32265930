// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYSCENE_H
#define VISIBILITYSCENE_H

#include "CoveragePolygon.h"
#include "VisibilityObstacle.h"
#include "VisibilitySegment.h"

#include <QRectF>

#include <vector>

// The obstacles of a plan, prepared for sight questions: every outline cut
// into straight pieces that only meet at their ends, and a uniform grid over
// them so a camera looks only at the pieces near it. Read-only once built,
// so any number of threads may query it at once.
class VisibilityScene
{
public:
    // What was wrong with an obstacle as given.
    enum class Problem {
        NotFinite,      // a coordinate or the height is not a finite number: left out
        NoLength,       // all its points coincide: left out
        SelfCrossing,   // a closed outline crosses itself: its footprint was repaired
        NoFootprint,    // a closed outline encloses no area: counts as walls only
    };
    struct Issue
    {
        int obstacle = 0; // the obstacle's id
        Problem problem = Problem::NotFinite;
    };

    VisibilityScene() = default;
    explicit VisibilityScene(const std::vector<VisibilityObstacle> &obstacles);

    const std::vector<VisibilityObstacle> &obstacles() const { return m_obstacles; }
    const std::vector<VisibilitySegment> &segments() const { return m_segments; }
    const std::vector<Issue> &issues() const { return m_issues; }

    // Footprints of the closed obstacles (repaired where they cross
    // themselves), each with the index of its obstacle.
    struct Footprint
    {
        int obstacle = -1;
        CoverageRegion region;
        QRectF bounds;
    };
    const std::vector<Footprint> &footprints() const { return m_footprints; }

    // Indices of the pieces whose bounding boxes meet the rectangle, each
    // once, in ascending order.
    void query(const QRectF &rect, std::vector<int> &out) const;

private:
    void addObstacle(int index, const VisibilityObstacle &o);
    void buildGrid();
    void splitAtCrossings();
    void cellRange(const QRectF &r, int &x0, int &y0, int &x1, int &y1) const;

    std::vector<VisibilityObstacle> m_obstacles;
    std::vector<VisibilitySegment> m_segments;
    std::vector<Footprint> m_footprints;
    std::vector<Issue> m_issues;

    QRectF m_bounds;
    double m_cell = 1.0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<int> m_cellStart; // m_columns * m_rows + 1 offsets into m_cellItems
    std::vector<int> m_cellItems;
};

#endif // VISIBILITYSCENE_H
