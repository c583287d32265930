// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DOCUMENTMENU_H
#define DOCUMENTMENU_H

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

// The document commands of the main window's menu: New, Open, Save,
// Save as, the recently used plans and the job details, with their keys.
// The window puts the actions into its title bar's menu and onto itself, so
// the keys work wherever the focus is in the window.
class DocumentMenu : public QObject
{
    Q_OBJECT

public:
    explicit DocumentMenu(QWidget *window);
    ~DocumentMenu() override;

    // In menu order.
    QList<QAction *> actions() const;
    QAction *newAction() const { return m_new; }
    QAction *openAction() const { return m_open; }
    QAction *saveAction() const { return m_save; }
    QAction *saveAsAction() const { return m_saveAs; }
    QAction *recentAction() const { return m_recent; }
    QAction *exampleAction() const { return m_example; }
    QAction *jobDetailsAction() const { return m_jobDetails; }
    QMenu *recentMenu() const { return m_recentMenu; }

    void setRecentFiles(const QStringList &files);
    void retranslate();

signals:
    void newRequested();
    void openRequested();
    void saveRequested();
    void saveAsRequested();
    void openRecentRequested(const QString &path);
    void openExampleRequested();
    void clearRecentRequested();
    void jobDetailsRequested();

private:
    void fillRecentMenu();

    QAction *m_new = nullptr;
    QAction *m_open = nullptr;
    QAction *m_save = nullptr;
    QAction *m_saveAs = nullptr;
    QAction *m_recent = nullptr;
    QAction *m_example = nullptr;
    QAction *m_jobDetails = nullptr;
    // Without a parent, like the title bar's own menus, so it does not take
    // on the window's style sheet.
    QMenu *m_recentMenu = nullptr;
    QStringList m_recentFiles;
};

#endif // DOCUMENTMENU_H
