// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANPICTUREJOB_H
#define PLANPICTUREJOB_H

#include "planCanvas.h"
#include "planDisplayList.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>

#include <atomic>
#include <memory>

// A part of the site plan's picture drawn on the pool's threads while the
// GUI thread goes on: the sharp picture after a zoom, or the margins a pan
// is heading for. The job owns a copy of what the items draw and its own
// image; the view takes the image into its canvas once the job is done,
// except where the plan changed in the meantime.
class planPictureJob : public QObject
{
    Q_OBJECT

public:
    // image already holds the sheet under rect (plan pixels) of a canvas
    // with key; list draws the items over it.
    planPictureJob(const planCanvas::Key &key, const QRect &rect, const QImage &image, planDisplayList list,
                   QObject *parent = nullptr);
    // Cancels the job and waits for the strips already begun.
    ~planPictureJob() override;

    void start();
    void cancel();
    bool isRunning() const { return m_watcher.isRunning(); }
    void waitForFinished() { m_watcher.waitForFinished(); }

    const planCanvas::Key &key() const { return m_key; }
    QRect rect() const { return m_rect; }
    const QImage &image() const { return m_image; }
    bool isCancelled() const { return m_cancelled->load(); }

    // Plan pixels whose picture the job may draw out of date: what changed
    // after its items were copied.
    void invalidate(const QRect &planPixels) { m_stale += planPixels & m_rect; }
    void invalidateAll() { m_stale = m_rect; }
    // What of the job's picture is current, once it is done.
    QRegion current() const { return isCancelled() ? QRegion() : QRegion(m_rect) - m_stale; }

signals:
    void finished();

private:
    planCanvas::Key m_key;
    QRect m_rect;
    QImage m_image;
    planDisplayList m_list;
    QRegion m_stale;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QFutureWatcher<void> m_watcher;
};

#endif // PLANPICTUREJOB_H
