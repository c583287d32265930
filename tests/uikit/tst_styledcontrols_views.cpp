// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's table and list views, scroll area, stacked widget and label.

#include "IWidgetBase.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseListView.h"
#include "KXClientBaseTableView.h"
#include "KXClientScrollArea.h"
#include "KXClientScrollBar.h"
#include "KXClientStackedWidget.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

// A model and a delegate that take part in scaling, as an application's
// own might.
class ScalableModel : public QStringListModel, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)
public:
    // Just records the factor, so a test can tell whether the view reached the model and with
    // which value. The initial 0 stands for not called yet.
    void SetScale(double scale) override { lastScale = scale; }
    double lastScale = 0;
};

// The QObject-derived base has to come first for moc, and Q_INTERFACES is what lets qobject_cast
// find IWidgetBase on the object. The same holds for the model above.
class ScalableDelegate : public QStyledItemDelegate, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetScale(double scale) override { lastScale = scale; }
    double lastScale = 0;
};

namespace {

// Compares the limits instead of the current size, so it also works for widgets that were never
// shown or laid out. Equal minimum and maximum mean that the size is fixed.
bool isFixed(const QWidget *w, int width, int height)
{
    return w->minimumSize() == QSize(width, height) && w->maximumSize() == QSize(width, height);
}

// Cuts out the text between "min-width: ", which is 11 characters long, and the next semicolon:
// "min-width: 16px;" gives "16px". A sheet without the rule gives an empty string, so the
// comparison in the caller fails with a readable value.
QString scrollBarThickness(const QScrollBar *bar)
{
    const QString sheet = bar->styleSheet();
    const int at = sheet.indexOf(QLatin1String("min-width: "));
    return at < 0 ? QString() : sheet.mid(at + 11, sheet.indexOf(QLatin1Char(';'), at) - at - 11);
}

} // namespace

// Covers how the scale factor travels: from a view, scroll area or stacked widget to its scroll
// bars, model, delegate and child widgets, and from a label to its image size. The widgets are
// created anew in each test; the shared state is the temporary folder with two images, which
// initTestCase fills before the label tests read it. Sizes are expected as the unscaled value
// times the factor with the fraction dropped, so 35 * 1.5 = 52.5 becomes 52.
class tst_StyledControlsViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tableConstruction();
    void tableColumnWidths_data();
    void tableColumnWidths();
    void tableStretchSurvivesModelChanges();
    void tableRecordsItsOwnWidths_data();
    void tableRecordsItsOwnWidths();

    void listViewConstruction();
    void listViewPassesTheFactorOn();

    void scrollAreaContent();
    void stackedWidgetScalesAllPages();

    void labelText();
    void labelImageSize_data();
    void labelImageSize();
    void labelPaintsItsImage();
    void labelIgnoresZeroScale();

private:
    // Lives as long as the test object and removes the folder when destroyed, so the two paths
    // below stay valid for all tests.
    QTemporaryDir m_dir;
    QString m_svg;
    QString m_png;
};

void tst_StyledControlsViews::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the remaining tests, so none of them runs
    // without its images.
    QVERIFY(m_dir.isValid());
    m_svg = m_dir.filePath(QStringLiteral("red.svg"));
    QFile svg(m_svg);
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" "
              "viewBox=\"0 0 40 20\"><rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" "
              "fill=\"#ff0000\"/></svg>");
    // Flushes the buffered text to disk; the label later opens the file by its path.
    svg.close();

    m_png = m_dir.filePath(QStringLiteral("blue.png"));
    // Size and colour both differ from the SVG's 40x20 red, so a test can tell from either which
    // image is in use.
    QImage image(30, 12, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QVERIFY(image.save(m_png));
}

void tst_StyledControlsViews::tableConstruction()
{
    KXClientBaseTableView table;
    QCOMPARE(table.verticalHeader()->minimumSectionSize(), 15);
    QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(table.verticalHeader()->isHidden());
    QVERIFY(table.horizontalHeader()->stretchLastSection());
    QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table.focusPolicy(), Qt::NoFocus);
    QCOMPARE(table.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QVERIFY(qobject_cast<KXClientScrollBar *>(table.verticalScrollBar()));
    QVERIFY(qobject_cast<KXClientScrollBar *>(table.horizontalScrollBar()));

    table.SetScale(2);
    // Rows are 30 pixels high before scaling.
    QCOMPARE(table.verticalHeader()->defaultSectionSize(), 60);
    QCOMPARE(scrollBarThickness(table.verticalScrollBar()), QStringLiteral("16px"));
    QCOMPARE(scrollBarThickness(table.horizontalScrollBar()), QStringLiteral("16px"));
    table.SetScale(1.5);
    // 30 * 1.5, counted from the unscaled height. Scaling the current 60 again would give 90.
    QCOMPARE(table.verticalHeader()->defaultSectionSize(), 45);
}

void tst_StyledControlsViews::tableColumnWidths_data()
{
    // A 0 in widths asks for a stretched column. Such a column is -1 in shown, because its width
    // depends on the space left in the viewport. The stretched list holds the columns whose own
    // resize mode must be Stretch; stretchLast is the separate header flag.
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<int>>("shown");   // -1: not checked (stretched)
    QTest::addColumn<QList<int>>("stretched");
    QTest::addColumn<bool>("stretchLast");

    // 120 * 2 = 240 and 80 * 2 = 160. With a stretched column in the list the header's
    // last-section flag must go off, otherwise column 2 would be widened and lose its 160.
    QTest::newRow("120,0,80 at 2") << QList<int>{120, 0, 80} << 2.0 << QList<int>{240, -1, 160}
                                   << QList<int>{1} << false;
    QTest::newRow("120,0,80 at 1.5") << QList<int>{120, 0, 80} << 1.5
                                     << QList<int>{180, -1, 120} << QList<int>{1} << false;
    // The picker's way: no zero, the last section takes the rest.
    QTest::newRow("no zero keeps last-section stretch")
        << QList<int>{135, 100} << 1.5 << QList<int>{202, 150, -1} << QList<int>{} << true;
    // Fractions are dropped: 75 * 2.5 = 187.5 gives 187, as 135 * 1.5 = 202.5 gives 202 in the row
    // above.
    QTest::newRow("two stretched") << QList<int>{0, 75, 0} << 2.5 << QList<int>{-1, 187, -1}
                                   << QList<int>{0, 2} << false;
}

void tst_StyledControlsViews::tableColumnWidths()
{
    QFETCH(QList<int>, widths);
    QFETCH(double, scale);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, stretched);
    QFETCH(bool, stretchLast);

    // Declared before the table so that it outlives it; setModel does not take ownership.
    QStandardItemModel model(2, 3);
    KXClientBaseTableView table;
    table.setModel(&model);
    table.SetColumnWidths(widths);
    table.SetScale(scale);

    QHeaderView *header = table.horizontalHeader();
    QCOMPARE(header->stretchLastSection(), stretchLast);
    for (int column = 0; column < 3; ++column) {
        const bool stretch = stretched.contains(column);
        // Filling through the last-section flag does not change a section's resize mode, so the
        // picker's row expects no Stretch here even for column 2.
        QCOMPARE(header->sectionResizeMode(column) == QHeaderView::Stretch, stretch);
        if (shown.at(column) >= 0)
            QCOMPARE(table.columnWidth(column), shown.at(column));
    }
    // The list must come back unscaled, since later factors are applied to it.
    QCOMPARE(table.ColumnWidths(), widths);
}

void tst_StyledControlsViews::tableStretchSurvivesModelChanges()
{
    // Widths given before the model exists, then the model is set and reset.
    KXClientBaseTableView table;
    table.SetColumnWidths({120, 0, 80});
    QStandardItemModel model(1, 3);
    table.setModel(&model);
    QHeaderView *header = table.horizontalHeader();
    // The header had no sections when the widths were given, so the table has to keep the list and
    // apply it once the columns appear.
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);

    // Clearing removes the columns, and the header forgets their resize modes with them. The new
    // sections start with the default mode, so the stretch must be applied again without any call
    // from the test.
    model.clear();
    model.setColumnCount(3);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);

    table.SetScale(2);
    QCOMPARE(table.columnWidth(0), 240);
    QCOMPARE(table.columnWidth(2), 160);

    // A new list gives the stretched column back to the user.
    table.SetColumnWidths({0, 80, 90});
    // Resize modes change as soon as the list is replaced, while the plain widths are checked
    // after the next SetScale.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
    table.SetScale(1);
    QCOMPARE(table.columnWidth(1), 80);
    QCOMPARE(table.columnWidth(2), 90);
}

void tst_StyledControlsViews::tableRecordsItsOwnWidths_data()
{
    QTest::addColumn<bool>("stretchLast");
    QTest::addColumn<QList<int>>("recorded");

    // A last section that fills the rest is recorded as 0, the mark for stretched, because its
    // width comes from the viewport and the 90 set below means nothing there.
    QTest::newRow("last section stretched") << true << QList<int>{50, 70, 0};
    QTest::newRow("no stretch") << false << QList<int>{50, 70, 90};
}

void tst_StyledControlsViews::tableRecordsItsOwnWidths()
{
    QFETCH(bool, stretchLast);
    QFETCH(QList<int>, recorded);

    QStandardItemModel model(1, 3);
    KXClientBaseTableView table;
    table.setModel(&model);
    // Set explicitly because the table's constructor turns this flag on.
    table.horizontalHeader()->setStretchLastSection(stretchLast);
    // These widths go straight to QTableView, as when a user drags a header. No list was given, so
    // the first SetScale has to take the current widths as the unscaled ones.
    table.setColumnWidth(0, 50);
    table.setColumnWidth(1, 70);
    table.setColumnWidth(2, 90);

    table.SetScale(2);
    QCOMPARE(table.ColumnWidths(), recorded);
    QCOMPARE(table.columnWidth(0), 100);
    QCOMPARE(table.columnWidth(1), 140);
    // Every later factor starts again from the recorded widths.
    table.SetScale(1.5);
    // 50 * 1.5 = 75. Starting from the scaled 100 would give 150.
    QCOMPARE(table.columnWidth(0), 75);
    QCOMPARE(table.columnWidth(1), 105);
    table.SetScale(1);
    QCOMPARE(table.columnWidth(1), 70);
    // Later scaling must not record again, or the scaled widths would replace the original ones.
    QCOMPARE(table.ColumnWidths(), recorded);
}

void tst_StyledControlsViews::listViewConstruction()
{
    KXClientBaseListView view;
    QVERIFY(qobject_cast<KXClientScrollBar *>(view.verticalScrollBar()));
    QVERIFY(qobject_cast<KXClientScrollBar *>(view.horizontalScrollBar()));
    QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
}

void tst_StyledControlsViews::listViewPassesTheFactorOn()
{
    KXClientBaseListView view;
    ScalableModel model;
    model.setStringList({QStringLiteral("a"), QStringLiteral("b")});
    view.setModel(&model);
    // setItemDelegate does not take ownership, so the view is made the parent.
    auto *delegate = new ScalableDelegate(&view);
    view.setItemDelegate(delegate);
    // An editor placed somewhere below the view, as an item widget is.
    auto *holder = new QWidget(view.viewport());
    // The plain holder between viewport and editor is not scalable, so the view has to search
    // below its direct children. The scroll area test expects the opposite for its content.
    auto *editor = new KXClientBaseLineEdit(holder);
    editor->setObjectName(QStringLiteral("Editor"));

    view.SetScale(2);
    QCOMPARE(model.lastScale, 2.0);
    QCOMPARE(delegate->lastScale, 2.0);
    // A line edit is 200x35 before scaling.
    QVERIFY(isFixed(editor, 400, 70));
    QCOMPARE(scrollBarThickness(view.verticalScrollBar()), QStringLiteral("16px"));
    QCOMPARE(scrollBarThickness(view.horizontalScrollBar()), QStringLiteral("16px"));
    QCOMPARE(view.font().pixelSize(), 28);

    // Plain models and delegates are simply left alone.
    QStringListModel plain;
    view.setModel(&plain);
    // Leaves the view with no delegate at all, so SetScale must cope with a null pointer here as
    // well as with a model that has no IWidgetBase.
    view.setItemDelegate(nullptr);
    view.SetScale(1);
    // Shows that the call still got as far as the child widgets.
    QVERIFY(isFixed(editor, 200, 35));
}

void tst_StyledControlsViews::scrollAreaContent()
{
    KXClientScrollArea area;
    QCOMPARE(area.styleSheet(),
             QStringLiteral("QScrollArea, QScrollArea .QWidget{background-color: #00000000;border:0px;}"));
    QVERIFY(qobject_cast<KXClientScrollBar *>(area.verticalScrollBar()));
    QVERIFY(qobject_cast<KXClientScrollBar *>(area.horizontalScrollBar()));

    // Plain content: its direct scalable children are reached, deeper ones
    // are left to their own parents.
    auto *content = new QWidget;
    auto *direct = new KXClientBaseLineEdit(content);
    auto *inner = new QWidget(content);
    auto *deeper = new KXClientBaseLineEdit(inner);
    area.setWidget(content);
    // No width is given, so only the height becomes fixed, at 100 * 1.5 = 150, and the width stays
    // unlimited.
    area.SetBaseHeight(100);
    area.SetScale(1.5);
    QCOMPARE(area.minimumHeight(), 150);
    QCOMPARE(area.maximumHeight(), 150);
    QCOMPARE(area.maximumWidth(), QWIDGETSIZE_MAX);
    QVERIFY(isFixed(direct, 300, 52));
    QVERIFY(!isFixed(deeper, 300, 52));
    // Scroll bars are 8 pixels thick before scaling: 12 at factor 1.5, 16 at 2.
    QCOMPARE(scrollBarThickness(area.verticalScrollBar()), QStringLiteral("12px"));

    // Scalable content is scaled itself and passes the factor on.
    auto *pages = new KXClientStackedWidget;
    auto *page = new KXClientBaseLineEdit;
    pages->addWidget(page);
    pages->SetBaseWidth(80);
    // QScrollArea owns its widget and deletes the previous one here, so content, direct, inner and
    // deeper must not be used after this line.
    area.setWidget(pages);
    area.SetScale(2);
    QCOMPARE(pages->maximumWidth(), 160);
    // The page is reached through the stacked widget, which scales its own pages.
    QVERIFY(isFixed(page, 400, 70));
}

void tst_StyledControlsViews::stackedWidgetScalesAllPages()
{
    KXClientStackedWidget stack;
    auto *first = new KXClientBaseLineEdit;
    auto *second = new KXClientBaseLineEdit;
    auto *plain = new QWidget;
    stack.addWidget(first);
    stack.addWidget(plain);
    stack.addWidget(second);
    // Only the current page is visible. The second edit stays hidden behind a plain page, so the
    // check on it proves that hidden pages are scaled and that the plain one does not stop the
    // loop.
    stack.setCurrentIndex(0);
    stack.SetBaseWidth(300);
    stack.SetBaseHeight(200);

    stack.SetScale(1.5);
    QVERIFY(isFixed(&stack, 450, 300));
    QVERIFY(isFixed(first, 300, 52));
    QVERIFY(isFixed(second, 300, 52));
}

void tst_StyledControlsViews::labelText()
{
    KXClientBaseLabel label;
    label.SetText(QStringLiteral("<b>bold</b>"));
    QCOMPARE(label.Text(), QStringLiteral("<b>bold</b>"));
    // Both getters must return the markup as it was given, not the rendered text.
    QCOMPARE(label.text(), QStringLiteral("<b>bold</b>"));

    label.SetFontPixelSize(13);
    label.SetScale(1.5);
    // 13 * 1.5 = 19.5, cut to 19.
    QCOMPARE(label.font().pixelSize(), 19);
    label.SetBaseHeight(20);
    label.SetScale(1.5);
    QCOMPARE(label.maximumHeight(), 30);
    QCOMPARE(label.maximumWidth(), QWIDGETSIZE_MAX);
}

void tst_StyledControlsViews::labelImageSize_data()
{
    QTest::addColumn<QString>("file");   // relative to the test folder; "" = empty path
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QSize>("base");

    // A null source rectangle means the whole image; otherwise the label takes the size of the
    // part.
    QTest::newRow("svg whole") << "red.svg" << QRect() << QSize(40, 20);
    QTest::newRow("svg part") << "red.svg" << QRect(10, 5, 12, 6) << QSize(12, 6);
    QTest::newRow("png whole") << "blue.png" << QRect() << QSize(30, 12);
    QTest::newRow("png part") << "blue.png" << QRect(5, 2, 10, 4) << QSize(10, 4);
    // The part would run from x = 20 to 40 and y = 0 to 20, but the image is 30x12, so what
    // remains is 30 - 20 = 10 wide and 12 high.
    QTest::newRow("png part beyond the edge") << "blue.png" << QRect(20, 0, 20, 20) << QSize(10, 12);
    QTest::newRow("missing png keeps size") << "missing.png" << QRect() << QSize(7, 9);
    QTest::newRow("missing svg keeps size") << "missing.svg" << QRect(0, 0, 3, 3) << QSize(7, 9);
    QTest::newRow("empty path frees the size") << "" << QRect() << QSize(0, 0);
}

void tst_StyledControlsViews::labelImageSize()
{
    QFETCH(QString, file);
    QFETCH(QRect, source);
    QFETCH(QSize, base);

    KXClientBaseLabel label;
    // Matches none of the image sizes, so a row expecting 7x9 proves that a failed load left the
    // size alone, and 0x0 proves that an empty path cleared it.
    label.SetBaseWidth(7);
    label.SetBaseHeight(9);
    // Joined with the folder, an empty name would become a non-empty path and miss the case under
    // test.
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    label.SetImage(path, source);
    QCOMPARE(QSize(int(label.GetBaseWidth()), int(label.GetBaseHeight())), base);
    // The path is kept even when the file could not be loaded.
    QCOMPARE(label.ImagePath(), path);

    label.SetScale(2);
    // A size of 0 means not fixed, so the label is free to grow instead of shrinking to nothing.
    if (base.isEmpty()) {
        QCOMPARE(label.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
        QVERIFY(isFixed(&label, base.width() * 2, base.height() * 2));
    }
}

void tst_StyledControlsViews::labelPaintsItsImage()
{
    KXClientBaseLabel label;
    // grab() renders the label without showing it. The middle pixel is found from the picture's
    // own size, which may be larger than the label's on a high-density screen.
    auto centre = [&label]() {
        const QImage shot = label.grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };

    label.SetImage(m_svg);
    label.SetScale(1);
    // Fixed limits resize a widget at once, so no layout or show is needed before this check.
    QCOMPARE(label.size(), QSize(40, 20));
    QCOMPARE(centre(), QColor(255, 0, 0));

    // The bitmap replaces the vector image, stretched to the label.
    label.SetImage(m_png);
    label.SetScale(2);
    // 30x12 doubled; the vector image's 40x20 must no longer count.
    QCOMPARE(label.size(), QSize(60, 24));
    QCOMPARE(centre(), QColor(0, 0, 255));

    // A failed load shows nothing, not the previous image.
    label.SetBackgroundColor(Qt::white);
    // The white background gives the empty label a known colour, so a leftover blue image would
    // show in the middle pixel.
    label.SetImage(m_dir.filePath(QStringLiteral("missing.png")));
    label.SetScale(2);
    // The failed load keeps the unscaled 30x12, hence the same size as before.
    QCOMPARE(label.size(), QSize(60, 24));
    QCOMPARE(centre(), QColor(255, 255, 255));
}

void tst_StyledControlsViews::labelIgnoresZeroScale()
{
    KXClientBaseLabel label;
    label.SetBaseHeight(20);
    label.SetScale(2);
    label.SetScale(0);
    // Factor 0 is ignored: 20 * 2 = 40 and 14 * 2 = 28 still stand from the call before.
    QCOMPARE(label.maximumHeight(), 40);
    QCOMPARE(label.font().pixelSize(), 28);
    // RefreshStyle still uses the last real factor.
    label.RefreshStyle();
    QVERIFY(label.styleSheet().contains(QLatin1String("border-radius:0px;padding: 0px;")));
}

// Creates the application object that widgets need before running the tests. The include after it
// brings in the moc code for the three Q_OBJECT classes defined in this source.
QTEST_MAIN(tst_StyledControlsViews)
#include "tst_styledcontrols_views.moc"
