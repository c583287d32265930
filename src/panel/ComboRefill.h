// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COMBOREFILL_H
#define COMBOREFILL_H

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

// Replaces a selector's texts after a language switch and keeps its choice,
// without telling anyone: only the words changed, not what was chosen.
inline void refillCombo(QComboBox *combo, const QStringList &texts)
{
    const int index = combo->currentIndex();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(texts);
    if (index != -1)
        combo->setCurrentIndex(index);
}

#endif // COMBOREFILL_H
