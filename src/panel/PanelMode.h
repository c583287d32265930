// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PANELMODE_H
#define PANELMODE_H

#include <QList>
#include <QString>
#include <QStringList>

// The camera types of the type selector, numbered by their place in it.
enum class CameraType {
    Visible = 0,
    Thermal = 1,
};

// The panel's working modes. The numbers are those plans store and the
// reports are told. The thermal mode selector lists fire, D/R/I, sized
// target, so there item index and mode number differ.
enum PanelMode {
    ModeFaceCapture = 1,
    ModePlateCapture = 2,
    ModeGeneral = 3,
    ModeFireDetection = 4,
    ModeSizedTarget = 5,
    ModeDetectRecogniseIdentify = 6,
};

// Where each camera type and working mode stands in the two selectors and
// which string-table entry names it. A choice is known by its place in the
// selector, never by its text: two texts may read the same in a language.
class PanelModes
{
public:
    static QList<CameraType> cameraTypes();
    static CameraType typeAt(int index);
    static int indexOf(CameraType type);

    // The modes of a type in the order the mode selector lists them.
    static QList<PanelMode> modesOf(CameraType type);
    // The mode at a place of the mode selector; the type's first mode for
    // a place outside the list.
    static PanelMode modeAt(CameraType type, int index);
    static int indexOf(PanelMode mode);
    static CameraType typeOf(PanelMode mode);
    static bool isThermal(PanelMode mode);

    static int textId(CameraType type);
    static int textId(PanelMode mode);
    // Texts of the current string table.
    static QString text(CameraType type);
    static QString text(PanelMode mode);
    static QStringList typeTexts();
    static QStringList modeTexts(CameraType type);

    // The camera type the visible-light engine is given (1 face capture,
    // 2 plate capture, 3 general). The diagram keeps being computed in the
    // thermal modes, as for plate capture.
    static int sceneModelType(PanelMode mode);
};

#endif // PANELMODE_H
