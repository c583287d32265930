// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the user's guide into the PDF manual of one language.
//
// The guide is one XHTML source for every language: an element with a lang
// attribute ("en", "ru", "zh") belongs to that language only, everything else
// to all of them. "@VERSION@" becomes the program's version and "@LANG@" the
// language code (ENU, RUS, CHS), so each language can show its own
// screenshots (images/@LANG@/...).
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

QString languageTag(const QString &code)
{
    static const QHash<QString, QString> tags{{QStringLiteral("ENU"), QStringLiteral("en")},
                                              {QStringLiteral("RUS"), QStringLiteral("ru")},
                                              {QStringLiteral("CHS"), QStringLiteral("zh")}};
    return tags.value(code);
}

// HTML elements that have no end tag.
bool isVoidElement(const QStringRef &name)
{
    return name == QLatin1String("img") || name == QLatin1String("br") || name == QLatin1String("meta")
        || name == QLatin1String("hr");
}

// Copies the source as plain HTML (the form QTextDocument reads: no XML
// namespaces, no self-closing tags) without the elements of the other
// languages. Counts the elements of each language on the way: a passage
// written in one language only is a fault of the source, reported rather
// than printed half-translated.
bool filterLanguage(const QString &source, const QString &tag, QString *html, QString *error)
{
    QXmlStreamReader reader(source);
    QHash<QString, int> counts;
    int skipDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString lang = reader.attributes().value(QLatin1String("lang")).toString();
            if (!lang.isEmpty())
                ++counts[lang];
            if (skipDepth > 0 || (!lang.isEmpty() && lang != tag)) {
                ++skipDepth;
                continue;
            }
            *html += QLatin1Char('<') + reader.name();
            for (const QXmlStreamAttribute &a : reader.attributes()) {
                if (a.name() == QLatin1String("lang"))
                    continue;
                *html += QLatin1Char(' ') + a.name() + QStringLiteral("=\"")
                    + a.value().toString().toHtmlEscaped() + QLatin1Char('"');
            }
            *html += QLatin1Char('>');
        } else if (reader.isEndElement()) {
            if (skipDepth > 0) {
                --skipDepth;
                continue;
            }
            if (!isVoidElement(reader.name()))
                *html += QStringLiteral("</") + reader.name() + QLatin1Char('>');
        } else if (reader.isCharacters() && skipDepth == 0) {
            // Chinese runs on without spaces: a line break of the source
            // next to a Chinese character must not become one.
            static const QRegularExpression cjkBreak(QStringLiteral(
                "(?<=[\\x{2E80}-\\x{9FFF}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}])\\s*\\n\\s*"
                "|\\s*\\n\\s*(?=[\\x{2E80}-\\x{9FFF}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}])"));
            *html += reader.text().toString().replace(cjkBreak, QString()).toHtmlEscaped();
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    const int wanted = counts.value(tag);
    if (wanted == 0) {
        *error = QStringLiteral("no passage in language \"%1\"").arg(tag);
        return false;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() != wanted) {
            *error = QStringLiteral("%1 passages in \"%2\" but %3 in \"%4\"")
                         .arg(wanted).arg(tag).arg(it.value()).arg(it.key());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: manualgen guide.xhtml LANGUAGE VERSION output.pdf\n");
        return 2;
    }
    const QString code = args.at(2);
    const QString tag = languageTag(code);
    if (tag.isEmpty()) {
        std::fprintf(stderr, "manualgen: unknown language %s (ENU, RUS, CHS)\n", qPrintable(code));
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manualgen: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QString text = QString::fromUtf8(source.readAll());
    text.replace(QLatin1String("@VERSION@"), args.at(3));
    text.replace(QLatin1String("@LANG@"), code);

    QString html;
    QString error;
    if (!filterLanguage(text, tag, &html, &error)) {
        std::fprintf(stderr, "manualgen: %s: %s\n", qPrintable(args.at(1)), qPrintable(error));
        return 1;
    }

    QTextDocument doc;
    // Relative image names resolve against the guide's own folder.
    const QString folder = QFileInfo(args.at(1)).absolutePath() + QLatin1Char('/');
    doc.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(folder).toString());
    doc.setBaseUrl(QUrl::fromLocalFile(folder));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setHtml(html);

    // Write to a temporary name first so a failed run never leaves a
    // truncated manual in place of a good one.
    const QString target = args.at(4);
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
