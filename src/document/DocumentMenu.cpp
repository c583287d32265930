// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentMenu.h"

#include "CoverageTexts.h"

#include "DocumentTexts.h"
#include "LanguageTable.h"
#include "customMenuBar.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

// Turns menu picks and shortcuts into this object's signals and carries out none of the commands
// itself. The actions are created once, while their texts are set in retranslate(), which can run
// again after a language change without touching keys or connections. The recent plans submenu is
// rebuilt from the stored paths whenever the list or the language changes.
DocumentMenu::DocumentMenu(QWidget *window)
    : QObject(window)
{
    auto make = [this, window](const QKeySequence &keys, void (DocumentMenu::*signal)()) {
        auto *action = new QAction(this);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            // A window shortcut works through a widget the action belongs to, so the action is put
            // on the window itself.
            window->addAction(action);
        }
        connect(action, &QAction::triggered, this, signal);
        return action;
    };
    m_new = make(QKeySequence(Qt::CTRL | Qt::Key_N), &DocumentMenu::newRequested);
    m_new->setObjectName(QStringLiteral("newPlanAction"));
    m_open = make(QKeySequence(Qt::CTRL | Qt::Key_O), &DocumentMenu::openRequested);
    m_open->setObjectName(QStringLiteral("openPlanAction"));
    m_save = make(QKeySequence(Qt::CTRL | Qt::Key_S), &DocumentMenu::saveRequested);
    m_save->setObjectName(QStringLiteral("savePlanAction"));
    m_saveAs = make(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &DocumentMenu::saveAsRequested);
    m_saveAs->setObjectName(QStringLiteral("savePlanAsAction"));
    m_example = make(QKeySequence(), &DocumentMenu::openExampleRequested);
    m_example->setObjectName(QStringLiteral("openExampleAction"));
    m_jobDetails = make(QKeySequence(), &DocumentMenu::jobDetailsRequested);
    m_jobDetails->setObjectName(QStringLiteral("jobDetailsAction"));

    m_recentMenu = new QMenu;
    m_recentMenu->setStyleSheet(customMenuBar::menuStyleSheet());
    m_recentMenu->setToolTipsVisible(true);
    m_recent = new QAction(this);
    m_recent->setObjectName(QStringLiteral("recentPlansAction"));
    m_recent->setMenu(m_recentMenu);
    // Has to come last: it sets the text of each action and fills the recent menu, so all of them
    // must exist.
    retranslate();
}

DocumentMenu::~DocumentMenu()
{
    // The menu has no parent and QAction::setMenu() does not take ownership, so it is deleted
    // here.
    delete m_recentMenu;
}

QList<QAction *> DocumentMenu::actions() const
{
    return {m_new, m_open, m_save, m_saveAs, m_recent, m_example, m_jobDetails};
}

void DocumentMenu::retranslate()
{
    m_new->setText(LanguageTable::text(DocumentTexts::MenuNew));
    m_open->setText(LanguageTable::text(DocumentTexts::MenuOpen));
    m_save->setText(LanguageTable::text(DocumentTexts::MenuSave));
    m_saveAs->setText(LanguageTable::text(DocumentTexts::MenuSaveAs));
    m_recent->setText(LanguageTable::text(DocumentTexts::MenuRecent));
    m_example->setText(LanguageTable::text(CoverageTexts::OpenExample));
    m_jobDetails->setText(LanguageTable::text(DocumentTexts::MenuJobDetails));
    // The placeholder and the clear entry hold translated text, so the submenu is built anew.
    fillRecentMenu();
}

void DocumentMenu::setRecentFiles(const QStringList &files)
{
    m_recentFiles = files;
    fillRecentMenu();
}

void DocumentMenu::fillRecentMenu()
{
    // Also deletes the old entries, which the menu owns, and their connections with them.
    m_recentMenu->clear();
    if (m_recentFiles.isEmpty()) {
        // An empty list shows one disabled entry, with no separator or clear command.
        m_recentMenu->addAction(LanguageTable::text(DocumentTexts::RecentNone))->setEnabled(false);
        return;
    }
    int n = 0;
    for (const QString &path : qAsConst(m_recentFiles)) {
        // "&1 name" gives each entry a key; the full path is the tip.
        QString name = QFileInfo(path).fileName();
        // A single & would mark a shortcut key, so "A&B" becomes "A&&B" to show as "A&B". The path
        // itself stays unchanged.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(name));
        action->setToolTip(path);
        action->setData(path);
        // The path is captured by value because the loop variable refers into m_recentFiles, which
        // may be replaced while the entry exists.
        connect(action, &QAction::triggered, this, [this, path] { emit openRecentRequested(path); });
    }
    m_recentMenu->addSeparator();
    connect(m_recentMenu->addAction(LanguageTable::text(DocumentTexts::RecentClear)), &QAction::triggered,
            this, &DocumentMenu::clearRecentRequested);
}
