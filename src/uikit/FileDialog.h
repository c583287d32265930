// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FILEDIALOG_H
#define FILEDIALOG_H

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The program's open and save dialogs: Qt's own file dialog, scaled like
// every window of the kit for the factor of the screen it opens on (text,
// icons, buttons and its size), so that its path and names can be read on
// a high-DPI screen. A save dialog can carry one choice of its own under
// the file type (the paper of a report).
class FileDialog
{
public:
    // A choice offered in the dialog: its caption, the items, the one
    // chosen (in: preselected; out: what the user took) and a tool tip.
    struct Choice
    {
        QString caption;
        QStringList items;
        int current = 0;
        QString toolTip;
    };

    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter, QString *selectedFilter = nullptr);
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter, QString *selectedFilter = nullptr,
                                   Choice *choice = nullptr);

    // The factor of the screen parent (or, without one, the pointer) is on.
    static double factorFor(QWidget *parent);
    // Scales dialog for factor: font, icons, tool buttons and its size
    // (kept inside the screen's available area).
    static void scale(QFileDialog &dialog, double factor);

    // Design size of the dialog at factor 1.
    static constexpr int BaseWidth = 760;
    static constexpr int BaseHeight = 460;
    static constexpr int BaseIconSize = 16;
    // Object name of the choice's combo box in the dialog.
    static const char *const ChoiceName;
};

#endif // FILEDIALOG_H
