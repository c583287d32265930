// SPDX-License-Identifier: GPL-3.0-or-later
#include "planPictureJob.h"

planPictureJob::planPictureJob(const planCanvas::Key &key, const QRect &rect, const QImage &image,
                               planDisplayList list, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_rect(rect)
    , m_image(image)
    , m_list(std::move(list))
    , m_cancelled(std::make_shared<std::atomic_bool>(false))
{
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &planPictureJob::finished);
}

planPictureJob::~planPictureJob()
{
    cancel();
    m_watcher.waitForFinished();
}

void planPictureJob::start()
{
    // The strips draw straight into the image's pixels: detached here, on
    // this thread, before any of them begins.
    m_image.bits();
    m_watcher.setFuture(m_list.renderInBackground(&m_image, m_image.rect(), m_cancelled));
}

void planPictureJob::cancel()
{
    m_cancelled->store(true);
    m_watcher.cancel();
}
