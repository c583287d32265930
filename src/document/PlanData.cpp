/*
 * Compares two sets of panel inputs, field by field, for both == and !=. A field added to
 * PanelInputs must be added here too, or a difference in it goes unnoticed.
 */
#include "PlanData.h"

bool PanelInputs::operator==(const PanelInputs &o) const
{
    // Doubles are compared exactly, with no tolerance: lane widths of 3.75 and 3.7501 make the
    // sets differ.
    return cameraType == o.cameraType && modeIndex == o.modeIndex && sensorFormat == o.sensorFormat
        && installMode == o.installMode && focalLength == o.focalLength && pitchAngle == o.pitchAngle
        && horizontalAngle == o.horizontalAngle && targetHeight == o.targetHeight
        && captureDistance == o.captureDistance && laneCount == o.laneCount && laneWidth == o.laneWidth
        && plateType == o.plateType && minPixels == o.minPixels && maxPixels == o.maxPixels
        && resolution == o.resolution && poleHeight == o.poleHeight && sizeWidth == o.sizeWidth
        && sizeHeight == o.sizeHeight && detectionTarget == o.detectionTarget
        && showDetection == o.showDetection && showRecognition == o.showRecognition
        && showIdentification == o.showIdentification && cameraName == o.cameraName
        && catalogueModel == o.catalogueModel;
}
