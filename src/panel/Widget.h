#ifndef WIDGET_H
#define WIDGET_H

#include "JobDetails.h"
#include "KXClientBaseWidget.h"
#include "PaperChoice.h"
#include "WindowBorderResizer.h"
#include "ipcInfo.h"
#include "sceneParam.h"
#include "VisibleCameraSettings.h"
#include "PlanId.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace Ui {
class Widget;
}

class DocumentMenu;
class KXClientIconPushBtn;
class KXClientBaseLabel;
class QAction;
class PlanDocument;
class QCloseEvent;
class QComboBox;
class QEvent;
class QUndoStack;
class QShowEvent;
struct WindowFit;
class aboutWidget;
class cameraSelectedWidget;
class thermalIPCinstallWidget;
struct PanelInputs;
struct PlanData;
struct ThermalReportData;
struct VisibleReportData;

// The program's single main window: the title bar, the visible-light page
// (results above the diagram) or the thermal page, and the parameter panel
// on the right. The panel drives the diagram in the visible-light modes and
// the selected thermal camera in the thermal modes.
//
// Destroying the window releases the string table.
class Widget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    // The panel's working modes. The thermal mode combo lists its items as
    // fire, D/R/I, sized target, so item index and mode number differ there.
    enum PanelMode {
        ModeFaceCapture = 1,
        ModePlateCapture = 2,
        ModeGeneral = 3,
        ModeFireDetection = 4,
        ModeSizedTarget = 5,
        ModeDetectRecogniseIdentify = 6,
    };
    // The camera types, as the type combo lists them.
    enum CameraType {
        VisibleCamera = 0,
        ThermalCamera = 1,
    };

    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    void SetScale(double scale) override;

    // Every text of the window from the string table; re-applies the mode.
    void retranslate();

    int panelMode() const { return m_panelMode; }
    bool isThermalMode() const;

    // What the reports read: the record last handed to the diagram, the
    // catalogue model last chosen, and the live controls of the form.
    const sceneParam &lastSceneParam() const { return m_lastSceneParam; }
    const ipcInfo &catalogueCamera() const { return m_catalogueCamera; }
    QSharedPointer<ipcInfo> currentIpc() const { return m_currentIpc; }
    Ui::Widget *form() const { return ui; }

    // While the export result is on screen, geometry errors must not replace it.
    bool exportPopupShown() const { return m_exportPopupShown; }
    void setExportPopupShown(bool shown) { m_exportPopupShown = shown; }

    aboutWidget *about() const { return m_about; }
    cameraSelectedWidget *picker() const { return m_picker; }
    thermalIPCinstallWidget *thermalPage() const { return m_thermalIPCinstallWidget; }

    // Every edit of the plan goes through this stack; its clean state is
    // the document's saved state.
    QUndoStack *undoStack() const { return m_undoStack; }
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

    // A new camera record from the thermal fields of the panel and the
    // catalogue model last chosen; the thermal page numbers and names it.
    ipcInfo ipcInfoFromPanel() const;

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
    // An empty path asks for one.
    bool openPlan(const QString &path = QString());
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
    void modelChanged(const QString &text);
    void typeChanged(const QString &text);
    void updateScene();
    // "Place on the plan": the visible page's camera onto the site plan,
    // which is then shown.
    void placeVisibleOnPlan();
    void updateThermalScene();
    void initScene();
    void initThermalScene();
    void updateRangeValue(qreal L1, qreal W1, qreal L2, qreal W2, qreal L3, qreal W3, qreal L4,
                          qreal W4);
    void showError(QString error);
    // The results of a record the early checks stopped: every figure a dash.
    void clearRangeValue();
    void selectedIpcSlot(QSharedPointer<ipcInfo> info);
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

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void showPixelRanges(QString plate, QString vehicle, QString face, QString human);
    void showSceneError(QString error);
    void minPixelsChanged(int value);
    void maxPixelsChanged(int value);
    void settlePixelLimits();
    void resolutionChanged(int index);
    void installModeChanged(int index);
    void installHeightChanged(double value);
    void pitchAngleChanged(double value);
    void horizontalAngleChanged(double value);
    void languageChanged();
    void showAbout();
    void catalogueCameraChanged();

private:
    void applyLook();
    void buildUndoActions();
    // Edits the current camera as one undoable step: change is applied to
    // a copy of its record; nothing happens when the copy comes out equal.
    void editCurrentIpc(int field, const std::function<void(ipcInfo &)> &change);
    void connectPanel();
    void applyModeVisibility();
    void applyModeLabels();
    void applyResultSpacers();
    void fitResultRows();
    // Job details, metres per pixel and camera positions of a report.
    void fillThermalPlacement(ThermalReportData &data) const;
    QStringList modeTexts() const;
    static void refillCombo(QComboBox *combo, const QStringList &texts);
    QList<KXClientBaseLabel *> resultCaptions() const;
    // Shows a camera's values in the panel without writing anything back;
    // fireSize picks which of its two sizes the size boxes show.
    void showIpcValues(const ipcInfo &info, bool fireSize);
    void closeNameError();
    void closeSceneError();
    // The mode of the mode combo's item modeIndex for a camera type; the
    // thermal items are fire, D/R/I, sized target.
    static int modeOf(int cameraType, int modeIndex);
    CameraType cameraType() const;
    WindowFit fitForScreen(double scale) const;
    // The camera name box after a language switch: the current camera's
    // name, or the default name in the new language while it shows one.
    void retranslateIpcName();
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

    int m_panelMode = ModeFaceCapture;
    QSharedPointer<ipcInfo> m_currentIpc;
    ipcInfo m_catalogueCamera;
    sceneParam m_lastSceneParam;
    // The visible-light page's camera as last shown, what a visible-light
    // camera added to the plan starts from.
    VisibleCameraSettings m_lastVisibleSettings;
    // The plan's visible-light camera the visible page shows and edits
    // (opened with it current), or none.
    PlanId m_linkedVisible = NoPlanId;
    bool m_loadingVisible = false;
    KXClientIconPushBtn *m_btnPlaceOnPlan = nullptr;
    // Sensor format text -> active area width and height in millimetres.
    QMap<QString, QList<double>> m_sensorSizes;
    bool m_lastEditedMin = false;
    QTimer m_pixelLimitTimer;
    bool m_exportPopupShown = false;
    // The paper last chosen for a thermal report, offered again.
    PaperChoice::Paper m_exportPaper = PaperChoice::Automatic;
    // The result labels hold figures of the current inputs.
    bool m_hasResult = false;
    // The diagram's current complaint, empty when the inputs work.
    QString m_sceneError;
    // The first showing has sized the window for its screen.
    bool m_sizedForScreen = false;
    // The default camera name the name box was last given.
    QString m_defaultIpcName;
    PlanDocument *m_document = nullptr;
    DocumentMenu *m_documentMenu = nullptr;
    // Set while a plan is put on screen or the texts are re-read, when the
    // panel's controls change without the user editing anything.
    bool m_quietPanel = false;
    qint64 m_backgroundPicturePixels = BackgroundPicturePixels;
};

// The single main window, set once it is fully built. The thermal page uses
// it to build a new camera from the panel.
extern Widget *mainWindow;

#endif // WIDGET_H
