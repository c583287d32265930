/*
 * Exercises the camera picker from its data source outwards: the catalogue's records, the table
 * model that shows them as rows, then the picker widget that holds the current choice. The widget
 * tests drive it either with a real double-click on the table or through selectCamera(), and
 * compare the record and the signal that result. Texts come from LanguageTable, which is shared by
 * the whole program, so it is loaded before the first test and a test that switches the language
 * has to put English back for the tests after it.
 */
#include "LanguageTable.h"
#include "ThermalCatalogue.h"
#include "cameraSelectedModel.h"
#include "cameraSelectedWidget.h"
#include "ipcInfo.h"

#include <QAbstractItemView>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

// The directory macro is joined to the path by literal concatenation, so it must itself be a
// string literal. "ENU" becomes the source directory followed by /language/ENU.xml.
QString languageFile(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// The lookup goes by object name, so renaming the table in the widget makes this return null;
// startsOnFirstModel() checks for that before using the pointer.
QTableView *tableOf(cameraSelectedWidget &picker)
{
    return picker.findChild<QTableView *>(QStringLiteral("tableView"));
}

// Lets a test build indexes the table itself would never hand out.
struct OpenModel : cameraSelectedModel
{
    using cameraSelectedModel::createIndex;
};

// Call this only on a picker that is shown and scaled, as the callers do: the click lands at a
// cell position that depends on the table's current layout.
void doubleClickRow(cameraSelectedWidget &picker, int row)
{
    QTableView *table = tableOf(picker);
    // visualRect() answers in viewport coordinates, which is why the events below go to the
    // viewport and not to the table itself.
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    // The sequence a real double-click delivers: the view only takes the
    // second click as a double-click on the row the first one pressed.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace

// Qt Test runs the slots in the order they are declared, pairs a slot with the one of the same
// name ending in _data, and calls initTestCase() and cleanupTestCase() once around them all.
class tst_CameraPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void catalogue_data();
    void catalogue();
    void catalogueOrder();

    void cells_data();
    void cells();
    void outsideTheTable();
    void headersAndFlags();
    void setCamerasResets();

    void startsOnFirstModel();
    void doubleClickOtherModel();
    void doubleClickSameModel();
    void selectCamera();
    void retranslate();

    void renderPicker();
};

void tst_CameraPicker::initTestCase()
{
    // Dropping the table first makes the load start from an empty one, as the language switches
    // further down do.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
    // When initTestCase() fails, Qt Test runs none of the tests, so a table that did not load is
    // reported here once. The ids used below reach 153, well inside this count.
    QVERIFY(LanguageTable::count() >= 161);
}

void tst_CameraPicker::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_CameraPicker::catalogue_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<double>("focalLength");
    QTest::addColumn<double>("horizontalFov");
    QTest::addColumn<double>("verticalFov");
    QTest::addColumn<double>("specValue");

    QTest::newRow("wide") << "256*192@3.2mm" << 3.2 << 56.0 << 42.2 << 0.5;
    QTest::newRow("tele") << "256*192@7mm" << 7.0 << 24.8 << 18.7 << 1.0;
}

void tst_CameraPicker::catalogue()
{
    QFETCH(QString, model);
    QFETCH(double, focalLength);
    QFETCH(double, horizontalFov);
    QFETCH(double, verticalFov);
    QFETCH(double, specValue);

    const QMap<QString, ipcInfo> models = ThermalCatalogue::models();
    // value() on a QMap returns a default record for a missing key, so the key is checked first to
    // tell a missing model from wrong numbers.
    QVERIFY(models.contains(model));
    const ipcInfo info = models.value(model);
    QCOMPARE(info.model, model);
    QCOMPARE(info.resolutionWidth, 256);
    QCOMPARE(info.resolutionHeight, 192);
    QCOMPARE(info.focalLength, focalLength);
    QCOMPARE(info.horizontalFov, horizontalFov);
    QCOMPARE(info.verticalFov, verticalFov);
    QCOMPARE(info.specValue, specValue);

    // Everything else is the record's default: the catalogue knows optics
    // only, not the detector pitch nor anything about a placement.
    ipcInfo rest = info;
    // The fields compared above are set back to their defaults in the copy; the checks that follow
    // read other fields, which still hold what the catalogue delivered.
    const ipcInfo fresh;
    rest.model = fresh.model;
    rest.resolutionWidth = fresh.resolutionWidth;
    rest.resolutionHeight = fresh.resolutionHeight;
    rest.focalLength = fresh.focalLength;
    rest.horizontalFov = fresh.horizontalFov;
    rest.verticalFov = fresh.verticalFov;
    rest.specValue = fresh.specValue;
    QCOMPARE(rest.pixelSize, 0);
    QCOMPARE(rest.installHeight, 0.0);
    QCOMPARE(rest.pitchAngle, 0.0);
    QCOMPARE(rest.number, 0);
    QVERIFY(rest.name.isEmpty());
    QVERIFY(!rest.fireColor.isValid());
}

// The order comes from QMap, which sorts its keys as strings: the two names agree up to the @,
// then '3' sorts before '7'. It is not numeric, so a 12mm model would land ahead of the 3.2mm one.
// The row numbers used in the other tests rest on this order.
void tst_CameraPicker::catalogueOrder()
{
    const QStringList expected{QStringLiteral("256*192@3.2mm"), QStringLiteral("256*192@7mm")};
    QCOMPARE(ThermalCatalogue::models().keys(), expected);

    cameraSelectedWidget picker(nullptr);
    QStringList rows;
    // The picker must keep the catalogue's order in its rows too, since the tests address a model
    // by its row.
    for (const ipcInfo &info : picker.tableModel()->cameras())
        rows << info.model;
    QCOMPARE(rows, expected);
    QCOMPARE(picker.catalogue().keys(), expected);
}

// The expected texts pin the formatting: the focal length and the last column take two decimals,
// the angles three and a degree sign. So 3.2 reads 3.20, and 42.2 reads 42.200°.
void tst_CameraPicker::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("wide model") << 0 << 0 << "256*192@3.2mm";
    QTest::newRow("wide resolution") << 0 << 1 << "256*192";
    QTest::newRow("wide focal") << 0 << 2 << "3.20";
    QTest::newRow("wide hfov") << 0 << 3 << QStringLiteral("56.000°");
    QTest::newRow("wide vfov") << 0 << 4 << QStringLiteral("42.200°");
    QTest::newRow("wide figure") << 0 << 5 << "0.50";
    QTest::newRow("tele model") << 1 << 0 << "256*192@7mm";
    QTest::newRow("tele focal") << 1 << 2 << "7.00";
    QTest::newRow("tele hfov") << 1 << 3 << QStringLiteral("24.800°");
    QTest::newRow("tele vfov") << 1 << 4 << QStringLiteral("18.700°");
    QTest::newRow("tele figure") << 1 << 5 << "1.00";
}

void tst_CameraPicker::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);

    cameraSelectedWidget picker(nullptr);
    const QModelIndex index = picker.tableModel()->index(row, column);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), text);
    QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

    // The whole record travels in one role and is served from whichever column is asked, so a
    // view's clicked index is enough to get the camera.
    const QVariant record = index.data(cameraSelectedModel::RecordRole);
    // value<ipcInfo>() gives a default record when the variant holds another type, so the type
    // name is compared before the content.
    QCOMPARE(QString(record.typeName()), QStringLiteral("ipcInfo"));
    QCOMPARE(record.value<ipcInfo>().model, picker.tableModel()->cameras().at(row).model);
}

// index() refuses positions outside the table, so data() is given hand-made indexes to prove its
// own bounds checks. With two cameras and six columns the last valid cell is row 1, column 5,
// which makes column 6 and row 2 the first ones outside.
void tst_CameraPicker::outsideTheTable()
{
    OpenModel model;
    model.setCameras(ThermalCatalogue::models().values());

    // A column past the headers, as a proxy or a wider view might ask for.
    QVERIFY(!model.data(model.createIndex(0, 6), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.createIndex(0, 9), Qt::DisplayRole).isValid());
    // A row past the end.
    QVERIFY(!model.data(model.createIndex(2, 0), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.createIndex(2, 0), cameraSelectedModel::RecordRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // Roles the table does not serve.
    QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model.index(0, 0).data(Qt::UserRole + 2).isValid());
}

void tst_CameraPicker::headersAndFlags()
{
    cameraSelectedModel model;
    model.setCameras(ThermalCatalogue::models().values());

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 6);
    // Every column says what it holds, the model names too.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Model"));
    // Columns 1 to 5 take their titles from consecutive table entries: column 1 uses 148 and
    // column 5 uses 152. Moving a column means moving its text id with it.
    for (int column = 1; column <= 5; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(),
                 LanguageTable::text(147 + column));
    // Vertical headers are left to the base: plain row numbers.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);

    // Cells can be selected but not edited, so a double-click on one is free to mean a choice.
    const Qt::ItemFlags flags = model.flags(model.index(1, 3));
    QVERIFY(flags & Qt::ItemIsSelectable);
    QVERIFY(flags & Qt::ItemIsEnabled);
    QVERIFY(!(flags & Qt::ItemIsEditable));
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

// Giving the same list twice must reset the model twice and replace the rows: the count stays at 2
// and does not grow to 4. An empty list is valid and leaves no rows.
void tst_CameraPicker::setCamerasResets()
{
    cameraSelectedModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QList<ipcInfo> cameras = ThermalCatalogue::models().values();
    model.setCameras(cameras);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    model.setCameras(cameras);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.rowCount(), 2);
    model.setCameras({});
    QCOMPARE(model.rowCount(), 0);
}

void tst_CameraPicker::startsOnFirstModel()
{
    cameraSelectedWidget picker(nullptr);
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(picker.currentCamera().focalLength, 3.2);
    QCOMPARE(picker.objectName(), QStringLiteral("cameraSelectedWidget"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("Form"));

    const Qt::WindowFlags flags = picker.windowFlags();
    // Qt::Tool is made of several bits, some shared with other window types, so the whole mask is
    // compared; a non-zero result alone would also accept an ordinary window.
    QVERIFY((flags & Qt::Tool) == Qt::Tool);
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QCOMPARE(picker.windowModality(), Qt::ApplicationModal);

    QTableView *table = tableOf(picker);
    QVERIFY(table);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    // value(0) on an empty selection gives an invalid index whose row is -1, so a missing
    // selection fails the comparison without reading past the list.
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 0);

    picker.SetScale(1.0);
    QCOMPARE(picker.size(), QSize(860, 150));
    QCOMPARE(table->columnWidth(0), 135);
    QCOMPARE(table->columnWidth(4), 115);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    // Sizes are worked out from the base values and not from the current ones: 860 by 150 doubles
    // to 1720 by 300, and the 250 of column 2 stands for 125 at factor 1.
    picker.SetScale(2.0);
    QCOMPARE(picker.size(), QSize(1720, 300));
    QCOMPARE(table->columnWidth(2), 250);
}

void tst_CameraPicker::doubleClickOtherModel()
{
    cameraSelectedWidget picker(nullptr);
    picker.SetScale(1.0);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QSignalSpy changed(&picker, &cameraSelectedWidget::selectedCameraChanged);
    // The panel reads the choice in its handler: it must be there already.
    QString seenInHandler;
    // The connection is direct, so the lambda runs while the signal is being emitted and records
    // what currentCamera() gives at that very moment. Storing the choice after emitting would
    // leave the old model here.
    connect(&picker, &cameraSelectedWidget::selectedCameraChanged, this,
            [&] { seenInHandler = picker.currentCamera().model; });
    doubleClickRow(picker, 1);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(seenInHandler, QStringLiteral("256*192@7mm"));
    const ipcInfo chosen = picker.currentCamera();
    QCOMPARE(chosen.model, QStringLiteral("256*192@7mm"));
    QCOMPARE(chosen.focalLength, 7.0);
    QCOMPARE(chosen.horizontalFov, 24.8);
    QCOMPARE(chosen.verticalFov, 18.7);
    QCOMPARE(chosen.specValue, 1.0);
    QCOMPARE(chosen.pixelSize, 0);
    QVERIFY(picker.isHidden());
}

// Double-clicking the model already in use closes the picker but stays silent, so listeners are
// not told of a change that did not happen.
void tst_CameraPicker::doubleClickSameModel()
{
    cameraSelectedWidget picker(nullptr);
    picker.SetScale(1.0);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QSignalSpy changed(&picker, &cameraSelectedWidget::selectedCameraChanged);
    doubleClickRow(picker, 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(picker.isHidden());
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@3.2mm"));
}

void tst_CameraPicker::selectCamera()
{
    cameraSelectedWidget picker(nullptr);
    picker.SetScale(1.0);
    QSignalSpy changed(&picker, &cameraSelectedWidget::selectedCameraChanged);
    QTableView *table = tableOf(picker);

    // Selecting from code moves both the record and the highlighted row without emitting; the
    // signal is kept for the user's own choice, as the zero count below confirms.
    picker.selectCamera(QStringLiteral("256*192@7mm"));
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@7mm"));
    QCOMPARE(picker.currentCamera().focalLength, 7.0);
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 1);

    // A name the catalogue does not hold leaves a default record and no selected row, so the
    // previous camera's optics do not linger under an unknown model.
    picker.selectCamera(QStringLiteral("320*240@9mm"));
    const ipcInfo unknown = picker.currentCamera();
    QVERIFY(unknown.model.isEmpty());
    QCOMPARE(unknown.focalLength, 0.0);
    QCOMPARE(unknown.resolutionWidth, 0);
    QCOMPARE(unknown.horizontalFov, 0.0);
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(changed.count(), 0);

    // From the unknown model any row is a change, the first one included.
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    doubleClickRow(picker, 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@3.2mm"));
}

void tst_CameraPicker::retranslate()
{
    cameraSelectedWidget picker(nullptr);
    auto *subtitle = picker.findChild<QLabel *>(QStringLiteral("m_labTitleStr"));
    QVERIFY(subtitle);
    QCOMPARE(subtitle->text(), LanguageTable::text(153));

    // The table's content is swapped under a living picker; the new texts are expected after
    // retranslateUi() is called.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    // QSignalSpy stores signal arguments as variants, and headerDataChanged carries an
    // orientation, so that type has to be registered before the spy is made.
    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy headers(picker.tableModel(), &QAbstractItemModel::headerDataChanged);
    picker.retranslateUi();
    QCOMPARE(headers.count(), 1);
    QCOMPARE(subtitle->text(), LanguageTable::text(153));
    QCOMPARE(picker.tableModel()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Модель"));
    QCOMPARE(picker.tableModel()->headerData(1, Qt::Horizontal).toString(),
             LanguageTable::text(148));
    QCOMPARE(picker.tableModel()->headerData(5, Qt::Horizontal).toString(),
             LanguageTable::text(152));

    // Later tests expect English texts, and the table outlives this function.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

// Saves a picture of the picker for a look by eye; run with CAMSITE_GRAB_DIR
// set, on a real display.
void tst_CameraPicker::renderPicker()
{
    const QString dir = qEnvironmentVariable("CAMSITE_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("CAMSITE_GRAB_DIR not set");
    QDir().mkpath(dir);

    cameraSelectedWidget picker(nullptr);
    picker.SetScale(1.0);
    picker.selectCamera(QStringLiteral("256*192@7mm"));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // Being exposed does not mean that painting has finished, so the event loop gets a moment
    // before each grab.
    QTest::qWait(200);
    QVERIFY(picker.grab().save(dir + QStringLiteral("/picker.png")));
    picker.SetScale(1.5);
    QTest::qWait(200);
    QVERIFY(picker.grab().save(dir + QStringLiteral("/picker-150.png")));
}

// Supplies main() with an application object. The class is declared in a .cpp, so its moc output
// has to be included after it.
QTEST_MAIN(tst_CameraPicker)
#include "tst_camerapicker.moc"
