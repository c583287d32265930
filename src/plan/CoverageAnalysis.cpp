// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageAnalysis.h"

#include "CoverageMerge.h"
#include "CoverageWorkPool.h"
#include "GeosContext.h"
#include "VisibilityCalculator.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Tiles per side of the areas' extent: enough pieces of work for the
// threads and small overlays; never smaller than MinTileSide, so that on a
// small site a camera does not meet dozens of tiles.
constexpr int TilesPerSide = 16;
constexpr double MinTileSide = 20.0; // m

// An empty polygon passes, so callers that need an outline check the point count separately.
bool finite(const QPolygonF &polygon)
{
    for (const QPointF &p : polygon) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    return true;
}

// Closed comparison: rectangles that share only an edge or a corner still meet, so this merely
// screens pairs before the exact overlay, and pieces without area are dropped there. A null
// rectangle meets nothing.
bool boundsMeet(const QRectF &a, const QRectF &b)
{
    return !(a.isNull() || b.isNull() || a.right() < b.left() || b.right() < a.left()
             || a.bottom() < b.top() || b.bottom() < a.top());
}

// Interleaved bits of the two cell numbers: neighbours on the ground stay
// near each other in the merge order.
uint64_t mortonKey(double x, double y, const QRectF &frame)
{
    // A position outside the frame is clamped to its border, so a camera standing outside the tile
    // still gets a key; a frame without width or height puts everything in cell 0.
    auto cell = [](double v, double lo, double size) {
        const double t = size > 0.0 ? (v - lo) / size : 0.0;
        return uint32_t(std::clamp(t, 0.0, 1.0) * 65535.0);
    };
    const uint32_t cx = cell(x, frame.left(), frame.width());
    const uint32_t cy = cell(y, frame.top(), frame.height());
    uint64_t key = 0;
    // Bits of x go to the even places and bits of y to the odd ones: cx = 3 and cy = 1 give 1 + 4
    // from x and 2 from y, so the key is 7.
    for (int b = 0; b < 16; ++b) {
        key |= uint64_t((cx >> b) & 1u) << (2 * b);
        key |= uint64_t((cy >> b) & 1u) << (2 * b + 1);
    }
    return key;
}

// Gives a slot a new geometry made on this thread; the old one is handed
// to this thread's context first so that it dies here.
void replace(GeosGeometry &slot, GeosGeometry &&value, GeosContext &context)
{
    slot.adopt(context);
    slot = std::move(value);
}

} // namespace

CoverageAnalysis::CoverageAnalysis(int threads)
    : m_pool(std::make_unique<CoverageWorkPool>(threads))
{
    // Needs the pool's main context, so it is made here, after the pool exists.
    m_emptyRegion = GeosGeometry::empty(m_pool->mainContext());
}

CoverageAnalysis::~CoverageAnalysis()
{
    // Every geometry goes before the contexts it was made with.
    m_state.clear();
    m_tiles.clear();
    // The pool is a member and outlives this body, so the main context still exists when the empty
    // region is released.
    m_emptyRegion = GeosGeometry();
}

// Like the other setters, this only stores the input and marks what is stale. The results stay
// those of the last run() until it is called again.
void CoverageAnalysis::setObstacles(const std::vector<VisibilityObstacle> &obstacles)
{
    m_obstacles = obstacles;
    m_scene = VisibilityScene(m_obstacles);
    // Footprints change the areas' ground; walls what every camera sees.
    m_areasDirty = true;
    m_allCamerasDirty = true;
}

// Marks every camera for recomputing, even those that did not change; setCamera() is the cheaper
// way to change a single one.
void CoverageAnalysis::setCameras(const std::vector<VisibilityCamera> &cameras)
{
    m_cameras = cameras;
    m_allCamerasDirty = true;
}

void CoverageAnalysis::setCamera(int index, const VisibilityCamera &camera)
{
    if (index < 0 || index >= int(m_cameras.size()))
        return;
    m_cameras[size_t(index)] = camera;
    // After setCameras() and before the next run() the states may be fewer than the cameras. A
    // camera without a state needs no mark, because the flag for all cameras is already set then.
    if (index < int(m_state.size()))
        m_state[size_t(index)].dirty = true;
}

// What the cameras see does not depend on the areas, so their regions are kept and run() only
// clips them to the new tiles.
void CoverageAnalysis::setAreas(const std::vector<CoverageArea> &areas)
{
    m_areas = areas;
    m_areasDirty = true;
}

// Zero, negative, infinite and NaN values are ignored and the earlier tolerance stays in force.
void CoverageAnalysis::setArcTolerance(double metres)
{
    if (std::isfinite(metres) && metres > 0.0) {
        m_arcTolerance = metres;
        m_allCamerasDirty = true;
    }
}

// An index without a state gives the empty region. The reference points into the camera states,
// which run() may rebuild, so it must not be kept across a run.
const GeosGeometry &CoverageAnalysis::region(int camera, VisibilityLevel level) const
{
    if (camera < 0 || camera >= int(m_state.size()))
        return m_emptyRegion;
    return m_state[size_t(camera)].regions[size_t(levelIndex(level))];
}

CoverageRegion CoverageAnalysis::regionPolygons(int camera, VisibilityLevel level) const
{
    return region(camera, level).polygons();
}

// The figures lie area by area, one entry per level: with four levels, area 2 at level 1 would be
// entry 9. The index is not checked, so the area must be one that the last run() has seen.
const CoverageFigures &CoverageAnalysis::figures(int area, VisibilityLevel level) const
{
    return m_figures[size_t(area) * VisibilityLevelCount + size_t(levelIndex(level))];
}

bool CoverageAnalysis::levelUsed(VisibilityLevel level) const
{
    return m_levelUsed[size_t(levelIndex(level))];
}

// Collects the area's open pieces from its tiles and unites them, which dissolves the seams along
// the tile borders. The pieces are cloned into the main context, where the union is made, and the
// tiles keep their own.
CoverageRegion CoverageAnalysis::uncovered(int area, VisibilityLevel level) const
{
    std::vector<GeosGeometry> parts;
    GeosContext &context = m_pool->mainContext();
    for (const Tile &tile : m_tiles) {
        const TileLevel &tl = tile.levels[size_t(levelIndex(level))];
        // Entry k of the tile's areas and entry k of its uncovered pieces belong together; the
        // size check passes over a level that has not been computed yet.
        for (size_t k = 0; k < tile.areas.size(); ++k) {
            if (tile.areas[k].area != area || k >= tl.uncovered.size())
                continue;
            GEOSGeometry *copy = GEOSGeom_clone_r(context.handle(), tl.uncovered[k].get());
            if (copy)
                parts.emplace_back(context, copy);
        }
    }
    return GeosGeometry::unaryUnion(context, std::move(parts)).polygons();
}

// Works in three stages: each area is cut into tile pieces, each tile takes the buildings out of
// its pieces, and one thread then gathers the pieces into the final tiles. Clearing the tiles here
// destroys their geometries, so run() hands those to the main context first.
void CoverageAnalysis::prepareAreas()
{
    const size_t count = m_areas.size();
    m_groundArea.assign(count, 0.0);
    m_areaIssues.clear();
    m_tiles.clear();
    m_tileAt.clear();
    m_tileColumns = m_tileRows = 0;

    // The tile grid spans the outlines as drawn (a repair or the buildings
    // taken out only make the ground smaller).
    QRectF extent;
    for (const CoverageArea &a : m_areas) {
        if (finite(a.polygon) && a.polygon.size() >= 3)
            extent = extent.isNull() ? a.polygon.boundingRect() : extent.united(a.polygon.boundingRect());
    }
    // Tiles are square and sized by the longer side. An extent of 800 by 300 m gives 50 m tiles in
    // 16 columns and 6 rows; 100 by 60 m would give 6.25 m, so the minimum of 20 m applies, with 5
    // columns and 3 rows.
    const double side = std::max(std::max(extent.width(), extent.height()) / TilesPerSide, MinTileSide);
    if (!extent.isNull()) {
        m_tileOrigin = QRectF(extent.topLeft(), QSizeF(side, side));
        m_tileColumns = std::max(1, int(std::ceil(extent.width() / side)));
        m_tileRows = std::max(1, int(std::ceil(extent.height() / side)));
    }
    // Cells are numbered row by row: with 5 columns, cell 7 is column 2 of row 1. m_tileAt is
    // indexed the same way.
    auto cellRect = [&](int cell) {
        return QRectF(extent.left() + (cell % m_tileColumns) * side, extent.top() + (cell / m_tileColumns) * side,
                      side, side);
    };

    // Each area on its own thread: its ground (repaired if it crosses
    // itself, buildings taken out), then cut into the tiles it meets.
    std::vector<std::vector<AreaProblem>> problems(count);
    // Each task writes only the entries of its own area, so the two lists need no lock.
    std::vector<std::vector<std::pair<int, GeosGeometry>>> cuts(count);
    m_pool->run(int(count), [&](int index, GeosContext &context) {
        const CoverageArea &a = m_areas[size_t(index)];
        if (!finite(a.polygon)) {
            problems[size_t(index)].push_back(AreaProblem::NotFinite);
            return;
        }
        CoveragePolygon outline;
        outline.outer = a.polygon;
        GeosGeometry g = GeosGeometry::polygon(context, outline);
        bool repaired = false;
        if (!g.isEmpty() && !g.isValid()) {
            // A repair can also leave lines or points, which have no ground, so only the polygons
            // are kept.
            g = g.madeValid().polygonalPart();
            repaired = true;
        }
        if (g.isNull() || g.isEmpty() || g.area() <= 0.0) {
            problems[size_t(index)].push_back(AreaProblem::NoArea);
            return;
        }
        // Reported only once the repair has left usable ground, so an area has at most one
        // problem: not finite, no area, or self-crossing.
        if (repaired)
            problems[size_t(index)].push_back(AreaProblem::SelfCrossing);
        const QRectF gb = g.bounds();
        for (int cell = 0; cell < m_tileColumns * m_tileRows && !gb.isNull(); ++cell) {
            const QRectF rect = cellRect(cell);
            if (!boundsMeet(gb, rect))
                continue;
            GeosGeometry piece = g.clippedToRect(rect);
            if (piece.isNull() || piece.isEmpty())
                continue;
            piece = piece.polygonalPart();
            if (piece.area() > 0.0)
                cuts[size_t(index)].emplace_back(cell, std::move(piece));
        }
    });

    // Each tile takes the buildings out of its pieces of the areas.
    std::vector<std::vector<std::pair<int, GeosGeometry *>>> byCell(size_t(m_tileColumns) * size_t(m_tileRows));
    // Regrouped by cell so that a single task handles all pieces of a tile. The pointers stay
    // valid because nothing is added to the cuts from here on.
    for (size_t a = 0; a < count; ++a) {
        for (auto &cut : cuts[a])
            byCell[size_t(cut.first)].emplace_back(int(a), &cut.second);
    }
    const auto &footprints = m_scene.footprints();
    m_pool->run(int(byCell.size()), [&](int cell, GeosContext &context) {
        if (byCell[size_t(cell)].empty())
            return;
        const QRectF rect = cellRect(cell);
        // A building across a tile border is taken whole into each tile it meets; subtracting it
        // from a piece that ends at the border cannot reach further.
        std::vector<GeosGeometry> inside;
        for (const VisibilityScene::Footprint &f : footprints) {
            if (boundsMeet(f.bounds, rect))
                inside.push_back(GeosGeometry::multiPolygon(context, f.region));
        }
        if (inside.empty())
            return;
        const GeosGeometry buildings = GeosGeometry::unaryUnion(context, std::move(inside));
        for (auto &entry : byCell[size_t(cell)]) {
            GeosGeometry &piece = *entry.second;
            // The piece was made on the thread that cut its area, so it moves to this task's
            // context before any operation on it.
            piece.adopt(context);
            if (!boundsMeet(piece.bounds(), buildings.bounds()))
                continue;
            GeosGeometry rest = piece.difference(buildings);
            if (!rest.isNull())
                piece = rest.polygonalPart();
        }
    });

    // From here on one thread works alone, so the totals and the list of issues are filled in the
    // order of the areas.
    std::vector<Tile> grid(size_t(m_tileColumns) * size_t(m_tileRows));
    for (size_t a = 0; a < count; ++a) {
        for (AreaProblem p : problems[a])
            m_areaIssues.push_back({m_areas[a].id, p});
        for (auto &cut : cuts[a]) {
            AreaTile at;
            at.area = int(a);
            at.groundArea = cut.second.area();
            if (!(at.groundArea > 0.0))
                continue; // all building
            m_groundArea[a] += at.groundArea;
            // The levels of one tile are computed by separate tasks that may run at the same time,
            // so each level gets its own copy of the ground to adopt.
            for (int l = 0; l < VisibilityLevelCount; ++l)
                at.ground[size_t(l)] = cut.second.clone();
            grid[size_t(cut.first)].areas.push_back(std::move(at));
        }
    }
    // Only cells with ground become tiles; the others keep -1, so a camera's region is never
    // clipped to them.
    m_tileAt.assign(grid.size(), -1);
    for (int cell = 0; cell < int(grid.size()); ++cell) {
        Tile &tile = grid[size_t(cell)];
        if (tile.areas.empty())
            continue;
        tile.rect = cellRect(cell);
        m_tileAt[size_t(cell)] = int(m_tiles.size());
        m_tiles.push_back(std::move(tile));
    }
}

// Runs on a pool thread and writes only this camera's state. It ends with the clipping, so the
// pieces always match the new regions.
void CoverageAnalysis::computeCamera(int index, GeosContext &context)
{
    VisibilityCalculator calculator(context);
    calculator.setArcTolerance(m_arcTolerance);
    VisibilityCalculator::Regions regions = calculator.compute(m_scene, m_cameras[size_t(index)]);
    CameraState &state = m_state[size_t(index)];
    for (int l = 0; l < VisibilityLevelCount; ++l)
        replace(state.regions[size_t(l)], std::move(regions[size_t(l)]), context);
    clipCamera(index, context);
}

// Cuts the camera's regions into the tiles they reach. Also called on its own when only the areas
// changed: the old pieces carry tile numbers that no longer hold, while the regions are still
// good.
void CoverageAnalysis::clipCamera(int index, GeosContext &context)
{
    CameraState &state = m_state[size_t(index)];
    state.tiles.clear();
    for (int l = 0; l < VisibilityLevelCount; ++l) {
        auto &pieces = state.pieces[size_t(l)];
        for (auto &p : pieces)
            p.second.adopt(context);
        pieces.clear();
        GeosGeometry &region = state.regions[size_t(l)];
        region.adopt(context);
        if (region.isEmpty() || m_tiles.empty())
            continue;
        // With the origin at 0 and a side of 20, a box from 35 to 61 covers columns 1 to 3. A box
        // beyond the grid gives a first column above the last, so the loops do not run.
        const QRectF box = region.bounds();
        const double side = m_tileOrigin.width();
        const int c0 = std::max(0, int(std::floor((box.left() - m_tileOrigin.left()) / side)));
        const int c1 = std::min(m_tileColumns - 1, int(std::floor((box.right() - m_tileOrigin.left()) / side)));
        const int r0 = std::max(0, int(std::floor((box.top() - m_tileOrigin.top()) / side)));
        const int r1 = std::min(m_tileRows - 1, int(std::floor((box.bottom() - m_tileOrigin.top()) / side)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const int t = m_tileAt[size_t(r) * size_t(m_tileColumns) + size_t(c)];
                if (t < 0)
                    continue;
                const Tile &tile = m_tiles[size_t(t)];
                GeosGeometry piece = region.clippedToRect(tile.rect);
                if (piece.isNull() || piece.isEmpty())
                    continue;
                piece = piece.polygonalPart();
                if (piece.isEmpty())
                    continue;
                pieces.emplace_back(t, std::move(piece));
                state.tiles.push_back(t);
            }
        }
    }
    // The list joins the tiles of all levels, so a tile can occur several times. It must be sorted
    // for the binary search in computeTile().
    std::sort(state.tiles.begin(), state.tiles.end());
    state.tiles.erase(std::unique(state.tiles.begin(), state.tiles.end()), state.tiles.end());
}

// Computes one tile at one level: merges the pieces of the cameras that reach it, then splits each
// area's ground into covered and open. It changes only this level's ground copies and results, so
// tasks for other levels of the tile can run alongside.
void CoverageAnalysis::computeTile(int tileIndex, int level, GeosContext &context)
{
    Tile &tile = m_tiles[size_t(tileIndex)];
    TileLevel &out = tile.levels[size_t(level)];
    struct Leaf
    {
        uint64_t key;
        GeosGeometry piece;
    };
    std::vector<Leaf> leaves;
    for (size_t i = 0; i < m_state.size(); ++i) {
        const CameraState &state = m_state[i];
        if (!std::binary_search(state.tiles.begin(), state.tiles.end(), tileIndex))
            continue;
        for (const auto &p : state.pieces[size_t(level)]) {
            if (p.first != tileIndex)
                continue;
            // The piece belongs to this tile alone, so only this task reads it.
            GEOSGeometry *copy = GEOSGeom_clone_r(context.handle(), p.second.get());
            if (!copy)
                continue;
            const QPointF at = m_cameras[i].position;
            leaves.push_back({mortonKey(at.x(), at.y(), tile.rect), GeosGeometry(context, copy)});
        }
    }
    std::sort(leaves.begin(), leaves.end(), [](const Leaf &a, const Leaf &b) { return a.key < b.key; });
    std::vector<GeosGeometry> regions;
    regions.reserve(leaves.size());
    for (Leaf &l : leaves)
        regions.push_back(std::move(l.piece));
    CoverageMerge::Cover cover = CoverageMerge::merge(context, std::move(regions));

    const size_t n = tile.areas.size();
    // The results run parallel to the tile's areas, so each pass of the loop below must add
    // exactly one uncovered piece.
    out.covered.assign(n, 0.0);
    out.multiple.assign(n, 0.0);
    for (GeosGeometry &g : out.uncovered)
        g.adopt(context);
    out.uncovered.clear();
    out.uncovered.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        AreaTile &at = tile.areas[k];
        GeosGeometry &ground = at.ground[size_t(level)];
        ground.adopt(context); // this task is its only user
        // No camera reaches the tile at this level: both figures stay 0 and the whole ground is
        // open.
        if (cover.once.isEmpty()) {
            out.uncovered.push_back(ground.clone());
            continue;
        }
        GeosGeometry open = ground.difference(cover.once);
        if (open.isNull())
            open = ground.clone(); // the overlay gave up: count it as not covered
        open = open.polygonalPart();
        // Covered ground is what the open part leaves: 400 m² of ground with 150 m² open gives 250
        // m². The clamp takes up rounding of the overlay.
        out.covered[k] = std::clamp(at.groundArea - open.area(), 0.0, at.groundArea);
        if (!cover.twice.isEmpty()) {
            GeosGeometry twice = ground.intersection(cover.twice);
            if (!twice.isNull())
                out.multiple[k] = std::clamp(twice.area(), 0.0, out.covered[k]);
        }
        out.uncovered.push_back(std::move(open));
    }
}

// Adds up all tiles, including those this run did not recompute. The ground is entered first, so
// an area without any tile still has its entries, with zeros.
void CoverageAnalysis::collectFigures()
{
    m_figures.assign(m_areas.size() * VisibilityLevelCount, CoverageFigures());
    for (size_t a = 0; a < m_areas.size(); ++a) {
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            CoverageFigures &f = m_figures[a * VisibilityLevelCount + size_t(l)];
            f.area = m_areas[a].id;
            f.level = levelAt(l);
            f.ground = m_groundArea[a];
        }
    }
    for (const Tile &tile : m_tiles) {
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            const TileLevel &tl = tile.levels[size_t(l)];
            for (size_t k = 0; k < tile.areas.size() && k < tl.covered.size(); ++k) {
                CoverageFigures &f = m_figures[size_t(tile.areas[k].area) * VisibilityLevelCount + size_t(l)];
                f.covered += tl.covered[k];
                f.multiple += tl.multiple[k];
            }
        }
    }
    // The order matters: covered is limited to the ground, multiple to the limited covered, and
    // uncovered is the remainder. A sum of 1000.0001 on 1000 m² becomes 1000 with nothing
    // uncovered.
    for (CoverageFigures &f : m_figures) {
        f.covered = std::clamp(f.covered, 0.0, f.ground);
        f.multiple = std::clamp(f.multiple, 0.0, f.covered);
        f.uncovered = std::max(0.0, f.ground - f.covered);
    }
    m_levelUsed.fill(false);
    for (const VisibilityCamera &c : m_cameras) {
        for (int l = 0; l < VisibilityLevelCount; ++l)
            m_levelUsed[size_t(l)] = m_levelUsed[size_t(l)] || c.reaches(levelAt(l));
    }
}

// Brings the results up to date with the least work: areas and tiles first, then the cameras, then
// the tiles they touch, then the sums. Each step reads what the one before has finished.
void CoverageAnalysis::run()
{
    m_work = Work();
    QElapsedTimer timer;
    timer.start();
    const bool areasChanged = m_areasDirty;
    if (m_areasDirty) {
        // Geometries of the old tiles die in the main context.
        for (Tile &t : m_tiles) {
            for (TileLevel &tl : t.levels) {
                for (GeosGeometry &g : tl.uncovered)
                    g.adopt(m_pool->mainContext());
            }
            for (AreaTile &at : t.areas) {
                for (GeosGeometry &g : at.ground)
                    g.adopt(m_pool->mainContext());
            }
        }
        prepareAreas();
        m_areasDirty = false;
    }
    // With another number of cameras the old states no longer match by index, so all are dropped
    // and every camera is computed anew.
    if (m_state.size() != m_cameras.size()) {
        for (CameraState &s : m_state) {
            for (GeosGeometry &g : s.regions)
                g.adopt(m_pool->mainContext());
            for (auto &pieces : s.pieces) {
                for (auto &p : pieces)
                    p.second.adopt(m_pool->mainContext());
            }
        }
        m_state.clear();
        m_state.resize(m_cameras.size());
        m_allCamerasDirty = true;
    }

    // Recomputing includes the clipping, so a camera goes on one list at most; one that is
    // unchanged over unchanged areas goes on neither.
    std::vector<int> recompute, reclip;
    for (int i = 0; i < int(m_state.size()); ++i) {
        CameraState &s = m_state[size_t(i)];
        if (m_allCamerasDirty || s.dirty)
            recompute.push_back(i);
        else if (areasChanged)
            reclip.push_back(i);
    }
    // Tiles the changed cameras leave; the ones they enter are marked below.
    std::vector<char> tileDirty(m_tiles.size(), areasChanged || m_allCamerasDirty ? 1 : 0);
    // A camera moving from tiles 2 and 3 to 3 and 4 must refresh all three, so its old tiles are
    // marked before its state is overwritten. After a change of the areas the old numbers mean
    // nothing, and every tile is marked already.
    if (!areasChanged) {
        for (int i : recompute) {
            for (int t : m_state[size_t(i)].tiles) {
                if (t < int(tileDirty.size()))
                    tileDirty[size_t(t)] = 1;
            }
        }
    }
    m_work.areasMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    m_pool->run(int(recompute.size()), [&](int k, GeosContext &context) {
        computeCamera(recompute[size_t(k)], context);
    });
    m_pool->run(int(reclip.size()), [&](int k, GeosContext &context) {
        clipCamera(reclip[size_t(k)], context);
    });
    for (int i : recompute) {
        m_state[size_t(i)].dirty = false;
        for (int t : m_state[size_t(i)].tiles)
            tileDirty[size_t(t)] = 1;
    }
    m_allCamerasDirty = false;
    m_work.camerasMs = timer.nsecsElapsed() / 1e6;
    timer.restart();

    // A marked tile is computed at every level, as one task per level.
    std::vector<std::pair<int, int>> tasks;
    for (int t = 0; t < int(m_tiles.size()); ++t) {
        if (!tileDirty[size_t(t)])
            continue;
        for (int l = 0; l < VisibilityLevelCount; ++l)
            tasks.emplace_back(t, l);
    }
    m_pool->run(int(tasks.size()), [&](int k, GeosContext &context) {
        computeTile(tasks[size_t(k)].first, tasks[size_t(k)].second, context);
    });
    m_work.cameras = int(recompute.size());
    // Counts the tasks, one for each tile and level, not the tiles themselves.
    m_work.tiles = int(tasks.size());
    // Called even when no tile was recomputed, since the camera list decides which levels are in
    // use.
    collectFigures();
    m_work.tilesMs = timer.nsecsElapsed() / 1e6;
}
