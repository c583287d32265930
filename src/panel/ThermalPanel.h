// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALPANEL_H
#define THERMALPANEL_H

#include "PanelMode.h"
#include "ipcInfo.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace Ui {
class Widget;
}

class PanelMessages;
class QUndoStack;
struct PanelInputs;
class cameraSelectedWidget;
class thermalIPCinstallWidget;

// The thermal side of the parameter panel. With a camera selected on the
// site plan the fields show that camera and every edit of them is one
// undoable step on it; with none they hold the values the next new camera
// starts from. The catalogue model comes from the picker.
//
// The controls live in the main window's form; this class owns what they do.
// Pitch, mounting height and rotation are shared with the visible-light
// fields: here they only count in the thermal modes.
class ThermalPanel : public QObject
{
    Q_OBJECT

public:
    ThermalPanel(Ui::Widget *form, PanelMessages *messages, thermalIPCinstallWidget *page,
                 cameraSelectedWidget *picker, QUndoStack *undoStack, QObject *parent = nullptr);

    void connectControls();
    // The fixed texts and selectors of the thermal fields.
    void retranslate();
    // The camera name box after a language switch: the current camera's
    // name, or the default name in the new language while it shows one.
    void retranslateIpcName();
    void setMode(PanelMode mode) { m_mode = mode; }
    // A thermal mode was chosen: the selected camera is shown and takes the
    // mode, or without one the fields are reset for the next camera.
    void applyMode();

    // The resolutions the thermal modes offer.
    static const QStringList &resolutions();

    QSharedPointer<ipcInfo> currentIpc() const { return m_currentIpc; }
    const ipcInfo &catalogueCamera() const { return m_catalogueCamera; }
    // Chooses a catalogue model by name, as a plan read from a file names
    // it; an unknown name changes nothing.
    void chooseCatalogueModel(const QString &model);

    // The thermal fields as a plan keeps them, and back.
    void fillInputs(PanelInputs &inputs) const;
    void applyValues(const PanelInputs &inputs);

    // A new camera record from the thermal fields and the catalogue model
    // last chosen; the thermal page numbers and names it.
    ipcInfo ipcInfoFromPanel() const;

public slots:
    void updateThermalScene();
    void initThermalScene();
    void selectedIpcSlot(QSharedPointer<ipcInfo> info);

private slots:
    void catalogueCameraChanged();
    void installHeightChanged(double value);
    void pitchAngleChanged(double value);
    void horizontalAngleChanged(double value);

private:
    // Edits the current camera as one undoable step: change is applied to
    // a copy of its record; nothing happens when the copy comes out equal.
    void editCurrentIpc(int field, const std::function<void(ipcInfo &)> &change);
    // Shows a camera's values in the panel without writing anything back;
    // fireSize picks which of its two sizes the size boxes show.
    void showIpcValues(const ipcInfo &info, bool fireSize);
    void closeNameError();
    bool isThermalMode() const { return PanelModes::isThermal(m_mode); }

    Ui::Widget *ui;
    PanelMessages *m_messages;
    thermalIPCinstallWidget *m_page;
    cameraSelectedWidget *m_picker;
    QUndoStack *m_undoStack;
    PanelMode m_mode = ModeFaceCapture;
    QSharedPointer<ipcInfo> m_currentIpc;
    ipcInfo m_catalogueCamera;
    // The default camera name the name box was last given.
    QString m_defaultIpcName;
};

#endif // THERMALPANEL_H
