// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientIconPushBtn.h"
#include "KXClientSvgPushBtn.h"
#include "KXClientToolButton.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Sprite frames in four plain colours, so a grab tells which one shows.
const QColor kFrameColors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Writes a PNG of equal square frames and returns its path. Three frames of 48 laid out
// horizontally give a 144 x 48 image with cells at x = 0, 48 and 96. The file name holds only the
// frame count and the direction, so a second call with the same two values but another frame size
// overwrites the first file; each test therefore writes its sprite just before using it.
QString writeSprite(const QTemporaryDir &dir, int frameCount, Qt::Orientation orientation,
                    int frame = 48)
{
    const QSize size = orientation == Qt::Horizontal ? QSize(frame * frameCount, frame)
                                                     : QSize(frame, frame * frameCount);
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The cells together cover the whole image, which matters because a new QImage starts with
    // undefined pixels. Colours repeat after the fourth frame.
    for (int i = 0; i < frameCount; ++i) {
        const QRect cell = orientation == Qt::Horizontal ? QRect(i * frame, 0, frame, frame)
                                                         : QRect(0, i * frame, frame, frame);
        painter.fillRect(cell, kFrameColors[i % 4]);
    }
    painter.end();
    const QString path = dir.filePath(QStringLiteral("sprite%1%2.png")
                                          .arg(frameCount)
                                          .arg(orientation == Qt::Horizontal ? 'h' : 'v'));
    image.save(path);
    return path;
}

// Grabbing renders the widget, so this also runs a paint pass. The centre is taken from the
// image's own width and height, which keeps it right when the grab has more pixels than the widget
// has units, and it lies far from the frame edges, where scaling could blend neighbouring colours.
QColor centreColour(QWidget *widget)
{
    const QImage shot = widget->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

} // namespace

// Qt Test pairs each slot ending in _data with its namesake and runs the latter once per row, so a
// column's name and type must match the QFETCH that reads it. Every test builds its own buttons;
// only the temporary directory is shared.
class tst_ContainersButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void iconButtonSheet_data();
    void iconButtonSheet();
    void iconButtonIcon();
    void iconButtonRefreshStyle();

    void toolButtonSheet_data();
    void toolButtonSheet();
    void toolButtonScaling();
    void toolButtonBitmapWaitsForRescale();

    void spriteFrames_data();
    void spriteFrames();
    void spriteFollowsPointerAndEnabled();
    void spriteCheckedStaysPressed();
    void spriteBadInput();

private:
    // Holds every sprite the tests write and removes them when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Runs before all other slots. A failure here makes Qt Test skip them, so no test tries to write
// sprites into a directory that does not exist.
void tst_ContainersButtons::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_ContainersButtons::iconButtonSheet_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults 1")
        << false << 1.0
        << "QPushButton{border-radius: 5px;padding: 5px;color: #f6f7f8;background-color: "
           "#336ed3;border:0px solid #b3b3b3;}QPushButton:hover{outline: none;color: "
           "#f6f7f8;background-color: #0f4cb2;}QPushButton:pressed{color: #f6f7f8;margin: "
           "1px;}QPushButton:disabled{background-color: #d4d7d7;color: "
           "#a0a0a0;}QPushButton::menu-indicator{image:none}";
    // Lengths keep their fraction in the sheet: 5 x 1.5 is written as 7.5px, not rounded to 8px,
    // and the pressed margin of 1 becomes 1.5px. A zero border stays 0px at any factor.
    QTest::newRow("defaults 1.5")
        << false << 1.5
        << "QPushButton{border-radius: 7.5px;padding: 7.5px;color: #f6f7f8;background-color: "
           "#336ed3;border:0px solid #b3b3b3;}QPushButton:hover{outline: none;color: "
           "#f6f7f8;background-color: #0f4cb2;}QPushButton:pressed{color: #f6f7f8;margin: "
           "1.5px;}QPushButton:disabled{background-color: #d4d7d7;color: "
           "#a0a0a0;}QPushButton::menu-indicator{image:none}";
    // Eight different colours, so each lands visibly in its own place.
    QTest::newRow("set 1.5")
        << true << 1.5
        << "QPushButton{border-radius: 6px;padding: 3px;color: #ff010101;background-color: "
           "#ff050505;border:1.5px solid #ff080808;}QPushButton:hover{outline: none;color: "
           "#ff020202;background-color: #ff060606;}QPushButton:pressed{color: "
           "#ff030303;margin: 3px;}QPushButton:disabled{background-color: #ff070707;color: "
           "#80040404;}QPushButton::menu-indicator{image:none}";
}

// Compares the whole sheet as text, so a change in spacing or in the order of properties fails as
// surely as a wrong value.
void tst_ContainersButtons::iconButtonSheet()
{
    QFETCH(bool, configured);
    QFETCH(double, scale);
    QFETCH(QString, expected);

    KXClientIconPushBtn button;
    if (configured) {
        // The alpha of 128 on the disabled text colour has to survive into the sheet, where it
        // shows as the leading 80 of #80040404; the opaque colours lead with ff.
        button.SetTextColors(QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3),
                             QColor(4, 4, 4, 128));
        // The third colour lands in the disabled rule. The fourth, 9, appears nowhere in the
        // expected sheet.
        button.SetBackgroundColors(QColor(5, 5, 5), QColor(6, 6, 6), QColor(7, 7, 7),
                                   QColor(9, 9, 9));
        button.SetBorderColor(QColor(8, 8, 8));
        // With factor 1.5 the four metrics become radius 4 x 1.5 = 6px, padding and pressed margin
        // 2 x 1.5 = 3px each, and border 1.5px.
        button.SetMetrics(4, 2, 2, 1);
    }
    // Comes after the setters, since changed metrics reach the sheet only when it is rebuilt; see
    // iconButtonRefreshStyle.
    button.SetScale(scale);
    QCOMPARE(button.styleSheet(), expected);
}

// Covers both shapes of the button: an empty path gives a text button with base width 40, a
// readable bitmap gives a square icon button with base width 30, whatever the bitmap's own size
// (20 x 20 here).
void tst_ContainersButtons::iconButtonIcon()
{
    const QString png = writeSprite(m_dir, 1, Qt::Horizontal, 20);

    KXClientIconPushBtn text;
    text.SetIcon(QString());
    QCOMPARE(text.GetBaseWidth(), 40.0);
    text.SetScale(1.5);
    // 40 x 1.5 = 60 wide and 30 x 1.5 = 45 high; the font goes from 14 to 21 pixels by the same
    // factor.
    QCOMPARE(text.size(), QSize(60, 45));
    QCOMPARE(text.font().pixelSize(), 21);

    QWidget window; // resize events reach shown widgets only
    auto *icon = new KXClientIconPushBtn(&window);
    icon->SetIcon(png);
    QCOMPARE(icon->GetBaseWidth(), 30.0);
    QVERIFY(!icon->icon().isNull());
    QCOMPARE(icon->iconSize(), QSize(30, 30));
    QCOMPARE(icon->sizeHint(), QSize(30, 30));
    // Read before the rescale, so that the later comparison can show the font was not touched.
    const int unscaledPixels = icon->font().pixelSize();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    icon->SetScale(1.5);
    QCOMPARE(icon->size(), QSize(45, 45));
    // An icon button shows no text; its font is left as it was.
    QCOMPARE(icon->font().pixelSize(), unscaledPixels);
    // The icon follows the button's size.
    QCOMPARE(icon->iconSize(), QSize(45, 45));
    QCOMPARE(icon->sizeHint(), QSize(45, 45));
    // An entry of exactly 45 x 45 shows that a pixmap was made for the new size, not merely that a
    // larger icon size was requested.
    QVERIFY(icon->icon().availableSizes().contains(QSize(45, 45)));
}

// Pins down that SetMetrics alone leaves the sheet as it is: the radius stays at the default 5 x 2
// = 10px until RefreshStyle rebuilds it with the factor set earlier, giving 1 x 2 = 2px.
void tst_ContainersButtons::iconButtonRefreshStyle()
{
    KXClientIconPushBtn button;
    button.SetScale(2.0);
    button.SetMetrics(1, 1, 1, 1);
    QVERIFY(button.styleSheet().startsWith(QLatin1String("QPushButton{border-radius: 10px;")));
    button.RefreshStyle();
    QVERIFY(button.styleSheet().startsWith(QLatin1String("QPushButton{border-radius: 2px;")));
}

void tst_ContainersButtons::toolButtonSheet_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1") << 1.0
                       << "QToolButton{background-color: #00000000;color:#000000;border:0px;"
                          "border-radius: 0px;padding: 0px;margin: "
                          "0px;}QToolButton:hover{background-color:#00000000;color:#000000;}"
                          "QToolButton:pressed{background-color:#00000000;color: #000000;padding: "
                          "1px;margin: 1px;}QToolButton:checked{background-color:#00000000;color:#000000;"
                          "border:2px solid rgb(1,170,193);}QToolButton:disabled{background-color: "
                          "#00000000;color: #a0a0a0;}";
    QTest::newRow("1.5") << 1.5
                         << "QToolButton{background-color: #00000000;color:#000000;border:0px;"
                            "border-radius: 0px;padding: 0px;margin: "
                            "0px;}QToolButton:hover{background-color:#00000000;color:#000000;}"
                            "QToolButton:pressed{background-color:#00000000;color: "
                            "#000000;padding: 1.5px;margin: 1.5px;}QToolButton:checked{"
                            "background-color:#00000000;color:#000000;border:3px solid rgb(1,170,193);}"
                            "QToolButton:disabled{background-color: #00000000;color: #a0a0a0;}";
}

void tst_ContainersButtons::toolButtonSheet()
{
    QFETCH(double, scale);
    QFETCH(QString, expected);
    KXClientToolButton button;
    button.SetScale(scale);
    QCOMPARE(button.styleSheet(), expected);
}

// A base of 40 x 30 and a 14 pixel font, each times 1.5. The icon size is set before the factor,
// as the rescale is what applies it.
void tst_ContainersButtons::toolButtonScaling()
{
    KXClientToolButton button;
    button.SetIconSize(QSizeF(15, 15));
    button.SetScale(1.5);
    QCOMPARE(button.size(), QSize(60, 45));
    QCOMPARE(button.font().pixelSize(), 21);
    QCOMPARE(button.iconSize(), QSize(23, 23)); // 22.5 rounded, not truncated
}

// SetIcon only stores the bitmap; the visible icon is built in SetScale. Code that changes the
// icon at run time has to rescale before the user sees it.
void tst_ContainersButtons::toolButtonBitmapWaitsForRescale()
{
    const QString png = writeSprite(m_dir, 1, Qt::Horizontal, 10);
    KXClientToolButton button;
    button.SetScale(1.0);
    QVERIFY(button.icon().isNull());

    button.SetIcon(png);
    QVERIFY(button.icon().isNull());
    QVERIFY(button.HasStoredPixmap());

    button.SetScale(2.0);
    QVERIFY(!button.icon().isNull());
    // The default icon size of 16 times the factor 2.
    QCOMPARE(button.iconSize(), QSize(32, 32));
    // The 10 x 10 bitmap was stretched to the scaled icon size.
    QCOMPARE(button.icon().availableSizes(), QList<QSize>{QSize(32, 32)});

    // A bitmap that cannot be read empties the icon at the next rescale.
    button.SetIcon(m_dir.filePath(QStringLiteral("missing.png")));
    button.SetScale(1.0);
    QVERIFY(button.icon().isNull());
}

// States number 0 to 3 for normal, hovered, pressed and disabled, and each row gives the rectangle
// of the sheet that state must show. In the reversed layouts the index counts from the far end:
// pressed, right to left, is frame 4 - 1 - 2 = 1, hence x = 48, and normal, bottom up, is frame 3,
// hence y = 144.
void tst_ContainersButtons::spriteFrames_data()
{
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("state");
    QTest::addColumn<QRectF>("source");

    const int leftRight = KXClientSvgPushBtn::LayoutLeftRight;
    QTest::newRow("4 frames, side by side, normal") << 4 << leftRight << 0 << QRectF(0, 0, 48, 48);
    QTest::newRow("4 frames, side by side, hovered") << 4 << leftRight << 1 << QRectF(48, 0, 48, 48);
    QTest::newRow("4 frames, side by side, pressed") << 4 << leftRight << 2 << QRectF(96, 0, 48, 48);
    QTest::newRow("4 frames, side by side, disabled")
        << 4 << leftRight << 3 << QRectF(144, 0, 48, 48);
    QTest::newRow("4 frames, right to left, pressed")
        << 4 << int(KXClientSvgPushBtn::LayoutRightLeft) << 2 << QRectF(48, 0, 48, 48);
    QTest::newRow("4 frames, top down, hovered")
        << 4 << int(KXClientSvgPushBtn::LayoutTopDown) << 1 << QRectF(0, 48, 48, 48);
    QTest::newRow("4 frames, bottom up, normal")
        << 4 << int(KXClientSvgPushBtn::LayoutBottomUp) << 0 << QRectF(0, 144, 48, 48);
    // Fewer frames than states: the last frame serves the rest.
    QTest::newRow("2 frames, disabled") << 2 << leftRight << 3 << QRectF(48, 0, 48, 48);
    for (int state = 0; state < 4; ++state)
        QTest::addRow("1 frame, state %d", state) << 1 << leftRight << state << QRectF(0, 0, 48, 48);
}

// Brings a shown button into the wanted state through the events a user would cause, then checks
// both the reported rectangle and the painted colour.
void tst_ContainersButtons::spriteFrames()
{
    QFETCH(int, frameCount);
    QFETCH(int, layout);
    QFETCH(int, state);
    QFETCH(QRectF, source);

    const bool stacked = layout == KXClientSvgPushBtn::LayoutTopDown
                         || layout == KXClientSvgPushBtn::LayoutBottomUp;
    const QString sprite =
        writeSprite(m_dir, frameCount, stacked ? Qt::Vertical : Qt::Horizontal);

    QWidget window;
    auto *button = new KXClientSvgPushBtn(&window);
    button->SetImage(sprite, QString(), frameCount, layout);
    // The frame size comes from dividing the sheet by the frame count along the layout's axis, and
    // becomes the button's base size.
    QCOMPARE(button->FrameSize(), QSizeF(48, 48));
    QCOMPARE(button->GetBaseWidth(), 48.0);
    QCOMPARE(button->GetBaseHeight(), 48.0);
    button->SetScale(1.0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    switch (state) {
    case KXClientSvgPushBtn::StateHovered: {
        // Sent directly, so the result does not depend on where the real pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        break;
    }
    case KXClientSvgPushBtn::StatePressed:
        // No release follows, since releasing would end the pressed state before it is compared.
        QTest::mousePress(button, Qt::LeftButton);
        break;
    case KXClientSvgPushBtn::StateDisabled:
        button->setEnabled(false);
        button->grab(); // the paint pass catches the state up
        break;
    default:
        break;
    }
    QCOMPARE(button->State(), state);
    QCOMPARE(button->SourceRect(), source);

    // What the user sees is that frame's colour.
    const int frameIndex =
        stacked ? int(source.y() / 48) : int(source.x() / 48);
    QCOMPARE(centreColour(button), kFrameColors[frameIndex]);
}

// Walks one button through hover, click, release outside, right click and disabling. The order
// matters, as each step starts from the state the previous one left.
void tst_ContainersButtons::spriteFollowsPointerAndEnabled()
{
    const QString sprite = writeSprite(m_dir, 4, Qt::Horizontal);
    QWidget window;
    auto *button = new KXClientSvgPushBtn(&window);
    button->SetImage(sprite, QString(), 4, KXClientSvgPushBtn::LayoutLeftRight);
    button->SetScale(1.5);
    QCOMPARE(button->size(), QSize(72, 72));
    // The hint stays at the unscaled frame of 48 while the actual size is 48 x 1.5 = 72.
    QCOMPARE(button->sizeHint(), QSize(48, 48));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateHovered));
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StatePressed));
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateHovered)); // pointer still over it

    // Released outside: back to normal.
    QTest::mousePress(button, Qt::LeftButton);
    // The point lies outside the 72 x 72 button, so the release ends the hover too, although no
    // Leave event has been sent.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateNormal));

    // A right click does not show the pressed frame.
    QTest::mousePress(button, Qt::RightButton);
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateNormal));
    QTest::mouseRelease(button, Qt::RightButton);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateNormal));

    // Disabled through its parent: no EnabledChange of its own decides.
    window.setEnabled(false);
    // The grab is needed before State() is read, because the state is brought up to date while
    // painting.
    button->grab();
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateDisabled));
    QCOMPARE(centreColour(button), kFrameColors[3]);
    window.setEnabled(true);
    button->grab();
    QCOMPARE(button->State(), int(KXClientSvgPushBtn::StateNormal));
    QCOMPARE(centreColour(button), kFrameColors[0]);
}

// Checked wins over hover and leave: the button keeps the pressed frame whatever the pointer does.
// It is never shown, so these changes do not depend on a window being on screen.
void tst_ContainersButtons::spriteCheckedStaysPressed()
{
    const QString sprite = writeSprite(m_dir, 4, Qt::Horizontal);
    KXClientSvgPushBtn button;
    button.setCheckable(true);
    button.SetImage(sprite, QString(), 4, KXClientSvgPushBtn::LayoutLeftRight);
    QCOMPARE(button.State(), int(KXClientSvgPushBtn::StateNormal));

    button.setChecked(true);
    QCOMPARE(button.State(), int(KXClientSvgPushBtn::StatePressed));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(button.State(), int(KXClientSvgPushBtn::StatePressed));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(button.State(), int(KXClientSvgPushBtn::StatePressed));

    // Unchecked from code while hovered.
    button.setChecked(false);
    // The Enter event arrived while the button was checked, so hover must be remembered even when
    // it does not show.
    QCOMPARE(button.State(), int(KXClientSvgPushBtn::StateHovered));

    // A fresh image on a checked button starts pressed.
    button.setChecked(true);
    button.SetImage(sprite, QString(), 4, KXClientSvgPushBtn::LayoutLeftRight);
    QCOMPARE(button.State(), int(KXClientSvgPushBtn::StatePressed));
    QCOMPARE(button.SourceRect(), QRectF(96, 0, 48, 48));
}

// One button goes through all the cases in turn, so each starts with the image the last one
// loaded.
void tst_ContainersButtons::spriteBadInput()
{
    const QString sprite = writeSprite(m_dir, 4, Qt::Horizontal);
    KXClientSvgPushBtn button;

    // No frames at all counts as one, rather than dividing by zero.
    button.SetImage(sprite, QString(), 0, KXClientSvgPushBtn::LayoutLeftRight);
    // The whole sheet, 4 x 48 = 192 wide, is the single frame.
    QCOMPARE(button.FrameSize(), QSizeF(192, 48));
    QCOMPARE(button.SourceRect(), QRectF(0, 0, 192, 48));

    // A bitmap that cannot be read leaves the frame as it was.
    button.SetImage(sprite, QString(), 4, KXClientSvgPushBtn::LayoutLeftRight);
    button.SetImage(m_dir.filePath(QStringLiteral("missing.png")), QString(), 2,
                    KXClientSvgPushBtn::LayoutLeftRight);
    // The count of 2 passed with the unreadable file must not be applied either; on the old 192
    // wide sheet it would have given frames of 96.
    QCOMPARE(button.FrameSize(), QSizeF(48, 48));
    QCOMPARE(button.GetBaseWidth(), 48.0);

    // An SVG sprite: the view box decides the frames.
    const QString svgPath = m_dir.filePath(QStringLiteral("sprite.svg"));
    QFile svg(svgPath);
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"16\" "
              "viewBox=\"0 0 64 16\"><rect width=\"64\" height=\"16\" fill=\"red\"/></svg>");
    // Closing flushes the buffered text to disk before the button reads the file.
    svg.close();
    button.SetImage(svgPath, QStringLiteral("x"), 4, KXClientSvgPushBtn::LayoutLeftRight);
    // A view box 64 wide divided by 4 frames gives 16, and factor 2 then gives a 32 x 32 button
    // with a 14 x 2 = 28 pixel caption.
    QCOMPARE(button.FrameSize(), QSizeF(16, 16));
    button.SetScale(2.0);
    QCOMPARE(button.size(), QSize(32, 32));
    QCOMPARE(button.font().pixelSize(), 28); // a caption is scaled with the button
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_ContainersButtons)
#include "tst_containersbuttons.moc"
