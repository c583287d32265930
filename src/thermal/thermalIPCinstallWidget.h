// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALIPCINSTALLWIDGET_H
#define THERMALIPCINSTALLWIDGET_H

#include "KXClientBaseWidget.h"
#include "PlanColors.h"
#include "VisibleCameraSettings.h"
#include "ipcInfo.h"

#include <QList>
#include <QSharedPointer>

#include <functional>
#include <memory>

class KXClientBaseComboBox;
class QModelIndex;
class QUndoStack;
class QPixmap;
class QPointF;
class PerimeterGapList;
class PlanModel;
class ThermalGraphicsView;
class ipcListDelegate;
class ipcListModel;

namespace Ui {
class thermalIPCinstallWidget;
}
class PlanEditRecorder;

// The thermal page: a collapsible list of the cameras placed on the plan,
// with an add button, beside the site plan view. The page keeps list and
// plan in step in both directions and passes every change of the current
// camera on as selectedIpcSig.
class thermalIPCinstallWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    // Builds the record of a camera added while no camera is current. The
    // main window installs one that reads its parameter panel:
    //     page->setRecordFactory([this] { return ipcInfoFromPanel(); });
    // Without one the page starts from the first catalogue model with the
    // panel's start-up values and the colour panel's current defaults.
    using RecordFactory = std::function<ipcInfo()>;

    explicit thermalIPCinstallWidget(QWidget *parent = nullptr);
    ~thermalIPCinstallWidget() override;

    void setRecordFactory(RecordFactory factory);
    // The settings a visible-light camera added while none is current
    // starts from (the main window's: its visible-light page's inputs).
    using VisibleFactory = std::function<VisibleCameraSettings()>;
    void setVisibleFactory(VisibleFactory factory);
    // The stack every plan edit of the page goes through (the main
    // window's); until one is given the plan keeps a stack of its own.
    void setUndoStack(QUndoStack *stack);

    // Redraws the current camera on the plan (and its row) after its record
    // was edited elsewhere.
    void updateCurrentIpc();
    // The plan picture and the placed cameras for the report. With no
    // camera on the plan the user is told so and the result is false.
    bool getExportData(QPixmap &plan, QList<QSharedPointer<ipcInfo>> &cameras);
    // Texts in the language now loaded. A camera that still has the default
    // name it was given takes the default name of this language.
    void retranslateUi();

    // Empties the page: no camera in the list or on the plan, numbering
    // starts again.
    void clearPlan();
    // Puts saved cameras on the plan and in the list in one go, then makes
    // the first one current. cameraCount is how many numbers were handed
    // out before; new cameras continue after it.
    void placeIpcs(const QList<QSharedPointer<ipcInfo>> &cameras, const QList<QPointF> &positions,
                   int cameraCount);

    ThermalGraphicsView *view() const;
    // What the plan holds (the view's model).
    PlanModel *planModel() const;
    // The gaps of the plan's perimeters, under the plan view.
    PerimeterGapList *gapList() const { return m_gapList; }
    // The plan view and the gap list share a plain column of their own,
    // which the kit's containers do not look into: they get the factor
    // from here.
    void SetScale(double scale) override;
    ipcListModel *listModel() const { return m_model; }
    ipcListDelegate *listDelegate() const { return m_delegate; }
    QSharedPointer<ipcInfo> currentIpc() const { return m_currentIpc; }
    int cameraCount() const;
    bool isListShown() const;

    // The record a new camera starts from when there is neither a current
    // camera nor a record factory, with the given colours.
    static ipcInfo defaultRecord(const PlanColors &colors = PlanColors::defaults());
    // The name a new camera with this number gets: "Camera-3", in the
    // language now loaded.
    static QString defaultCameraName(int number);

    // The kind the Add button places, chosen beside it.
    KXClientBaseComboBox *addKindBox() const { return m_addKind; }

public slots:
    // The add button: places a new camera of the kind chosen beside it.
    void addChosenKind();
    // Places a new thermal camera on a calibrated plan.
    void addIpc();
    // Places a new visible-light camera: a copy of the current one when
    // that is visible-light, else from the visible factory.
    void addVisibleCamera();
    // Places one with these settings (the visible page's camera). False,
    // with the user told why, on a plan not calibrated yet.
    bool placeVisibleCamera(const VisibleCameraSettings &settings);
    // The tool bar's levels button: the plan's density levels edited in
    // their dialog, one undoable step.
    void editDensityLevels();
    // The gap list's place button: asks how, then places cameras along the
    // perimeter in one undoable step and tells what remains uncovered.
    void placeAlongPerimeter(quint32 perimeter);

signals:
    // The current camera changed; a null pointer when there is none.
    void selectedIpcSig(QSharedPointer<ipcInfo> info);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void planSelectionChanged(QSharedPointer<ipcInfo> info);
    // The plan was replaced whole: the list is filled again from it.
    void planReset();
    void listRowClicked(const QModelIndex &index);
    void listRowEntered(const QModelIndex &index);
    void showList();
    void hideList();

private:
    static void showFailure(int entry);
    int currentRow() const;

    std::unique_ptr<Ui::thermalIPCinstallWidget> ui;
    QSharedPointer<ipcInfo> m_currentIpc;
    ipcListModel *m_model = nullptr;
    ipcListDelegate *m_delegate = nullptr;
    PerimeterGapList *m_gapList = nullptr;
    PlanEditRecorder *m_recorder = nullptr;
    QWidget *m_planColumn = nullptr;
    RecordFactory m_recordFactory;
    VisibleFactory m_visibleFactory;
    KXClientBaseComboBox *m_addKind = nullptr;
    // The default-name word of the language the page was last shown in.
    QString m_defaultNameWord;
};

#endif // THERMALIPCINSTALLWIDGET_H
