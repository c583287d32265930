#ifndef KXCLIENTBASESPINBOX_H
#define KXCLIENTBASESPINBOX_H

#include "IStyleSheetBase.h"
#include "IWidgetBase.h"

#include <QFont>
#include <QMargins>
#include <QSpinBox>
#include <QString>

// The kit's integer spin box, with the theme's arrow images.
class KXClientBaseSpinBox : public QSpinBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase IStyleSheetBase)

public:
    explicit KXClientBaseSpinBox(QWidget *parent = nullptr);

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

#endif // KXCLIENTBASESPINBOX_H
