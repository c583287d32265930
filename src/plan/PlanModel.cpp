// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanModel.h"

#include "ThermalRangeCalculator.h"

#include <algorithm>
#include <cmath>

// Holds a site plan's items in one hash per kind, keyed by id, with m_order as the single list
// that gives their order across the kinds. An addition passes through checkRoom(), takeId() and
// insertAt() before its signal goes out, and removeItem() takes the same bookkeeping back, so the
// order, the hashes, the shape totals and the record index agree. New camera settings or a new
// density table run work(), which rewrites the computed figures inside the shared record. While
// m_resetting is above zero signals are held back, and the endReset() that brings it to zero sends
// one reset() instead.
PlanModel::PlanModel(QObject *parent)
    : QObject(parent)
{
    // The signals carry ids by this name, also through queued connections.
    qRegisterMetaType<PlanId>("PlanId");
    qRegisterMetaType<PlanLimits::Limit>();
}

PlanModel::~PlanModel() = default;

PlanModel::ItemType PlanModel::typeOf(PlanId id) const
{
    if (m_cameras.contains(id))
        return CameraItem;
    if (m_shapes.contains(id))
        return ShapeItem;
    if (m_icons.contains(id))
        return IconItem;
    return NoItem;
}

// Walks m_order rather than the hash, because a QHash has no dependable order; the hash only tells
// which ids are cameras.
QVector<PlanId> PlanModel::cameraIds() const
{
    QVector<PlanId> ids;
    ids.reserve(m_cameras.size());
    for (PlanId id : m_order) {
        if (m_cameras.contains(id))
            ids.append(id);
    }
    return ids;
}

QVector<PlanId> PlanModel::shapeIds() const
{
    QVector<PlanId> ids;
    ids.reserve(m_shapes.size());
    for (PlanId id : m_order) {
        if (m_shapes.contains(id))
            ids.append(id);
    }
    return ids;
}

QVector<PlanId> PlanModel::iconIds() const
{
    QVector<PlanId> ids;
    ids.reserve(m_icons.size());
    for (PlanId id : m_order) {
        if (m_icons.contains(id))
            ids.append(id);
    }
    return ids;
}

int PlanModel::cameraRow(PlanId id) const
{
    if (!m_cameras.contains(id))
        return -1;
    int row = 0;
    for (PlanId other : m_order) {
        if (other == id)
            return row;
        if (m_cameras.contains(other))
            ++row;
    }
    return -1;
}

// Cameras and icons are counted by their hashes; the shape figures are running totals, since
// counting corners afresh would mean visiting every shape.
PlanLimits::Counts PlanModel::counts() const
{
    PlanLimits::Counts c;
    c.cameras = m_cameras.size();
    c.lines = m_lineCount;
    c.polygons = m_polygonCount;
    c.vertices = m_vertexCount;
    c.polylines = m_polylineCount;
    c.polylineVertices = m_polylineVertexCount;
    c.icons = m_icons.size();
    return c;
}

// The limits are tried in the order of AllLimits, so a polygon that would pass both the polygon
// and the corner limit is reported as PolygonLimit.
PlanLimits::Limit PlanModel::limitPassedBy(const PlanLimits::Counts &adding) const
{
    PlanLimits::Counts after = counts();
    after += adding;
    // Only what grows can pass a limit: a plan read at a limit stays
    // editable, whatever else a step changes.
    for (PlanLimits::Limit limit : PlanLimits::AllLimits) {
        // With 4999 cameras one more makes 5000 and fits; with 5000 it makes 5001 and is refused,
        // while a line can still be added because its step has no cameras in it.
        if (PlanLimits::countOf(adding, limit) > 0
            && PlanLimits::countOf(after, limit) > PlanLimits::maximum(limit))
            return limit;
    }
    return PlanLimits::NoLimit;
}

bool PlanModel::checkRoom(const PlanLimits::Counts &adding)
{
    const PlanLimits::Limit limit = limitPassedBy(adding);
    if (limit == PlanLimits::NoLimit)
        return true;
    // During a reset a refusal is silent, so whoever fills the plan has to look at the returned
    // value.
    if (!quiet())
        emit additionRefused(limit);
    return false;
}

// A line's points count towards no corner limit; only polygons and polylines add to theirs.
PlanLimits::Counts PlanModel::countsOf(const PlanShape &shape)
{
    PlanLimits::Counts c;
    switch (shape.kind) {
    case PlanShape::Line:
        c.lines = 1;
        break;
    case PlanShape::Polygon:
        c.polygons = 1;
        c.vertices = shape.points.size();
        break;
    case PlanShape::Polyline:
        c.polylines = 1;
        c.polylineVertices = shape.points.size();
        break;
    }
    return c;
}

// Cameras and icons in c are passed over, as counts() takes those from the hashes.
void PlanModel::addCounts(const PlanLimits::Counts &c, int sign)
{
    m_lineCount += sign * c.lines;
    m_polygonCount += sign * c.polygons;
    m_vertexCount += sign * c.vertices;
    m_polylineCount += sign * c.polylines;
    m_polylineVertexCount += sign * c.polylineVertices;
}

PlanId PlanModel::takeId(PlanId wanted)
{
    if (wanted == NoPlanId)
        return m_nextId++;
    if (contains(wanted))
        return NoPlanId;
    // Keeps new ids clear of a given one: with m_nextId at 4, a wanted 9 is kept and the next new
    // id is 10.
    if (wanted >= m_nextId)
        m_nextId = wanted + 1;
    return wanted;
}

// Returns the index really used, which the itemAdded signal needs: -1 on a plan of three items
// becomes 3.
int PlanModel::insertAt(PlanId id, int index)
{
    if (index < 0 || index > m_order.size())
        index = m_order.size();
    m_order.insert(index, id);
    return index;
}

PlanId PlanModel::addCamera(const PlanCamera &camera, int index, const QSharedPointer<ipcInfo> &record)
{
    PlanLimits::Counts one;
    one.cameras = 1;
    // Room is checked before an id is taken, so a refused camera leaves m_nextId as it was.
    if (!checkRoom(one))
        return NoPlanId;
    const PlanId id = takeId(camera.id);
    if (id == NoPlanId)
        return NoPlanId;
    CameraEntry entry;
    entry.kind = camera.kind;
    // A record already on the plan is not taken a second time, since m_byRecord can name only one
    // camera for each record; a fresh one is made instead. A record that is taken gets its
    // contents overwritten in place, so its other holders see the new values.
    entry.record = record && !m_byRecord.contains(record.data()) ? record
                                                                 : QSharedPointer<ipcInfo>::create();
    *entry.record = camera.info;
    entry.visible = camera.visible;
    // Needs kind, record and visible filled in first, and comes before the signal so that
    // listeners read finished figures.
    work(entry);
    entry.position = camera.position;
    entry.textFlip = camera.textFlip;
    // The key is a bare pointer; the shared pointer in the entry keeps the record alive for as
    // long as the camera is on the plan.
    m_byRecord.insert(entry.record.data(), id);
    m_cameras.insert(id, entry);
    const int at = insertAt(id, index);
    if (!quiet())
        emit itemAdded(id, at);
    return id;
}

PlanId PlanModel::addShape(const PlanShape &shape, int index)
{
    const PlanLimits::Counts adding = countsOf(shape);
    if (!checkRoom(adding))
        return NoPlanId;
    const PlanId id = takeId(shape.id);
    if (id == NoPlanId)
        return NoPlanId;
    PlanShape kept = shape;
    // The caller's shape may carry id 0, so the stored copy is given the id it was filed under.
    kept.id = id;
    m_shapes.insert(id, kept);
    addCounts(adding, 1);
    const int at = insertAt(id, index);
    if (!quiet())
        emit itemAdded(id, at);
    return id;
}

PlanId PlanModel::addIcon(const PlanIcon &icon, int index)
{
    PlanLimits::Counts one;
    one.icons = 1;
    if (!checkRoom(one))
        return NoPlanId;
    const PlanId id = takeId(icon.id);
    if (id == NoPlanId)
        return NoPlanId;
    PlanIcon kept = icon;
    kept.id = id;
    m_icons.insert(id, kept);
    const int at = insertAt(id, index);
    if (!quiet())
        emit itemAdded(id, at);
    return id;
}

int PlanModel::removeItem(PlanId id)
{
    const int index = m_order.indexOf(id);
    if (index < 0)
        return -1;
    m_order.remove(index);
    const auto camera = m_cameras.constFind(id);
    if (camera != m_cameras.constEnd()) {
        // Must come before the erase, which ends the iterator and may release the last hold on the
        // record.
        m_byRecord.remove(camera->record.data());
        m_cameras.erase(camera);
    }
    const auto shape = m_shapes.constFind(id);
    if (shape != m_shapes.constEnd()) {
        // The totals are taken down while the shape can still be read.
        addCounts(countsOf(*shape), -1);
        m_shapes.erase(shape);
    }
    m_icons.remove(id);
    if (!quiet())
        emit itemRemoved(id, index);
    return index;
}

// Returns a copy, so editing it does not change the plan. An unknown id gives a default camera
// whose id is NoPlanId.
PlanCamera PlanModel::camera(PlanId id) const
{
    PlanCamera c;
    const auto it = m_cameras.constFind(id);
    if (it == m_cameras.constEnd())
        return c;
    c.id = id;
    c.kind = it->kind;
    c.info = *it->record;
    c.visible = it->visible;
    c.position = it->position;
    c.textFlip = it->textFlip;
    return c;
}

QSharedPointer<ipcInfo> PlanModel::cameraRecord(PlanId id) const
{
    const auto it = m_cameras.constFind(id);
    return it == m_cameras.constEnd() ? QSharedPointer<ipcInfo>() : it->record;
}

// Looks up by the record's address, not its contents: a copy of a camera's record finds nothing.
PlanId PlanModel::cameraIdOf(const ipcInfo *record) const
{
    return record ? m_byRecord.value(record, NoPlanId) : NoPlanId;
}

QList<QSharedPointer<ipcInfo>> PlanModel::cameraRecords() const
{
    QList<QSharedPointer<ipcInfo>> records;
    records.reserve(m_cameras.size());
    for (PlanId id : m_order) {
        const auto it = m_cameras.constFind(id);
        if (it != m_cameras.constEnd())
            records.append(it->record);
    }
    return records;
}

bool PlanModel::setCameraInfo(PlanId id, const ipcInfo &info)
{
    const auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return false;
    *it->record = info;
    // The assignment also brought in the figures info carried, so they are worked out again. The
    // record object itself stays the same, which keeps m_byRecord and other holders valid.
    work(*it);
    if (!quiet())
        emit cameraChanged(id);
    return true;
}

// A visible-light camera is computed from its settings and the density table and then written to
// the record; a thermal camera's record is both input and output.
void PlanModel::work(CameraEntry &entry) const
{
    if (entry.kind == PlanCamera::Visible)
        VisibleFootprint::compute(entry.visible, m_density).fillRecord(*entry.record, entry.visible);
    else
        ThermalRangeCalculator::calculate(*entry.record);
}

// An unknown id also answers Thermal, so this does not tell whether the camera exists.
PlanCamera::Kind PlanModel::cameraKind(PlanId id) const
{
    const auto it = m_cameras.constFind(id);
    return it == m_cameras.constEnd() ? PlanCamera::Thermal : it->kind;
}

bool PlanModel::setVisibleSettings(PlanId id, const VisibleCameraSettings &settings)
{
    const auto it = m_cameras.find(id);
    if (it == m_cameras.end() || it->kind != PlanCamera::Visible)
        return false;
    it->visible = settings;
    work(*it);
    if (!quiet())
        emit cameraChanged(id);
    return true;
}

// Computed anew on each call from the same inputs work() uses, so it matches the figures in the
// record.
VisibleFootprint PlanModel::footprint(PlanId id) const
{
    const auto it = m_cameras.constFind(id);
    if (it == m_cameras.constEnd() || it->kind != PlanCamera::Visible)
        return VisibleFootprint();
    return VisibleFootprint::compute(it->visible, m_density);
}

void PlanModel::setDensityTable(const PixelDensityTable &table)
{
    if (table == m_density)
        return;
    m_density = table;
    // Every visible-light camera is recomputed before the first signal, so no listener sees
    // figures from two tables. The ids gathered here come in hash order; the signals below follow
    // plan order.
    QVector<PlanId> changed;
    for (auto it = m_cameras.begin(); it != m_cameras.end(); ++it) {
        if (it->kind == PlanCamera::Visible) {
            work(*it);
            changed.append(it.key());
        }
    }
    if (quiet())
        return;
    emit densityTableChanged();
    for (PlanId id : m_order) {
        if (changed.contains(id))
            emit cameraChanged(id);
    }
}

bool PlanModel::setCameraPosition(PlanId id, const QPointF &position)
{
    const auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return false;
    // True means the camera exists, not that it moved. QPointF compares with a small tolerance, so
    // a tiny shift counts as no move.
    if (it->position == position)
        return true;
    it->position = position;
    if (!quiet())
        emit cameraChanged(id);
    return true;
}

bool PlanModel::setCameraTurn(PlanId id, qreal angle, qreal textFlip)
{
    const auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return false;
    it->record->horizontalAngle = angle;
    it->textFlip = textFlip;
    // The direction is an input of no computed figure; nothing to work out.
    if (!quiet())
        emit cameraChanged(id);
    return true;
}

PlanShape PlanModel::shape(PlanId id) const
{
    return m_shapes.value(id);
}

bool PlanModel::setShapePoints(PlanId id, const QPolygonF &points)
{
    const auto it = m_shapes.find(id);
    if (it == m_shapes.end())
        return false;
    // More corners may take the plan past its limit of them.
    PlanShape changed = *it;
    changed.points = points;
    const PlanLimits::Counts was = countsOf(*it);
    const PlanLimits::Counts now = countsOf(changed);
    // Holds only the difference: a polygon going from 4 to 6 corners asks for 2, and one going
    // from 6 to 4 gives -2, which checkRoom() lets through and addCounts() takes off the total.
    PlanLimits::Counts more;
    more.vertices = now.vertices - was.vertices;
    more.polylineVertices = now.polylineVertices - was.polylineVertices;
    if (!checkRoom(more))
        return false;
    addCounts(more, 1);
    it->points = points;
    if (!quiet())
        emit shapeChanged(id);
    return true;
}

bool PlanModel::setShapeMarks(PlanId id, const CoverageMarks &marks)
{
    const auto it = m_shapes.find(id);
    if (it == m_shapes.end())
        return false;
    CoverageMarks kept = marks;
    kept.coverArea = kept.coverArea && it->kind == PlanShape::Polygon;
    // Written as a negated comparison so that a NaN height also becomes MinHeight.
    if (!(kept.height >= CoverageMarks::MinHeight))
        kept.height = CoverageMarks::MinHeight;
    kept.height = std::min(kept.height, CoverageMarks::MaxHeight);
    if (it->marks == kept)
        return true;
    it->marks = kept;
    if (!quiet())
        emit shapeChanged(id);
    return true;
}

PlanIcon PlanModel::icon(PlanId id) const
{
    return m_icons.value(id);
}

bool PlanModel::setIconPosition(PlanId id, const QPointF &position)
{
    const auto it = m_icons.find(id);
    if (it == m_icons.end())
        return false;
    it->position = position;
    if (!quiet())
        emit iconChanged(id);
    return true;
}

void PlanModel::setScale(const PlanScale &scale)
{
    m_scale = scale;
    // Comes before the denominator check, which reads the source set here.
    if (!m_scale.set)
        m_scale.source = PlanScale::ScaleUnset;
    if (m_scale.source != PlanScale::ScaleFromDrawing)
        m_scale.drawingDenominator = 0.0;
    if (!quiet())
        emit scaleChanged();
}

double PlanModel::toUnits(double metres) const
{
    const double mpp = m_scale.metresPerPixel;
    // The negated test turns away NaN as well as zero and negative scales. At 0.05 metres per
    // pixel, 10 metres give 200 units.
    if (!(mpp > 0.0) || !std::isfinite(mpp))
        return 0.0;
    const double units = metres / mpp;
    // A tiny scale can make the division overflow to infinity, which is returned as 0.
    return std::isfinite(units) ? units : 0.0;
}

void PlanModel::setPicture(const SitePicture &picture, const QPointF &topLeft)
{
    m_picture = picture;
    // Without bytes or image there is no picture, so its corner goes back to the origin whatever
    // topLeft says.
    m_picturePosition = picture.data.isEmpty() && picture.image.isNull() ? QPointF() : topLeft;
    if (!quiet())
        emit pictureChanged();
}

void PlanModel::setPictureImage(const QImage &image, double dotsPerMetre)
{
    m_picture.image = image;
    // A density the picture already has wins; only a missing one, 0 or less, is filled from the
    // drawing.
    if (m_picture.dotsPerMetre <= 0 && dotsPerMetre > 0)
        m_picture.dotsPerMetre = dotsPerMetre;
}

void PlanModel::setNewCameraColors(const PlanColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    if (!quiet())
        emit newCameraColorsChanged();
}

void PlanModel::setCamerasNumbered(int count)
{
    m_numbered = std::max(0, count);
}

void PlanModel::setJob(const JobDetails &job)
{
    if (job == m_job)
        return;
    m_job = job;
    if (!quiet())
        emit jobChanged();
}

// m_nextId is left alone, so ids from the emptied plan are not handed out again to new items.
// Called between an outer beginReset() and endReset(), it sends no reset() of its own, because the
// count only falls back from 2 to 1.
void PlanModel::clear()
{
    beginReset();
    m_order.clear();
    m_cameras.clear();
    m_shapes.clear();
    m_lineCount = m_polygonCount = m_vertexCount = m_polylineCount = m_polylineVertexCount = 0;
    m_icons.clear();
    m_byRecord.clear();
    m_scale = PlanScale();
    m_picture = SitePicture();
    m_picturePosition = QPointF();
    m_numbered = 0;
    m_job = JobDetails();
    m_density = PixelDensityTable::standardTable();
    endReset();
}

void PlanModel::beginReset()
{
    ++m_resetting;
}

void PlanModel::endReset()
{
    // An endReset() without its beginReset() does nothing. When reset() goes out the count is
    // already 0, so changes made by its listeners are signalled as usual.
    if (m_resetting > 0 && --m_resetting == 0)
        emit reset();
}

void PlanModel::showItem(PlanId id)
{
    if (contains(id) && !quiet())
        emit itemShown(id);
}
