// SPDX-License-Identifier: GPL-3.0-or-later
#include "IWidgetBase.h"

// Stores a widget's unscaled width and height and finds the scaling interface of an object;
// setting a base value resizes nothing by itself.
IWidgetBase::IWidgetBase(double baseWidth, double baseHeight)
    : m_baseWidth(baseWidth)
    , m_baseHeight(baseHeight)
{
}

IWidgetBase::~IWidgetBase() = default;

void IWidgetBase::SetBaseWidth(double width)
{
    m_baseWidth = width;
}

void IWidgetBase::SetBaseHeight(double height)
{
    m_baseHeight = height;
}

double IWidgetBase::GetBaseWidth() const
{
    return m_baseWidth;
}

double IWidgetBase::GetBaseHeight() const
{
    return m_baseHeight;
}

IWidgetBase *IWidgetBase::FromObject(QObject *object)
{
    // A null object gives null too.
    return qobject_cast<IWidgetBase *>(object);
}
