// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef GEOSCONTEXT_H
#define GEOSCONTEXT_H

#include <QString>

#include <geos_c.h>

// One reentrant handle of the geometry library. Each thread that works on
// geometries uses a handle of its own; a handle keeps the last error the
// library reported through it, so a failed operation can say why.
class GeosContext
{
public:
    GeosContext();
    ~GeosContext();
    GeosContext(const GeosContext &) = delete;
    GeosContext &operator=(const GeosContext &) = delete;

    GEOSContextHandle_t handle() const { return m_handle; }

    // The library's text of the last error since clearError(), or empty.
    QString lastError() const { return m_error; }
    void clearError() { m_error.clear(); }

private:
    static void onMessage(const char *message, void *userdata);

    GEOSContextHandle_t m_handle = nullptr;
    QString m_error;
};

#endif // GEOSCONTEXT_H
