// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingPagePicker.h"

#include "DrawingRenderer.h"
#include "DrawingTexts.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseListView.h"
#include "KXClientIconPushBtn.h"
#include "KXDialogBaseTitleBar.h"
#include "LanguageTable.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs a modal page list in which a row's number is the page's number. The constructor fills the
// list with blank tiles, and a timer then has drawNextPreview() replace one tile per turn of the
// event loop, with m_nextPreview as both the next page and the count of those done. exec() waits
// in an event loop of its own. Opening, cancelling, closing and the keys all end in finish(),
// which takes the first answer only, stops the previews and releases exec().
constexpr int TileSide = DrawingRenderer::PreviewSide;
constexpr int TileSpacing = 8;

// The page's preview on a tile of fixed size, so the grid stays even
// whatever the pages' proportions.
QPixmap tile(const QImage &preview)
{
    QPixmap pixmap(TileSide, TileSide);
    pixmap.fill(QColor(235, 238, 242));
    if (!preview.isNull()) {
        QPainter painter(&pixmap);
        // Four less than the tile leaves at least two pixels free on each side. Small previews are
        // enlarged to fit as well.
        const QSize size = preview.size().scaled(TileSide - 4, TileSide - 4, Qt::KeepAspectRatio);
        const QRect target(QPoint((TileSide - size.width()) / 2, (TileSide - size.height()) / 2), size);
        painter.drawImage(target, preview);
        painter.setPen(QColor(130, 135, 144));
        // A one pixel pen draws the right and bottom edges just past the rectangle, so it is made
        // one smaller to keep the frame on the preview.
        painter.drawRect(target.adjusted(0, 0, -1, -1));
    }
    return pixmap;
}

// A text 60 pixels wide gets the minimum width of 110, one of 100 pixels gets 136.
void styleButton(KXClientIconPushBtn *button, const QString &text, bool primary)
{
    button->setText(text);
    // Wide enough for the text in every language.
    button->SetBaseWidth(std::max(110, QFontMetrics(button->font()).horizontalAdvance(text) + 36));
    button->SetBaseHeight(32);
    button->SetMetrics(4, 0, 0, 1);
    const QColor accent(1, 170, 193);
    if (primary) {
        button->SetBackgroundColors(QColor(1, 185, 209), accent, QColor(200, 205, 210), accent);
        button->SetTextColors(Qt::white, Qt::white, Qt::white, QColor(240, 240, 240));
    } else {
        button->SetBackgroundColors(Qt::white, QColor(235, 248, 250), Qt::white, accent);
        button->SetTextColors(accent, accent, accent, QColor(160, 160, 160));
    }
}

} // namespace

// Only a reference to drawing is kept and the previews are drawn from it later, so it must outlive
// the picker.
drawingPagePicker::drawingPagePicker(const DrawingRenderer &drawing, QWidget *parent)
    : KXClientBaseWidget(parent)
    , m_drawing(drawing)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    SetBackgroundColor(Qt::white);
    SetBorderColor(QColor(130, 135, 144));
    SetBorderWidth(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 12);
    layout->setSpacing(8);

    m_titleBar = new KXDialogBaseTitleBar(this);
    m_titleBar->SetIconVisible(false);
    m_titleBar->setStyleSheet(QStringLiteral("KXDialogBaseTitleBar{background: #2e3a4d}"));
    m_titleBar->SetTitleColor(Qt::white);
    m_titleBar->TitleLabel()->SetText(LanguageTable::text(DrawingTexts::PickerTitle));
    layout->addWidget(m_titleBar);

    m_list = new KXClientBaseListView(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setSpacing(TileSpacing);
    m_list->setIconSize(QSize(TileSide, TileSide));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(true);
    // A tile: the preview with the page number below it.
    m_list->SetItemHeight(TileSide + 30);
    m_list->setGridSize(QSize(TileSide + 3 * TileSpacing, TileSide + 30 + TileSpacing));
    // Four grid cells wide with 30 to spare. The height below holds two rows: each gets TileSide +
    // 56 where a cell needs TileSide + 38.
    m_list->SetBaseWidth(4 * (TileSide + 3 * TileSpacing) + 30);
    m_list->SetBaseHeight(2 * (TileSide + 40 + 2 * TileSpacing));
    m_model = new QStandardItemModel(this);
    // The blank tile is as large as a finished one, so swapping in a preview does not shift the
    // grid.
    const QPixmap empty = tile(QImage());
    // Rows are appended in page order because openCurrent() returns the row as the page. Only the
    // label counts from 1.
    for (int page = 0; page < drawing.pageCount(); ++page) {
        auto *item = new QStandardItem(QIcon(empty), LanguageTable::text(DrawingTexts::PickerPage).arg(page + 1));
        item->setEditable(false);
        item->setTextAlignment(Qt::AlignHCenter);
        m_model->appendRow(item);
    }
    m_list->setModel(m_model);
    auto *listRow = new QHBoxLayout;
    listRow->setContentsMargins(12, 0, 12, 0);
    listRow->addWidget(m_list);
    layout->addLayout(listRow);

    m_progress = new KXClientBaseLabel(this);
    m_progress->SetFontPixelSize(13);
    m_progress->SetTextColor(QColor(90, 96, 105));

    m_btnOpen = new KXClientIconPushBtn(this);
    styleButton(m_btnOpen, LanguageTable::text(DrawingTexts::PickerOpen), true);
    m_btnCancel = new KXClientIconPushBtn(this);
    styleButton(m_btnCancel, LanguageTable::text(DrawingTexts::PickerCancel), false);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->setSpacing(10);
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOpen);
    layout->addLayout(buttons);

    // With the first page current, Enter works at once. An empty list has no current index, and
    // opening then gives -1.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));

    m_previewTimer = new QTimer(this);
    // A zero interval fires whenever the event loop has nothing else waiting, so clicks and keys
    // get their turn between two pages.
    m_previewTimer->setInterval(0);
    connect(m_previewTimer, &QTimer::timeout, this, &drawingPagePicker::drawNextPreview);
    m_previewTimer->start();
    // The first page is drawn before the window shows. This needs the model, the progress label
    // and the timer in place, and with a single page it already stops the timer.
    drawNextPreview();

    connect(m_btnOpen, &QPushButton::clicked, this, &drawingPagePicker::openCurrent);
    connect(m_btnCancel, &QPushButton::clicked, this, &drawingPagePicker::cancel);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &drawingPagePicker::openCurrent);
    connect(m_titleBar, &KXDialogBaseTitleBar::closeRequest, this, &drawingPagePicker::cancel);
    // A frameless window has no system title bar to drag, so the picker moves itself.
    connect(m_titleBar, &KXDialogBaseTitleBar::moveWindowRequest, this,
            [this](QPoint delta) { move(pos() + delta); });
}

drawingPagePicker::~drawingPagePicker() = default;

void drawingPagePicker::SetScale(double scale)
{
    KXClientBaseWidget::SetScale(scale);
    m_titleBar->SetScale(scale);
    // Read after the base class has taken the new scale. A side that truncates to 0 leaves the old
    // sizes in force.
    const double k = CurrentScale();
    const int side = int(TileSide * k);
    if (side > 0) {
        m_list->setIconSize(QSize(side, side));
        m_list->setGridSize(QSize(int((TileSide + 3 * TileSpacing) * k), int((TileSide + 30 + TileSpacing) * k)));
    }
}

void drawingPagePicker::drawNextPreview()
{
    const int pages = m_model->rowCount();
    if (m_nextPreview >= pages) {
        m_previewTimer->stop();
        m_progress->SetText(QString());
        return;
    }
    // Counted up before the text is set: with three pages, the first call draws page 0 and reports
    // 1 of 3.
    const int page = m_nextPreview++;
    m_model->item(page)->setIcon(QIcon(tile(m_drawing.preview(page))));
    m_progress->SetText(LanguageTable::text(DrawingTexts::PickerProgress).arg(m_nextPreview).arg(pages));
    if (m_nextPreview >= pages) {
        m_previewTimer->stop();
        m_progress->SetText(QString());
    }
}

int drawingPagePicker::exec()
{
    // An answer given before the wait began is returned directly. finish() ignores a second call,
    // so a loop started now would not be ended by it.
    if (m_finished)
        return m_chosenPage;
    // Over the window that asked, not in a corner of the screen.
    adjustSize();
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
    // Shown only after adjustSize() and the move, which needs the final size to centre the window.
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    // The loop lives on this function's stack, so finish() must not find its address afterwards.
    m_loop = nullptr;
    return m_chosenPage;
}

void drawingPagePicker::openCurrent()
{
    const QModelIndex index = m_list->currentIndex();
    finish(index.isValid() ? index.row() : -1);
}

void drawingPagePicker::cancel()
{
    finish(-1);
}

// A close that follows an answer also arrives here, and the guard keeps it from overwriting the
// chosen page with -1. The result is stored before the signal goes out, so slots can already read
// chosenPage(), and they are called before the loop is told to quit.
void drawingPagePicker::finish(int page)
{
    if (m_finished)
        return;
    m_finished = true;
    m_chosenPage = page;
    m_previewTimer->stop();
    hide();
    emit finished(page);
    if (m_loop)
        m_loop->quit();
}

// Without this, a window closed by the system would leave exec() waiting.
void drawingPagePicker::closeEvent(QCloseEvent *event)
{
    finish(-1);
    event->accept();
}

void drawingPagePicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openCurrent();
        return;
    }
    KXClientBaseWidget::keyPressEvent(event);
}
