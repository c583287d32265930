#ifndef PANELTEXTS_H
#define PANELTEXTS_H

// String-table entries of the parameter panel's camera types and modes.
namespace PanelTexts {
constexpr int FaceCapture = 12;
constexpr int PlateCapture = 13;
constexpr int GeneralCamera = 14;
constexpr int FireDetection = 114;
constexpr int DetectRecogniseIdentify = 137;
constexpr int SizedTarget = 138;
constexpr int VisibleCamera = 135;
constexpr int ThermalCamera = 136;
} // namespace PanelTexts

#endif // PANELTEXTS_H
