// SPDX-License-Identifier: GPL-3.0-or-later
#include "customMenuBar.h"
#include "ui_customMenuBar.h"

#include "CurrentLanguage.h"
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "InterfaceTexts.h"
#include "MessagePopup.h"
#include "LanguageTable.h"
#include "QtTranslations.h"
#include "StartupLanguage.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QStyle>
#include <QUrl>

namespace {

const char *const kIconClose = ":/res/darkgreen/png/home/Header/close.svg";
const char *const kIconMinimise = ":/res/darkgreen/png/home/Header/mini.svg";
const char *const kIconMaximise = ":/res/darkgreen/png/home/Header/max.svg";
const char *const kIconRestore = ":/res/darkgreen/png/home/Header/restore.svg";
const char *const kIconHelp = ":/res/darkgreen/png/home/Header/help.svg";
const char *const kProgramIcon = ":/res/installTool.ico";

// Positions in the language file; they have to stay in step with the order of its entries.
constexpr int kEntryTitle = 48;
constexpr int kEntryLanguage = 62;
constexpr int kEntryAbout = 63;
constexpr int kEntryHelp = 133;

constexpr double kButtonSize = 15.0;

// Ties a language code, which is also the file name without ".xml", to the table entry holding
// that language's display name.
struct LanguageEntry
{
    const char *code;
    int entry;
};

// Insertion order matters: "POS" comes twice and its later entry wins.
const LanguageEntry kLanguages[] = {
    {"CHS", 64}, {"CHT", 65}, {"CSY", 66}, {"DAN", 67}, {"ENU", 68}, {"FIN", 69}, {"FRA", 70},
    {"DEU", 71}, {"ELL", 72}, {"HEB", 73}, {"HUN", 74}, {"ITA", 75}, {"JPN", 76}, {"PLK", 77},
    {"PTG", 78}, {"RUS", 79}, {"ESN", 80}, {"THA", 81}, {"SLV", 82}, {"ROM", 83}, {"BRG", 84},
    {"ARA", 85}, {"HIN", 86}, {"VIE", 87}, {"HOL", 88}, {"TUR", 89}, {"POS", 90}, {"SVE", 91},
    {"KOR", 92}, {"IND", 93}, {"PTB", 94}, {"UKA", 95}, {"POS", 96},
};

const char *const kMenuStyle = "QMenu {background-color: #4B5863;border: 1px solid black;}"
                               "QMenu::item {color: white;}"
                               "QMenu::item:selected {color: #01B9CD;}"
                               "QMenu::item:disabled {color: #8C96A0;}";

// QSettings can be neither copied nor moved. Returning the unnamed object works through C++17's
// guaranteed elision; a named local variable would not compile here.
QSettings languageSettings()
{
    return QSettings(QString::fromLatin1(StartupLanguage::organisation()),
                     QString::fromLatin1(StartupLanguage::application()));
}

// SetIcon gives an icon button the kit's 30-unit width; the title bar keeps
// its buttons square at 15 units.
void setBarButtonIcon(KXClientIconPushBtn *button, const QString &path)
{
    button->SetIcon(path);
    button->SetBaseWidth(kButtonSize);
    button->SetBaseHeight(kButtonSize);
}

} // namespace

customMenuBar::customMenuBar(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(std::make_unique<Ui::customMenuBar>())
{
    ui->setupUi(this);

    // Start-up sets the code of the file it loaded; the menu has to tick
    // that one, not what the settings would say (on a first start they say
    // nothing, and the program starts in another language than the default
    // here).
    if (currentLanguage.isEmpty()) {
        currentLanguage = languageSettings()
                              .value(QStringLiteral("language"), QStringLiteral("ENU"))
                              .toString();
    }
}

customMenuBar::~customMenuBar()
{
    // switchLanguage changes only currentLanguage, so this is where the user's choice reaches the
    // settings.
    languageSettings().setValue(QStringLiteral("language"), currentLanguage);

    // The submenu hangs on an action of the main menu, so it goes last.
    delete m_menu;
    delete m_languageMenu;
}

QString customMenuBar::menuStyleSheet()
{
    return QString::fromLatin1(kMenuStyle);
}

QString customMenuBar::manualFileName(const QString &code)
{
    if (code.isEmpty() || code == QLatin1String("ENU"))
        return QStringLiteral("Norvale AI.pdf");
    return QStringLiteral("Norvale AI.%1.pdf").arg(code);
}

QString customMenuBar::applicationDir() const
{
    return QCoreApplication::applicationDirPath();
}

// Sets up the bar for the main window (true) or for a dialog (false). A dialog's bar has a smaller
// icon and no title, help or full-screen button, yet its menu is still built, so the other methods
// need no special case.
void customMenuBar::init(bool isMainWindowBar)
{
    m_isMainWindowBar = isMainWindowBar;
    ui->m_labTitleStr->hide();

    QFont font = IFontConfig::GetFont();
    // The bar takes the font before size and weight are changed, so the 15-pixel bold version
    // applies to the buttons alone.
    setFont(font);
    font.setPixelSize(15);
    font.setBold(true);

    const QColor barColour(46, 58, 72);
    const QColor accent(1, 185, 209);
    const struct
    {
        KXClientIconPushBtn *button;
        const char *icon;
    } buttons[] = {
        {ui->m_btnClose, kIconClose},
        {ui->m_btnHide, kIconMinimise},
        {ui->m_btnFullScreen, kIconMaximise},
        {ui->m_btnQuestion, kIconHelp},
    };
    for (const auto &b : buttons) {
        b.button->SetFont(font);
        b.button->SetBackgroundColors(barColour, barColour, QColor(Qt::transparent),
                                      QColor(Qt::transparent));
        b.button->SetTextColors(QColor(178, 183, 194), accent, accent,
                                QColor(IColorConfig::GetColor(6)));
        b.button->SetMetrics(5, 5, 0, 0);
        setBarButtonIcon(b.button, QString::fromLatin1(b.icon));
    }

    ui->m_labIcon->SetImage(QString::fromLatin1(kProgramIcon));
    const double iconSize = isMainWindowBar ? 30.0 : 20.0;
    ui->m_labIcon->SetBaseWidth(iconSize);
    ui->m_labIcon->SetBaseHeight(iconSize);

    ui->m_labTitle->SetTextColor(accent);
    ui->m_labTitle->SetFontPixelSize(18);
    ui->m_labTitleStr->SetFontPixelSize(13);
    ui->m_labTitleStr->SetTextColor(accent);
    ui->m_labTitleStr->SetBaseHeight(30);

    if (!isMainWindowBar) {
        ui->m_labTitle->hide();
        ui->m_btnQuestion->hide();
        ui->m_btnFullScreen->hide();
    }

    // init is meant to be called once; a second call rebuilds the menu
    // instead of stacking a second one and a second toggle on the button.
    const bool firstInit = !m_menu;
    // m_menu doubles as the mark of an earlier init, so it has to be tested before the menu is
    // deleted and replaced.
    if (firstInit)
        connect(ui->m_btnFullScreen, &QPushButton::clicked, this, [this] { toggleFullScreen(); });
    delete m_menu;
    delete m_languageMenu;
    // Neither menu gets a parent, and setMenu does not take ownership, so the destructor and a
    // repeated init delete them by hand.
    m_menu = new QMenu;
    m_languageAction = m_menu->addAction(LanguageTable::text(kEntryLanguage));
    m_languageMenu = new QMenu;
    m_languageAction->setMenu(m_languageMenu);
    // The group is a child of the submenu and goes with it. It is exclusive by default, so at most
    // one language is ticked.
    m_languageGroup = new QActionGroup(m_languageMenu);
    m_aboutAction = m_menu->addAction(LanguageTable::text(kEntryAbout));
    m_helpAction = m_menu->addAction(LanguageTable::text(kEntryHelp));
    m_menu->setWindowFlags(m_menu->windowFlags() | Qt::FramelessWindowHint);
    m_menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    m_languageMenu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    ui->m_btnQuestion->setMenu(m_menu);
    // A choice in the submenu also arrives here through the main menu.
    connect(m_menu, &QMenu::triggered, this, &customMenuBar::actionTriggered);
    // Filling the submenu at each opening picks up language files added or removed while the
    // program runs.
    connect(m_menu, &QMenu::aboutToShow, this, &customMenuBar::addLanguage);

    // This also fills m_languageNames; without those names addLanguage would skip every file.
    retranslate();
}

void customMenuBar::retranslate()
{
    ui->m_labTitle->SetText(LanguageTable::text(kEntryTitle));
    // The actions exist only after init, while the title and the names can be set before it.
    if (m_languageAction) {
        m_languageAction->setText(LanguageTable::text(kEntryLanguage));
        m_aboutAction->setText(LanguageTable::text(kEntryAbout));
        m_helpAction->setText(LanguageTable::text(kEntryHelp));
    }

    // The names are copies of table texts, so they have to be fetched anew once another language
    // is loaded.
    m_languageNames.clear();
    for (const LanguageEntry &language : kLanguages)
        m_languageNames.insert(QString::fromLatin1(language.code),
                               LanguageTable::text(language.entry));
}

void customMenuBar::setSubtitle(const QString &text)
{
    ui->m_labTitleStr->SetText(text);
}

void customMenuBar::setSubtitleVisible(bool visible)
{
    ui->m_labTitleStr->setVisible(visible);
}

void customMenuBar::setMinimizeVisible(bool visible)
{
    ui->m_btnHide->setVisible(visible);
}

void customMenuBar::setIconVisible(bool visible)
{
    ui->m_labIcon->setVisible(visible);
}

// Places the owner's actions above the language entry, followed by a separator; a second call puts
// its block below the first. The actions stay the caller's property. Before init there is no menu
// and the call does nothing, and a repeated init builds a menu without them.
void customMenuBar::addMenuActions(const QList<QAction *> &actions)
{
    if (!m_menu || actions.isEmpty())
        return;
    m_menu->insertActions(m_languageAction, actions);
    m_menu->insertSeparator(m_languageAction);
}

// No connect call names this slot. Qt's connectSlotsByName, run by the generated setupUi, pairs it
// with the button by its name, so the two must be renamed together.
void customMenuBar::on_m_btnHide_clicked()
{
    window()->showMinimized();
}

void customMenuBar::on_m_btnClose_clicked()
{
    // close sends a close event, so the window itself decides whether it quits, hides or stays.
    window()->close();
}

void customMenuBar::actionTriggered(QAction *action)
{
    if (!action || action == m_languageAction)
        return;
    // The owner's actions answer their own triggers.
    if (action != m_aboutAction && action != m_helpAction && !m_languageGroup->actions().contains(action))
        return;
    if (action == m_aboutAction) {
        emit aboutReq();
        return;
    }
    if (action == m_helpAction) {
        openManual();
        return;
    }
    switchLanguage(codeOfAction(action));
}

void customMenuBar::addLanguage()
{
    if (!m_languageMenu)
        return;
    // actions() returns a list by value, so the group can shrink while the loop runs.
    for (QAction *action : m_languageGroup->actions())
        m_languageGroup->removeAction(action);
    m_languageMenu->clear();

    QDirIterator it(applicationDir() + QStringLiteral("/language"));
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // The iterator has no filter and also yields folders, so a directory named "RUS.xml" has
        // to be excluded here.
        if (info.suffix() != QLatin1String("xml") || !info.isFile())
            continue;
        // The suffix test guarantees the four characters ".xml": "RUS.xml" has 7, leaving the 3 of
        // "RUS".
        const QString code = name.left(name.size() - 4);
        // Only codes listed in kLanguages are offered. If the program started with some other
        // file, no entry is ticked.
        if (!m_languageNames.contains(code))
            continue;

        QAction *action = m_languageMenu->addAction(m_languageNames.value(code));
        // The code travels with the entry: display names come from the
        // loaded table and need not be unique (an incomplete file leaves
        // them all empty).
        action->setData(code);
        m_languageGroup->addAction(action);
        action->setCheckable(true);
        if (code == currentLanguage) {
            action->setChecked(true);
            action->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
        }
    }
}

// The stored code decides; comparing texts is the fallback and yields the first code with that
// display name. Without a match the result is empty, which switchLanguage refuses.
QString customMenuBar::codeOfAction(const QAction *action) const
{
    const QString code = action->data().toString();
    if (m_languageNames.contains(code))
        return code;
    for (auto it = m_languageNames.constBegin(); it != m_languageNames.constEnd(); ++it) {
        if (it.value() == action->text())
            return it.key();
    }
    return QString();
}

void customMenuBar::switchLanguage(const QString &code)
{
    // Only known codes get here, but the code becomes part of a path.
    if (code.isEmpty() || code == currentLanguage || !StartupLanguage::isPlainCode(code))
        return;
    const QString path = QStringLiteral("%1/language/%2.xml").arg(applicationDir(), code);
    LanguageTable::release();
    const QString problem = LanguageTable::loadOrFallBack(path);
    currentLanguage = problem.isEmpty() ? code : QStringLiteral("ENU");
    QtTranslations::apply(currentLanguage);
    emit updateLanguage();
    if (!problem.isEmpty()) {
        MessagePopup::showFailure(LanguageTable::text(InterfaceTexts::LanguageFileBroken)
                                      .arg(QDir::toNativeSeparators(path), problem)
                                      .toHtmlEscaped());
    }
}

void customMenuBar::openManual()
{
    // Three slashes and then the path: a Unix directory brings its own
    // leading slash, which would otherwise read as an empty host part.
    QString dir = applicationDir();
    while (dir.startsWith(QLatin1Char('/')))
        dir.remove(0, 1);
    // The manual of the language in use; the English one where that
    // language has none.
    QString name = manualFileName(currentLanguage);
    if (!QFileInfo(applicationDir() + QLatin1Char('/') + name).isFile())
        name = manualFileName();
    const QUrl url(QStringLiteral("file:///") + dir + QLatin1Char('/') + name, QUrl::TolerantMode);
    // Without the file, or without a program for PDF files, the desktop
    // does nothing the user can see: say where the manual is instead.
    const QString path = applicationDir() + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile() || !QDesktopServices::openUrl(url)) {
        MessagePopup::showFailure(LanguageTable::text(InterfaceTexts::ManualNotOpened)
                                      .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
    }
}

// The window's own state decides the direction, not a flag kept here. The icon shows what the next
// click will do.
void customMenuBar::toggleFullScreen()
{
    QWidget *win = window();
    if (win->isFullScreen()) {
        win->showNormal();
        setBarButtonIcon(ui->m_btnFullScreen, QString::fromLatin1(kIconMaximise));
    } else {
        win->showFullScreen();
        setBarButtonIcon(ui->m_btnFullScreen, QString::fromLatin1(kIconRestore));
    }
}

void customMenuBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The position is relative to the bar, and mouseMoveEvent subtracts it as an offset within
        // the window, which fits a bar at the window's top-left corner. Pressed at (40, 10) and
        // dragged to screen position (540, 310), the window moves to (500, 300).
        m_pressPos = event->pos();
        m_dragging = true;
    }
    // Ignoring the event lets it travel on to the parent widget after the bar has used it.
    event->ignore();
}

void customMenuBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        window()->move(event->globalPos() - m_pressPos);
    event->ignore();
}

void customMenuBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button does not end a drag made with the left one.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}

void customMenuBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so
    // m_dragging stays false and the window is not dragged while it changes size. Bars of dialogs
    // do not react.
    if (m_isMainWindowBar)
        toggleFullScreen();
    event->ignore();
}
