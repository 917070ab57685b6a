#pragma once

#include <QString>

namespace tessaly::core {

inline constexpr const char* kDetectorModelFile = "face_detection_yunet_2023mar.onnx";
inline constexpr const char* kRecognizerModelFile = "face_recognition_sface_2021dec_int8.onnx";
inline constexpr const char* kAntiSpoofingModelFile = "minifasnet_v2.onnx";

// Where the model files are read from: TESSALY_FACE_MODELS_DIR when set, else
// assets/models/face/ in the app's data folder beside the executable.
QString faceModelsFolder();

} // namespace tessaly::core
