#ifndef KXCLIENTBASEDOUBLESPINBOX_H
#define KXCLIENTBASEDOUBLESPINBOX_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QDoubleSpinBox>
#include <QFont>
#include <QMargins>
#include <QString>

// The kit's decimal spin box, with the theme's arrow images.
class KXClientBaseDoubleSpinBox : public QDoubleSpinBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientBaseDoubleSpinBox(QWidget *parent = nullptr);

    void SetScale(double scale) override;
    void UpdateStyleSheet(double scale) override;

private:
    QFont m_baseFont;
    double m_borderWidth = 1;
    double m_radius = 2;
    QString m_textColor;
    QString m_backgroundColor;
    QString m_borderColor;
    QString m_upIcon;
    QString m_downIcon;
    QMargins m_textMargins;
};

#endif // KXCLIENTBASEDOUBLESPINBOX_H
