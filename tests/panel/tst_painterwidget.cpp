// SPDX-License-Identifier: GPL-3.0-or-later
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
// happen.
class recordingPainterWidget : public painterWidget
{
public:
    recordingPainterWidget()
    {
        // The base constructor has finished before these connections are made. Sender and receiver
        // are the same object, so the calls are direct and the list has the order of emission.
        connect(this, &painterWidget::RangeValueSignal, this,
                [this] { events << QStringLiteral("range"); });
        connect(this, &painterWidget::IdentificationPixelValue, this,
                [this] { events << QStringLiteral("pixels"); });
        connect(this, &painterWidget::rangeUnavailable, this,
                [this] { events << QStringLiteral("unavailable"); });
        connect(this, &painterWidget::error, this, [this] { events << QStringLiteral("error"); });
    }

    QStringList events;
    // Copy of the result passed to the latest drawScene(); it keeps its default values until the
    // first paint.
    CoverageResult drawn;

protected:
    void drawScene(QPainter &painter, const CoverageResult &result) override
    {
        // The base class draws first, so a signal sent from inside the drawing would come before
        // "draw" in the list and fail the comparisons.
        painterWidget::drawScene(painter, result);
        events << QStringLiteral("draw");
        drawn = result;
    }
};

} // namespace

// Drives the widget through setSceneParam() and grab(), and checks which signals go out, in which
// order and with what arguments. The examples from SceneExamples are starting records, and with()
// changes a few fields of one. Q_OBJECT in a .cpp file needs the .moc include at the end.
class tst_PainterWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void freshWidget();
    void setSceneParamComputes();
    void emissions_data();
    void emissions();
    void rangeArguments();
    void pixelTexts();
    void extentsKeptAcrossEarlyStop();
    void hiddenWidgetReports();

private:
    // Holds the language file that initTestCase() writes when the source tree has none.
    QTemporaryDir m_dir;
};

// Loads the English texts once for all tests here. Without the source tree's file it writes one
// whose entries read "text 0" to "text 160", which is enough because the tests compare with
// LanguageTable::text() and not with fixed wording.
void tst_PainterWidget::initTestCase()
{
    QString path = QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml");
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
    // These are the entries emissions() expects as errors. An empty one could not be told from the
    // empty text that means no error.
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
    // plain numbers.
    w.resize(400, 300);
    // grab() renders the widget into a pixmap without showing it, so the paint code runs although
    // no window is open.
    w.grab();
    // Painting a widget that was never given a record sends no signal at all.
    QCOMPARE(w.events, QStringList({"draw"}));
    for (double v : {w.drawn.L1, w.drawn.W1, w.drawn.L4, w.drawn.W4})
        QVERIFY(std::isfinite(v));
    QCOMPARE(w.drawn.errorEntry, 0);
}

void tst_PainterWidget::setSceneParamComputes()
{
    recordingPainterWidget w;
    w.resize(400, 300);
    w.setSceneParam(with(plateExample(), [](sceneParam &p) { p.laneCount = 2; }));
    // The setter has stored the record by the time it returns.
    QCOMPARE(w.sceneParameters().laneCount, 2);
    // Computed and reported without any painting.
    QCOMPARE(w.events, QStringList({"range", "error"}));
    // result() is ready before the first paint, so callers need not wait for one.
    QVERIFY(w.result().computed);

    // A repaint only draws what was computed, and reports nothing again.
    w.grab();
    w.grab();
    QCOMPARE(w.events, QStringList({"range", "error", "draw", "draw"}));
    QCOMPARE(w.drawn.L1, w.result().L1);
}

// Each row gives a record, the signals it must cause in order, and the language entry of its
// error, where 0 stands for none.
void tst_PainterWidget::emissions_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("entry");

    // The error signal ends every sequence, also when there is nothing to report; pixel texts come
    // only with the general example. A stopped calculation sends "unavailable" in place of its
    // figures.
    const QStringList plain = {"range", "error"};
    const QStringList general = {"range", "pixels", "error"};
    const QStringList stopped = {"unavailable", "error"};

    QTest::newRow("plate, range cut") << plateExample() << plain << 53;
    QTest::newRow("plate fits") << with(plateExample(), [](sceneParam &p) {
        p.minPixels = 60;
        p.maxPixels = 150;
    }) << plain << 0;
    QTest::newRow("general fits") << generalExample() << general << 0;
    // An error entry does not mean missing figures: range and pixels are still sent here beside
    // entry 54.
    QTest::newRow("general, capture outside")
        << with(generalExample(), [](sceneParam &p) { p.captureDistance = 5; }) << general << 54;
    QTest::newRow("face target above pole") << with(plateExample(), [](sceneParam &p) {
        p.modelType = 1;
        p.targetHeight = 3.5;
    }) << stopped << 51;
    QTest::newRow("side mount pan too wide") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 45;
        p.focalLength = 2.7;
    }) << stopped << 52;
    // The same entry 51 as the row with target height 3.5, but here the range is sent. The entry
    // alone does not tell whether the calculation stopped.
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
    QSignalSpy error(&w, &painterWidget::error);
    w.setSceneParam(param);
    QCOMPARE(w.events, events);
    QCOMPARE(error.count(), 1);
    // The signal carries the text, not the number. Entry 0 is never looked up, since it means that
    // an empty text is expected.
    QCOMPARE(error.first().first().toString(), entry ? LanguageTable::text(entry) : QString());
    w.grab();
    // The drawing gets the number itself, and must agree with the text already sent.
    QCOMPARE(w.drawn.errorEntry, entry);
}

void tst_PainterWidget::rangeArguments()
{
    painterWidget w;
    QSignalSpy range(&w, &painterWidget::RangeValueSignal);
    w.setSceneParam(plateExample());
    QCOMPARE(range.count(), 1);
    const QList<QVariant> args = range.first();
    // Written to four decimals, hence the tolerance of half a unit in the last one: 10.2225
    // accepts values between 10.22245 and 10.22255.
    const double expected[] = {10.2225, 5.6919, 10.2225, 5.9438, 14.5559, 8.32, 182.3211, 101.5164};
    QCOMPARE(args.size(), 8);
    for (int i = 0; i < 8; ++i)
        QVERIFY2(std::fabs(args.at(i).toDouble() - expected[i]) < 5e-5, qPrintable(QString::number(i)));

    // No far edge travels as -1.
    w.setSceneParam(with(generalExample(), [](sceneParam &p) { p.pitchAngle = 5; }));
    QCOMPARE(range.count(), 2);
    // Arguments 6 and 7 are the far edge's; in the plate example above they are 182.3211 and
    // 101.5164.
    QCOMPARE(range.last().at(6).toDouble(), -1.0);
    QCOMPARE(range.last().at(7).toDouble(), -1.0);
}

void tst_PainterWidget::pixelTexts()
{
    painterWidget w;
    w.resize(400, 300);
    QSignalSpy pixels(&w, &painterWidget::IdentificationPixelValue);

    w.setSceneParam(generalExample());
    QCOMPARE(pixels.count(), 1);
    // Each text gives the far value first and the near one second: "52 – 274 px" is 52 pixels at
    // the far edge and 274 at the near one. The dash is U+2013 with a space on either side, and is
    // compared exactly.
    QCOMPARE(pixels.first(), QList<QVariant>({QStringLiteral("52 – 274 px"), QStringLiteral("180 – 948 px"),
                                              QStringLiteral("20 – 108 px"), QStringLiteral("50 – 864 px")}));

    // Capture distance outside the view: the texts are still the view's.
    w.setSceneParam(with(generalExample(), [](sceneParam &p) { p.captureDistance = 60; }));
    QCOMPARE(pixels.count(), 2);
    QCOMPARE(pixels.last(), pixels.first());

    // No far edge: every far value is 0.
    w.setSceneParam(with(generalExample(), [](sceneParam &p) { p.pitchAngle = 5; }));
    QCOMPARE(pixels.count(), 3);
    for (const QVariant &text : pixels.last())
        QVERIFY2(text.toString().startsWith(QStringLiteral("0 \u2013 ")), qPrintable(text.toString()));
}

// A record that stops the calculation early must leave the extents of the previous result in
// place, so the result may not be cleared as a whole when a new record arrives.
void tst_PainterWidget::extentsKeptAcrossEarlyStop()
{
    recordingPainterWidget w;
    w.resize(400, 300);
    w.setSceneParam(generalExample());
    w.grab();
    const double depth = w.engine().result().depthExtent;
    // Pins the extent to a known figure that is not zero, so that a kept value can be told from a
    // reset one below.
    QVERIFY(std::fabs(depth - 18.2164) < 5e-5);

    w.setSceneParam(with(plateExample(), [](sceneParam &p) { p.poleHeight = 0; }));
    w.grab();
    QVERIFY(!w.drawn.computed);
    // Checked in the result handed to the drawing and again in the engine's own, since both have
    // to keep the old extent.
    QCOMPARE(w.drawn.depthExtent, depth);
    QCOMPARE(w.engine().result().depthExtent, depth);
}

void tst_PainterWidget::hiddenWidgetReports()
{
    // A diagram that never gets painted (no room, another page showing)
    // still reports the figures of its current record.
    recordingPainterWidget w;
    QSignalSpy range(&w, &painterWidget::RangeValueSignal);
    QSignalSpy error(&w, &painterWidget::error);
    w.setSceneParam(plateExample());
    w.setSceneParam(generalExample());
    QVERIFY(!w.isVisible());
    // No grab() in this test: it would paint the hidden widget and add a "draw".
    QVERIFY(!w.events.contains(QStringLiteral("draw")));
    QCOMPARE(range.count(), 2);
    QVERIFY(std::fabs(range.last().at(0).toDouble() - w.result().L1) < 1e-12);
    // The last record fits its view, so its error signal carries an empty text, which takes back
    // the one sent for the plate record.
    QCOMPARE(error.last().first().toString(), QString());
    // Can only come from the second record, as a plate record sends no pixel texts.
    QVERIFY(w.events.contains(QStringLiteral("pixels")));
}

QTEST_MAIN(tst_PainterWidget)
#include "tst_painterwidget.moc"
