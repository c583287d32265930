#ifndef PERIMETERCAMERAMODEL_H
#define PERIMETERCAMERAMODEL_H

#include "PerimeterCamera.h"

struct ipcInfo;

// A thermal camera record as the perimeter check sees it: the levels of
// the record's working mode with their computed ranges (run the range
// calculator first) and target heights, its blind distance, field of view,
// height and tilt. Position and heading are left for the caller.
class PerimeterCameraModel
{
public:
    // Height of a standing person and of a vehicle, the standard targets
    // of detection, recognition and identification, m.
    static constexpr double PersonHeight = 1.8;
    static constexpr double VehicleHeight = 1.5;

    static PerimeterCamera fromRecord(const ipcInfo &computed);
};

#endif // PERIMETERCAMERAMODEL_H
