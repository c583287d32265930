// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CUSTOMMENUBAR_H
#define CUSTOMMENUBAR_H

#include "KXClientBaseWidget.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>

#include <memory>

namespace Ui {
class customMenuBar;
}

class QAction;
class QActionGroup;
class QMenu;
class QMouseEvent;

// The drawn title bar of every frameless window: drags its window, minimises,
// toggles full screen (main window only) and closes it. On the main window
// it also carries the menu with the language choice, the about window and
// the manual.
//
// Each bar takes the language code from the settings when it is built and
// stores the code in use when it is destroyed; a language chosen in the menu
// therefore reaches the settings only when the program ends normally.
class customMenuBar : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit customMenuBar(QWidget *parent = nullptr);
    ~customMenuBar() override;

    // Styles the bar and builds its menu. Called once by the owner, after
    // its own colour and height have been given.
    void init(bool isMainWindowBar);
    void retranslate();

    void setSubtitle(const QString &text);
    void setSubtitleVisible(bool visible);
    void setMinimizeVisible(bool visible);
    void setIconVisible(bool visible);
    // Puts the owner's own actions (the document's commands) at the top of
    // the menu, above the language entry, and a separator below them. The
    // owner keeps the actions and their texts; the bar only shows them.
    void addMenuActions(const QList<QAction *> &actions);

    bool isMainWindowBar() const { return m_isMainWindowBar; }
    // Code -> display name of every language the program knows.
    const QMap<QString, QString> &languageNames() const { return m_languageNames; }

    // The manual of a language beside the program: "Norvale AI.pdf" in
    // English, "Norvale AI.RUS.pdf" and so on in the others.
    static QString manualFileName(const QString &code = QStringLiteral("ENU"));
    // The look of the bar's menus, for submenus the owner adds.
    static QString menuStyleSheet();

signals:
    void aboutReq();
    // A new string table has been loaded; listeners re-read their texts.
    void updateLanguage();

public slots:
    void on_m_btnHide_clicked();
    void on_m_btnClose_clicked();
    void actionTriggered(QAction *action);
    // Refills the language submenu from the installed files.
    void addLanguage();

protected:
    // The folder holding the language files and the manual.
    virtual QString applicationDir() const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void toggleFullScreen();
    void openManual();
    void switchLanguage(const QString &code);
    QString codeOfAction(const QAction *action) const;

    std::unique_ptr<Ui::customMenuBar> ui;
    bool m_isMainWindowBar = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QMap<QString, QString> m_languageNames;
    // The menus have no parent, so that they do not take on the bar's style;
    // the bar owns them.
    QMenu *m_menu = nullptr;
    QMenu *m_languageMenu = nullptr;
    QAction *m_languageAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_helpAction = nullptr;
    QActionGroup *m_languageGroup = nullptr;
};

#endif // CUSTOMMENUBAR_H
