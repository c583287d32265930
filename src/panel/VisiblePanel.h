// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLEPANEL_H
#define VISIBLEPANEL_H

#include "PanelMode.h"
#include "sceneParam.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace Ui {
class Widget;
}

class KXClientBaseLabel;
class PanelMessages;
struct PanelInputs;
struct VisibleReportData;

// The visible-light side of the parameter panel and the page above the
// diagram: it gathers the optics, mounting and target into the record the
// diagram computes, resets them, keeps the two pixel limits apart, and shows
// the distances and pixel ranges the diagram reports.
//
// The controls live in the main window's form; this class owns what they do.
// Pitch, pole height and pan are shared with the thermal fields: here they
// only count in the visible-light modes.
class VisiblePanel : public QObject
{
    Q_OBJECT

public:
    VisiblePanel(Ui::Widget *form, PanelMessages *messages, QObject *parent = nullptr);

    void connectControls();
    // The fixed texts, captions and selectors of the visible-light fields.
    void retranslate();
    void setMode(PanelMode mode) { m_mode = mode; }

    // The resolutions the visible-light modes offer.
    static const QStringList &resolutions();
    // The sensor formats offered: text -> active area width and height, mm.
    static const QMap<QString, QList<double>> &sensorSizes();

    // The record last handed to the diagram (read by the reports).
    const sceneParam &lastSceneParam() const { return m_lastSceneParam; }
    // The result labels hold figures of the current inputs.
    bool hasResult() const { return m_hasResult; }
    // The diagram's current complaint, empty when the inputs work.
    QString sceneError() const { return m_sceneError; }

    // The visible-light fields as a plan keeps them, and back. The
    // selectors come first, since choosing one resets the values below.
    void fillInputs(PanelInputs &inputs) const;
    void applySelectors(const PanelInputs &inputs);
    void applyValues(const PanelInputs &inputs);

    // What the visible-light report shows of the page and the panel.
    VisibleReportData reportData() const;

    // Captions and figures of the result rows fitted to the page's width.
    void applyResultSpacers();
    void fitResultRows();
    QList<KXClientBaseLabel *> resultCaptions() const;
    // Closes the popup while it shows the diagram's complaint.
    void closeSceneError();

signals:
    // The diagram was handed a new record (lastSceneParam()).
    void sceneUpdated();

public slots:
    void updateScene();
    void initScene();
    void updateRangeValue(qreal L1, qreal W1, qreal L2, qreal W2, qreal L3, qreal W3, qreal L4,
                          qreal W4);
    // The results of a record the early checks stopped: every figure a dash.
    void clearRangeValue();

private slots:
    void showPixelRanges(QString plate, QString vehicle, QString face, QString human);
    void showSceneError(QString error);
    void minPixelsChanged(int value);
    void maxPixelsChanged(int value);
    void settlePixelLimits();
    void resolutionChanged(int index);
    void installModeChanged(int index);
    // Pitch, pole height and pan: in the visible-light modes they recompute
    // the diagram.
    void sharedValueChanged();

private:
    Ui::Widget *ui;
    PanelMessages *m_messages;
    PanelMode m_mode = ModeFaceCapture;
    sceneParam m_lastSceneParam;
    // Sensor format text -> active area width and height in millimetres.
    QMap<QString, QList<double>> m_sensorSizes;
    bool m_lastEditedMin = false;
    QTimer m_pixelLimitTimer;
    bool m_hasResult = false;
    QString m_sceneError;
};

#endif // VISIBLEPANEL_H
