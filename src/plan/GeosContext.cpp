// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeosContext.h"

// Holds one library handle for the object's lifetime and routes its error messages into m_error,
// each replacing the one before; the handler keeps this object's address.
GeosContext::GeosContext()
    : m_handle(GEOS_init_r())
{
    GEOSContext_setErrorMessageHandler_r(m_handle, &GeosContext::onMessage, this);
}

GeosContext::~GeosContext()
{
    GEOS_finish_r(m_handle);
}

void GeosContext::onMessage(const char *message, void *userdata)
{
    auto *self = static_cast<GeosContext *>(userdata);
    self->m_error = QString::fromUtf8(message);
}
