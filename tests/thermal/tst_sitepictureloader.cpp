#include "SitePictureLoader.h"

#include <QtTest>

class tst_SitePictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void shownSize_data();
    void shownSize();
};

void tst_SitePictureLoader::shownSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("ordinary") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("at the side limit") << QSize(8192, 4000) << QSize(8192, 4000);
    QTest::newRow("too wide") << QSize(16384, 1000) << QSize(8192, 500);
    QTest::newRow("too tall") << QSize(1000, 20000) << QSize(409, 8192);
    QTest::newRow("too many pixels") << QSize(8192, 8192) << QSize(8000, 8000);
    QTest::newRow("one thin line") << QSize(100000, 1) << QSize(8192, 1);
}

void tst_SitePictureLoader::shownSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QCOMPARE(SitePictureLoader::shownSize(picture), shown);
}

QTEST_GUILESS_MAIN(tst_SitePictureLoader)
#include "tst_sitepictureloader.moc"
