// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterOverlay.h"

#include "GraphicsItemBase.h"
#include "InterfaceTexts.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "VisibilityScene.h"
#include "planLabelItem.h"

#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QElapsedTimer>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The width of a stretch on screen, in pixels at the plain factor.
constexpr qreal StretchWidth = 6.0;

// The best level first: what a stretch is drawn as.
constexpr VisibilityLevel Ranked[] = {VisibilityLevel::Identification, VisibilityLevel::Recognition,
                                      VisibilityLevel::Detection, VisibilityLevel::SizedTarget,
                                      VisibilityLevel::Fire};

// The item the overlay's drawing hangs from: nothing of its own.
class OverlayRoot : public QGraphicsObject
{
public:
    // The flag lets the scene skip painting this item, which fits the empty bounding rectangle;
    // its children are drawn all the same.
    OverlayRoot() { setFlag(QGraphicsItem::ItemHasNoContents); }
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

QString chainageText(double m)
{
    return LanguageTable::text(InterfaceTexts::Metres).arg(m, 0, 'f', 1);
}

} // namespace

// Two single-shot timers drive the drawing. Signals of the model go through schedule() to
// refresh(), which ends with checked(); a drag goes through follow() and its own timer to
// followNow(), which ends with followed(). Both ways meet in redraw(), which takes the plan from
// currentInput(), runs the check and builds all items anew.
PerimeterOverlay::PerimeterOverlay(PlanModel *model, QGraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_scene(scene)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &PerimeterOverlay::refresh);
    m_followTimer.setSingleShot(true);
    connect(&m_followTimer, &QTimer::timeout, this, &PerimeterOverlay::followNow);
    connect(m_model, &PlanModel::itemAdded, this, &PerimeterOverlay::schedule);
    connect(m_model, &PlanModel::itemRemoved, this, &PerimeterOverlay::schedule);
    connect(m_model, &PlanModel::cameraChanged, this, &PerimeterOverlay::schedule);
    connect(m_model, &PlanModel::shapeChanged, this, &PerimeterOverlay::schedule);
    connect(m_model, &PlanModel::scaleChanged, this, &PerimeterOverlay::schedule);
    // A drag does not outlast a reset: m_moving is emptied, so the redraw that is scheduled next
    // reads the model alone.
    connect(m_model, &PlanModel::reset, this, &PerimeterOverlay::stopFollowing);
    connect(m_model, &PlanModel::reset, this, &PerimeterOverlay::schedule);
}

PerimeterOverlay::~PerimeterOverlay()
{
    // The items belong to the scene, not to this object, so they would stay on the plan if they
    // were not removed here.
    clearItems();
}

void PerimeterOverlay::schedule()
{
    // Starting a running timer restarts it, so changes less than 30 ms apart keep pushing the run
    // back until the burst pauses.
    m_timer.start();
}

bool PerimeterOverlay::bearsOnPerimeters(const Moving &moving) const
{
    // Judged by m_input, which is the state of the last redraw. Cameras and obstacles matter only
    // if that state had a perimeter; a shape marked as a perimeter always does.
    const PlanModel::ItemType type = m_model->typeOf(moving.id);
    if (type == PlanModel::CameraItem)
        return !m_input.perimeters.empty();
    if (type != PlanModel::ShapeItem)
        return false;
    const CoverageMarks &marks = m_model->shape(moving.id).marks;
    return marks.perimeter || (marks.obstacle && !m_input.perimeters.empty());
}

void PerimeterOverlay::follow(const Moving &moving)
{
    if (!bearsOnPerimeters(moving))
        return;
    // Stored even while the timer is running, so the pending run uses the newest position and not
    // the one that started the wait.
    m_moving = moving;
    // Not restarted by each move: the drawing keeps up with the mouse at
    // its pace, and a slow plan is checked less often rather than holding
    // the mouse back.
    if (!m_followTimer.isActive())
        m_followTimer.start(std::max(FollowIntervalMs, 2 * m_lastRunMs));
}

void PerimeterOverlay::stopFollowing()
{
    m_followTimer.stop();
    // Without a drag in progress the drawing already stands for the plan, so no new run is asked
    // for.
    if (m_moving.id == NoPlanId)
        return;
    m_moving = Moving();
    // Drawn from the plan again, as it now is.
    schedule();
}

void PerimeterOverlay::followNow()
{
    if (m_moving.id == NoPlanId)
        return;
    QElapsedTimer clock;
    clock.start();
    redraw();
    // Sets the pace in follow(): after a run of 50 ms the next wait is 100 ms, after one of 10 ms
    // it stays at the minimum of 30 ms.
    m_lastRunMs = int(clock.elapsed());
    emit followed();
}

PerimeterPlanInput PerimeterOverlay::currentInput() const
{
    if (m_moving.id == NoPlanId)
        return PerimeterPlanInput::fromModel(*m_model);
    // The dragged position is written into copies of the records, so the model itself does not
    // change during the drag.
    QList<PlanCamera> cameras;
    for (PlanId id : m_model->cameraIds()) {
        PlanCamera c = m_model->camera(id);
        if (id == m_moving.id && m_moving.camera) {
            c.position = m_moving.position;
            c.info.horizontalAngle = m_moving.direction;
        }
        cameras.append(c);
    }
    QList<PlanShape> shapes;
    for (PlanId id : m_model->shapeIds()) {
        PlanShape s = m_model->shape(id);
        // Points of a drag are taken only if their number still matches the shape's; otherwise the
        // shape keeps the plan's own points.
        if (id == m_moving.id && !m_moving.camera && m_moving.points.size() == s.points.size())
            s.points = m_moving.points;
        shapes.append(s);
    }
    const PlanModel &model = *m_model;
    return PerimeterPlanInput::build(cameras, shapes, model.scale().usable() ? model.metresPerPixel() : 0.0);
}

void PerimeterOverlay::clearItems()
{
    // Gone with the scene, or cleared with it: nothing left to delete.
    delete m_root.data();
    // Deleting the root deletes its children too, so these lists now hold dead pointers. They must
    // be emptied together with it, and their items must not be deleted one by one.
    m_items.clear();
    m_labelItems.clear();
    m_stretchItems.clear();
}

void PerimeterOverlay::setLabelScale(qreal unitsPerPixel)
{
    // Written as a negated comparison so that NaN is turned away as well as zero and negative
    // values.
    if (!(unitsPerPixel > 0.0))
        return;
    // Remembered for the labels that later redraws create.
    m_labelScale = unitsPerPixel;
    for (QGraphicsItem *label : m_labelItems)
        label->setScale(unitsPerPixel);
}

void PerimeterOverlay::setMarkScale(qreal factor)
{
    if (!(factor > 0.0) || factor == m_markScale)
        return;
    m_markScale = factor;
    for (QGraphicsItem *item : m_stretchItems) {
        // The cast holds because redraw() puts nothing but QGraphicsPathItem objects into
        // m_stretchItems. The pen is cosmetic, so its width counts in pixels: a factor of 1.5
        // gives 9.
        auto *path = static_cast<QGraphicsPathItem *>(item);
        QPen pen = path->pen();
        pen.setWidthF(StretchWidth * factor);
        path->setPen(pen);
    }
}

bool PerimeterOverlay::owns(const QGraphicsItem *item) const
{
    // Labels and stretches are children of the root, so their topmost ancestor tells whether they
    // belong here. Once the scene has taken the root away, the answer is false for every item.
    return item && m_root && (item == m_root.data() || item->topLevelItem() == m_root.data());
}

QColor PerimeterOverlay::colorOf(int level) const
{
    const PlanColors colors = m_model->newCameraColors();
    switch (level) {
    case int(VisibilityLevel::Identification):
        return colors.identification;
    case int(VisibilityLevel::Recognition):
        return colors.recognition;
    case int(VisibilityLevel::Detection):
        return colors.detection;
    case int(VisibilityLevel::SizedTarget):
        return colors.target;
    case int(VisibilityLevel::Fire):
        return colors.fire;
    default:
        return uncoveredColor();
    }
}

void PerimeterOverlay::refresh()
{
    redraw();
    emit checked();
}

void PerimeterOverlay::redraw()
{
    // A run that is still pending would only repeat this one.
    m_timer.stop();
    clearItems();
    m_stretches.clear();
    m_labels = 0;
    // The order matters: the obstacles of the new input make the scene that the check runs in, and
    // the labels use the same input to turn metres into scene units.
    m_input = currentInput();
    const VisibilityScene scene(m_input.obstacles);
    m_check.run(scene, m_input.cameras, m_input.lines);
    // Tested only after the check has run, so check() and input() are up to date even when there
    // is nothing to draw.
    if (!m_scene || m_input.lines.empty())
        return;
    auto *root = new OverlayRoot;
    root->setZValue(PlanLayer::Markings - 0.2);
    m_scene->addItem(root);
    m_root = root;

    auto addLabel = [&](const QPointF &metres, const QString &text, const QColor &color) {
        auto *label = new planLabelItem(text);
        QFont font = label->font();
        font.setPixelSize(12);
        font.setBold(true);
        label->setFont(font);
        label->setBrush(color);
        label->setScale(m_labelScale);
        label->setPos(m_input.toScene(metres));
        // Above the stretches, which hang from the same root at the default height of 0.
        label->setZValue(1);
        label->setParentItem(root);
        m_items.push_back(label);
        m_labelItems.push_back(label);
        ++m_labels;
    };

    for (size_t p = 0; p < m_input.perimeters.size(); ++p) {
        // Perimeters, paths and line results share one index here without a bounds test, so the
        // three lists must keep the same length and order.
        const PerimeterPath &path = m_check.paths()[p];
        const PerimeterCheck::LineResult &r = m_check.lines()[p];
        if (!path.isUsable())
            continue;
        // Cut the line where any level's cover starts or ends, and draw each
        // piece in its best level.
        std::vector<double> cuts{0.0, path.length()};
        for (const PerimeterCheck::LevelResult &lr : r.levels) {
            for (const auto &i : lr.coveredStretches.intervals()) {
                cuts.push_back(i.first);
                cuts.push_back(i.second);
            }
        }
        // unique() removes only neighbouring duplicates, so the cuts have to be sorted first.
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<Stretch> pieces;
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (cuts[k + 1] - cuts[k] < 1e-6)
                continue;
            // No cover starts or ends inside a piece, so its midpoint speaks for all of it. On a
            // 100 m line with detection from 0 to 60 and recognition from 20 to 40, the cuts 0,
            // 20, 40, 60 and 100 give detection, recognition, detection and uncovered.
            const double mid = 0.5 * (cuts[k] + cuts[k + 1]);
            int level = -1;
            for (VisibilityLevel l : Ranked) {
                if (r.level(l).coveredStretches.contains(mid)) {
                    level = levelIndex(l);
                    break;
                }
            }
            // A cut made by a lower level does not split the drawing: with detection from 0 to 60
            // and fire from 10 to 30, the three pieces are joined into one detection stretch.
            if (!pieces.empty() && pieces.back().level == level)
                pieces.back().to = cuts[k + 1];
            else
                pieces.push_back({m_input.perimeters[p].id, cuts[k], cuts[k + 1], level});
        }
        // One label for one chainage: a corner's, or else a red stretch's end.
        std::vector<double> labelled;
        for (const PerimeterPath::Vertex &v : path.vertices())
            labelled.push_back(v.chainage);
        auto label = [&](double at) {
            for (double c : labelled) {
                // On a closed line the start and the full length are the same place, so 0 and 100
                // on a 100 m line share one label.
                if (std::abs(c - at) < 0.01 || (path.closed() && std::abs(std::abs(c - at) - path.length()) < 0.01))
                    return;
            }
            labelled.push_back(at);
            addLabel(path.pointAt(at), chainageText(at), uncoveredColor());
        };
        for (const Stretch &s : pieces) {
            QPainterPath line;
            line.moveTo(m_input.toScene(path.pointAt(s.from)));
            // Corners strictly inside the stretch are added, so that it follows the line's bends
            // instead of cutting across them.
            for (const PerimeterPath::Vertex &v : path.vertices()) {
                if (v.chainage > s.from && v.chainage < s.to)
                    line.lineTo(m_input.toScene(v.point));
            }
            // The last stretch of a closed line ends exactly on the first vertex, so the outline
            // meets itself.
            const bool toEnd = s.to >= path.length() - 1e-9 && path.closed();
            line.lineTo(m_input.toScene(toEnd ? path.vertices().front().point : path.pointAt(s.to)));
            auto *item = new QGraphicsPathItem(line);
            // Darker than the camera's bands, so the line stands out over them.
            QColor c = s.level < 0 ? colorOf(s.level) : colorOf(s.level).darker(135);
            c.setAlpha(235);
            QPen pen(c, StretchWidth * m_markScale);
            pen.setCosmetic(true);
            pen.setCapStyle(Qt::FlatCap);
            if (s.level < 0)
                pen.setStyle(Qt::DashLine);
            item->setPen(pen);
            m_stretchItems.push_back(item);
            item->setAcceptedMouseButtons(Qt::NoButton);
            item->setParentItem(root);
            m_items.push_back(item);
            if (s.level < 0) {
                label(s.from);
                label(s.to);
            }
        }
        for (const PerimeterPath::Vertex &v : path.vertices()) {
            if (v.edgeBefore < 0 && v.edgeAfter < 0)
                continue;
            addLabel(v.point, chainageText(v.chainage), QColor(40, 40, 40));
        }
        // Appended one perimeter at a time, so the list is ordered by perimeter and then by
        // chainage.
        m_stretches.insert(m_stretches.end(), pieces.begin(), pieces.end());
    }
}
