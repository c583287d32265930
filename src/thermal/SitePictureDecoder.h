// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SITEPICTUREDECODER_H
#define SITEPICTUREDECODER_H

#include "SitePicture.h"

#include <QObject>
#include <QSharedPointer>
#include <QThreadPool>

// Draws a site picture from its bytes on a worker thread, so a plan with a
// large picture is shown and usable at once and its picture follows. The
// result is handed over on the thread the decoder lives on; the worker
// touches nothing but the bytes it was given.
//
// One picture is under way at a time. Starting another, or cancelling,
// drops the one before: its result never arrives, and it stops at its next
// read of the bytes instead of running to its end.
class SitePictureDecoder : public QObject
{
    Q_OBJECT

public:
    explicit SitePictureDecoder(QObject *parent = nullptr);
    ~SitePictureDecoder() override;

    void start(const SitePicture &picture);
    void cancel();
    bool busy() const { return !m_job.isNull(); }
    // Waits for the picture under way and hands it over (decoded is emitted
    // before this returns); false when none was under way.
    bool finish();

signals:
    void decoded(const SitePicture::Decoded &result);

private:
    struct Job;
    void deliver(const QSharedPointer<Job> &job);

    QThreadPool m_pool;
    QSharedPointer<Job> m_job;
};

#endif // SITEPICTUREDECODER_H
