// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANMODEL_H
#define PLANMODEL_H

#include "JobDetails.h"
#include "PlanCamera.h"
#include "PlanColors.h"
#include "PlanIcon.h"
#include "PlanLimits.h"
#include "PlanId.h"
#include "PlanScale.h"
#include "PlanShape.h"
#include "PixelDensityTable.h"
#include "SitePicture.h"
#include "VisibleFootprint.h"
#include "ipcInfo.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>

// What a site plan holds, without any window: the site picture, the scale,
// every camera, line, polygon and icon under an id of its own, the colours
// new cameras get and the job the plan is for. The scene draws it, the undo
// commands change it, the file reads and writes it, the reports and the
// batch tool read it.
//
// Coordinates. Everything on the plan is stored in scene units, which are
// pixels of the site picture as shown (the picture's top-left corner lies
// at picturePosition()); x runs right and y down, as on screen. Directions
// are degrees clockwise on screen from +x. A length of n scene units is
// n * metresPerPixel() metres on the ground, in any direction (the picture
// is taken to be drawn to one scale): toMetres() and toUnits() convert, and
// metresPoint() gives a point in metres from the scene origin, for
// geometry that works in metres. Camera ranges (ipcInfo) are in metres.
//
// A camera's computed figures (the ranges of its record) follow from its
// settings here: adding a camera and changing its record recompute them,
// so every reader finds them current without anything having been drawn.
//
// Each change is told by a signal after it is made. A plan replaced whole
// (cleared, or read from a file between beginReset() and endReset()) tells
// only reset(): readers build their picture of it again from scratch.
class PlanModel : public QObject
{
    Q_OBJECT

public:
    enum ItemType { NoItem, CameraItem, ShapeItem, IconItem };

    explicit PlanModel(QObject *parent = nullptr);
    ~PlanModel() override;

    // --- what is on the plan, in plan order (the order things were put on
    // it, a deleted thing coming back to its place)
    const QVector<PlanId> &items() const { return m_order; }
    int indexOf(PlanId id) const { return m_order.indexOf(id); }
    bool contains(PlanId id) const { return typeOf(id) != NoItem; }
    ItemType typeOf(PlanId id) const;
    QVector<PlanId> cameraIds() const;
    QVector<PlanId> shapeIds() const;
    QVector<PlanId> iconIds() const;
    int cameraCount() const { return m_cameras.size(); }
    // Where a camera stands among the cameras (its row in the camera list).
    int cameraRow(PlanId id) const;

    // --- how much the plan holds, against the most it may hold
    // (PlanLimits). An addition that would take the plan past a limit is
    // refused whole: nothing changes, and additionRefused tells which limit.
    PlanLimits::Counts counts() const;
    // The first limit the plan would be past with adding on it; NoLimit
    // when it fits.
    PlanLimits::Limit limitPassedBy(const PlanLimits::Counts &adding) const;
    // Whether adding fits; when not, tells additionRefused (a step of many
    // items asks for all of them at once, before it changes anything).
    bool checkRoom(const PlanLimits::Counts &adding);
    // What a shape counts for against the limits.
    static PlanLimits::Counts countsOf(const PlanShape &shape);

    // Adds at position index of items() (-1: at the end). An id of 0 gets a
    // new id; a given id must be free (a step brought back by undo or redo)
    // and is kept. Returns the id, or 0 when the id was taken or the plan
    // holds as many of the kind as it may (see checkRoom()).
    //
    // A camera's computed figures are worked out first. A camera may come
    // back with the record it had (record): every holder of that record
    // then sees the camera again.
    PlanId addCamera(const PlanCamera &camera, int index = -1,
                     const QSharedPointer<ipcInfo> &record = QSharedPointer<ipcInfo>());
    PlanId addShape(const PlanShape &shape, int index = -1);
    PlanId addIcon(const PlanIcon &icon, int index = -1);
    // Takes the item off the plan; returns where it stood in items(), or -1
    // when there was no such item.
    int removeItem(PlanId id);

    // --- cameras
    PlanCamera camera(PlanId id) const;
    // The camera's record as shared with the camera list and the panels.
    // It is read there; every change goes through the model.
    QSharedPointer<ipcInfo> cameraRecord(PlanId id) const;
    PlanId cameraIdOf(const ipcInfo *record) const;
    PlanId cameraIdOf(const QSharedPointer<ipcInfo> &record) const { return cameraIdOf(record.data()); }
    QList<QSharedPointer<ipcInfo>> cameraRecords() const;
    // Every setting of the camera from info; the computed figures are
    // worked out again. False when there is no such camera.
    bool setCameraInfo(PlanId id, const ipcInfo &info);
    bool setCameraPosition(PlanId id, const QPointF &position);
    // Direction (the record's horizontalAngle) and text flip together.
    bool setCameraTurn(PlanId id, qreal angle, qreal textFlip);
    PlanCamera::Kind cameraKind(PlanId id) const;
    // A visible-light camera's settings; its record's figures follow. False
    // when there is no such camera or it is not a visible-light one.
    bool setVisibleSettings(PlanId id, const VisibleCameraSettings &settings);
    // What a visible-light camera sees, by the plan's density levels (not
    // valid for any other camera).
    VisibleFootprint footprint(PlanId id) const;

    // --- the levels of ground pixel density visible-light cameras are
    // judged by; a change works out every visible-light camera again.
    const PixelDensityTable &densityTable() const { return m_density; }
    void setDensityTable(const PixelDensityTable &table);

    // --- lines and polygons
    PlanShape shape(PlanId id) const;
    // False also when more corners would take the plan past its limit.
    bool setShapePoints(PlanId id, const QPolygonF &points);
    // Obstacle, height, area to cover and name. An area mark on a line is
    // dropped (only polygons enclose ground). False when there is no such
    // shape.
    bool setShapeMarks(PlanId id, const CoverageMarks &marks);

    // --- icons
    PlanIcon icon(PlanId id) const;
    bool setIconPosition(PlanId id, const QPointF &position);

    // --- scale
    const PlanScale &scale() const { return m_scale; }
    void setScale(const PlanScale &scale);
    double metresPerPixel() const { return m_scale.metresPerPixel; }
    double toMetres(double sceneUnits) const { return sceneUnits * m_scale.metresPerPixel; }
    // 0 for a plan whose scale cannot be divided by.
    double toUnits(double metres) const;
    QPointF metresPoint(const QPointF &scenePoint) const { return scenePoint * m_scale.metresPerPixel; }

    // --- site picture: the file it came from, and where its top-left
    // corner lies. picture().image is the picture as shown when it has been
    // drawn (a picture read with its plan may be drawn later); no picture:
    // empty data.
    const SitePicture &picture() const { return m_picture; }
    QPointF picturePosition() const { return m_picturePosition; }
    bool hasPicture() const { return !m_picture.data.isEmpty() || !m_picture.image.isNull(); }
    void setPicture(const SitePicture &picture, const QPointF &topLeft);
    // The same picture, drawn now (or only partly, should the bytes turn out
    // damaged): no change of the plan, no signal.
    // dotsPerMetre: what the drawing found of the paper size, taken when
    // the file did not say.
    void setPictureImage(const QImage &image, double dotsPerMetre = 0.0);

    // --- what new cameras get
    PlanColors newCameraColors() const { return m_colors; }
    void setNewCameraColors(const PlanColors &colors);
    // Cameras numbered so far; numbers are never handed out twice.
    int camerasNumbered() const { return m_numbered; }
    void setCamerasNumbered(int count);

    const JobDetails &job() const { return m_job; }
    void setJob(const JobDetails &job);

    // Empties the plan: no picture, no item, the first scale, no job. The
    // colours for new cameras stay the user's last picks. Tells reset().
    void clear();
    // A plan filled whole: changes between the two tell nothing, and
    // endReset() tells reset().
    void beginReset();
    void endReset();

    // An undo or a redo has changed this item back or forth: the windows
    // that show the plan bring it forward (a camera becomes current, so the
    // panels show the change). Tells itemShown.
    void showItem(PlanId id);

signals:
    void itemAdded(PlanId id, int index);
    // After the item is gone; index is where it stood.
    void itemRemoved(PlanId id, int index);
    void cameraChanged(PlanId id);
    void shapeChanged(PlanId id);
    void iconChanged(PlanId id);
    void scaleChanged();
    void pictureChanged();
    void newCameraColorsChanged();
    void jobChanged();
    // After the visible-light cameras have been worked out again (each also
    // tells cameraChanged).
    void densityTableChanged();
    void reset();
    void itemShown(PlanId id);
    // An addition was refused: it would have taken the plan past limit.
    void additionRefused(PlanLimits::Limit limit);

private:
    struct CameraEntry
    {
        PlanCamera::Kind kind = PlanCamera::Thermal;
        QSharedPointer<ipcInfo> record;
        VisibleCameraSettings visible;
        QPointF position;
        qreal textFlip = 0;
    };

    PlanId takeId(PlanId wanted);
    int insertAt(PlanId id, int index);
    bool quiet() const { return m_resetting > 0; }
    // The computed figures of a camera's record, from its kind's inputs.
    void work(CameraEntry &entry) const;

    QVector<PlanId> m_order;
    QHash<PlanId, CameraEntry> m_cameras;
    QHash<PlanId, PlanShape> m_shapes;
    QHash<PlanId, PlanIcon> m_icons;
    int m_lineCount = 0;
    int m_polygonCount = 0;
    int m_vertexCount = 0;
    int m_polylineCount = 0;
    int m_polylineVertexCount = 0;
    // Adds (sign 1) or takes off (-1) the shape counts of c.
    void addCounts(const PlanLimits::Counts &c, int sign);
    QHash<const ipcInfo *, PlanId> m_byRecord;
    PlanId m_nextId = 1;

    PlanScale m_scale;
    SitePicture m_picture;
    QPointF m_picturePosition;
    PlanColors m_colors = PlanColors::defaults();
    int m_numbered = 0;
    JobDetails m_job;
    PixelDensityTable m_density;
    int m_resetting = 0;
};

#endif // PLANMODEL_H
