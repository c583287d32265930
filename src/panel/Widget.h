// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WIDGET_H
#define WIDGET_H

#include "JobDetails.h"
#include "PlanFileLock.h"
#include "KXClientBaseWidget.h"
#include "PanelMode.h"
#include "PlanData.h"
#include "PaperChoice.h"
#include "PlanId.h"
#include "VisibleCameraSettings.h"
#include "WindowBorderResizer.h"

#include <QHash>
#include <QString>

namespace Ui {
class Widget;
}

class DocumentMenu;
class KXClientIconPushBtn;
class PanelMessages;
class QAction;
class PlanDocument;
class QCloseEvent;
class QEvent;
class QUndoStack;
class QShowEvent;
struct WindowFit;
class aboutWidget;
class cameraSelectedWidget;
class thermalIPCinstallWidget;
class ThermalPanel;
class VisibleCameraFields;
class VisiblePanel;
struct PanelInputs;
struct PlanData;
struct ThermalReportData;
struct VisibleReportData;

// The program's single main window: the title bar, the visible-light page
// (results above the diagram) or the thermal page, and the parameter panel
// on the right. The window switches the pages with the camera type and the
// working mode, runs the document commands, the recovery, the export and the
// language switch, and sizes itself for its screen. What the panel's fields
// do belongs to its two sides, VisiblePanel and ThermalPanel.
//
// Destroying the window releases the string table.
class Widget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    void SetScale(double scale) override;

    // Every text of the window from the string table. The chosen type and
    // mode stay as they are.
    void retranslate();

    int panelMode() const { return m_panelMode; }
    bool isThermalMode() const;

    VisiblePanel *visiblePanel() const { return m_visible; }
    ThermalPanel *thermalPanel() const { return m_thermal; }
    // The fields of a visible-light camera selected on the site plan, shown
    // in place of the thermal ones.
    VisibleCameraFields *planVisibleFields() const { return m_planVisible; }

    // While the export result is on screen, geometry errors must not replace it.
    bool exportPopupShown() const;
    void setExportPopupShown(bool shown);

    aboutWidget *about() const { return m_about; }
    cameraSelectedWidget *picker() const { return m_picker; }
    thermalIPCinstallWidget *thermalPage() const { return m_thermalIPCinstallWidget; }

    // Every edit of the plan goes through this stack; its clean state is
    // the document's saved state.
    QUndoStack *undoStack() const { return m_undoStack; }
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

    // What the reports read from the window at the moment of the export.
    VisibleReportData visibleReportData() const;
    bool thermalReportData(ThermalReportData &data) const;
    // The job the open plan belongs to, printed at the head of every report.
    JobDetails jobDetails() const;

    // The open plan: its state, the stack of its undoable edits, and the
    // whole of it as one value (for saving) or from one (after reading).
    PlanDocument *document() const { return m_document; }
    DocumentMenu *documentMenu() const { return m_documentMenu; }
    PlanData capturePlan() const;
    void applyPlan(const PlanData &plan);
    PanelInputs panelInputs() const;
    // The plan's visible-light camera the visible page shows, or none.
    PlanId linkedVisibleCamera() const { return m_linkedVisible; }
    KXClientIconPushBtn *placeOnPlanButton() const { return m_btnPlaceOnPlan; }

    // The document commands. Each returns whether it was carried out (not
    // cancelled, not failed).
    bool newPlan();
    // An empty path asks for one. Read-only opens take no lock on the file
    // and save only under another name.
    enum OpenAccess { OpenForEditing, OpenReadOnly };
    bool openPlan(const QString &path = QString(), OpenAccess access = OpenForEditing);
    // Answers to "the file changed on disk since it was opened".
    enum ChangedAnswer { ChangedCancel = 0, ChangedReplace = 1, ChangedSaveAs = 2 };
    bool savePlan();
    bool savePlanAs();
    bool editJobDetails();
    // At start: a recovery copy left by a session that ended abnormally is
    // offered for restoring. Returns whether it was restored.
    bool offerRecovery();
    // A plan's site picture of more pixels than this is drawn after the plan
    // is shown, on a worker thread (a large PNG takes a second); a smaller
    // one is drawn as the plan is read.
    static constexpr qint64 BackgroundPicturePixels = 4000000;
    void setBackgroundPicturePixels(qint64 pixels) { m_backgroundPicturePixels = pixels; }
    // Unsaved changes: asks whether to save them first. False when the
    // user cancels or the save fails, so the caller must not go on.
    bool confirmDiscardChanges();

public slots:
    void on_m_btnExport_clicked();
    // The camera type or the working mode chosen at this place of its selector.
    void typeChanged(int index);
    void modelChanged(int index);
    // "Place on the plan": the visible page's camera onto the site plan,
    // which is then shown.
    void placeVisibleOnPlan();
    void showError(QString error);
    void selectCameraSlot();

protected:
    // The save dialog of the export; empty when the user cancels.
    // selectedFilter receives the file type the user chose in the dialog.
    virtual QString askExportPath(const QString &translatedFilter, QString *selectedFilter);
    // The folder the plan dialogs open in.
    QString planFolder() const;
    // The dialogs of the document commands; tests answer them instead.
    virtual QString askOpenPlanPath();
    virtual QString askSavePlanPath();
    // A PlanQuestionDialog::Answer.
    virtual int askSaveChanges();
    // planName: the file name of the plan the copy belongs to; empty for
    // an untitled plan.
    virtual bool askRestoreRecovery(const QString &when, const QString &planName);
    virtual bool askJobDetails(JobDetails *details);
    // Another running copy has the plan open: true opens it read-only.
    virtual bool askOpenInUse(const QString &planName, const PlanFileLock::Holder &holder);
    // The file was changed on disk since it was opened: a ChangedAnswer.
    virtual int askReplaceChanged(const QString &planName);
    // The file is read-only: true saves under another name.
    virtual bool askSaveReadOnlyAs(const QString &planName);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void languageChanged();
    void showAbout();

private:
    void applyLook();
    void buildUndoActions();
    void connectPanel();
    // The working mode the two selectors show.
    PanelMode chosenMode() const;
    void applyModeVisibility();
    void applyModeLabels();
    // Job details, metres per pixel and camera positions of a report.
    void fillThermalPlacement(ThermalReportData &data) const;
    WindowFit fitForScreen(double scale) const;
    // Puts the window back where the user last left it (kept in the
    // settings at close); false when that place is unknown or no longer
    // fits a screen.
    bool restoreWindowPlace(double scale);
    void keepWindowPlace() const;
    // Shows a window of its own centred over this one, kept on the screen.
    void showOverWindow(QWidget *window);
    void connectDocument();
    void applyPanelInputs(const PanelInputs &inputs);
    void panelEdited();
    void updateTitle();
    bool writePlan(const QString &path);
    void showLatePictureDamage(const QString &detail, bool partShown);
    // Tells the user which of a plan's models differ from the local
    // catalogue's models of the same names.
    void tellDifferingModels(const PlanData &plan);
    void showOpenFailure(const QString &path, const QString &message);

    Ui::Widget *ui;
    thermalIPCinstallWidget *m_thermalIPCinstallWidget = nullptr;
    aboutWidget *m_about = nullptr;
    cameraSelectedWidget *m_picker = nullptr;
    QUndoStack *m_undoStack = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    WindowBorderResizer m_resizer;
    PanelMessages *m_messages = nullptr;
    VisiblePanel *m_visible = nullptr;
    ThermalPanel *m_thermal = nullptr;

    PanelMode m_panelMode = ModeFaceCapture;
    // The visible-light mode shown last: the visible page comes back in it,
    // and a plan keeps it with that mode's inputs.
    PanelMode m_lastVisibleMode = ModeFaceCapture;
    // The last inputs of each visible-light mode in this session, so a
    // round trip through another mode or the thermal page finds them again.
    QHash<int, PanelInputs> m_modeInputs;
    // The visible-light page's camera as last shown, what a visible-light
    // camera added to the plan starts from.
    VisibleCameraSettings m_lastVisibleSettings;
    // The plan's visible-light camera the visible page shows and edits
    // (opened with it current), or none.
    PlanId m_linkedVisible = NoPlanId;
    bool m_loadingVisible = false;
    KXClientIconPushBtn *m_btnPlaceOnPlan = nullptr;
    // A visible-page edit of the camera it shows, through the undo stack.
    void editLinkedVisible();
    // Opened with a visible-light camera current: the page shows it (the
    // page's current camera when id is none).
    void showLinkedVisible(PlanId id = NoPlanId);
    // The site plan's current camera changed: a visible-light one is shown
    // in its own fields, a thermal one (or none) in the thermal fields.
    void planCameraSelected(const QSharedPointer<ipcInfo> &info);
    // A camera of the plan changed (an undo, a redo, an edit elsewhere):
    // the visible page follows the camera it shows.
    void planCameraChanged(PlanId id);
    VisibleCameraFields *m_planVisible = nullptr;
    // A visible-light camera is current on the site plan.
    bool m_planVisibleShown = false;
    // The paper last chosen for a thermal report, offered again.
    PaperChoice::Paper m_exportPaper = PaperChoice::Automatic;
    // The first showing has sized the window for its screen.
    bool m_sizedForScreen = false;
    PlanDocument *m_document = nullptr;
    DocumentMenu *m_documentMenu = nullptr;
    // Set while a plan is put on screen or the texts are re-read, when the
    // panel's controls change without the user editing anything.
    bool m_quietPanel = false;
    qint64 m_backgroundPicturePixels = BackgroundPicturePixels;
};

// The single main window, set once it is fully built.
extern Widget *mainWindow;

#endif // WIDGET_H
