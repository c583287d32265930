// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanReader.h"

#include "DocumentTexts.h"
#include "DrawingScale.h"
#include "LanguageTable.h"
#include "PlanSchema.h"
#include "SitePicture.h"
#include "SitePictureLoader.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace PlanSchema;

// The header SQLite puts at the start of every database file.
constexpr char SqliteMagic[] = "SQLite format 3";
// Covers every field checkHeader() looks at; the last one starts at byte 92 and takes four bytes.
constexpr int HeaderSize = 100;

// Qt keeps connections in one table by name, and adding a name again replaces the connection that
// had it. The atomic counter gives each read its own name, "camplan-reader-0" first, even when
// reads run in several threads.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("camplan-reader-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The first problem found while reading. Later checks see it and do
// nothing more, so one failing value ends the read.
class Checker
{
public:
    bool failed() const { return m_problem != PlanReader::NoProblem; }
    PlanReader::Problem problem() const { return m_problem; }
    QString detail() const { return m_detail; }

    // Keeps the first problem and ignores later ones, so the message names the cause and not what
    // followed from it. The false it returns becomes 0 in checkHeader() and rowCount(), which
    // return it as an int; their callers must therefore ask failed() and not judge by the number.
    bool fail(PlanReader::Problem problem, const QString &detail = QString())
    {
        if (!failed()) {
            m_problem = problem;
            m_detail = detail;
        }
        return false;
    }

    // The value checks do not stop their caller. On a bad value they record BadValue, with "what"
    // naming the table and column, and return a substitute, so a caller can take a whole row and
    // test failed() once afterwards.
    double realValue(const QVariant &v, const QString &what, double min, double max);
    int intValue(const QVariant &v, const QString &what, double min, double max);
    QString textValue(const QVariant &v, const QString &what);
    QColor colorValue(const QVariant &v, const QString &what);
    QPointF pointValue(const QVariant &x, const QVariant &y, const QString &what);
    int checkHeader(const QString &path);

private:
    PlanReader::Problem m_problem = PlanReader::NoProblem;
    QString m_detail;
};

bool isNumber(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double Checker::realValue(const QVariant &v, const QString &what, double min, double max)
{
    // A value that is no number becomes NaN, which the isfinite() test catches. The range test
    // alone would let it through, since every comparison with NaN is false.
    const double d = isNumber(v) ? v.toDouble() : qQNaN();
    if (!std::isfinite(d) || d < min || d > max) {
        fail(PlanReader::BadValue, what);
        // The substitute lies within the range: 0 where the range holds it, otherwise the lower
        // bound. For -90 to 90 that is 0, for 0.1 to 100 it is 0.1, and for -5 to -1 it is -5.
        return std::max(min, 0.0) <= max ? std::max(min, 0.0) : min;
    }
    return d;
}

int Checker::intValue(const QVariant &v, const QString &what, double min, double max)
{
    // A REAL is refused even when it is whole, so 3.0 does not pass for 3.
    const bool integer = v.userType() == QMetaType::LongLong || v.userType() == QMetaType::Int;
    const qlonglong n = v.toLongLong();
    // The bounds are doubles so that callers can write 1e9. They have to lie within the range of
    // int, because the value is narrowed right after this test.
    if (!integer || double(n) < min || double(n) > max) {
        fail(PlanReader::BadValue, what);
        return int(min);
    }
    return int(n);
}

QString Checker::textValue(const QVariant &v, const QString &what)
{
    // An empty text passes, a NULL does not. The length is counted in UTF-16 units, as QString
    // counts it.
    if (v.userType() != QMetaType::QString || v.toString().size() > MaxTextLength) {
        fail(PlanReader::BadValue, what);
        return QString();
    }
    return v.toString();
}

// "#rrggbb", or empty for a colour not set.
QColor Checker::colorValue(const QVariant &v, const QString &what)
{
    // A value of the wrong type has already failed inside textValue() and arrives here as an empty
    // text, so it takes the same way out as a colour not set.
    const QString s = textValue(v, what);
    if (s.isEmpty())
        return QColor();
    const QColor c(s);
    // QColor also understands names such as "red" and the forms "#rgb" and "#aarrggbb". The length
    // of 7 and the leading # leave only "#rrggbb", for example "#ff8000".
    if (s.size() != 7 || !s.startsWith(QLatin1Char('#')) || !c.isValid()) {
        fail(PlanReader::BadValue, what);
        return QColor();
    }
    return c;
}

QPointF Checker::pointValue(const QVariant &x, const QVariant &y, const QString &what)
{
    // Both coordinates are checked against the same symmetric range and reported under one name,
    // so the detail does not tell x from y.
    return QPointF(realValue(x, what, -MaxCoordinate, MaxCoordinate),
                   realValue(y, what, -MaxCoordinate, MaxCoordinate));
}

// Checks the database header before SQLite sees the file: the magic text,
// the application id, the schema version and whether the file holds every
// page the header counts.
int Checker::checkHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(PlanReader::Unreadable, file.errorString());
    const QByteArray header = file.read(HeaderSize);
    // The array's size counts its closing zero byte, which is part of the magic on disk, so 16
    // bytes are compared. A file shorter than that is no plan at all; one with the magic but fewer
    // than 100 bytes is reported as a damaged plan.
    if (header.size() < int(sizeof(SqliteMagic)) || !header.startsWith(QByteArray(SqliteMagic, sizeof(SqliteMagic))))
        return fail(PlanReader::NotAPlan);
    if (header.size() < HeaderSize)
        return fail(PlanReader::Damaged, QStringLiteral("header"));
    // The header stores its numbers with the high byte first whatever machine wrote them, hence
    // the big-endian reads below.
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    // Bytes 68 to 71 hold the application id. Any other SQLite database is turned away here as not
    // a plan, before its version is looked at.
    if (qFromBigEndian<qint32>(bytes + 68) != ApplicationId)
        return fail(PlanReader::NotAPlan);
    // Bytes 60 to 63 hold the user version, used as the plan's schema version. Above
    // CurrentVersion the plan is newer than this program; 0, which SQLite writes when no version
    // was set, and negative values count as damage.
    const qint32 version = qFromBigEndian<qint32>(bytes + 60);
    if (version > CurrentVersion)
        return fail(PlanReader::NewerVersion, QString::number(version));
    if (version < 1)
        return fail(PlanReader::Damaged, QStringLiteral("user_version %1").arg(version));

    // The field is two bytes wide and cannot hold 65536, so the format writes that page size as 1.
    quint32 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    // The page count in the header is only trustworthy when the file was
    // last written by a version of SQLite that keeps it.
    const bool countValid = qFromBigEndian<quint32>(bytes + 92) == qFromBigEndian<quint32>(bytes + 24);
    // A power of two has a single bit set, so clearing its lowest bit leaves nothing: 4096 & 4095
    // is 0, while 5000 & 4999 is not.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return fail(PlanReader::Damaged, QStringLiteral("page size"));
    // The product is taken in 64 bits because it can pass 32. With 4096-byte pages and a count of
    // 10 the file needs 40960 bytes; one of 36864 is cut short. A file longer than its count
    // passes.
    if (countValid && qint64(pageSize) * qint64(pageCount) > file.size())
        return fail(PlanReader::Damaged, QStringLiteral("truncated"));
    return version;
}

// Holds SQLite to what reading a plan needs, whatever the file asks of it:
// no text or blob longer than the largest picture, and no more memory in
// all than the picture and a margin. The heap limit is the library's own,
// for the whole process, and is put back once the plan is read.
class SqliteBounds
{
public:
    // The database must be open already, since its driver's handle is taken here. A handle of
    // another type leaves m_db null; the length limit is then left out, but the heap limit is
    // still set because it needs no connection.
    explicit SqliteBounds(QSqlDatabase &db)
    {
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3 *const *>(handle.constData());
        // This limit belongs to the connection and goes with it, so unlike the heap limit it is
        // not put back.
        if (m_db)
            sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, MaxValueBytes);
        // A negative argument changes nothing and only returns the limit in force.
        const sqlite3_int64 previous = sqlite3_hard_heap_limit64(-1);
        // 0 stands for no limit. A limit that is already as low or lower is kept, so this class
        // tightens the process's limit but does not loosen it.
        if (previous == 0 || previous > MaxReadHeapBytes) {
            m_previous = previous;
            m_changed = true;
            sqlite3_hard_heap_limit64(MaxReadHeapBytes);
        }
    }
    ~SqliteBounds()
    {
        // Runs only if the constructor changed the limit; a previous value of 0 lifts the limit
        // again.
        if (m_changed)
            sqlite3_hard_heap_limit64(m_previous);
    }
    // A copy would put the old limit back a second time, possibly while the original is still
    // relied on.
    Q_DISABLE_COPY(SqliteBounds)

private:
    sqlite3 *m_db = nullptr;
    sqlite3_int64 m_previous = 0;
    bool m_changed = false;
};

// Reads an open plan database section by section into a PlanData. It is itself a Checker, so its
// steps share one failure: the first bad value stops row loops and keeps later steps from
// starting. What it has filled in by then is incomplete, and read() throws it away.
class Reader : public Checker
{
public:
    Reader(QSqlDatabase &db, int version, qint64 decodePixelsUpTo)
        : m_db(db), m_version(version), m_decodePixelsUpTo(decodePixelsUpTo), m_tables(tables(version)) {}

    // Each step runs only while nothing has failed.
    void readAll(PlanData &plan)
    {
        // The order matters. The schema is checked before any other query touches the tables, and
        // the pages before rows are taken. Models come before the cameras that refer to them,
        // cameras before their visible-light settings, which find them through m_cameraSeqs, and
        // shapes before the marks, which are checked against the number of shapes.
        const std::function<void()> steps[] = {
            [&] { checkSchema(); },
            [&] { checkIntegrity(); },
            [&] { readPlan(plan); },
            [&] { readPanel(plan); },
            [&] { readPicture(plan); },
            [&] { readModels(); },
            [&] { readCameras(plan.cameras); },
            [&] { readLines(plan.lines); },
            [&] { readPolygons(plan.polygons); },
            [&] { readPolylines(plan.polylines); },
            [&] { readIcons(plan.icons); },
            [&] { readVisibleCameras(plan.cameras); },
            [&] { readDensityLevels(plan.densityLevels); },
            [&] { readMarks(plan); },
        };
        for (const auto &step : steps) {
            if (failed())
                return;
            step();
        }
    }

private:
    QSqlQuery run(const QString &sql)
    {
        QSqlQuery q(m_db);
        // Has to be set before exec(). Rows are only walked forwards, so the driver need not keep
        // those already passed, which counts for a picture's bytes.
        q.setForwardOnly(true);
        // A statement that cannot run is reported as damage with SQLite's own text. The query is
        // returned all the same; next() on it gives false, so loops over it simply end.
        if (!q.exec(sql))
            fail(PlanReader::Damaged, q.lastError().databaseText());
        return q;
    }

    void checkIntegrity()
    {
        QSqlQuery q = run(QStringLiteral("PRAGMA quick_check"));
        if (failed())
            return;
        // A sound file gives the single row "ok"; otherwise the first row describes a fault and
        // its first 200 characters become the detail. With no row at all the query is not valid
        // and the detail stays empty.
        if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
            fail(PlanReader::Damaged, q.isValid() ? q.value(0).toString().left(200) : QString());
    }

    // The schema must be exactly the one this program writes for the file's
    // version, before any row is read or checked: anything more could make
    // a read run without end or take any amount of memory (a view or a
    // trigger of the same name, a generated column that makes a gigabyte
    // out of nothing, an index on an expression).
    void checkSchema()
    {
        // A copy by name, because entries are replaced below by the shorter form when the file was
        // written without the optional columns.
        QHash<QString, SchemaTable> expected;
        for (const SchemaTable &table : tables(m_version))
            expected.insert(table.name, table);

        QSqlQuery q = run(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema"));
        QSet<QString> present;
        while (!failed() && q.next()) {
            const QString type = q.value(0).toString();
            const QString name = q.value(1).toString();
            const QString table = q.value(2).toString();
            const QVariant sql = q.value(3);
            // The index SQLite makes itself for a key or UNIQUE column of a
            // known table has no statement of its own.
            if (type == QLatin1String("index") && sql.isNull() && expected.contains(table)
                && name.startsWith(QStringLiteral("sqlite_autoindex_") + table + QLatin1Char('_')))
                continue;
            // The name must be that of a known table, the entry must be a table, and it must
            // belong to itself. A view called "cameras" fails on its type, an additional table on
            // its name, and an index with a statement of its own on its type too.
            const auto it = expected.find(name);
            if (type != QLatin1String("table") || it == expected.end() || table != name
                || sql.userType() != QMetaType::QString) {
                fail(PlanReader::ForeignSchema, name.left(64));
                return;
            }
            // Written with every column, or before its optional ones came.
            if (sql.toString() != createStatement(*it)) {
                // Statements are compared as text, so even a different spacing is refused. Exactly
                // two forms pass: the one with the optional columns and the one without them.
                const SchemaTable shorter = withoutOptionalColumns(*it);
                if (sql.toString() != createStatement(shorter)) {
                    fail(PlanReader::ForeignSchema, name.left(64));
                    return;
                }
                *it = shorter;
            }
            present.insert(name);
        }
        if (failed())
            return;
        // Goes through the list again from the expected side, to find tables the file lacks. An
        // optional one may be absent; any other fails the read under its name. Those present have
        // their columns checked in the form the file was found to use.
        for (const SchemaTable &table : tables(m_version)) {
            if (!present.contains(table.name)) {
                if (table.optional)
                    continue;
                fail(PlanReader::BadValue, table.name);
                return;
            }
            checkColumns(expected.value(table.name));
            if (failed())
                return;
        }
        // What the reader selects is what the file holds.
        for (SchemaTable &table : m_tables)
            table = expected.value(table.name, table);
        // The later steps ask these flags before they query an optional table. Without them a
        // query on an absent table would fail, and the plan would be reported as damaged.
        m_hasMarks = m_version >= MarksSince && present.contains(QStringLiteral("shape_marks"));
        // Plans of this version saved before visible-light cameras came have
        // neither table: all their cameras are thermal, their levels the
        // standard ones.
        m_hasVisibleCameras = m_version >= VisibleSinceVersion && present.contains(QStringLiteral("visible_cameras"));
        m_hasDensityLevels = m_version >= VisibleSinceVersion && present.contains(QStringLiteral("density_levels"));
        m_hasPolylines = m_version >= PolylinesSince && present.contains(QStringLiteral("polyline_vertices"));
    }

    // The columns as SQLite sees them, hidden ones included.
    void checkColumns(const SchemaTable &table)
    {
        QSqlQuery q = run(QStringLiteral("PRAGMA table_xinfo(%1)").arg(table.name));
        int i = 0;
        while (!failed() && q.next()) {
            const QString name = q.value(1).toString();
            // Columns are compared by position, so one more than expected is caught here and one
            // fewer by the count after the loop.
            if (i >= table.columns.size()) {
                fail(PlanReader::ForeignSchema, table.name + QLatin1Char('.') + name.left(64));
                return;
            }
            const SchemaColumn &c = table.columns.at(i++);
            // The last condition asks for a hidden flag of 0, which rules out generated columns.
            // An expected default that is empty means the column must have none.
            const bool same = name == c.name && q.value(2).toString() == c.type
                && q.value(3).toLongLong() == (c.notNull ? 1 : 0)
                && (c.defaultValue.isEmpty() ? q.value(4).isNull() : q.value(4).toString() == c.defaultValue)
                && q.value(5).toLongLong() == c.keyPosition && q.value(6).toLongLong() == 0;
            if (!same) {
                fail(PlanReader::ForeignSchema, table.name + QLatin1Char('.') + name.left(64));
                return;
            }
        }
        if (!failed() && i != table.columns.size())
            fail(PlanReader::ForeignSchema, table.name);
    }

    // Where a known column of a table's query stands; a missing one fails
    // the read, naming it.
    int columnIndex(const QSqlRecord &record, const char *tableName, const char *name)
    {
        // On failure -1 is returned like any other index, so callers collect all their columns
        // first and test failed() before using one.
        const int i = record.indexOf(QLatin1String(name));
        if (i < 0)
            fail(PlanReader::BadValue, QLatin1String(tableName) + QLatin1Char('.') + QLatin1String(name));
        return i;
    }

    // Looks in m_tables, which after checkSchema() describes the columns this file really has; a
    // column list built from it names no optional column the file lacks. Gives null for an unknown
    // name. The pointer leads into m_tables and holds only while that vector is unchanged.
    const SchemaTable *table(const char *name) const
    {
        for (const SchemaTable &t : m_tables) {
            if (t.name == QLatin1String(name))
                return &t;
        }
        return nullptr;
    }

    // Counts before anything is loaded, so a table over its limit is refused without reading its
    // rows. A limit of 1000 lets 1000 rows pass and refuses 1001. Both an empty table and a
    // failure give 0; failed() tells them apart. With "DISTINCT column" as "what" it counts
    // different values instead of rows.
    int rowCount(const QString &table, int max, PlanReader::Problem tooMany = PlanReader::TooManyItems,
                 const QString &what = QStringLiteral("*"))
    {
        QSqlQuery q = run(QStringLiteral("SELECT COUNT(%1) FROM %2").arg(what, table));
        if (failed())
            return 0;
        if (!q.next())
            return fail(PlanReader::Damaged, table);
        // Compared with the limit in 64 bits; only a count that passed is narrowed to int.
        const qlonglong n = q.value(0).toLongLong();
        if (n > max)
            return fail(tooMany, table);
        return int(n);
    }

    // Loads a whole key table into memory, at most 1000 rows. Values keep the type they were
    // stored with, so the checks made when a key is taken still see it.
    QHash<QString, QVariant> keyValues(const QString &table)
    {
        QHash<QString, QVariant> values;
        rowCount(table, 1000, PlanReader::TooLarge);
        if (failed())
            return values;
        QSqlQuery q = run(QStringLiteral("SELECT key, value FROM %1").arg(table));
        while (q.next())
            values.insert(q.value(0).toString(), q.value(1));
        return values;
    }

    // A value of a key table. Keys are added in later versions with a
    // default for the files written before them: "since" is the version that
    // first wrote the key.
    QVariant take(const QHash<QString, QVariant> &values, const QString &table, const char *key,
                         const QVariant &fallback = QVariant(), int since = 1, int version = CurrentVersion)
    {
        const auto it = values.constFind(QLatin1String(key));
        if (it == values.constEnd()) {
            // A key first written by version 2 gives its fallback in a version 1 file, but fails
            // the read when a version 2 file lacks it. With "since" left at 1 a key is required in
            // every file, as checkHeader() lets no version below 1 through.
            if (version < since)
                return fallback;
            fail(PlanReader::BadValue, table + QLatin1Char('.') + QLatin1String(key));
            return QVariant();
        }
        return it.value();
    }

    void readPlan(PlanData &plan)
    {
        const QHash<QString, QVariant> v = keyValues(QStringLiteral("plan"));
        const QString t = QStringLiteral("plan");
        // All keys taken through this have been there since version 1, so none has a fallback. The
        // two that came later are read in readScaleSource().
        auto get = [&](const char *key) { return take(v, t, key, QVariant(), 1, m_version); };
        auto name = [&](const char *key) { return t + QLatin1Char('.') + QLatin1String(key); };

        plan.metresPerPixel = realValue(get("metres_per_pixel"), name("metres_per_pixel"), 0, 1e6);
        plan.scaleSet = intValue(get("scale_set"), name("scale_set"), 0, 1) != 0;
        // A scale of 0 metres per pixel is accepted only while no scale is set. Marked as set it
        // would turn every distance on the plan into nothing.
        if (plan.scaleSet && !(plan.metresPerPixel > 0))
            fail(PlanReader::BadValue, name("metres_per_pixel"));
        readScaleSource(v, plan);
        plan.viewZoom = realValue(get("view_zoom"), name("view_zoom"), 1e-4, 1e4);
        if (!(plan.viewZoom > 0))
            fail(PlanReader::BadValue, name("view_zoom"));
        plan.viewCentre = pointValue(get("view_centre_x"), get("view_centre_y"), name("view_centre"));
        plan.panelMode = intValue(get("panel_mode"), name("panel_mode"), 1, 6);
        plan.cameraCount = intValue(get("camera_count"), name("camera_count"), 0, 1e9);
        // An empty text gives an invalid colour and no failure; PlanData::toModel() then leaves
        // the model's own colour in place.
        plan.colors.target = colorValue(get("color_target"), name("color_target"));
        plan.colors.fire = colorValue(get("color_fire"), name("color_fire"));
        plan.colors.detection = colorValue(get("color_detection"), name("color_detection"));
        plan.colors.recognition = colorValue(get("color_recognition"), name("color_recognition"));
        plan.colors.identification = colorValue(get("color_identification"), name("color_identification"));

        JobDetails &job = plan.job;
        job.projectName = textValue(get("job_project"), name("job_project"));
        job.customer = textValue(get("job_customer"), name("job_customer"));
        job.siteAddress = textValue(get("job_site_address"), name("job_site_address"));
        job.installerCompany = textValue(get("job_installer"), name("job_installer"));
        job.author = textValue(get("job_author"), name("job_author"));
        const QString date = textValue(get("job_revision_date"), name("job_revision_date"));
        // Empty means no date was entered. Any other text has to be a real ISO date, so a day the
        // month does not have fails the read.
        if (!date.isEmpty()) {
            job.revisionDate = QDate::fromString(date, Qt::ISODate);
            if (!job.revisionDate.isValid())
                fail(PlanReader::BadValue, name("job_revision_date"));
        }
        job.notes = textValue(get("job_notes"), name("job_notes"));
    }

    // Where the scale came from. Plans of version 1 do not say; a scale
    // set in one is taken as drawn on a line, the way most plans are
    // calibrated. A scale set with no source named is one of unknown
    // origin, which is shown without a caption.
    void readScaleSource(const QHash<QString, QVariant> &v, PlanData &plan)
    {
        const QString t = QStringLiteral("plan");
        // Used only when the key is absent from a version 1 plan: a scale that is set then counts
        // as drawn on a line, one that is not set has no source.
        const int unknown = plan.scaleSet ? SourceLine : SourceUnset;
        const int source = intValue(take(v, t, "scale_source", unknown, 2, m_version),
                                    t + QLatin1String(".scale_source"), SourceUnset, SourceDrawing);
        const double denominator = realValue(take(v, t, "drawing_denominator", 0.0, 2, m_version),
                                             t + QLatin1String(".drawing_denominator"), 0,
                                             DrawingScale::MaxDenominator);
        if (failed())
            return;
        // A scale from a drawing needs the N of its 1:N. This looks at the stored source, so it
        // holds even when the scale itself is not set.
        if (source == SourceDrawing && !(denominator > 0)) {
            fail(PlanReader::BadValue, t + QLatin1String(".drawing_denominator"));
            return;
        }
        // Brings the fields into agreement. With scale_set at 0, a stored source "drawing" with N
        // 100 becomes no source and N 0; with a source "line" any stored N is dropped.
        plan.scaleSource = plan.scaleSet ? source : SourceUnset;
        plan.drawingDenominator = plan.scaleSource == SourceDrawing ? denominator : 0.0;
    }

    // Here a missing or bad input fails the whole read, in contrast to the visible_* keys of the
    // same table, which are optional as a group.
    void readPanel(PlanData &plan)
    {
        PanelInputs &p = plan.panel;
        const QHash<QString, QVariant> v = keyValues(QStringLiteral("panel"));
        const QString t = QStringLiteral("panel");
        auto get = [&](const char *key) { return take(v, t, key, QVariant(), 1, m_version); };
        auto real = [&](const char *key, double min, double max) {
            return realValue(get(key), t + QLatin1Char('.') + QLatin1String(key), min, max);
        };
        auto integer = [&](const char *key, double min, double max) {
            return intValue(get(key), t + QLatin1Char('.') + QLatin1String(key), min, max);
        };
        auto text = [&](const char *key) { return textValue(get(key), t + QLatin1Char('.') + QLatin1String(key)); };

        p.cameraType = integer("camera_type", 0, 1);
        p.modeIndex = integer("mode_index", 0, 2);
        p.sensorFormat = text("sensor_format");
        p.installMode = integer("install_mode", 0, 1);
        p.focalLength = real("focal_length", 0, 10000);
        p.pitchAngle = real("pitch_angle", -90, 90);
        p.horizontalAngle = real("horizontal_angle", -360, 360);
        p.targetHeight = real("target_height", 0, 10000);
        p.captureDistance = real("capture_distance", 0, 1e6);
        p.laneCount = integer("lane_count", 0, 1000);
        p.laneWidth = real("lane_width", 0, 1000);
        p.plateType = integer("plate_type", 0, 2);
        p.minPixels = integer("min_pixels", 0, 100000);
        p.maxPixels = integer("max_pixels", 0, 100000);
        p.resolution = text("resolution");
        p.poleHeight = real("pole_height", 0, 10000);
        p.sizeWidth = real("size_width", 0, 10000);
        p.sizeHeight = real("size_height", 0, 10000);
        p.detectionTarget = integer("detection_target", 0, 1);
        p.showDetection = integer("show_detection", 0, 1) != 0;
        p.showRecognition = integer("show_recognition", 0, 1) != 0;
        p.showIdentification = integer("show_identification", 0, 1) != 0;
        p.cameraName = text("camera_name");
        p.catalogueModel = text("catalogue_model");
        // The same loaded map is passed on, so the table is not queried twice.
        if (!failed())
            readVisiblePanel(v, plan);
    }

    // The visible-light page as it was left (keys visible_*, which came
    // within version 3). They are no part of the plan's content: a plan
    // without them, or with one that does not hold (a wrong type, out of
    // range, missing), opens with that page at its defaults rather than
    // being refused.
    static void readVisiblePanel(const QHash<QString, QVariant> &v, PlanData &plan)
    {
        // The method is static and so cannot reach the Checker's state: nothing found here can
        // fail the read.
        plan.hasVisiblePanel = false;
        // This one key tells whether the page was saved at all; without it the other visible_*
        // keys are not looked at.
        if (!v.contains(QStringLiteral("visible_mode_index")))
            return;
        bool ok = true;
        // Adds the prefix, so "focal_length" looks up "visible_focal_length". An absent key clears
        // ok and gives an empty QVariant, which the type tests of the callers refuse as well.
        auto value = [&](const char *key) {
            const auto it = v.constFind(QStringLiteral("visible_") + QLatin1String(key));
            if (it == v.constEnd()) {
                ok = false;
                return QVariant();
            }
            return it.value();
        };
        // Has the same rules as realValue(), but clears ok instead of recording a problem, and
        // leaves *out at its default.
        auto real = [&](const char *key, double min, double max, double *out) {
            const QVariant x = value(key);
            const double d = isNumber(x) ? x.toDouble() : qQNaN();
            if (std::isfinite(d) && d >= min && d <= max)
                *out = d;
            else
                ok = false;
        };
        auto integer = [&](const char *key, int min, int max, int *out) {
            const QVariant x = value(key);
            const bool whole = x.userType() == QMetaType::LongLong || x.userType() == QMetaType::Int;
            const qlonglong n = x.toLongLong();
            if (whole && n >= min && n <= max)
                *out = int(n);
            else
                ok = false;
        };
        auto text = [&](const char *key, QString *out) {
            const QVariant x = value(key);
            // A selector's item: a short text.
            if (x.userType() == QMetaType::QString && x.toString().size() <= 64)
                *out = x.toString();
            else
                ok = false;
        };
        // Filled apart from the plan, so that a page with one bad value leaves no half-read inputs
        // behind. Fields that have no visible_* key keep the defaults of PanelInputs.
        PanelInputs p;
        p.cameraType = 0;
        integer("mode_index", 0, 2, &p.modeIndex);
        text("sensor_format", &p.sensorFormat);
        integer("install_mode", 0, 1, &p.installMode);
        real("focal_length", 0, 10000, &p.focalLength);
        real("pitch_angle", -90, 90, &p.pitchAngle);
        real("horizontal_angle", -360, 360, &p.horizontalAngle);
        real("target_height", 0, 10000, &p.targetHeight);
        real("capture_distance", 0, 1e6, &p.captureDistance);
        integer("lane_count", 0, 1000, &p.laneCount);
        real("lane_width", 0, 1000, &p.laneWidth);
        integer("plate_type", 0, 2, &p.plateType);
        integer("min_pixels", 0, 100000, &p.minPixels);
        integer("max_pixels", 0, 100000, &p.maxPixels);
        text("resolution", &p.resolution);
        real("pole_height", 0, 10000, &p.poleHeight);
        // All or nothing: one value that does not hold, or a smallest pixel count above the
        // largest, drops the whole page.
        if (!ok || p.minPixels > p.maxPixels)
            return;
        plan.hasVisiblePanel = true;
        plan.visiblePanel = p;
    }

    void readPicture(PlanData &plan)
    {
        // A plan has at most one picture. No row means it has none, and plan.picture stays empty.
        const int rows = rowCount(QStringLiteral("picture"), 1, PlanReader::TooLarge);
        if (rows == 0 || failed())
            return;
        // The size is asked first, so a hostile file cannot make the reader
        // load a blob of any size.
        QSqlQuery size = run(QStringLiteral("SELECT length(data), typeof(data) FROM picture"));
        if (failed())
            return;
        // The type is asked along with the length because length() counts bytes only for a blob;
        // for a text it counts characters, and the limit below would mean something else.
        if (!size.next() || size.value(1).toString() != QLatin1String("blob")) {
            fail(PlanReader::BadPicture);
            return;
        }
        if (size.value(0).toLongLong() > MaxPictureBytes) {
            fail(PlanReader::TooLarge, QStringLiteral("picture"));
            return;
        }

        QSqlQuery q = run(QStringLiteral("SELECT format, x, y, page, render_width, render_height, "
                                         "dots_per_metre, file_name, data FROM picture"));
        if (failed())
            return;
        if (!q.next()) {
            fail(PlanReader::Damaged, QStringLiteral("picture"));
            return;
        }
        SitePicture &picture = plan.picture;
        // Only checked as a text here; decodePicture() decides whether it is a known format and
        // fits the bytes.
        picture.format = textValue(q.value(0), QStringLiteral("picture.format")).toLatin1();
        plan.picturePosition = pointValue(q.value(1), q.value(2), QStringLiteral("picture.position"));
        picture.page = intValue(q.value(3), QStringLiteral("picture.page"), 0, 100000);
        const int width = intValue(q.value(4), QStringLiteral("picture.render_width"), 0, 100000);
        const int height = intValue(q.value(5), QStringLiteral("picture.render_height"), 0, 100000);
        // QSize(0, 0) counts as valid in Qt, a default QSize does not. If either side is 0 the
        // default is stored, so that isValid() later means a real size: 800 by 0 gives no size.
        picture.renderSize = width > 0 && height > 0 ? QSize(width, height) : QSize();
        picture.dotsPerMetre = realValue(q.value(6), QStringLiteral("picture.dots_per_metre"), 0, 1e7);
        picture.fileName = textValue(q.value(7), QStringLiteral("picture.file_name"));
        picture.data = q.value(8).toByteArray();
        // The bytes are looked at only once the fields beside them have passed.
        if (!failed())
            decodePicture(picture);
    }

    // Draws the site picture again from its bytes, within the same limits as
    // a picture the user loads. The stored format must be what the bytes
    // are: a blob is never handed to a decoder it does not belong to.
    void decodePicture(SitePicture &picture)
    {
        const QByteArray format = picture.format;
        if (format == "png" || format == "jpeg" || format == "jpg" || format == "bmp") {
            QBuffer buffer;
            buffer.setData(picture.data);
            buffer.open(QIODevice::ReadOnly);
            // Works from the content of the buffer, not from the stored name.
            QByteArray detected = QImageReader::imageFormat(&buffer);
            if (detected == "jpg")
                detected = "jpeg";
            // Both spellings are brought to "jpeg" before comparing: a stored "jpg" matches JPEG
            // bytes, while a stored "png" with JPEG bytes is refused.
            if (detected != (format == "jpg" ? QByteArray("jpeg") : format)) {
                fail(PlanReader::BadPicture);
                return;
            }
        } else if (format == "pdf") {
            // A PDF page has no pixel size of its own, so the size it was drawn at has to be
            // stored with it. The signature must stand at the very start of the data.
            if (!picture.data.startsWith("%PDF-") || !picture.renderSize.isValid()) {
                fail(PlanReader::BadPicture);
                return;
            }
        } else if (format == "svg") {
            // For an SVG only the size is tested at this point; its content is first looked at
            // further down.
            if (!picture.renderSize.isValid()) {
                fail(PlanReader::BadPicture);
                return;
            }
        } else {
            fail(PlanReader::BadPicture);
            return;
        }
        // Multiplied in 64 bits, since two sides of up to 100000 give 10,000,000,000, more than an
        // int holds. A stored size is tested for photos as well, not just for drawings.
        if (picture.renderSize.isValid()
            && qint64(picture.renderSize.width()) * picture.renderSize.height() > SitePictureLoader::MaxPicturePixels) {
            fail(PlanReader::TooLarge, QStringLiteral("picture"));
            return;
        }
        // What decoding will take is known from the file's structure. A
        // picture that passes the checks made before decoding and is large
        // is left to the caller to decode.
        const bool drawing = format == "pdf" || format == "svg";
        qint64 pixels = 0;
        // What is compared with the caller's limit differs by kind: a drawing costs the pixels it
        // is rendered to, a photo those of its source, which may be more than are shown. shownSize
        // is set in both cases, since toModel() needs it to accept a picture without an image.
        if (drawing) {
            picture.shownSize = picture.renderSize;
            pixels = qint64(picture.renderSize.width()) * picture.renderSize.height();
        } else {
            const SitePictureLoader::Result early = SitePictureLoader::inspect(picture.data);
            if (early.status == SitePictureLoader::Refused || early.status == SitePictureLoader::Damaged) {
                fail(PlanReader::BadPicture, early.detail);
                return;
            }
            picture.shownSize = early.shownSize;
            pixels = qint64(early.sourceSize.width()) * early.sourceSize.height();
        }
        // Without a way to draw drawings (a tool that only lists plans) a
        // drawing is checked by its structure alone, and not decoded.
        if (drawing && !SitePicture::drawsDrawings())
            return;
        // Above the caller's limit the image stays null and the bytes and shownSize are kept. A
        // damaged picture may then first show itself when it is drawn later. For a drawing the
        // page can still be checked now.
        if (pixels > m_decodePixelsUpTo) {
            if (drawing) {
                const int pages = SitePicture::drawingPages(picture.data, format);
                // Pages count from 0, so in a drawing of 3 pages page 2 is the last that passes. A
                // negative count means the drawing could not be opened.
                if (pages < 0 || picture.page >= pages)
                    fail(PlanReader::BadPicture);
            }
            return;
        }
        const SitePicture::Decoded decoded =
            SitePicture::decode(picture.data, picture.format, picture.page, picture.renderSize);
        // A picture that was whole when it was saved and is not now is a
        // damaged file, even where part of it could still be shown.
        if (decoded.image.isNull() || decoded.damaged) {
            fail(PlanReader::BadPicture, decoded.detail);
            return;
        }
        picture.image = decoded.image;
        // A stored resolution wins; 0 means none was stored, and the one found while decoding is
        // taken. A picture left undecoded keeps its 0.
        if (picture.dotsPerMetre <= 0)
            picture.dotsPerMetre = decoded.dotsPerMetre;
    }

    // The models the cameras were placed from, by row id. Plans before the
    // models table carry none: their cameras are of the first catalogue.
    void readModels()
    {
        // m_models stays empty for such plans, and attachModel() does not look into it for them.
        if (m_version < ModelsSince)
            return;
        rowCount(QStringLiteral("models"), MaxCameras);
        if (failed())
            return;
        // The columns are named here in the order in which the loop below takes them: id, texts,
        // integers, reals, criteria. The values are fetched by a running position, so a change to
        // one order must be made to the other.
        QStringList names = {QStringLiteral("id")};
        for (const auto &c : ModelTextColumns)
            names << QLatin1String(c.name);
        for (const auto &c : ModelIntColumns)
            names << QLatin1String(c.name);
        for (const auto &c : ModelRealColumns)
            names << QLatin1String(c.name);
        for (const char *c : CriteriaColumns)
            names << QLatin1String(c);
        QSqlQuery q = run(QStringLiteral("SELECT %1 FROM models ORDER BY id").arg(names.join(QLatin1Char(','))));
        auto what = [](const char *name) { return QStringLiteral("models.") + QLatin1String(name); };
        while (!failed() && q.next()) {
            int i = 0;
            const qlonglong id = intValue(q.value(i++), what("id"), 0, 1e9);
            ThermalModel m;
            for (const auto &c : ModelTextColumns)
                m.*c.member = textValue(q.value(i++), what(c.name));
            for (const auto &c : ModelIntColumns)
                m.*c.member = intValue(q.value(i++), what(c.name), c.min, c.max);
            for (const auto &c : ModelRealColumns)
                m.*c.member = realValue(q.value(i++), what(c.name), c.min, c.max);
            // The criteria have no member pointers but an index: CriteriaColumns[k] must be the
            // column of criterion k, with Count of them in all.
            for (int k = 0; k < ThermalCriteria::Count; ++k)
                m.criteria.setValue(k, realValue(q.value(i++), what(CriteriaColumns[k]), 0, MaxCriterion));
            m_models.insert(id, m);
        }
    }

    // The camera takes the rest of its model from the models table; the
    // figures both tables hold must agree.
    void attachModel(ipcInfo &info, const QVariant &modelId)
    {
        if (m_version < ModelsSince) {
            // Without a models table the criteria follow from the focal length alone, and the
            // maker stays empty.
            info.criteria = ThermalCriteria::forLens(info.focalLength);
            return;
        }
        const QString what = QStringLiteral("cameras.model_id");
        const qlonglong id = intValue(modelId, what, 0, 1e9);
        const auto it = m_models.constFind(id);
        // failed() is also true when an earlier value of the same camera was bad. fail() then
        // changes nothing, and the first problem remains.
        if (failed() || it == m_models.constEnd()) {
            fail(PlanReader::BadValue, what);
            return;
        }
        // Builds a model from the camera's own figures and borrows maker and criteria from the
        // stored one, so the comparison turns only on what both tables hold. A camera whose focal
        // length differs from its model's is refused.
        ThermalModel own = ThermalModel::fromRecord(info);
        own.maker = it->maker;
        own.criteria = it->criteria;
        if (own != *it) {
            fail(PlanReader::BadValue, what);
            return;
        }
        info.maker = it->maker;
        info.criteria = it->criteria;
    }

    void readCameras(QList<PlanCamera> &cameras)
    {
        // Used to reserve space and, after the loop, to tell whether all the rows arrived.
        const int rows = rowCount(QStringLiteral("cameras"), MaxCameras);
        if (failed())
            return;
        cameras.reserve(rows);
        // Only the known columns, by name.
        QSqlQuery q = run(QStringLiteral("SELECT %1 FROM cameras ORDER BY seq").arg(columnList(*table("cameras"))));
        if (failed())
            return;
        // Column positions are looked up once by name, before the rows. The values then come from
        // the right place whatever order the query returns them in.
        const QSqlRecord record = q.record();
        auto column = [&](const char *name) { return columnIndex(record, "cameras", name); };
        const int seq = column("seq");
        const int x = column("x");
        const int y = column("y");
        // Each vector runs parallel to its column table: entry i is the position of the i-th
        // column there. The loops over the rows rely on this with their running i.
        QVector<int> ints, reals, bools, colors, texts;
        for (const auto &c : IntColumns)
            ints << column(c.name);
        for (const auto &c : RealColumns)
            reals << column(c.name);
        for (const auto &c : BoolColumns)
            bools << column(c.name);
        for (const auto &c : ColorColumns)
            colors << column(c.name);
        for (const auto &c : TextColumns)
            texts << column(c.name);
        // -1 stands for a table without the column; attachModel() is then given an empty value,
        // which it does not read for such a version.
        const int modelId = m_version >= ModelsSince ? column("model_id") : -1;
        if (failed())
            return;

        auto what = [](const char *name) { return QStringLiteral("cameras.") + QLatin1String(name); };
        while (!failed() && q.next()) {
            PlanCamera camera;
            // Done before the camera is appended, so size() is the index it is about to get. seq
            // values may have gaps: rows with seq 2 and 5 become entries 0 and 1.
            m_cameraSeqs.insert(q.value(seq).toLongLong(), cameras.size());
            camera.position = pointValue(q.value(x), q.value(y), what("position"));
            ipcInfo &info = camera.info;
            int i = 0;
            // Each table entry pairs a column name with a pointer to a member of ipcInfo and its
            // range. A new column of a kind is read by extending the table, without touching this
            // loop.
            for (const auto &c : IntColumns)
                info.*c.member = intValue(q.value(ints.at(i++)), what(c.name), c.min, c.max);
            i = 0;
            for (const auto &c : RealColumns)
                info.*c.member = realValue(q.value(reals.at(i++)), what(c.name), c.min, c.max);
            i = 0;
            for (const auto &c : BoolColumns)
                info.*c.member = intValue(q.value(bools.at(i++)), what(c.name), 0, 1) != 0;
            i = 0;
            for (const auto &c : ColorColumns)
                info.*c.member = colorValue(q.value(colors.at(i++)), what(c.name));
            i = 0;
            for (const auto &c : TextColumns)
                info.*c.member = textValue(q.value(texts.at(i++)), what(c.name));
            // The optics every coverage figure divides by.
            if (!(info.focalLength > 0) || !(info.horizontalFov > 0) || !(info.verticalFov > 0))
                fail(PlanReader::BadValue, what("optics"));
            attachModel(info, modelId >= 0 ? q.value(modelId) : QVariant());
            cameras.append(camera);
        }
        // next() gives false both at the end and when a row cannot be fetched. Fewer cameras than
        // counted means the second.
        if (!failed() && cameras.size() != rows)
            fail(PlanReader::Damaged, QStringLiteral("cameras"));
    }

    void readLines(QList<PlanLine> &lines)
    {
        const int rows = rowCount(QStringLiteral("lines"), MaxLines);
        if (failed())
            return;
        lines.reserve(rows);
        QSqlQuery q = run(QStringLiteral("SELECT x1, y1, x2, y2, color, width FROM lines ORDER BY seq"));
        while (!failed() && q.next()) {
            PlanLine line;
            line.line = QLineF(pointValue(q.value(0), q.value(1), QStringLiteral("lines.start")),
                               pointValue(q.value(2), q.value(3), QStringLiteral("lines.end")));
            line.color = colorValue(q.value(4), QStringLiteral("lines.color"));
            // colorValue() lets an empty text pass as a colour not set. A line has to have one, so
            // that case is refused here.
            if (!line.color.isValid())
                fail(PlanReader::BadValue, QStringLiteral("lines.color"));
            line.width = realValue(q.value(5), QStringLiteral("lines.width"), 0.1, 100);
            lines.append(line);
        }
    }

    // The corners of polygons or polylines, one row each, grouped by their
    // shape's number; each shape needs at least two.
    void readVertices(const QString &table, const QString &owner, int maxShapes, int maxVertices,
                      QList<QPolygonF> &shapes)
    {
        // Two separate limits: the corners of all shapes together, and the number of different
        // shapes they belong to.
        rowCount(table, maxVertices);
        rowCount(table, maxShapes, PlanReader::TooManyItems, QStringLiteral("DISTINCT ") + owner);
        if (failed())
            return;
        QSqlQuery q = run(QStringLiteral("SELECT %1, x, y FROM %2 ORDER BY %1, seq").arg(owner, table));
        // Lies outside the accepted 0 to 1e9, so the first row opens a shape even when its number
        // is 0.
        qlonglong current = -1;
        const QString ownerName = table + QLatin1Char('.') + owner;
        const QString pointName = table + QStringLiteral(".point");
        while (!failed() && q.next()) {
            const qlonglong shape = intValue(q.value(0), ownerName, 0, 1e9);
            // The query sorts by shape first, so a new number means the previous shape is
            // complete. Rows numbered 0, 0, 0, 4, 4 give two shapes of three and two corners. The
            // numbers are not kept: shape 4 becomes entry 1, and it is that entry the marks refer
            // to.
            if (shape != current) {
                shapes.append(QPolygonF());
                current = shape;
            }
            shapes.last().append(pointValue(q.value(1), q.value(2), pointName));
        }
        // The size can be judged only after all rows are in. If the loop stopped on a bad value
        // the last shape may be short too, but the first problem stands.
        for (const QPolygonF &shape : shapes) {
            if (shape.size() < 2) {
                fail(PlanReader::BadValue, table);
                return;
            }
        }
    }

    void readPolygons(QList<QPolygonF> &polygons)
    {
        readVertices(QStringLiteral("polygon_vertices"), QStringLiteral("polygon"), MaxPolygons, MaxPolygonVertices,
                     polygons);
    }

    // Plans of version 3 saved before polylines came have no such table.
    void readPolylines(QList<QPolygonF> &polylines)
    {
        // Without the table the list stays empty, and a mark for a polyline then fails in
        // readMarks().
        if (m_hasPolylines)
            readVertices(QStringLiteral("polyline_vertices"), QStringLiteral("polyline"), MaxPolylines,
                         MaxPolylineVertices, polylines);
    }

    void readIcons(QList<PlanIcon> &icons)
    {
        const int rows = rowCount(QStringLiteral("icons"), MaxIcons);
        if (failed())
            return;
        icons.reserve(rows);
        QSqlQuery q = run(QStringLiteral("SELECT kind, x, y, text FROM icons ORDER BY seq"));
        while (!failed() && q.next()) {
            PlanIcon icon;
            icon.kind = intValue(q.value(0), QStringLiteral("icons.kind"), 1, 3);
            icon.position = pointValue(q.value(1), q.value(2), QStringLiteral("icons.position"));
            icon.text = textValue(q.value(3), QStringLiteral("icons.text"));
            icons.append(icon);
        }
    }

    // The visible-light settings of cameras, by the seq of their row in
    // cameras. A row for no camera, or twice for one, is damage.
    void readVisibleCameras(QList<PlanCamera> &cameras)
    {
        // The cameras then keep the kind that PlanCamera starts with.
        if (!m_hasVisibleCameras)
            return;
        rowCount(QStringLiteral("visible_cameras"), MaxCameras);
        if (failed())
            return;
        // Only the known columns, by name.
        QSqlQuery q = run(QStringLiteral("SELECT %1 FROM visible_cameras ORDER BY camera")
                              .arg(columnList(*table("visible_cameras"))));
        if (failed())
            return;
        const QSqlRecord record = q.record();
        auto column = [&](const char *name) { return columnIndex(record, "visible_cameras", name); };
        const int camera = column("camera");
        QVector<int> ints, reals, texts;
        for (const auto &c : VisibleIntColumns)
            ints << column(c.name);
        for (const auto &c : VisibleRealColumns)
            reals << column(c.name);
        for (const auto &c : VisibleTextColumns)
            texts << column(c.name);
        if (failed())
            return;
        auto what = [](const char *name) { return QStringLiteral("visible_cameras.") + QLatin1String(name); };
        // Holds positions in the cameras list, not seq values, so a second row for the same camera
        // is noticed.
        QSet<int> seen;
        while (!failed() && q.next()) {
            const QVariant key = q.value(camera);
            const auto at = m_cameraSeqs.constFind(key.toLongLong());
            // The type is tested because toLongLong() would also turn a text "3" into 3. The test
            // on "seen" stands last, as "at" may be read only when the camera was found.
            if (key.userType() != QMetaType::LongLong || at == m_cameraSeqs.constEnd() || seen.contains(at.value())) {
                fail(PlanReader::BadValue, what("camera"));
                return;
            }
            seen.insert(at.value());
            // A reference into the list: the camera read earlier is completed in place, and no
            // camera is added here.
            PlanCamera &c = cameras[at.value()];
            c.kind = PlanCamera::Visible;
            VisibleCameraSettings &v = c.visible;
            int i = 0;
            for (const auto &col : VisibleIntColumns)
                v.*col.member = intValue(q.value(ints.at(i++)), what(col.name), col.min, col.max);
            i = 0;
            for (const auto &col : VisibleRealColumns)
                v.*col.member = realValue(q.value(reals.at(i++)), what(col.name), col.min, col.max);
            i = 0;
            for (const auto &col : VisibleTextColumns)
                v.*col.member = textValue(q.value(texts.at(i++)), what(col.name));
        }
    }

    void readDensityLevels(PixelDensityTable &table)
    {
        // Set first, so a plan without the table has the standard levels and no previous content
        // of the list survives.
        table = PixelDensityTable::standardTable();
        if (!m_hasDensityLevels)
            return;
        rowCount(QStringLiteral("density_levels"), PixelDensityTable::MaxLevels);
        if (failed())
            return;
        QSqlQuery q = run(QStringLiteral("SELECT standard, name, pixels_per_metre FROM density_levels ORDER BY seq"));
        QVector<PixelDensityLevel> levels;
        while (!failed() && q.next()) {
            PixelDensityLevel l;
            // The number is checked against Custom to Inspect before it becomes the enum, so no
            // value outside that range is cast.
            l.standard = PixelDensityLevel::Standard(intValue(q.value(0), QStringLiteral("density_levels.standard"),
                                                              PixelDensityLevel::Custom, PixelDensityLevel::Inspect));
            l.name = textValue(q.value(1), QStringLiteral("density_levels.name"));
            l.pixelsPerMetre = realValue(q.value(2), QStringLiteral("density_levels.pixels_per_metre"), 0,
                                         PixelDensityTable::MaxPixelsPerMetre);
            levels.append(l);
        }
        // Each field has passed its own range by now; setLevels() judges the levels as a set, and
        // its refusal fails the read.
        if (!failed() && !table.setLevels(levels))
            fail(PlanReader::BadValue, QStringLiteral("density_levels"));
    }

    // The coverage marks of lines and polygons (version 3 on). A shape
    // without a row is a plain measurement; a row for a shape the plan does
    // not have, or a second row for one, is damage.
    void readMarks(PlanData &plan)
    {
        if (!m_hasMarks)
            return;
        // Only a bound on the work. Each row is still checked against the number of shapes of its
        // kind.
        const int rows = rowCount(QStringLiteral("shape_marks"), MaxLines + MaxPolygonVertices + MaxPolylines);
        if (failed())
            return;
        // The perimeter mark came with the same version as the others, a
        // little later: a table without its column marks no perimeter.
        bool hasPerimeter = false;
        {
            QSqlQuery columns = run(QStringLiteral("PRAGMA table_info(shape_marks)"));
            while (!failed() && columns.next())
                hasPerimeter = hasPerimeter || columns.value(1).toString() == QLatin1String("perimeter");
            if (failed())
                return;
        }
        // Where the column is absent a constant 0 takes its place, so position 7 exists in both
        // cases and reads as not marked.
        QSqlQuery q = run(QStringLiteral("SELECT shape_kind, seq, name, obstacle, full_height, height, cover_area, %1 "
                                         "FROM shape_marks ORDER BY shape_kind, seq")
                              .arg(hasPerimeter ? QStringLiteral("perimeter") : QStringLiteral("0")));
        // Collected apart from the plan, which gets all three lists only after every row has held.
        QList<CoverageMarks> lineMarks, polygonMarks, polylineMarks;
        auto marksOf = [&](int kind) -> QList<CoverageMarks> & {
            return kind == ShapePolygon ? polygonMarks : kind == ShapePolyline ? polylineMarks : lineMarks;
        };
        auto countOf = [&](int kind) {
            return kind == ShapePolygon ? plan.polygons.size()
                                        : kind == ShapePolyline ? plan.polylines.size() : plan.lines.size();
        };
        QSet<qint64> seen;
        int read = 0;
        while (!failed() && q.next()) {
            const int kind = intValue(q.value(0), QStringLiteral("shape_marks.shape_kind"), ShapeLine, ShapePolyline);
            const int count = countOf(kind);
            const int seq = intValue(q.value(1), QStringLiteral("shape_marks.seq"), 0, 1e9);
            if (failed())
                return;
            if (seq >= count || seen.contains(qint64(kind) << 32 | seq)) {
                fail(PlanReader::Damaged, QStringLiteral("shape_marks.seq"));
                return;
            }
            seen.insert(qint64(kind) << 32 | seq);
            CoverageMarks m;
            m.name = textValue(q.value(2), QStringLiteral("shape_marks.name"));
            m.obstacle = intValue(q.value(3), QStringLiteral("shape_marks.obstacle"), 0, 1) != 0;
            m.fullHeight = intValue(q.value(4), QStringLiteral("shape_marks.full_height"), 0, 1) != 0;
            m.height = realValue(q.value(5), QStringLiteral("shape_marks.height"), CoverageMarks::MinHeight,
                                 CoverageMarks::MaxHeight);
            // For lines and polylines the stored value is neither used nor checked, in keeping
            // with PlanData::shapes(), which clears the flag for them.
            m.coverArea = kind == ShapePolygon
                && intValue(q.value(6), QStringLiteral("shape_marks.cover_area"), 0, 1) != 0;
            m.perimeter = intValue(q.value(7), QStringLiteral("shape_marks.perimeter"), 0, 1) != 0;
            QList<CoverageMarks> &list = marksOf(kind);
            // Rows come sorted by seq within a kind, so the list only has to be filled up to the
            // present one. After rows for shapes 0 and 3, entries 1 and 2 hold default marks.
            while (list.size() < seq)
                list.append(CoverageMarks());
            list.append(m);
            ++read;
        }
        if (failed())
            return;
        if (read != rows) {
            fail(PlanReader::Damaged, QStringLiteral("shape_marks"));
            return;
        }
        for (int kind : {int(ShapeLine), int(ShapePolygon), int(ShapePolyline)}) {
            QList<CoverageMarks> &list = marksOf(kind);
            while (!list.isEmpty() && list.size() < countOf(kind))
                list.append(CoverageMarks());
        }
        plan.lineMarks = lineMarks;
        plan.polygonMarks = polygonMarks;
        plan.polylineMarks = polylineMarks;
    }

    // Held by reference, so the connection has to outlive the reader.
    QSqlDatabase &m_db;
    int m_version;
    // From a camera's seq in the file to its index in the list; filled by readCameras(), used by
    // readVisibleCameras().
    QHash<qlonglong, int> m_cameraSeqs;
    bool m_hasVisibleCameras = false;
    bool m_hasDensityLevels = false;
    bool m_hasPolylines = false;
    // The most pixels decoded during the read; a larger picture is left as bytes for the caller.
    qint64 m_decodePixelsUpTo;
    // Starts as the schema of the file's version; checkSchema() replaces each entry by the form
    // found in the file.
    QVector<SchemaTable> m_tables;
    QHash<qlonglong, ThermalModel> m_models;
    bool m_hasMarks = false;
};

} // namespace

// Works from cheap checks to costly ones: the file's kind and size, then its header, then SQLite
// with its limits in place, then the Reader's steps. The result holds either a complete plan and
// NoProblem, or an empty plan with the first problem and its detail.
PlanReader::Result PlanReader::read(const QString &path, qint64 decodePixelsUpTo)
{
    Result result;
    // Serves only the checks before the database is opened; the Reader keeps its own state.
    Checker checker;
    const QFileInfo info(path);
    int version = 0;
    if (!info.exists() || !info.isFile())
        checker.fail(Unreadable);
    else if (info.size() > MaxFileBytes)
        checker.fail(TooLarge);
    else
        version = checker.checkHeader(path);
    if (checker.failed()) {
        result.problem = checker.problem();
        result.detail = checker.detail();
        return result;
    }

    const QString connection = nextConnectionName();
    {
        // The inner block ends the life of db before removeDatabase() is called. Qt warns about a
        // connection still in use if a QSqlDatabase or query for it is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // Has to be set before open(). Reading then cannot change the user's file, nor create one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            result.problem = Unreadable;
            result.detail = db.lastError().databaseText();
        } else {
            // Comes after open(), because it takes the handle of the open connection, and before
            // the reader, so the limits hold for its first query. They last until the end of this
            // branch, after the database is closed.
            SqliteBounds bounds(db);
            Reader reader(db, version, decodePixelsUpTo);
            reader.readAll(result.plan);
            if (reader.failed()) {
                result.problem = reader.problem();
                result.detail = reader.detail();
                // Drops what the steps before the failure had filled in, so a caller cannot take a
                // partial plan for a whole one.
                result.plan = PlanData();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

// Gives rich text: the general sentence, the file's name and the reason, each on its own line,
// with the detail in brackets. Empty when there was no problem.
QString PlanReader::message(const QString &path, const Result &result)
{
    int reason = DocumentTexts::ProblemDamaged;
    switch (result.problem) {
    case NoProblem:
        return QString();
    case Unreadable:
        reason = DocumentTexts::ProblemUnreadable;
        break;
    case TooLarge:
        reason = DocumentTexts::ProblemTooLarge;
        break;
    case NotAPlan:
        reason = DocumentTexts::ProblemNotAPlan;
        break;
    case NewerVersion:
        reason = DocumentTexts::ProblemNewerVersion;
        break;
    case Damaged:
        reason = DocumentTexts::ProblemDamaged;
        break;
    case BadValue:
        reason = DocumentTexts::ProblemBadValue;
        break;
    case BadPicture:
        reason = DocumentTexts::ProblemBadPicture;
        break;
    case ForeignSchema:
        reason = DocumentTexts::ProblemForeignSchema;
        break;
    case TooManyItems:
        reason = DocumentTexts::ProblemTooManyItems;
        break;
    }
    QString reasonText = LanguageTable::text(reason);
    // Only this reason has places for the limits. The four go in with one call, in the order
    // cameras, lines, polygons, icons that the text's %1 to %4 expect.
    if (result.problem == TooManyItems) {
        reasonText = reasonText.arg(QString::number(MaxCameras), QString::number(MaxLines),
                                    QString::number(MaxPolygons), QString::number(MaxIcons));
    }
    // Each part is escaped before it joins the markup. File names and details, which can quote
    // names from the file itself, may contain < or & and would otherwise be taken as tags.
    QString text = LanguageTable::text(DocumentTexts::OpenFailed).toHtmlEscaped();
    text += QStringLiteral("<br>") + QFileInfo(path).fileName().toHtmlEscaped();
    text += QStringLiteral("<br>") + reasonText.toHtmlEscaped();
    // For a newer plan the detail is just its version number, which is left out of the message.
    if (!result.detail.isEmpty() && result.problem != NewerVersion)
        text += QStringLiteral(" (") + result.detail.toHtmlEscaped() + QStringLiteral(")");
    return text;
}
