// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEANALYSIS_H
#define COVERAGEANALYSIS_H

#include "CoverageArea.h"
#include "CoverageFigures.h"
#include "CoveragePolygon.h"
#include "GeosGeometry.h"
#include "VisibilityCamera.h"
#include "VisibilityObstacle.h"
#include "VisibilityScene.h"

#include <QRectF>

#include <array>
#include <memory>
#include <vector>

class CoverageWorkPool;

// The coverage of a whole plan: what every camera sees at every level,
// and for every area to cover and every level its ground, covered,
// multiply covered and uncovered m², with the uncovered ground itself.
//
// The ground of the areas is cut into square tiles. Each camera's region
// is clipped to the tiles it meets, and each tile merges its pieces on its
// own (a balanced tree per tile and level), so the work spreads over the
// threads and a moved camera only redoes the tiles it left and entered.
// An area's figures are the sums over its tiles; no tile's figure depends
// on another's.
//
// Coordinates and units as in VisibilityCamera: metres, y up.
class CoverageAnalysis
{
public:
    enum class AreaProblem {
        NotFinite,    // a coordinate is not a finite number: left out
        SelfCrossing, // the outline crosses itself: repaired (the parts it encloses)
        NoArea,       // the outline encloses nothing: left out
    };
    struct AreaIssue
    {
        int area = 0; // the area's id
        AreaProblem problem = AreaProblem::NotFinite;
    };

    // threads <= 0: as many as the machine has cores (at most 8).
    explicit CoverageAnalysis(int threads = 0);
    ~CoverageAnalysis();
    CoverageAnalysis(const CoverageAnalysis &) = delete;
    CoverageAnalysis &operator=(const CoverageAnalysis &) = delete;

    // Inputs. Each marks what it changes; run() redoes only that.
    void setObstacles(const std::vector<VisibilityObstacle> &obstacles);
    void setCameras(const std::vector<VisibilityCamera> &cameras);
    void setCamera(int index, const VisibilityCamera &camera);
    void setAreas(const std::vector<CoverageArea> &areas);
    // Chord tolerance of arcs, m (default 5 mm).
    void setArcTolerance(double metres);

    void run();

    // Results of the last run.
    const VisibilityScene &scene() const { return m_scene; }
    const std::vector<VisibilityCamera> &cameras() const { return m_cameras; }
    const std::vector<CoverageArea> &areas() const { return m_areas; }
    // One camera's region at one level.
    const GeosGeometry &region(int camera, VisibilityLevel level) const;
    CoverageRegion regionPolygons(int camera, VisibilityLevel level) const;
    // Five figures per area (area by area, levels in order), the areas in
    // the order given.
    const std::vector<CoverageFigures> &figures() const { return m_figures; }
    const CoverageFigures &figures(int area, VisibilityLevel level) const;
    // The area's uncovered ground at the level, merged across tiles.
    CoverageRegion uncovered(int area, VisibilityLevel level) const;
    // Whether any camera reaches the level at all.
    bool levelUsed(VisibilityLevel level) const;

    const std::vector<AreaIssue> &areaIssues() const { return m_areaIssues; }

    // Geometry work done by the last run (for the benchmark and tests).
    struct Work
    {
        int cameras = 0; // camera regions recomputed
        int tiles = 0;   // tile and level merges redone
        double areasMs = 0.0;   // time spent on the areas' ground and tiles
        double camerasMs = 0.0; // on the cameras' regions
        double tilesMs = 0.0;   // and on the merges and figures
    };
    Work lastWork() const { return m_work; }

private:
    struct CameraState
    {
        std::array<GeosGeometry, VisibilityLevelCount> regions;
        // The regions clipped to the tiles they meet: (tile, piece).
        std::array<std::vector<std::pair<int, GeosGeometry>>, VisibilityLevelCount> pieces;
        std::vector<int> tiles; // every tile any level meets
        bool dirty = true;
    };
    struct AreaTile
    {
        int area = 0;
        // One copy per level, so the five merges of a tile never read the
        // same geometry at once.
        std::array<GeosGeometry, VisibilityLevelCount> ground;
        double groundArea = 0.0;
    };
    struct TileLevel
    {
        std::vector<double> covered;  // per area tile
        std::vector<double> multiple; // per area tile
        std::vector<GeosGeometry> uncovered;
    };
    struct Tile
    {
        QRectF rect;
        std::vector<AreaTile> areas;
        std::array<TileLevel, VisibilityLevelCount> levels;
        bool dirty = true;
    };

    void prepareAreas();
    void computeCamera(int index, GeosContext &context);
    void clipCamera(int index, GeosContext &context);
    void computeTile(int tile, int level, GeosContext &context);
    void collectFigures();

    std::unique_ptr<CoverageWorkPool> m_pool;
    double m_arcTolerance = 0.005;

    std::vector<VisibilityObstacle> m_obstacles;
    VisibilityScene m_scene;
    std::vector<VisibilityCamera> m_cameras;
    std::vector<CoverageArea> m_areas;

    std::vector<CameraState> m_state;
    std::vector<double> m_groundArea;
    std::vector<AreaIssue> m_areaIssues;
    std::vector<Tile> m_tiles;
    QRectF m_tileOrigin; // top-left and size of one tile
    int m_tileColumns = 0;
    int m_tileRows = 0;
    std::vector<int> m_tileAt; // grid cell -> index in m_tiles, or -1
    bool m_areasDirty = true;
    bool m_allCamerasDirty = true;

    std::vector<CoverageFigures> m_figures;
    std::array<bool, VisibilityLevelCount> m_levelUsed{};
    Work m_work;
    GeosGeometry m_emptyRegion;
};

#endif // COVERAGEANALYSIS_H
