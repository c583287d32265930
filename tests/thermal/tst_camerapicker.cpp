// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseSpinBox.h"
#include "KXClientIconPushBtn.h"
#include "FileSizeLimit.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "ThermalModelDialog.h"
#include "ThermalModelFile.h"
#include "PlanQuestionDialog.h"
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
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The macro has to expand to a quoted string, since the compiler joins it with the path literal.
// "ENU" gives language/ENU.xml under the source directory, so the tests read the language files of
// the source tree.
QString languageFile(const QString &code)
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code);
}

// Finds the view by its object name and returns null if no child table carries that name.
// startsOnFirstModel() checks for null; the other callers use the result straight away.
QTableView *tableOf(cameraSelectedWidget &picker)
{
    return picker.findChild<QTableView *>(QStringLiteral("tableView"));
}

// Lets a test build indexes the table itself would never hand out.
struct OpenModel : cameraSelectedModel
{
    using cameraSelectedModel::createIndex;
};

// Works on screen geometry, so the picker has to be shown and the row has to lie inside the
// viewport. A row further down must be scrolled to first, as editedModelIsAChange() does.
void doubleClickRow(cameraSelectedWidget &picker, int row)
{
    QTableView *table = tableOf(picker);
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    // The sequence a real double-click delivers: the view only takes the
    // second click as a double-click on the row the first one pressed.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Builds a model whose two fields of view come from the formula, as the form computes them when
// they are left blank. Tests then overwrite single fields to get a model that departs from it. The
// minimum focus is not set here and keeps its default, which the table shows as a dash.
ThermalModel userModel(const QString &name, int width, int height, int pitch, double focal)
{
    ThermalModel m;
    m.name = name;
    m.maker = QStringLiteral("Own make");
    m.resolutionWidth = width;
    m.resolutionHeight = height;
    m.pixelSize = pitch;
    m.focalLength = focal;
    // Pixels times pitch in micrometres gives the sensor side, and the field is 2·atan(side / 2f).
    // For 384 pixels of 17 µm behind 13 mm the side is 6.528 mm, so 2·atan(6.528 / 26) is 28.189°,
    // the figure formRoundTrip() expects.
    m.horizontalFov = ThermalModel::fieldOfView(width, pitch, focal);
    m.verticalFov = ThermalModel::fieldOfView(height, pitch, focal);
    m.criteria = ThermalCriteria::defaults();
    return m;
}

// Runs fn on the first window of type T that shows up, once the event loop
// of whatever modal dialog opens it is running.
template <typename T>
void whenShown(std::function<void(T *)> fn)
{
    // A modal dialog blocks the call that opens it, so the code that fills it in has to be armed
    // before that call. The timer then fires inside the dialog's own event loop, looks every 10 ms
    // and goes on until a window of type T is visible.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *t = qobject_cast<T *>(w);
            // The list of top-level widgets holds hidden windows too, so a dialog that is built
            // but not yet shown is left for a later tick.
            if (t && t->isVisible()) {
                // Stopped before fn runs, because fn may spin the event loop itself, as the import
                // handler in renderPicker() does with qWait(). A timer still running would then
                // call fn a second time on the same window.
                timer->stop();
                // Not a plain delete, since the timer is still in the middle of emitting timeout.
                timer->deleteLater();
                fn(t);
                return;
            }
        }
    });
    timer->start();
}

// Gives the row in the table as it is now listed and filtered, or -1 when the name is not in it. A
// filter or a change of the catalogue moves rows, so look the row up again after one.
int rowOf(cameraSelectedWidget &picker, const QString &name)
{
    return picker.tableModel()->rowOf(name);
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase() first and
// cleanupTestCase() last, and calls a slot once per row of the matching _data slot. The tests
// build their own pickers and use catalogue files of different names. What they share is the
// temporary directory, the loaded language and the message popup.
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

    void userModelsListedAndMarked();
    void filterByResolutionAndFocal();
    void formRoundTrip();
    void formRefusesBadInput();
    void formFromTheButtons();
    void editedModelIsAChange();
    void importWithBadRows_data();
    void importWithBadRows();
    void exportWritesTheSameFormat();
    void deleteUserModel();
    void planModelsListed();
    void unreadableCatalogueTold();

    void renderPicker();

private:
    // Removed with its contents when the test object is destroyed, so the catalogues written by
    // the tests do not outlive the run.
    QTemporaryDir m_dir;
    // Path of a file that is not there, in a directory that is not created either. A picker given
    // it lists the built-in models alone.
    QString m_userFile;
};

void tst_CameraPicker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An empty catalogue of the user's own for the tests that look at the
    // built-in models.
    m_userFile = m_dir.filePath(QStringLiteral("none/thermal-models.json"));
    // The language table is static state that every picker and dialog reads. Later tests compare
    // with English words such as "Built-in", "Mine" and "All", so a test that loads another
    // language has to load ENU again at its end.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
    // Makes a missing or cut-off language file fail here, before the tests, and not as a string of
    // text mismatches later on.
    QVERIFY(LanguageTable::count() >= 161);
}

// Counterpart of the load in initTestCase(), and of the reloads in retranslate() and
// renderPicker(), which leave ENU loaded.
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

    // The fields are figures stated for the camera, not results of the formula. With 256 pixels of
    // 12 µm behind 3.2 mm the formula would give about 51.3° and not 56.0°, so a catalogue that
    // computed them would fail this row.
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

    // Looked up by exact name; the result is a pointer that is null for an unknown name, hence the
    // check before it is used.
    const ThermalModel *m = ThermalCatalogue::builtInModel(model);
    QVERIFY(m);
    ipcInfo info;
    // Applied to a fresh record, so that whatever applyTo() leaves alone still has its default and
    // the checks on placement at the end can tell.
    m->applyTo(info);
    QCOMPARE(info.model, model);
    QCOMPARE(info.resolutionWidth, 256);
    QCOMPARE(info.resolutionHeight, 192);
    QCOMPARE(info.focalLength, focalLength);
    QCOMPARE(info.horizontalFov, horizontalFov);
    QCOMPARE(info.verticalFov, verticalFov);
    QCOMPARE(info.specValue, specValue);
    // The pitch the first catalogue's cameras were always placed with, and
    // the criteria they were always computed with.
    QCOMPARE(info.pixelSize, 12);
    // The criteria depend on the lens, so the expected set is worked out from the focal length of
    // the row under test.
    QVERIFY(info.criteria == ThermalCriteria::forLens(focalLength));
    // Nothing about a placement.
    QCOMPARE(info.installHeight, 0.0);
    QCOMPARE(info.pitchAngle, 0.0);
    QCOMPARE(info.number, 0);
    QVERIFY(info.name.isEmpty());
    QVERIFY(!info.fireColor.isValid());
}

void tst_CameraPicker::catalogueOrder()
{
    // The first two places are fixed because other tests count on them: cells() reads rows 0 and 1
    // by number, and the double-click tests take row 0 for the 3.2 mm model and row 1 for the 7 mm
    // one.
    const QList<ThermalModel> &builtIn = ThermalCatalogue::builtInModels();
    QCOMPARE(builtIn.at(0).name, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(builtIn.at(1).name, QStringLiteral("256*192@7mm"));

    // There are no user or plan models here, so the rows must match the built-in list one for one,
    // in the same order.
    cameraSelectedWidget picker(nullptr, m_userFile);
    QStringList rows;
    for (const ThermalCatalogue::Entry &e : picker.tableModel()->entries())
        rows << e.model.name;
    QStringList expected;
    for (const ThermalModel &m : builtIn)
        expected << m.name;
    QCOMPARE(rows, expected);
}

void tst_CameraPicker::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    // Rows and columns are plain numbers, so moving a column means changing this table. The texts
    // also pin the format: two decimals for the focal length and the figure in column 5, three and
    // a degree sign for the fields of view.
    QTest::newRow("wide model") << 0 << 0 << "256*192@3.2mm";
    QTest::newRow("wide resolution") << 0 << 1 << "256*192";
    QTest::newRow("wide focal") << 0 << 2 << "3.20";
    QTest::newRow("wide hfov") << 0 << 3 << QStringLiteral("56.000°");
    QTest::newRow("wide vfov") << 0 << 4 << QStringLiteral("42.200°");
    QTest::newRow("wide figure") << 0 << 5 << "0.50";
    QTest::newRow("wide pitch") << 0 << 6 << "12";
    // This built-in model has no maker, and the cell is then an empty text.
    QTest::newRow("wide maker") << 0 << 7 << "";
    QTest::newRow("wide source") << 0 << 8 << "Built-in";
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

    cameraSelectedWidget picker(nullptr, m_userFile);
    const QModelIndex index = picker.tableModel()->index(row, column);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), text);
    QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

    // The whole record is served from whatever column is asked, so code holding an index need not
    // move to column 0 first. The type name is checked because value<ipcInfo>() on another type
    // would quietly give a default record.
    const QVariant record = index.data(cameraSelectedModel::RecordRole);
    QCOMPARE(QString(record.typeName()), QStringLiteral("ipcInfo"));
    QCOMPARE(record.value<ipcInfo>().model, picker.tableModel()->entries().at(row).model.name);
}

void tst_CameraPicker::outsideTheTable()
{
    OpenModel model;
    // Cut to two rows so that the limits are known: rows 0 and 1 and columns 0 to 8 exist, which
    // makes row 2 and column 9 the first ones outside.
    model.setEntries(ThermalCatalogue(QString()).entries().mid(0, 2));

    // A column past the headers, as a proxy or a wider view might ask for.
    QVERIFY(!model.data(model.createIndex(0, 9), Qt::DisplayRole).isValid());
    // Well past the end as well, so a check that merely excludes column 9 is not enough.
    QVERIFY(!model.data(model.createIndex(0, 12), Qt::DisplayRole).isValid());
    // A row past the end.
    QVERIFY(!model.data(model.createIndex(2, 0), Qt::DisplayRole).isValid());
    // The record role needs the bounds check as much as the text does: a valid variant holding a
    // default record would look like a camera without a name.
    QVERIFY(!model.data(model.createIndex(2, 0), cameraSelectedModel::RecordRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // Roles the table does not serve.
    QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
    // A number above Qt::UserRole that the model leaves free. If a role is ever given this number,
    // the test needs another one.
    QVERIFY(!model.index(0, 0).data(Qt::UserRole + 3).isValid());
}

void tst_CameraPicker::headersAndFlags()
{
    cameraSelectedModel model;
    model.setEntries(ThermalCatalogue(QString()).entries().mid(0, 2));

    QCOMPARE(model.rowCount(), 2);
    // Adding a column means changing this count, the column numbers in cells_data() and the first
    // outside column in outsideTheTable().
    QCOMPARE(model.columnCount(), 9);
    // Every column says what it holds, the model names too.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Model"));
    // Columns 1 to 5 take their headings from consecutive texts, 147 + column, so column 1 is text
    // 148 and column 5 is text 152. The first and last columns are checked by their words instead.
    for (int column = 1; column <= 5; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(),
                 LanguageTable::text(147 + column));
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Source"));
    // Vertical headers are left to the base: plain row numbers.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);

    const Qt::ItemFlags flags = model.flags(model.index(1, 3));
    QVERIFY(flags & Qt::ItemIsSelectable);
    QVERIFY(flags & Qt::ItemIsEnabled);
    QVERIFY(!(flags & Qt::ItemIsEditable));
    // An invalid index gets no flags at all, not the selectable and enabled pair of a real cell.
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

void tst_CameraPicker::setCamerasResets()
{
    cameraSelectedModel model;
    // A reset tells an attached view to drop its selection and ask for everything again. Setting
    // an equal list must send one as well, so the second call below expects a count of 2.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QList<ThermalCatalogue::Entry> entries = ThermalCatalogue(QString()).entries().mid(0, 2);
    model.setEntries(entries);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    model.setEntries(entries);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.rowCount(), 2);
    // An empty list is accepted and leaves no rows behind from the list before.
    model.setEntries({});
    QCOMPARE(model.rowCount(), 0);
}

void tst_CameraPicker::startsOnFirstModel()
{
    cameraSelectedWidget picker(nullptr, m_userFile);
    // A picker has a choice from the start, without a click or a call to selectCamera(), so a
    // caller can read currentCamera() right after building it.
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(picker.currentCamera().focalLength, 3.2);
    QCOMPARE(picker.objectName(), QStringLiteral("cameraSelectedWidget"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("Form"));

    const Qt::WindowFlags flags = picker.windowFlags();
    // Qt::Tool is made of several bits that it shares with other window types. A plain & would be
    // non-zero for an ordinary window too, so the masked value is compared with the whole
    // constant.
    QVERIFY((flags & Qt::Tool) == Qt::Tool);
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QCOMPARE(picker.windowModality(), Qt::ApplicationModal);

    QTableView *table = tableOf(picker);
    QVERIFY(table);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    // value(0) gives an invalid index with row -1 when nothing is selected, so that case fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 0);

    // Sets the base sizes that the doubled ones are compared with further down.
    picker.SetScale(1.0);
    // As wide as its columns, each at least as wide as its heading.
    QVERIFY(picker.width() >= 1200);
    QCOMPARE(picker.height(), 560);
    QCOMPARE(table->columnWidth(0), 170);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    // Headings are measured in the font the header really uses, since the widths they need differ
    // between systems.
    const QFontMetrics header(table->horizontalHeader()->font());
    // The last column is left out because it stretches to fill what remains, so its width is not
    // set from its heading.
    for (int column = 0; column < cameraSelectedModel::ColumnCount - 1; ++column)
        QVERIFY(table->columnWidth(column) > header.horizontalAdvance(picker.tableModel()->headerData(column, Qt::Horizontal).toString()));
    // Measured and not written as a number, because the total follows from headings whose widths
    // depend on the font.
    const int width = picker.width();
    const int focal = table->columnWidth(2);
    picker.SetScale(2.0);
    // Scale 2 doubles the window and the columns alike: the height goes from 560 to 1120, and
    // column 2 to twice the width taken before.
    QCOMPARE(picker.size(), QSize(width * 2, 1120));
    QCOMPARE(table->columnWidth(2), focal * 2);
}

void tst_CameraPicker::doubleClickOtherModel()
{
    cameraSelectedWidget picker(nullptr, m_userFile);
    picker.SetScale(1.0);
    // The picker must be on screen before the click, since the mouse events are aimed at the
    // rectangle of a visible cell.
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QSignalSpy changed(&picker, &cameraSelectedWidget::selectedCameraChanged);
    // The panel reads the choice in its handler: it must be there already.
    QString seenInHandler;
    connect(&picker, &cameraSelectedWidget::selectedCameraChanged, this,
            [&] { seenInHandler = picker.currentCamera().model; });
    doubleClickRow(picker, 1);

    // Press, double-click and release together must count as one choice, so one signal.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(seenInHandler, QStringLiteral("256*192@7mm"));
    const ipcInfo chosen = picker.currentCamera();
    QCOMPARE(chosen.model, QStringLiteral("256*192@7mm"));
    QCOMPARE(chosen.focalLength, 7.0);
    QCOMPARE(chosen.horizontalFov, 24.8);
    QCOMPARE(chosen.verticalFov, 18.7);
    QCOMPARE(chosen.specValue, 1.0);
    QCOMPARE(chosen.pixelSize, 12);
    // Choosing closes the picker by itself; the code that opened it does not have to hide it.
    QVERIFY(picker.isHidden());
}

void tst_CameraPicker::doubleClickSameModel()
{
    cameraSelectedWidget picker(nullptr, m_userFile);
    picker.SetScale(1.0);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));

    QSignalSpy changed(&picker, &cameraSelectedWidget::selectedCameraChanged);
    // Row 0 is the model a new picker starts with, so this double-click confirms the choice
    // without changing it: the picker closes, but no signal is sent.
    doubleClickRow(picker, 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(picker.isHidden());
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@3.2mm"));
}

void tst_CameraPicker::selectCamera()
{
    cameraSelectedWidget picker(nullptr, m_userFile);
    picker.SetScale(1.0);
    // The spy covers the two selectCamera() calls below. Setting the choice from code sends no
    // signal, whether or not the model is known, so a caller can set it without setting off its
    // own handler.
    QSignalSpy changed(&picker, &cameraSelectedWidget::selectedCameraChanged);
    QTableView *table = tableOf(picker);

    picker.selectCamera(QStringLiteral("256*192@7mm"));
    QCOMPARE(picker.currentCamera().model, QStringLiteral("256*192@7mm"));
    QCOMPARE(picker.currentCamera().focalLength, 7.0);
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 1);

    // A name that is not in the catalogue does not keep the former choice. The record goes back to
    // its defaults and no row stays selected, so figures of the 7 mm model cannot be taken for
    // those of the unknown one.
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
    cameraSelectedWidget picker(nullptr, m_userFile);
    // Found by object name, so renaming the label in the widget breaks this lookup.
    auto *subtitle = picker.findChild<QLabel *>(QStringLiteral("m_labTitleStr"));
    QVERIFY(subtitle);
    QCOMPARE(subtitle->text(), LanguageTable::text(153));

    LanguageTable::release();
    // Loading a language does not reach a picker that is already built; retranslateUi() has to be
    // called for its label and headings to follow.
    LanguageTable::load(languageFile(QStringLiteral("RUS")));
    // headerDataChanged carries a Qt::Orientation, and QSignalSpy can record an argument only if
    // its type is known to the meta-type system.
    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy headers(picker.tableModel(), &QAbstractItemModel::headerDataChanged);
    picker.retranslateUi();
    // One signal covers the whole range of columns, and it is what makes the view fetch its
    // headings again.
    QCOMPARE(headers.count(), 1);
    QCOMPARE(subtitle->text(), LanguageTable::text(153));
    QCOMPARE(picker.tableModel()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Модель"));
    QCOMPARE(picker.tableModel()->headerData(1, Qt::Horizontal).toString(),
             LanguageTable::text(148));
    QCOMPARE(picker.tableModel()->headerData(5, Qt::Horizontal).toString(),
             LanguageTable::text(152));

    // The tests after this one compare with English texts.
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

void tst_CameraPicker::userModelsListedAndMarked()
{
    const QString file = m_dir.filePath(QStringLiteral("listed.json"));
    // Written with the same file code the picker reads with, and before the picker is built, since
    // the constructor is what loads the catalogue here.
    QVERIFY(ThermalModelFile::writeFile(file, {userModel("Mast A", 640, 512, 12, 19), userModel("Mast B", 320, 240, 17, 9)},
                                        ThermalModelFile::Json));
    cameraSelectedWidget picker(nullptr, file);
    picker.SetScale(1.0);
    const int builtIn = ThermalCatalogue::builtInModels().size();
    QCOMPARE(picker.tableModel()->rowCount(), builtIn + 2);
    // The first number counts the user's models in, the second gives them alone: with two own
    // models it is the built-in count plus 2, then 2.
    QCOMPARE(picker.countLabel()->text(), QStringLiteral("%1 models, 2 of your own").arg(builtIn + 2));

    const int a = rowOf(picker, QStringLiteral("Mast A"));
    QVERIFY(a >= 0);
    auto *model = picker.tableModel();
    QCOMPARE(model->index(a, cameraSelectedModel::ColumnSource).data().toString(), QStringLiteral("Mine"));
    QCOMPARE(model->index(a, cameraSelectedModel::ColumnMaker).data().toString(), QStringLiteral("Own make"));
    // A minimum focus that is not given shows as a dash, so it cannot be read as a distance of
    // zero.
    QCOMPARE(model->index(a, cameraSelectedModel::ColumnMinimumFocus).data().toString(), QStringLiteral("–"));
    QVERIFY(model->index(a, 0).data(cameraSelectedModel::UserModelRole).toBool());
    // Sorted in among the built-in models of its format.
    QCOMPARE(model->index(a - 1, cameraSelectedModel::ColumnResolution).data().toString(), QStringLiteral("640*512"));

    // Only the user's own models are edited and deleted; any is duplicated.
    tableOf(picker)->selectRow(a);
    QVERIFY(picker.editButton()->isEnabled() && picker.deleteButton()->isEnabled());
    QVERIFY(picker.duplicateButton()->isEnabled());
    // Row 0 is a built-in model. Moving the selection is enough to switch the buttons; no
    // double-click is needed.
    tableOf(picker)->selectRow(0);
    QVERIFY(!picker.editButton()->isEnabled() && !picker.deleteButton()->isEnabled());
    QVERIFY(picker.duplicateButton()->isEnabled());

    // A user model chosen hands out its whole record, criteria and maker too.
    picker.selectCamera(QStringLiteral("Mast B"));
    QCOMPARE(picker.currentCamera().pixelSize, 17);
    QCOMPARE(picker.currentCamera().maker, QStringLiteral("Own make"));
    // The maker and the criteria reach the caller as well as the optical figures, so the record
    // can be used without looking into the catalogue again.
    QVERIFY(picker.currentCamera().criteria == ThermalCriteria::defaults());
}

void tst_CameraPicker::filterByResolutionAndFocal()
{
    const QString file = m_dir.filePath(QStringLiteral("filter.json"));
    QVERIFY(ThermalModelFile::writeFile(file, {userModel("Own 640 19", 640, 512, 12, 19)}, ThermalModelFile::Json));
    cameraSelectedWidget picker(nullptr, file);
    KXClientBaseComboBox *resolution = picker.resolutionFilter();
    KXClientBaseComboBox *focal = picker.focalFilter();
    // Entry 0 of either filter stands for no restriction, which is why the formats start at 1 and
    // the loop over the lenses skips 0.
    QCOMPARE(resolution->itemText(0), QStringLiteral("All"));
    QCOMPARE(resolution->findText(QStringLiteral("256*192")), 1);
    // Changing the index is all it takes: the lens list and the table follow at once.
    resolution->setCurrentIndex(resolution->findText(QStringLiteral("640*512")));

    QStringList lenses;
    for (int i = 1; i < focal->count(); ++i)
        lenses << focal->itemText(i);
    // A focal length appears once, however many models have it, and the order is by number: sorted
    // as text, "9.1 mm" would come after "75 mm".
    QCOMPARE(lenses, QStringList({"9.1 mm", "13 mm", "15 mm", "19 mm", "25 mm", "35 mm", "50 mm", "75 mm"}));
    for (const ThermalCatalogue::Entry &e : picker.tableModel()->entries())
        QCOMPARE(e.model.resolutionWidth, 640);

    focal->setCurrentIndex(focal->findText(QStringLiteral("19 mm")));
    QStringList names;
    for (const ThermalCatalogue::Entry &e : picker.tableModel()->entries())
        names << e.model.name;
    // Both filters apply together. The user's model has a 12 µm pitch, so it stands after the
    // built-in 12 µm one and before the 17 µm one.
    QCOMPARE(names, QStringList({"640*512-12um@19mm", "Own 640 19", "640*512-17um@19mm"}));

    // Another format whose lenses include the chosen one keeps it.
    resolution->setCurrentIndex(resolution->findText(QStringLiteral("384*288")));
    // Changing the format rebuilds the lens list, and the chosen lens has to be found again by its
    // text, since its position may have moved.
    QCOMPARE(focal->currentText(), QStringLiteral("19 mm"));
    QCOMPARE(picker.tableModel()->rowCount(), 2);
    // Both filters go back to entry 0, and the full list returns: the built-in models and the one
    // from the file.
    resolution->setCurrentIndex(0);
    focal->setCurrentIndex(0);
    QCOMPARE(picker.tableModel()->rowCount(), ThermalCatalogue::builtInModels().size() + 1);
}

void tst_CameraPicker::formRoundTrip()
{
    ThermalModelDialog dialog;
    ThermalModel m = userModel(QStringLiteral("Dome \u00ab17\u00bb"), 384, 288, 17, 13);
    // The formula would give 28.189° here, so 28.5 has to survive the form as a figure of its own
    // and must not be replaced by the computed one.
    m.horizontalFov = 28.5;   // from a data sheet, not from the formula
    m.minimumFocus = 2.25;
    // The criteria get different values, 1.25, 2.25 and so on, so two boxes mixed up when the form
    // is filled or read would show.
    for (int i = 0; i < ThermalCriteria::Count; ++i)
        m.criteria.setValue(i, 1.25 + i);
    dialog.setModel(m);
    QCOMPARE(dialog.horizontalFovEdit()->text(), QStringLiteral("28.500"));
    // The one equal to the formula is shown as computed.
    QVERIFY(dialog.verticalFovEdit()->text().isEmpty());
    // An empty field means that the figure is computed, and the placeholder shows the result: 288
    // pixels of 17 µm make 4.896 mm, and 2·atan(4.896 / 26) is 21.329°.
    QCOMPARE(dialog.verticalFovEdit()->placeholderText(), QStringLiteral("computed: 21.329"));
    // Reading the form back gives the same model, so the empty vertical field must be computed
    // again to the value it was set from.
    QVERIFY(dialog.model() == m);

    // The formula and what it gives, and the ranges the figures give.
    QVERIFY(dialog.formulaLabel()->text().contains(QStringLiteral("2·atan(n·pitch / 2f)")));
    QVERIFY(dialog.formulaLabel()->text().contains(QStringLiteral("28.189° × 21.329°")));
    // The 1.25 is the value the loop above gave to criterion 0. The factor 1000 is there because
    // the focal length is in millimetres and the pitch in micrometres. The result is about 580.4,
    // shown with one decimal.
    const double detection = std::sqrt(0.9) * 13 / 17 / 1.25 * 1000;
    QVERIFY2(dialog.previewLabel()->text().contains(QString::number(detection, 'f', 1)),
             qPrintable(dialog.previewLabel()->text()));

    // Typing into the form changes what it gives.
    dialog.horizontalFovEdit()->clear();
    // With the stated horizontal field cleared, both fields are now computed, so a change of the
    // focal length moves both.
    dialog.focalBox()->setValue(25);
    QCOMPARE(dialog.model().horizontalFov, ThermalModel::fieldOfView(384, 17, 25));
    QCOMPARE(dialog.model().verticalFov, ThermalModel::fieldOfView(288, 17, 25));
}

void tst_CameraPicker::formRefusesBadInput()
{
    ThermalModelDialog dialog;
    // The names in use are handed to the dialog by its owner, so here "Taken" is refused without
    // any catalogue behind it.
    dialog.setTakenNames({QStringLiteral("Taken")});
    // Shown without a nested event loop, so the test can press OK, look at the dialog and press
    // again, one step after the other.
    dialog.show();
    QVERIFY(!dialog.hintLabel()->isVisible());

    dialog.nameEdit()->clear();
    // The first button is OK. A refusal leaves the dialog open and puts the reason in the hint
    // label, which was hidden until now.
    dialog.buttons().first()->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.hintLabel()->isVisible());
    QCOMPARE(dialog.hintLabel()->text(), LanguageTable::text(781));

    dialog.nameEdit()->setText(QStringLiteral("Taken"));
    dialog.buttons().first()->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.hintLabel()->text().contains(QStringLiteral("\"Taken\"")));

    // A lens so short for its sensor that the formula gives no field.
    dialog.nameEdit()->setText(QStringLiteral("Free"));
    // As entered, the sensor is 100000 pixels of 1 mm behind a 0.1 mm lens. The formula comes
    // within about 0.0003° of 180°, which the form must refuse as a field of view.
    dialog.widthBox()->setValue(100000);
    dialog.pitchBox()->setValue(1000);
    dialog.focalBox()->setValue(0.1);
    dialog.buttons().first()->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.hintLabel()->text(), LanguageTable::text(783));

    // The same dialog takes the corrected figures. An earlier refusal leaves nothing behind that
    // would block it, and the name "Free" is still in place.
    dialog.focalBox()->setValue(19);
    dialog.widthBox()->setValue(640);
    dialog.pitchBox()->setValue(12);
    dialog.buttons().first()->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(ThermalModelDialog::Accepted));
}

void tst_CameraPicker::formFromTheButtons()
{
    // The directory "buttons" does not exist yet, so saving the first model has to create it.
    const QString file = m_dir.filePath(QStringLiteral("buttons/thermal-models.json"));
    {
        // The inner block destroys this picker before the file is read again, so what the second
        // picker shows can come from the file alone.
        cameraSelectedWidget picker(nullptr, file);
        QSignalSpy changed(&picker, &cameraSelectedWidget::catalogueChanged);
        whenShown<ThermalModelDialog>([](ThermalModelDialog *d) {
            QTest::keyClicks(d->nameEdit(), QStringLiteral("Gate 640"));
            d->makerEdit()->setText(QStringLiteral("Own make"));
            d->focalBox()->setValue(35);
            // Box 6 is the fire criterion, as the check on the saved model shows. The other boxes
            // are left alone and must keep their defaults.
            d->criterionBox(6)->setValue(3);
            QTest::mouseClick(d->buttons().first(), Qt::LeftButton);
        });
        // The click returns once the dialog has closed, because the dialog runs inside it. The
        // checks that follow therefore see the finished state.
        QTest::mouseClick(picker.addButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        const int row = rowOf(picker, QStringLiteral("Gate 640"));
        QVERIFY(row >= 0);

        // Duplicating a built-in model makes one of the user's own.
        tableOf(picker)->selectRow(rowOf(picker, QStringLiteral("256*192@7mm")));
        whenShown<ThermalModelDialog>([](ThermalModelDialog *d) {
            // A built-in model keeps its name for itself, so the copy is offered under a new one.
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("256*192@7mm (copy)"));
            // The formula would give about 24.752°, so the built-in 24.8° counts as a stated
            // figure and is filled in instead of being left to be computed.
            QCOMPARE(d->horizontalFovEdit()->text(), QStringLiteral("24.800"));
            QTest::mouseClick(d->buttons().first(), Qt::LeftButton);
        });
        QTest::mouseClick(picker.duplicateButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
    }

    // Read back by a picker of its own, as at the next start.
    cameraSelectedWidget again(nullptr, file);
    const ThermalModel *gate = again.catalogue().find(QStringLiteral("Gate 640"));
    QVERIFY(gate);
    QCOMPARE(gate->maker, QStringLiteral("Own make"));
    QCOMPARE(gate->focalLength, 35.0);
    // The handler set no width and no pitch, so 640 and 12 are the values a new form starts with.
    QCOMPARE(gate->horizontalFov, ThermalModel::fieldOfView(640, 12, 35));
    QCOMPARE(gate->criteria.fire, 3.0);
    QCOMPARE(gate->criteria.personRecognition, 8.0);
    const ThermalModel *copy = again.catalogue().find(QStringLiteral("256*192@7mm (copy)"));
    QVERIFY(copy);
    // The names differ here, so the figures are compared without them.
    QVERIFY(copy->sameFigures(*ThermalCatalogue::builtInModel(QStringLiteral("256*192@7mm"))));
    QVERIFY(again.catalogue().isUser(copy->name));
}

void tst_CameraPicker::editedModelIsAChange()
{
    const QString file = m_dir.filePath(QStringLiteral("edited.json"));
    QVERIFY(ThermalModelFile::writeFile(file, {userModel("Edited", 640, 512, 12, 19)}, ThermalModelFile::Json));
    cameraSelectedWidget picker(nullptr, file);
    picker.SetScale(1.0);
    picker.selectCamera(QStringLiteral("Edited"));
    ThermalModel changed = userModel("Edited", 640, 512, 12, 25);
    // The second argument is the name of the model being replaced. Without it, as in
    // exportWritesTheSameFormat(), the call adds a new one.
    QVERIFY(picker.putUserModel(changed, QStringLiteral("Edited")));
    // What was chosen keeps its figures until the model is chosen again.
    QCOMPARE(picker.currentCamera().focalLength, 19.0);

    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // Created after the edit, so it counts what the double-click sends and nothing from
    // putUserModel().
    QSignalSpy chosen(&picker, &cameraSelectedWidget::selectedCameraChanged);
    // Among the 640*512 models the row may lie below the visible part, where the click would miss
    // the viewport.
    tableOf(picker)->scrollTo(picker.tableModel()->index(rowOf(picker, QStringLiteral("Edited")), 0));
    doubleClickRow(picker, rowOf(picker, QStringLiteral("Edited")));
    // The name is the same as that of the current choice, but the focal length went from 19 to 25.
    // The comparison must therefore look at the figures too, or the caller would keep working with
    // the old ones.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(picker.currentCamera().focalLength, 25.0);
}

void tst_CameraPicker::importWithBadRows_data()
{
    // The choice travels through the data table as an int and is cast back to the enum at the
    // call.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("imported");
    QTest::newRow("nothing") << int(cameraSelectedWidget::ImportNothing) << QStringList();
    // The expected order is not that of the file: "Good 2" has the 384*288 sensor and is listed
    // before the 640*512 "Good 1".
    QTest::newRow("valid rows") << int(cameraSelectedWidget::ImportValidRows) << QStringList({"Good 2", "Good 1"});
    QTest::newRow("asked, valid rows") << int(cameraSelectedWidget::AskUser) << QStringList({"Good 2", "Good 1"});
}

void tst_CameraPicker::importWithBadRows()
{
    QFETCH(int, choice);
    QFETCH(QStringList, imported);
    const QString csv = m_dir.filePath(QStringLiteral("bad-rows.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("name,resolution_width,resolution_height,pixel_size,focal_length\n"
            "Good 1,640,512,12,19\n"
            "Bad,640,512,12,zero\n"
            "Good 2,384,288,17,25\n");
    f.close();
    // A file of its own for each choice, so that no run starts with the models that an earlier one
    // imported.
    const QString file = m_dir.filePath(QStringLiteral("import-%1.json").arg(choice));
    cameraSelectedWidget picker(nullptr, file);
    QString asked;
    // The other two choices settle the matter without a question, so no handler is armed for them.
    if (choice == cameraSelectedWidget::AskUser) {
        whenShown<PlanQuestionDialog>([&asked](PlanQuestionDialog *d) {
            asked = d->textLabel()->text();
            // The first button takes the valid rows, so this case must end with the same models as
            // ImportValidRows.
            QTest::mouseClick(d->buttons().first(), Qt::LeftButton);
        });
    }
    const int added = picker.importFile(csv, cameraSelectedWidget::ImportChoice(choice));
    // The return value counts the models taken in, not the rows read: 2 of 3 with the valid rows,
    // 0 when one bad row stops the import.
    QCOMPARE(added, imported.size());
    if (choice == cameraSelectedWidget::AskUser) {
        QVERIFY2(asked.contains(QStringLiteral("1 of the 3 rows")), qPrintable(asked));
        QVERIFY2(asked.contains(QStringLiteral("line 3: focal_length")), qPrintable(asked));
    }
    QStringList names;
    for (const ThermalModel &m : picker.catalogue().userModels())
        names << m.name;
    // In catalogue order: the smaller sensor first.
    QCOMPARE(names, imported);
    // Nothing imported: nothing written either.
    QCOMPARE(QFileInfo::exists(file), !imported.isEmpty());
}

void tst_CameraPicker::exportWritesTheSameFormat()
{
    const QString file = m_dir.filePath(QStringLiteral("export.json"));
    cameraSelectedWidget picker(nullptr, file);
    // The comma and the quotes in the name both have a meaning in CSV, so this name comes back
    // whole only if it is written and read with quoting.
    QVERIFY(picker.putUserModel(userModel(QStringLiteral("One, \"quoted\""), 640, 512, 12, 19)));
    QVERIFY(picker.putUserModel(userModel(QStringLiteral("Two"), 1280, 1024, 12, 50)));
    const QString csv = m_dir.filePath(QStringLiteral("exported.csv"));
    // Stands in for the file dialog, which would wait for a user. It gets true when a file is to
    // be saved. The path is captured by value because the picker keeps the function.
    picker.setFileAsker([csv](bool save) { return save ? csv : QString(); });
    QTest::mouseClick(picker.exportButton(), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(csv));

    // Imported into an empty catalogue, the same models come back.
    cameraSelectedWidget other(nullptr, m_dir.filePath(QStringLiteral("other.json")));
    // With ImportNothing a single bad row would bring the result to 0, so 2 also shows that the
    // export wrote no row its own reader refuses.
    QCOMPARE(other.importFile(csv, cameraSelectedWidget::ImportNothing), 2);
    QCOMPARE(other.catalogue().userModels().size(), 2);
    for (const ThermalModel &m : picker.catalogue().userModels())
        QVERIFY(*other.catalogue().find(m.name) == m);
    // Imported again, they replace themselves.
    QCOMPARE(other.importFile(csv, cameraSelectedWidget::ImportNothing), 2);
    // The second import reports 2 again although the catalogue does not grow, so models that
    // replace one of the same name are counted as well.
    QCOMPARE(other.catalogue().userModels().size(), 2);
}

void tst_CameraPicker::deleteUserModel()
{
    const QString file = m_dir.filePath(QStringLiteral("delete.json"));
    QVERIFY(ThermalModelFile::writeFile(file, {userModel("Keep", 640, 512, 12, 19), userModel("Drop", 640, 512, 12, 25)},
                                        ThermalModelFile::Json));
    cameraSelectedWidget picker(nullptr, file);
    tableOf(picker)->selectRow(rowOf(picker, QStringLiteral("Drop")));
    // Deleting asks first, so the handler must be armed before the click. The question has to name
    // the model, and its first button agrees.
    whenShown<PlanQuestionDialog>([](PlanQuestionDialog *d) {
        QVERIFY(d->textLabel()->text().contains(QStringLiteral("\"Drop\"")));
        QTest::mouseClick(d->buttons().first(), Qt::LeftButton);
    });
    QTest::mouseClick(picker.deleteButton(), Qt::LeftButton);
    QCOMPARE(rowOf(picker, QStringLiteral("Drop")), -1);
    // A built-in model is refused with false. No handler is armed here, so the refusal has to come
    // without a question, which would wait for an answer.
    QVERIFY(!picker.deleteUserModel(QStringLiteral("256*192@7mm")));
    // Read while the picker still exists: the deletion is written at once and not when the picker
    // closes.
    const ThermalModelFile::Result read = ThermalModelFile::readFile(file);
    QCOMPARE(read.models.size(), 1);
    QCOMPARE(read.models.first().name, QStringLiteral("Keep"));
}

void tst_CameraPicker::planModelsListed()
{
    const QString file = m_dir.filePath(QStringLiteral("plan-models.json"));
    cameraSelectedWidget picker(nullptr, file);
    ThermalModel foreign = userModel(QStringLiteral("Foreign"), 640, 512, 17, 35);
    ThermalModel seven = *ThermalCatalogue::builtInModel(QStringLiteral("256*192@7mm"));
    ThermalModel sevenOld = seven;
    sevenOld.criteria = ThermalCriteria();  // a record of a plan of version 2
    ThermalModel sevenOther = seven;
    sevenOther.minimumFocus = 1.25;
    // Of the four, two remain. "Foreign" is given twice and kept once, the one with blank criteria
    // still counts as the catalogue's model, and the one with another minimum focus is listed.
    picker.setPlanModels({foreign, foreign, sevenOld, sevenOther});
    // The same model as the catalogue's is not listed twice; one of other
    // figures is, as the plan's.
    QCOMPARE(picker.planModels().size(), 2);
    QCOMPARE(picker.tableModel()->rowCount(), ThermalCatalogue::builtInModels().size() + 2);
    // The plan's models are in the table but not in this count, so the label shows two fewer than
    // the table has rows.
    QCOMPARE(picker.countLabel()->text(),
             QStringLiteral("%1 models, 0 of your own").arg(ThermalCatalogue::builtInModels().size()));
    const int row = rowOf(picker, QStringLiteral("Foreign"));
    tableOf(picker)->selectRow(row);
    QVERIFY(!picker.editButton()->isEnabled() && !picker.deleteButton()->isEnabled());

    // Duplicated, it becomes the user's under its own name and is listed once.
    whenShown<ThermalModelDialog>([](ThermalModelDialog *d) {
        // Unlike a built-in model, one from the plan passes its name on unchanged, so the form
        // offers it without "(copy)".
        QCOMPARE(d->nameEdit()->text(), QStringLiteral("Foreign"));
        QTest::mouseClick(d->buttons().first(), Qt::LeftButton);
    });
    QTest::mouseClick(picker.duplicateButton(), Qt::LeftButton);
    QVERIFY(picker.catalogue().isUser(QStringLiteral("Foreign")));
    // The user's new model now matches the plan's "Foreign", which drops out of the plan's list;
    // the 7 mm variant stays.
    QCOMPARE(picker.planModels().size(), 1);
    // Looked up again, because duplicating rebuilds the list and the earlier row number may no
    // longer fit.
    const int again = rowOf(picker, QStringLiteral("Foreign"));
    QCOMPARE(picker.tableModel()->index(again, cameraSelectedModel::ColumnSource).data().toString(), QStringLiteral("Mine"));
}

void tst_CameraPicker::unreadableCatalogueTold()
{
    const QString file = m_dir.filePath(QStringLiteral("unreadable.json"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Cut off in the middle: neither the array nor the object is closed, so the JSON cannot be
    // parsed although its start looks right.
    f.write("{\"format\": \"camsite-thermal-models\", \"version\": 1, \"models\": [");
    f.close();
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    // The popup is a single shared object. Closing it first keeps a message left by an earlier
    // test from passing for the one expected here.
    popup->ClosePopup();
    cameraSelectedWidget picker(nullptr, file);
    // An unreadable file costs the user's models, not the picker: the built-in ones are still
    // listed.
    QCOMPARE(picker.tableModel()->rowCount(), ThermalCatalogue::builtInModels().size());
    // Tried repeatedly while events are handled, since the popup need not be visible by the time
    // the constructor returns.
    QTRY_VERIFY(popup->isVisible() && popup->Msg().contains(QStringLiteral("unreadable.json")));
    QVERIFY2(popup->Msg().contains(QStringLiteral("JSON")), qPrintable(popup->Msg()));
    // Left as it was.
    QCOMPARE(FileSizeLimit::contents(file).size(), qint64(f.size()));
    popup->ClosePopup();
}

// Saves a picture of the picker for a look by eye; run with CAMSITE_GRAB_DIR
// set, on a real display.
void tst_CameraPicker::renderPicker()
{
    const QString dir = qEnvironmentVariable("CAMSITE_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("CAMSITE_GRAB_DIR not set");
    QDir().mkpath(dir);

    const QString file = m_dir.filePath(QStringLiteral("grab.json"));
    ThermalModel own = userModel(QStringLiteral("Harbour 640/25"), 640, 512, 17, 25);
    own.minimumFocus = 4;
    QVERIFY(ThermalModelFile::writeFile(file, {own, userModel(QStringLiteral("Gate 384"), 384, 288, 12, 13)},
                                        ThermalModelFile::Json));
    // Three languages at two scales give six rounds, and a round saves three pictures: the picker,
    // the import question and the form.
    for (const char *code : {"ENU", "RUS", "CHS"}) {
        LanguageTable::release();
        LanguageTable::load(languageFile(QLatin1String(code)));
        for (double scale : {1.0, 1.5}) {
            cameraSelectedWidget picker(nullptr, file);
            picker.SetScale(scale);
            // Adds a model from a plan to the built-in ones and the user's, so that the picture
            // shows the three sources side by side. The filter below keeps it, as it has the
            // 640*512 format.
            picker.setPlanModels({userModel(QStringLiteral("Quay 640/19"), 640, 512, 12, 19)});
            picker.resolutionFilter()->setCurrentIndex(picker.resolutionFilter()->findText(QStringLiteral("640*512")));
            picker.selectCamera(QStringLiteral("Harbour 640/25"));
            picker.show();
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            // Gives the window time to be laid out and painted before it is grabbed.
            QTest::qWait(200);
            // The scale goes into the name as a percentage, so RUS at 1.5 is saved as
            // picker-RUS-150.png.
            const QString suffix = QStringLiteral("%1-%2").arg(QLatin1String(code)).arg(int(scale * 100));
            QVERIFY(picker.grab().save(dir + QStringLiteral("/picker-%1.png").arg(suffix)));
            const QString csv = m_dir.filePath(QStringLiteral("grab-bad.csv"));
            QFile bad(csv);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            // One good row, one with a word for a number, and one that bears the name of a
            // built-in model, so the question has something to report.
            bad.write("name,resolution_width,resolution_height,pixel_size,focal_length\n"
                      "Tower,640,512,12,19\nBroken,640,512,12,zero\n256*192@7mm,256,192,12,7\n");
            bad.close();
            whenShown<PlanQuestionDialog>([&](PlanQuestionDialog *d) {
                QTest::qWait(100);
                d->grab().save(dir + QStringLiteral("/import-%1.png").arg(suffix));
                // Not the first button, which imports the valid rows: "Tower" would then be saved
                // to grab.json and turn up in the pictures of the next rounds.
                QTest::mouseClick(d->buttons().last(), Qt::LeftButton);
            });
            picker.importFile(csv, cameraSelectedWidget::AskUser);
            picker.hide();

            ThermalModelDialog dialog;
            dialog.setModel(own);
            dialog.SetScale(scale);
            // An empty name makes OK refuse, so the picture shows the form with its hint.
            dialog.nameEdit()->clear();
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.buttons().first()->click(); // shows why OK is refused
            QTest::qWait(200);
            QVERIFY(dialog.grab().save(dir + QStringLiteral("/form-%1.png").arg(suffix)));
        }
    }
    // The last round leaves Chinese loaded, so English is put back as in retranslate().
    LanguageTable::release();
    LanguageTable::load(languageFile(QStringLiteral("ENU")));
}

// Makes the main function with an application object, which the widgets need. The class is
// declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(tst_CameraPicker)
#include "tst_camerapicker.moc"
