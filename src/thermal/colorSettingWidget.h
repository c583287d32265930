// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COLORSETTINGWIDGET_H
#define COLORSETTINGWIDGET_H

#include "KXClientBaseWidget.h"
#include "PlanColors.h"
#include "PlanModel.h"

#include <QPointer>
#include "ipcInfo.h"

#include <QColor>
#include <QSharedPointer>

#include <functional>
#include <memory>

class KXClientBaseFrame;
class KXClientBaseLabel;
class KXClientToolButton;
class colorSelectedWidget;
class driColorSelectWidget;

namespace Ui {
class colorSettingWidget;
}

// The colour strip over the plan: the five drawing colours of the current
// camera, each group with a button that opens a popup picker. A pick recolours
// the current camera and also becomes the colour new cameras start with.
class colorSettingWidget : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit colorSettingWidget(QWidget *parent = nullptr);
    ~colorSettingWidget() override;

    // The colours the next new camera receives. They follow the last pick
    // and the last selected camera; they are the plan's (setPlanModel), or
    // the strip's own while it shows no plan.
    PlanColors newCameraColors() const;
    void setPlanModel(PlanModel *model);

    // The camera whose colours the strip shows and edits; null for none.
    void setCurrentIpc(QSharedPointer<ipcInfo> ipc);
    QSharedPointer<ipcInfo> currentIpc() const { return m_currentIpc; }

    void retranslateUi();

    // Recolours a camera's record. Without an editor a pick writes the
    // record itself and emits updateCurIpc; the plan view installs one that
    // makes the change an undoable step.
    using ColourEditor = std::function<void(QSharedPointer<ipcInfo> ipc, QColor ipcInfo::*field,
                                            const QColor &colour)>;
    void setColourEditor(ColourEditor editor) { m_colourEditor = std::move(editor); }

    // Also shrinks the strip to its content: it has no width of its own,
    // and a strip left at the width of a larger factor stretches its frames.
    void SetScale(double scale) override;

    // The popups are windows of their own, outside this widget's tree.
    colorSelectedWidget *targetPopup() const { return m_targetPopup.get(); }
    colorSelectedWidget *firePopup() const { return m_firePopup.get(); }
    driColorSelectWidget *driPopup() const { return m_driPopup.get(); }

signals:
    // The current camera's record was recoloured and needs redrawing.
    void updateCurIpc();

private:
    void showPopup(KXClientBaseFrame *popup, KXClientToolButton *button, int xOffset);
    void pickColor(KXClientBaseLabel *swatch, QColor PlanColors::*defaultColor, QColor ipcInfo::*field,
                   const QColor &c);
    void setNewCameraColors(const PlanColors &colors);
    void showColors(const QColor &target, const QColor &fire, const QColor &detection,
                    const QColor &recognition, const QColor &identification);

    std::unique_ptr<Ui::colorSettingWidget> ui;
    QSharedPointer<ipcInfo> m_currentIpc;
    std::unique_ptr<colorSelectedWidget> m_targetPopup;
    std::unique_ptr<colorSelectedWidget> m_firePopup;
    std::unique_ptr<driColorSelectWidget> m_driPopup;
    ColourEditor m_colourEditor;
    QPointer<PlanModel> m_model;
    PlanColors m_colors = PlanColors::defaults();
};

#endif // COLORSETTINGWIDGET_H
