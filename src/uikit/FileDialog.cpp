// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialog.h"

#include "IFontConfig.h"
#include "KXClientMsgPopup.h"
#include "ScaleRules.h"
#include "adaptiveDpiServer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

// Runs Qt's own file dialog at the factor of a screen and returns one path, or an empty string
// when the user cancels. The two public getters only configure a dialog on the stack and pass it
// to run, which adds the optional choice row, scales the dialog, shows it and writes the results
// back through the caller's pointers. The scaling is applied before the dialog is shown and once
// more from its event loop, so scale must give the same result when repeated.
const char *const FileDialog::ChoiceName = "fileDialogChoice";

namespace {

// Works on the dialog's layout and child widgets, so the caller must have switched the native
// dialog off. Both pointers may be null; each is read before the dialog opens and written only
// after it is accepted.
QString run(QFileDialog &dialog, QString *selectedFilter, FileDialog::Choice *choice)
{
    // Stays null without a choice, with no items or when the layout is not a grid; choice->current
    // is then left alone.
    QComboBox *combo = nullptr;
    if (choice && !choice->items.isEmpty()) {
        // Under the file type, where the dialog's own grid has room.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            // Rows count from 0, so the row count is the index of the first row past the existing
            // ones.
            const int row = grid->rowCount();
            auto *label = new QLabel(choice->caption, &dialog);
            combo = new QComboBox(&dialog);
            combo->setObjectName(QLatin1String(FileDialog::ChoiceName));
            combo->addItems(choice->items);
            // With three items, a stored 7 becomes 2 and -1 becomes 0. The check for empty items
            // above keeps the upper bound from falling below the lower one, which std::clamp does
            // not allow.
            combo->setCurrentIndex(std::clamp(choice->current, 0, int(choice->items.size()) - 1));
            combo->setToolTip(choice->toolTip);
            label->setToolTip(choice->toolTip);
            label->setBuddy(combo);
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row, 1);
        }
    }
    const double factor = FileDialog::factorFor(dialog.parentWidget());
    FileDialog::scale(dialog, factor);
    // The dialog lays out its views once shown: they are scaled again then.
    QTimer::singleShot(0, &dialog, [&dialog, factor] { FileDialog::scale(dialog, factor); });
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // Leaves before anything is written back, so a cancelled dialog keeps the caller's filter and
    // choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    if (combo && choice)
        choice->current = combo->currentIndex();
    // Both callers use a file mode that selects a single file, so the first is the only one.
    return dialog.selectedFiles().first();
}

} // namespace

double FileDialog::factorFor(QWidget *parent)
{
    QScreen *screen = nullptr;
    // A window has no handle until its native window is created; such a parent is treated like
    // none, and the screen under the cursor decides.
    if (parent && parent->window()->windowHandle())
        screen = parent->window()->windowHandle()->screen();
    if (!screen)
        screen = KXClientMsgPopup::ScreenUnderCursor();
    return adaptiveDpiServer::ScaleOfScreen(screen);
}

// Each size is computed from a fixed base value and never from the current one, so a second call
// with the same factor does not enlarge anything further.
void FileDialog::scale(QFileDialog &dialog, double factor)
{
    if (ScaleRules::IsNullScale(factor))
        factor = 1.0;
    // The program turns Qt's own scaling off: its dialog is scaled here as
    // the kit scales its windows.
    dialog.setFont(ScaleRules::ScaledFont(IFontConfig::GetFont(), factor));
    const int icon = ScaleRules::Truncated(BaseIconSize, factor);
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
        view->setIconSize(QSize(icon, icon));
    for (QToolButton *button : dialog.findChildren<QToolButton *>()) {
        button->setIconSize(QSize(icon, icon));
        // Leaves room around the icon: at factor 1 a button is at least 16 + 8 = 24 pixels each
        // way.
        button->setMinimumSize(icon + ScaleRules::Truncated(8, factor), icon + ScaleRules::Truncated(8, factor));
    }
    // The columns of the detail view and the side bar are laid out by the
    // dialog itself: they take the factor as well, so names, sizes and
    // dates are not cut.
    for (QHeaderView *header : dialog.findChildren<QHeaderView *>()) {
        header->setMinimumSectionSize(ScaleRules::Truncated(40, factor));
        header->setDefaultSectionSize(ScaleRules::Truncated(100, factor));
        // The name column (0) gets 250, the date column (3) 160 and the others 90. Four columns at
        // factor 1 take 250 + 90 + 90 + 160 = 590, which fits the 600 given to the file pane
        // below.
        for (int i = 0; i < header->count(); ++i)
            header->resizeSection(i, ScaleRules::Truncated(i == 0 ? 250 : (i == 3 ? 160 : 90), factor));
    }
    for (QSplitter *splitter : dialog.findChildren<QSplitter *>()) {
        const QList<int> sizes = splitter->sizes();
        // Only a splitter with two panes is taken for side bar and file list; at factor 1 they get
        // 140 and 760 - 160 = 600.
        if (sizes.size() == 2)
            splitter->setSizes({ScaleRules::Truncated(140, factor), ScaleRules::Truncated(BaseWidth - 160, factor)});
    }
    QSize size(ScaleRules::Truncated(BaseWidth, factor), ScaleRules::Truncated(BaseHeight, factor));
    QScreen *screen = dialog.parentWidget() && dialog.parentWidget()->window()->windowHandle()
        ? dialog.parentWidget()->window()->windowHandle()->screen()
        : QGuiApplication::primaryScreen();
    // Width and height are limited separately: a wanted 1520x920 on an available 1366x728 becomes
    // 1366x728, while a smaller size stays as it is.
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter, QString *selectedFilter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    // Needed by run and scale, which reach for the layout and child widgets that a native dialog
    // does not have.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, selectedFilter, nullptr);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter, QString *selectedFilter, Choice *choice)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet, unlike the mode used for opening.
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog, selectedFilter, choice);
}
