// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef CAMERASELECTEDWIDGET_H
#define CAMERASELECTEDWIDGET_H

#include "KXClientBaseWidget.h"
#include "ThermalCatalogue.h"
#include "ThermalModelFile.h"
#include "ipcInfo.h"

#include <QString>

#include <functional>
#include <memory>

class KXClientBaseComboBox;
class KXClientBaseLabel;
class KXClientIconPushBtn;
class QModelIndex;
class cameraSelectedModel;

namespace Ui {
class cameraSelectedWidget;
}

// The thermal model picker: a frameless tool window listing the built-in
// models and the user's own, marked, with a filter by resolution and focal
// length. Double-clicking a row (or "Use this model") makes that model the
// current selection and closes the window. The user's models are added,
// duplicated, edited and deleted here, and imported from and exported to
// CSV or JSON files. It is built once and only hidden between uses.
class cameraSelectedWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    // How an import with bad rows goes on.
    enum ImportChoice { AskUser, ImportValidRows, ImportNothing };

    // The user's models are read from userFile (the default folder when
    // empty); a file that cannot be read is reported and left alone.
    explicit cameraSelectedWidget(QWidget *parent = nullptr, const QString &userFile = QString());
    ~cameraSelectedWidget() override;

    // A copy of the current selection.
    ipcInfo currentCamera() const { return m_currentCamera; }
    // Makes the catalogue record of that name current; an unknown name
    // leaves a default record. Emits nothing: this follows a selection made
    // elsewhere rather than making one.
    void selectCamera(const QString &model);
    void retranslateUi();

    const ThermalCatalogue &catalogue() const { return m_catalogue; }
    cameraSelectedModel *tableModel() const { return m_model; }
    KXClientBaseComboBox *resolutionFilter() const { return m_resolutionFilter; }
    KXClientBaseComboBox *focalFilter() const { return m_focalFilter; }
    KXClientIconPushBtn *addButton() const { return m_btnAdd; }
    KXClientIconPushBtn *duplicateButton() const { return m_btnDuplicate; }
    KXClientIconPushBtn *editButton() const { return m_btnEdit; }
    KXClientIconPushBtn *deleteButton() const { return m_btnDelete; }
    KXClientIconPushBtn *importButton() const { return m_btnImport; }
    KXClientIconPushBtn *exportButton() const { return m_btnExport; }
    KXClientBaseLabel *countLabel() const { return m_labCount; }

    // The model of the highlighted row; null when none.
    const ThermalModel *highlightedModel() const;
    const ThermalCatalogue::Entry *highlightedEntry() const;

    // The models of the open plan. Those the catalogue lacks, or holds with
    // other figures, are listed too (marked as the plan's), so a camera of
    // the plan can be given its own model again, or the model duplicated
    // into the user's catalogue.
    void setPlanModels(const QList<ThermalModel> &models);
    const QList<ThermalModel> &planModels() const { return m_planModels; }

    // The work behind the buttons, without their dialogs.
    bool putUserModel(const ThermalModel &model, const QString &replacing = QString());
    bool deleteUserModel(const QString &name);
    // Reads the file and adds its models (replacing user models of the same
    // names). A file with bad rows imports nothing unless the choice, or the
    // user asked, is to import the valid rows. Returns how many were added.
    int importFile(const QString &path, ImportChoice choice = AskUser);
    bool exportFile(const QString &path);

    // Where the buttons ask for file names; the tests answer themselves.
    void setFileAsker(std::function<QString(bool save)> asker) { m_askFile = std::move(asker); }

signals:
    // The user chose a model other than the current one.
    void selectedCameraChanged();
    // The user's models changed (and were saved).
    void catalogueChanged();

private slots:
    void cameraChosen(const QModelIndex &index);

private:
    void buildControls();
    // The factor the picker is drawn at, for the dialogs it opens.
    double dialogScale() const;
    void styleButton(KXClientIconPushBtn *button, bool accent);
    void fitColumns();
    void refill();
    void fillFilters();
    void updateButtons();
    void showCurrentRow();
    bool saveCatalogue();
    void addModel();
    void duplicateModel();
    void editModel();
    void deleteModel();
    void askImport();
    void askExport();
    // Asks whether to import the valid rows of a file with errors.
    bool askImportValid(const QString &fileName, const ThermalModelFile::Result &read);
    QString defaultAsk(bool save);
    // A model the form starts from, with a name no model has yet.
    QString freeName(const QString &base) const;
    // The catalogue's entries and the plan's own models, in catalogue order.
    QList<ThermalCatalogue::Entry> allEntries() const;
    // The model of that name: the catalogue's, else the plan's.
    const ThermalModel *findModel(const QString &name) const;
    QSet<QString> takenNames(const QString &except) const;

    std::unique_ptr<Ui::cameraSelectedWidget> ui;
    ThermalCatalogue m_catalogue;
    QList<ThermalModel> m_planModels;
    ipcInfo m_currentCamera;
    cameraSelectedModel *m_model = nullptr;
    KXClientBaseLabel *m_labResolution = nullptr;
    KXClientBaseLabel *m_labFocal = nullptr;
    KXClientBaseLabel *m_labCount = nullptr;
    KXClientBaseComboBox *m_resolutionFilter = nullptr;
    KXClientBaseComboBox *m_focalFilter = nullptr;
    KXClientIconPushBtn *m_btnAdd = nullptr;
    KXClientIconPushBtn *m_btnDuplicate = nullptr;
    KXClientIconPushBtn *m_btnEdit = nullptr;
    KXClientIconPushBtn *m_btnDelete = nullptr;
    KXClientIconPushBtn *m_btnImport = nullptr;
    KXClientIconPushBtn *m_btnExport = nullptr;
    KXClientIconPushBtn *m_btnChoose = nullptr;
    std::function<QString(bool save)> m_askFile;
};

#endif // CAMERASELECTEDWIDGET_H
