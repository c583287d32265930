/*
 * Checks the PDF guide in the build's binary folder by running poppler's command-line tools on it
 * and searching what they print. manualBesideProgram() looks only at the file itself, while
 * readableGuide() goes through run(), first to pdfinfo for paper size and page count, then to
 * pdftotext for phrases the guide must contain.
 */
#include <QtTest>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// The user's guide is rendered at build time; check the shipped PDF with an
// independent reader.
class tst_manual : public QObject
{
    Q_OBJECT

private:
    static QString manualPath() { return QStringLiteral(CAMSITE_BIN_DIR "/Norvale AI.pdf"); }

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

private slots:
    void manualBesideProgram()
    {
        QVERIFY(QFileInfo(manualPath()).isFile());
        QVERIFY(QFileInfo(manualPath()).size() > 10000);
    }

    void readableGuide()
    {
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdfinfo.isEmpty() || pdftotext.isEmpty())
            QFAIL("poppler-utils is missing; debian-packages.txt lists it");

        const QString info = run(pdfinfo, {manualPath()});
        QVERIFY(info.contains(QLatin1String("A4")));
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const QRegularExpressionMatch m = pages.match(info);
        QVERIFY(m.hasMatch());
        QVERIFY(m.captured(1).toInt() >= 4);

        // The "-" makes pdftotext write to standard output, where run() collects it, instead of to
        // a file.
        const QString text = run(pdftotext, {manualPath(), QStringLiteral("-")});
        // Both pages, the inputs with units, the messages and the thermal steps.
        for (const char *expected : {"Visible-light calculator", "Thermal site plan", "Focal length",
                                     "Calibrate the scale", "Messages and how to",
                                     "Export report"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }
};

QTEST_MAIN(tst_manual)
#include "tst_manual.moc"
