// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseComboBox.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "IiconBase.h"
#include "KXClientBaseListView.h"
#include "ScaleRules.h"
#include "comboboxCustomModel.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QLineEdit>
#include <QMargins>

// Styles and scales a combo box from stored lists of colours and metrics. SetColors, SetMetrics
// and SetFont only store; SetScale then applies size, margins and fonts and calls
// UpdateStyleSheet, which rebuilds the sheets of the box and its line edit. The box starts out
// editable but with a read-only line edit, whose cursor is sent back to the start after each
// change of text so that a long entry shows its beginning. Both lists are read by enumerator, so
// their fill order matters.
KXClientBaseComboBox::KXClientBaseComboBox(QWidget *parent)
    : QComboBox(parent)
    , IWidgetBase(200, 35)
    , m_baseFont(IFontConfig::GetFont())
{
    // Eight entries, one for each Color enumerator UpdateStyleSheet reads; a shorter list would be
    // read past its end.
    m_colors << IColorConfig::GetColor(2) << IColorConfig::GetColor(3)
             << IColorConfig::GetColor(4) << IColorConfig::GetColor(0)
             << IColorConfig::GetColor(2) << IColorConfig::GetColor(4)
             << IColorConfig::GetColor(15) << IColorConfig::GetColor(16);
    // Six unscaled values, one for each Metric enumerator; the scale is applied only when the
    // sheet is built.
    m_metrics << 2 << 5 << 16 << 2 << 5 << 35;

    SetEditable(true);
    setModel(new comboboxCustomModel(this));
    setView(new KXClientBaseListView(this));
    // The box may be too narrow for its text, so the tool tip repeats it in full.
    connect(this, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { setToolTip(text); });
}

// Replaces four of the eight colours; those of the popup and its selected item keep their palette
// values. ColorToString carries alpha, so translucent colours work.
void KXClientBaseComboBox::SetColors(const QColor &border, const QColor &hoverBorder,
                                     const QColor &background, const QColor &text)
{
    m_colors[ColorBorder] = IColorConfig::ColorToString(border);
    m_colors[ColorHoverBorder] = IColorConfig::ColorToString(hoverBorder);
    m_colors[ColorBackground] = IColorConfig::ColorToString(background);
    m_colors[ColorText] = IColorConfig::ColorToString(text);
}

// Takes unscaled values and leaves the popup's border, radius and item height alone.
void KXClientBaseComboBox::SetMetrics(double borderWidth, double radius, double arrowSize)
{
    m_metrics[MetricBorderWidth] = borderWidth;
    m_metrics[MetricRadius] = radius;
    m_metrics[MetricArrowSize] = arrowSize;
}

// Takes effect at the next SetScale; UpdateStyleSheet alone does not apply the font.
void KXClientBaseComboBox::SetFont(const QFont &font)
{
    m_baseFont = font;
}

// Hides QComboBox::setEditable, which is not virtual: calling that one directly would give a line
// edit that can be typed in and whose cursor is not sent to the start.
void KXClientBaseComboBox::SetEditable(bool editable)
{
    QComboBox::setEditable(editable);
    if (editable) {
        if (QLineEdit *edit = lineEdit()) {
            // The user can only pick from the list, while the text is still shown by a line edit.
            edit->setReadOnly(true);
            connectCursorToStart();
        }
    } else {
        // The old line edit goes away with its connection; a new one made by
        // a later SetEditable(true) must be connected again.
        m_cursorConnectedEdit.clear();
    }
}

void KXClientBaseComboBox::connectCursorToStart()
{
    QLineEdit *edit = lineEdit();
    // Connects each line edit once; without this check, a repeated SetEditable(true) would add a
    // second connection.
    if (!edit || m_cursorConnectedEdit == edit)
        return;
    connect(edit, &QLineEdit::textChanged, this, &KXClientBaseComboBox::moveCursorToStart);
    m_cursorConnectedEdit = edit;
}

void KXClientBaseComboBox::moveCursorToStart()
{
    // Passing false moves the cursor without selecting text.
    if (QLineEdit *edit = lineEdit())
        edit->home(false);
}

// Sets the line edit's margins and font directly, since the box's sheet handles only the other
// sizes, and works from base values so that it can be repeated.
void KXClientBaseComboBox::SetScale(double scale)
{
    ScaleRules::ApplyFixedSize(this, GetBaseWidth(), GetBaseHeight(), scale);
    const QFont font = ScaleRules::ScaledFont(m_baseFont, scale);
    setFont(font);
    if (QLineEdit *edit = lineEdit()) {
        // QMargins takes left, top, right, bottom, unlike the style sheet's padding, which runs
        // top, right, bottom, left.
        edit->setTextMargins(ScaleRules::ScaledMargins(
            QMargins(m_paddingLeft, m_paddingTop, m_paddingRight, m_paddingBottom), scale));
        edit->setFont(font);
    }
    UpdateStyleSheet(scale);

    // The popup is styled by the box's own QAbstractItemView rules; a sheet
    // of its own would override them. It lives in a separate popup window,
    // which does not inherit the box's font.
    if (QAbstractItemView *popup = view()) {
        popup->setStyleSheet(QString());
        popup->setFont(font);
    }

    // Direct children only: a scalable child that is a container scales its own children.
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Null for children outside the scale protocol, such as a plain line edit, which was
        // handled above.
        if (IWidgetBase *scalable = IWidgetBase::FromObject(child)) {
            qDebug() << "KXClientBaseComboBox::SetScale" << 150 << child->objectName()
                     << child->size();
            scalable->SetScale(scale);
        }
    }
}

void KXClientBaseComboBox::UpdateStyleSheet(double scale)
{
    // Shared by the normal and the hover border, so the content does not shift when the pointer
    // enters.
    const double borderWidth = m_metrics[MetricBorderWidth] * scale;
    QString sheet;
    // Each arg() fills the lowest number left, so the calls follow the numbers and not the text:
    // width %1, radius %2, border colour %3, background %4.
    sheet += QStringLiteral("QComboBox{border:%1px solid %3;border-radius:%2px;background:%4;}")
                 .arg(borderWidth)
                 .arg(m_metrics[MetricRadius] * scale)
                 .arg(m_colors[ColorBorder])
                 .arg(m_colors[ColorBackground]);
    // An editable box gets its padding as text margins of the line edit in SetScale; adding it
    // here as well would indent the text twice.
    if (!isEditable()) {
        sheet += QStringLiteral("QComboBox{padding: %1px %2px %3px %4px;}")
                     .arg(m_paddingTop * scale)
                     .arg(m_paddingRight * scale)
                     .arg(m_paddingBottom * scale)
                     .arg(m_paddingLeft * scale);
    }
    sheet += QStringLiteral("QComboBox:hover,QComboBox:focus{border:%1px solid %2;}")
                 .arg(borderWidth)
                 .arg(m_colors[ColorHoverBorder]);
    // The drop-down area is as wide as the arrow, so the arrow's metric sets both.
    sheet += QStringLiteral("QComboBox::drop-down{subcontrol-origin: padding;"
                            "subcontrol-position: top right;outline: 0px;border:0px;width: %1px;}")
                 .arg(m_metrics[MetricArrowSize] * scale);
    sheet += QStringLiteral("QComboBox::down-arrow{width: %1px;height: %1px;image: url(%2);"
                            "border: 0px;}")
                 .arg(m_metrics[MetricArrowSize] * scale)
                 .arg(IiconBase::GetVectorIconPath(QStringLiteral("playback/TimeDown")));
    sheet += QStringLiteral("QComboBox QAbstractItemView{background-color:%1;outline: 0px;"
                            "border: %2px solid %3;border-radius: %4px;}")
                 .arg(m_colors[ColorPopupBackground])
                 .arg(m_metrics[MetricPopupBorderWidth] * scale)
                 .arg(m_colors[ColorPopupBorder])
                 .arg(m_metrics[MetricPopupRadius] * scale);
    sheet += QStringLiteral("QComboBox QAbstractItemView:item{height:%1px;outline: 0px;}")
                 .arg(m_metrics[MetricItemHeight] * scale);
    sheet += QStringLiteral("QComboBox QAbstractItemView::item:selected,"
                            "QComboBox QAbstractItemView::item:hover{color:%1;background:%2}")
                 .arg(m_colors[ColorItemSelectedText], m_colors[ColorItemSelectedBackground]);
    sheet += QStringLiteral("QComboBox:enabled{color:%1;}").arg(m_colors[ColorText]);
    setStyleSheet(sheet);

    // Null when the box is not editable. The line edit gets the box's background, so the two look
    // like one field.
    if (QLineEdit *edit = lineEdit()) {
        edit->setStyleSheet(QStringLiteral("border-radius:%1px;background: %2")
                                .arg(borderWidth)
                                .arg(m_colors[ColorBackground]));
    }
}
