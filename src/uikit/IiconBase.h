// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IICONBASE_H
#define IICONBASE_H

#include <QObject>
#include <QString>

// Mix-in of the buttons that show an image.
//
// SetIcon(path) stores the path and shows the image found there: a path
// naming an SVG file becomes a vector icon, any other a bitmap scaled to the
// button's icon size. Listed in Q_INTERFACES like IWidgetBase.
class IiconBase
{
public:
    virtual ~IiconBase() = default;

    virtual void SetIcon(const QString &path) = 0;

    // Resource path of a themed PNG: ":/res/" + theme + "/png/" + name +
    // ".png", e.g. "playback/TimeUp" -> ":/res/darkgreen/png/playback/TimeUp.png".
    // The name is taken as it stands and the resource is not checked; an
    // unknown name loads as an empty image.
    static QString GetIconPath(const QString &name);
    // The themed SVG of the same name where there is one, else the PNG of
    // GetIconPath: style sheets never enlarge a bitmap, so marks that must
    // grow with the screen's factor are drawn from the vector picture.
    static QString GetVectorIconPath(const QString &name);
};

Q_DECLARE_INTERFACE(IiconBase, "IiconBase")

#endif // IICONBASE_H
