// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IWIDGETBASE_H
#define IWIDGETBASE_H

#include <QObject>

// The scale protocol of the kit. Every scalable widget inherits it next to
// its Qt base class and sizes itself from stored base values (design sizes
// at 96 DPI) in SetScale, so scaling is repeatable: calling SetScale twice
// with the same factor changes nothing, and any sequence of factors ends in
// the state the last factor alone would give.
//
// A base width or height of 0 leaves that dimension free. The accessors only
// store or return the base; it takes effect at the next SetScale.
//
// How a class declares itself scalable. The DPI watcher and the containers
// find scalable widgets through Qt's meta-object cast, so the class needs
// Q_OBJECT and lists the interface in Q_INTERFACES, next to any other kit
// interface it implements:
//
//     #include "IWidgetBase.h"
//     #include "IStyleSheetBase.h"
//
//     class MyControl : public QLabel, public IWidgetBase, public IStyleSheetBase
//     {
//         Q_OBJECT
//         Q_INTERFACES(IWidgetBase IStyleSheetBase)
//     public:
//         void SetScale(double scale) override;
//         void UpdateStyleSheet(double scale) override;
//     };
//
// Then qobject_cast<IWidgetBase *>(object) returns the interface and
// object->inherits("IWidgetBase") is true, for MyControl and for every class
// derived from it. A class that inherits IWidgetBase directly but has no
// Q_OBJECT is invisible to the watcher and to the containers.
class IWidgetBase
{
public:
    virtual ~IWidgetBase();

    // Resizes the widget (and, for containers, its children) for the factor.
    virtual void SetScale(double scale) = 0;

    virtual void SetBaseWidth(double width);
    virtual void SetBaseHeight(double height);
    virtual double GetBaseWidth() const;
    virtual double GetBaseHeight() const;

    // The interface of object, or null when its class does not declare it.
    static IWidgetBase *FromObject(QObject *object);

protected:
    explicit IWidgetBase(double baseWidth = 0.0, double baseHeight = 0.0);

private:
    double m_baseWidth;
    double m_baseHeight;
};

Q_DECLARE_INTERFACE(IWidgetBase, "IWidgetBase")

#endif // IWIDGETBASE_H
