// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanWriter.h"

#include <algorithm>

#include "PlanData.h"
#include "PlanSchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace PlanSchema;

// A null QString binds as SQL NULL; a plan stores an empty text as ''.
QVariant textOf(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Qt registers database connections by name for the whole process, and adding a name that is
// already in use replaces the earlier connection. The counter keeps saves apart: the first gets
// camplan-writer-0, the next camplan-writer-1. Relaxed ordering is enough, because the number has
// to be unique but orders no other memory access.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("camplan-writer-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The model part of a camera as the file keeps it: criteria never left to
// the reader's rule, so the figures are the same wherever it is opened.
ThermalModel storedModel(const ipcInfo &info)
{
    // Criteria that are set are kept; unset ones are filled in from the focal length. This happens
    // before writeModels compares models, so two cameras whose models differ only in criteria
    // derived from their lenses get separate rows.
    ThermalModel m = ThermalModel::fromRecord(info);
    if (!m.criteria.isSet())
        m.criteria = ThermalCriteria::forLens(info.focalLength);
    return m;
}

// Fills one open, empty database with a plan. writeAll is the entry point and the other write
// functions are its steps: a step returns false at its first failing statement and leaves the
// reason in m_error. The connection is borrowed, so it has to outlive the Writer, and it is the
// caller who opens and closes it.
class Writer
{
public:
    explicit Writer(QSqlDatabase &db) : m_db(db) {}

    bool exec(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            return fail(q);
        return true;
    }

    // Returns false in every case, so a caller can record the reason and leave in one statement,
    // as in "return fail(q)" or "q.exec() || fail(q)".
    bool fail(const QSqlQuery &q)
    {
        m_error = q.lastError().text();
        return false;
    }

    bool writeSchema()
    {
        if (!exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId))
            || !exec(QStringLiteral("PRAGMA user_version = %1").arg(CurrentVersion)))
            return false;
        for (const SchemaTable &table : tables(CurrentVersion)) {
            if (!exec(createStatement(table)))
                return false;
        }
        return true;
    }

    // One row for each line or polygon with a mark or a name.
    bool writeMarks(int kind, const QList<CoverageMarks> &marks)
    {
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO shape_marks(shape_kind, seq, name, obstacle, full_height, "
                                      "height, cover_area, perimeter) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
            return fail(q);
        for (int i = 0; i < marks.size(); ++i) {
            const CoverageMarks &m = marks.at(i);
            // Skipped entries leave gaps in seq, because seq is the position in the list and not a
            // row count. With four lines of which only the third is marked, the table gets one row
            // with seq 2, the same number writeLines gives that line.
            if (m.isPlain())
                continue;
            q.bindValue(0, kind);
            q.bindValue(1, i);
            q.bindValue(2, textOf(m.name));
            q.bindValue(3, m.obstacle ? 1 : 0);
            q.bindValue(4, m.fullHeight ? 1 : 0);
            // A height outside the allowed range is stored as the nearest limit and does not fail
            // the save.
            q.bindValue(5, std::clamp(m.height, CoverageMarks::MinHeight, CoverageMarks::MaxHeight));
            // The condition groups as (kind == ShapePolygon && m.coverArea) ? 1 : 0. A line or
            // polyline is stored with 0 even if its coverArea flag is set.
            q.bindValue(6, kind == ShapePolygon && m.coverArea ? 1 : 0);
            q.bindValue(7, m.perimeter ? 1 : 0);
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    // Shared by the plan and panel tables, which have one row per setting. A new setting therefore
    // needs a new key in the caller's list, not a new column.
    bool writeKeyValues(const QString &table, const QList<QPair<QString, QVariant>> &values)
    {
        QSqlQuery q(m_db);
        // SQL cannot bind a table name, so it is pasted into the statement. The callers pass fixed
        // literals; text from a plan must not be passed here.
        if (!q.prepare(QStringLiteral("INSERT INTO %1(key, value) VALUES (?, ?)").arg(table)))
            return fail(q);
        for (const auto &kv : values) {
            q.bindValue(0, kv.first);
            // Text goes through textOf so that a null string is not bound as NULL; other types are
            // bound as they are, so numbers stay numbers. An invalid revision date, for instance,
            // reaches this point as a null QString and is stored as ''.
            q.bindValue(1, kv.second.userType() == QMetaType::QString ? textOf(kv.second.toString()) : kv.second);
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    bool writePlan(const PlanData &plan)
    {
        const JobDetails &job = plan.job;
        // The keys are part of the file format: renaming one here changes what is stored, while
        // the order of the entries has no effect on the key and value pairs.
        const QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("metres_per_pixel"), plan.metresPerPixel},
            {QStringLiteral("scale_set"), int(plan.scaleSet)},
            {QStringLiteral("scale_source"), plan.scaleSource},
            {QStringLiteral("drawing_denominator"), plan.drawingDenominator},
            {QStringLiteral("view_zoom"), plan.viewZoom},
            {QStringLiteral("view_centre_x"), plan.viewCentre.x()},
            {QStringLiteral("view_centre_y"), plan.viewCentre.y()},
            {QStringLiteral("panel_mode"), plan.panelMode},
            {QStringLiteral("camera_count"), plan.cameraCount},
            {QStringLiteral("color_target"), colorText(plan.colors.target)},
            {QStringLiteral("color_fire"), colorText(plan.colors.fire)},
            {QStringLiteral("color_detection"), colorText(plan.colors.detection)},
            {QStringLiteral("color_recognition"), colorText(plan.colors.recognition)},
            {QStringLiteral("color_identification"), colorText(plan.colors.identification)},
            {QStringLiteral("job_project"), job.projectName},
            {QStringLiteral("job_customer"), job.customer},
            {QStringLiteral("job_site_address"), job.siteAddress},
            {QStringLiteral("job_installer"), job.installerCompany},
            {QStringLiteral("job_author"), job.author},
            {QStringLiteral("job_revision_date"),
             job.revisionDate.isValid() ? job.revisionDate.toString(Qt::ISODate) : QString()},
            {QStringLiteral("job_notes"), job.notes},
        };
        return writeKeyValues(QStringLiteral("plan"), values);
    }

    // Puts two sets of inputs into one table: the panel under plain keys and, when hasVisiblePanel
    // is set, the visible-light page under the same keys with a prefix. Without that page its keys
    // are absent altogether, not stored with empty values.
    bool writePanel(const PlanData &plan)
    {
        const PanelInputs &p = plan.panel;
        QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("camera_type"), p.cameraType},
            {QStringLiteral("mode_index"), p.modeIndex},
            {QStringLiteral("sensor_format"), p.sensorFormat},
            {QStringLiteral("install_mode"), p.installMode},
            {QStringLiteral("focal_length"), p.focalLength},
            {QStringLiteral("pitch_angle"), p.pitchAngle},
            {QStringLiteral("horizontal_angle"), p.horizontalAngle},
            {QStringLiteral("target_height"), p.targetHeight},
            {QStringLiteral("capture_distance"), p.captureDistance},
            {QStringLiteral("lane_count"), p.laneCount},
            {QStringLiteral("lane_width"), p.laneWidth},
            {QStringLiteral("plate_type"), p.plateType},
            {QStringLiteral("min_pixels"), p.minPixels},
            {QStringLiteral("max_pixels"), p.maxPixels},
            {QStringLiteral("resolution"), p.resolution},
            {QStringLiteral("pole_height"), p.poleHeight},
            {QStringLiteral("size_width"), p.sizeWidth},
            {QStringLiteral("size_height"), p.sizeHeight},
            {QStringLiteral("detection_target"), p.detectionTarget},
            {QStringLiteral("show_detection"), int(p.showDetection)},
            {QStringLiteral("show_recognition"), int(p.showRecognition)},
            {QStringLiteral("show_identification"), int(p.showIdentification)},
            {QStringLiteral("camera_name"), p.cameraName},
            {QStringLiteral("catalogue_model"), p.catalogueModel},
        };
        // The visible-light page as it was left, whichever page is shown.
        if (plan.hasVisiblePanel) {
            const PanelInputs &v = plan.visiblePanel;
            // Only part of the panel's inputs is repeated here; camera_type, camera_name and the
            // show_ flags, for example, have no visible_ twin. The names must stay unprefixed,
            // since the loop below adds the prefix.
            const QList<QPair<const char *, QVariant>> visible = {
                {"mode_index", v.modeIndex},
                {"sensor_format", v.sensorFormat},
                {"install_mode", v.installMode},
                {"focal_length", v.focalLength},
                {"pitch_angle", v.pitchAngle},
                {"horizontal_angle", v.horizontalAngle},
                {"target_height", v.targetHeight},
                {"capture_distance", v.captureDistance},
                {"lane_count", v.laneCount},
                {"lane_width", v.laneWidth},
                {"plate_type", v.plateType},
                {"min_pixels", v.minPixels},
                {"max_pixels", v.maxPixels},
                {"resolution", v.resolution},
                {"pole_height", v.poleHeight},
            };
            // The prefix keeps the two pages from sharing a key: the panel's own mode_index stays
            // as it is, and this page's becomes visible_mode_index.
            for (const auto &kv : visible)
                values.append({QStringLiteral("visible_") + QLatin1String(kv.first), kv.second});
        }
        return writeKeyValues(QStringLiteral("panel"), values);
    }

    bool writePicture(const PlanData &plan)
    {
        const SitePicture &picture = plan.picture;
        // A plan without a picture is a normal case: the table stays empty and the step counts as
        // successful.
        if (picture.data.isEmpty())
            return true;
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO picture(id, format, x, y, page, render_width, render_height, "
                                      "dots_per_metre, file_name, data) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            return fail(q);
        // The id is the literal 1 inside the statement, so the placeholders start with format at
        // index 0 and end with data at index 8.
        q.bindValue(0, textOf(QString::fromLatin1(picture.format)));
        q.bindValue(1, plan.picturePosition.x());
        q.bindValue(2, plan.picturePosition.y());
        q.bindValue(3, picture.page);
        // A default QSize is -1 by -1. An invalid size is stored as 0 by 0, so no negative figure
        // gets into the file.
        q.bindValue(4, picture.renderSize.isValid() ? picture.renderSize.width() : 0);
        q.bindValue(5, picture.renderSize.isValid() ? picture.renderSize.height() : 0);
        q.bindValue(6, picture.dotsPerMetre);
        q.bindValue(7, textOf(picture.fileName));
        q.bindValue(8, picture.data);
        return q.exec() || fail(q);
    }

    // One row per distinct model; m_modelIds gives each camera its row.
    bool writeModels(const QList<PlanCamera> &cameras)
    {
        QList<ThermalModel> models;
        // Starts the list afresh, because writeCameras looks ids up by camera position and entries
        // left from an earlier call would shift them.
        m_modelIds.clear();
        for (const PlanCamera &camera : cameras) {
            const ThermalModel m = storedModel(camera.info);
            // Finds the first equal model, whose position in the list is also its row id. For
            // three cameras with models A, B, A the ids are 0, 1, 0 and two rows are written. The
            // search is linear, so its cost grows with cameras times distinct models.
            int id = models.indexOf(m);
            if (id < 0) {
                id = models.size();
                models.append(m);
            }
            m_modelIds.append(id);
        }
        // The column names are collected in the order id, text, integer, real, criteria, and the
        // binding loop below walks the same tables in the same order. Placeholders are matched by
        // position alone, so a change to one sequence has to be made in the other as well, or
        // values end up in the wrong columns.
        QStringList names = {QStringLiteral("id")};
        for (const auto &c : ModelTextColumns)
            names << QLatin1String(c.name);
        for (const auto &c : ModelIntColumns)
            names << QLatin1String(c.name);
        for (const auto &c : ModelRealColumns)
            names << QLatin1String(c.name);
        for (const char *c : CriteriaColumns)
            names << QLatin1String(c);
        QStringList marks;
        // One placeholder per collected name, so a column added to a schema table is counted here
        // without further change.
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO models(%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
            return fail(q);
        for (int id = 0; id < models.size(); ++id) {
            const ThermalModel &m = models.at(id);
            int i = 0;
            q.bindValue(i++, id);
            // c.member is a pointer to a member, and m.*c.member reads as m.*(c.member): the field
            // of this model that the column stands for.
            for (const auto &c : ModelTextColumns)
                q.bindValue(i++, textOf(m.*c.member));
            for (const auto &c : ModelIntColumns)
                q.bindValue(i++, m.*c.member);
            for (const auto &c : ModelRealColumns)
                q.bindValue(i++, m.*c.member);
            // Criteria are bound by index, not through a member pointer. CriteriaColumns therefore
            // needs ThermalCriteria::Count names, in index order, or the values no longer line up
            // with the placeholders.
            for (int k = 0; k < ThermalCriteria::Count; ++k)
                q.bindValue(i++, m.criteria.value(k));
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    // Needs writeModels to have run on the same list, since model_id is taken from m_modelIds. It
    // ends by writing the visible-light settings, so one call covers both camera tables.
    bool writeCameras(const QList<PlanCamera> &cameras)
    {
        // The order is seq, x, y, then the integer, real, bool, colour and text columns, then
        // model_id. The bindings in the camera loop repeat exactly this order.
        QStringList names = {QStringLiteral("seq"), QStringLiteral("x"), QStringLiteral("y")};
        for (const auto &c : IntColumns)
            names << QLatin1String(c.name);
        for (const auto &c : RealColumns)
            names << QLatin1String(c.name);
        for (const auto &c : BoolColumns)
            names << QLatin1String(c.name);
        for (const auto &c : ColorColumns)
            names << QLatin1String(c.name);
        for (const auto &c : TextColumns)
            names << QLatin1String(c.name);
        names << QStringLiteral("model_id");
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");

        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO cameras(%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
            return fail(q);
        int seq = 0;
        for (const PlanCamera &camera : cameras) {
            const ipcInfo &info = camera.info;
            int i = 0;
            // Two counters run here: i moves through the placeholders of one row and restarts for
            // each camera, while seq numbers the cameras from 0 across the whole loop.
            q.bindValue(i++, seq++);
            q.bindValue(i++, camera.position.x());
            q.bindValue(i++, camera.position.y());
            for (const auto &c : IntColumns)
                q.bindValue(i++, info.*c.member);
            for (const auto &c : RealColumns)
                q.bindValue(i++, info.*c.member);
            for (const auto &c : BoolColumns)
                q.bindValue(i++, int(info.*c.member));
            for (const auto &c : ColorColumns)
                q.bindValue(i++, textOf(colorText(info.*c.member)));
            for (const auto &c : TextColumns)
                q.bindValue(i++, textOf(info.*c.member));
            // seq was already advanced when it was bound, so seq - 1 is this camera's index: for
            // the first camera seq is now 1 and entry 0 is read. value() returns 0 for an index
            // outside the list, so a list of the wrong length would raise no error and would point
            // cameras at model 0.
            q.bindValue(i++, m_modelIds.value(seq - 1));
            if (!q.exec())
                return fail(q);
        }
        return writeVisibleCameras(cameras);
    }

    // Extra settings for cameras of the Visible kind, kept in a table of their own. The camera
    // column holds the seq that writeCameras gave the same camera, which is the link between the
    // two rows.
    bool writeVisibleCameras(const QList<PlanCamera> &cameras)
    {
        QStringList names = {QStringLiteral("camera")};
        for (const auto &c : VisibleIntColumns)
            names << QLatin1String(c.name);
        for (const auto &c : VisibleRealColumns)
            names << QLatin1String(c.name);
        for (const auto &c : VisibleTextColumns)
            names << QLatin1String(c.name);
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO visible_cameras(%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
            return fail(q);
        for (int seq = 0; seq < cameras.size(); ++seq) {
            // The index still advances for a skipped camera. If only the second of three cameras
            // is Visible, the table gets a single row with camera 1.
            if (cameras.at(seq).kind != PlanCamera::Visible)
                continue;
            const VisibleCameraSettings &v = cameras.at(seq).visible;
            int i = 0;
            q.bindValue(i++, seq);
            for (const auto &c : VisibleIntColumns)
                q.bindValue(i++, v.*c.member);
            for (const auto &c : VisibleRealColumns)
                q.bindValue(i++, v.*c.member);
            for (const auto &c : VisibleTextColumns)
                q.bindValue(i++, textOf(v.*c.member));
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    bool writeDensityLevels(const PixelDensityTable &table)
    {
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO density_levels(seq, standard, name, pixels_per_metre) "
                                      "VALUES (?, ?, ?, ?)")))
            return fail(q);
        for (int seq = 0; seq < table.size(); ++seq) {
            const PixelDensityLevel &l = table.at(seq);
            q.bindValue(0, seq);
            // The standard is stored as its enum number, so renumbering the enum would change the
            // meaning of files already saved.
            q.bindValue(1, int(l.standard));
            q.bindValue(2, textOf(l.name));
            q.bindValue(3, l.pixelsPerMetre);
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    // seq is the line's index in the list. writeMarks uses the same index for ShapeLine, so a mark
    // finds its line by that number.
    bool writeLines(const QList<PlanLine> &lines)
    {
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO lines(seq, x1, y1, x2, y2, color, width) VALUES (?, ?, ?, ?, ?, ?, ?)")))
            return fail(q);
        int seq = 0;
        for (const PlanLine &line : lines) {
            q.bindValue(0, seq++);
            q.bindValue(1, line.line.x1());
            q.bindValue(2, line.line.y1());
            q.bindValue(3, line.line.x2());
            q.bindValue(4, line.line.y2());
            q.bindValue(5, textOf(colorText(line.color)));
            q.bindValue(6, line.width);
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    // Polygons and polylines alike: one row per corner, in order.
    bool writeVertices(const QString &table, const QString &owner, const QList<QPolygonF> &polygons)
    {
        QSqlQuery q(m_db);
        // Table and column names cannot be bound, so both are pasted in; writeAll passes fixed
        // literals for them.
        if (!q.prepare(QStringLiteral("INSERT INTO %1(%2, seq, x, y) VALUES (?, ?, ?, ?)").arg(table, owner)))
            return fail(q);
        // The owner number is the shape's index, not a count of shapes with corners. Shapes with
        // 3, 0 and 4 corners give rows for owners 0 and 2; the empty one leaves no row but keeps
        // its number, so the marks still match.
        for (int p = 0; p < polygons.size(); ++p) {
            const QPolygonF &polygon = polygons.at(p);
            for (int v = 0; v < polygon.size(); ++v) {
                q.bindValue(0, p);
                q.bindValue(1, v);
                q.bindValue(2, polygon.at(v).x());
                q.bindValue(3, polygon.at(v).y());
                if (!q.exec())
                    return fail(q);
            }
        }
        return true;
    }

    bool writeIcons(const QList<PlanIcon> &icons)
    {
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral("INSERT INTO icons(seq, kind, x, y, text) VALUES (?, ?, ?, ?, ?)")))
            return fail(q);
        int seq = 0;
        for (const PlanIcon &icon : icons) {
            q.bindValue(0, seq++);
            q.bindValue(1, icon.kind);
            q.bindValue(2, icon.position.x());
            q.bindValue(3, icon.position.y());
            q.bindValue(4, textOf(icon.text));
            if (!q.exec())
                return fail(q);
        }
        return true;
    }

    bool writeAll(const PlanData &plan)
    {
        // Journal and sync are for a file that is updated in place; this one
        // is new and only becomes the plan once it is complete.
        if (!exec(QStringLiteral("PRAGMA journal_mode = OFF")) || !exec(QStringLiteral("PRAGMA synchronous = OFF")))
            return false;
        if (!m_db.transaction()) {
            m_error = m_db.lastError().text();
            return false;
        }
        // The chain stops at the first step that fails, and m_error then holds that step's reason.
        // Two places in the order are fixed: the schema comes first, and writeModels comes before
        // writeCameras. mid() cuts the mark lists to the number of shapes: five marks for three
        // lines are written as the first three at most, and a list shorter than its shapes is
        // taken as it is.
        const bool ok = writeSchema() && writePlan(plan) && writePanel(plan) && writePicture(plan)
            && writeModels(plan.cameras) && writeCameras(plan.cameras) && writeLines(plan.lines)
            && writeVertices(QStringLiteral("polygon_vertices"), QStringLiteral("polygon"), plan.polygons)
            && writeVertices(QStringLiteral("polyline_vertices"), QStringLiteral("polyline"), plan.polylines)
            && writeIcons(plan.icons)
            && writeMarks(ShapeLine, plan.lineMarks.mid(0, plan.lines.size()))
            && writeMarks(ShapePolygon, plan.polygonMarks.mid(0, plan.polygons.size()))
            && writeMarks(ShapePolyline, plan.polylineMarks.mid(0, plan.polylines.size()))
            && writeDensityLevels(plan.densityLevels);
        if (!ok) {
            // The reason is already in m_error. The half-filled file itself is removed by
            // PlanWriter::write, which never puts it in place of the plan.
            m_db.rollback();
            return false;
        }
        if (!m_db.commit()) {
            m_error = m_db.lastError().text();
            return false;
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    // A reference, not a copy: a copy of the handle would be one more user of the connection to be
    // gone before removeDatabase.
    QSqlDatabase &m_db;
    QString m_error;
    // One model row id per camera, in camera order; filled by writeModels and read by
    // writeCameras.
    QList<int> m_modelIds;
};

// Makes up for synchronous = OFF, under which SQLite does not wait for the disk. fsync acts on the
// file and not just on this handle, so it also covers what SQLite wrote through its own, now
// closed, handle. It has to come before the rename; otherwise a power cut could leave the plan's
// name on a file whose contents never reached the disk.
bool flushToDisk(const QString &path)
{
    QFile file(path);
    // ReadWrite opens the file without truncating it; WriteOnly alone would empty the database
    // just written.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace

QString PlanWriter::resolveTarget(const QString &path)
{
    QString resolved = path;
    // As many links in a row as the system itself follows.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(resolved);
        // A path that does not exist is not a link either and is returned unchanged, so a new plan
        // passes straight through. A link to a missing file leads to that missing path, and the
        // save then creates the file there.
        if (!info.isSymLink())
            return resolved;
        resolved = info.symLinkTarget();
        if (resolved.isEmpty())
            return QString();
    }
    // Reached when the hops run out, as with two links that point at each other.
    return QString();
}

PlanWriter::Refusal PlanWriter::checkTarget(const QString &path)
{
    struct stat st;
    // lstat looks at the path itself and does not follow a link, so an unresolved link would be
    // refused as NotPlainFile. That is why write calls resolveTarget first. Every failure of lstat
    // counts as no existing file; a missing folder, for example, is then caught by the folder
    // check in write.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return NotRefused; // a new file
    if (!S_ISREG(st.st_mode))
        return NotPlainFile;
    // The rename that puts the new file in place would pass over the
    // file's own permissions; they are asked first. A file with no write
    // permission for anyone is read-only even for an administrator.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 || (st.st_mode & 0222) == 0)
        return ReadOnly;
    return NotRefused;
}

bool PlanWriter::write(const PlanData &plan, const QString &requested, QString *error, Refusal *refusal)
{
    // Returns false so that a refusal can be reported and left in one statement. The caller may
    // pass no error pointer, in which case the text is dropped.
    auto setError = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Reset at the start, so a later failure such as a full disk is not mistaken for a refusal
    // left in the caller's variable by an earlier save.
    if (refusal)
        *refusal = NotRefused;

    // A file the program would refuse to open again is not written.
    int vertices = 0, polylineVertices = 0;
    // The corner limits apply to the sum over all shapes, not to a single one, so the corners are
    // added up before the comparison.
    for (const QPolygonF &polygon : plan.polygons)
        vertices += polygon.size();
    for (const QPolygonF &polyline : plan.polylines)
        polylineVertices += polyline.size();
    if (plan.cameras.size() > MaxCameras || plan.lines.size() > MaxLines || plan.polygons.size() > MaxPolygons
        || vertices > MaxPolygonVertices || plan.polylines.size() > MaxPolylines
        || polylineVertices > MaxPolylineVertices || plan.icons.size() > MaxIcons) {
        if (refusal)
            *refusal = TooManyItems;
        return setError(QStringLiteral("more items than the program supports"));
    }
    // From here on the resolved path is used for the checks, the folder and the rename. Renaming
    // onto the requested path would replace a symbolic link instead of the file it points to.
    const QString path = resolveTarget(requested);
    if (path.isEmpty())
        return setError(QString::fromLocal8Bit(std::strerror(ELOOP)));
    const Refusal refused = checkTarget(path);
    if (refused != NotRefused) {
        if (refusal)
            *refusal = refused;
        return setError(refused == ReadOnly ? QString::fromLocal8Bit(std::strerror(EACCES))
                                            : QStringLiteral("%1: not a plain file").arg(QDir::toNativeSeparators(path)));
    }

    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return setError(QStringLiteral("%1: not a folder").arg(QDir::toNativeSeparators(folder)));

    // The new file lies beside the target, so the final rename stays within
    // one file system and replaces the old file in one step.
    QString tempPath;
    {
        // QTemporaryFile replaces the XXXXXX with characters that make the name unique. A target
        // called site.plan gives something like .site.plan.aB3dE9, hidden by its leading dot and
        // not in the way of another save to the same folder.
        QTemporaryFile temp(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        // The temporary object goes out of scope before SQLite opens the file, and with automatic
        // removal on, the file would go with it. From here the function has to rename or remove
        // the file itself. SQLite takes the empty file as a new database.
        temp.setAutoRemove(false);
        if (!temp.open())
            return setError(temp.errorString());
        tempPath = temp.fileName();
    }

    // Carries both the state and the message from here on: while it is empty the save goes ahead,
    // and once it is set the remaining steps are skipped down to the clean-up.
    QString failure;
    {
        const QString connection = nextConnectionName();
        {
            // The inner block exists for the lifetime of db and writer. removeDatabase expects no
            // QSqlDatabase or query object to be using the connection, so they are destroyed at
            // the closing brace before it is called.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(tempPath);
            if (!db.open()) {
                failure = db.lastError().text();
            } else {
                Writer writer(db);
                if (!writer.writeAll(plan))
                    failure = writer.error();
                // Closed before flushToDisk, so that SQLite has finished with the file when it is
                // synced and renamed.
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }

    if (failure.isEmpty() && !flushToDisk(tempPath))
        failure = QStringLiteral("the new file could not be written to disk");

    if (failure.isEmpty()) {
        // Keep the permissions a user expects of a document, not the
        // private ones of a temporary file.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // A replaced plan keeps the permissions it had; the default above, read and write for the
        // owner and read for everyone else, is for a new file.
        if (target.exists())
            permissions = QFile::permissions(path);
        // Set before the rename, so the plan never appears under its own name with the temporary
        // file's permissions.
        QFile::setPermissions(tempPath, permissions);
        // On POSIX systems rename replaces an existing target in one step: another program opening
        // the path finds either the old plan or the new one. errno is read at once, before another
        // call can change it.
        if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0)
            failure = QString::fromLocal8Bit(std::strerror(errno));
    }

    // The common way out for failures after the temporary file was made. The target has not been
    // touched at this point, so removing the temporary file is the whole clean-up.
    if (!failure.isEmpty()) {
        QFile::remove(tempPath);
        return setError(failure);
    }
    return true;
}
