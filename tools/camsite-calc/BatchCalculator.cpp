// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchCalculator.h"

#include "CsvReader.h"
#include "JsonLineParser.h"
#include "LanguageTable.h"
#include "LineReader.h"
#include "ResultWriter.h"
#include "ThermalCase.h"
#include "VisibleCase.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

namespace {

// Error entries of the coverage engine.
constexpr int FirstErrorEntry = 51;
// Inclusive: entries 51 to 54 are four texts, which must match the four slots of the error text
// array.
constexpr int LastErrorEntry = 54;

constexpr size_t FlushThreshold = 1 << 16;

// An empty line counts as blank because the loop never runs. Only spaces and tabs are accepted as
// blank characters.
bool isBlank(std::string_view line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// substr clamps at the end of the view, so input shorter than three bytes compares unequal and
// comes back as it was.
std::string_view withoutBom(std::string_view s)
{
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    return s;
}

// The result is a view into the same bytes, so it is valid only as long as the argument's storage.
// Text of nothing but spaces and tabs becomes empty.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

const char *typeName(FieldInfo::Type type)
{
    switch (type) {
    case FieldInfo::Boolean: return "true/false";
    case FieldInfo::Integer: return "integer";
    case FieldInfo::Real: return "number";
    case FieldInfo::Text: return "text";
    }
    // Reached only by a value outside the four enumerators; the switch has no default, so a
    // compiler can warn when a new type is not handled.
    return "";
}

// Builds two parts per field: a line with name, type and unit, then the meaning, wrapped greedily
// word by word. The unit pointer is dereferenced, so a field without a unit needs an empty string,
// not null.
QString fieldLines(const std::vector<FieldInfo> &fields)
{
    QString s;
    for (const FieldInfo &f : fields) {
        QString kind = QLatin1String(typeName(f.type));
        if (*f.unit)
            kind += QStringLiteral(", ") + QString::fromUtf8(f.unit);
        s += QStringLiteral("  %1 (%2)\n").arg(QLatin1String(f.name), kind);
        // Meanings wrapped to an 80-column terminal.
        QString line;
        for (const QString &word : QString::fromUtf8(f.meaning).split(QLatin1Char(' '))) {
            // The 1 is the joining space. With 68 characters in the line, a 3-letter word makes 72
            // and stays, while a 4-letter word makes 73 and starts a new line. The six-space
            // indent brings the widest wrapped line to 78 columns. The isEmpty test keeps a word
            // longer than 72 from emitting an empty line before it.
            if (!line.isEmpty() && line.size() + 1 + word.size() > 72) {
                s += QStringLiteral("      ") + line + QLatin1Char('\n');
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        // The loop writes a line only when the next word does not fit, so the last one is still
        // pending here.
        s += QStringLiteral("      ") + line + QLatin1Char('\n');
    }
    return s;
}

// The thermal case takes no error texts; for the visible case they must already have been filled
// in by prepare().
std::unique_ptr<CalculationCase> makeCase(BatchCalculator::Kind kind,
                                          const std::array<std::string, 4> &errorTexts)
{
    if (kind == BatchCalculator::Thermal)
        return std::make_unique<ThermalCase>();
    return std::make_unique<VisibleCase>(errorTexts);
}

} // namespace

bool BatchCalculator::isValidLanguageCode(const QString &code)
{
    // Also rules out path separators and "..": the code is spliced into a path.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    // The pattern is static, so it is compiled on the first call and reused. Both parseArguments()
    // and prepare() come through here, so the code is checked again just before the path is built.
    return pattern.match(code).hasMatch();
}

// Stops at the first bad argument with a message in *error; *options may then be partly filled and
// should not be used. The list must not contain the program name, which would be read as an
// unknown calculation. When --language is repeated, the last one wins.
bool BatchCalculator::parseArguments(const QStringList &arguments, Options *options, QString *error)
{
    bool kindGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // The loop goes on after this, so a bad argument later in the list still fails even
            // when help was asked for.
            options->help = true;
        } else if (a == QLatin1String("--csv")) {
            options->csv = true;
        } else if (a == QLatin1String("--language") || a.startsWith(QLatin1String("--language="))) {
            QString code;
            if (a == QLatin1String("--language")) {
                if (i + 1 >= arguments.size()) {
                    *error = QStringLiteral("--language needs a language code, such as ENU");
                    return false;
                }
                // Advancing i consumes the code, otherwise the next round would read it as a
                // calculation name.
                code = arguments.at(++i);
            } else {
                // The prefix is 11 characters long, so "--language=ENU" gives "ENU". A bare
                // "--language=" gives an empty code, which the check below rejects because it
                // wants at least one character.
                code = a.mid(int(qstrlen("--language=")));
            }
            if (!isValidLanguageCode(code)) {
                *error = QStringLiteral("invalid language code \"%1\": give the name of a file in "
                                        "the language folder without \".xml\", such as ENU (letters, "
                                        "digits, '-' and '_' only)").arg(code);
                return false;
            }
            options->language = code;
        } else if (a == QLatin1String("visible") || a == QLatin1String("thermal")) {
            // Giving the same word twice is refused as well, since only the fact that a kind was
            // seen is tested.
            if (kindGiven) {
                *error = QStringLiteral("give only one of visible and thermal");
                return false;
            }
            kindGiven = true;
            options->kind = a == QLatin1String("visible") ? Visible : Thermal;
        } else if (a.startsWith(QLatin1Char('-'))) {
            *error = QStringLiteral("unknown option \"%1\"").arg(a);
            return false;
        } else {
            *error = QStringLiteral("unknown calculation \"%1\": use visible or thermal").arg(a);
            return false;
        }
    }
    if (!kindGiven && !options->help) {
        *error = QStringLiteral("no calculation given: use visible or thermal");
        return false;
    }
    return true;
}

// The key and result lists come from the field tables of the two cases, so a field added there
// shows up here without an edit. The surrounding prose is fixed text and has to be kept in step by
// hand.
QString BatchCalculator::helpText()
{
    // Empty texts are enough, as only the field descriptions are read and nothing is evaluated.
    // Declared before the visible case so that it outlives it.
    const std::array<std::string, 4> noTexts;
    const VisibleCase visible(noTexts);
    const ThermalCase thermal;

    QString s = QStringLiteral(
        "Usage: camsite-calc [--csv] [--language CODE] visible|thermal < cases > results\n"
        "\n"
        "Sizes many camera sites at once with the same calculations as the planner's\n"
        "window. Each case is one JSON object on one line of standard input; each\n"
        "result is one JSON object on one line of standard output, in input order.\n"
        "Empty lines are skipped. Every case starts from a fresh record: a missing key\n"
        "(or null) keeps the default, which is 0 unless said otherwise. Units: metres,\n"
        "millimetres for sensors and lenses, degrees for angles.\n"
        "\n"
        "Options:\n"
        "  --csv            read and write CSV instead: a header row of key names, one\n"
        "                   case per row (RFC 4180 quoting; an empty cell keeps the\n"
        "                   default). Each output row is the input row as given, then\n"
        "                   the result columns. Input columns named like a result\n"
        "                   column are left out and computed afresh, so a result file\n"
        "                   can be fed back in.\n"
        "  --language CODE  language of the visible error texts (default ENU), read from\n"
        "                   language/CODE.xml beside the program\n"
        "  -h, --help       show this text\n"
        "  -v, --version    show the version and the licence\n"
        "\n"
        "camsite-calc visible: visible-light coverage. Keys:\n");
    s += fieldLines(visible.inputs());
    s += QStringLiteral("Results (null when not applicable; L1 to W4 are null when the case stops\n"
                        "at the early checks of errorEntry 51 or 52):\n");
    s += fieldLines(visible.outputs());
    s += QStringLiteral("\ncamsite-calc thermal: thermal camera ranges. Keys:\n");
    s += fieldLines(thermal.inputs());
    s += QStringLiteral("Results:\n");
    s += fieldLines(thermal.outputs());
    s += QStringLiteral(
        "\nNumbers are written in the shortest form that reads back as the same value;\n"
        "a figure that is not finite is written as null (an empty cell in CSV).\n"
        "\n"
        "A line that is not valid JSON, a CSV row with the wrong number of fields, an\n"
        "unknown key, a key given twice or a value of the wrong type is reported on\n"
        "standard error with its line number and key, and gets no result line; the\n"
        "other lines are still processed. A line longer than 1 MiB is skipped. A\n"
        "quoted CSV field must close within 100 lines and 64 KiB; one that does not\n"
        "is reported as unterminated and the lines after its first line are read\n"
        "as rows again. At most 10 messages are shown for one line; input is quoted\n"
        "in them escaped and cut to 40 bytes.\n"
        "\n"
        "Exit status:\n"
        "  0  every case was calculated\n"
        "  1  the input could not be read or the results could not be written\n"
        "  2  bad arguments, a missing language file, or at least one bad case\n");
    return s;
}

BatchCalculator::BatchCalculator(const Options &options)
    : m_options(options)
{
}

BatchCalculator::~BatchCalculator() = default;

// Has to succeed before run() for a visible calculation, because it fills m_errorTexts, from which
// run() builds the case. For thermal it checks the language code and then returns without touching
// a file.
bool BatchCalculator::prepare(const QString &languageDir, QString *error)
{
    if (!isValidLanguageCode(m_options.language)) {
        *error = QStringLiteral("invalid language code \"%1\"").arg(m_options.language);
        return false;
    }
    // Only the visible calculation has texts to show.
    if (m_options.kind != Visible)
        return true;
    const QString path = languageDir + QLatin1Char('/') + m_options.language + QStringLiteral(".xml");
    // Tested before loading so that a missing file, or a directory of that name, gets its own
    // message.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("language file %1 not found").arg(path);
        return false;
    }
    // The table is only borrowed to copy four texts; the tool keeps nothing
    // else of the language.
    LanguageTable::load(path);
    // Entry numbers are used as indexes, so having entry 54 takes a count of at least 55.
    const bool complete = LanguageTable::count() > LastErrorEntry;
    if (complete) {
        // Entry 51 goes to slot 0 and entry 54 to slot 3. toStdString() makes UTF-8 copies, which
        // stay valid after the table is released.
        for (int n = FirstErrorEntry; n <= LastErrorEntry; ++n)
            m_errorTexts[size_t(n - FirstErrorEntry)] = LanguageTable::text(n).toStdString();
    }
    // Released before the result is looked at, so the success and the failure path both give the
    // table back.
    LanguageTable::release();
    if (!complete) {
        *error = QStringLiteral("language file %1 has no texts for entries %2 to %3")
                     .arg(path).arg(FirstErrorEntry).arg(LastErrorEntry);
        return false;
    }
    return true;
}

// Messages are counted for one line at a time, so all reports for a line must come in a row. With
// a limit of 10, as the help text states, a line with 13 problems prints 10 messages and holds 3,
// which reportHeld() later sums up in one message.
void BatchCalculator::report(long line, std::string_view message)
{
    // A line with thousands of bad keys says so in a few messages, not in
    // one message per key.
    if (line != m_reportLine) {
        // Must run before m_reportLine changes, since the summary names the line the held messages
        // belong to.
        reportHeld();
        m_reportLine = line;
        m_reportCount = 0;
    }
    if (++m_reportCount > MaxMessagesPerLine) {
        ++m_held;
        return;
    }
    std::string s = "camsite-calc: line " + std::to_string(line) + ": ";
    s.append(message);
    s += '\n';
    m_err->write(s.data(), qint64(s.size()));
}

// Called when report() moves to another line, and once more at the end of run(), because the last
// reported line has no successor to trigger it.
void BatchCalculator::reportHeld()
{
    if (m_held == 0)
        return;
    const std::string s = "camsite-calc: line " + std::to_string(m_reportLine) + ": "
        + std::to_string(m_held) + " more problems not shown\n";
    m_err->write(s.data(), qint64(s.size()));
    m_held = 0;
}

// The key comes from the input, so it goes through appendQuoted() instead of being written raw to
// the terminal.
void BatchCalculator::reportKey(long line, std::string_view key, std::string_view problem)
{
    std::string s = "key ";
    ResultWriter::appendQuoted(s, key);
    s += ": ";
    s.append(problem);
    report(line, s);
}

// Returns false from the first failed write onwards, even when there is nothing left to write.
// That lets the final call in run() still notice a failure from the middle of the input.
bool BatchCalculator::flush(QIODevice *out, bool force)
{
    if (m_out.empty() || (!force && m_out.size() < FlushThreshold))
        return !m_writeFailed;
    // A short write counts as a failure too. Once one has happened nothing more is sent, so the
    // output does not continue after a gap.
    if (!m_writeFailed && out->write(m_out.data(), qint64(m_out.size())) != qint64(m_out.size()))
        m_writeFailed = true;
    // Cleared after a failure as well, which keeps the buffer from growing with rows that can no
    // longer be written.
    m_out.clear();
    return !m_writeFailed;
}

// Resets the state of an earlier run, then reads the whole input and returns the exit code. m_err
// is set first because report(), reportHeld() and finish() all write through it.
int BatchCalculator::run(QIODevice *in, QIODevice *out, QIODevice *err)
{
    m_err = err;
    m_case = makeCase(m_options.kind, m_errorTexts);
    m_out.clear();
    // A row is appended while the buffer is still below 65536 bytes, so the extra 4096 let a row
    // of up to that size cross the threshold without a reallocation.
    m_out.reserve(FlushThreshold + 4096);
    m_writeFailed = false;
    m_reportLine = 0;
    m_reportCount = 0;
    m_held = 0;
    if (m_options.kind == Thermal) {
        // Cases may name the user's models; a file that cannot be read is
        // said once, and such a case then fails as an unknown model.
        QString loadError;
        ThermalCase::catalogue(&loadError);
        // Only a notice: the run carries on and the exit code is not changed by it. The file's
        // error text is quoted like other outside text.
        if (!loadError.isEmpty()) {
            std::string s = "camsite-calc: the user's models cannot be read (";
            ResultWriter::appendQuoted(s, loadError.toStdString());
            s += "); only the built-in models are known\n";
            err->write(s.data(), qint64(s.size()));
        }
    }
    const int code = m_options.csv ? runCsv(in, out) : runJson(in, out);
    reportHeld();
    // Writes what stayed below the threshold. A failure here replaces whatever code the reader
    // loop returned, and this is the one place where a write failure is reported, including those
    // that made the loops stop early.
    if (!flush(out, true)) {
        const std::string s = "camsite-calc: could not write the results\n";
        err->write(s.data(), qint64(s.size()));
        return ExitIoFailure;
    }
    return code;
}

// A bad line is reported and skipped, and only turns the final exit code into ExitBadInput. A
// result row is appended only when every member of the object was accepted, so no row rests on
// partly applied input.
int BatchCalculator::runJson(QIODevice *in, QIODevice *out)
{
    LineReader lines(in);
    JsonLineParser parser;
    const ResultWriter writer(m_case->outputs());
    std::string problem;
    bool anyBad = false;

    std::string_view line;
    while (lines.next(&line)) {
        // A byte order mark can only stand at the very start of the input, so later lines are left
        // as they are.
        if (lines.lineNumber() == 1)
            line = withoutBom(line);
        const long number = lines.lineNumber();
        // Tested before the content is looked at, since an overlong line is not to be parsed.
        if (lines.overlong()) {
            report(number, "line longer than " + std::to_string(lines.maxLineBytes()) + " bytes, skipped");
            anyBad = true;
            continue;
        }
        if (isBlank(line))
            continue;
        if (!parser.parse(line)) {
            report(number, "not valid JSON: " + parser.errorMessage());
            anyBad = true;
            continue;
        }
        // Without this, values from the previous line, or from a rejected one, would stand in for
        // keys missing here.
        m_case->reset();
        bool ok = true;
        // One bit per input field: field 3 sets 1 << 3 = 8, and a second sight of it finds that
        // bit set. Field indexes must stay below the width of unsigned, usually 32.
        unsigned seen = 0;
        for (int i = 0; i < parser.memberCount(); ++i) {
            const JsonLineParser::Member &m = parser.member(i);
            const int field = m_case->findInput(m.key);
            if (field < 0) {
                std::string s = "unknown key ";
                ResultWriter::appendQuoted(s, m.key);
                report(number, s);
                ok = false;
                // Goes on with the next member instead of leaving the line, so one pass shows its
                // other problems too.
                continue;
            }
            if (seen & (1u << unsigned(field))) {
                reportKey(number, m.key, "given twice");
                ok = false;
                continue;
            }
            // Marked before the value is tried, so a repeat is reported even when the first value
            // was rejected.
            seen |= 1u << unsigned(field);
            if (!m_case->set(field, m.value, &problem)) {
                reportKey(number, m.key, problem);
                ok = false;
            }
        }
        if (!ok) {
            anyBad = true;
            continue;
        }
        m_case->evaluate();
        writer.appendJsonRow(m_out, m_case->results());
        if (!flush(out, false))
            return ExitIoFailure;
    }
    return finish(lines.failed(), anyBad);
}

// The header row fixes what each column means, and each later row is read by that mapping. The CSV
// reader draws on the same LineReader, which is why read failures and line endings are asked of
// that object.
int BatchCalculator::runCsv(QIODevice *in, QIODevice *out)
{
    LineReader lines(in);
    CsvReader csv(lines);
    const ResultWriter writer(m_case->outputs());
    const std::vector<FieldInfo> &outputs = m_case->outputs();

    CsvReader::Status status = csv.next();
    // Input with no header row at all is a success with no output, unless reading it failed.
    if (status == CsvReader::End)
        return lines.failed() ? ExitIoFailure : ExitSuccess;
    // A broken header ends the run, because without column names no row could be understood. A
    // broken row further down costs only that row.
    if (status == CsvReader::Malformed) {
        report(csv.startLine(), "header row: " + csv.errorMessage());
        return ExitBadInput;
    }

    // What each column means: an input field, or -1 for a stale result column.
    const long headerLine = csv.startLine();
    std::vector<int> columns;
    std::vector<std::string> names;
    bool headerOk = true;
    unsigned seen = 0;
    for (int i = 0; i < csv.fieldCount(); ++i) {
        std::string_view name = csv.field(i);
        if (i == 0)
            name = withoutBom(name);
        // Keeps a copy of the name with its outer spaces for the output header, as the reader will
        // have moved on by the time rows are reported. Lookup and messages use the trimmed key.
        names.emplace_back(name);
        const std::string_view key = trimmed(name);
        // A name that is both an input and a result is taken as an input. One that is only a
        // result gives -1, so input, result, input could become {0, -1, 1}. Repeated result
        // columns are accepted, since they are dropped anyway.
        int field = m_case->findInput(key);
        if (field < 0 && m_case->findOutput(key) < 0) {
            std::string s = key.empty() ? std::string("empty column name in column ")
                    + std::to_string(i + 1)
                                        : "unknown key ";
            if (!key.empty())
                ResultWriter::appendQuoted(s, key);
            report(headerLine, s);
            headerOk = false;
        } else if (field >= 0 && (seen & (1u << unsigned(field)))) {
            reportKey(headerLine, key, "given twice");
            headerOk = false;
        }
        if (field >= 0)
            seen |= 1u << unsigned(field);
        columns.push_back(field);
    }
    // Waits until all columns were checked so that every bad name is reported. Nothing has been
    // added to m_out yet, so the output stays empty.
    if (!headerOk)
        return ExitBadInput;
    // Taken now, while the reader is still at the header; output rows keep this ending even if
    // later input lines end differently.
    const std::string lineEnd = lines.lastEndedWithCR() ? "\r\n" : "\n";

    // Says whether an input column comes before the results. If the header held nothing but result
    // names, the first result must not start with a comma.
    bool anyEchoed = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] < 0)
            continue;
        if (anyEchoed)
            m_out += ',';
        CsvReader::appendField(m_out, names[i]);
        anyEchoed = true;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (i > 0 || anyEchoed)
            m_out += ',';
        m_out += outputs[i].name;
    }
    m_out += lineEnd;

    InputValue value;
    std::string problem;
    bool anyBad = false;
    while ((status = csv.next()) != CsvReader::End) {
        // A quoted field may run over several lines, so messages name the line the row began on.
        const long number = csv.startLine();
        if (status == CsvReader::Malformed) {
            report(number, "not valid CSV: " + csv.errorMessage());
            anyBad = true;
            continue;
        }
        // Must come before the cells are read, since the loops below index the row by the header's
        // columns. Stale result columns count towards the expected number.
        if (size_t(csv.fieldCount()) != columns.size()) {
            report(number, "expected " + std::to_string(columns.size()) + " fields, found "
                               + std::to_string(csv.fieldCount()));
            anyBad = true;
            continue;
        }
        m_case->reset();
        bool ok = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            // Stale result cells are not parsed, so whatever they hold cannot make the row fail.
            if (columns[i] < 0)
                continue;
            const std::string &cell = csv.field(int(i));
            // A cell of only spaces counts as absent, like an empty one. Other cells are passed on
            // untrimmed as text, and set() has to convert them to the field's type.
            value.kind = trimmed(cell).empty() ? InputValue::Absent : InputValue::Text;
            value.text = cell;
            if (!m_case->set(columns[i], value, &problem)) {
                reportKey(number, trimmed(names[i]), problem);
                ok = false;
            }
        }
        if (!ok) {
            anyBad = true;
            continue;
        }
        m_case->evaluate();
        bool first = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0)
                continue;
            if (!first)
                m_out += ',';
            // Echoes the cell's text rather than the parsed value, so a number keeps the spelling
            // it had in the input.
            CsvReader::appendField(m_out, csv.field(int(i)));
            first = false;
        }
        // anyEchoed does the same job as in the header row, which keeps the two aligned.
        writer.appendCsvCells(m_out, m_case->results(), anyEchoed);
        m_out += lineEnd;
        if (!flush(out, false))
            return ExitIoFailure;
    }
    return finish(lines.failed(), anyBad);
}

// A read failure outranks bad cases, because the input may have been cut short and the results
// incomplete.
int BatchCalculator::finish(bool readFailed, bool anyBad)
{
    if (readFailed) {
        const std::string s = "camsite-calc: could not read the input\n";
        m_err->write(s.data(), qint64(s.size()));
        return ExitIoFailure;
    }
    return anyBad ? ExitBadInput : ExitSuccess;
}
