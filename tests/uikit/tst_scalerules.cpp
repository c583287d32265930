// SPDX-License-Identifier: GPL-3.0-or-later
#include "IWidgetBase.h"
#include "LayoutScaler.h"
#include "ScaleRules.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProxyStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <limits>

namespace {

// Checks the scaling arithmetic in ScaleRules and the way LayoutScaler applies it to the layouts
// of one widget. Data-driven tests pin down truncation, rounding, epsilon checks, fixed sizes and
// fonts, and small recording widgets count the SetScale calls that reach them. The layout tests
// build a nested widget tree, call Apply with several factors, and compare margins and spacings
// with the design values times the latest factor. The scaler has to see the layouts at their
// design values first, because later calls work from what it recorded then.
class ScaledChild : public QWidget, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    using QWidget::QWidget;

    void SetScale(double scale) override
    {
        ++scaleCalls;
        lastScale = scale;
    }

    int scaleCalls = 0;
    double lastScale = 0.0;
};

// Any class derived from a scalable one is still reached, with or without
// a meta-object of its own.
class DerivedChild : public ScaledChild
{
    Q_OBJECT

public:
    using ScaledChild::ScaledChild;
};

// Has no Q_OBJECT, so its metaObject() is the one of ScaledChild. It still answers to the
// interface name through the qt_metacast it inherits, which is what propagateToChildren checks
// with inherits().
class PlainDerivedChild : public ScaledChild
{
public:
    using ScaledChild::ScaledChild;
};

// Answers "no preference" for layout spacing, so box layouts read -1.
class NoSpacingStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // Both axes must be answered here, since box layouts ask for one or the other depending on
        // their direction and a grid asks for both.
        if (metric == PM_LayoutHorizontalSpacing || metric == PM_LayoutVerticalSpacing)
            return -1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A container shaped like the kit's: a top layout with a nested box and a
// nested grid, plus a child widget with a layout of its own.
struct Fixture
{
    // Must stay the first member: members are initialised in declaration order and top is built on
    // &owner. Its destructor also deletes the layouts and the child, which is why the raw pointers
    // below are never freed here.
    QWidget owner;
    QVBoxLayout *top = new QVBoxLayout(&owner);
    QHBoxLayout *row = new QHBoxLayout;
    QGridLayout *grid = new QGridLayout;
    // Has no parent until the constructor adds it to top, which makes it a child of owner.
    QWidget *child = new QWidget;
    QHBoxLayout *childLayout = new QHBoxLayout(child);

    Fixture()
    {
        // Four different values per layout, so a swapped side shows up as a failed comparison.
        top->setContentsMargins(9, 8, 7, 6);
        top->setSpacing(5);
        row->setContentsMargins(1, 2, 3, 4);
        row->setSpacing(3);
        grid->setContentsMargins(0, 0, 0, 0);
        // The two axes differ on purpose: QGridLayout::spacing() returns -1 when they do, so code
        // that read only that one value would lose both.
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(7);
        childLayout->setContentsMargins(10, 10, 10, 10);
        childLayout->setSpacing(10);
        top->addLayout(row);
        row->addLayout(grid);
        top->addWidget(child);
    }
};

} // namespace

// Qt Test runs the private slots in declaration order and pairs each X_data with X by name. X then
// runs once per row, and its QFETCH names and types must match the columns added in X_data.
class tst_ScaleRules : public QObject
{
    Q_OBJECT

private slots:
    void truncated_data();
    void truncated();
    void rounded_data();
    void rounded();
    void scaleChecks();

    void fixedSize_data();
    void fixedSize();
    void scaledFont_data();
    void scaledFont();
    void scaledMargins();
    void propagateToChildren();

    void ownedLayouts();
    void scaleAndRestore();
    void recordsOnce();
    void roundsMarginsTruncatesSpacing();
    void defaultSpacingStaysDefault_data();
    void defaultSpacingStaysDefault();
    void formLayoutKeepsBothAxes();
    void followsLayoutChanges();
};

void tst_ScaleRules::truncated_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("expected");

    QTest::newRow("52.5") << 35.0 << 1.5 << 52;
    QTest::newRow("exact") << 35.0 << 2.0 << 70;
    QTest::newRow("just below") << 33.0 << 0.5 << 16;
    QTest::newRow("toward zero") << -35.0 << 1.5 << -52;
    // The product -0.5 truncates to 0, so a spacing of -1, meaning "use the default", would turn
    // into a real zero if it were scaled like other values. See defaultSpacingStaysDefault.
    QTest::newRow("spacing -1 x 0.5") << -1.0 << 0.5 << 0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 1.0 << 0;
    // 3e300 does not fit an int, and converting such a double directly is undefined in C++, so the
    // result has to saturate at the limits. NaN has no nearest int and gives 0.
    QTest::newRow("huge") << 1e300 << 3.0 << std::numeric_limits<int>::max();
    QTest::newRow("huge negative") << -1e300 << 3.0 << std::numeric_limits<int>::min();
}

void tst_ScaleRules::truncated()
{
    QFETCH(double, base);
    QFETCH(double, scale);
    QFETCH(int, expected);
    QCOMPARE(ScaleRules::Truncated(base, scale), expected);
}

void tst_ScaleRules::rounded_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("expected");

    // Halves go up here, whereas Truncated turns the same 7.5 into 7. Margins use this rule and
    // spacings the other one.
    QTest::newRow("7.5 up") << 5.0 << 1.5 << 8;
    QTest::newRow("2.5 up") << 5.0 << 0.5 << 3;
    QTest::newRow("7.4 down") << 7.4 << 1.0 << 7;
    QTest::newRow("zero") << 0.0 << 3.0 << 0;
    // Same as qRound: a negative half goes up too.
    QTest::newRow("-2.5") << -5.0 << 0.5 << qRound(-2.5);
    // The expected value comes from qRound itself, so the row holds the two functions together
    // rather than fixing a number.
    QTest::newRow("-2.6") << -2.6 << 1.0 << qRound(-2.6);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 1.0 << 0;
}

void tst_ScaleRules::rounded()
{
    QFETCH(double, base);
    QFETCH(double, scale);
    QFETCH(int, expected);
    QCOMPARE(ScaleRules::Rounded(base, scale), expected);
}

void tst_ScaleRules::scaleChecks()
{
    QVERIFY(!ScaleRules::HasBase(0.0));
    // Together with the 1e-11 below, this places the threshold between 1e-13 and 1e-11. The sign
    // does not matter: -4.0 counts as a base and -1e-13 does not.
    QVERIFY(!ScaleRules::HasBase(1e-13));
    QVERIFY(!ScaleRules::HasBase(-1e-13));
    QVERIFY(ScaleRules::HasBase(1e-11));
    QVERIFY(ScaleRules::HasBase(-4.0));

    QVERIFY(ScaleRules::IsNullScale(0.0));
    QVERIFY(ScaleRules::IsNullScale(-1e-12));
    // NaN fails every ordinary comparison, so a plain "smaller than epsilon" test would let it
    // through as a usable scale.
    QVERIFY(ScaleRules::IsNullScale(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(!ScaleRules::IsNullScale(0.5));

    QVERIFY(ScaleRules::IsSameScale(2.0, 2.0));
    // The two factors differ only by floating-point noise and must count as equal.
    QVERIFY(ScaleRules::IsSameScale(1.5, 1.5 + 1e-14));
    QVERIFY(!ScaleRules::IsSameScale(0.0, 1.0)); // a fresh container's 0 never matches
    QVERIFY(!ScaleRules::IsSameScale(1.5, 2.0));
}

void tst_ScaleRules::fixedSize_data()
{
    QTest::addColumn<double>("baseWidth");
    QTest::addColumn<double>("baseHeight");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");   // -1: left free
    QTest::addColumn<int>("height");

    QTest::newRow("height 35 at 1.5") << 0.0 << 35.0 << 1.5 << -1 << 52;
    QTest::newRow("both at 2") << 120.0 << 35.0 << 2.0 << 240 << 70;
    // 60.5 and 17.5 are both truncated, giving 60 x 17.
    QTest::newRow("both at 0.5") << 121.0 << 35.0 << 0.5 << 60 << 17;
    QTest::newRow("width only at 3") << 100.0 << 0.0 << 3.0 << 300 << -1;
    QTest::newRow("below epsilon") << 1e-13 << 1e-13 << 2.0 << -1 << -1;
    // The width -10 counts as a base because its magnitude is large enough, but a widget cannot be
    // narrower than 0. The height 0.0 is no base and stays free.
    QTest::newRow("negative clamps") << -10.0 << 0.0 << 1.0 << 0 << -1;
}

void tst_ScaleRules::fixedSize()
{
    QFETCH(double, baseWidth);
    QFETCH(double, baseHeight);
    QFETCH(double, scale);
    QFETCH(int, width);
    QFETCH(int, height);

    QWidget w;
    ScaleRules::ApplyFixedSize(&w, baseWidth, baseHeight, scale);
    // A free dimension must keep the limits of a new QWidget, 0 and QWIDGETSIZE_MAX. A fixed one
    // has its minimum equal to its maximum.
    if (width < 0) {
        QCOMPARE(w.minimumWidth(), 0);
        QCOMPARE(w.maximumWidth(), QWIDGETSIZE_MAX);
    } else {
        QCOMPARE(w.minimumWidth(), width);
        QCOMPARE(w.maximumWidth(), width);
    }
    if (height < 0) {
        QCOMPARE(w.minimumHeight(), 0);
        QCOMPARE(w.maximumHeight(), QWIDGETSIZE_MAX);
    } else {
        QCOMPARE(w.minimumHeight(), height);
        QCOMPARE(w.maximumHeight(), height);
    }
}

void tst_ScaleRules::scaledFont_data()
{
    QTest::addColumn<int>("basePixels");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("expected");

    QTest::newRow("14 at 1") << 14 << 1.0 << 14;
    QTest::newRow("14 at 1.5") << 14 << 1.5 << 21;
    // 22.5 becomes 22, so font sizes truncate as fixed sizes do.
    QTest::newRow("15 at 1.5") << 15 << 1.5 << 22;
    QTest::newRow("15 at 0.5") << 15 << 0.5 << 7;
    // 0.5 would truncate to 0, which QFont does not accept as a pixel size, so the result is held
    // at 1.
    QTest::newRow("1 at 0.5 keeps a pixel") << 1 << 0.5 << 1;
}

void tst_ScaleRules::scaledFont()
{
    QFETCH(int, basePixels);
    QFETCH(double, scale);
    QFETCH(int, expected);

    QFont base(QStringLiteral("Arial"));
    base.setPixelSize(basePixels);
    const QFont scaled = ScaleRules::ScaledFont(base, scale);
    QCOMPARE(scaled.pixelSize(), expected);
    QCOMPARE(scaled.family(), base.family());
    // The base font must survive unchanged, because every later factor is applied to it again.
    QCOMPARE(base.pixelSize(), basePixels);
}

void tst_ScaleRules::scaledMargins()
{
    // 7.5, 4.5 and 1.5 round up to 8, 5 and 2, and a zero margin stays zero.
    QCOMPARE(ScaleRules::ScaledMargins(QMargins(5, 0, 3, 1), 1.5), QMargins(8, 0, 5, 2));
    QCOMPARE(ScaleRules::ScaledMargins(QMargins(5, 6, 7, 9), 1.0), QMargins(5, 6, 7, 9));

    // A point-sized font has no pixel size to scale; it must come back intact
    // rather than with an invalid size.
    QFont points(QStringLiteral("Arial"), 11);
    const QFont scaled = ScaleRules::ScaledFont(points, 2.0);
    QCOMPARE(scaled.pointSize(), 11);
    // QFont reports -1 as pixel size when the size was set in points.
    QCOMPARE(scaled.pixelSize(), -1);
}

void tst_ScaleRules::propagateToChildren()
{
    QWidget parent;
    auto *direct = new ScaledChild(&parent);
    auto *derived = new DerivedChild(&parent);
    auto *plainDerived = new PlainDerivedChild(&parent);
    auto *plain = new QWidget(&parent);
    // Sits under a widget that is not scalable, so the call must not search through it. Its
    // counter has to stay 0.
    auto *grandchild = new ScaledChild(plain);
    // The SetScale of ScaledChild only records the call and passes nothing on. A count of 0 here
    // therefore shows that PropagateToChildren itself stops at the direct children.
    auto *underScaled = new ScaledChild(direct);

    ScaleRules::PropagateToChildren(&parent, 2.5);
    QCOMPARE(direct->scaleCalls, 1);
    QCOMPARE(direct->lastScale, 2.5);
    QCOMPARE(derived->scaleCalls, 1);
    QCOMPARE(plainDerived->scaleCalls, 1);
    QVERIFY(plainDerived->inherits("IWidgetBase"));
    QCOMPARE(grandchild->scaleCalls, 0);
    QCOMPARE(underScaled->scaleCalls, 0);

    // A null parent has to be accepted and do nothing; reaching the end of the test is the check.
    ScaleRules::PropagateToChildren(nullptr, 2.0);
}

void tst_ScaleRules::ownedLayouts()
{
    Fixture f;
    const QList<QLayout *> layouts = LayoutScaler::OwnedLayouts(&f.owner);
    QCOMPARE(layouts.size(), 3);
    QVERIFY(layouts.contains(f.top));
    QVERIFY(layouts.contains(f.row));
    QVERIFY(layouts.contains(f.grid));
    // This layout is installed on the child widget, so it does not belong to owner although it
    // lies inside owner's top layout.
    QVERIFY(!layouts.contains(f.childLayout));
    QVERIFY(LayoutScaler::OwnedLayouts(nullptr).isEmpty());
}

void tst_ScaleRules::scaleAndRestore()
{
    Fixture f;
    LayoutScaler scaler;

    scaler.Apply(&f.owner, 2.0);
    QCOMPARE(scaler.RecordCount(), 3);
    QCOMPARE(f.top->contentsMargins(), QMargins(18, 16, 14, 12));
    QCOMPARE(f.top->spacing(), 10);
    QCOMPARE(f.row->contentsMargins(), QMargins(2, 4, 6, 8));
    QCOMPARE(f.row->spacing(), 6);
    QCOMPARE(f.grid->horizontalSpacing(), 8);
    QCOMPARE(f.grid->verticalSpacing(), 14);
    // The child widget scales its own layout.
    QCOMPARE(f.childLayout->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(f.childLayout->spacing(), 10);

    // Going back to 1.0 must give the exact design values, which works only if they were recorded
    // and not divided back from the scaled ones.
    scaler.Apply(&f.owner, 1.0);
    QCOMPARE(f.top->contentsMargins(), QMargins(9, 8, 7, 6));
    QCOMPARE(f.top->spacing(), 5);
    QCOMPARE(f.row->contentsMargins(), QMargins(1, 2, 3, 4));
    QCOMPARE(f.row->spacing(), 3);
    QCOMPARE(f.grid->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(f.grid->horizontalSpacing(), 4);
    QCOMPARE(f.grid->verticalSpacing(), 7);
}

void tst_ScaleRules::recordsOnce()
{
    Fixture f;
    LayoutScaler scaler;
    scaler.Apply(&f.owner, 2.0);
    // Read after scaling by 2, yet the record must hold 9, 8, 7, 6 and not the current 18, 16, 14,
    // 12.
    const LayoutScaler::Metrics recorded = scaler.RecordOf(f.top);
    QCOMPARE(recorded.margins, QMargins(9, 8, 7, 6));
    QCOMPARE(recorded.spacing, 5);
    QVERIFY(!recorded.twoAxes);
    QVERIFY(scaler.RecordOf(f.grid).twoAxes);
    QVERIFY(!scaler.HasRecord(f.childLayout));

    // The same factor again, and any later one, works from the design values.
    scaler.Apply(&f.owner, 2.0);
    QCOMPARE(f.top->contentsMargins(), QMargins(18, 16, 14, 12));
    QCOMPARE(f.top->spacing(), 10);
    // 9 x 3 gives 27. Had the second call recorded the scaled 18 as a base, this would be 54.
    scaler.Apply(&f.owner, 3.0);
    QCOMPARE(f.top->contentsMargins(), QMargins(27, 24, 21, 18));
    QCOMPARE(f.grid->verticalSpacing(), 21);
    QCOMPARE(scaler.RecordCount(), 3);
}

void tst_ScaleRules::roundsMarginsTruncatesSpacing()
{
    Fixture f;
    // Replaces the fixture's margins before the first Apply, so these odd values become the design
    // values.
    f.top->setContentsMargins(5, 1, 3, 0);
    LayoutScaler scaler;
    scaler.Apply(&f.owner, 1.5);
    QCOMPARE(f.top->contentsMargins(), QMargins(8, 2, 5, 0));   // 7.5, 1.5, 4.5 round up
    QCOMPARE(f.top->spacing(), 7);                              // 7.5 truncated
    QCOMPARE(f.row->spacing(), 4);                              // 4.5
    QCOMPARE(f.grid->horizontalSpacing(), 6);
    QCOMPARE(f.grid->verticalSpacing(), 10);                    // 10.5
}

void tst_ScaleRules::defaultSpacingStaysDefault_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void tst_ScaleRules::defaultSpacingStaysDefault()
{
    QFETCH(double, scale);

    // Declared before owner so that it is destroyed after it: QWidget::setStyle does not take
    // ownership of the style.
    NoSpacingStyle style;
    QWidget owner;
    owner.setStyle(&style);
    auto *top = new QHBoxLayout(&owner);
    auto *grid = new QGridLayout;
    top->addLayout(grid);
    // Confirms the precondition. If the style supplied a real spacing, the checks after Apply
    // would test nothing.
    QCOMPARE(top->spacing(), -1);
    QCOMPARE(grid->horizontalSpacing(), -1);

    LayoutScaler scaler;
    scaler.Apply(&owner, scale);
    QCOMPARE(scaler.RecordOf(top).spacing, -1);
    // Any negative value means "default" to a layout, so the sign is checked rather than an exact
    // -1.
    QVERIFY(top->spacing() < 0);
    QVERIFY(grid->horizontalSpacing() < 0);
    QVERIFY(grid->verticalSpacing() < 0);
}

void tst_ScaleRules::formLayoutKeepsBothAxes()
{
    QWidget owner;
    auto *form = new QFormLayout(&owner);
    // QFormLayout, like the grid, has two spacings and returns -1 from spacing() when they differ,
    // so each axis has to be recorded and scaled separately.
    form->setHorizontalSpacing(4);
    form->setVerticalSpacing(9);

    LayoutScaler scaler;
    scaler.Apply(&owner, 2.0);
    QCOMPARE(form->horizontalSpacing(), 8);
    QCOMPARE(form->verticalSpacing(), 18);
    scaler.Apply(&owner, 1.0);
    QCOMPARE(form->horizontalSpacing(), 4);
    QCOMPARE(form->verticalSpacing(), 9);
}

void tst_ScaleRules::followsLayoutChanges()
{
    Fixture f;
    LayoutScaler scaler;
    scaler.Apply(&f.owner, 2.0);
    QCOMPARE(scaler.RecordCount(), 3);

    // A layout removed from the widget is forgotten.
    delete f.grid;
    // Clears the fixture's pointer, which would otherwise point at the deleted layout.
    f.grid = nullptr;
    scaler.Apply(&f.owner, 1.0);
    QCOMPARE(scaler.RecordCount(), 2);

    // A layout added later is recorded with the values it has when first seen.
    auto *late = new QVBoxLayout;
    late->setContentsMargins(2, 2, 2, 2);
    late->setSpacing(2);
    // Added while the factor is 1.0, with its spacing and margins already at design size. The next
    // Apply at 2.0 records 2 and sets 4.
    f.row->addLayout(late);
    scaler.Apply(&f.owner, 2.0);
    QCOMPARE(scaler.RecordCount(), 3);
    QVERIFY(scaler.HasRecord(late));
    QCOMPARE(late->contentsMargins(), QMargins(4, 4, 4, 4));
    QCOMPARE(late->spacing(), 4);
    // The row was recorded in the first call with spacing 3 and still gives 3 x 2 = 6, so adding
    // and removing neighbours leaves its record alone.
    QCOMPARE(f.row->spacing(), 6);
}

// Creates the QApplication that widgets need and runs the slots. The moc include has to follow the
// classes, because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(tst_ScaleRules)
#include "tst_scalerules.moc"
