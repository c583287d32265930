// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalModelFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <functional>

namespace {

// Reads lists of thermal camera models from CSV or JSON bytes and writes them back in either form.
// Both readers turn a row into an array of cells indexed like the Columns table, and from there
// share one path: a collector has the cells checked and built into a model, then files it under
// models or under errors. A problem with the whole input goes into the result's fatal text, while
// a bad row costs only that row. The table's order ties the parts together, because the parsing
// switch and the CSV writer rely on its positions.
const char FormatName[] = "camsite-thermal-models";
constexpr int FormatVersion = 1;

// Decides how buildModel parses a cell and which JSON types readJson accepts for it. Integer
// differs from Real only by the extra whole-number and size check.
enum Kind { Text, Integer, Real };

struct Column
{
    // Serves both as CSV column name and as JSON key, and is compared case-sensitively.
    const char *name;
    Kind kind;
    // A required column must stand in the CSV header and also hold a value in the row, in either
    // format.
    bool required;
};

// The order export writes. The criteria follow ThermalCriteria's order.
const Column Columns[] = {
    {"name", Text, true},
    {"maker", Text, false},
    {"resolution_width", Integer, true},
    {"resolution_height", Integer, true},
    {"pixel_size", Integer, true},
    {"focal_length", Real, true},
    {"horizontal_fov", Real, false},
    {"vertical_fov", Real, false},
    {"min_focus", Real, false},
    {"person_detection", Real, false},
    {"person_recognition", Real, false},
    {"person_identification", Real, false},
    {"vehicle_detection", Real, false},
    {"vehicle_recognition", Real, false},
    {"vehicle_identification", Real, false},
    {"fire_pixels", Real, false},
    {"target_width_pixels", Real, false},
    {"target_height_pixels", Real, false},
};
constexpr int ColumnCount = int(sizeof(Columns) / sizeof(Columns[0]));
// Index of the first criterion in Columns; entries 0 to 8 are the model's own fields. The
// assertion below checks only the count (18 - 9 = 9), so swapping two entries still compiles but
// puts values into the wrong fields.
constexpr int FirstCriterion = 9;
static_assert(ColumnCount - FirstCriterion == ThermalCriteria::Count, "one column per criterion");

// Returns -1 for an unknown name, which both readers must test for before using the result as an
// index.
int columnIndex(const QString &name)
{
    for (int i = 0; i < ColumnCount; ++i) {
        if (name == QLatin1String(Columns[i].name))
            return i;
    }
    return -1;
}

// One value of one row, as the file gave it.
struct Cell
{
    // Missing means the column or key is absent, Empty that it is there without a value;
    // buildModel treats both as blank. Other marks a JSON value of the wrong type for its column.
    enum State { Missing, Empty, String, Number, Other };
    State state = Missing;
    QString text;       // String; for Number the literal
    double number = 0;  // Number
};

// Writes the fewest digits that still read back as the same double, so an export followed by an
// import does not change a value.
QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Reads the cells of one row into a model. False with the first problem.
bool buildModel(const Cell *cells, ThermalModel *out, ThermalModelFile::RowError *error)
{
    // Numbers are read with the C locale whatever the user's settings are, so the decimal sign is
    // a point. Without the option below, a quoted "1,024" would be taken as 1024 instead of being
    // refused.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    // Fills in the error and returns false, so a check can report and leave in one statement. The
    // line number is not set here; Collector::add has already done that.
    auto fail = [&](int column, const QString &reason) {
        error->field = QLatin1String(Columns[column].name);
        error->reason = reason;
        return false;
    };

    ThermalModel m;
    // Starts from the defaults, so a criterion whose cell is blank keeps its default value when
    // the loop skips it.
    m.criteria = ThermalCriteria::defaults();
    // Records whether a field of view was supplied at all, because a given 0 must be kept apart
    // from a value left out, which is computed after the loop.
    bool fovGiven[2] = {false, false};
    for (int i = 0; i < ColumnCount; ++i) {
        const Cell &cell = cells[i];
        const Column &col = Columns[i];
        // A cell of nothing but spaces counts as blank in a number column only; in a text column
        // it goes on to be trimmed and stored.
        const bool blank = cell.state == Cell::Missing || cell.state == Cell::Empty
            || (cell.state == Cell::String && col.kind != Text && cell.text.trimmed().isEmpty());
        if (blank) {
            if (col.required)
                return fail(i, QStringLiteral("is missing"));
            continue;
        }
        if (cell.state == Cell::Other)
            return fail(i, col.kind == Text ? QStringLiteral("must be text") : QStringLiteral("must be a number"));
        if (col.kind == Text) {
            if (cell.state != Cell::String)
                return fail(i, QStringLiteral("must be text"));
            (i == 0 ? m.name : m.maker) = cell.text.trimmed();
            continue;
        }
        double v = 0;
        bool ok = false;
        if (cell.state == Cell::Number) {
            v = cell.number;
            ok = true;
        } else if (cell.state == Cell::String) {
            v = c.toDouble(cell.text.trimmed(), &ok);
        }
        // The finite test is needed besides ok because the locale's conversion also accepts words
        // such as "inf" and "nan". The quoted text is cut to 40 characters to keep the message
        // short.
        if (!ok || !std::isfinite(v))
            return fail(i, QStringLiteral("must be a number, found \"%1\"").arg(cell.text.left(40)));
        if (col.kind == Integer) {
            // 640.0 passes and 640.5 does not. The limit of 1e9 lies below the largest int, so the
            // int casts in the switch cannot overflow.
            if (v != std::floor(v) || std::fabs(v) > 1e9)
                return fail(i, QStringLiteral("must be a whole number, found %1").arg(shortest(v)));
        }
        // The case numbers are positions in Columns and must be changed together with that table.
        // From 9 on, the index less FirstCriterion selects the criterion, so column 11 sets
        // criterion 2.
        switch (i) {
        case 2: m.resolutionWidth = int(v); break;
        case 3: m.resolutionHeight = int(v); break;
        case 4: m.pixelSize = int(v); break;
        case 5: m.focalLength = v; break;
        case 6: m.horizontalFov = v; fovGiven[0] = true; break;
        case 7: m.verticalFov = v; fovGiven[1] = true; break;
        case 8: m.minimumFocus = v; break;
        default: m.criteria.setValue(i - FirstCriterion, v); break;
        }
    }
    // Fields of view left out follow from sensor and lens.
    if (!fovGiven[0])
        m.horizontalFov = ThermalModel::fieldOfView(m.resolutionWidth, m.pixelSize, m.focalLength);
    if (!fovGiven[1])
        m.verticalFov = ThermalModel::fieldOfView(m.resolutionHeight, m.pixelSize, m.focalLength);

    // Range checks on the finished model come last, since they need the computed fields of view
    // too. The output is assigned only after they pass, so a refused row leaves it untouched.
    const ThermalModel::Problem problem = m.check();
    if (!problem.isNull()) {
        error->field = problem.field;
        error->reason = problem.reason;
        return false;
    }
    *out = m;
    return true;
}

// Gathers valid rows, refusing reserved and repeated names.
class Collector
{
public:
    Collector(ThermalModelFile::Result &result, const QSet<QString> &reserved)
        : m_result(result), m_reserved(reserved) {}

    // False once the row limit is passed.
    bool add(int line, const Cell *cells)
    {
        // Row 10000 is still accepted; row 10001 sets the fatal text and returns false, on which
        // the reader stops and drops the models gathered so far. Rows a reader refuses by itself
        // never get here, so the reader adds them to the same counter.
        if (++m_result.rows > ThermalModelFile::MaxRows) {
            m_result.fatal = QStringLiteral("more than %1 models").arg(ThermalModelFile::MaxRows);
            return false;
        }
        ThermalModelFile::RowError error;
        error.line = line;
        ThermalModel m;
        if (!buildModel(cells, &m, &error)) {
            m_result.errors.append(error);
            // True means "carry on", not "row accepted": a bad row is recorded and the reading
            // continues.
            return true;
        }
        if (m_reserved.contains(m.name)) {
            m_result.errors.append({line, QStringLiteral("name"),
                                    QStringLiteral("\"%1\" is the name of a built-in model").arg(m.name)});
            return true;
        }
        const auto seen = m_firstLine.constFind(m.name);
        if (seen != m_firstLine.constEnd()) {
            m_result.errors.append({line, QStringLiteral("name"),
                                    QStringLiteral("\"%1\" is already given on line %2").arg(m.name).arg(*seen)});
            return true;
        }
        m_firstLine.insert(m.name, line);
        m_result.models.append(m);
        // Appended in step with models, so the same index in both lists refers to one row.
        m_result.lines.append(line);
        return true;
    }

private:
    // Both references belong to the caller and must outlive the collector.
    ThermalModelFile::Result &m_result;
    const QSet<QString> &m_reserved;
    QHash<QString, int> m_firstLine;
};

// Splits RFC 4180 records. Each record reports the line it starts on.
class CsvSplitter
{
public:
    // Keeps a reference to the bytes, not a copy, so the data must outlive the splitter. A UTF-8
    // byte order mark is stepped over, as it would otherwise become part of the first column's
    // name.
    explicit CsvSplitter(const QByteArray &data) : m_data(data)
    {
        if (m_data.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    // After Bad the splitter can be asked again and goes on behind the faulty record; End is
    // final.
    enum Status { Record, Bad, End };

    // Walks the bytes once, with the quoted flag deciding whether commas and line breaks separate
    // or belong to the field. Fields are gathered as bytes and decoded from UTF-8 when complete,
    // so a multi-byte character is never split.
    Status next(QStringList *fields, int *line, QString *problem)
    {
        fields->clear();
        // Blank lines between records are skipped.
        while (m_pos < m_data.size() && (m_data[m_pos] == '\n' || m_data[m_pos] == '\r')) {
            if (m_data[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
        if (m_pos >= m_data.size())
            return End;
        *line = m_line;
        QByteArray field;
        bool quoted = false;
        bool wasQuoted = false;
        bool tooLong = false;
        auto endField = [&] {
            fields->append(QString::fromUtf8(field));
            field.clear();
            wasQuoted = false;
        };
        while (m_pos < m_data.size()) {
            const char ch = m_data[m_pos++];
            if (quoted) {
                if (ch == '"') {
                    // A doubled quote inside a quoted field stands for one quote character, so the
                    // second is consumed here; a single one closes the field.
                    if (m_pos < m_data.size() && m_data[m_pos] == '"') {
                        field += '"';
                        ++m_pos;
                    } else {
                        quoted = false;
                    }
                } else {
                    // Line breaks inside quotes are data but still count as lines, which keeps the
                    // numbers of later records right.
                    if (ch == '\n')
                        ++m_line;
                    field += ch;
                }
            } else if (ch == ',') {
                endField();
            } else if (ch == '\n' || ch == '\r') {
                // Takes CR LF as one line end, so that it is counted once.
                if (ch == '\r' && m_pos < m_data.size() && m_data[m_pos] == '\n')
                    ++m_pos;
                ++m_line;
                endField();
                return finish(fields, tooLong, problem);
            } else if (ch == '"' && field.isEmpty() && !wasQuoted) {
                quoted = true;
                wasQuoted = true;
            } else {
                field += ch;
            }
            // Drops the bytes but keeps reading to the end of the record, so memory stays bounded
            // and the next record starts in the right place. The record is then reported as Bad by
            // finish.
            if (field.size() > ThermalModelFile::MaxFieldBytes) {
                tooLong = true;
                field.clear();
            }
            // With 18 columns the limit is 72 fields, and the 73rd ends the record. Smaller
            // mismatches are left to readCsv, which compares with the header.
            if (fields->size() > 4 * ColumnCount) {
                // Far more fields than any row has: the rest of the line
                // tells nothing more.
                skipLine();
                *problem = QStringLiteral("far more fields than columns");
                return Bad;
            }
        }
        // An open quote swallows everything up to the end of the data, so the next call returns
        // End.
        if (quoted) {
            *problem = QStringLiteral("a quoted field is not closed before the end of the file");
            return Bad;
        }
        // The last record may lack a line end. The field is closed even when empty, so "a,b,"
        // gives three fields.
        endField();
        return finish(fields, tooLong, problem);
    }

private:
    Status finish(QStringList *fields, bool tooLong, QString *problem)
    {
        if (tooLong) {
            *problem = QStringLiteral("a field is longer than %1 bytes").arg(ThermalModelFile::MaxFieldBytes);
            fields->clear();
            return Bad;
        }
        return Record;
    }

    void skipLine()
    {
        // Stops on the line feed without consuming it; the next call skips it as a blank line and
        // counts it there.
        while (m_pos < m_data.size() && m_data[m_pos] != '\n')
            ++m_pos;
    }

    const QByteArray &m_data;
    int m_pos = 0;
    int m_line = 1;
};

// The line on which each element of the top-level "models" array begins.
QList<int> modelLines(const QByteArray &data)
{
    QList<int> lines;
    int line = 1;
    int depth = 0;
    int modelsDepth = -1;
    bool expectElement = false;
    bool inString = false;
    bool escaped = false;
    QByteArray lastString;
    QByteArray current;
    for (const char ch : data) {
        if (ch == '\n')
            ++line;
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
                // Only strings directly inside the root object matter. In valid JSON an array at
                // that depth follows its key, so the last string seen is the key when its bracket
                // arrives.
                if (depth == 1)
                    lastString = current;
            } else if (depth == 1 && current.size() < 16) {
                current += ch;
            }
            continue;
        }
        const bool blank = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        // Tested before the switch, while depth is still that of the array, so an element's own
        // opening brace marks its line. The bracket test keeps an empty array from yielding an
        // entry.
        if (depth == modelsDepth && expectElement && !blank && ch != ']') {
            lines.append(line);
            expectElement = false;
        }
        switch (ch) {
        case '"':
            inString = true;
            current.clear();
            break;
        case '[':
        case '{':
            if (depth == 1 && ch == '[' && lastString == "models" && modelsDepth == -1) {
                // The root object is depth 1, so the array's elements start at depth 2. Commas
                // deeper down, between a model's keys, are at depth 3 and do not announce a new
                // element.
                modelsDepth = 2;
                expectElement = true;
            }
            ++depth;
            break;
        case ']':
        case '}':
            --depth;
            if (modelsDepth > 0 && depth < modelsDepth)
                modelsDepth = -2; // the array has ended; a later one is not it
            break;
        case ',':
            if (depth == modelsDepth)
                expectElement = true;
            break;
        default:
            break;
        }
    }
    return lines;
}

} // namespace

QStringList ThermalModelFile::columns()
{
    QStringList list;
    for (const Column &c : Columns)
        list << QLatin1String(c.name);
    return list;
}

QByteArray ThermalModelFile::csvHeader()
{
    return columns().join(QLatin1Char(',')).toUtf8();
}

ThermalModelFile::Result ThermalModelFile::readCsv(const QByteArray &data, const QSet<QString> &reserved)
{
    Result result;
    if (data.size() > MaxFileBytes) {
        result.fatal = QStringLiteral("the file is larger than %1 MiB").arg(MaxFileBytes / (1024 * 1024));
        return result;
    }
    CsvSplitter csv(data);
    QStringList fields;
    int line = 0;
    QString problem;
    CsvSplitter::Status status = csv.next(&fields, &line, &problem);
    if (status == CsvSplitter::End) {
        result.fatal = QStringLiteral("the file is empty");
        return result;
    }
    if (status == CsvSplitter::Bad) {
        result.fatal = QStringLiteral("header row: %1").arg(problem);
        return result;
    }
    // What each column of the file is.
    QVector<int> map;
    QVector<bool> seen(ColumnCount, false);
    for (const QString &f : qAsConst(fields)) {
        const QString name = f.trimmed();
        const int index = columnIndex(name);
        if (index < 0) {
            result.fatal = QStringLiteral("header row: unknown column \"%1\" (the columns are: %2)")
                               .arg(name.left(40), columns().join(QStringLiteral(", ")));
            return result;
        }
        if (seen[index]) {
            result.fatal = QStringLiteral("header row: column \"%1\" given twice").arg(name);
            return result;
        }
        seen[index] = true;
        map.append(index);
    }
    for (int i = 0; i < ColumnCount; ++i) {
        if (Columns[i].required && !seen[i]) {
            result.fatal = QStringLiteral("header row: the column \"%1\" is missing").arg(QLatin1String(Columns[i].name));
            return result;
        }
    }

    Collector collector(result, reserved);
    while ((status = csv.next(&fields, &line, &problem)) != CsvSplitter::End) {
        if (status == CsvSplitter::Bad) {
            // Counted here because the row never reaches the collector, which does the counting
            // otherwise.
            ++result.rows;
            result.errors.append({line, QString(), problem});
            continue;
        }
        // Must come before the cells are filled, since the loop below indexes fields by the
        // header's length.
        if (fields.size() != map.size()) {
            ++result.rows;
            result.errors.append({line, QString(), QStringLiteral("%1 fields where the header has %2")
                                                       .arg(fields.size()).arg(map.size())});
            continue;
        }
        // Fresh for each row: columns the header does not name stay Missing, and nothing carries
        // over from the row before.
        Cell cells[ColumnCount];
        for (int i = 0; i < map.size(); ++i) {
            Cell &cell = cells[map.at(i)];
            cell.text = fields.at(i);
            cell.state = cell.text.isEmpty() ? Cell::Empty : Cell::String;
        }
        if (!collector.add(line, cells))
            break;
    }
    // Passing the row limit makes the whole file unusable, so models already accepted are
    // withdrawn. The errors and the row count stay.
    if (!result.fatal.isEmpty()) {
        result.models.clear();
        result.lines.clear();
    }
    return result;
}

ThermalModelFile::Result ThermalModelFile::readJson(const QByteArray &data, const QSet<QString> &reserved)
{
    Result result;
    if (data.size() > MaxFileBytes) {
        result.fatal = QStringLiteral("the file is larger than %1 MiB").arg(MaxFileBytes / (1024 * 1024));
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const int line = int(data.left(parseError.offset).count('\n')) + 1;
        result.fatal = QStringLiteral("line %1: not valid JSON (%2)").arg(line).arg(parseError.errorString());
        return result;
    }
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QLatin1String("format")).toString() != QLatin1String(FormatName)
        || !root.value(QLatin1String("models")).isArray()) {
        result.fatal = QStringLiteral("not a list of thermal models (expected an object with \"format\": \"%1\" "
                                      "and a \"models\" array)").arg(QLatin1String(FormatName));
        return result;
    }
    const QJsonValue version = root.value(QLatin1String("version"));
    // Checked apart from the comparison below, so that a missing version is not reported as a
    // newer one.
    if (!version.isDouble() || version.toDouble() < 1) {
        result.fatal = QStringLiteral("\"version\" is missing or not a number");
        return result;
    }
    if (version.toDouble() > FormatVersion) {
        result.fatal = QStringLiteral("written by a newer version of the program (version %1)")
                           .arg(shortest(version.toDouble()));
        return result;
    }
    const QJsonArray models = root.value(QLatin1String("models")).toArray();
    const QList<int> lines = modelLines(data);
    Collector collector(result, reserved);
    for (int n = 0; n < models.size(); ++n) {
        const int line = n < lines.size() ? lines.at(n) : 0;
        const QJsonValue value = models.at(n);
        if (!value.isObject()) {
            ++result.rows;
            result.errors.append({line, QString(), QStringLiteral("a model must be an object")});
            continue;
        }
        const QJsonObject object = value.toObject();
        QString unknown;
        // An unknown key refuses the model, so a misspelled optional key is reported instead of
        // silently taking its default. Only the first one found is named.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (columnIndex(it.key()) < 0) {
                unknown = it.key();
                break;
            }
        }
        if (!unknown.isEmpty()) {
            ++result.rows;
            result.errors.append({line, unknown.left(40), QStringLiteral("is not a known key")});
            continue;
        }
        Cell cells[ColumnCount];
        for (int i = 0; i < ColumnCount; ++i) {
            const QJsonValue v = object.value(QLatin1String(Columns[i].name));
            Cell &cell = cells[i];
            switch (v.type()) {
            case QJsonValue::Undefined: cell.state = Cell::Missing; break;
            case QJsonValue::Null: cell.state = Cell::Empty; break;
            case QJsonValue::String:
                // JSON is stricter than CSV: "640" in quotes is refused for a number column, while
                // the same text in a CSV cell is parsed.
                cell.state = Columns[i].kind == Text ? Cell::String : Cell::Other;
                cell.text = v.toString();
                break;
            case QJsonValue::Double:
                cell.state = Columns[i].kind == Text ? Cell::Other : Cell::Number;
                cell.number = v.toDouble();
                cell.text = shortest(cell.number);
                break;
            default: cell.state = Cell::Other; break;
            }
        }
        if (!collector.add(line, cells))
            break;
    }
    if (!result.fatal.isEmpty()) {
        result.models.clear();
        result.lines.clear();
    }
    return result;
}

ThermalModelFile::Result ThermalModelFile::read(const QByteArray &data, const QSet<QString> &reserved)
{
    // The position found only serves to pick the format; the readers get the data whole. Empty
    // data falls through to readCsv, which reports it as an empty file.
    int i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    if (i < data.size() && data[i] == '{')
        return readJson(data, reserved);
    return readCsv(data, reserved);
}

ThermalModelFile::Result ThermalModelFile::readFile(const QString &path, const QSet<QString> &reserved)
{
    Result result;
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        result.fatal = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
        return result;
    }
    if (file.size() > MaxFileBytes) {
        result.fatal = QStringLiteral("the file is larger than %1 MiB").arg(MaxFileBytes / (1024 * 1024));
        return result;
    }
    // The size was checked above, but the file may grow in between. Reading at most one byte over
    // the limit bounds the memory and still lets the reader see that the file is too large.
    const QByteArray data = file.read(MaxFileBytes + 1);
    return read(data, reserved);
}

QByteArray ThermalModelFile::toCsv(const QList<ThermalModel> &models)
{
    // Quotes only where needed: for separators, quotes, line breaks and outer spaces. A name like
    // 5" lens becomes "5"" lens".
    auto quoted = [](const QString &text) {
        if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
            && !text.contains(QLatin1Char('\r')) && text.trimmed() == text)
            return text;
        QString s = text;
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    };
    QByteArray out = csvHeader() + "\r\n";
    for (const ThermalModel &m : models) {
        // The values must stand in the order of Columns, which the header row is made from.
        // Numbers need no quoting, as QString::number uses a decimal point in any locale.
        QStringList row{quoted(m.name), quoted(m.maker), QString::number(m.resolutionWidth),
                        QString::number(m.resolutionHeight), QString::number(m.pixelSize),
                        shortest(m.focalLength), shortest(m.horizontalFov), shortest(m.verticalFov),
                        shortest(m.minimumFocus)};
        for (int i = 0; i < ThermalCriteria::Count; ++i)
            row << shortest(m.criteria.value(i));
        out += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return out;
}

QByteArray ThermalModelFile::toJson(const QList<ThermalModel> &models)
{
    // One model to a line: compact enough for the largest list the reader
    // takes, and a line number names a model.
    QByteArray out = "{\n  \"format\": \"" + QByteArray(FormatName) + "\",\n  \"version\": "
        + QByteArray::number(FormatVersion) + ",\n  \"models\": [";
    for (int n = 0; n < models.size(); ++n) {
        const ThermalModel &m = models.at(n);
        QJsonObject o;
        o.insert(QStringLiteral("name"), m.name);
        o.insert(QStringLiteral("maker"), m.maker);
        o.insert(QStringLiteral("resolution_width"), m.resolutionWidth);
        o.insert(QStringLiteral("resolution_height"), m.resolutionHeight);
        o.insert(QStringLiteral("pixel_size"), m.pixelSize);
        o.insert(QStringLiteral("focal_length"), m.focalLength);
        o.insert(QStringLiteral("horizontal_fov"), m.horizontalFov);
        o.insert(QStringLiteral("vertical_fov"), m.verticalFov);
        o.insert(QStringLiteral("min_focus"), m.minimumFocus);
        for (int i = 0; i < ThermalCriteria::Count; ++i)
            o.insert(QLatin1String(Columns[FirstCriterion + i].name), m.criteria.value(i));
        out += (n ? ",\n    " : "\n    ") + QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    out += models.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

ThermalModelFile::Format ThermalModelFile::formatOfPath(const QString &path)
{
    // Looks at the ending only and ignores case: "list.CSV" is CSV, "list.csv.bak" is JSON.
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? Csv : Json;
}

bool ThermalModelFile::writeFile(const QString &path, const QList<ThermalModel> &models, Format format,
                                 QString *error)
{
    QSaveFile file(path);
    const QByteArray data = format == Csv ? toCsv(models) : toJson(models);
    // The order matters: commit runs only after a complete write. After a failed or short write
    // the QSaveFile is destroyed uncommitted, which leaves an existing target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
