// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientScrollBar.h"

#include "IColorConfig.h"

// Draws a scroll bar entirely through one style sheet, rebuilt from scratch for each scale factor.
// The colours are fetched once, at construction, and reused in each rebuild. Until SetScale or
// UpdateStyleSheet is first called the bar has no sheet of its own.
KXClientScrollBar::KXClientScrollBar(QWidget *parent)
    : KXClientScrollBar(Qt::Vertical, parent)
{
}

KXClientScrollBar::KXClientScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
    , m_grooveColor(IColorConfig::GetColor(67))
    , m_handleColor(IColorConfig::GetColor(68))
    , m_pressedHandleColor(IColorConfig::GetColor(69))
{
}

void KXClientScrollBar::SetScale(double scale)
{
    UpdateStyleSheet(scale);
}

void KXClientScrollBar::UpdateStyleSheet(double scale)
{
    // Equal min-width and max-width fix the thickness: at scale 1.5 both are 12px, and the groove
    // radius is 6px, half of that, which rounds the ends fully.
    QString sheet;
    sheet += QStringLiteral("QScrollBar::vertical{border-radius: %1px;background: %2;"
                            "min-width: %3px;max-width: %3px;margin-top:%4px;margin-bottom:%4px;}")
                 .arg(4 * scale)
                 .arg(m_grooveColor)
                 .arg(8 * scale)
                 .arg(0.0 * scale);
    // The side margins leave the handle 8 - 2 - 2 = 4 units thick. The minimum length keeps it
    // large enough to grab when the content is very long.
    sheet += QStringLiteral("QScrollBar::handle:vertical{border-radius:%1px;min-height: %2px;"
                            "margin-left:  %3px;margin-right: %3px;}")
                 .arg(2 * scale)
                 .arg(20 * scale)
                 .arg(2 * scale);
    // A pressed handle is also enabled and both rules weigh the same, so the pressed rule must
    // come second to win.
    sheet += QStringLiteral("QScrollBar::handle:vertical:enabled{background-color: %1;}"
                            "QScrollBar::handle:vertical:pressed{background-color: %2;}")
                 .arg(m_handleColor, m_pressedHandleColor);
    sheet += QStringLiteral(
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background: transparent;}");
    // Line buttons of zero height remove the arrows at both ends.
    sheet += QStringLiteral(
        "QScrollBar::add-line:vertical{height: 0px;subcontrol-position:bottom;"
        "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}"
        "QScrollBar::sub-line:vertical{height: 0px;subcontrol-position:top;"
        "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}");

    // The horizontal rules swap the axes: height carries the thickness and width the handle's
    // minimum length, so at scale 2 the bar is 16px high and its handle at least 40px long.
    sheet += QStringLiteral("QScrollBar::horizontal{border-radius: %1px;background: %2;"
                            "min-height: %3px;max-height: %3px;margin-left:%4px;margin-right:%4px;}")
                 .arg(2 * scale)
                 .arg(m_grooveColor)
                 .arg(8 * scale)
                 .arg(0.0 * scale);
    sheet += QStringLiteral("QScrollBar::handle:horizontal{border-radius:%1px;min-width: %2px;"
                            "margin-top: %3px;margin-bottom: %3px;}")
                 .arg(2 * scale)
                 .arg(20 * scale)
                 .arg(2 * scale);
    sheet += QStringLiteral("QScrollBar::handle:horizontal:enabled{background-color: %1;}"
                            "QScrollBar::handle:horizontal:pressed{background-color: %2;}")
                 .arg(m_handleColor, m_pressedHandleColor);
    sheet += QStringLiteral("QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal"
                            "{background: transparent;}");
    sheet += QStringLiteral(
        "QScrollBar::add-line:horizontal{width: 0px;subcontrol-position:right;"
        "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}"
        "QScrollBar::sub-line:horizontal{width: 0px;subcontrol-position:left;"
        "subcontrol-origin: margin;margin: 0px 0px 0px 0px;background: transparent;}");
    // This replaces the previous sheet as a whole, so repeated scaling does not pile up rules.
    setStyleSheet(sheet);
}
