// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "CamsiteVersion.h"
#include "customMenuBar.h"

// The user's guide is rendered at build time, one manual per language, from
// one source; check the shipped PDFs with an independent reader.
class tst_manual : public QObject
{
    Q_OBJECT

private:
    static QString manualPath(const QString &code)
    {
        return QStringLiteral(CAMSITE_BIN_DIR "/") + customMenuBar::manualFileName(code);
    }

    // Returns the program's standard output, or an empty string if it does not start, takes over
    // 30 seconds or exits with a nonzero code. An empty result then fails the caller's searches.
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static QString tool(const char *name)
    {
        return QStandardPaths::findExecutable(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        for (const char *name : {"pdfinfo", "pdftotext", "pdfimages"}) {
            if (tool(name).isEmpty())
                QFAIL("poppler-utils is missing; debian-packages.txt lists it");
        }
    }

    void readableGuide_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        // The sections of the program as it is, in the manual's own language:
        // plans and recovery, drawings and their scale, reports, the batch
        // calculator, and the sections kept for the work under way.
        QTest::newRow("English") << QStringLiteral("ENU")
                                 << QStringList{"Visible-light calculator", "Thermal site plan", "Plans",
                                                "Recovery after a crash", "The drawing's scale",
                                                "Export report", "camsite-calc plan", "Obstacles and coverage",
                                                "Perimeters", "Camera catalogue", "How the ranges are computed",
                                                "Visible-light cameras on the plan", "GNU General Public License"};
        QTest::newRow("Russian") << QStringLiteral("RUS")
                                 << QStringList{"Калькулятор камеры видимого диапазона", "Планы",
                                                "Восстановление после сбоя", "Масштаб чертежа", "Экспорт отчёта",
                                                "camsite-calc plan", "Препятствия и покрытие", "Периметры",
                                                "Каталог камер", "Как рассчитываются дальности"};
        QTest::newRow("Chinese") << QStringLiteral("CHS")
                                 << QStringList{"可见光计算器", "崩溃后的恢复", "图纸比例", "导出报告",
                                                "camsite-calc plan", "障碍物和覆盖", "周界", "摄像机型号库", "距离的计算方法"};
    }

    void readableGuide()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        const QString path = manualPath(code);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));

        const QString info = run(tool("pdfinfo"), {path});
        QVERIFY(info.contains(QLatin1String("A4")));
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY(pages.hasMatch());
        QVERIFY2(pages.captured(1).toInt() >= 5, qPrintable(info));

        // Text extraction runs lines together differently per language:
        // compare with every run of white space as one space, and without
        // the page numbers, which land inside a passage split over pages.
        QString text = run(tool("pdftotext"), {path, QStringLiteral("-")});
        text.remove(QRegularExpression(QStringLiteral("^\\f?\\d+$"), QRegularExpression::MultilineOption));
        text = text.simplified();
        for (const QString &phrase : expected)
            QVERIFY2(text.contains(phrase), qPrintable(code + QStringLiteral(": ") + phrase));
        QVERIFY(text.contains(QLatin1String(CAMSITE_VERSION)));
        // Nothing of another language's passages is left in (the English
        // manual has no Cyrillic or Chinese letters, the others no English
        // section headings).
        if (code == QLatin1String("ENU"))
            QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}\\x{4E00}-\\x{9FFF}]"))));
        else
            QVERIFY(!text.contains(QLatin1String("Recovery after a crash")));

        // The screenshots: the visible page, the menu and the thermal page.
        const QStringList images = run(tool("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(images.size() - 2 >= 3, qPrintable(images.join(QLatin1Char('\n'))));
    }

    // Each language's screenshots exist, taken at the window's size.
    void screenshotsOfEveryLanguage()
    {
        for (const char *code : {"ENU", "RUS", "CHS"}) {
            for (const char *name : {"visible-page", "thermal-page", "menu"}) {
                const QString path = QStringLiteral(CAMSITE_SOURCE_DIR "/doc/manual/images/%1/%2.png")
                                         .arg(QLatin1String(code), QLatin1String(name));
                const QImage image(path);
                QVERIFY2(!image.isNull(), qPrintable(path));
                if (QLatin1String(name) != QLatin1String("menu"))
                    QCOMPARE(image.size(), QSize(1280, 720));
            }
        }
    }
};

QTEST_MAIN(tst_manual)
#include "tst_manual.moc"
