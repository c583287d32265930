// SPDX-License-Identifier: GPL-3.0-or-later
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "IStyleSheetBase.h"
#include "IWidgetBase.h"
#include "IiconBase.h"
#include "ThemeName.h"

#include <QColor>
#include <QWidget>
#include <QtTest>

namespace {

// A control shaped like the kit's icon buttons.
class IconControl : public QWidget, public IWidgetBase, public IStyleSheetBase, public IiconBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase IiconBase)

public:
    void SetScale(double) override {}
    // Keeps the scale so that interfacesByName can tell that a call made through the interface
    // pointer reached this object.
    void UpdateStyleSheet(double scale) override { sheetScale = scale; }
    void SetIcon(const QString &path) override { iconPath = path; }

    // Starts at a value other than the 1.5 the test sends, so a call that never arrives is
    // noticed.
    double sheetScale = 0.0;
    QString iconPath;
};

} // namespace

// Checks the palette, the colour-to-text conversion, the icon paths, the base font and the
// run-time lookup of the widget interfaces. Qt Test calls the private slots in declaration order.
// A slot ending in _data is no test itself: it fills the table for the slot it is named after,
// which then runs once per row. The class has no fields, so nothing carries over from one slot to
// the next.
class tst_ThemeConfig : public QObject
{
    Q_OBJECT

private slots:
    void paletteEntry_data();
    void paletteEntry();
    void paletteIsComplete();
    void paletteOutOfRange_data();
    void paletteOutOfRange();
    void paletteCopiesAreIndependent();

    void colorToString_data();
    void colorToString();

    void iconPath_data();
    void iconPath();

    void baseFont();
    void interfacesByName();
};

void tst_ThemeConfig::paletteEntry_data()
{
    // Column names and types are matched with the QFETCH lines of paletteEntry at run time, not by
    // the compiler, so change both together. A string literal streamed into a row is stored as a
    // QString.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first") << 0 << "#000000";
    QTest::newRow("last") << 106 << "#ffffff";
    // Upper-case digits are kept exactly as the theme writes them.
    QTest::newRow("upper 26") << 26 << "#7E8690";
    QTest::newRow("upper 27") << 27 << "#50B6FF";
    QTest::newRow("upper 99") << 99 << "#387EE3";
    QTest::newRow("upper 100") << 100 << "#3890E3";
    for (int i : {12, 13, 14, 31, 32, 33, 67, 94})
        QTest::addRow("transparent %d", i) << i << "#00000000";
    // Roles read by the application windows and the popup.
    QTest::newRow("window 4") << 4 << "#f5f7f8";
    QTest::newRow("window 6") << 6 << "#a0a0a0";
    QTest::newRow("window 85") << 85 << "#9eb2c0";
    QTest::newRow("accent 16") << 16 << "#01b9d1";
    QTest::newRow("popup 101") << 101 << "#f5f7f8";
    QTest::newRow("popup 103") << 103 << "#e43333";
    QTest::newRow("popup 104") << 104 << "#0f4cb2";
}

void tst_ThemeConfig::paletteEntry()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    // Compares text, not colours: "#50b6ff" would fail for index 27 although QColor reads it as
    // the same colour.
    QCOMPARE(IColorConfig::GetColor(index), expected);
}

void tst_ThemeConfig::paletteIsComplete()
{
    // Every entry is a colour QColor and style sheets can read, in one of
    // the two forms the theme uses.
    QRegularExpression form(QStringLiteral("^#([0-9a-fA-F]{6}|00000000)$"));
    for (int i = 0; i < IColorConfig::ColorCount; ++i) {
        const QString c = IColorConfig::GetColor(i);
        QVERIFY2(form.match(c).hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(i).arg(c)));
        QVERIFY2(QColor(c).isValid(), qPrintable(QString::number(i)));
    }
    // Pins the size itself. The "last" row (106) and the first index past the end (107) are
    // written out by hand, so a longer palette has to change them as well.
    QCOMPARE(IColorConfig::ColorCount, 107);
}

void tst_ThemeConfig::paletteOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("107") << 107;
    // The extremes of int catch a bounds check that does arithmetic on the index and overflows.
    QTest::newRow("INT_MAX") << std::numeric_limits<int>::max();
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
}

void tst_ThemeConfig::paletteOutOfRange()
{
    QFETCH(int, index);
    QVERIFY(IColorConfig::GetColor(index).isEmpty());
}

void tst_ThemeConfig::paletteCopiesAreIndependent()
{
    QString first = IColorConfig::GetColor(16);
    QCOMPARE(IColorConfig::GetColor(16), first);
    // Turns the copy into "#f1b9d1ff" after the append. If the caller's string shared storage with
    // the palette without detaching, the next lookup would show it.
    first[1] = QLatin1Char('f');
    first.append(QLatin1String("ff"));
    QCOMPARE(IColorConfig::GetColor(16), QStringLiteral("#01b9d1"));
}

void tst_ThemeConfig::colorToString_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("expected");

    // The text is alpha first, then red, green and blue, two digits each: 255, 1, 185, 209 gives
    // ff 01 b9 d1.
    QTest::newRow("opaque accent") << QColor(1, 185, 209) << "#ff01b9d1";
    QTest::newRow("opaque white") << QColor(Qt::white) << "#ffffffff";
    QTest::newRow("transparent") << QColor(1, 185, 209, 0) << "#0001b9d1";
    QTest::newRow("leading zeros") << QColor(10, 11, 12, 13) << "#0d0a0b0c";
    QTest::newRow("lower case") << QColor(0xAB, 0xCD, 0xEF, 0x80) << "#80abcdef";
    // A colour given in another model is written out as its RGB value.
    QTest::newRow("hsv red") << QColor::fromHsv(0, 255, 255) << "#ffff0000";
}

void tst_ThemeConfig::colorToString()
{
    QFETCH(QColor, color);
    QFETCH(QString, expected);
    const QString text = IColorConfig::ColorToString(color);
    // rgba() is compared because QColor's own equality also looks at the colour model, which would
    // make the HSV row fail after its trip through RGB text.
    QCOMPARE(text, expected);
    // Held as text for a style sheet, then read back without loss.
    QCOMPARE(QColor(text).rgba(), color.rgba());
}

void tst_ThemeConfig::iconPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("time up") << "playback/TimeUp" << ":/res/darkgreen/png/playback/TimeUp.png";
    QTest::newRow("failed") << "common/CustomDialog/failed"
                            << ":/res/darkgreen/png/common/CustomDialog/failed.png";
    QTest::newRow("empty") << "" << ":/res/darkgreen/png/.png";
    // Taken as it stands: nothing is added, trimmed or normalised.
    QTest::newRow("not normalised") << "/home//Header/close.svg"
                                    << ":/res/darkgreen/png//home//Header/close.svg.png";
}

void tst_ThemeConfig::iconPath()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The expected paths spell the theme out, so a different theme fails here first, with the
    // cause in plain sight.
    QCOMPARE(g_themeName, QStringLiteral("darkgreen"));
    QCOMPARE(IiconBase::GetIconPath(name), expected);
}

void tst_ThemeConfig::baseFont()
{
    QFont font = IFontConfig::GetFont();
    QCOMPARE(font.pixelSize(), 14);
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    // QFont reports a point size of -1 when the size was set in pixels, so this shows that the
    // font does not follow the screen's DPI.
    QCOMPARE(font.pointSize(), -1);

    // Changes only the returned font; the second call must still give the base values.
    font.setPixelSize(40);
    font.setFamily(QStringLiteral("Courier"));
    const QFont again = IFontConfig::GetFont();
    QCOMPARE(again.pixelSize(), 14);
    QCOMPARE(again.family(), QStringLiteral("Arial"));
}

void tst_ThemeConfig::interfacesByName()
{
    IconControl control;
    // Held as a plain QObject so that the lookups below depend on the meta-object. An interface
    // that is derived from but left out of Q_INTERFACES would make qobject_cast return null.
    QObject *object = &control;
    for (const char *name : {"IWidgetBase", "IStyleSheetBase", "IiconBase"})
        QVERIFY2(object->inherits(name), name);

    IStyleSheetBase *styled = qobject_cast<IStyleSheetBase *>(object);
    QVERIFY(styled);
    styled->UpdateStyleSheet(1.5);
    QCOMPARE(control.sheetScale, 1.5);

    IiconBase *icon = qobject_cast<IiconBase *>(object);
    QVERIFY(icon);
    icon->SetIcon(IiconBase::GetIconPath(QStringLiteral("home/Header/close")));
    QCOMPARE(control.iconPath, QStringLiteral(":/res/darkgreen/png/home/Header/close.png"));

    QWidget plain;
    QVERIFY(!qobject_cast<IStyleSheetBase *>(&plain));
    QVERIFY(!qobject_cast<IiconBase *>(&plain));
    // FromObject answers null both for a widget without the interface and for a null pointer, so
    // callers can test the result alone.
    QVERIFY(!IWidgetBase::FromObject(&plain));
    QVERIFY(!IWidgetBase::FromObject(nullptr));
}

// Creates the application object before the slots run; the QWidget objects in interfacesByName
// cannot be built without one.
QTEST_MAIN(tst_ThemeConfig)
#include "tst_themeconfig.moc"
