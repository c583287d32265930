// SPDX-License-Identifier: GPL-3.0-or-later
// Every member of the widget kit side by side, at factor 1 and at factor 2.
//
// Without CAMSITE_GALLERY_SHOT it only checks that each member shows with a
// real size. With CAMSITE_GALLERY_SHOT=<file.png> it also saves a picture of
// the gallery window with the floating panel and the popup beside it (each
// grabbed on its own, so the picture does not depend on the screen size), e.g.
//   CAMSITE_GALLERY_SHOT=/tmp/kit.png QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1920x1200x24" ./tst_gallery

#include "IiconBase.h"
#include "KXClientBaseCheckBox.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseFrame.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseListView.h"
#include "KXClientBaseSpinBox.h"
#include "KXClientBaseTableView.h"
#include "KXClientBaseWidget.h"
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "KXClientScrollArea.h"
#include "KXClientScrollBar.h"
#include "KXClientStackedWidget.h"
#include "KXClientSvgPushBtn.h"
#include "KXClientToolButton.h"
#include "KXDialogBaseTitleBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Builds one set of the kit's widgets twice in a single window, at factor 1 and at factor 2, and
// checks that each one is visible with a non-zero size. The column's constructor creates the
// widgets and hands them to add(), which captions them, places them in the grid and records them
// as a Member; the scale is applied once all of them exist. The test then joins the two columns'
// records with a separate floating frame and the message popup and walks the joined list. The
// records hold bare pointers, so they are only good while the window and the frame live. If an
// environment variable names a file, the same widgets are also grabbed and painted into one
// picture.
struct Member
{
    // Serves as the caption in the grid and as the message of a failed check.
    QString name;
    QWidget *widget;
};

// One column of the gallery, every member built at its defaults the way the
// application's forms build them.
class GalleryColumn : public KXClientBaseWidget
{
    Q_OBJECT

public:
    // The SetBase... sizes below are the same for both factors and are given before the scale is
    // applied. Plain Qt setters such as setMinimumWidth() know nothing of the factor, so their
    // values are multiplied by hand.
    explicit GalleryColumn(double scale, QWidget *parent = nullptr)
        : KXClientBaseWidget(parent)
    {
        SetBorderColor(QColor(0xd4, 0xd7, 0xd7));
        SetBorderWidth(1);
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(8, 8, 8, 8);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
        // Must be set before the first add(), which places its widgets through this pointer.
        m_grid = grid;

        auto *heading = new KXClientBaseLabel(this);
        heading->SetFontPixelSize(16);
        heading->SetText(QStringLiteral("Factor %1").arg(scale));
        // Takes row 0 across all four grid columns; add() therefore starts at row 1.
        grid->addWidget(heading, 0, 0, 1, 4);

        auto *panel = new KXClientBaseWidget(this);
        panel->SetBackgroundColor(QColor(0xf5, 0xf7, 0xf8));
        panel->SetBorderColor(QColor(0x9e, 0xb2, 0xc0));
        panel->SetBorderWidth(1);
        panel->SetBorderRadius(6);
        panel->SetBaseHeight(40);
        auto *panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(8, 4, 8, 4);
        auto *panelText = new KXClientBaseLabel(panel);
        panelText->SetText(QStringLiteral("Panel"));
        panelLayout->addWidget(panelText);
        add(QStringLiteral("KXClientBaseWidget"), panel);

        auto *frame = new KXClientBaseFrame(this);
        frame->SetBorderColor(QColor(1, 185, 209));
        frame->SetBorderWidth(2);
        frame->SetBorderRadius(4);
        frame->SetBaseHeight(40);
        auto *frameLayout = new QHBoxLayout(frame);
        auto *frameText = new KXClientBaseLabel(frame);
        frameText->SetText(QStringLiteral("Frame"));
        frameLayout->addWidget(frameText);
        add(QStringLiteral("KXClientBaseFrame"), frame);

        auto *textButton = new KXClientIconPushBtn(this);
        textButton->SetBaseWidth(100);
        textButton->setText(QStringLiteral("Export"));
        add(QStringLiteral("KXClientIconPushBtn"), textButton);

        auto *disabledButton = new KXClientIconPushBtn(this);
        disabledButton->SetBaseWidth(100);
        disabledButton->setText(QStringLiteral("Export"));
        disabledButton->setEnabled(false);
        add(QStringLiteral("KXClientIconPushBtn disabled"), disabledButton);

        auto *iconButton = new KXClientIconPushBtn(this);
        iconButton->SetIcon(IiconBase::GetIconPath(QStringLiteral("common/CustomDialog/info")));
        add(QStringLiteral("KXClientIconPushBtn icon"), iconButton);

        auto *toolButton = new KXClientToolButton(this);
        toolButton->SetBaseWidth(90);
        toolButton->setText(QStringLiteral("Tool"));
        toolButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toolButton->SetIcon(IiconBase::GetIconPath(QStringLiteral("common/CustomDialog/success")));
        add(QStringLiteral("KXClientToolButton"), toolButton);

        auto *sprite = new KXClientSvgPushBtn(this);
        sprite->SetImage(IiconBase::GetIconPath(QStringLiteral("home/Header/close")), QString(), 4,
                         KXClientSvgPushBtn::LayoutLeftRight);
        sprite->SetBaseWidth(24);
        sprite->SetBaseHeight(24);
        add(QStringLiteral("KXClientSvgPushBtn"), sprite);

        auto *spriteDisabled = new KXClientSvgPushBtn(this);
        spriteDisabled->SetImage(IiconBase::GetIconPath(QStringLiteral("home/Header/close")),
                                 QString(), 4, KXClientSvgPushBtn::LayoutLeftRight);
        spriteDisabled->SetBaseWidth(24);
        spriteDisabled->SetBaseHeight(24);
        spriteDisabled->setEnabled(false);
        add(QStringLiteral("KXClientSvgPushBtn disabled"), spriteDisabled);

        m_titleBar = new KXDialogBaseTitleBar(this);
        // The type selector keeps the background on the bar itself, so its child labels do not get
        // a fill of their own. Qt reads eight digits as alpha first, so ff makes the colour
        // opaque.
        m_titleBar->setStyleSheet(QStringLiteral("KXDialogBaseTitleBar{background: #ff2e3a4d}"));
        m_titleBar->SetTitleColor(QColor(1, 185, 209));
        m_titleBar->TitleLabel()->SetText(QStringLiteral("Title"));
        m_titleBar->SetIconVisible(true);
        m_titleBar->IconLabel()->SetBaseWidth(20);
        m_titleBar->IconLabel()->SetBaseHeight(20);
        // Truncated to whole pixels: 220 at factor 1, 440 at factor 2.
        m_titleBar->setMinimumWidth(int(220 * scale));
        add(QStringLiteral("KXDialogBaseTitleBar"), m_titleBar);

        auto *label = new KXClientBaseLabel(this);
        label->SetText(QStringLiteral("Label text"));
        add(QStringLiteral("KXClientBaseLabel"), label);

        auto *check = new KXClientBaseCheckBox(QStringLiteral("Side mounting"), this);
        check->setChecked(true);
        add(QStringLiteral("KXClientBaseCheckBox"), check);

        auto *combo = new KXClientBaseComboBox(this);
        combo->addItems({QStringLiteral("Face capture"), QStringLiteral("Plate capture"),
                         QStringLiteral("General camera")});
        add(QStringLiteral("KXClientBaseComboBox"), combo);

        auto *edit = new KXClientBaseLineEdit(this);
        edit->setText(QStringLiteral("12.5"));
        add(QStringLiteral("KXClientBaseLineEdit"), edit);

        auto *doubleSpin = new KXClientBaseDoubleSpinBox(this);
        doubleSpin->setValue(4.5);
        add(QStringLiteral("KXClientBaseDoubleSpinBox"), doubleSpin);

        auto *spin = new KXClientBaseSpinBox(this);
        spin->setValue(8);
        add(QStringLiteral("KXClientBaseSpinBox"), spin);

        auto *list = new KXClientBaseListView(this);
        // A view does not take ownership of its model, so the list is made the model's parent and
        // deletes it.
        list->setModel(new QStringListModel({QStringLiteral("ENU"), QStringLiteral("RUS"),
                                             QStringLiteral("DEU"), QStringLiteral("FRA"),
                                             QStringLiteral("ITA"), QStringLiteral("ESP")},
                                            list));
        // Needs the model in place, since the index comes from it. Row 1 is the second entry, RUS.
        list->setCurrentIndex(list->model()->index(1, 0));
        list->SetBaseWidth(160);
        list->SetBaseHeight(70);
        add(QStringLiteral("KXClientBaseListView"), list);

        auto *table = new KXClientBaseTableView(this);
        auto *model = new QStandardItemModel(4, 3, table);
        model->setHorizontalHeaderLabels(
            {QStringLiteral("Camera"), QStringLiteral("Model"), QStringLiteral("Range")});
        // Row 0 reads "IPC 1", "T-200", "40 m" and row 3 reads "IPC 4", "T-203", "160 m". The
        // model takes ownership of the items.
        for (int row = 0; row < 4; ++row) {
            model->setItem(row, 0, new QStandardItem(QStringLiteral("IPC %1").arg(row + 1)));
            model->setItem(row, 1, new QStandardItem(QStringLiteral("T-%1").arg(200 + row)));
            model->setItem(row, 2, new QStandardItem(QStringLiteral("%1 m").arg(40 * (row + 1))));
        }
        table->setModel(model);
        // One entry for each of the model's three columns.
        table->SetColumnWidths({70, 0, 60});
        table->SetBaseWidth(220);
        table->SetBaseHeight(110);
        table->selectRow(1);
        add(QStringLiteral("KXClientBaseTableView"), table);

        auto *bar = new KXClientScrollBar(Qt::Horizontal, this);
        bar->setMinimumWidth(int(160 * scale));
        bar->setRange(0, 100);
        bar->setPageStep(30);
        bar->setValue(40);
        add(QStringLiteral("KXClientScrollBar"), bar);

        auto *area = new KXClientScrollArea(this);
        // Created without a parent because setWidget() below takes ownership. The layout is filled
        // before that call, as QScrollArea expects.
        auto *content = new KXClientBaseWidget;
        auto *contentLayout = new QVBoxLayout(content);
        for (int i = 0; i < 6; ++i) {
            auto *line = new KXClientBaseLabel(content);
            line->SetText(QStringLiteral("Scrolled line %1").arg(i + 1));
            contentLayout->addWidget(line);
        }
        area->setWidget(content);
        // Lets the content follow the size of the viewport instead of staying at its own size
        // hint.
        area->setWidgetResizable(true);
        area->SetBaseWidth(180);
        area->SetBaseHeight(70);
        add(QStringLiteral("KXClientScrollArea"), area);

        auto *stack = new KXClientStackedWidget(this);
        auto *page0 = new KXClientBaseWidget(stack);
        page0->SetBackgroundColor(QColor(0xe7, 0xef, 0xf4));
        auto *pageLayout = new QHBoxLayout(page0);
        auto *pageText = new KXClientBaseLabel(page0);
        pageText->SetText(QStringLiteral("Page 1 of 2"));
        pageLayout->addWidget(pageText);
        // The first page added to an empty stack becomes the current one, so this page is on show
        // and the blank one after it stays hidden. Only the stack is recorded as a member, so the
        // hidden page does not fail the visibility check.
        stack->addWidget(page0);
        stack->addWidget(new KXClientBaseWidget(stack));
        stack->SetBaseHeight(36);
        add(QStringLiteral("KXClientStackedWidget"), stack);

        // Kept after the building of the children, so that they and their base sizes exist when
        // the factor is applied.
        SetScale(scale);
        // Not a scalable widget itself: its owner scales it.
        m_titleBar->SetScale(scale);
    }

    // In the order of the add() calls. The widgets stay owned by the column.
    QList<Member> members;

private:
    // Expects a widget that is already a child of this column. The place in the grid follows from
    // the number of members so far, so the order of the calls is the order on screen.
    void add(const QString &name, QWidget *widget)
    {
        // Two pairs of caption and member per row keep the column short.
        const int index = members.size();
        // Index 0 gets row 1 with its caption in column 0 and the widget in column 1; index 1 gets
        // row 1, columns 2 and 3; index 2 starts row 2.
        const int row = 1 + index / 2;
        const int column = (index % 2) * 2;
        auto *caption = new KXClientBaseLabel(this);
        caption->SetText(name);
        caption->SetTextColor(QColor(0x66, 0x66, 0x66));
        caption->SetFontPixelSize(11);
        m_grid->addWidget(caption, row, column, Qt::AlignRight | Qt::AlignVCenter);
        // With an alignment the widget keeps its own size instead of being stretched to fill the
        // cell, so the picture shows its real size.
        m_grid->addWidget(widget, row, column + 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Comes last, since the list's size at the top of this method is the index of the member
        // being added.
        members.append({name, widget});
    }

    QGridLayout *m_grid = nullptr;
    // Kept so that the end of the constructor can scale the bar separately.
    KXDialogBaseTitleBar *m_titleBar = nullptr;
};

} // namespace

class tst_Gallery : public QObject
{
    Q_OBJECT

private slots:
    void everyMemberShows();
};

// A failed check returns from the function at once, so the later steps build on the earlier ones
// having passed. The window and the floating frame are locals and take their children with them
// when the function ends.
void tst_Gallery::everyMemberShows()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Widget kit"));
    auto *layout = new QHBoxLayout(&window);
    auto *one = new GalleryColumn(1.0, &window);
    auto *two = new GalleryColumn(2.0, &window);
    // Top alignment leaves each column at its own height; otherwise the shorter one would be
    // stretched to match the taller.
    layout->addWidget(one, 0, Qt::AlignTop);
    layout->addWidget(two, 0, Qt::AlignTop);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A floating colour panel beside the window.
    KXClientBaseFrame floating;
    auto *swatches = new QHBoxLayout(&floating);
    swatches->setContentsMargins(10, 10, 10, 10);
    for (const QColor &colour : {QColor(255, 0, 0), QColor(0, 170, 0), QColor(0, 120, 255)}) {
        auto *swatch = new KXClientIconPushBtn(&floating);
        // darker() without an argument halves the brightness of the colour.
        swatch->SetBackgroundColors(colour, colour.darker(), colour, colour);
        swatch->SetBaseWidth(30);
        swatches->addWidget(swatch);
    }
    floating.SetFloating();
    // This frame sits in no column, so nothing above has given it a factor.
    floating.SetScale(1.0);
    floating.move(20, 20);
    floating.show();
    QVERIFY(QTest::qWaitForWindowExposed(&floating));

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetCloseButtonVisible(true);
    // The popup has to stay up until the loop and the grab below are done with it.
    popup->SetAutoCloseSeconds(0);
    popup->SetSuccess(true);
    popup->SetMsg(QStringLiteral("Report exported<br><a href=\"/tmp/report.pdf\">"
                                 "/tmp/report.pdf</a>"));
    popup->ShowPopup();
    // Polls while running the event loop, which the slide needs to move on. A plain QVERIFY would
    // test once, without giving it time to finish.
    QTRY_VERIFY(!popup->IsSliding());

    // The sum is a new list, so the two entries appended next do not reach the columns' own lists.
    QList<Member> all = one->members + two->members;
    all.append({QStringLiteral("floating KXClientBaseFrame"), &floating});
    all.append({QStringLiteral("KXClientMsgPopup"), popup});
    for (const Member &member : qAsConst(all)) {
        // isVisible() is also false when a parent is hidden, so this covers the containers too.
        // Being covered by another window does not count as hidden.
        QVERIFY2(member.widget->isVisible(), qPrintable(member.name));
        QVERIFY2(member.widget->width() > 0 && member.widget->height() > 0,
                 qPrintable(member.name));
    }
    // The factor-2 members are the bigger ones.
    QVERIFY(two->sizeHint().width() > one->sizeHint().width());

    // Unset and empty give the same result here: no picture is made.
    const QString shot = qEnvironmentVariable("CAMSITE_GALLERY_SHOT");
    if (!shot.isEmpty()) {
        QTest::qWait(300); // let the last repaints land
        const QPixmap gallery = window.grab();
        const QPixmap panel = floating.grab();
        const QPixmap message = popup->grab();
        const int gap = 20;
        // The panel and the message are stacked in one strip, which must fit the wider of the two.
        const int side = qMax(panel.width(), message.width());
        // With a gallery of 1200x800, a panel of 130x50 and a message of 300x100, the strip is 300
        // wide, the picture 1200+20+300+20 = 1540 wide, and its height the larger of 800 and
        // 20+50+20+100+20 = 210, so 800.
        QImage picture(gallery.width() + gap + side + gap,
                       qMax(gallery.height(), gap + panel.height() + gap + message.height() + gap),
                       QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, and the gaps are not painted over later.
        picture.fill(QColor(0xdc, 0xdc, 0xdc));
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, gallery);
        painter.drawPixmap(gallery.width() + gap, gap, panel);
        painter.drawPixmap(gallery.width() + gap, gap + panel.height() + gap, message);
        // Ends painting before the image is written; the painter's destructor would run only after
        // the save.
        painter.end();
        // The format follows from the file's suffix. An unknown suffix or a path that cannot be
        // written makes save() return false and fails the test.
        QVERIFY(picture.save(shot));
    }
    // The popup comes from Instance() and is not a local, so it is closed explicitly rather than
    // by leaving the function.
    popup->ClosePopup();
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT classes are declared in a source file, not a header.
QTEST_MAIN(tst_Gallery)
#include "tst_gallery.moc"
