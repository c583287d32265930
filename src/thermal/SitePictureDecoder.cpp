// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePictureDecoder.h"

#include "DrawingRenderer.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <atomic>

struct SitePictureDecoder::Job
{
    std::atomic<bool> stop{ false };
    QFuture<SitePicture::Decoded> future;
    QFutureWatcher<SitePicture::Decoded> *watcher = nullptr;
};

namespace {

// The watcher may be the sender of the signal being handled.
template <typename Job>
void dropWatcher(Job *job)
{
    if (!job->watcher)
        return;
    job->watcher->disconnect();
    job->watcher->deleteLater();
    job->watcher = nullptr;
}

} // namespace

SitePictureDecoder::SitePictureDecoder(QObject *parent)
    : QObject(parent)
{
    // Drawings among the pictures are drawn with the plan's renderer.
    DrawingRenderer::installForSitePictures();
    // A second picture waits for the first to stop: two large pictures are
    // never held at once.
    m_pool.setMaxThreadCount(1);
    qRegisterMetaType<SitePicture::Decoded>();
}

SitePictureDecoder::~SitePictureDecoder()
{
    cancel();
    m_pool.waitForDone();
}

void SitePictureDecoder::start(const SitePicture &picture)
{
    cancel();
    auto job = QSharedPointer<Job>::create();
    const QByteArray data = picture.data;
    const QByteArray format = picture.format;
    const int page = picture.page;
    const QSize renderSize = picture.renderSize;
    // The worker holds the job too, so its stop flag outlives a cancel.
    job->future = QtConcurrent::run(&m_pool, [job, data, format, page, renderSize] {
        return SitePicture::decode(data, format, page, renderSize, &job->stop);
    });
    job->watcher = new QFutureWatcher<SitePicture::Decoded>(this);
    const QWeakPointer<Job> weak = job;
    connect(job->watcher, &QFutureWatcherBase::finished, this, [this, weak] {
        const QSharedPointer<Job> finished = weak.toStrongRef();
        if (finished && finished == m_job)
            deliver(finished);
    });
    job->watcher->setFuture(job->future);
    m_job = job;
}

void SitePictureDecoder::cancel()
{
    if (!m_job)
        return;
    m_job->stop = true;
    // Its watcher goes, and with it any hand-over already on its way.
    dropWatcher(m_job.data());
    m_job.reset();
}

bool SitePictureDecoder::finish()
{
    if (!m_job)
        return false;
    m_job->future.waitForFinished();
    deliver(m_job);
    return true;
}

void SitePictureDecoder::deliver(const QSharedPointer<Job> &job)
{
    const SitePicture::Decoded result = job->future.result();
    dropWatcher(job.data());
    m_job.reset();
    emit decoded(result);
}
