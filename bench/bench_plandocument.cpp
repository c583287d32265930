// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PlanData.h"
#include "PlanDocument.h"
#include "PlanReader.h"
#include "PlanWriter.h"
#include "ThermalCatalogue.h"
#include "ThermalGraphicsView.h"
#include "thermalIPCinstallWidget.h"
#include "Widget.h"

#include <QBuffer>
#include <QGraphicsPixmapItem>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Save and open of a large plan: 500 cameras, 200 lines, 50 polygons and an
// 8192 x 8192 site picture. Each should stay within half a second. The file
// alone (write, read with the picture decoded) and the whole open in the
// window (read and put on the plan) are measured apart.
class bench_PlanDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void save();
    void read();
    void readWithJpegPicture();
    void decodePictureAlone();
    void openInWindow();
    void openInWindowWithPicture();
    void pictureHandOver();
    void saveFromWindow();

private:
    PlanData m_plan;
    QByteArray m_jpeg;
    QTemporaryDir m_dir;
    QString m_path;
};

void bench_PlanDocument::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    // A site drawing: white paper with a grid of walls and some shading, as
    // a scanned plan compresses (not noise, not a flat colour).
    QImage site(8192, 8192, QImage::Format_RGB32);
    site.fill(Qt::white);
    {
        QPainter p(&site);
        p.setPen(QPen(Qt::black, 3));
        for (int i = 0; i < 8192; i += 256) {
            p.drawLine(i, 0, i, 8191);
            p.drawLine(0, i, 8191, i);
        }
        QRandomGenerator rng(7);
        for (int i = 0; i < 400; ++i)
            p.fillRect(rng.bounded(8000), rng.bounded(8000), 180, 120, QColor(220, 225, 230));
    }
    QBuffer buffer(&m_plan.picture.data);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(site.save(&buffer, "png"));
    QBuffer jpeg(&m_jpeg);
    jpeg.open(QIODevice::WriteOnly);
    QVERIFY(site.save(&jpeg, "jpeg", 85));
    m_plan.picture.format = "png";
    m_plan.picture.fileName = QStringLiteral("site.png");
    m_plan.picturePosition = QPointF(-4096, -4096);
    m_plan.metresPerPixel = 0.05;
    m_plan.scaleSet = true;
    qInfo("site picture: %lld bytes of PNG", qint64(m_plan.picture.data.size()));

    ipcInfo model;
    ThermalCatalogue::builtInModels().first().applyTo(model);
    QRandomGenerator rng(11);
    for (int i = 0; i < 500; ++i) {
        PlanCamera c;
        c.info = model;
        c.info.pixelSize = 12;
        c.info.installHeight = 4;
        c.info.pitchAngle = 10;
        c.info.horizontalAngle = rng.bounded(360);
        c.info.mode = i % 3;
        c.info.firePointWidth = c.info.firePointHeight = 1;
        c.info.targetWidth = 0.5;
        c.info.targetHeight = 1.8;
        c.info.number = i + 1;
        c.info.name = QStringLiteral("Camera-%1").arg(i + 1);
        c.info.targetColor = c.info.fireColor = c.info.detectionColor = Qt::green;
        c.info.recognitionColor = c.info.identificationColor = Qt::yellow;
        c.position = QPointF(rng.bounded(8000) - 4000, rng.bounded(8000) - 4000);
        m_plan.cameras.append(c);
    }
    for (int i = 0; i < 200; ++i)
        m_plan.lines.append(PlanLine{QLineF(rng.bounded(8000) - 4000, rng.bounded(8000) - 4000,
                                            rng.bounded(8000) - 4000, rng.bounded(8000) - 4000),
                                     Qt::black, 2});
    for (int i = 0; i < 50; ++i) {
        const QPointF o(rng.bounded(7000) - 4000, rng.bounded(7000) - 4000);
        m_plan.polygons.append(QPolygonF({o, o + QPointF(300, 0), o + QPointF(300, 200), o + QPointF(0, 250)}));
    }
    m_plan.cameraCount = 500;
    m_plan.panelMode = 6;
    m_plan.panel.cameraType = 1;
    m_plan.panel.modeIndex = 1;
    m_path = m_dir.filePath(QStringLiteral("large.camplan"));
    QVERIFY(PlanWriter::write(m_plan, m_path));
    qInfo("plan file: %lld bytes", QFileInfo(m_path).size());
}

void bench_PlanDocument::save()
{
    QBENCHMARK {
        QVERIFY(PlanWriter::write(m_plan, m_path));
    }
}

void bench_PlanDocument::read()
{
    QBENCHMARK {
        const PlanReader::Result r = PlanReader::read(m_path);
        QVERIFY(r.ok());
        QCOMPARE(r.plan.cameras.size(), 500);
    }
}

void bench_PlanDocument::readWithJpegPicture()
{
    PlanData plan = m_plan;
    plan.picture.data = m_jpeg;
    plan.picture.format = "jpeg";
    const QString path = m_dir.filePath(QStringLiteral("jpeg.camplan"));
    QVERIFY(PlanWriter::write(plan, path));
    qInfo("JPEG picture: %lld bytes", qint64(m_jpeg.size()));
    QBENCHMARK {
        QVERIFY(PlanReader::read(path).ok());
    }
}

void bench_PlanDocument::decodePictureAlone()
{
    // The share of the open that is the picture's own decoding.
    QBENCHMARK {
        const SitePicture::Decoded d = SitePicture::decode(m_plan.picture.data, "png", 0, QSize());
        QVERIFY(!d.image.isNull());
    }
}

void bench_PlanDocument::openInWindow()
{
    Widget w;
    w.resize(1600, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QBENCHMARK {
        QVERIFY(w.openPlan(m_path));
    }
    QCOMPARE(w.capturePlan().cameras.size(), 500);
}

void bench_PlanDocument::openInWindowWithPicture()
{
    // The open as above, until its picture is in place as well (drawn on a
    // worker thread while the plan is already shown and usable).
    Widget w;
    w.resize(1600, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ThermalGraphicsView *view = w.thermalPage()->view();
    QBENCHMARK {
        QVERIFY(w.openPlan(m_path));
        while (view->sitePictureDecoding())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCOMPARE(view->backgroundItem()->pixmap().size(), QSize(8000, 8000));
}

void bench_PlanDocument::pictureHandOver()
{
    // What putting the decoded picture in place costs the GUI thread, and
    // the first frame drawn with it: the stretches in which the window
    // does not answer.
    Widget w;
    w.resize(1600, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ThermalGraphicsView *view = w.thermalPage()->view();
    qint64 handOver = 0, frame = 0;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(w.openPlan(m_path));
        QCoreApplication::processEvents();
        QTest::qWait(1500);
        QElapsedTimer timer;
        timer.start();
        view->finishSitePicture();
        handOver = std::max(handOver, timer.elapsed());
        timer.start();
        view->viewport()->repaint();
        view->finishPicture();
        frame = std::max(frame, timer.elapsed());
    }
    qInfo("picture put in place: %lld ms at most; first frame with it: %lld ms at most", handOver, frame);
}

void bench_PlanDocument::saveFromWindow()
{
    Widget w;
    w.resize(1600, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPlan(m_path));
    const QString copy = m_dir.filePath(QStringLiteral("copy.camplan"));
    QBENCHMARK {
        // What Save does: take the plan from the window and write it.
        QVERIFY(PlanWriter::write(w.capturePlan(), copy));
    }
}

QTEST_MAIN(bench_PlanDocument)
#include "bench_plandocument.moc"
