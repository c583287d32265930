// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SPINBOXLOOK_H
#define SPINBOXLOOK_H

#include <QFont>
#include <QMargins>
#include <QString>

class QAbstractSpinBox;
class QLineEdit;

// The look both kit spin boxes share: their colours, metrics, arrow images
// and text margins, and the sheet built from them. Only the type word of the
// selectors differs between the integer and the decimal box.
class SpinBoxLook
{
public:
    SpinBoxLook();

    // Fixed size, font and inner text margins for the factor, then the sheet.
    void Apply(QAbstractSpinBox *box, QLineEdit *lineEdit, double baseWidth, double baseHeight,
               double scale) const;
    QString StyleSheet(const QString &typeName, double scale) const;

private:
    QFont m_baseFont;
    double m_borderWidth = 1;
    double m_radius = 2;
    double m_arrowSize = 16;
    QString m_textColor;
    QString m_backgroundColor;
    QString m_borderColor;
    QString m_upIcon;
    QString m_downIcon;
    QMargins m_textMargins;
};

#endif // SPINBOXLOOK_H
