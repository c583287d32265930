// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfReport.h"

#include "LanguageTable.h"
#include "CoverageTexts.h"
#include "PaperChoice.h"
#include "PerimeterTexts.h"
#include "PdfTable.h"
#include "ProgramInfo.h"
#include "ReportFile.h"
#include "ReportPages.h"
#include "ReportTable.h"
#include "ReportText.h"
#include "SceneDiagram.h"
#include "ThermalGraphicsView.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QImage>

#include <memory>

#include <algorithm>
#include <cmath>

namespace {

QString entry(int n)
{
    return LanguageTable::text(n);
}

QFont reportFont(int weight, int pixelSize)
{
    // setPixelSize below replaces the point size given here. Text is sized in the same device
    // pixels as the rectangles it is drawn into.
    QFont font(QStringLiteral("Arial"), 26, weight, false);
    font.setPixelSize(pixelSize);
    return font;
}

QFont smallFont(bool bold = false)
{
    return reportFont(bold ? 63 : 50, 34);
}

const QColor kMuted(90, 90, 90);

// Tables of at most this many rows are never split over two pages.
constexpr int WholeTableRows = 6;

// The first page's header: the title, the program's name, the designed
// double rule and the job details in two columns of three.
void paintFirstHeader(QPainter &painter, int vw, const JobDetails &job)
{
    // All heights here are fixed. The three detail rows end at 245 + 3 * 62 = 431, just above the
    // closing rule at 440, so a taller row or a fourth one would run through that rule.
    painter.save();
    painter.setFont(PdfReport::titleFont());
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 40, vw, 100), Qt::AlignHCenter | Qt::AlignVCenter, entry(ReportText::Title));
    painter.setFont(smallFont());
    painter.setPen(kMuted);
    painter.drawText(QRect(0, 145, vw, 45), Qt::AlignRight | Qt::AlignVCenter,
                     entry(ReportText::ProgramName));

    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(0, 200, vw, 200);
    painter.drawLine(0, 218, vw, 218);

    // An invalid date becomes an empty string, so its caption is still printed, with nothing after
    // it.
    const QString date = job.revisionDate.isValid() ? job.revisionDate.toString(Qt::ISODate) : QString();
    // The order here is the reading order: even indexes go to the left column, odd ones to the
    // right. Author, index 3, lands in the right column of the second row, at y = 245 + 62 = 307.
    const struct { int caption; QString value; } fields[6] = {
        {ReportText::Project, job.projectName},    {ReportText::Installer, job.installerCompany},
        {ReportText::Customer, job.customer},      {ReportText::Author, job.author},
        {ReportText::Site, job.siteAddress},       {ReportText::RevisionDate, date},
    };
    const int half = vw / 2;
    // The caption takes at most half of its column. With vw = 2000 the column is 1000 and the
    // caption 500; from a column of 1040 upwards it stays at 520 and the value gets the rest.
    const int captionWidth = std::min(520, half / 2);
    for (int i = 0; i < 6; ++i) {
        const int x = (i % 2) * half;
        const QRect row(x, 245 + (i / 2) * 62, half - 20, 62);
        const QRect captionRect(row.left(), row.top(), captionWidth, row.height());
        const QRect valueRect(row.left() + captionWidth + 15, row.top(),
                              row.width() - captionWidth - 15, row.height());
        painter.setPen(kMuted);
        PdfTable::drawFittedText(painter, captionRect, Qt::AlignLeft | Qt::AlignVCenter,
                                 entry(fields[i].caption) + QLatin1Char(':'));
        painter.setPen(Qt::black);
        painter.setFont(reportFont(63, 38));
        // simplified() turns line breaks and runs of spaces into single spaces, so an address
        // typed on several lines becomes one line for its row.
        PdfTable::drawFittedText(painter, valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                                 fields[i].value.simplified());
        // The value was drawn in a larger font, so the small one is set again for the next
        // caption.
        painter.setFont(smallFont());
    }
    painter.setPen(QPen(kMuted, 2));
    painter.drawLine(0, 440, vw, 440);
    painter.restore();
}

// The following pages: title, project and program in one line.
void paintRunningHeader(QPainter &painter, int vw, const JobDetails &job)
{
    painter.save();
    painter.setFont(smallFont());
    painter.setPen(kMuted);
    QString left = entry(ReportText::Title);
    if (!job.projectName.isEmpty())
        left += QStringLiteral(" \u2014 ") + job.projectName.simplified();
    PdfTable::drawFittedText(painter, QRect(0, 0, vw * 2 / 3, 60), Qt::AlignLeft | Qt::AlignVCenter, left);
    // The width is the remainder rather than vw / 3, so integer division loses no pixel: vw = 1000
    // gives 666 on the left and 334 here.
    PdfTable::drawFittedText(painter, QRect(vw * 2 / 3, 0, vw - vw * 2 / 3, 60),
                             Qt::AlignRight | Qt::AlignVCenter, entry(ReportText::ProgramName));
    painter.setPen(QPen(kMuted, 2));
    painter.drawLine(0, 75, vw, 75);
    painter.restore();
}

void paintFooter(QPainter &painter, int vw, int pageHeight, int page, int pages)
{
    painter.save();
    painter.setPen(QPen(kMuted, 2));
    const int top = pageHeight - PdfReport::FooterHeight + 25;
    painter.drawLine(0, top, vw, top);
    painter.setFont(smallFont());
    painter.setPen(Qt::black);
    const QRect line(0, top + 10, vw, pageHeight - top - 10);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, entry(ReportText::PageOf).arg(page).arg(pages));
    // Which version wrote the report, in the corner, clear of the page number.
    painter.setPen(kMuted);
    PdfTable::drawFittedText(painter, QRect(line.left(), line.top(), vw / 3, line.height()),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             entry(ReportText::ProgramName) + QLatin1Char(' ') + ProgramInfo::version());
    painter.restore();
}

// Adds a table's heading and rows as blocks; the heading keeps its first
// two rows with it.
void addTable(QVector<ReportBlock> &blocks, int tableId, const ReportTable &table, int x, int width,
              int spaceBefore)
{
    // The widths are worked out once and shared by the heading and the rows, which keeps their
    // columns aligned.
    const QVector<int> widths = table.columnWidths(width);
    const int columns = widths.size();
    auto fills = [&table, columns](bool heading) {
        QVector<QColor> f(columns);
        for (int j = 0; j < columns; ++j)
            f[j] = heading ? table.headingFill : (j == 0 ? table.captionFill : table.cellFill);
        return f;
    };
    // With 8 rows the heading keeps two rows with it, and the row at index 6 keeps the one at
    // index 7. With 5 rows the heading keeps all 5. A table without rows still gets its heading,
    // and one without a heading starts at its first row.
    if (!table.heading.isEmpty()) {
        ReportBlock heading;
        heading.height = table.headingHeight;
        heading.spaceBefore = spaceBefore;
        heading.table = tableId;
        heading.heading = true;
        // A short table is read as one: it moves to the next page whole
        // rather than leave two rows there on their own. A long one keeps
        // its first rows with the heading and runs on.
        heading.keepWithNext = table.rows.size() <= WholeTableRows ? table.rows.size()
                                                                   : std::min<int>(2, table.rows.size());
        // The paint functions run after addTable has returned, when a table passed as a temporary
        // is gone. They therefore capture copies of the texts, fills and widths, not the table.
        const QStringList texts = table.heading;
        const QVector<QColor> headingFills = fills(true);
        heading.paint = [=](QPainter &painter, const QRect &rect) {
            QFont font = PdfReport::bodyFont();
            font.setBold(true);
            painter.setFont(font);
            PdfTable::drawRow(painter, QRect(x, rect.top(), width, rect.height()), widths, texts,
                              headingFills);
        };
        blocks.append(heading);
        // The gap belongs to the first block added, be it the heading or the first row. Clearing
        // it here and after each row makes the others follow without space.
        spaceBefore = 0;
    }
    const QVector<QColor> rowFills = fills(false);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList row = table.rows.at(r);
        ReportBlock b;
        b.height = table.rowHeight;
        b.spaceBefore = spaceBefore;
        b.table = tableId;
        // The last row never goes over to a page of its own.
        b.keepWithNext = (r == table.rows.size() - 2) ? 1 : 0;
        b.paint = [=](QPainter &painter, const QRect &rect) {
            painter.setFont(PdfReport::bodyFont());
            // Only the top and height come from the layout; x and width are the caller's. This
            // lets the thermal table stand inside its side margins although the layout hands out
            // full-width rectangles.
            PdfTable::drawRow(painter, QRect(x, rect.top(), width, rect.height()), widths, row, rowFills);
        };
        blocks.append(b);
        spaceBefore = 0;
    }
}

// A paragraph the width of the page, as high as its wrapped lines.
ReportBlock paragraph(QPaintDevice *device, int width, const QString &text, int spaceBefore,
                      const QColor &colour = kMuted)
{
    const QFont font = smallFont();
    // Measured against the PDF device, since screen metrics could wrap the text differently. Font,
    // width and wrap flags must stay the same as in the drawText below, or lines may be cut off.
    // The height of 100000 merely leaves the wrapping unlimited.
    const QRect measured = QFontMetrics(font, device).boundingRect(
        QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, text);
    ReportBlock b;
    b.height = measured.height() + 10;
    b.spaceBefore = spaceBefore;
    b.paint = [=](QPainter &painter, const QRect &rect) {
        painter.save();
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(0, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::TextWordWrap, text);
        painter.restore();
    };
    return b;
}

// The table of contents: a heading and one line per part with its page.
// The page numbers are filled in once the pages are known.
struct Contents
{
    QStringList titles;
    QVector<int> pages;
};

constexpr int ContentsLine = 55;

int contentsHeight(int parts)
{
    return ContentsLine * (parts + 1) + 20;
}

ReportBlock contentsBlock(int vw, const std::shared_ptr<Contents> &contents)
{
    ReportBlock b;
    b.height = contentsHeight(contents->titles.size());
    b.paint = [vw, contents](QPainter &painter, const QRect &rect) {
        painter.save();
        QFont bold = smallFont(true);
        painter.setFont(bold);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, rect.top(), vw, ContentsLine), Qt::AlignLeft | Qt::AlignVCenter,
                         entry(ReportText::Contents));
        painter.setFont(smallFont());
        const QFontMetrics fm(painter.font(), painter.device());
        for (int i = 0; i < contents->titles.size(); ++i) {
            // Short enough that the eye finds the page beside its title.
            const QRect line(60, rect.top() + ContentsLine * (i + 1), std::min(vw * 2 / 3, 1600) - 60, ContentsLine);
            const QString page = QString::number(i < contents->pages.size() ? contents->pages.at(i) : 0);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, contents->titles.at(i));
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, page);
            // Dots lead the eye from the title to its page.
            const int from = line.left() + fm.horizontalAdvance(contents->titles.at(i)) + 20;
            const int to = line.right() - fm.horizontalAdvance(page) - 20;
            painter.setPen(QPen(kMuted, 3, Qt::DotLine));
            if (to > from)
                painter.drawLine(from, line.center().y() + 10, to, line.center().y() + 10);
            painter.setPen(Qt::black);
        }
        painter.restore();
    };
    return b;
}

// Writes a report of the given paper from its blocks: lays them out, then
// paints every page with its header and footer. build gets the writer
// (for measuring), the content width, the page height and the room a table
// of contents takes on the first page (0 when there is none), and returns
// the blocks. A report of more than two pages gets the table of contents
// under its first header, listing the blocks that start a part.
template <typename Build>
bool writeReport(const QString &path, const QPageLayout &layout, const JobDetails &job, Build build)
{
    ReportFile file(path);
    if (!file.open())
        return false;

    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        writer.setResolution(PdfReport::Resolution);
        writer.setPageMargins(PdfReport::pageMargins(), QPageLayout::Point);
        writer.setTitle(entry(ReportText::Title));
        writer.setCreator(entry(ReportText::ProgramName));

        QPainter painter;
        if (painter.begin(&writer)) {
            const int vw = painter.viewport().width();
            const int pageHeight = writer.height();
            const ReportPages::Frame frame{PdfReport::FirstContentTop, PdfReport::ContentTop,
                                           pageHeight - PdfReport::FooterHeight};
            QVector<ReportBlock> blocks = build(writer, vw, pageHeight, 0);
            ReportPages pages;
            pages.layout(blocks, frame);

            auto parts = [](const QVector<ReportBlock> &list) {
                QStringList titles;
                for (const ReportBlock &b : list) {
                    if (!b.section.isEmpty())
                        titles << b.section;
                }
                return titles;
            };
            if (pages.pageCount() > 2 && !parts(blocks).isEmpty()) {
                auto contents = std::make_shared<Contents>();
                contents->titles = parts(blocks);
                const int room = contentsHeight(contents->titles.size());
                blocks = build(writer, vw, pageHeight, room);
                contents->titles = parts(blocks);
                blocks.prepend(contentsBlock(vw, contents));
                pages.layout(blocks, frame);
                for (const ReportPages::Placement &p : pages.placements()) {
                    if (!p.repeated && !blocks.at(p.block).section.isEmpty())
                        contents->pages.append(p.page + 1);
                }
            }

            int page = -1;
            for (const ReportPages::Placement &p : pages.placements()) {
                while (page < p.page) {
                    if (page >= 0)
                        writer.newPage();
                    ++page;
                    if (page == 0)
                        paintFirstHeader(painter, vw, job);
                    else
                        paintRunningHeader(painter, vw, job);
                    paintFooter(painter, vw, pageHeight, page + 1, pages.pageCount());
                }
                const ReportBlock &b = blocks.at(p.block);
                if (b.paint) {
                    painter.save();
                    b.paint(painter, QRect(0, p.y, vw, b.height));
                    painter.restore();
                }
            }
            if (page < 0) {
                paintFirstHeader(painter, vw, job);
                paintFooter(painter, vw, pageHeight, 1, 1);
            }
            painted = painter.end();
        }
    }
    buffer.close();
    return painted && file.commit(document);
}

// A caption in bold over the paragraphs that follow it.
ReportBlock captionBlock(QPaintDevice *device, int x, int width, const QString &text, int spaceBefore)
{
    const QFont font = smallFont(true);
    ReportBlock b;
    b.height = QFontMetrics(font, device).height() + 20;
    b.spaceBefore = spaceBefore;
    b.keepWithNext = 1;
    b.paint = [=](QPainter &painter, const QRect &rect) {
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.restore();
    };
    return b;
}

// The job's own notes, under their caption; nothing when there are none.
void addJobNotes(QVector<ReportBlock> &blocks, QPaintDevice *device, int width, const JobDetails &job)
{
    const QString notes = job.notes.trimmed();
    if (notes.isEmpty())
        return;
    blocks.append(captionBlock(device, 0, width, ReportText::caption(entry(ReportText::JobNotes)), 40));
    for (const QString &p : notes.split(QLatin1Char('\n'))) {
        if (!p.trimmed().isEmpty())
            blocks.append(paragraph(device, width, p.trimmed(), 10, Qt::black));
    }
}

QPageLayout layoutFor(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(size), orientation, PdfReport::pageMargins(), QPageLayout::Point);
}

// Content size in device pixels of a page layout at the reports' resolution.
QSize contentPixels(const QPageLayout &layout)
{
    // Uses the resolution the writer will be given, so a paper size chosen before any writer
    // exists is judged by the same content area that is painted later.
    return layout.paintRectPixels(PdfReport::Resolution).size();
}

// For example vw = 3000 gives 123; vw = 1000 would give 41 and is raised to 60.
int planMargin(int vw)
{
    // The designed 200 pixels on the A2 page's 4874, less on smaller paper.
    return std::max(60, 200 * vw / 4874);
}

// Room for the plan picture on the first page: the whole width between the
// margins and the whole height under the header. The legend and the table
// follow on the next page when they do not fit under it.
QSize planBox(int vw, int pageHeight)
{
    // Both the choice of paper and the final plan size use this box. If they measured differently,
    // a plan could be given paper it does not fit.
    return QSize(vw - 2 * planMargin(vw), pageHeight - PdfReport::FooterHeight - PdfReport::FirstContentTop);
}

// The area the diagram draws into when nothing clips it, in its own
// coordinates: painted once into a transparent image with room around the
// widget's area on every side.
QRect inkBounds(SceneDiagram &diagram, const QSize &logical, double scale, const VisibleReportData &data)
{
    // Half the widget's size is added on each side: 960 x 540 gets a border of 480 x 270 and an
    // image of 1920 x 1080. Drawing beyond that border is not measured.
    const QSize border(logical.width() / 2, logical.height() / 2);
    QImage image(logical + 2 * border, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the scan below relies on untouched ones having
    // alpha 0.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.translate(border.width(), border.height());
        diagram.paint(p, logical, scale, data.param, data.result, data.language);
    }
    // The limits start inside out, so the first inked pixel sets all four. If nothing was drawn,
    // right stays -1 and the result is a null rectangle.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    // Moves the result back to the diagram's coordinates, where ink left of or above the widget is
    // negative: image x = 450 with a border of 480 becomes -30.
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(-border.width(), -border.height());
}

} // namespace

QFont PdfReport::titleFont()
{
    return reportFont(60, 86);
}

QFont PdfReport::bodyFont()
{
    return reportFont(50, 42);
}

// Enlarges as well as shrinks: 960 x 540 in a box of 1920 x 1500 becomes 1920 x 1080. An empty
// size or box gives an invalid size, which callers can test with isEmpty().
QSize PdfReport::fittedSize(const QSize &size, const QSize &box)
{
    if (size.isEmpty() || box.isEmpty())
        return QSize();
    return size.scaled(box, Qt::KeepAspectRatio);
}

QPixmap PdfReport::fittedPicture(const QPixmap &picture, int width, int maxHeight)
{
    if (picture.isNull() || width <= 0)
        return QPixmap();
    // Width decides first, and maxHeight takes over if the result is too tall; zero or less means
    // no limit. An 800 x 400 picture at width 400 is 200 high, and with maxHeight 100 it becomes
    // 200 x 100. The minimum of 1 keeps a very flat picture from vanishing.
    QSize size(width, std::max(1, qRound(double(picture.height()) * width / picture.width())));
    if (maxHeight > 0 && size.height() > maxHeight)
        size = picture.size().scaled(width, maxHeight, Qt::KeepAspectRatio);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPageLayout PdfReport::thermalPageLayout(const QSize &planSize, double metresPerPicturePixel)
{
    return PaperChoice::pageLayout(automaticPaper(planSize, metresPerPicturePixel));
}

QSize PdfReport::diagramLogicalSize(const QSize &target)
{
    if (target.isEmpty())
        return QSize();
    // The diagram is laid out anew for the page, whatever window it was
    // exported from: its labels (14 pixels at factor 1) come out
    // DiagramLabelPoints high.
    const double devicePerLogical = DiagramLabelPoints / 72.0 * Resolution / 14.0;
    return QSize(std::max(1, int(target.width() / devicePerLogical)),
                 std::max(1, int(target.height() / devicePerLogical)));
}

void PdfReport::paintDiagram(QPainter &painter, const QRect &target, const VisibleReportData &data)
{
    const QSize logical = diagramLogicalSize(target.size());
    if (logical.isEmpty())
        return;
    const double scale = 1.0;
    SceneDiagram diagram;

    // A first pass only measures: anything drawn beyond the diagram's area
    // must be on the paper, so the picture is made small enough to hold
    // everything that was drawn, wherever it went.
    QRectF bounds = QRectF(QPointF(0, 0), QSizeF(logical));
    bounds |= QRectF(inkBounds(diagram, logical, scale, data));
    bounds.adjust(-4, -4, 4, 4);
    const double k = std::min(target.width() / bounds.width(), target.height() / bounds.height());
    if (!(k > 0))
        return;

    painter.save();
    painter.setClipRect(target);
    painter.translate(target.center().x() - bounds.center().x() * k,
                      target.center().y() - bounds.center().y() * k);
    painter.scale(k, k);
    painter.fillRect(bounds, Qt::white);
    diagram.paint(painter, logical, scale, data.param, data.result, data.language);
    painter.restore();
}

// Gives the largest 1, 2 or 5 times a power of ten that is not above maxMetres. For 37 the power
// is 10: 50 is too long, so the result is 20. For 0.7 the power is 0.1 and the result 0.5. Zero,
// negative, NaN and infinite input give 0, which callers take as no bar.
double PdfReport::roundLength(double maxMetres)
{
    if (!(maxMetres > 0) || !std::isfinite(maxMetres))
        return 0;
    const double power = std::pow(10.0, std::floor(std::log10(maxMetres)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= maxMetres)
            return step * power;
    }
    // Reached only if rounding in log10 or pow leaves power slightly above maxMetres.
    return power;
}

void PdfReport::paintScaleBar(QPainter &painter, const QRect &planRect, double devicePerUnit,
                              double metresPerPixel, int scale)
{
    if (!(devicePerUnit > 0) || !(metresPerPixel > 0) || planRect.isEmpty())
        return;
    const double metresPerDevice = metresPerPixel / devicePerUnit;
    const double metres = roundLength(planRect.width() * 0.25 * metresPerDevice);
    if (!(metres > 0))
        return;
    const int barLength = int(std::lround(metres / metresPerDevice));

    const QFont font = smallFont();
    const QFontMetrics fm(font, painter.device());
    const QString figure = entry(ReportText::ScaleFigure)
                               .arg(entry(ReportText::Metres).arg(QString::number(metresPerPixel, 'g', 3)));
    const QString length = entry(ReportText::Metres).arg(QString::number(metres, 'g', 6));
    // The standard scale the plan is printed at, beside the bar.
    const QString ratio = scale > 0 ? entry(PaperChoice::ScaleRatio).arg(scale) : QString();
    const int ratioWidth = ratio.isEmpty() ? 0 : fm.horizontalAdvance(ratio) + 40;
    const int pad = 20;
    const int barHeight = 22;
    const int width = std::max(barLength + fm.horizontalAdvance(length) + 30 + ratioWidth,
                               fm.horizontalAdvance(figure)) + 2 * pad;
    const int height = 2 * pad + fm.height() + 15 + barHeight;
    const QRect box(planRect.left() + 30, planRect.bottom() - 30 - height,
                    std::min(width, planRect.width() - 60), height);

    painter.save();
    painter.setClipRect(planRect);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    painter.setFont(font);
    painter.drawText(QRect(box.left() + pad, box.top() + pad, box.width() - 2 * pad, fm.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, figure);
    const int barTop = box.top() + pad + fm.height() + 15;
    // Four segments, black and white in turn, so lengths can be read off.
    for (int i = 0; i < 4; ++i) {
        const int x0 = box.left() + pad + barLength * i / 4;
        const int x1 = box.left() + pad + barLength * (i + 1) / 4;
        painter.setBrush(i % 2 == 0 ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawRect(QRect(x0, barTop, x1 - x0, barHeight));
    }
    painter.drawText(QRect(box.left() + pad + barLength + 15, barTop - 20, fm.horizontalAdvance(length) + 10,
                           barHeight + 40),
                     Qt::AlignLeft | Qt::AlignVCenter, length);
    if (!ratio.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRect(box.right() - pad - ratioWidth, barTop - 20, ratioWidth, barHeight + 40),
                         Qt::AlignRight | Qt::AlignVCenter, ratio);
    }
    painter.restore();
}

namespace {

// One line of a table as laid out beside another: a heading or a row, or
// the gap between two tables of one column.
struct TableLine
{
    bool heading = false;
    bool gap = false;
    QStringList texts;
    QVector<int> widths;
    QVector<QColor> fills;
};

QVector<TableLine> tableLines(const ReportTable &table, int width)
{
    QVector<TableLine> lines;
    const QVector<int> widths = table.columnWidths(width);
    const int columns = widths.size();
    auto fills = [&](bool heading) {
        QVector<QColor> f(columns);
        for (int j = 0; j < columns; ++j)
            f[j] = heading ? table.headingFill : (j == 0 ? table.captionFill : table.cellFill);
        return f;
    };
    if (!table.heading.isEmpty())
        lines.append({true, false, table.heading, widths, fills(true)});
    for (const QStringList &row : table.rows)
        lines.append({false, false, row, widths, fills(false)});
    return lines;
}

void paintLine(QPainter &painter, const TableLine &line, const QRect &rect)
{
    if (line.gap || line.texts.isEmpty())
        return;
    QFont font = PdfReport::bodyFont();
    font.setBold(line.heading);
    painter.setFont(font);
    PdfTable::drawRow(painter, rect, line.widths, line.texts, line.fills);
}

// Two columns of tables side by side, line by line, so that short tables
// share the page's width instead of each leaving half of it empty.
void addSideBySide(QVector<ReportBlock> &blocks, const QVector<ReportTable> &left,
                   const QVector<ReportTable> &right, int vw, int rowHeight, int spaceBefore,
                   const QString &section)
{
    const int gap = 60;
    const int half = (vw - gap) / 2;
    auto column = [&](const QVector<ReportTable> &tables) {
        QVector<TableLine> lines;
        for (const ReportTable &t : tables) {
            if (t.rows.isEmpty())
                continue;
            if (!lines.isEmpty())
                lines.append({false, true, {}, {}, {}});
            lines << tableLines(t, half);
        }
        return lines;
    };
    const QVector<TableLine> a = column(left);
    const QVector<TableLine> b = column(right);
    const int count = std::max(a.size(), b.size());
    for (int i = 0; i < count; ++i) {
        ReportBlock block;
        block.height = rowHeight;
        block.spaceBefore = i == 0 ? spaceBefore : 0;
        if (i == 0) {
            block.section = section;
            // The headings keep their first rows with them.
            block.keepWithNext = std::min(2, count - 1);
        }
        const TableLine l = i < a.size() ? a.at(i) : TableLine{false, true, {}, {}, {}};
        const TableLine r = i < b.size() ? b.at(i) : TableLine{false, true, {}, {}, {}};
        block.paint = [l, r, half, gap](QPainter &painter, const QRect &rect) {
            paintLine(painter, l, QRect(0, rect.top(), half, rect.height()));
            paintLine(painter, r, QRect(half + gap, rect.top(), half, rect.height()));
        };
        blocks.append(block);
    }
}

} // namespace

bool PdfReport::exportVisiblePdf(const VisibleReportData &data, const QString &path)
{
    const QPageLayout a4 = layoutFor(QPageSize::A4, QPageLayout::Portrait);
    return writeReport(path, a4, data.job, [&](QPdfWriter &writer, int vw, int pageHeight, int contents) {
        QVector<ReportBlock> blocks;

        // The inputs beside the figures, under the diagram, and the notes
        // after them: the diagram takes the room they leave on the first
        // page (within bounds), so that one page holds the whole report.
        ReportTable results = data.resultTable();
        results.weights = {2, 1, 1};
        ReportTable pixels = data.pixelTable();
        pixels.weights = {3, 2};
        QVector<ReportBlock> tables;
        addSideBySide(tables, {data.inputTable()}, {results, pixels}, vw, VisibleRowHeight, 60,
                      entry(ReportText::FiguresSection));
        QVector<ReportBlock> after;
        // Figures of inputs that do not work are printed with the reason,
        // as the window shows it.
        if (data.result.errorEntry != 0)
            after.append(paragraph(&writer, vw, entry(data.result.errorEntry), 40, QColor(200, 30, 30)));
        after.append(paragraph(&writer, vw, entry(ReportText::Note), 40));
        addJobNotes(after, &writer, vw, data.job);
        int below = 0;
        for (const QVector<ReportBlock> *list : {&tables, &after}) {
            for (const ReportBlock &b : *list)
                below += b.height + b.spaceBefore;
        }

        // The page's own room, not the window's shape: the report is the
        // same from any window.
        const int room = pageHeight - FooterHeight - FirstContentTop - contents;
        const int height = std::clamp(room - below - 20, room * MinDiagramShare / 100, room * DiagramShareOfPage / 100);
        const QSize picture(vw, height);
        ReportBlock diagram;
        diagram.height = picture.height();
        diagram.section = entry(ReportText::DiagramSection);
        diagram.paint = [&data, vw, picture](QPainter &painter, const QRect &rect) {
            paintDiagram(painter, QRect((vw - picture.width()) / 2, rect.top(), picture.width(),
                                        picture.height()), data);
        };
        blocks.append(diagram);
        blocks << tables << after;
        return blocks;
    });
}

namespace {

// The room for the plan picture on the first page, in millimetres.
QSizeF planRoomMm(const QPageLayout &layout, int contents = 0)
{
    const QSize content = contentPixels(layout);
    QSize box = planBox(content.width(), content.height());
    box.rheight() -= contents;
    return QSizeF(box) * 25.4 / PdfReport::Resolution;
}

// The width the plan picture's texts are sized for: the picture fitted
// into the view's design sheet.
double designWidthMm(const QSize &picture)
{
    return QSizeF(picture)
        .scaled(QSizeF(ThermalGraphicsView::PrintWidthMm, ThermalGraphicsView::PrintHeightMm), Qt::KeepAspectRatio)
        .width();
}

} // namespace

PaperChoice::Fit PdfReport::thermalFit(PaperChoice::Paper paper, const QSize &planSize, double metresPerPicturePixel,
                                       int contents)
{
    if (paper == PaperChoice::Automatic)
        paper = automaticPaper(planSize, metresPerPicturePixel);
    return PaperChoice::fit(planRoomMm(PaperChoice::pageLayout(paper), contents), planSize, metresPerPicturePixel,
                            ThermalGraphicsView::PrintTextMm, designWidthMm(planSize));
}

PaperChoice::Paper PdfReport::automaticPaper(const QSize &planSize, double metresPerPicturePixel)
{
    QList<PaperChoice::Fit> fits;
    for (PaperChoice::Paper paper : PaperChoice::papers())
        fits << thermalFit(paper, planSize, metresPerPicturePixel);
    return PaperChoice::automatic(fits);
}

bool PdfReport::exportThermalPdf(const ThermalReportData &data, const QString &path, PaperChoice::Paper paper)
{
    const double metresPerPicturePixel = data.metresPerPicturePixel();
    if (paper == PaperChoice::Automatic)
        paper = automaticPaper(data.plan.size(), metresPerPicturePixel);
    const QPageLayout layout = PaperChoice::pageLayout(paper);
    return writeReport(path, layout, data.job, [&](QPdfWriter &writer, int vw, int, int contents) {
        QVector<ReportBlock> blocks;
        const int margin = planMargin(vw);
        const PaperChoice::Fit fit = thermalFit(paper, data.plan.size(), metresPerPicturePixel, contents);
        const QSize planSize = (fit.planMm * Resolution / 25.4).toSize();

        if (!planSize.isEmpty()) {
            ReportBlock plan;
            plan.height = planSize.height();
            plan.section = entry(ReportText::PlanSection);
            const int scale = fit.scale;
            plan.paint = [&data, vw, planSize, scale](QPainter &painter, const QRect &rect) {
                const QRect target((vw - planSize.width()) / 2, rect.top(), planSize.width(),
                                   planSize.height());
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(target, data.plan);
                painter.setPen(QPen(Qt::black, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(target);
                const double pixelsPerUnit = data.planPixelsPerUnit > 0 ? data.planPixelsPerUnit : 1.0;
                paintScaleBar(painter, target, double(planSize.width()) / data.plan.width() * pixelsPerUnit,
                              data.metresPerPixel, scale);
                if (data.hasNorth) {
                    painter.save();
                    painter.translate(target.right() - 110, target.top() + 140);
                    painter.rotate(data.northDegrees);
                    QPainterPath arrow;
                    arrow.moveTo(0, -80);
                    arrow.lineTo(35, 50);
                    arrow.lineTo(0, 25);
                    arrow.lineTo(-35, 50);
                    arrow.closeSubpath();
                    painter.setPen(QPen(Qt::black, 3));
                    painter.setBrush(Qt::black);
                    painter.drawPath(arrow);
                    painter.setFont(PdfReport::bodyFont());
                    painter.drawText(QRect(-40, -150, 80, 60), Qt::AlignCenter, QStringLiteral("N"));
                    painter.restore();
                }
            };
            blocks.append(plan);
        }

        // The legend: what each band colour on the plan stands for.
        const QVector<ThermalReportData::LegendEntry> legend = data.legend();
        if (!legend.isEmpty()) {
            const QFont font = smallFont();
            const QFontMetrics fm(font, &writer);
            const int swatch = 70, gap = 40, lineHeight = 60;
            struct Item { QPoint at; QString text; QColor colour; };
            QVector<Item> items;
            const QString title = entry(ReportText::LegendTitle) + QLatin1Char(':');
            int x = margin + fm.horizontalAdvance(title) + gap;
            int line = 0;
            for (const ThermalReportData::LegendEntry &e : legend) {
                const int w = swatch + 15 + fm.horizontalAdvance(e.text);
                if (x + w > vw - margin && x > margin) {
                    ++line;
                    x = margin;
                }
                items.append({QPoint(x, line * lineHeight), e.text, e.colour});
                x += w + gap;
            }
            ReportBlock b;
            b.height = (line + 1) * lineHeight;
            b.spaceBefore = 30;
            b.keepWithNext = 1;
            b.paint = [=](QPainter &painter, const QRect &rect) {
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(QRect(margin, rect.top(), vw, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 title);
                for (const Item &item : items) {
                    const int top = rect.top() + item.at.y();
                    painter.setPen(QPen(Qt::black, 2));
                    painter.setBrush(item.colour);
                    painter.drawRect(QRect(item.at.x(), top + (lineHeight - 36) / 2, swatch, 36));
                    painter.drawText(QRect(item.at.x() + swatch + 15, top, vw, lineHeight),
                                     Qt::AlignLeft | Qt::AlignVCenter, item.text);
                }
            };
            blocks.append(b);
        }

        const int tableStart = blocks.size();
        addTable(blocks, 0, data.cameraTable(), margin, vw - 2 * margin, 60);
        if (blocks.size() > tableStart)
            blocks[tableStart].section = entry(ReportText::CamerasSection);

        // How many of each model, for ordering; then what the figures rest
        // on and the job's own notes.
        blocks.append(captionBlock(&writer, margin, vw - 2 * margin, entry(ReportText::CameraSummary), 60));
        blocks.last().section = entry(ReportText::CameraSummary);
        addTable(blocks, 1, data.summaryTable(), margin, std::min(vw - 2 * margin, vw * 2 / 3), 0);

        // The coverage of the areas to cover, when the plan marks any.
        if (data.hasAreas) {
            blocks.append(captionBlock(&writer, margin, vw - 2 * margin, entry(CoverageTexts::SectionTitle), 60));
            blocks.last().section = entry(CoverageTexts::SectionTitle);
            if (data.coverage.isEmpty())
                blocks.append(paragraph(&writer, vw, entry(CoverageTexts::LevelUnused), 10));
            else
                addTable(blocks, 2, data.coverageTable(), margin, vw - 2 * margin, 0);
            blocks.append(paragraph(&writer, vw, entry(CoverageTexts::TableNote), 10));
            for (const QString &note : data.coverageNotes)
                blocks.append(paragraph(&writer, vw, note, 10));
        }

        // The perimeters: covered length per level, then every gap.
        if (data.hasPerimeters) {
            blocks.append(captionBlock(&writer, margin, vw - 2 * margin, entry(PerimeterTexts::SectionTitle), 60));
            blocks.last().section = entry(PerimeterTexts::SectionTitle);
            if (data.perimeters.isEmpty())
                blocks.append(paragraph(&writer, vw, entry(CoverageTexts::LevelUnused), 10));
            else
                addTable(blocks, 2, data.perimeterTable(), margin, vw - 2 * margin, 0);
            if (!data.perimeterGaps.isEmpty()) {
                blocks.append(captionBlock(&writer, margin, vw - 2 * margin, entry(PerimeterTexts::GapListTitle), 30));
                addTable(blocks, 2, data.gapTable(), margin, vw - 2 * margin, 0);
            }
            blocks.append(paragraph(&writer, vw, entry(PerimeterTexts::TableNote), 10));
            for (const QString &note : data.perimeterNotes)
                blocks.append(paragraph(&writer, vw, note, 10));
        }
        blocks.append(captionBlock(&writer, 0, vw, entry(ReportText::NotesSection), 60));
        blocks.last().section = entry(ReportText::NotesSection);
        blocks.append(paragraph(&writer, vw, entry(ReportText::Note), 10));
        for (const QString &text : data.assumptions())
            blocks.append(paragraph(&writer, vw, text, 10));
        addJobNotes(blocks, &writer, vw, data.job);
        return blocks;
    });
}
