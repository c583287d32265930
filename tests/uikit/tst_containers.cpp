// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseFrame.h"
#include "KXClientBaseWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A scalable child that only counts how often it is reached.
class CountingChild : public QWidget, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    explicit CountingChild(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // Records the call and does not pass it on, so the counter shows exactly how often a container
    // reached this child.
    void SetScale(double scale) override
    {
        ++calls;
        lastScale = scale;
    }
    int calls = 0;
    double lastScale = 0.0;
};

// An application panel: derives from the kit without naming the interface.
class DerivedPanel : public KXClientBaseWidget
{
    Q_OBJECT

public:
    using KXClientBaseWidget::KXClientBaseWidget;
    // Counts first and then lets the base class do the real scaling; without that call the
    // children of this panel would not be reached.
    void SetScale(double scale) override
    {
        ++calls;
        KXClientBaseWidget::SetScale(scale);
    }
    int calls = 0;
};

// The same set of checks for both containers.
struct Container
{
    // Both pointers refer to the same object. The struct owns nothing, so each test hands the
    // widget to a unique_ptr, which also deletes the children when a failed check returns early.
    QWidget *widget = nullptr;
    IWidgetBase *scalable = nullptr;
};

// Any kind other than "frame" yields the plain widget, so a misspelt kind would quietly test the
// wrong class. Without a parent the caller has to delete the result.
Container makeContainer(const QString &kind, QWidget *parent = nullptr)
{
    if (kind == QLatin1String("frame")) {
        auto *frame = new KXClientBaseFrame(parent);
        return {frame, frame};
    }
    auto *widget = new KXClientBaseWidget(parent);
    return {widget, widget};
}

} // namespace

class tst_Containers : public QObject
{
    Q_OBJECT

private slots:
    void styleSheet_data();
    void styleSheet();

    void scaling_data();
    void scaling();
    void repeatedFactorVisitsNoChild_data();
    void repeatedFactorVisitsNoChild();
    void backToOneRestoresLayout_data();
    void backToOneRestoresLayout();
    void laterChildWaitsForNextChange_data();
    void laterChildWaitsForNextChange();

    void defaultBackgrounds();

    void shadowRings_data();
    void shadowRings();
    void floatingMovesContent();
    void floatingAfterScalingKeepsDesignValues();
};

void tst_Containers::styleSheet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");

    // The untouched default is printed with upper-case hex and with alpha, unlike a colour that
    // went through the setter in the next rows. The comparison is exact, character for character.
    QTest::newRow("widget defaults 1")
        << "widget" << false << 1.0
        << "KXClientBaseWidget{background-color: #FFFFFFFF;border-radius: 0px;border: 0px solid "
           "#00000000;}";
    // The widget drops alpha, the frame keeps it.
    QTest::newRow("widget set 1")
        << "widget" << true << 1.0
        << "KXClientBaseWidget{background-color: #0a141e;border-radius: 5px;border: 3px solid "
           "#ff8000;}";
    // Radius and border width keep their fractions in the sheet: 5 * 1.5 gives 7.5px and 3 * 1.5
    // gives 4.5px. Widget sizes and layout spacings are cut to whole pixels instead.
    QTest::newRow("widget set 1.5")
        << "widget" << true << 1.5
        << "KXClientBaseWidget{background-color: #0a141e;border-radius: 7.5px;border: 4.5px solid "
           "#ff8000;}";
    QTest::newRow("frame defaults 1.5")
        << "frame" << false << 1.5
        << "KXClientBaseFrame{background-color: #00000000;border-radius: 0px;border: 0px solid "
           "#00000000;}";
    QTest::newRow("frame set 1")
        << "frame" << true << 1.0
        << "KXClientBaseFrame{background-color: #800a141e;border-radius: 5px;border: 3px solid "
           "#40ff8000;}";
    QTest::newRow("frame set 1.5")
        << "frame" << true << 1.5
        << "KXClientBaseFrame{background-color: #800a141e;border-radius: 7.5px;border: 4.5px "
           "solid #40ff8000;}";
}

// The setters are called on the concrete classes, hence the two parallel branches. The owner takes
// the object right after creation, so it is freed whichever way the test ends.
void tst_Containers::styleSheet()
{
    QFETCH(QString, kind);
    QFETCH(bool, configured);
    QFETCH(double, scale);
    QFETCH(QString, expected);

    // The alpha values are chosen to show up in the sheet: 128 is 80 in hex and 64 is 40, so the
    // frame prints #800a141e and #40ff8000 while the widget leaves the first pair off.
    const QColor background(10, 20, 30, 128);
    const QColor border(255, 128, 0, 64);
    std::unique_ptr<QWidget> owner;
    if (kind == QLatin1String("frame")) {
        auto *frame = new KXClientBaseFrame;
        owner.reset(frame);
        if (configured) {
            frame->SetBackgroundColor(background);
            frame->SetBorderColor(border);
            frame->SetBorderWidth(3);
            frame->SetBorderRadius(5);
        }
        frame->SetScale(scale);
    } else {
        auto *widget = new KXClientBaseWidget;
        owner.reset(widget);
        if (configured) {
            widget->SetBackgroundColor(background);
            widget->SetBorderColor(border);
            widget->SetBorderWidth(3);
            widget->SetBorderRadius(5);
        }
        widget->SetScale(scale);
    }
    QCOMPARE(owner->styleSheet(), expected);
}

void tst_Containers::scaling_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("widget") << "widget";
    QTest::newRow("frame") << "frame";
}

// Pins down which numbers are rounded and which are truncated, and how far down the scaling
// reaches. The odd design values are deliberate test input, since at 1.5 they all land on a half,
// where the two ways differ.
void tst_Containers::scaling()
{
    QFETCH(QString, kind);
    const Container c = makeContainer(kind);
    std::unique_ptr<QWidget> owner(c.widget);

    c.scalable->SetBaseWidth(101);
    c.scalable->SetBaseHeight(35);
    auto *box = new QVBoxLayout(c.widget);
    box->setContentsMargins(5, 1, 3, 0);
    box->setSpacing(5);
    // A layout nested in another one belongs to the container as well, so its margins and both
    // spacings have to scale along with the outer box.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(7);
    grid->setContentsMargins(1, 1, 1, 1);
    box->addLayout(grid);
    auto *direct = new CountingChild(c.widget);
    grid->addWidget(direct, 0, 0);
    // A plain child with its own layout: it is not the container's to scale.
    auto *plain = new QWidget(c.widget);
    auto *plainLayout = new QHBoxLayout(plain);
    plainLayout->setContentsMargins(5, 5, 5, 5);
    plainLayout->setSpacing(5);
    auto *grandchild = new CountingChild(plain);
    plainLayout->addWidget(grandchild);
    grid->addWidget(plain, 0, 1);

    c.scalable->SetScale(1.5);

    QCOMPARE(c.widget->minimumWidth(), 151);  // 151.5 truncated
    QCOMPARE(c.widget->maximumWidth(), 151);
    QCOMPARE(c.widget->minimumHeight(), 52);  // 52.5 truncated
    QCOMPARE(c.widget->maximumHeight(), 52);
    QCOMPARE(box->contentsMargins(), QMargins(8, 2, 5, 0)); // 7.5, 1.5, 4.5 rounded
    QCOMPARE(box->spacing(), 7);                            // 7.5 truncated
    // 3 * 1.5 = 4.5 and 7 * 1.5 = 10.5 are both truncated, as all spacings are, whereas the
    // margins of 1 below become 1.5 and round up to 2.
    QCOMPARE(grid->horizontalSpacing(), 4);
    QCOMPARE(grid->verticalSpacing(), 10);
    QCOMPARE(grid->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(plainLayout->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(plainLayout->spacing(), 5);
    QCOMPARE(direct->calls, 1);
    QCOMPARE(direct->lastScale, 1.5);
    // The grandchild sits below a plain QWidget that has no SetScale() to forward the call, so it
    // is not reached.
    QCOMPARE(grandchild->calls, 0);

    // A null factor is ignored altogether.
    c.scalable->SetScale(0.0);
    QCOMPARE(c.widget->maximumWidth(), 151);
    QCOMPARE(direct->calls, 1);
}

void tst_Containers::repeatedFactorVisitsNoChild_data()
{
    scaling_data();
}

// Shows that the factor is remembered: the second identical call must return before it touches
// children or style sheet.
void tst_Containers::repeatedFactorVisitsNoChild()
{
    QFETCH(QString, kind);
    const Container c = makeContainer(kind);
    std::unique_ptr<QWidget> owner(c.widget);
    auto *counting = new CountingChild(c.widget);
    auto *panel = new DerivedPanel(c.widget);
    auto *inPanel = new CountingChild(panel);

    c.scalable->SetScale(2.0);
    QCOMPARE(counting->calls, 1);
    QCOMPARE(panel->calls, 1);
    // One call means the container stopped at the panel and the panel passed the factor on. If the
    // container also searched below its direct children, this would be 2.
    QCOMPARE(inPanel->calls, 1);
    // Emptying the sheet plants a marker, because any rebuild in the next call would fill it
    // again.
    c.widget->setStyleSheet(QString());

    c.scalable->SetScale(2.0);
    QCOMPARE(counting->calls, 1);
    QCOMPARE(panel->calls, 1);
    QCOMPARE(inPanel->calls, 1);
    QVERIFY(c.widget->styleSheet().isEmpty()); // not even the sheet was rebuilt

    c.scalable->SetScale(1.0);
    QCOMPARE(counting->calls, 2);
    QCOMPARE(inPanel->calls, 2);
    QCOMPARE(inPanel->lastScale, 1.0);
}

void tst_Containers::backToOneRestoresLayout_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("first");
    QTest::newRow("widget 2") << "widget" << 2.0;
    QTest::newRow("widget 1.5") << "widget" << 1.5;
    QTest::newRow("widget 0.5") << "widget" << 0.5;
    QTest::newRow("frame 2.5") << "frame" << 2.5;
}

// Going back to 1 must start from the design values, not from the scaled ones. With 1.5 a spacing
// of 5 is truncated to 7, and 7 / 1.5 would come back as 4; with 0.5 it becomes 2 and would come
// back as 4 too.
void tst_Containers::backToOneRestoresLayout()
{
    QFETCH(QString, kind);
    QFETCH(double, first);
    const Container c = makeContainer(kind);
    std::unique_ptr<QWidget> owner(c.widget);
    auto *box = new QHBoxLayout(c.widget);
    box->setContentsMargins(3, 5, 7, 9);
    box->setSpacing(5);
    auto *inner = new QGridLayout;
    inner->setHorizontalSpacing(3);
    inner->setVerticalSpacing(-1); // the style's default stays the default
    box->addLayout(inner);
    inner->addWidget(new QLabel(QStringLiteral("x"), c.widget), 0, 0);
    // Read before any scaling. With the spacing set to -1 the getter reports the style's value,
    // which is what must still be reported at the end.
    const int defaultVertical = inner->verticalSpacing();

    c.scalable->SetScale(first);
    c.scalable->SetScale(1.0);

    QCOMPARE(box->contentsMargins(), QMargins(3, 5, 7, 9));
    QCOMPARE(box->spacing(), 5);
    QCOMPARE(inner->horizontalSpacing(), 3);
    QCOMPARE(inner->verticalSpacing(), defaultVertical);
}

void tst_Containers::laterChildWaitsForNextChange_data()
{
    scaling_data();
}

// Children and layouts added after a SetScale() are not picked up by repeating the same factor;
// they are first reached when the factor changes.
void tst_Containers::laterChildWaitsForNextChange()
{
    QFETCH(QString, kind);
    const Container c = makeContainer(kind);
    std::unique_ptr<QWidget> owner(c.widget);
    c.scalable->SetScale(1.5);

    auto *late = new CountingChild(c.widget);
    auto *lateLayout = new QVBoxLayout;
    lateLayout->setSpacing(4);
    c.widget->setLayout(lateLayout);
    c.scalable->SetScale(1.5);
    QCOMPARE(late->calls, 0);
    QCOMPARE(lateLayout->spacing(), 4);

    c.scalable->SetScale(2.0);
    QCOMPARE(late->calls, 1);
    // The 4 counts as a design value although it was set while the factor was 1.5, so it becomes 4
    // * 2 = 8. Scaling by the ratio 2 / 1.5 would have given 5.
    QCOMPARE(lateLayout->spacing(), 8);
}

void tst_Containers::defaultBackgrounds()
{
    // Under both containers a red window, to see what they let through.
    QWidget window;
    window.resize(200, 100);
    QPalette red = window.palette();
    red.setColor(QPalette::Window, Qt::red);
    window.setPalette(red);
    window.setAutoFillBackground(true);
    auto *widget = new KXClientBaseWidget(&window);
    widget->setGeometry(0, 0, 100, 100);
    auto *frame = new KXClientBaseFrame(&window);
    frame->setGeometry(100, 0, 100, 100);
    widget->SetScale(1.0);
    frame->SetScale(1.0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage shot = window.grab().toImage();
    // The sample points are the centres of the two 100 pixel squares: the widget covers the red
    // with its own white, while the transparent frame lets it show.
    QCOMPARE(shot.pixelColor(50, 50), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(150, 50), QColor(Qt::red));
}

// There are 4 * scale rings. The expected alphas fit (120 - 50 * sqrt(i)) * scale, truncated and
// held within 0 to 255. At scale 3, ring 3 gives 33.4 * 3 = 100.2 and so 100, not the 99 that
// tripling the 33 from scale 1 would give; from ring 6 on the term is negative and the alpha stays
// 0.
void tst_Containers::shadowRings_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QVector<int>>("alphas");

    QTest::newRow("1") << 1.0 << QVector<int>{120, 70, 49, 33};
    QTest::newRow("0.5") << 0.5 << QVector<int>{60, 35};
    QTest::newRow("2") << 2.0 << QVector<int>{240, 140, 98, 66, 40, 16, 0, 0};
    // 120 * 3 would pass the largest alpha there is.
    QTest::newRow("3") << 3.0
                       << QVector<int>{255, 210, 147, 100, 60, 24, 0, 0, 0, 0, 0, 0};
}

void tst_Containers::shadowRings()
{
    QFETCH(double, scale);
    QFETCH(QVector<int>, alphas);

    const QRect bounds(0, 0, 200, 100);
    const QVector<KXClientBaseFrame::ShadowRing> rings =
        KXClientBaseFrame::ShadowRings(bounds, scale);
    // The sizes must agree before the loop, which indexes both lists with the same counter.
    QCOMPARE(rings.size(), alphas.size());
    const int n = rings.size();
    for (int i = 0; i < n; ++i) {
        // At scale 1 there are four rings, so ring 0 is inset by 4 and ring 3 by 1. The rings thus
        // fill the margin from the inside out and leave the outermost pixel line free.
        const int inset = n - i; // the innermost ring is drawn first and darkest
        QCOMPARE(rings.at(i).color.alpha(), alphas.at(i));
        QCOMPARE(rings.at(i).color.rgb(), qRgb(150, 150, 150));
        QCOMPARE(rings.at(i).rect, QRectF(bounds.adjusted(inset, inset, -inset, -inset)));
        QCOMPARE(rings.at(i).radius, 6.0 * scale);
    }
}

// SetFloating() has to keep the existing layout object and its widgets, moving them into a new
// inner frame, while the outer frame gets a fresh layout whose margin leaves room for the shadow.
void tst_Containers::floatingMovesContent()
{
    KXClientBaseFrame frame;
    auto *content = new QVBoxLayout(&frame);
    content->setContentsMargins(10, 10, 10, 10);
    content->setSpacing(3);
    auto *label = new QLabel(QStringLiteral("colour"), &frame);
    content->addWidget(label);

    frame.SetFloating();

    KXClientBaseFrame *inner = frame.InnerFrame();
    QVERIFY(inner);
    QCOMPARE(inner->layout(), content);
    QCOMPARE(label->parentWidget(), inner);
    auto *outer = qobject_cast<QHBoxLayout *>(frame.layout());
    QVERIFY(outer);
    // The margin of 4 matches the four shadow rings at scale 1, and both grow together: 8 pixels
    // and eight rings at scale 2.
    QCOMPARE(outer->contentsMargins(), QMargins(4, 4, 4, 4));
    QCOMPARE(outer->indexOf(inner), 0);
    QVERIFY(frame.windowFlags().testFlag(Qt::Popup));
    QVERIFY(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(frame.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    QVERIFY(frame.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(inner->Color(KXClientBaseFrame::ColorBackground), QStringLiteral("#ffffffff"));
    QCOMPARE(inner->MetricValue(KXClientBaseFrame::MetricBorderRadius), 6);

    // A single call on the outer frame must reach the inner one, its layout and its style sheet,
    // where the radius of 6 becomes 12px.
    frame.SetScale(2.0);
    QCOMPARE(outer->contentsMargins(), QMargins(8, 8, 8, 8));
    QCOMPARE(content->contentsMargins(), QMargins(20, 20, 20, 20));
    QCOMPARE(content->spacing(), 6);
    QCOMPARE(inner->CurrentScale(), 2.0);
    QCOMPARE(inner->styleSheet(),
             QStringLiteral("KXClientBaseFrame{background-color: #ffffffff;border-radius: 12px;"
                            "border: 0px solid #00000000;}"));
    // Floating panels fit their content at every factor.
    QCOMPARE(frame.size(), frame.sizeHint());
}

// Covers the other order, scaling first and floating afterwards. The content layout changes its
// owner while it already holds scaled numbers, and these must not be mistaken for design values.
void tst_Containers::floatingAfterScalingKeepsDesignValues()
{
    KXClientBaseFrame frame;
    auto *content = new QVBoxLayout(&frame);
    content->setContentsMargins(10, 10, 10, 10);
    content->setSpacing(3);
    content->addWidget(new QLabel(QStringLiteral("colour"), &frame));
    frame.SetScale(2.0);

    frame.SetFloating();
    // Still 20 after the move: scaling the already doubled margin again would give 40. The new
    // outer margin must appear at 4 * 2 = 8 straight away, without another SetScale().
    QCOMPARE(content->contentsMargins(), QMargins(20, 20, 20, 20));
    QCOMPARE(frame.layout()->contentsMargins(), QMargins(8, 8, 8, 8));

    // Returning to 1 proves that the original 10 and 3 moved along with the layout; had 20 been
    // taken as the design value, it would stay 20 here.
    frame.SetScale(1.0);
    QCOMPARE(content->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(content->spacing(), 3);
    QCOMPARE(frame.layout()->contentsMargins(), QMargins(4, 4, 4, 4));
}

// Creates the QApplication that widgets need and runs the slots. The moc file has to be included
// after it because the classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(tst_Containers)
#include "tst_containers.moc"
