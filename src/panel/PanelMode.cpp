// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelMode.h"

#include "LanguageTable.h"
#include "PanelTexts.h"

// Converts between selector places, camera types, mode numbers and their texts. The lists from
// cameraTypes and modesOf set the order; the lookups and text lists are built on them, so an index
// matches the text at that place.
QList<CameraType> PanelModes::cameraTypes()
{
    return {CameraType::Visible, CameraType::Thermal};
}

CameraType PanelModes::typeAt(int index)
{
    // Any index but 1 gives Visible, including the -1 of an empty selection.
    return index == int(CameraType::Thermal) ? CameraType::Thermal : CameraType::Visible;
}

int PanelModes::indexOf(CameraType type)
{
    // The enum value serves as the index, so it must match the order in cameraTypes.
    return int(type);
}

QList<PanelMode> PanelModes::modesOf(CameraType type)
{
    if (type == CameraType::Visible)
        return {ModeFaceCapture, ModePlateCapture, ModeGeneral};
    // Place 1 holds mode 6 and place 2 holds mode 5, so never compute a mode from its index.
    return {ModeFireDetection, ModeDetectRecogniseIdentify, ModeSizedTarget};
}

PanelMode PanelModes::modeAt(CameraType type, int index)
{
    const QList<PanelMode> modes = modesOf(type);
    return index >= 0 && index < modes.size() ? modes.at(index) : modes.constFirst();
}

int PanelModes::indexOf(PanelMode mode)
{
    // ModeSizedTarget (5) is thermal and gives 2; a number outside the enum, such as 0, gives -1.
    return modesOf(typeOf(mode)).indexOf(mode);
}

CameraType PanelModes::typeOf(PanelMode mode)
{
    return isThermal(mode) ? CameraType::Thermal : CameraType::Visible;
}

bool PanelModes::isThermal(PanelMode mode)
{
    // A range test over 4 to 6: a new thermal mode must be numbered inside it.
    return mode >= ModeFireDetection && mode <= ModeDetectRecogniseIdentify;
}

int PanelModes::textId(CameraType type)
{
    return type == CameraType::Thermal ? PanelTexts::TypeThermal : PanelTexts::TypeVisible;
}

int PanelModes::textId(PanelMode mode)
{
    switch (mode) {
    case ModeFaceCapture:
        return PanelTexts::ModeFaceCapture;
    case ModePlateCapture:
        return PanelTexts::ModePlateCapture;
    case ModeGeneral:
        return PanelTexts::ModeGeneral;
    case ModeFireDetection:
        return PanelTexts::ModeFireDetection;
    case ModeSizedTarget:
        return PanelTexts::ModeSizedTarget;
    case ModeDetectRecogniseIdentify:
        return PanelTexts::ModeDetectRecogniseIdentify;
    }
    // Reached only by a value that names no mode.
    return PanelTexts::ModeFaceCapture;
}

QString PanelModes::text(CameraType type)
{
    return LanguageTable::text(textId(type));
}

QString PanelModes::text(PanelMode mode)
{
    return LanguageTable::text(textId(mode));
}

QStringList PanelModes::typeTexts()
{
    QStringList texts;
    for (CameraType type : cameraTypes())
        texts.append(text(type));
    return texts;
}

QStringList PanelModes::modeTexts(CameraType type)
{
    QStringList texts;
    for (PanelMode mode : modesOf(type))
        texts.append(text(mode));
    return texts;
}

int PanelModes::sceneModelType(PanelMode mode)
{
    // Modes 4 to 6 all become 2, while 1 to 3 pass unchanged.
    return isThermal(mode) ? int(ModePlateCapture) : int(mode);
}
