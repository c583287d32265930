// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchCalculator.h"
#include "CalculationCase.h"
#include "CsvReader.h"
#include "JsonLineParser.h"
#include "LineReader.h"
#include "ResultWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <charconv>
#include <cmath>

namespace {

// Entry 53 holds a comma and quotes so that CSV output has to quote it.
const char RangeCutText[] = "Range cut, see \"L1\"";

// Entries are numbered from 0 by their position in the file, so 161 of them reach from "entry 0"
// to "entry 160", and a file of 40 ends at "entry 39" and has no entry 53. The generated wording
// lets a test tell from the text which entry was looked up.
void writeLanguageFile(const QString &path, int entries)
{
    QFile f(path);
    // QVERIFY in a helper returns from the helper alone. The failure is still recorded against the
    // running test function, but its caller carries on with the next line.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
    for (int n = 0; n < entries; ++n) {
        QByteArray text = "entry " + QByteArray::number(n);
        if (n == 53)
            text = QByteArray(RangeCutText).replace('"', "&quot;");
        xml += "  <string>" + text + "</string>\n";
    }
    xml += "</language>\n";
    f.write(xml);
}

// What a test sees of one run, whether made in this process or as a child program: the exit status
// and the raw bytes of both output streams.
struct RunResult
{
    // Stays at -1 when the program could not be started, and runProgram sets the same value after
    // a crash, so neither can pass for a real exit status.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Reads the output as one JSON object per line. A line that is not a JSON object still adds an
    // empty object to the list, so the size of the list counts output lines and a broken line
    // shows up as missing keys.
    QList<QJsonObject> objects() const
    {
        QList<QJsonObject> list;
        for (const QByteArray &line : out.split('\n')) {
            if (!line.isEmpty())
                list << QJsonDocument::fromJson(line).object();
        }
        return list;
    }
};

// A case whose range is cut: its result carries entry 53 as its error while the run still exits
// with 0. Many tests use it as a line known to be good, and some take it apart as text, so its
// first and last characters must stay the braces.
const char TypeTwoCase[] =
    "{\"modelType\":2,\"pitchAngle\":10,\"focalLength\":10,\"sensorFormat\":\"1/2.8''\","
    "\"poleHeight\":3.5,\"plateType\":1,\"resolutionWidth\":1920,\"minPixels\":120,\"maxPixels\":320}";
// A case that gives pixel ranges such as "52 - 274px" and no error entry. Put after bad lines, it
// shows that the run went on to the end of the input.
const char TypeThreeCase[] =
    "{\"modelType\":3,\"pitchAngle\":10,\"focalLength\":12,\"sensorFormat\":\"1/3''\","
    "\"poleHeight\":2.5,\"targetHeight\":1.6,\"captureDistance\":40,\"plateType\":1,"
    "\"resolutionWidth\":1920}";

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro of its own, Clang through __has_feature. The Clang
// test is nested because a preprocessor without __has_feature could not parse the call if it stood
// in the same condition as the defined() check.
#define CAMSITE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAMSITE_ASAN 1
#endif
#endif

// Builds the large inputs. The whole size is reserved first, so that millions of appends do not
// keep moving the buffer: six million copies of a 5-byte member make 30 MB.
QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray out;
    out.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// The tolerance is absolute, a thousandth of the unit compared, because the expected figures are
// written with three or four decimals. A missing or null JSON value reads as 0 and so fails
// against the non-zero figures used here, and a NaN fails against anything.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-3;
}

} // namespace

// Tests the calculator at three levels: its parsers and converters directly, whole runs in this
// process through runInProcess, and the real executable through runProgram or a shell. Qt Test
// calls initTestCase first, then the slots in the order declared, and feeds each slot the rows of
// its _data partner. The tests share just the folder, program copy and data file that initTestCase
// sets up, and later slots read them without changing them.
class tst_BatchCalculator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void jsonSyntax_data();
    void jsonSyntax();
    void jsonStringsDecode();
    void numbersRoundTrip_data();
    void numbersRoundTrip();
    void csvRecords();
    void csvMalformed_data();
    void csvMalformed();
    void conversions_data();
    void conversions();
    void arguments_data();
    void arguments();
    void languageFileProblems();

    void visibleWorkedExamples();
    void visibleCasesStartFresh();
    void sensorSizesOverrideFormat();
    void badLinesReportedOthersProcessed();
    void unknownCameraTypesRefused_data();
    void unknownCameraTypesRefused();
    void thermalModelAndOverrides();
    void csvRoundTrip();
    void csvBadRows();

    void csvStrayQuote_data();
    void csvStrayQuote();
    void longLinesSkipped_data();
    void longLinesSkipped();
    void messagesPerLineCapped();
    void messagesQuoteInputEscaped_data();
    void messagesQuoteInputEscaped();
    void programMemoryStaysBounded_data();
    void programMemoryStaysBounded();

    void programReportsFileSizeLimit();
    void programEndToEnd();
    void programThermalAndCsv();
    void programLanguageMissing();
    void programHelp();
    void thermalModelsByName();
    void programCatalogue();
    void programCatalogueUnreadable();

private:
    // Quicker than starting the program and enough for what parseArguments, prepare and run do.
    // What main adds, such as the message prefix on argument errors, the help and the other
    // commands, needs runProgram.
    RunResult runInProcess(const QStringList &args, const QByteArray &input);
    RunResult runProgram(const QString &program, const QStringList &args, const QByteArray &input);

    // Holds the language folder, the program copy and the user's data folder. It is deleted with
    // the test object, so nothing is left behind after the run.
    QTemporaryDir m_dir;
    QString m_languageDir;
    // Path of the copied executable. It has to stay in the folder that contains "language",
    // because the program looks for its texts beside itself.
    QString m_program;
};

// Sets up everything the other slots share. If a check fails here, Qt Test runs none of them, so
// they can take the files for granted.
void tst_BatchCalculator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_languageDir = m_dir.filePath(QStringLiteral("language"));
    QVERIFY(QDir().mkpath(m_languageDir));
    // The full file serves as the default language; the short one ends before the entries the
    // visible calculation needs, for languageFileProblems.
    writeLanguageFile(m_languageDir + QStringLiteral("/ENU.xml"), 161);
    writeLanguageFile(m_languageDir + QStringLiteral("/SHORT.xml"), 40);

    // A private copy of the program, so that it reads the language folder
    // written here rather than whatever texts the build carries.
    m_program = m_dir.filePath(QStringLiteral("camsite-calc"));
    QVERIFY(QFile::copy(QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc"), m_program));

    // The user's own models, in a data folder of this run's own (the tool
    // and this process read the same one).
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // Child processes inherit this environment, which is how the program finds the same models. It
    // must be set before anything in this process asks for the user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/NORVALE/camSitePlanner")));
    QFile models(data + QStringLiteral("/NORVALE/camSitePlanner/thermal-models.json"));
    QVERIFY(models.open(QIODevice::WriteOnly));
    // The name holds a comma so that CSV output has to quote it, and fire_pixels is 3 so that a
    // range computed with the default of 2 would show. The file is flushed and closed when the
    // QFile goes out of scope, before any test reads it.
    models.write("{\"format\": \"camsite-thermal-models\", \"version\": 1, \"models\": [\n"
                 " {\"name\": \"Mast, 17\", \"maker\": \"Own\", \"resolution_width\": 640,\n"
                 "  \"resolution_height\": 512, \"pixel_size\": 17, \"focal_length\": 25, \"fire_pixels\": 3}]}\n");
}

// Goes through the same three steps as main: parse the arguments, prepare, run. An error in the
// first two returns early with ExitBadInput and the bare error text, without the "camsite-calc: "
// prefix that main would put before it.
RunResult tst_BatchCalculator::runInProcess(const QStringList &args, const QByteArray &input)
{
    RunResult r;
    BatchCalculator::Options options;
    QString error;
    if (!BatchCalculator::parseArguments(args, &options, &error)) {
        r.err = error.toUtf8();
        r.exitCode = BatchCalculator::ExitBadInput;
        return r;
    }
    BatchCalculator calc(options);
    if (!calc.prepare(m_languageDir, &error)) {
        r.err = error.toUtf8();
        r.exitCode = BatchCalculator::ExitBadInput;
        return r;
    }
    // QBuffer needs a QByteArray it may modify, hence the copy of the const input. The output
    // buffers write straight into the members of r, so the result is complete as soon as run()
    // returns.
    QByteArray in = input;
    QBuffer inBuf(&in);
    QBuffer outBuf(&r.out);
    QBuffer errBuf(&r.err);
    inBuf.open(QIODevice::ReadOnly);
    outBuf.open(QIODevice::WriteOnly);
    errBuf.open(QIODevice::WriteOnly);
    r.exitCode = calc.run(&inBuf, &outBuf, &errBuf);
    return r;
}

// Runs an executable to its end with the given standard input. It starts no shell, so arguments
// such as "256*192" or names with spaces arrive as they are.
RunResult tst_BatchCalculator::runProgram(const QString &program, const QStringList &args,
                                          const QByteArray &input)
{
    RunResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return r;
    p.write(input);
    // The program reads until its input ends, so without closing the channel it would wait for
    // more. The written data is still delivered: waitForFinished sends what is queued and collects
    // both outputs meanwhile, so large results do not block the child.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // After a crash exitCode() has no meaning, so it is replaced by -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Each row is one line of input and whether the parser takes it. The refused rows are mostly
// things that looser parsers let through: single quotes, a trailing comma, a plus sign, a leading
// zero, NaN.
void tst_BatchCalculator::jsonSyntax_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("spaces everywhere") << QByteArray(" { \"a\" : 1 , \"b\" :\t-2.5e-3 } ") << true;
    QTest::newRow("nested values") << QByteArray("{\"a\":[1,{\"b\":[true,null]}],\"c\":{}}") << true;
    QTest::newRow("literals") << QByteArray("{\"a\":true,\"b\":false,\"c\":null}") << true;
    QTest::newRow("not an object") << QByteArray("[1,2]") << false;
    QTest::newRow("unclosed") << QByteArray("{\"a\":1") << false;
    QTest::newRow("trailing comma") << QByteArray("{\"a\":1,}") << false;
    QTest::newRow("text after object") << QByteArray("{\"a\":1} x") << false;
    QTest::newRow("single quotes") << QByteArray("{'a':1}") << false;
    QTest::newRow("bare word") << QByteArray("{\"a\":ten}") << false;
    QTest::newRow("leading zero") << QByteArray("{\"a\":01}") << false;
    QTest::newRow("bare decimal point") << QByteArray("{\"a\":1.}") << false;
    QTest::newRow("plus sign") << QByteArray("{\"a\":+1}") << false;
    QTest::newRow("NaN") << QByteArray("{\"a\":NaN}") << false;
    // The two ends of the range differ on purpose. 1e400 has no finite double and is refused,
    // while 1e-400 is too small for one and is taken as zero.
    QTest::newRow("overflowing number") << QByteArray("{\"a\":1e400}") << false;
    QTest::newRow("underflowing number is zero") << QByteArray("{\"a\":1e-400}") << true;
    QTest::newRow("unterminated string") << QByteArray("{\"a\":\"x}") << false;
    QTest::newRow("bad escape") << QByteArray("{\"a\":\"\\x\"}") << false;
    QTest::newRow("lone surrogate") << QByteArray("{\"a\":\"\\ud800\"}") << false;
    QTest::newRow("raw tab in string") << QByteArray("{\"a\":\"x\ty\"}") << false;
    QTest::newRow("unclosed nested array") << QByteArray("{\"a\":[1,2}") << false;
    // Properly closed and valid by the grammar, yet refused: nesting has a limit, and 200 levels
    // are past it.
    QTest::newRow("too deep") << QByteArray("{\"a\":" + QByteArray(200, '[') + QByteArray(200, ']') + "}") << false;
}

// A refusal must come with a message that starts with the column, since the caller only has the
// line number to put before it.
void tst_BatchCalculator::jsonSyntax()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    JsonLineParser parser;
    QCOMPARE(parser.parse(std::string_view(line.constData(), size_t(line.size()))), valid);
    if (!valid)
        QVERIFY(parser.errorMessage().find("column ") == 0);
}

// Covers the decoding that jsonSyntax cannot see, where the answer is just yes or no: escapes in
// keys and values, the kind given to each value, and the reuse of one parser for several lines.
void tst_BatchCalculator::jsonStringsDecode()
{
    JsonLineParser parser;
    // The raw string leaves the backslashes for the parser to decode. The key spells its "e" as an
    // escape and must come out as "key". The last two escapes form one surrogate pair: 0xD83D and
    // 0xDE00 combine to U+1F600, four bytes in UTF-8.
    const std::string line = R"({"k\u0065y":"a\"b\\c\/\n\u00e9\ud83d\ude00","n":-0.5,"x":[1]})";
    QVERIFY(parser.parse(line));
    QCOMPARE(parser.memberCount(), 3);
    QCOMPARE(QString::fromStdString(parser.member(0).key), QStringLiteral("key"));
    QCOMPARE(parser.member(0).value.kind, InputValue::String);
    QCOMPARE(QString::fromStdString(parser.member(0).value.text),
             QString::fromUtf8("a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80"));
    QCOMPARE(parser.member(1).value.kind, InputValue::Number);
    QCOMPARE(parser.member(1).value.number, -0.5);
    // An array inside a case is parsed for its syntax and then kept as a Composite, so that the
    // refusal can come later from the code that knows which key it belongs to.
    QCOMPARE(parser.member(2).value.kind, InputValue::Composite);

    // The member list is reused: a shorter line must not show stale members.
    QVERIFY(parser.parse("{\"z\":1}"));
    QCOMPARE(parser.memberCount(), 1);
}

// The texts are the shortest that read back as the same double: 0.1 stays "0.1" and does not grow
// a tail of digits, while a third needs sixteen of them. The last two rows sit at the ends of what
// a double can hold.
void tst_BatchCalculator::numbersRoundTrip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
    QTest::newRow("exact") << 8.32 << QByteArray("8.32");
    QTest::newRow("whole") << 40.0 << QByteArray("40");
    QTest::newRow("minus one") << -1.0 << QByteArray("-1");
    QTest::newRow("third") << 1.0 / 3 << QByteArray("0.3333333333333333");
    QTest::newRow("largest") << 1.7976931348623157e308 << QByteArray("1.7976931348623157e+308");
    QTest::newRow("smallest denormal") << 5e-324 << QByteArray("5e-324");
}

void tst_BatchCalculator::numbersRoundTrip()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    std::string out;
    ResultWriter::appendNumber(out, value);
    // The comparison of the text is the strict one. QCOMPARE lets two doubles differ by about one
    // part in 10^12, so the check after reading back would not notice a lost last digit.
    QCOMPARE(QByteArray::fromStdString(out), text);
    double back = 0;
    std::from_chars(out.data(), out.data() + out.size(), back);
    QCOMPARE(back, value);
}

// Reads a small sheet record by record through one LineReader. Blank lines give no record but
// still count, and a quoted field may run over a line end, so records and lines get out of step;
// startLine must keep naming the real line for the messages.
void tst_BatchCalculator::csvRecords()
{
    QByteArray data = "a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
                      "\r\n"
                      "  \t\n"
                      ",,\"two\nlines\"\n"
                      "last";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LineReader lines(&buffer);
    CsvReader csv(lines);

    QCOMPARE(csv.next(), CsvReader::Record);
    QCOMPARE(csv.fieldCount(), 3);
    QCOMPARE(QByteArray::fromStdString(csv.field(1)), QByteArray("b,c"));
    QCOMPARE(QByteArray::fromStdString(csv.field(2)), QByteArray("say \"hi\""));
    // Asked right after the first record, while the line that ended in CR LF is still the latest
    // one read. The following lines end in a bare LF.
    QVERIFY(lines.lastEndedWithCR());

    QCOMPARE(csv.next(), CsvReader::Record);
    QCOMPARE(csv.startLine(), 4L);
    QCOMPARE(csv.fieldCount(), 3);
    QVERIFY(csv.field(0).empty());
    QCOMPARE(QByteArray::fromStdString(csv.field(2)), QByteArray("two\nlines"));

    QCOMPARE(csv.next(), CsvReader::Record);
    QCOMPARE(csv.startLine(), 6L);
    QCOMPARE(QByteArray::fromStdString(csv.field(0)), QByteArray("last"));
    QCOMPARE(csv.next(), CsvReader::End);

    // The writing side: quotes are added just where a comma, a quote or a line break needs them,
    // and inner quotes are doubled. A plain cell stays as it was, which csvRoundTrip depends on.
    std::string out;
    for (const char *f : { "plain", "a,b", "say \"hi\"", "two\nlines" }) {
        CsvReader::appendField(out, f);
        out += '|';
    }
    QCOMPARE(QByteArray::fromStdString(out),
             QByteArray("plain|\"a,b\"|\"say \"\"hi\"\"\"|\"two\nlines\"|"));
}

// Two ways to break the quoting: text directly after a closing quote, and a quote that is still
// open when the input ends.
void tst_BatchCalculator::csvMalformed_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("text after closing quote") << QByteArray("\"ab\"c,d\nnext\n");
    QTest::newRow("unterminated quote") << QByteArray("\"ab,c\nd\n");
}

void tst_BatchCalculator::csvMalformed()
{
    QFETCH(QByteArray, data);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LineReader lines(&buffer);
    CsvReader csv(lines);
    QCOMPARE(csv.next(), CsvReader::Malformed);
    QVERIFY(!csv.errorMessage().empty());
}

// The rows pair a kind of input with a wanted type. Text is a CSV cell, which has no type and is
// read by its content; the other kinds come from JSON and must already have the right type. So the
// cell "0" is a valid flag, while the JSON number 1 is not.
void tst_BatchCalculator::conversions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");

    // The enum values travel as plain ints, since a test column of a type unknown to Qt's
    // meta-type system would first have to be registered.
    const int num = InputValue::Number, txt = InputValue::Text, str = InputValue::String,
              boo = InputValue::Boolean;
    const int I = FieldInfo::Integer, R = FieldInfo::Real, B = FieldInfo::Boolean;
    QTest::newRow("integral number as integer") << num << QByteArray("120.0") << 120.0 << I << true << 120.0;
    QTest::newRow("fraction as integer") << num << QByteArray("1.5") << 1.5 << I << false << 0.0;
    // A 32-bit int ends at 2147483647, so 3e9 is whole but does not fit. It must be refused, as
    // the conversion of such a double to int is undefined in C++.
    QTest::newRow("integer beyond int") << num << QByteArray("3e9") << 3e9 << I << false << 0.0;
    QTest::newRow("string as number") << str << QByteArray("10") << 0.0 << R << false << 0.0;
    QTest::newRow("bool as number") << boo << QByteArray() << 0.0 << R << false << 0.0;
    QTest::newRow("cell with spaces") << txt << QByteArray(" 42 ") << 0.0 << I << true << 42.0;
    QTest::newRow("cell with plus and exponent") << txt << QByteArray("+1.5e1") << 0.0 << R << true << 15.0;
    // The decimal comma must fail as a whole. Reading as far as the comma would turn 4,5 into 4
    // without a word.
    QTest::newRow("cell with decimal comma") << txt << QByteArray("4,5") << 0.0 << R << false << 0.0;
    QTest::newRow("cell nan") << txt << QByteArray("nan") << 0.0 << R << false << 0.0;
    QTest::newRow("cell inf") << txt << QByteArray("-inf") << 0.0 << R << false << 0.0;
    QTest::newRow("cell overflow") << txt << QByteArray("1e400") << 0.0 << R << false << 0.0;
    QTest::newRow("cell word") << txt << QByteArray("ten") << 0.0 << R << false << 0.0;
    QTest::newRow("cell true") << txt << QByteArray("true") << 0.0 << B << true << 1.0;
    QTest::newRow("cell 0") << txt << QByteArray("0") << 0.0 << B << true << 0.0;
    QTest::newRow("cell yes") << txt << QByteArray("yes") << 0.0 << B << false << 0.0;
    QTest::newRow("number as bool") << num << QByteArray("1") << 1.0 << B << false << 0.0;
}

void tst_BatchCalculator::conversions()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    QFETCH(double, number);
    QFETCH(int, type);
    QFETCH(bool, ok);
    QFETCH(double, expected);

    // Both the text and the number are filled in, as for a JSON number. For cells the number is
    // left at 0, so a converter that looked at it instead of the text would give the wrong result.
    InputValue v;
    v.kind = InputValue::Kind(kind);
    v.text = text.toStdString();
    v.number = number;
    std::string problem;
    double got = 0;
    bool result = false;
    // The three converters write to different types, so each result is brought to a double, with 1
    // and 0 for true and false, to compare with one column.
    if (type == FieldInfo::Integer) {
        int i = 0;
        result = CalculationCase::toInteger(v, &i, &problem);
        got = i;
    } else if (type == FieldInfo::Real) {
        result = CalculationCase::toReal(v, &got, &problem);
    } else {
        bool b = false;
        result = CalculationCase::toBoolean(v, &b, &problem);
        got = b ? 1 : 0;
    }
    QCOMPARE(result, ok);
    if (ok)
        QCOMPARE(got, expected);
    else
        QVERIFY(problem.find("expected") == 0 || problem.find("out of range") != std::string::npos);
}

// The language code becomes part of a file name, XYZ giving XYZ.xml, so codes with separators,
// "..", or nothing in them are refused while parsing. The accepted rows also show that options may
// follow the calculation, that both spellings of --language are known or that ENU is used without
// one.
void tst_BatchCalculator::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("language");

    QTest::newRow("visible") << QStringList{ "visible" } << true << "ENU";
    QTest::newRow("csv thermal, options after") << QStringList{ "thermal", "--csv", "--language=RUS" } << true << "RUS";
    // Help needs no calculation named, unlike a bare --csv in the next row.
    QTest::newRow("help alone") << QStringList{ "--help" } << true << "ENU";
    QTest::newRow("no calculation") << QStringList{ "--csv" } << false << "";
    QTest::newRow("two calculations") << QStringList{ "visible", "thermal" } << false << "";
    QTest::newRow("unknown option") << QStringList{ "--fast", "visible" } << false << "";
    QTest::newRow("language without code") << QStringList{ "visible", "--language" } << false << "";
    QTest::newRow("parent folder") << QStringList{ "--language", "../ENU", "visible" } << false << "";
    QTest::newRow("dot dot") << QStringList{ "--language", "..", "visible" } << false << "";
    QTest::newRow("slash") << QStringList{ "--language", "a/b", "visible" } << false << "";
    QTest::newRow("backslash") << QStringList{ "--language", "a\\b", "visible" } << false << "";
    QTest::newRow("empty code") << QStringList{ "--language=", "visible" } << false << "";
}

void tst_BatchCalculator::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, language);
    BatchCalculator::Options options;
    QString error;
    QCOMPARE(BatchCalculator::parseArguments(args, &options, &error), ok);
    if (ok)
        QCOMPARE(options.language, language);
    else
        QVERIFY(!error.isEmpty());
}

// prepare() has to find a missing or incomplete language file before any case is read, so that a
// run does not stop halfway through its results.
void tst_BatchCalculator::languageFileProblems()
{
    BatchCalculator::Options options;
    options.language = QStringLiteral("XYZ");
    QString error;
    QVERIFY(!BatchCalculator(options).prepare(m_languageDir, &error));
    QVERIFY2(error.contains(QStringLiteral("XYZ.xml")) && error.contains(QStringLiteral("not found")),
             qPrintable(error));

    options.language = QStringLiteral("SHORT");
    QVERIFY(!BatchCalculator(options).prepare(m_languageDir, &error));
    // The file ends at entry 39, and the message has to name 51 as an entry that is absent.
    // visibleCasesStartFresh shows a case that reports this entry.
    QVERIFY2(error.contains(QStringLiteral("51")), qPrintable(error));

    // The thermal calculation has no texts and needs no language file.
    options.kind = BatchCalculator::Thermal;
    // The options still name the SHORT language that failed just above, so success here comes from
    // the change of calculation alone.
    QVERIFY(BatchCalculator(options).prepare(m_languageDir, &error));
}

// Pins the figures of one case of type 2 and one of type 3. The exit status is 0 although the
// first result carries an error entry: a cut range is an outcome of the calculation, not bad
// input.
void tst_BatchCalculator::visibleWorkedExamples()
{
    const RunResult r = runInProcess({ "visible" },
                                     QByteArray(TypeTwoCase) + '\n' + TypeThreeCase + '\n');
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 2);

    QVERIFY(near(o[0]["L1"].toDouble(), 10.2225));
    QVERIFY(near(o[0]["L2"].toDouble(), 10.2225));
    QVERIFY(near(o[0]["W2"].toDouble(), 5.9438));
    QVERIFY(near(o[0]["L3"].toDouble(), 14.5559));
    // These figures hang together: 8.32 × 120 / 1920 is 0.52, and 0.52 × 1920 / 5.9438 is 167.97.
    // That fits the 120 pixels expected at W3 and, with the fraction dropped, the 167 expected at
    // W2.
    QCOMPARE(o[0]["W3"].toDouble(), 8.32);
    QVERIFY(near(o[0]["L4"].toDouble(), 182.3211));
    QCOMPARE(o[0]["maxPixelsActual"].toInt(), 167);
    QCOMPARE(o[0]["minPixelsActual"].toInt(), 120);
    QCOMPARE(o[0]["errorEntry"].toInt(), 53);
    // The text comes from entry 53 of the generated file, with the quotes that were written there
    // as XML entities turned back into plain ones.
    QCOMPARE(o[0]["error"].toString(), QString::fromUtf8(RangeCutText));
    QVERIFY(o[0]["plate"].isNull());

    // L2 gives back the captureDistance of 40 from the input, so it is compared without the
    // tolerance.
    QCOMPARE(o[1]["L2"].toDouble(), 40.0);
    QVERIFY(near(o[1]["W2"].toDouble(), 16.8864));
    QVERIFY(near(o[1]["depthExtent"].toDouble(), 18.2164));
    QCOMPARE(o[1]["plate"].toString(), QStringLiteral("52 - 274px"));
    QCOMPARE(o[1]["vehicle"].toString(), QStringLiteral("180 - 948px"));
    QCOMPARE(o[1]["face"].toString(), QStringLiteral("20 - 108px"));
    QCOMPARE(o[1]["human"].toString(), QStringLiteral("50 - 864px"));
    // Without an error both keys are null, so a reader of the output can tell this from an entry
    // numbered 0.
    QVERIFY(o[1]["errorEntry"].isNull());
    QVERIFY(o[1]["error"].isNull());
}

// Runs three cases in one go to show that nothing computed for one line leaks into the next.
void tst_BatchCalculator::visibleCasesStartFresh()
{
    // A plate case sets the diagram extents; the following face case stops at
    // the early checks and must report a fresh engine's extents, not 50 x 30.
    const QByteArray input = QByteArray(TypeTwoCase) + "\n"
        "{\"modelType\":1,\"poleHeight\":2,\"targetHeight\":2}\n"
        "{}\n";
    const RunResult r = runInProcess({ "visible" }, input);
    QCOMPARE(r.exitCode, 0);
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 3);
    // Makes sure that the first case really leaves extents behind; without them the check for 0 on
    // the second case would prove nothing.
    QCOMPARE(o[0]["depthExtent"].toDouble(), 50.0);
    // Pole and target are both 2 high, which stops the case with entry 51 before any distance is
    // worked out. The distances must then be null and not 0, which would read as a result.
    QCOMPARE(o[1]["errorEntry"].toInt(), 51);
    for (const char *key : { "L1", "W1", "L2", "W2", "L3", "W3", "L4", "W4" })
        QVERIFY2(o[1][key].isNull(), key);
    QCOMPARE(o[1]["depthExtent"].toDouble(), 0.0);
    QCOMPARE(o[1]["error"].toString(), QStringLiteral("entry 51"));
    // An empty object is a fresh record: no division by a zero lens reaches
    // the output as anything but numbers or null.
    for (const QJsonValue &v : o[2])
        QVERIFY(v.isDouble() || v.isNull());
}

void tst_BatchCalculator::sensorSizesOverrideFormat()
{
    // An explicit width beats the format, whichever comes first on the line.
    const QByteArray base = QByteArray(TypeTwoCase).chopped(1);
    const RunResult r = runInProcess(
        { "visible" },
        base + ",\"sensorWidth\":5.568}\n"
            + "{\"sensorWidth\":7.68," + base.mid(1) + "}\n"
            + "{\"sensorWidth\":5.568,\"sensorHeight\":3.132,"
            + base.mid(1).replace("\"sensorFormat\":\"1/2.8''\",", "") + "}\n");
    QCOMPARE(r.exitCode, 0);
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 3);
    // The width of 5.568 comes with the format in the first case and with an explicit height of
    // 3.132 in the third, and both must give the same L1 and W1.
    QCOMPARE(o[0]["L1"].toDouble(), o[2]["L1"].toDouble());
    QCOMPARE(o[0]["W1"].toDouble(), o[2]["W1"].toDouble());
    // Here the width of 7.68 stands before the format on the line. If the later format replaced
    // it, W1 would not come out clearly wider than in the first case.
    QVERIFY(o[1]["W1"].toDouble() > o[0]["W1"].toDouble() + 1);
}

// A bad line costs its own result and nothing more: the good first and last lines are still
// computed. The exit status tells a script that some input was refused.
void tst_BatchCalculator::badLinesReportedOthersProcessed()
{
    const QByteArray input = QByteArray(TypeTwoCase) + "\n"
        "{\"pitchAngle\": 10,\n"                       // 2: not valid JSON
        "\n"                                           // 3: skipped
        "{\"pitchAngel\": 10}\n"                       // 4: unknown key
        "{\"pitchAngle\": \"10\"}\n"                   // 5: wrong type
        "{\"minPixels\": 120.5, \"maxPixels\": 320}\n" // 6: not an integer
        "{\"sensorFormat\": \"1/4''\"}\n"              // 7: unknown format
        "{\"poleHeight\": 1, \"poleHeight\": 2}\n"     // 8: given twice
        "{\"sideMount\": 1}\n"                         // 9: number for a flag
        "   \t \r\n"                                   // 10: skipped
        + TypeThreeCase + "\n";                        // 11
    const RunResult r = runInProcess({ "visible" }, input);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 2);
    QCOMPARE(o[0]["errorEntry"].toInt(), 53);
    QCOMPARE(o[1]["plate"].toString(), QStringLiteral("52 - 274px"));

    const QList<QByteArray> messages = r.err.trimmed().split('\n');
    QCOMPARE(messages.size(), 7);
    const QList<QByteArrayList> expected = {
        { "line 2:", "JSON" },
        { "line 4:", "\"pitchAngel\"" },
        { "line 5:", "\"pitchAngle\"", "number" },
        { "line 6:", "\"minPixels\"", "integer" },
        { "line 7:", "\"sensorFormat\"", "1/4''" },
        { "line 8:", "\"poleHeight\"", "twice" },
        { "line 9:", "\"sideMount\"" },
    };
    for (int i = 0; i < expected.size(); ++i) {
        for (const QByteArray &part : expected[i])
            QVERIFY2(messages[i].contains(part), messages[i].constData());
    }
}

// The thermal rows name a valid model and pixel size, so the mode is the one thing left to refuse.
// The CSV row checks that a value read from a cell passes through the same rule.
void tst_BatchCalculator::unknownCameraTypesRefused_data()
{
    QTest::addColumn<QString>("calculation");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("visible type 0") << "visible" << QByteArray("{\"modelType\":0,\"poleHeight\":3}") << QByteArray("\"modelType\"");
    QTest::newRow("visible type 4") << "visible" << QByteArray("{\"modelType\":4,\"poleHeight\":3}") << QByteArray("\"modelType\"");
    QTest::newRow("thermal mode 3") << "thermal" << QByteArray("{\"model\":\"256*192@7mm\",\"pixelSize\":12,\"mode\":3}") << QByteArray("\"mode\"");
    QTest::newRow("thermal mode -1") << "thermal" << QByteArray("{\"model\":\"256*192@7mm\",\"pixelSize\":12,\"mode\":-1}") << QByteArray("\"mode\"");
    QTest::newRow("csv visible type 9") << "csv" << QByteArray("modelType,poleHeight\n9,3") << QByteArray("\"modelType\"");
}

// A camera type or mode the calculations do not know computes nothing; it
// is refused with a message instead of passing as a row of zeros.
void tst_BatchCalculator::unknownCameraTypesRefused()
{
    QFETCH(QString, calculation);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, key);
    const QStringList args = calculation == QLatin1String("csv") ? QStringList{ "--csv", "visible" }
                                                                 : QStringList{ calculation };
    const RunResult r = runInProcess(args, line + "\n");
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    // CSV output always has its header line, which objects() would count as an object, so that
    // format is checked by its number of lines below.
    QVERIFY2(r.objects().isEmpty() || calculation == QLatin1String("csv"), r.out.constData());
    if (calculation == QLatin1String("csv"))
        QCOMPARE(r.out.trimmed().split('\n').size(), 1); // the header only
    QVERIFY2(r.err.contains(key) && r.err.contains("expected"), r.err.constData());
}

// Looks at which value wins when a model and an explicit figure are both given, and at the
// distances that follow.
void tst_BatchCalculator::thermalModelAndOverrides()
{
    const QByteArray input =
        "{\"model\":\"256*192@3.2mm\",\"pixelSize\":12,\"pitchAngle\":10,\"installHeight\":2.5,"
        "\"firePointWidth\":1,\"firePointHeight\":1}\n"
        "{\"focalLength\":7,\"model\":\"256*192@3.2mm\",\"pixelSize\":12,\"detectionTarget\":1}\n"
        "{\"model\":\"256*192@7mm\",\"pixelSize\":12,\"mode\":2,\"targetWidth\":1,\"targetHeight\":1,"
        "\"pitchAngle\":30,\"installHeight\":10}\n"
        "{\"model\":\"320*240@9mm\"}\n";
    const RunResult r = runInProcess({ "thermal" }, input);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    QVERIFY(r.err.contains("line 4:") && r.err.contains("\"model\""));
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 3);
    // The eight results of the thermal calculation, the same names that programThermalAndCsv lists
    // after the input columns.
    QCOMPARE(o[0].keys().size(), 8);
    // With the 3.2 mm lens and 12 µm pixels, √0.9 × 3.2 / 12 / 2 × 1000 is 126.491, the formula
    // written out in thermalModelsByName. The 1 m fire gives 3.2 / 12 / 2 × 1000, which is
    // 133.333.
    QVERIFY(near(o[0]["detectionDistance"].toDouble(), 126.491));
    QVERIFY(near(o[0]["recognitionDistance"].toDouble(), 33.731));
    QVERIFY(near(o[0]["identificationDistance"].toDouble(), 16.865));
    QVERIFY(near(o[0]["fireDistance"].toDouble(), 133.333));
    QVERIFY(near(o[0]["coverageDistance"].toDouble(), 133.333));
    QVERIFY(near(o[0]["blindDistance"].toDouble(), 4.1443));
    // The explicit focal length wins over the model's 3.2 mm.
    QVERIFY(near(o[1]["detectionDistance"].toDouble(), 920.279));
    // 7 mm model, 1 m square target: 58.333 m; the ground edge at 30 degrees
    // from 10 m (half field 9.35 degrees) is nearer, about 12.14 m.
    QVERIFY(near(o[2]["targetDistance"].toDouble(), 58.333));
    // The angle adds up to 9.35 + 90 - 30 = 69.35 degrees, and 10 × tan of that is about 26.53 m.
    // This is less than the 58.333 m at which the target is seen, so it is the figure expected as
    // coverage.
    QVERIFY(near(o[2]["coverageDistance"].toDouble(),
                 10 * std::tan((9.35 + 90 - 30) * M_PI / 180)));
}

// The output of a CSV run must itself be valid input, so that a sheet can be edited and run again.
// The first input mixes in what spreadsheets write: a byte order mark, needless quotes, CR LF line
// ends and empty cells.
void tst_BatchCalculator::csvRoundTrip()
{
    const QByteArray input =
        "\xEF\xBB\xBFmodelType,\"pitchAngle\",focalLength,sensorFormat,poleHeight,plateType,"
        "resolutionWidth,minPixels,maxPixels\r\n"
        "2,\"10\",10,\"1/2.8''\",3.5,1,1920,120,320\r\n"
        "3,10,12,1/3'',2.5,1,1920,,\r\n";
    const RunResult first = runInProcess({ "visible", "--csv" }, input);
    QCOMPARE(first.exitCode, 0);
    QVERIFY2(first.err.isEmpty(), first.err.constData());
    const QList<QByteArray> rows = first.out.split('\n');
    QCOMPARE(rows.size(), 4); // three rows and the empty rest after the last line end
    // The output starts directly with the first name, so the byte order mark has been dropped and
    // the quotes around pitchAngle with it.
    QVERIFY(rows[0].startsWith("modelType,pitchAngle,focalLength,"));
    // Splitting at LF leaves the CR on each row, which shows that the output keeps the line ends
    // of the input.
    QVERIFY(rows[0].endsWith(",errorEntry,error\r"));
    // The input cells as given, then the results; the text with a comma and
    // quotes is quoted with its quotes doubled.
    QVERIFY2(rows[1].startsWith("2,10,10,1/2.8'',3.5,1,1920,120,320,10.2225"), rows[1].constData());
    QVERIFY2(rows[1].endsWith(",53,\"Range cut, see \"\"L1\"\"\"\r"), rows[1].constData());
    QVERIFY(rows[2].contains(",52 - 274px,"));

    // Feeding the result back in recomputes the result columns instead of
    // doubling them, and gives the same sheet.
    const RunResult second = runInProcess({ "visible", "--csv" }, first.out);
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.out, first.out);
}

void tst_BatchCalculator::csvBadRows()
{
    const QByteArray input = "pixelSize,focalLength,pitchAngle\n"
                             "12,3.2,10\n"
                             "12,3.2\n"           // 3: too few fields
                             "12,3.2,ten\n"       // 4: wrong type
                             "12,\"3.2\"x,10\n"   // 5: malformed quoting
                             "12,7,\"1\n0\"\n"    // 6-7: a line break inside a number
                             "12,7,10\n";         // 8
    const RunResult r = runInProcess({ "thermal", "--csv" }, input);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[1].startsWith("12,3.2,10,"));
    QVERIFY(rows[2].startsWith("12,7,10,"));
    // The message names the number of fields the header calls for, three here, where the row has
    // two.
    QVERIFY2(r.err.contains("line 3:") && r.err.contains("3 fields"), r.err.constData());
    QVERIFY(r.err.contains("line 4: key \"pitchAngle\""));
    QVERIFY(r.err.contains("line 5:"));
    QVERIFY(r.err.contains("line 6: key \"pitchAngle\""));

    // An unknown name in the header concerns every row below it, so the run stops there and not
    // even the header is written.
    const RunResult header = runInProcess({ "thermal", "--csv" }, "pixelSize,colour\n12,red\n");
    QCOMPARE(header.exitCode, int(BatchCalculator::ExitBadInput));
    QVERIFY(header.out.isEmpty());
    QVERIFY(header.err.contains("line 1: unknown key \"colour\""));
}

// A quote that is never closed would swallow the rows after it. The rows cover the ways the reader
// can notice this: a limit on lines, a limit on bytes, and the end of the input.
void tst_BatchCalculator::csvStrayQuote_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<int>("goodRows");
    QTest::addColumn<QByteArray>("where");
    const QByteArray good = "6,3.5\n";
    // More good rows than a quoted field may span, so the limit is reached.
    QTest::newRow("stray quote before many rows") << "6,\"3.5\n" + repeated(good, 300) << 300 << QByteArray("line 2:");
    QTest::newRow("stray quote on the last row") << good + "6,\"3.5\n" << 1 << QByteArray("line 3:");
    QTest::newRow("stray quote before the last rows") << "6,\"3.5\n" + repeated(good, 3) << 3 << QByteArray("line 2:");
    // Few lines, but past the byte limit of a quoted field.
    const QByteArray wide = "6," + QByteArray(30000, ' ') + "3.5\n";
    QTest::newRow("stray quote before wide rows") << "6,\"3.5\n" + repeated(wide, 4) << 4 << QByteArray("line 2:");
}

// After giving up on the quote the reader has to go back to the line after it. With 300 good rows
// behind the stray quote, the output must have 301 lines: none lost and none read twice.
void tst_BatchCalculator::csvStrayQuote()
{
    QFETCH(QByteArray, rows);
    QFETCH(int, goodRows);
    QFETCH(QByteArray, where);
    const RunResult r = runInProcess({ "visible", "--csv" }, "poleHeight,laneWidth\n" + rows);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    QCOMPARE(r.out.trimmed().split('\n').size(), 1 + goodRows);
    // One message, about the row with the stray quote.
    const QList<QByteArray> messages = r.err.trimmed().split('\n');
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(where) && messages[0].contains("unterminated"), r.err.constData());
}

// The limit applies to a line before it is parsed. The rows place the long line first, last
// without a line end, and between good CSV rows, and give it content that is valid JSON in one
// case.
void tst_BatchCalculator::longLinesSkipped_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("where");
    const QByteArray commas(int(LineReader::DefaultMaxLineBytes) + 10, ',');
    const QByteArray good = QByteArray(TypeTwoCase) + '\n';
    QTest::newRow("json, long line first") << QStringList{ "visible" } << commas + '\n' + good << QByteArray("line 1:");
    QTest::newRow("json, long line last, unended") << QStringList{ "visible" } << good + commas << QByteArray("line 2:");
    QTest::newRow("json, long object") << QStringList{ "visible" }
        << "{" + repeated("\"\":0,", 300000) + "\"\":0}\n" + good << QByteArray("line 1:");
    QTest::newRow("csv, long row") << QStringList{ "visible", "--csv" }
        << "poleHeight,laneWidth\n6,3.5\n" + commas + "\r\n6,3.5\n" << QByteArray("line 3:");
}

// A line over the limit gives a single message, not one for each field or key in it, and the lines
// around it are still computed.
void tst_BatchCalculator::longLinesSkipped()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, where);
    const RunResult r = runInProcess(args, input);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    const QList<QByteArray> messages = r.err.trimmed().split('\n');
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(where) && messages[0].contains("longer than 1048576 bytes"), r.err.constData());
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    // The header and two good rows for CSV, or the one good case for JSON. In both the output
    // shows that reading resumed at the right place.
    QCOMPARE(rows.size(), args.contains("--csv") ? 3 : 1);
}

// Each line holds 5001 unknown keys in about 25 KB, well within the line limit. Ten are reported
// and the rest summed up: 5001 - 10 = 4991.
void tst_BatchCalculator::messagesPerLineCapped()
{
    const QByteArray line = "{" + repeated("\"\":0,", 5000) + "\"\":0}\n";
    const RunResult r = runInProcess({ "visible" }, line + line + TypeTwoCase + '\n');
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    QCOMPARE(r.objects().size(), 1);
    const QList<QByteArray> messages = r.err.trimmed().split('\n');
    // Ten messages and a summary make 11 per line, so the summaries are at index 10 and 21. The
    // second line gets its own ten, which shows that the count starts again, and the good third
    // line adds nothing.
    QCOMPARE(messages.size(), 2 * (BatchCalculator::MaxMessagesPerLine + 1));
    QVERIFY2(messages[0].startsWith("camsite-calc: line 1: unknown key \"\""), messages[0].constData());
    QCOMPARE(messages[10], QByteArray("camsite-calc: line 1: 4991 more problems not shown"));
    QCOMPARE(messages[21], QByteArray("camsite-calc: line 2: 4991 more problems not shown"));
}

// Each row puts awkward text where a message will repeat it: keys, values, cells and header names.
// The third column is the form it must have in the message.
void tst_BatchCalculator::messagesQuoteInputEscaped_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("quoted");
    const QByteArray huge(100000, 'v');
    QTest::newRow("json value with a line break") << QStringList{ "visible" }
        << QByteArray("{\"sensorFormat\":\"x\\ncamsite-calc: line 99: forged\"}\n") << QByteArray("\"x\\ncamsite-calc: line 99: forged\" (known");
    QTest::newRow("json key with a line break") << QStringList{ "visible" }
        << QByteArray("{\"a\\nline 99: forged\":1}\n") << QByteArray("\"a\\nline 99: forged\"");
    QTest::newRow("json key in a syntax error") << QStringList{ "visible" }
        << QByteArray("{\"a\\rb\":tru}\n") << QByteArray("\"a\\rb\"");
    QTest::newRow("json huge value") << QStringList{ "thermal" }
        << "{\"model\":\"" + huge + "\"}\n" << "\"" + huge.left(40) + "\"...";
    // The number is repeated as it was typed, without quotes around it. The cut falls at 40 bytes
    // here as well: "1." and 38 fives.
    QTest::newRow("json huge number for an integer") << QStringList{ "visible" }
        << "{\"minPixels\":1." + QByteArray(100000, '5') + "}\n" << "1." + QByteArray(38, '5') + "...";
    QTest::newRow("csv cell over two lines") << QStringList{ "visible", "--csv" }
        << QByteArray("poleHeight\n\"6\nline 99: forged\"\n") << QByteArray("\"6\\nline 99: forged\"");
    QTest::newRow("csv header name with a tab") << QStringList{ "visible", "--csv" }
        << QByteArray("pole\tHeight\n6\n") << QByteArray("\"pole\\tHeight\"");
    // Controls beyond the C0 range reach a terminal too: the C1 controls
    // (U+009B starts a terminal command), the line and paragraph
    // separators, DEL, and bytes that are no UTF-8 at all.
    QTest::newRow("csv header name with U+009B") << QStringList{ "visible", "--csv" }
        << QByteArray("pole\xc2\x9b" "31mHeight\n6\n") << QByteArray("\"pole\\u009b31mHeight\"");
    QTest::newRow("csv header name with U+2028") << QStringList{ "visible", "--csv" }
        << QByteArray("pole\xe2\x80\xa8Height\n6\n") << QByteArray("\"pole\\u2028Height\"");
    // The literal is split after the byte because a hex escape in C++ takes in every hex digit
    // that follows, and the "3" and "1" would become part of it. A lone byte 0x9b is shown in the
    // same form as the character U+009B.
    QTest::newRow("csv header name with a raw 0x9b byte") << QStringList{ "visible", "--csv" }
        << QByteArray("pole\x9b" "31mHeight\n6\n") << QByteArray("\"pole\\u009b31mHeight\"");
    QTest::newRow("csv header name with DEL") << QStringList{ "visible", "--csv" }
        << QByteArray("pole\x7fHeight\n6\n") << QByteArray("\"pole\\u007fHeight\"");
    QTest::newRow("letters pass as they are") << QStringList{ "visible", "--csv" }
        << QByteArray("p\xc3\xb4le\n6\n") << QByteArray("\"p\xc3\xb4le\"");
    // Cut between characters, never inside one: 39 ASCII bytes, then a
    // two-byte letter across the 40-byte mark.
    QTest::newRow("cut before a whole character") << QStringList{ "visible" }
        << "{\"sensorFormat\":\"" + QByteArray(39, 'a') + "\xc3\xa9\xc3\xa9\"}\n" << "\"" + QByteArray(39, 'a') + "\"...";
}

// Besides the escaped text itself, this checks the message as a whole: one line, and under 300
// bytes even where the input has 100000.
void tst_BatchCalculator::messagesQuoteInputEscaped()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, quoted);
    const RunResult r = runInProcess(args, input);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    // One message on one line, short, with the input escaped and cut.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.size() < 300, r.err.left(300).constData());
    QVERIFY2(r.err.contains(quoted), r.err.constData());
    // None of the control characters from the rows may reach the output in raw form, whatever else
    // the message says.
    QVERIFY(!r.err.contains('\r') && !r.err.contains('\t'));
    QVERIFY(!r.err.contains("\xc2\x9b") && !r.err.contains("\xe2\x80\xa8") && !r.err.contains('\x7f'));
}

// Inputs of some 30 MB, or 500000 rows, in which a single line or a single quote would have the
// program store everything if nothing bounded it. Each holds one mistake and at least one good
// case after it.
void tst_BatchCalculator::programMemoryStaysBounded_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    // Each took tens of times its size before: far past the limit below.
    QTest::newRow("30 MB of commas") << QStringList{ "visible", "--csv" }
        << "poleHeight\n" + QByteArray(30 * 1000 * 1000, ',') + "\n6\n";
    QTest::newRow("30 MB object of empty keys") << QStringList{ "visible" }
        << "{" + repeated("\"\":0,", 6 * 1000 * 1000) + "\"\":0}\n" + TypeTwoCase + '\n';
    QTest::newRow("stray quote before 500000 rows") << QStringList{ "visible", "--csv" }
        << "poleHeight,laneWidth\n6,\"3.5\n" + repeated("6,3.5\n", 500000);
}

// Runs the executable in a shell that first lowers the limit on address space. An allocation past
// the limit fails, so the program would end by a signal or with another status than the one
// expected.
void tst_BatchCalculator::programMemoryStaysBounded()
{
#ifdef CAMSITE_ASAN
    QSKIP("AddressSanitizer reserves more address space than the limit");
#else
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    // 256 MB of address space, a few times what the program needs.
    QProcess p;
    p.start(QStringLiteral("/bin/sh"),
            QStringList{ "-c", "ulimit -v 262144 && exec \"$0\" \"$@\"", m_program } + args);
    QVERIFY(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Read before the status is checked, so that a failure can show what the program said.
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(p.exitCode() == int(BatchCalculator::ExitBadInput), err.left(500).constData());
    QVERIFY2(err.count('\n') == 1, err.left(500).constData());
    QVERIFY(!p.readAllStandardOutput().isEmpty());
#endif
}

// main ignores the signal before anything is written, which turns the limit into an ordinary write
// error that run() can report.
void tst_BatchCalculator::programReportsFileSizeLimit()
{
    // Results to a file under a file size limit: the write fails and is
    // reported; the program is not killed by SIGXFSZ.
    const QString results = m_dir.filePath(QStringLiteral("results.jsonl"));
    QProcess p;
    p.start(QStringLiteral("/bin/sh"),
            QStringList{ "-c", "ulimit -f 8 && exec \"$0\" visible > \"$1\"", m_program, results });
    QVERIFY(p.waitForStarted());
    p.write(repeated(QByteArray(TypeTwoCase) + '\n', 5000));
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), int(BatchCalculator::ExitIoFailure));
    QVERIFY(p.readAllStandardError().contains("could not write the results"));
    // Shells count ulimit -f in blocks of 512 or of 1024 bytes, so the file may end at 4 KB or 8
    // KB; the larger one is the bound.
    QVERIFY(QFileInfo(results).size() <= 8 * 1024);
}

// Takes the real program through input, calculation, messages and exit status at once. The 2 is
// written as a number because that is what scripts compare with.
void tst_BatchCalculator::programEndToEnd()
{
    const QByteArray input = QByteArray(TypeTwoCase) + "\n"
        "{\"pitchAngle\": \"steep\"}\n"
        "not json\n"
        + TypeThreeCase + "\n";
    const RunResult r = runProgram(m_program, { "visible" }, input);
    QCOMPARE(r.exitCode, 2);
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 2);
    QVERIFY(near(o[0]["L2"].toDouble(), 10.2225));
    QCOMPARE(o[0]["errorEntry"].toInt(), 53);
    QCOMPARE(o[0]["error"].toString(), QString::fromUtf8(RangeCutText));
    QCOMPARE(o[1]["plate"].toString(), QStringLiteral("52 - 274px"));
    QVERIFY2(r.err.contains("line 2: key \"pitchAngle\""), r.err.constData());
    QVERIFY(r.err.contains("line 3: not valid JSON"));

    // The program as built, with the texts it ships.
    const QString installed = QStringLiteral(CAMSITE_BIN_DIR "/camsite-calc");
    // The build may have no language folder beside its program, so this part is run only if there
    // is one. The wording of the shipped text is left open and just has to be there, while the
    // entry number must match.
    if (QFile::exists(QStringLiteral(CAMSITE_BIN_DIR "/language/ENU.xml"))) {
        const RunResult shipped = runProgram(installed, { "visible" }, QByteArray(TypeTwoCase) + '\n');
        QCOMPARE(shipped.exitCode, 0);
        const QJsonObject s = shipped.objects().value(0);
        QCOMPARE(s["errorEntry"].toInt(), 53);
        QVERIFY(!s["error"].toString().isEmpty());
    }
}

// The same thermal calculation through the program in both formats, to cover reading standard
// input and choosing the format in main's path.
void tst_BatchCalculator::programThermalAndCsv()
{
    const RunResult json = runProgram(
        m_program, { "thermal" },
        "{\"model\":\"256*192@3.2mm\",\"pixelSize\":12,\"firePointWidth\":1,\"firePointHeight\":1,"
        "\"pitchAngle\":10,\"installHeight\":2.5}\n");
    QCOMPARE(json.exitCode, 0);
    QVERIFY(near(json.objects().value(0)["fireDistance"].toDouble(), 133.333));

    const RunResult csv = runProgram(m_program, { "--csv", "thermal" },
                                     "model,pixelSize,detectionTarget\n\"256*192@7mm\",12,1\n");
    QCOMPARE(csv.exitCode, 0);
    const QList<QByteArray> rows = csv.out.trimmed().split('\n');
    QCOMPARE(rows.size(), 2);
    // The three input columns come first in their own order, then the eight results, which makes
    // the 11 cells checked below.
    QCOMPARE(rows[0], QByteArray("model,pixelSize,detectionTarget,blindDistance,coverageDistance,"
                                 "fireDistance,targetDistance,detectionDistance,recognitionDistance,"
                                 "identificationDistance,pixelsPerMetre"));
    const QList<QByteArray> cells = rows[1].split(',');
    QCOMPARE(cells.size(), 11);
    // The name was quoted in the input and needs no quotes in the output. It has no comma either,
    // so splitting the row at commas is enough here.
    QCOMPARE(cells[0], QByteArray("256*192@7mm"));
    QVERIFY(near(cells[7].toDouble(), 920.279));
}

// Both ways to name an unusable language must end before the first case is computed, so nothing
// may appear on standard output.
void tst_BatchCalculator::programLanguageMissing()
{
    const RunResult missing = runProgram(m_program, { "--language", "FRA", "visible" }, "{}\n");
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.out.isEmpty());
    QVERIFY2(missing.err.contains("FRA.xml") && missing.err.contains("not found"), missing.err.constData());

    // This path leads to a file that does exist, so "not found" could not catch it. It has to be
    // refused for its form.
    const RunResult escape = runProgram(m_program, { "--language", "../language/ENU", "visible" }, "{}\n");
    QCOMPARE(escape.exitCode, 2);
    QVERIFY(escape.out.isEmpty());
    QVERIFY(escape.err.contains("invalid language code"));
}

// The help is put together from the texts of several classes; these words stand for the keys,
// formats, units, model names and exit status a user has to be able to look up.
void tst_BatchCalculator::programHelp()
{
    const RunResult r = runProgram(m_program, { "--help" }, QByteArray());
    QCOMPARE(r.exitCode, 0);
    for (const char *word : { "sideMount", "captureDistance", "sensorFormat", "1/2.8''",
                              "pixelSize", "model", "256*192@7mm", "errorEntry", "pixelsPerMetre",
                              "degrees", "Exit status" })
        QVERIFY2(r.out.contains(word), word);
}

// Models picked by name, from the built-in list and from the user's file. Unlike in
// thermalModelAndOverrides the pixel size is left out, and has to come from the model.
void tst_BatchCalculator::thermalModelsByName()
{
    const QByteArray input =
        "{\"model\":\"640*512-12um@19mm\",\"firePointWidth\":1,\"firePointHeight\":1}\n"
        "{\"model\":\"Mast, 17\",\"firePointWidth\":1,\"firePointHeight\":1}\n"
        "{\"model\":\"Mast, 17\",\"pixelSize\":12,\"firePointWidth\":1,\"firePointHeight\":1}\n"
        "{\"model\":\"Nobody's\"}\n";
    const RunResult r = runInProcess({ "thermal" }, input);
    QCOMPARE(r.exitCode, int(BatchCalculator::ExitBadInput));
    // The message for an unknown name points to the command that lists the known ones.
    QVERIFY2(r.err.contains("line 4:") && r.err.contains("camsite-calc catalogue"), r.err.constData());
    const QList<QJsonObject> o = r.objects();
    QCOMPARE(o.size(), 3);
    // The pitch comes with the model; the default criteria give any lens
    // its ranges: 2 px across the critical size, a fire 2 px across.
    QVERIFY(near(o[0]["detectionDistance"].toDouble(), std::sqrt(0.9) * 19 / 12 / 2 * 1000));
    QVERIFY(near(o[0]["fireDistance"].toDouble(), 19.0 / 12 / 2 * 1000));
    // The user's model, with its own fire criterion of 3 px.
    QVERIFY(near(o[1]["fireDistance"].toDouble(), 25.0 / 17 / 3 * 1000));
    QVERIFY(near(o[1]["recognitionDistance"].toDouble(), std::sqrt(0.9) * 25 / 17 / 8 * 1000));
    // A pitch given wins over the model's.
    QVERIFY(near(o[2]["fireDistance"].toDouble(), 25.0 / 12 / 3 * 1000));
}

// Lists the catalogue as JSON and as CSV and compares the two. The user's model from initTestCase
// has to appear in it once, next to the built-in ones.
void tst_BatchCalculator::programCatalogue()
{
    const RunResult json = runProgram(m_program, { "catalogue" }, QByteArray());
    QCOMPARE(json.exitCode, 0);
    QVERIFY(json.err.isEmpty());
    const QList<QJsonObject> o = json.objects();
    QVERIFY(o.size() > 50);
    QCOMPARE(o[0]["name"].toString(), QStringLiteral("256*192@3.2mm"));
    QCOMPARE(o[0]["source"].toString(), QStringLiteral("built-in"));
    QCOMPARE(o[0]["min_focus"].toDouble(), 0.5);
    // The first catalogue's figures, as ever.
    QVERIFY(near(o[0]["person_detection_m"].toDouble(), 126.491));
    QVERIFY(near(o[0]["person_identification_m"].toDouble(), 16.865));
    QVERIFY(near(o[0]["fire_1m_m"].toDouble(), 133.333));
    QVERIFY(near(o[0]["target_0.5x1.8m_m"].toDouble(), 1.8 * 3.2 / 12 / 22 * 1000));
    int users = 0;
    for (const QJsonObject &m : o) {
        if (m["source"].toString() != QLatin1String("user"))
            continue;
        ++users;
        QCOMPARE(m["name"].toString(), QStringLiteral("Mast, 17"));
        QCOMPARE(m["pixel_size"].toInt(), 17);
        // Half the sensor is 640 × 0.017 / 2 = 5.44 mm, over a 25 mm lens, which is the 10.88 / 50
        // in the formula. That gives about 24.552 degrees, rounded to three decimals as the
        // listing does.
        QCOMPARE(m["horizontal_fov"].toDouble(), std::round(2 * std::atan(640 * 0.017 / 50) * 180 / M_PI * 1000) / 1000);
        QVERIFY(near(m["fire_1m_m"].toDouble(), 25.0 / 17 / 3 * 1000));
    }
    QCOMPARE(users, 1);

    // The same as a table a spreadsheet reads, its columns those a
    // catalogue file imports (plus source and the ranges).
    const RunResult csv = runProgram(m_program, { "catalogue", "--csv" }, QByteArray());
    QCOMPARE(csv.exitCode, 0);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(csv.out);
    // Closing flushes the data for the other process to read. The file itself stays on disk until
    // the QTemporaryFile is destroyed.
    file.close();
    QProcess py;
    // A CSV reader from outside this code base checks the quoting independently: "Mast, 17" comes
    // back whole only if its comma was quoted. newline='' leaves the line ends to Python's csv
    // module, as it requires.
    py.start(QStringLiteral("python3"),
             { QStringLiteral("-c"),
               QStringLiteral("import csv,sys\n"
                              "r=list(csv.DictReader(open(sys.argv[1],newline='')))\n"
                              "u=[x for x in r if x['source']=='user'][0]\n"
                              "print(len(r), len(r[0]), u['name'], u['fire_pixels'], r[1]['name'])"),
               file.fileName() });
    QVERIFY(py.waitForFinished(20000));
    // The printed figures are the number of rows, which must equal the JSON count, the 27 columns,
    // the user's model with its criterion, and the name of the second row.
    QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
             QStringLiteral("%1 27 Mast, 17 3 256*192@7mm").arg(o.size()));

    // JSON is what the command writes without an option, so there is no --json, and the message
    // must name the argument it refused.
    const RunResult bad = runProgram(m_program, { "catalogue", "--json" }, QByteArray());
    QCOMPARE(bad.exitCode, 2);
    QVERIFY(bad.err.contains("--json"));
}

// A user's file that is not JSON must not hide the built-in models. They are still listed, while
// the message and the exit status report the problem.
void tst_BatchCalculator::programCatalogueUnreadable()
{
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("NORVALE/camSitePlanner"))));
    QFile models(data.filePath(QStringLiteral("NORVALE/camSitePlanner/thermal-models.json")));
    QVERIFY(models.open(QIODevice::WriteOnly));
    models.write("name,resolution_width\n");
    models.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for this one process, so the broken file stays out of the data folder that the other
    // tests use.
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    p.setProcessEnvironment(env);
    p.start(m_program, { QStringLiteral("catalogue") });
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains("cannot be read") && err.contains("only the built-in models"), err.constData());
    QVERIFY(p.readAllStandardOutput().count('\n') > 50);
}

// A main with a QCoreApplication, so the tests run without a display. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_BatchCalculator)
#include "tst_batchcalculator.moc"
