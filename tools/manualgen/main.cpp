// Renders the user's guide (an HTML document with images beside it) into the
// PDF manual that ships next to the program.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: manualgen guide.html output.pdf\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manualgen: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }

    QTextDocument doc;
    // Relative image names resolve against the guide's own folder.
    doc.setMetaInformation(QTextDocument::DocumentUrl,
                           QUrl::fromLocalFile(QFileInfo(args.at(1)).absolutePath() + QLatin1Char('/')).toString());
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(args.at(1)).absolutePath() + QLatin1Char('/')));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setHtml(QString::fromUtf8(source.readAll()));

    // Write to a temporary name first so a failed run never leaves a
    // truncated manual in place of a good one.
    const QString target = args.at(2);
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("camSitePlanner"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        writer.setResolution(300);
        doc.print(&writer);
    }
    if (QFileInfo(partial).size() == 0) {
        std::fprintf(stderr, "manualgen: nothing was written\n");
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "manualgen: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
