// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseLabel.h"

#include "IFontConfig.h"
#include "ScaleRules.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

KXClientBaseLabel::KXClientBaseLabel(QWidget *parent)
    : QLabel(parent)
    , IWidgetBase(0, 0)
    , m_baseFont(IFontConfig::GetFont())
    , m_backgroundColor(Qt::transparent)
    , m_textColor(Qt::black)
{
}

void KXClientBaseLabel::SetText(const QString &text)
{
    m_text = text;
    QLabel::setText(text);
}

QString KXClientBaseLabel::Text() const
{
    return m_text;
}

// Clears both kinds of image, so a new bitmap cannot lose to an old vector image in paintEvent.
// The pointer is nulled because paintEvent tests it and an empty path or a bitmap does not set it
// again.
void KXClientBaseLabel::dropImage()
{
    delete m_svgRenderer;
    m_svgRenderer = nullptr;
    m_pixmap = QPixmap();
}

void KXClientBaseLabel::SetImage(const QString &path, const QRect &source)
{
    // Only one image is shown at a time: whatever was loaded before goes,
    // also when the new one cannot be read.
    dropImage();

    if (path.isEmpty()) {
        SetBaseWidth(0);
        SetBaseHeight(0);
    } else if (path.contains(QLatin1String(".svg"))) {
        m_svgRenderer = new QSvgRenderer(this);
        // An animated SVG asks for a repaint at each frame.
        connect(m_svgRenderer, &QSvgRenderer::repaintNeeded, this,
                QOverload<>::of(&QWidget::update));
        // Checked first so that a missing file is simply a failed load.
        if (QFile::exists(path) && m_svgRenderer->load(path) && m_svgRenderer->isValid()) {
            if (source.isValid())
                m_svgRenderer->setViewBox(source);
            // A valid source of 20 x 10 gives a base size of 20 x 10, whatever the size of the
            // whole drawing.
            const QSize size = source.isValid() ? source.size() : m_svgRenderer->viewBox().size();
            SetBaseWidth(size.width());
            SetBaseHeight(size.height());
        }
    } else {
        QPixmap pixmap;
        if (pixmap.load(path)) {
            if (source.isValid())
                pixmap = pixmap.copy(source);
            m_pixmap = pixmap;
            SetBaseWidth(m_pixmap.width());
            SetBaseHeight(m_pixmap.height());
        }
    }

    m_imagePath = path;
    update();
}

QString KXClientBaseLabel::ImagePath() const
{
    return m_imagePath;
}

void KXClientBaseLabel::SetTextColor(const QColor &color)
{
    m_textColor = color;
}

void KXClientBaseLabel::SetBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
}

void KXClientBaseLabel::SetFont(const QFont &font)
{
    m_baseFont = font;
}

void KXClientBaseLabel::SetFontPixelSize(int pixelSize)
{
    // QFont accepts only positive pixel sizes, so zero or less keeps the size already stored.
    if (pixelSize > 0)
        m_baseFont.setPixelSize(pixelSize);
}

void KXClientBaseLabel::RefreshStyle()
{
    UpdateStyleSheet(m_currentScale);
}

void KXClientBaseLabel::SetScale(double scale)
{
    // A null scale leaves the size, font, sheet and remembered factor as they were.
    if (ScaleRules::IsNullScale(scale))
        return;
    m_currentScale = scale;
    ScaleRules::ApplyFixedHeight(this, GetBaseHeight(), scale);
    ScaleRules::ApplyFixedWidth(this, GetBaseWidth(), scale);
    setFont(ScaleRules::ScaledFont(m_baseFont, scale));
    UpdateStyleSheet(scale);
}

void KXClientBaseLabel::UpdateStyleSheet(double scale)
{
    QString sheet;
    // HexArgb keeps the alpha, so the initial transparent background is written as "#00000000" and
    // not as solid black.
    sheet += QStringLiteral("QLabel{background: %1;border-radius:%2px;padding: %3px;}")
                 .arg(m_backgroundColor.name(QColor::HexArgb))
                 .arg(m_radius * scale)
                 .arg(m_padding * scale);
    sheet += QStringLiteral("QLabel::enabled{color: %1;}").arg(m_textColor.name(QColor::HexArgb));
    sheet += QStringLiteral("QLabel::disabled{color: %1;}").arg(QStringLiteral("#858585"));
    setStyleSheet(sheet);
}

void KXClientBaseLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);

    // After a failed load the renderer still exists but is not valid, so testing the pointer alone
    // is not enough.
    const bool hasSvg = m_svgRenderer && m_svgRenderer->isValid();
    if (!hasSvg && m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hasSvg)
        m_svgRenderer->render(&painter, QRectF(rect()));
    else
        painter.drawPixmap(rect(), m_pixmap);
}
