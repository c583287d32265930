// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingFixtures.h"
#include "DrawingScale.h"
#include "DrawingTexts.h"
#include "KXClientBaseLabel.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PictureBytes.h"
#include "PlanViewTexts.h"
#include "PlanModel.h"
#include "ScaleBar.h"
#include "SitePicture.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "ViewDrag.h"
#include "drawingPagePicker.h"
#include "drawingProgressWidget.h"
#include "KXClientBaseListView.h"
#include "KXClientIconPushBtn.h"
#include "ipcInfo.h"
#include "scaleBarItem.h"
#include "scaleSettingWidget.h"
#include "sitePictureItem.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QImageWriter>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPdfWriter>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The view with the file dialog and the page picker answered by the test.
class PlanView : public ThermalGraphicsView
{
public:
    using ThermalGraphicsView::ThermalGraphicsView;
    QString picturePath;
    int pageAnswer = 0;
    // Counts the calls so that a test can tell a page that was asked for from one that was taken
    // without asking. It is not reset within a test, so later checks compare it with the count
    // reached so far.
    int pagesAsked = 0;

protected:
    QString choosePicturePath() override { return picturePath; }
    // Answers at once with the preset page, where waiting for a person would block the test. The
    // answer is a zero-based page index, and -1 stands for a cancelled choice.
    int choosePage(const DrawingRenderer &) override
    {
        ++pagesAsked;
        return pageAnswer;
    }
};

// Sends one wheel turn straight to the viewport. sendEvent delivers synchronously, so the new zoom
// is in force when this returns. A delta of 120 is one notch of an ordinary mouse wheel; positive
// turns zoom in and negative ones zoom out in these tests.
void wheel(QWidget *viewport, const QPoint &at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Types into whichever mode the scale input is in and presses its button, so the same helper
// confirms a printed scale such as "1:200" and a distance in metres such as "40". The button is
// looked up by object name, which has to stay in step with the widget.
void confirmScaleInput(ThermalGraphicsView &v, const QString &text)
{
    auto *edit = v.scaleInput()->findChild<QLineEdit *>();
    auto *ok = v.scaleInput()->findChild<QPushButton *>(QStringLiteral("m_btnOk"));
    QVERIFY(edit && ok);
    edit->setText(text);
    ok->click();
}

// Points are 1/72 inch, so 720 points are 10 inches or 0.254 m of paper. The scale checks below
// build on that width: 8192 px / 0.254 m is about 32252 dots per metre.
const QSizeF WidePoints(720, 360);   // 10 x 5 inches: drawn 8192 x 4096

} // namespace

class tst_SitePlanDrawings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pdfPageChosenAndKept();
    void brokenDrawingsKeepThePlan_data();
    void brokenDrawingsKeepThePlan();
    void drawingScaleAndNewestCalibration();
    void newDrawingSaysTheScaleInForce();
    void drawingScaleFromStoredResolution_data();
    void drawingScaleFromStoredResolution();
    void scaleBarChoice_data();
    void scaleBarChoice();
    void scaleBarAtThreeZooms();
    void exportedPlanCarriesTheScaleBar();
    void pagePickerAnswers();
    void zoomedOutPictureKeepsThinLines();
    void slowPageShowsProgressAndCanBeStopped_data();
    void slowPageShowsProgressAndCanBeStopped();

private:
    QString write(const QString &name, const QByteArray &bytes);

    // Rebuilt by init() before each test function and each data row, so no scale, picture or undo
    // step reaches the next one.
    std::unique_ptr<PlanView> m_view;
    // Shared by all tests and removed together with the test object, so the drawings written into
    // it stay readable for the whole run.
    QTemporaryDir m_dir;
    QByteArray m_threePages;
};

// Returns the full path on success and an empty string when the file could not be written, so the
// result can be handed directly to a load.
QString tst_SitePlanDrawings::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    return DrawingFixtures::write(path, bytes) ? path : QString();
}

void tst_SitePlanDrawings::initTestCase()
{
    // The checks compare captions and messages with entries of the language table, so the table is
    // emptied and loaded from the source tree before any view is built.
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    ipcInfo::registerMetaTypes();
    // A failure here stops the whole run, since Qt Test skips the test functions when initTestCase
    // fails. Nearly every one of them needs this directory.
    QVERIFY(m_dir.isValid());
    // Index 0 is an upright A4 sheet, 1 the wide sheet and 2 a level A4 sheet. The three shapes
    // differ, so a wrongly chosen page already shows in the size of the picture.
    m_threePages = DrawingFixtures::pdf({ QSizeF(595, 842), WidePoints, QSizeF(842, 595) });
}

void tst_SitePlanDrawings::init()
{
    m_view = std::make_unique<PlanView>();
    m_view->resize(800, 600);
    m_view->show();
    // The fit and corner checks read the viewport's size, which is settled only once the window is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Also a check of its own: a load that sets a waiting cursor must have taken it off again, whether
// it succeeded, failed or was stopped. The popup is a single shared instance that outlives the
// view, so it has to be closed here.
void tst_SitePlanDrawings::cleanup()
{
    m_view.reset();
    KXClientMsgPopup::Instance()->ClosePopup();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Follows one load from the menu operation to the stored record, then decodes that record again,
// undoes and redoes the load, and ends with a PDF that has a single page.
void tst_SitePlanDrawings::pdfPageChosenAndKept()
{
    PlanView &v = *m_view;
    v.picturePath = write(QStringLiteral("plan.pdf"), m_threePages);
    // Picks the wide sheet. Page 0 would pass for a default that ignored the answer.
    v.pageAnswer = 1;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);

    QCOMPARE(v.pagesAsked, 1);
    QVERIFY(v.backgroundItem()->isVisible());
    QVERIFY(!v.planScene()->gridVisible());
    const QImage shown = v.backgroundItem()->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(8192, 4096));
    // Page 2's colour on the left, white on the right.
    QCOMPARE(QColor(shown.pixel(2000, 2000)), DrawingFixtures::pageColour(1));
    // The sheet is 8192 px wide with its middle at 4096, so x = 2000 lies in the left half and x =
    // 6000 in the right. A mirrored drawing would fail one of the two checks.
    QCOMPARE(QColor(shown.pixel(6000, 2000)), QColor(Qt::white));

    // What a saved plan needs to show the same picture again.
    const SitePicture &kept = v.sitePicture();
    // The record holds the whole file, not only the chosen page, which is why the page number and
    // drawn size have to be kept beside it.
    QCOMPARE(kept.data, m_threePages);
    QCOMPARE(kept.format, QByteArray("pdf"));
    QCOMPARE(kept.page, 1);
    QCOMPARE(kept.renderSize, QSize(8192, 4096));
    // Zoomed out in the wheel's steps until the whole sheet shows.
    const QRect sheet = v.mapFromScene(v.backgroundItem()->sceneBoundingRect()).boundingRect();
    // One pixel is allowed because mapping to the viewport rounds to whole pixels.
    QVERIFY2(sheet.width() <= v.viewport()->width() + 1, qPrintable(QString::number(sheet.width())));
    // One zoom step larger and the sheet would no longer fit in at least one direction, so the
    // view has not zoomed out further than needed. The 2 px allow for rounding.
    QVERIFY(sheet.width() * ThermalGraphicsView::ZoomStep > v.viewport()->width() - 2
            || sheet.height() * ThermalGraphicsView::ZoomStep > v.viewport()->height() - 2);
    QVERIFY(v.viewport()->rect().contains(v.mapFromScene(v.backgroundItem()->sceneBoundingRect().center())));
    QVERIFY(qAbs(kept.dotsPerMetre - 8192 / 0.254) < 1e-6);
    // Uses nothing but the four kept values, the way a reopened plan would have to. The same size
    // and the same pixel in the coloured half show that they are enough to draw the chosen page
    // again.
    const SitePicture::Decoded again = SitePicture::decode(kept.data, kept.format, kept.page, kept.renderSize);
    QCOMPARE(again.image.size(), shown.size());
    QCOMPARE(again.image.pixel(2000, 2000), shown.pixel(2000, 2000));

    // Undoing the load takes the drawing's record with the picture.
    v.undoStack()->undo();
    QVERIFY(!v.backgroundItem()->isVisible());
    QVERIFY(v.sitePicture().data.isEmpty());
    v.undoStack()->redo();
    QCOMPARE(v.sitePicture().page, 1);
    QCOMPARE(v.sitePicture().data, m_threePages);

    // A one-page PDF is not asked about.
    v.picturePath = write(QStringLiteral("one.pdf"), DrawingFixtures::pdf({ QSizeF(595, 842) }));
    QVERIFY(v.loadBackground(v.picturePath));
    // Still 1 from the first load, so the picker was not called for this file.
    QCOMPARE(v.pagesAsked, 1);
    QCOMPARE(v.sitePicture().page, 0);
}

// Each row gives the file's bytes, its name, the picker's answer and the language entry the
// message must contain.
void tst_SitePlanDrawings::brokenDrawingsKeepThePlan_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pageAnswer");
    QTest::addColumn<int>("entry");   // -1: no message

    // Made from the same three pages, so that only the encryption sets it apart from a file that
    // loads. An empty result means the encryption did not work, and the row would then test the
    // wrong thing.
    const QByteArray locked = DrawingFixtures::encrypted(m_threePages, m_dir.path());
    QVERIFY2(!locked.isEmpty(), "qpdf could not encrypt the test PDF");
    QTest::newRow("zero bytes") << QByteArray() << "empty.pdf" << 0 << DrawingTexts::FileEmpty;
    // The angle brackets in the name are deliberate: the message is rich text, and an unescaped
    // "<plan>" would vanish from it as a tag.
    QTest::newRow("truncated") << m_threePages.left(m_threePages.size() / 2) << "cut <plan>.pdf" << 0
                               << DrawingTexts::PdfDamaged;
    QTest::newRow("encrypted") << locked << "locked.pdf" << 0 << DrawingTexts::PdfLocked;
    QTest::newRow("not a pdf") << QByteArray("not a drawing at all") << "letter.pdf" << 0 << DrawingTexts::NotPdf;
    QTest::newRow("no pages") << DrawingFixtures::pdfWithoutPages() << "blank.pdf" << 0 << DrawingTexts::PdfNoPages;
    QTest::newRow("broken svg") << QByteArray("<svg width=") << "plan.svg" << 0 << DrawingTexts::SvgUnreadable;
    // The sides are 2,000,000 to 1. With the long side drawn 8192 px, the short one would be 8192
    // x 500 / 1e9, about 0.004 px, so no usable picture exists.
    QTest::newRow("svg of 1e9 x 500") << DrawingFixtures::svg(QStringLiteral("1e9"), QStringLiteral("500"))
                                      << "strip.svg" << 0 << DrawingTexts::ShapeUnusable;
    // The file itself is sound. Cancelling is the user's own choice, so the plan stays as it was
    // and no message may appear.
    QTest::newRow("page picker cancelled") << m_threePages << "plan.pdf" << -1 << -1;
}

void tst_SitePlanDrawings::brokenDrawingsKeepThePlan()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(int, pageAnswer);
    QFETCH(int, entry);
    PlanView &v = *m_view;

    // A good drawing has to be in place first, because the test is about what a failed load leaves
    // behind.
    QVERIFY(v.loadBackground(write(QStringLiteral("good.svg"),
                                   DrawingFixtures::svg(QStringLiteral("100mm"), QStringLiteral("50mm")))));
    // The cache key identifies the pixmap's content, so an unchanged key shows that the picture
    // was never replaced, not even by one that looks the same.
    const qint64 key = v.backgroundItem()->pixmap().cacheKey();
    const QByteArray keptBytes = v.sitePicture().data;
    // Closed before the failing load, so a popup that is visible afterwards can only come from
    // that load.
    KXClientMsgPopup::Instance()->ClosePopup();

    v.picturePath = write(name, content);
    v.pageAnswer = pageAnswer;
    v.operationSlot(ThermalGraphicsView::OpLoadPicture);

    QCOMPARE(v.backgroundItem()->pixmap().cacheKey(), key);
    QCOMPARE(v.sitePicture().data, keptBytes);
    QCOMPARE(v.sitePicture().format, QByteArray("svg"));
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QCOMPARE(popup->isVisible(), entry >= 0);
    if (entry >= 0) {
        QVERIFY(popup->ImageLabel()->ImagePath().contains(QStringLiteral("common/CustomDialog/failed")));
        // Both the expected text and the file name are escaped before the search, because the
        // popup holds HTML.
        QVERIFY2(popup->Msg().contains(LanguageTable::text(entry).toHtmlEscaped()), qPrintable(popup->Msg()));
        QVERIFY2(popup->Msg().contains(name.toHtmlEscaped()), qPrintable(popup->Msg()));
    }
}

// Walks through three calibrations in turn, 1:200, a drawn line and 1:500, then steps back through
// the undo stack. The order matters, as the undo checks at the end count on exactly these steps
// lying on top of the load.
void tst_SitePlanDrawings::drawingScaleAndNewestCalibration()
{
    PlanView &v = *m_view;
    QVERIFY(v.loadBackground(write(QStringLiteral("wide.pdf"), DrawingFixtures::pdf({ WidePoints }))));
    QVERIFY(!v.scaleBar()->isVisible());

    // The scale tool offers the printed scale at once.
    v.operationSlot(ThermalGraphicsView::OpScale);
    QVERIFY(v.scaleInputProxy()->isVisible());
    // The PDF has a paper size, so the tool can ask for 1:N before anything is clicked in the
    // plan.
    QCOMPARE(v.scaleInput()->mode(), scaleSettingWidget::DrawingScaleMode);
    QCOMPARE(v.scaleInput()->findChild<KXClientBaseLabel *>(QStringLiteral("m_labTips"))->Text(),
             LanguageTable::text(DrawingTexts::DrawingScaleCaption));

    // A scale that is no scale is refused and the input stays.
    confirmScaleInput(v, QStringLiteral("1:0"));
    QVERIFY(v.scaleInputProxy()->isVisible());
    // Refusing must also leave the model alone: 1:0 would give zero metres per pixel.
    QVERIFY(!m_view->planModel()->scale().set);
    QVERIFY(KXClientMsgPopup::Instance()->Msg().contains(LanguageTable::text(DrawingTexts::DrawingScaleInvalid)));

    confirmScaleInput(v, QStringLiteral("1:200"));
    // By hand: 0.254 m of paper over 8192 px, times 200.
    QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 200 * 0.254 / 8192) < 1e-12);
    QVERIFY(m_view->planModel()->scale().set);
    QCOMPARE(v.scaleSource(), ThermalGraphicsView::ScaleFromDrawing);
    // Accepting ends the tool completely. The input goes, the tool bar works again and no
    // operation stays active.
    QVERIFY(!v.scaleInputProxy()->isVisible());
    QVERIFY(v.toolBarProxy()->isEnabled());
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpNone));
    QVERIFY(v.scaleBar()->isVisible());
    QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(200));
    QVERIFY(KXClientMsgPopup::Instance()->Msg().contains(QStringLiteral("1:200")));

    // A line drawn afterwards is the newest calibration and wins.
    v.operationSlot(ThermalGraphicsView::OpScale);
    QVERIFY(v.scaleInputProxy()->isVisible());
    const QPoint pa(200, 300), pb(600, 300);
    // Both ends are mapped before the clicks, so the expected length comes from the view's own
    // transform and not from the result under test.
    const QPointF a = v.mapToScene(pa), b = v.mapToScene(pb);
    QWidget *vp = v.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, pa);
    ViewDrag::dragMove(vp, pb);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, pb);
    QVERIFY(v.scaleInputProxy()->isVisible());
    // Drawing a line switches the open input from 1:N to metres, so the next number typed is read
    // as a distance.
    QCOMPARE(v.scaleInput()->mode(), scaleSettingWidget::DistanceMode);
    QVERIFY(!v.toolBarProxy()->isEnabled());
    confirmScaleInput(v, QStringLiteral("40"));
    // Metres per pixel is the typed distance over the line's length in scene units, which are
    // picture pixels. The length on screen depends on the zoom and would give another value.
    QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 40 / QLineF(a, b).length()) < 1e-9);
    QCOMPARE(v.scaleSource(), ThermalGraphicsView::ScaleFromLine);
    QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(DrawingTexts::ScaleBarLine));
    QVERIFY(KXClientMsgPopup::Instance()->Msg().contains(QStringLiteral("40 m")));

    // And the printed scale again after that.
    v.operationSlot(ThermalGraphicsView::OpScale);
    // The "1:" may be left out. 500 x 0.254 / 8192 is about 0.0155 m per pixel.
    confirmScaleInput(v, QStringLiteral("500"));
    QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 500 * 0.254 / 8192) < 1e-12);
    QCOMPARE(v.scaleSource(), ThermalGraphicsView::ScaleFromDrawing);

    // Each calibration is one step back, with where its scale came from.
    v.undoStack()->undo();
    QCOMPARE(v.scaleSource(), ThermalGraphicsView::ScaleFromLine);
    QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 40 / QLineF(a, b).length()) < 1e-9);
    v.undoStack()->undo();
    QCOMPARE(v.scaleSource(), ThermalGraphicsView::ScaleFromDrawing);
    QCOMPARE(v.drawingDenominator(), 200.0);
    QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(200));
    // A calibrated scale of no known source (a plan kept before sources
    // were) keeps the bar and says it was calibrated before.
    v.applyPlanScale(0.5, false, ThermalGraphicsView::ScaleUnset);
    // One notch makes the view work out the bar anew, so the caption must hold after a zoom as
    // well as right after the scale is applied.
    wheel(v.viewport(), QPoint(400, 300), -120);
    QVERIFY(v.scaleBar()->isVisible());
    QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(PlanViewTexts::ScaleCarriedOver));
    // Puts the 1:200 state back by hand, matching what the undo stack takes to be current before
    // the next step down.
    v.applyPlanScale(200 * 0.254 / 8192, false, ThermalGraphicsView::ScaleFromDrawing, 200);
    // This one undo must take back the first calibration, so it also shows that the direct
    // applyPlanScale calls above left no steps of their own on the stack.
    v.undoStack()->undo();
    QVERIFY(!m_view->planModel()->scale().set);
    QCOMPARE(v.scaleSource(), ThermalGraphicsView::ScaleUnset);
    QVERIFY(!v.scaleBar()->isVisible());
}

// Checks that the stored metres per pixel stay fixed when the picture changes, while the 1:N shown
// to the user is worked out again from the new sheet's dots per metre.
void tst_SitePlanDrawings::newDrawingSaysTheScaleInForce()
{
    PlanView &v = *m_view;
    QVERIFY(v.loadBackground(write(QStringLiteral("wide.pdf"), DrawingFixtures::pdf({ WidePoints }))));
    v.operationSlot(ThermalGraphicsView::OpScale);
    confirmScaleInput(v, QStringLiteral("1:200"));
    const double mpp = m_view->planModel()->metresPerPixel();
    QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(200));

    // Another sheet, A4 upright: the same metres per pixel are another 1:N
    // there, and the user is told the scale carried over.
    QVERIFY(v.loadBackground(write(QStringLiteral("a4.pdf"), DrawingFixtures::pdf({ QSizeF(595, 842) }))));
    QCOMPARE(m_view->planModel()->metresPerPixel(), mpp);
    const double dots = m_view->planModel()->picture().dotsPerMetre;
    QVERIFY(dots > 0);
    // Rounded to one decimal as the view has to do it, or the comparison below fails. Here
    // 0.0062012 x 27579 gives 171.02, which becomes 171.0.
    const double inForce = std::round(mpp * dots * 10) / 10;
    // By hand: 200 x 0.254 m (the wide sheet's width) / 0.297 m (A4's
    // height, the long side both are drawn 8192 px along) = 171.0.
    QVERIFY(std::fabs(inForce - 200 * 0.254 / 0.297) < 0.1);
    QCOMPARE(v.drawingDenominator(), inForce);
    QCOMPARE(v.scaleBar()->caption(),
             LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(QString::number(inForce, 'g', 10)));
    // The text is cut before it is escaped, because cutting afterwards could split an HTML entity.
    // What follows the first 30 characters is not compared.
    QVERIFY(KXClientMsgPopup::Instance()->Msg().contains(LanguageTable::text(247).left(30).toHtmlEscaped()));

    // One undo step takes back picture and caption together.
    v.undoStack()->undo();
    QCOMPARE(v.drawingDenominator(), 200.0);
    QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(200));
    v.undoStack()->redo();
    QCOMPARE(v.drawingDenominator(), inForce);

    // A picture with no paper size has no printed scale: the caption says
    // the scale is the one calibrated before. One with a stored resolution
    // gets the 1:N that resolution gives.
    v.applyPlanScale(mpp, false, ThermalGraphicsView::ScaleFromDrawing, 200);
    QVERIFY(v.loadBackground(write(QStringLiteral("plain.svg"), DrawingFixtures::svg(QStringLiteral("800"), QStringLiteral("600")))));
    QCOMPARE(m_view->planModel()->metresPerPixel(), mpp);
    // Whether a drawing sized without units has a paper size is left to the loader. If it has one,
    // the old 1:200 must be gone; if not, the caption must say that the scale was carried over.
    if (m_view->planModel()->picture().hasPaperSize())
        QVERIFY(v.scaleBar()->caption() != LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(200));
    else
        QCOMPARE(v.scaleBar()->caption(), LanguageTable::text(PlanViewTexts::ScaleCarriedOver));
}

void tst_SitePlanDrawings::drawingScaleFromStoredResolution_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("png at 300 dpi") << true;
    QTest::newRow("png without resolution") << false;
}

void tst_SitePlanDrawings::drawingScaleFromStoredResolution()
{
    QFETCH(bool, stored);
    PlanView &v = *m_view;
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // 300 dots per inch / 0.0254 m is 11811 dots per metre.
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(11811);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
    }
    // The resolution sits in the pHYs chunk: 4 bytes of length, 4 of type, 9 of data and 4 of
    // checksum, 21 in all, starting 4 bytes before the type name. Chunks stand alone, so the rest
    // remains a valid PNG without a resolution.
    if (!stored)
        png.remove(png.indexOf("pHYs") - 4, 21);
    QVERIFY(v.loadBackground(write(QStringLiteral("scan.png"), png)));
    QCOMPARE(v.sitePicture().format, QByteArray("png"));

    v.operationSlot(ThermalGraphicsView::OpScale);
    QCOMPARE(v.operation(), int(ThermalGraphicsView::OpScale));
    // Without a stored resolution only the drawn line can calibrate.
    QCOMPARE(v.scaleInputProxy()->isVisible(), stored);
    if (stored) {
        confirmScaleInput(v, QStringLiteral("1:100"));
        // No paper length is involved here. The resolution alone gives 100 / 11811, about 0.00847
        // m per pixel.
        QVERIFY(qAbs(m_view->planModel()->metresPerPixel() - 100.0 / 11811) < 1e-12);
    }
}

// The bar takes the longest length of the 1-2-5 series that fits into 200 px. At 10.24 px per
// metre, 10 m take 102.4 px and 20 m would take 204.8, so 10 m is chosen.
void tst_SitePlanDrawings::scaleBarChoice_data()
{
    QTest::addColumn<double>("pixelsPerMetre");
    QTest::addColumn<double>("metres");

    QTest::newRow("10 m") << 10.24 << 10.0;
    QTest::newRow("5 m") << 25.0 << 5.0;
    QTest::newRow("2 m") << 61.04 << 2.0;
    // The limit itself is allowed: 100 m at 2 px per metre are exactly 200 px. In the next row
    // they are 200.01 px, and the choice drops to 50 m.
    QTest::newRow("exactly 200 px") << 2.0 << 100.0;
    QTest::newRow("just over 200 px") << 2.0001 << 50.0;
    QTest::newRow("far out: km") << 0.0001 << 2000000.0;
    QTest::newRow("close in: cm") << 2500.0 << 0.05;
    QTest::newRow("no scale") << 0.0 << 0.0;
    QTest::newRow("not a number") << qQNaN() << 0.0;
}

void tst_SitePlanDrawings::scaleBarChoice()
{
    QFETCH(double, pixelsPerMetre);
    QFETCH(double, metres);
    const ScaleBar::Choice choice = ScaleBar::choose(pixelsPerMetre);
    // The tolerance is relative, so an expected 0 must be met exactly. A result that is not a
    // number fails too, since no comparison with it is true.
    QVERIFY2(qAbs(choice.metres - metres) <= metres * 1e-12, qPrintable(QString::number(choice.metres)));
    if (metres > 0) {
        QVERIFY(choice.pixels <= ScaleBar::MaxPixels + 1e-9);
        // The widest gap in the series is from 2 to 5. When 5 is just too long, 2 still fills 2/5
        // of the limit, so a bar is never shorter than 80 px.
        QVERIFY(choice.pixels >= 0.4 * ScaleBar::MaxPixels - 1e-9);
    }
}

void tst_SitePlanDrawings::scaleBarAtThreeZooms()
{
    PlanView &v = *m_view;
    QImage site(1000, 500, QImage::Format_RGB32);
    site.fill(Qt::white);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        site.save(&buffer, "png");
    }
    QVERIFY(v.loadBackground(write(QStringLiteral("site.png"), png)));
    // The picture is 512 x 256 px on screen at this zoom and fits the window, so no zooming out
    // happened and the numbers below start from 0.512.
    QCOMPARE(m_view->zoom(), ThermalGraphicsView::InitialZoom);
    QVERIFY(!v.scaleBar()->isVisible());
    v.applyPlanScale(0.05, false, ThermalGraphicsView::ScaleFromLine);
    QVERIFY(v.scaleBar()->isVisible());

    QWidget *vp = v.viewport();
    struct Step { int wheelSteps; double metres; QString text; };
    // 0.512 / 0.05 = 10.24 px per metre; then 25; then 61.04.
    const Step steps[] = { { 0, 10.0, QStringLiteral("10 m") }, { 4, 5.0, QStringLiteral("5 m") },
                           { 4, 2.0, QStringLiteral("2 m") } };
    for (const Step &step : steps) {
        for (int i = 0; i < step.wheelSteps; ++i)
            wheel(vp, QPoint(400, 300), 120);
        scaleBarItem *bar = v.scaleBar();
        QCOMPARE(bar->choice().metres, step.metres);
        QCOMPARE(bar->lengthText(), step.text);
        // On screen the bar is as long as its metres at the current zoom,
        // whatever the zoom, and sits in the bottom-left corner.
        const QPolygon onScreen = v.mapFromScene(bar->mapToScene(QRectF(0, 0, bar->choice().pixels, 1)));
        const int shownPixels = onScreen.boundingRect().width();
        // Expected are 102.4, 125 and about 122 px. The 2 px cover rounding when the polygon is
        // mapped to whole pixels.
        QVERIFY2(qAbs(shownPixels - step.metres * m_view->zoom() / 0.05) <= 2, qPrintable(QString::number(shownPixels)));
        QVERIFY(shownPixels >= 80 && shownPixels <= 202);
        const QRect box = v.mapFromScene(bar->sceneBoundingRect()).boundingRect();
        // The gap is 10 px from the left and bottom edges of the viewport, not of the picture, so
        // the bar must move in the scene whenever the zoom changes.
        QVERIFY2(qAbs(box.left() - 10) <= 1, qPrintable(QString::number(box.left())));
        QVERIFY2(qAbs(box.bottom() - (vp->height() - 10)) <= 2, qPrintable(QString::number(box.bottom())));
    }
}

void tst_SitePlanDrawings::exportedPlanCarriesTheScaleBar()
{
    PlanView &v = *m_view;
    QImage white(1200, 800, QImage::Format_RGB32);
    white.fill(Qt::white);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        white.save(&buffer, "png");
    }
    QVERIFY(v.loadBackground(write(QStringLiteral("white.png"), png)));

    // Dark pixels in the bottom-left corner of a white plan: the bar.
    auto darkInCorner = [](const QImage &plan) {
        int dark = 0;
        // Looks at the lowest fifth and the left third only. Each comparison adds 0 or 1 to the
        // count.
        for (int y = plan.height() * 8 / 10; y < plan.height(); ++y)
            for (int x = 0; x < plan.width() / 3; ++x)
                dark += qGray(plan.pixel(x, y)) < 80;
        return dark;
    };
    // Without a scale the corner holds nothing dark, so whatever is counted after the calibration
    // belongs to the bar.
    QCOMPARE(darkInCorner(v.renderPlan().toImage()), 0);

    v.applyPlanScale(0.1, false, ThermalGraphicsView::ScaleFromLine);
    // Kept because the export shows the bar in the plan's own corner while the view has it in the
    // viewport's. Rendering must put the item back.
    const QPointF shownAt = v.scaleBar()->pos();
    const QImage plan = v.renderPlan().toImage();
    QVERIFY(darkInCorner(plan) > 200);
    // Nothing of it elsewhere.
    QCOMPARE(darkInCorner(plan.mirrored(true, true)), 0);
    // The view's own bar is back where it was.
    QCOMPARE(v.scaleBar()->pos(), shownAt);
    // The inverse of the zoom keeps the bar at a constant size on screen, so an export that left
    // its own scale behind would show up here.
    QVERIFY(qFuzzyCompare(v.scaleBar()->scale(), 1.0 / m_view->zoom()));
}

void tst_SitePlanDrawings::pagePickerAnswers()
{
    // Declared before the pickers built on it, and therefore destroyed after them.
    DrawingRenderer drawing;
    QVERIFY(drawing.open(m_threePages, DrawingRenderer::Pdf));

    drawingPagePicker picker(drawing);
    QCOMPARE(picker.pageList()->model()->rowCount(), 3);
    QCOMPARE(picker.pageList()->model()->index(2, 0).data().toString(),
             LanguageTable::text(DrawingTexts::PickerPage).arg(3));
    // The previews arrive while events are processed, so this keeps the event loop running until
    // all three are done or the wait times out.
    QTRY_COMPARE(picker.previewsDone(), 3);
    QVERIFY(picker.progressLabel()->Text().isEmpty());

    QSignalSpy finished(&picker, &drawingPagePicker::finished);
    // exec() blocks until the dialog closes, so the clicks are queued first and run inside its
    // event loop. The locals captured by reference stay alive for as long as it blocks.
    QTimer::singleShot(0, &picker, [&]() {
        picker.pageList()->setCurrentIndex(picker.pageList()->model()->index(2, 0));
        picker.openButton()->click();
    });
    // The answer is the row, counted from zero, though the list shows the user page 3.
    QCOMPARE(picker.exec(), 2);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!picker.isVisible());

    drawingPagePicker cancelled(drawing);
    QTimer::singleShot(0, &cancelled, [&]() { cancelled.cancelButton()->click(); });
    QCOMPARE(cancelled.exec(), -1);

    drawingPagePicker escaped(drawing);
    // Escape must give the same answer as the cancel button, because callers know only -1 for a
    // choice not made.
    QTimer::singleShot(0, &escaped, [&]() { QTest::keyClick(&escaped, Qt::Key_Escape); });
    QCOMPARE(escaped.exec(), -1);
}

void tst_SitePlanDrawings::zoomedOutPictureKeepsThinLines()
{
    // Walls 3 px wide every 64 px, as a drawing at the limit has them.
    QImage walls(4096, 4096, QImage::Format_RGB32);
    walls.fill(Qt::white);
    {
        QPainter painter(&walls);
        // Gives 64 walls, the last at x = 4062. Plain smooth scaling looks only at neighbouring
        // pixels and could step over a 3 px wall when each step is 16 px.
        for (int x = 30; x < 4096; x += 64)
            painter.fillRect(QRect(x, 0, 3, 4096), Qt::black);
    }
    sitePictureItem item;
    item.setPixmap(QPixmap::fromImage(walls));
    item.setTransformationMode(Qt::SmoothTransformation);
    QCOMPARE(item.pictureFor(0.7).size(), QSize(4096, 4096));
    QCOMPARE(item.pictureFor(1.0 / 8).size(), QSize(512, 512));
    // The picture is halved only while it stays at least as large as it will be shown. For 0.2 a
    // quarter is still enough and an eighth is not, so 1024 is right; for 0.7 even a half is too
    // small.
    QCOMPARE(item.pictureFor(0.2).size(), QSize(1024, 1024));

    // Shown at 1/16: every wall leaves a grey column, none drops out.
    QImage shown(256, 256, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        // The item is painted without a scene or view, so the painter's transform is the only
        // place its scale can come from.
        painter.scale(1.0 / 16, 1.0 / 16);
        QStyleOptionGraphicsItem option;
        item.paint(&painter, &option, nullptr);
    }
    for (int wall = 0; wall < 64; ++wall) {
        // Wall n lands at column 1 + 4n, and one column to each side is searched as well. A wall
        // has 2 of its 3 px in that column, so averaging gives 255 x 14 / 16, about 223, just
        // under the limit of 230.
        const int x = (30 + wall * 64) / 16;
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, qGray(shown.pixel(std::clamp(x + dx, 0, 255), 128)));
        QVERIFY2(darkest < 230, qPrintable(QStringLiteral("wall %1: %2").arg(wall).arg(darkest)));
    }
}

void tst_SitePlanDrawings::slowPageShowsProgressAndCanBeStopped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("heavy");
    // Each heavy enough to take well over the moment the progress window
    // waits for.
    QByteArray pdf;
    {
        // The braces finish the file: painter, writer and buffer are destroyed in that order, and
        // the PDF is complete only after the painter has ended.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so the coordinates below are points
        // on the page.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 0.5));
        for (int i = 0; i < 150000; ++i)
            painter.drawLine(QPointF(i % 590, 0), QPointF(590 - (i * 7) % 590, 840));
    }
    QTest::newRow("pdf page") << "heavy.pdf" << pdf;
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"590mm\" height=\"840mm\" "
                   "viewBox=\"0 0 590 840\" stroke=\"black\" stroke-width=\"0.5\">");
    // Fewer lines than in the PDF, but each is an element of its own that has to be parsed as well
    // as drawn.
    for (int i = 0; i < 60000; ++i)
        svg += QStringLiteral("<line x1=\"%1\" y1=\"0\" x2=\"%2\" y2=\"840\"/>")
                   .arg(i % 590)
                   .arg(590 - (i * 7) % 590)
                   .toLatin1();
    svg += "</svg>";
    QTest::newRow("svg drawing") << "heavy.svg" << svg;
    // Progressive, as many scans as a picture may have, and large.
    QTest::newRow("progressive jpeg") << "heavy.jpg" << manyScanJpeg(QSize(6000, 6000), 64);
}

void tst_SitePlanDrawings::slowPageShowsProgressAndCanBeStopped()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, heavy);
    PlanView &v = *m_view;
    QVERIFY(v.loadBackground(write(QStringLiteral("good.svg"),
                                   DrawingFixtures::svg(QStringLiteral("100mm"), QStringLiteral("50mm")))));
    const qint64 key = v.backgroundItem()->pixmap().cacheKey();
    KXClientMsgPopup::Instance()->ClosePopup();

    // The user presses the window's button as soon as it shows.
    bool shown = false;
    // loadBackground does not return until it is done, so only a timer can press the button
    // meanwhile. It fires only if the load keeps processing events, which makes this a check that
    // the window stays responsive.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&]() {
        // The view creates the progress window itself and the test has no pointer to it, so it is
        // searched for among the top-level widgets. Windows already cancelled are skipped, so the
        // button is pressed once.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<drawingProgressWidget *>(top);
            if (progress && progress->isVisible() && !progress->cancelled()) {
                shown = true;
                progress->cancelButton()->click();
            }
        }
    });
    watch.start();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!v.loadBackground(write(name, heavy)));
    watch.stop();
    QVERIFY(shown);
    // Stopped, not drawn to the end and thrown away.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(v.backgroundItem()->pixmap().cacheKey(), key);
    QCOMPARE(v.sitePicture().format, QByteArray("svg"));
    // Stopping is no error: the old picture stays, and neither a message nor the progress window
    // may be left on screen.
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<drawingProgressWidget *>(top) || !top->isVisible());
}

// Starts a full QApplication, which the widgets, pixmaps and events in these tests need.
QTEST_MAIN(tst_SitePlanDrawings)
#include "tst_siteplandrawings.moc"
