// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentTexts.h"
#include "DrawingFixtures.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PictureBytes.h"
#include "PlanDocument.h"
#include "PlanFixture.h"
#include "PlanReader.h"
#include "PlanWriter.h"
#include "ThermalGraphicsView.h"
#include "Widget.h"
#include "thermalIPCinstallWidget.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QtEndian>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

// A plan whose site picture is drawn after the plan is shown: the window is
// told to draw every plan picture that way, so small pictures show it.
namespace {

QImage sitePicture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    for (int x = 8; x < size.width(); x += 24)
        p.drawLine(x, 0, x, size.height());
    return image;
}

// A JPEG broken inside its coded data but whole in its structure: a
// restart marker where the picture has no restarts ends the coded data
// early for the decoder, while the file's walk takes it as coded data.
QByteArray brokenInside(QByteArray jpeg)
{
    const int at = jpeg.indexOf("\xff\xda") + 600;
    jpeg[at - 1] = char(0x12);
    jpeg[at] = char(0xff);
    jpeg[at + 1] = char(0xd3);
    return jpeg;
}

// A PNG whose compressed data is broken, its checksum made to match: only
// decoding it finds the fault, and nothing of it can be shown.
QByteArray brokenInside(QByteArray png, int)
{
    const int idat = png.indexOf("IDAT");
    const int length = int(qFromBigEndian<quint32>(png.constData() + idat - 4));
    for (int i = 20; i < 40 && i < length; ++i)
        png[idat + 4 + i] = char(png[idat + 4 + i] ^ 0x5a);
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < length + 4; ++i) {
        crc ^= quint8(png[idat + i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(~crc, png.data() + idat + 4 + length);
    return png;
}

} // namespace

class tst_PlanPictureLater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void planShownBeforeItsPicture();
    void drawingFollowsItsPlan();
    void saveWhileDecodingKeepsPictureBytes();
    void anotherPlanDropsThePicture_data();
    void anotherPlanDropsThePicture();
    void damageFoundLateIsTold_data();
    void damageFoundLateIsTold();
    void reportAndNewPictureWaitForIt();

private:
    QString writePlan(const QString &name, const QByteArray &picture, const QByteArray &format = "png");
    ThermalGraphicsView *view() const { return w->thermalPage()->view(); }

    Widget *w = nullptr;
    QTemporaryDir m_dir;
    QTemporaryDir m_dataHome;
    QByteArray m_picture;
};

void tst_PlanPictureLater::initTestCase()
{
    QVERIFY(m_dataHome.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    m_picture = encode(sitePicture(QSize(320, 240), QColor(40, 120, 200)), "png");
}

void tst_PlanPictureLater::init()
{
    w = new Widget;
    w->setBackgroundPicturePixels(0);
    w->resize(1280, 720);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_PlanPictureLater::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    w->document()->removeRecovery();
    delete w;
    w = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString tst_PlanPictureLater::writePlan(const QString &name, const QByteArray &picture, const QByteArray &format)
{
    PlanData plan = PlanFixture::plan();
    plan.picture.data = picture;
    plan.picture.format = format;
    const QString path = m_dir.filePath(name);
    PlanWriter::write(plan, path);
    return path;
}

void tst_PlanPictureLater::planShownBeforeItsPicture()
{
    const PlanData fixture = PlanFixture::plan();
    QVERIFY(w->openPlan(writePlan(QStringLiteral("later.camplan"), m_picture)));
    // The plan is there at once; its picture's place is held by a sheet of
    // its size, which pans and zooms like the picture.
    QVERIFY(view()->sitePictureDecoding());
    QCOMPARE(w->capturePlan().cameras.size(), fixture.cameras.size());
    QCOMPARE(w->capturePlan().lines.size(), fixture.lines.size());
    QVERIFY(view()->backgroundItem()->isVisible());
    const QRectF place(fixture.picturePosition, QSizeF(320, 240));
    QCOMPARE(view()->backgroundItem()->sceneBoundingRect(), place);
    // An edit made meanwhile is the only step to undo, before and after.
    w->thermalPage()->addIpc();
    QCOMPARE(w->document()->undoStack()->count(), 1);

    QTRY_VERIFY(!view()->sitePictureDecoding());
    const QPixmap shown = view()->backgroundItem()->pixmap();
    QCOMPARE(shown.size(), QSize(320, 240));
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), QImage::fromData(m_picture).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(view()->backgroundItem()->sceneBoundingRect(), place);
    // It came with the plan: undoing the edit leaves the picture, and the
    // plan as it was read.
    QCOMPARE(w->document()->undoStack()->count(), 1);
    w->document()->undoStack()->undo();
    QCOMPARE(w->capturePlan().cameras.size(), fixture.cameras.size());
    QCOMPARE(view()->backgroundItem()->pixmap().size(), QSize(320, 240));
    QVERIFY(!w->document()->isModified());
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
}

void tst_PlanPictureLater::drawingFollowsItsPlan()
{
    // A PDF page is drawn in the background as well, at the size it was
    // drawn at when the plan was saved.
    PlanData plan = PlanFixture::plan();
    plan.picture.data = DrawingFixtures::pdf({ QSizeF(595, 420), QSizeF(842, 595) });
    plan.picture.format = "pdf";
    plan.picture.page = 1;
    plan.picture.renderSize = QSize(421, 297);
    const QString path = m_dir.filePath(QStringLiteral("drawing.camplan"));
    QVERIFY(PlanWriter::write(plan, path));
    QVERIFY(w->openPlan(path));
    QVERIFY(view()->sitePictureDecoding());
    QCOMPARE(view()->backgroundItem()->sceneBoundingRect(), QRectF(plan.picturePosition, QSizeF(421, 297)));
    QTRY_VERIFY(!view()->sitePictureDecoding());
    const QImage shown = view()->backgroundItem()->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(421, 297));
    QCOMPARE(shown.pixelColor(100, 150), DrawingFixtures::pageColour(1));
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
}

void tst_PlanPictureLater::saveWhileDecodingKeepsPictureBytes()
{
    const QString path = writePlan(QStringLiteral("save.camplan"), m_picture);
    QVERIFY(w->openPlan(path));
    QVERIFY(view()->sitePictureDecoding());
    const QString copy = m_dir.filePath(QStringLiteral("saved-early.camplan"));
    QVERIFY(PlanWriter::write(w->capturePlan(), copy));
    const PlanReader::Result again = PlanReader::read(copy);
    QVERIFY(again.ok());
    QCOMPARE(again.plan.picture.data, m_picture);
    QCOMPARE(again.plan.picture.format, QByteArray("png"));
    QCOMPARE(again.plan.picturePosition, PlanFixture::plan().picturePosition);
    QCOMPARE(again.plan.picture.image.size(), QSize(320, 240));
}

void tst_PlanPictureLater::anotherPlanDropsThePicture_data()
{
    // next: 0 a new plan, 1 a plan with another picture, 2 one without, 3 a
    // file that is no plan (the first plan stays, its picture still comes).
    QTest::addColumn<int>("next");
    QTest::addColumn<QSize>("shown");    // the picture in the end; empty for none
    QTest::addColumn<QColor>("colour");
    QTest::newRow("new plan") << 0 << QSize() << QColor();
    QTest::newRow("plan with another picture") << 1 << QSize(200, 100) << QColor(Qt::green);
    QTest::newRow("plan without a picture") << 2 << QSize() << QColor();
    QTest::newRow("file that is no plan") << 3 << QSize(1600, 1200) << QColor(Qt::red);
}

void tst_PlanPictureLater::anotherPlanDropsThePicture()
{
    QFETCH(int, next);
    QFETCH(QSize, shown);
    QFETCH(QColor, colour);
    QVERIFY(w->openPlan(writePlan(QStringLiteral("first.camplan"), encode(sitePicture(QSize(1600, 1200), Qt::red), "png"))));
    QVERIFY(view()->sitePictureDecoding());
    if (next == 0) {
        QVERIFY(w->newPlan());
    } else if (next == 3) {
        const QString path = m_dir.filePath(QStringLiteral("not a plan.camplan"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3");
        file.close();
        QVERIFY(!w->openPlan(path));
        QVERIFY(view()->sitePictureDecoding());
    } else {
        PlanData other = PlanFixture::plan();
        if (next == 1)
            other.picture.data = encode(sitePicture(QSize(200, 100), Qt::green), "png");
        else
            other.picture = SitePicture();
        const QString path = m_dir.filePath(QStringLiteral("second.camplan"));
        QVERIFY(PlanWriter::write(other, path));
        QVERIFY(w->openPlan(path));
    }
    QTRY_VERIFY(!view()->sitePictureDecoding());
    QTest::qWait(100);
    QCOMPARE(view()->backgroundItem()->isVisible(), shown.isValid());
    if (shown.isValid()) {
        QCOMPARE(view()->backgroundItem()->pixmap().size(), shown);
        QCOMPARE(view()->backgroundItem()->pixmap().toImage().pixelColor(1, 1), colour);
    }
    QVERIFY(!w->document()->isModified());
}

void tst_PlanPictureLater::damageFoundLateIsTold_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("partShown");
    const QImage site = sitePicture(QSize(320, 240), QColor(40, 120, 200));
    QTest::newRow("jpeg broken inside") << brokenInside(encode(site, "jpeg")) << QByteArray("jpeg") << true;
    QTest::newRow("png broken inside") << brokenInside(encode(site, "png"), 0) << QByteArray("png") << false;
}

void tst_PlanPictureLater::damageFoundLateIsTold()
{
    QFETCH(QByteArray, picture);
    QFETCH(QByteArray, format);
    QFETCH(bool, partShown);
    const QString path = writePlan(QStringLiteral("damaged <inside>.camplan"), picture, format);
    QVERIFY(w->openPlan(path));
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
    QTRY_VERIFY(!view()->sitePictureDecoding());
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(popup->Msg().contains(QStringLiteral("damaged &lt;inside&gt;.camplan")));
    const int entry = partShown ? DocumentTexts::PictureDamagedPartShown : DocumentTexts::PictureDamagedNotShown;
    QVERIFY2(popup->Msg().contains(LanguageTable::text(entry).toHtmlEscaped()), qPrintable(popup->Msg()));
    // The plan stays open, and its picture's bytes go with it to the file.
    QCOMPARE(w->capturePlan().cameras.size(), PlanFixture::plan().cameras.size());
    QCOMPARE(w->capturePlan().picture.data, picture);
    QVERIFY(!w->document()->isModified());
    // Where nothing could be read, the sheet keeps the picture's place.
    QVERIFY(view()->backgroundItem()->isVisible());
    QCOMPARE(view()->backgroundItem()->sceneBoundingRect().size(), QSizeF(320, 240));
}

void tst_PlanPictureLater::reportAndNewPictureWaitForIt()
{
    QVERIFY(w->openPlan(writePlan(QStringLiteral("report.camplan"), m_picture)));
    QVERIFY(view()->sitePictureDecoding());
    // The report's plan picture has the site picture in it, not the sheet.
    const QImage plan = view()->renderPlan().toImage();
    QVERIFY(!view()->sitePictureDecoding());
    QCOMPARE(plan.pixelColor(plan.width() / 2 + 3, 3), QColor(40, 120, 200));

    // A picture loaded over one still being decoded replaces the whole
    // picture, and undo brings that back.
    QVERIFY(w->openPlan(writePlan(QStringLiteral("replace.camplan"), m_picture)));
    QVERIFY(view()->sitePictureDecoding());
    const QString other = m_dir.filePath(QStringLiteral("other.png"));
    QVERIFY(sitePicture(QSize(90, 60), Qt::yellow).save(other));
    QVERIFY(view()->loadBackground(other));
    QCOMPARE(view()->backgroundItem()->pixmap().size(), QSize(90, 60));
    QCOMPARE(w->document()->undoStack()->count(), 1);
    w->document()->undoStack()->undo();
    QCOMPARE(view()->backgroundItem()->pixmap().size(), QSize(320, 240));
    QCOMPARE(view()->backgroundItem()->sceneBoundingRect(),
             QRectF(PlanFixture::plan().picturePosition, QSizeF(320, 240)));
    QVERIFY(!w->document()->isModified());
}

QTEST_MAIN(tst_PlanPictureLater)
#include "tst_planpicturelater.moc"
