/*
 * Checks the order, count and arguments of the signals a painterWidget sends while it repaints.
 * Most tests follow one path: store a scene with setSceneParam, force a repaint with grab, then
 * compare what a signal spy or the recording subclass collected. That subclass puts signals and
 * drawing into one list, so their relative order can be tested as well as their number. The
 * expected error texts come from the process-wide LanguageTable, which has to be loaded before the
 * first test and is released after the last.
 */
#include "painterWidget.h"

#include "LanguageTable.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "SceneExamples.h"

using namespace SceneExamples;

namespace {

// Records every signal of the widget, and the drawing, in the order they
// happen within a repaint.
class recordingPainterWidget : public painterWidget
{
public:
    // The receiver lives in the same thread as the sender, so each lambda runs inside the emit
    // itself and the list keeps the true order. The class needs no Q_OBJECT because it declares no
    // signals or slots of its own.
    recordingPainterWidget()
    {
        connect(this, &painterWidget::RangeValueSignal, this,
                [this] { events << QStringLiteral("range"); });
        connect(this, &painterWidget::IdentificationPixelValue, this,
                [this] { events << QStringLiteral("pixels"); });
        connect(this, &painterWidget::error, this, [this] { events << QStringLiteral("error"); });
    }

    QStringList events;
    // Copy of the result handed to the latest drawScene call, which stays readable after the
    // repaint has ended.
    CoverageResult drawn;

protected:
    void drawScene(QPainter &painter, const CoverageResult &result) override
    {
        // The base class draws first, so "draw" is logged after anything it might emit while
        // drawing.
        painterWidget::drawScene(painter, result);
        events << QStringLiteral("draw");
        drawn = result;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. A slot ending in _data supplies the rows for the slot of the same name.
class tst_PainterWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void freshWidget();
    void setSceneParamOnlySchedules();
    void emissions_data();
    void emissions();
    void rangeArguments();
    void pixelTexts();
    void extentsKeptAcrossEarlyStop();
    void repaintsWhenShown();

private:
    // Holds the substitute language file when one is written, and deletes it together with the
    // test object.
    QTemporaryDir m_dir;
};

void tst_PainterWidget::initTestCase()
{
    QString path = QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml");
    // Without the real language file, a substitute with 161 entries, "text 0" to "text 160", is
    // written, just enough for the count check below.
    if (!QFile::exists(path)) {
        QVERIFY(m_dir.isValid());
        path = m_dir.filePath(QStringLiteral("ENU.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n");
        for (int i = 0; i < 161; ++i)
            file.write(QStringLiteral("<string>text %1</string>\n").arg(i).toUtf8());
        file.write("</language>\n");
    }
    LanguageTable::release();
    LanguageTable::load(path);
    QVERIFY(LanguageTable::count() >= 161);
    // These are the entries the tests expect as error texts. An empty one would look the same as
    // the empty string that reports no error.
    for (int n = 51; n <= 54; ++n)
        QVERIFY(!LanguageTable::text(n).isEmpty());
}

void tst_PainterWidget::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_PainterWidget::freshWidget()
{
    recordingPainterWidget w;
    QVERIFY(w.hasMouseTracking());
    QCOMPARE(w.sceneParameters().laneCount, 1);
    QCOMPARE(w.sceneParameters().modelType, 0);
    QCOMPARE(w.sceneParameters().focalLength, 0.0);

    // The empty record divides by a zero focal length; it must still paint
    // plain numbers and no error.
    QSignalSpy range(&w, &painterWidget::RangeValueSignal);
    QSignalSpy error(&w, &painterWidget::error);
    w.resize(400, 300);
    // grab renders the widget synchronously without showing it, so the signals have arrived when
    // it returns and no event loop is needed.
    w.grab();
    QCOMPARE(w.events, QStringList({"range", "draw", "error"}));
    QCOMPARE(range.count(), 1);
    for (const QVariant &v : range.first())
        QVERIFY(std::isfinite(v.toDouble()));
    QCOMPARE(error.first().first().toString(), QString());
}

void tst_PainterWidget::setSceneParamOnlySchedules()
{
    recordingPainterWidget w;
    w.resize(400, 300);
    w.setSceneParam(with(plateExample(), [](sceneParam &p) { p.laneCount = 2; }));
    QCOMPARE(w.sceneParameters().laneCount, 2);
    // The widget was never shown and no event loop has run, so any event here would mean that
    // setSceneParam computes or emits by itself.
    QVERIFY(w.events.isEmpty());
    QVERIFY(!w.engine().result().computed);

    w.grab();
    QVERIFY(w.engine().result().computed);
    // Every repaint reports again, even with nothing changed.
    w.grab();
    QCOMPARE(w.events.count(QStringLiteral("error")), 2);
}

void tst_PainterWidget::emissions_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("entry");

    // The three sequences a repaint can give here: a finished calculation, one that also reports
    // pixel texts, and one that stops early and so sends no range. The error signal closes all
    // three, even when there is nothing to report.
    const QStringList plain = {"range", "draw", "error"};
    const QStringList general = {"range", "pixels", "draw", "error"};
    const QStringList stopped = {"draw", "error"};

    QTest::newRow("plate, range cut") << plateExample() << plain << 53;
    QTest::newRow("plate fits") << with(plateExample(), [](sceneParam &p) {
        p.minPixels = 60;
        p.maxPixels = 150;
    }) << plain << 0;
    QTest::newRow("general fits") << generalExample() << general << 0;
    QTest::newRow("general, capture outside")
        << with(generalExample(), [](sceneParam &p) { p.captureDistance = 5; }) << general << 54;
    // Entry 51 is expected here with a stopped calculation and in the last row with a finished
    // one, so the entry alone does not tell the two apart; the event list does.
    QTest::newRow("face target above pole") << with(plateExample(), [](sceneParam &p) {
        p.modelType = 1;
        p.targetHeight = 3.5;
    }) << stopped << 51;
    QTest::newRow("side mount pan too wide") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 45;
        p.focalLength = 2.7;
    }) << stopped << 52;
    QTest::newRow("face range outside view") << with(plateExample(), [](sceneParam &p) {
        p.modelType = 1;
        p.targetHeight = 1.6;
    }) << plain << 51;
}

void tst_PainterWidget::emissions()
{
    QFETCH(sceneParam, param);
    QFETCH(QStringList, events);
    QFETCH(int, entry);

    recordingPainterWidget w;
    w.resize(400, 300);
    w.setSceneParam(param);
    QSignalSpy error(&w, &painterWidget::error);
    w.grab();
    QCOMPARE(w.events, events);
    QCOMPARE(error.count(), 1);
    // Entry 0 stands for no error and must arrive as an empty string; it is not looked up in the
    // table.
    QCOMPARE(error.first().first().toString(), entry ? LanguageTable::text(entry) : QString());
    QCOMPARE(w.drawn.errorEntry, entry);
}

void tst_PainterWidget::rangeArguments()
{
    painterWidget w;
    w.resize(400, 300);
    w.setSceneParam(plateExample());
    QSignalSpy range(&w, &painterWidget::RangeValueSignal);
    w.grab();
    QCOMPARE(range.count(), 1);
    const QList<QVariant> args = range.first();
    // Listed in the order of the signal's arguments. The last two belong to the far edge, the pair
    // that turns to -1 below.
    const double expected[] = {10.2225, 5.6919, 10.2225, 5.9438, 14.5559, 8.32, 182.3211, 101.5164};
    QCOMPARE(args.size(), 8);
    // The tolerance is half a unit of the fourth decimal: for 10.2225, a value of 10.22254 passes
    // and 10.2226 fails. The message names the index that failed.
    for (int i = 0; i < 8; ++i)
        QVERIFY2(std::fabs(args.at(i).toDouble() - expected[i]) < 5e-5, qPrintable(QString::number(i)));

    // No far edge travels as -1.
    w.setSceneParam(with(generalExample(), [](sceneParam &p) { p.pitchAngle = 5; }));
    w.grab();
    QCOMPARE(range.count(), 2);
    QCOMPARE(range.last().at(6).toDouble(), -1.0);
    QCOMPARE(range.last().at(7).toDouble(), -1.0);
}

void tst_PainterWidget::pixelTexts()
{
    painterWidget w;
    w.resize(400, 300);
    QSignalSpy pixels(&w, &painterWidget::IdentificationPixelValue);

    w.setSceneParam(generalExample());
    w.grab();
    QCOMPARE(pixels.count(), 1);
    // Each text gives the far value first and the near one second: in "52 - 274px", 52 belongs to
    // the far edge and 274 to the near edge.
    QCOMPARE(pixels.first(), QList<QVariant>({QStringLiteral("52 - 274px"), QStringLiteral("180 - 948px"),
                                              QStringLiteral("20 - 108px"), QStringLiteral("50 - 864px")}));

    // Capture distance outside the view: the texts are still the view's.
    w.setSceneParam(with(generalExample(), [](sceneParam &p) { p.captureDistance = 60; }));
    w.grab();
    QCOMPARE(pixels.count(), 2);
    QCOMPARE(pixels.last(), pixels.first());

    // No far edge: every far value is 0.
    w.setSceneParam(with(generalExample(), [](sceneParam &p) { p.pitchAngle = 5; }));
    w.grab();
    QCOMPARE(pixels.count(), 3);
    for (const QVariant &text : pixels.last())
        QVERIFY2(text.toString().startsWith(QLatin1String("0 - ")), qPrintable(text.toString()));
}

void tst_PainterWidget::extentsKeptAcrossEarlyStop()
{
    recordingPainterWidget w;
    w.resize(400, 300);
    w.setSceneParam(generalExample());
    w.grab();
    const double depth = w.engine().result().depthExtent;
    QVERIFY(std::fabs(depth - 18.2164) < 5e-5);

    // A pole height of 0 stops the calculation before it sets new extents, so both the drawn
    // result and the engine must still hold the 18.2164 of the general scene.
    w.setSceneParam(with(plateExample(), [](sceneParam &p) { p.poleHeight = 0; }));
    w.grab();
    QVERIFY(!w.drawn.computed);
    QCOMPARE(w.drawn.depthExtent, depth);
    QCOMPARE(w.engine().result().depthExtent, depth);
}

void tst_PainterWidget::repaintsWhenShown()
{
    recordingPainterWidget w;
    QSignalSpy error(&w, &painterWidget::error);
    w.resize(400, 300);
    w.setSceneParam(plateExample());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window system may ask for more than one paint, so the test sets a lower bound instead of
    // an exact count.
    QTRY_VERIFY(error.count() >= 1);
    QCOMPARE(error.last().first().toString(), LanguageTable::text(53));

    // No event loop runs between this line and setSceneParam, so the next report counted must
    // already come from the new scene.
    const int before = error.count();
    w.setSceneParam(generalExample());
    QTRY_VERIFY(error.count() > before);
    QCOMPARE(error.last().first().toString(), QString());
    QVERIFY(w.events.contains(QStringLiteral("pixels")));
}

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// rather than in a header.
QTEST_MAIN(tst_PainterWidget)
#include "tst_painterwidget.moc"
