#ifndef CAMERASELECTEDWIDGET_H
#define CAMERASELECTEDWIDGET_H

#include "KXClientBaseWidget.h"
#include "ipcInfo.h"

#include <QMap>
#include <QString>

#include <memory>

class QModelIndex;
class cameraSelectedModel;

namespace Ui {
class cameraSelectedWidget;
}

// The thermal model picker: a small frameless tool window listing the
// catalogue. Double-clicking a row makes that model the current selection
// and closes the window. It is built once and only hidden between uses.
class cameraSelectedWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit cameraSelectedWidget(QWidget *parent = nullptr);
    ~cameraSelectedWidget() override;

    // A copy of the current selection.
    ipcInfo currentCamera() const { return m_currentCamera; }
    // Makes the catalogue record of that name current; an unknown name
    // leaves a default record. Emits nothing: this follows a selection made
    // elsewhere rather than making one.
    void selectCamera(const QString &model);
    void retranslateUi();

    QMap<QString, ipcInfo> catalogue() const { return m_catalogue; }
    cameraSelectedModel *tableModel() const { return m_model; }

signals:
    // The user chose a model other than the current one.
    void selectedCameraChanged();

private slots:
    void cameraChosen(const QModelIndex &index);

private:
    void showCurrentRow();

    std::unique_ptr<Ui::cameraSelectedWidget> ui;
    QMap<QString, ipcInfo> m_catalogue;
    ipcInfo m_currentCamera;
    cameraSelectedModel *m_model = nullptr;
};

#endif // CAMERASELECTEDWIDGET_H
