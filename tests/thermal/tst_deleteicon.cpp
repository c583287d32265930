// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipcListDelegate.h"
#include "ipcListModel.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

// The camera list's delete icon is a vector picture sized for the factor
// the list hands its delegate: at factor 2 it is twice as large (it stayed
// a 30-pixel bitmap), and a press finds it where it is drawn.
class tst_DeleteIcon : public QObject
{
    Q_OBJECT

private slots:
    void followsFactor_data();
    void followsFactor();
};

void tst_DeleteIcon::followsFactor_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void tst_DeleteIcon::followsFactor()
{
    QFETCH(double, factor);
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("No.1:Gate"));
    item->setData(true, ipcListModel::HoverRole);
    model.appendRow(item);

    ipcListDelegate delegate;
    delegate.SetScale(factor);
    const QRect row(0, 0, int(300 * factor), int(40 * factor));
    const QRect icon = ipcListDelegate::deleteIconRect(row, factor);
    QCOMPARE(icon.size(), QSize(int(30 * factor), int(30 * factor)));
    QVERIFY(row.contains(icon));
    // Never taller than its row.
    QCOMPARE(ipcListDelegate::deleteIconRect(QRect(0, 0, 300, 20), 2.0).height(), 20);

    QImage image(row.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = row;
        delegate.paint(&painter, option, model.index(0, 0));
    }
    // The red disc fills the icon's place.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    QVERIFY(right > left);
    QVERIFY2(right - left + 1 >= int(20 * factor), qPrintable(QString::number(right - left + 1)));
    QVERIFY(icon.adjusted(-1, -1, 1, 1).contains(QRect(QPoint(left, top), QPoint(right, bottom))));
}

QTEST_MAIN(tst_DeleteIcon)
#include "tst_deleteicon.moc"
